// Observers of a download and byte sizes as text. The downloader calls OnWorkBegin with the answer's
// length (-1 when unknown), OnWork with the running total after each chunk, and OnWorkEnd once the whole
// file arrived (not after a failure).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace quelvar {

class IDownloadObserver {
public:
  virtual ~IDownloadObserver() = default;
  virtual void OnWorkBegin(int64_t AWorkCountMax) = 0;
  virtual void OnWorkEnd() = 0;
  virtual void OnWork(int64_t AWorkCount) = 0;
};

// Reports the progress in percent: 0 at the start, the whole part of total / length x 100 after each
// chunk (-1 while the length is unknown), 100 at the end.
class TDownloadProgressObserver : public IDownloadObserver {
public:
  explicit TDownloadProgressObserver(std::function<void(int)> ProgressPercentProc);
  void OnWorkBegin(int64_t AWorkCountMax) override;
  void OnWorkEnd() override;
  void OnWork(int64_t AWorkCount) override;

private:
  std::function<void(int)> FProgressPercentProc;
  int64_t FContentLength = -1;
};

// Reports "received / length" ("1,50 KB / 2,00 MB", "1,50 KB / ?" while the length is unknown).
class TBytesDownloadedObserver : public IDownloadObserver {
public:
  explicit TBytesDownloadedObserver(std::function<void(const std::string&)> MessageProc);
  void OnWorkBegin(int64_t AWorkCountMax) override;
  void OnWorkEnd() override;
  void OnWork(int64_t AWorkCount) override;

private:
  std::function<void(const std::string&)> FMessageProc;
  int64_t FContentLength = -1;
  int64_t FTotalBytesRead = 0;
};

// Reports the speed ("1,50 MB/s") at most once a second, and "Download Completed!" at the end.
class TDownloadSpeedObserver : public IDownloadObserver {
public:
  // AClock gives milliseconds of a steady clock (tests give their own).
  explicit TDownloadSpeedObserver(std::function<void(const std::string&)> MessageProc,
                                  std::function<int64_t()> AClock = {});
  void OnWorkBegin(int64_t AWorkCountMax) override;
  void OnWorkEnd() override;
  void OnWork(int64_t AWorkCount) override;

private:
  std::function<void(const std::string&)> FMessageProc;
  std::function<int64_t()> FClock;
  int64_t FContentLength = -1;
  int64_t FLastTickCount = 0;
  int64_t FLastWorkCount = 0;
};

class TBytesMultipleUtils {
public:
  TBytesMultipleUtils() = delete;
  // The count in its unit: divided by 1024^e, e the largest power not above the count, at most 4.
  static double GetSize(int64_t ABytes);
  // "B", "KB", "MB", "GB" or "TB".
  static std::string GetUnit(int64_t ABytes);
  // The size with Brazilian grouping and two decimals, a blank and the unit: 1536 -> "1,50 KB".
  static std::string GetSizeDescription(int64_t ABytes);
};

}  // namespace quelvar
