/*
 * Turns byte counts into sized text and implements the three download observers, each turning the
 * downloader's begin, chunk and end calls into one callback. Exponent is shared by GetSize and
 * GetUnit, so a number and its unit always agree. Each observer keeps the content length from
 * OnWorkBegin for its later calls.
 */
#include "app/core/download.h"

#include <chrono>

#include "tiss/core/numbers.h"

namespace quelvar {
namespace {

// Divides by 1024 while the value is at least 1024, at most four times (TB). So 1536 gives 1, 1023
// gives 0, and 0 or a negative count gives 0.
int Exponent(int64_t bytes) {
  int e = 0;
  double rest = static_cast<double>(bytes);
  while (e < 4 && rest >= 1024) {
    rest /= 1024;
    ++e;
  }
  return e;
}

int64_t SteadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

double TBytesMultipleUtils::GetSize(int64_t ABytes) {
  double size = static_cast<double>(ABytes);
  for (int e = Exponent(ABytes); e > 0; --e) size /= 1024;
  return size;
}

std::string TBytesMultipleUtils::GetUnit(int64_t ABytes) {
  static const char* const units[] = {"B", "KB", "MB", "GB", "TB"};
  return units[Exponent(ABytes)];
}

std::string TBytesMultipleUtils::GetSizeDescription(int64_t ABytes) {
  return vexo::tiss::DecimalTextBr(GetSize(ABytes)) + " " + GetUnit(ABytes);
}

TDownloadProgressObserver::TDownloadProgressObserver(std::function<void(int)> ProgressPercentProc)
    : FProgressPercentProc(std::move(ProgressPercentProc)) {}

void TDownloadProgressObserver::OnWorkBegin(int64_t AWorkCountMax) {
  FContentLength = AWorkCountMax;
  FProgressPercentProc(0);
}

void TDownloadProgressObserver::OnWork(int64_t AWorkCount) {
  if (FContentLength <= 0) {
    FProgressPercentProc(-1);
    return;
  }
  // Truncated, not rounded: 1023 of 2048 bytes gives 49. A length of 0 is treated like an unknown
  // one, giving -1 instead of dividing by zero.
  FProgressPercentProc(static_cast<int>(static_cast<double>(AWorkCount) / static_cast<double>(FContentLength) * 100));
}

void TDownloadProgressObserver::OnWorkEnd() { FProgressPercentProc(100); }

TBytesDownloadedObserver::TBytesDownloadedObserver(std::function<void(const std::string&)> MessageProc)
    : FMessageProc(std::move(MessageProc)) {}

void TBytesDownloadedObserver::OnWorkBegin(int64_t AWorkCountMax) {
  FContentLength = AWorkCountMax;
  FTotalBytesRead = 0;
  FMessageProc(FContentLength < 0 ? std::string("0 / ?")
                                  : "0 / " + TBytesMultipleUtils::GetSizeDescription(FContentLength));
}

void TBytesDownloadedObserver::OnWork(int64_t AWorkCount) {
  FTotalBytesRead = AWorkCount;
  const std::string read = TBytesMultipleUtils::GetSizeDescription(AWorkCount);
  FMessageProc(FContentLength < 0 ? read + " / ?"
                                  : read + " / " + TBytesMultipleUtils::GetSizeDescription(FContentLength));
}

void TBytesDownloadedObserver::OnWorkEnd() {
  const std::string read = TBytesMultipleUtils::GetSizeDescription(FTotalBytesRead);
  // Uses the last total seen by OnWork, since OnWorkEnd receives no count.
  FMessageProc(FContentLength < 0 ? read : read + " / " + TBytesMultipleUtils::GetSizeDescription(FContentLength));
}

TDownloadSpeedObserver::TDownloadSpeedObserver(std::function<void(const std::string&)> MessageProc,
                                               std::function<int64_t()> AClock)
    : FMessageProc(std::move(MessageProc)), FClock(AClock ? std::move(AClock) : SteadyMilliseconds) {
  FLastTickCount = FClock();
}

void TDownloadSpeedObserver::OnWorkBegin(int64_t AWorkCountMax) {
  FContentLength = AWorkCountMax;
  FLastTickCount = FClock();
  FLastWorkCount = 0;
  FMessageProc("0 B/s");
}

void TDownloadSpeedObserver::OnWork(int64_t AWorkCount) {
  const int64_t now = FClock();
  const int64_t elapsed = now - FLastTickCount;
  // A call less than a second after the last report shows nothing and keeps the old tick, so its
  // bytes count toward the next report. Example: 3,145,728 bytes in 2000 ms give 1,572,864 per
  // second, shown as "1,50 MB/s".
  if (elapsed < 1000) return;
  const auto perSecond =
      static_cast<int64_t>(static_cast<double>(AWorkCount - FLastWorkCount) / (static_cast<double>(elapsed) / 1000.0));
  FMessageProc(TBytesMultipleUtils::GetSizeDescription(perSecond) + "/s");
  FLastWorkCount = AWorkCount;
  FLastTickCount = now;
}

void TDownloadSpeedObserver::OnWorkEnd() { FMessageProc("Download Completed!"); }

}  // namespace quelvar
