#include "xml/message.h"

#include <array>
#include <charconv>
#include <cmath>
#include <ctime>
#include <mutex>
#include <random>
#include <unordered_map>
#include <vector>

#include "xml/datetime.h"
#include "xml/utf16.h"

namespace vexo::xml {
namespace {

// Day 1 is 1 January of year 1; TDate counts from 1899-12-30.
constexpr int64_t kDaysBeforeDateEpoch = 693594;
constexpr int64_t kMsPerDay = 86400000;

// The local date and time in milliseconds since day 1. The local time of a second is looked up once
// per thread and second (a run makes hundreds of thousands of findings, and the lookup goes through
// the time-zone rules); within the second only the milliseconds change.
int64_t LocalTimeStampMs() {
  std::timespec ts;
  std::timespec_get(&ts, TIME_UTC);
  thread_local std::time_t cachedSecond = -1;
  thread_local int64_t cachedLocalMs = 0;  // the local time at the start of that second
  if (ts.tv_sec != cachedSecond) {
    std::tm local{};
    localtime_r(&ts.tv_sec, &local);
    const int64_t day =
        static_cast<int64_t>(EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday)) + kDaysBeforeDateEpoch;
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    cachedLocalMs = day * kMsPerDay + ((local.tm_hour * 60 + local.tm_min) * 60 + second) * int64_t{1000};
    cachedSecond = ts.tv_sec;
  }
  return cachedLocalMs + ts.tv_nsec / 1000000;
}

// Sixteen bytes of a random (version 4) GUID, in the order its text shows them. The generator is seeded
// once per thread from the system's entropy: asking the system for every identifier made a run that
// reports hundreds of thousands of findings spend much of its time there.
std::array<unsigned char, 16> RandomGuidBytes() {
  thread_local std::mt19937_64 generator = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  std::array<unsigned char, 16> bytes;
  for (size_t i = 0; i < bytes.size(); i += 8) {
    const uint64_t word = generator();
    for (size_t k = 0; k < 8; ++k) bytes[i + k] = static_cast<unsigned char>(word >> (8 * k));
  }
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  return bytes;
}

}  // namespace

std::string MessageTypeName(TMessageType type) {
  switch (type) {
    case mtInformation: return "mtInformation";
    case mtWarning: return "mtWarning";
    case mtError: return "mtError";
    case mtFatal: return "mtFatal";
    case mtSuccess: return "mtSuccess";
  }
  return "TMessageType(" + std::to_string(static_cast<int>(type)) + ")";
}

namespace {

// The twelve hex digits of an identifier made now.
uint64_t SequentialIdStamp() { return static_cast<uint64_t>(LocalTimeStampMs()) & 0xFFFFFFFFFFFFull; }

// The identifier of a stamp: the stamp, then random bytes.
TSequentialId SequentialIdOf(uint64_t stamp) {
  auto bytes = RandomGuidBytes();
  for (int i = 0; i < 6; ++i) bytes[static_cast<size_t>(i)] = static_cast<unsigned char>(stamp >> (8 * (5 - i)));
  return bytes;
}

}  // namespace

TSequentialId NewSequentialIdBytes() { return SequentialIdOf(SequentialIdStamp()); }

std::string SequentialIdText(const TSequentialId& bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  // {8-4-4-4-12}
  std::string text;
  text.reserve(38);
  text += '{';
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0x0F];
  }
  text += '}';
  return text;
}

std::string NewSequentialId() { return SequentialIdText(NewSequentialIdBytes()); }

std::string TrimControls(std::string_view AText) {
  // Bytes up to 0x20 are the characters up to U+0020 in UTF-8; no multi-byte sequence contains them.
  size_t first = 0, last = AText.size();
  while (first < last && static_cast<unsigned char>(AText[first]) <= 0x20) ++first;
  while (last > first && static_cast<unsigned char>(AText[last - 1]) <= 0x20) --last;
  return std::string(AText.substr(first, last - first));
}

void AppendShownValue(std::string& AOut, std::string_view AValue) {
  const size_t cut = Utf8OffsetOfUnit(AValue, kShownValueUnits);
  AOut.append(AValue.substr(0, cut));
  if (cut < AValue.size()) AOut += "…";
}

std::string ShownValue(std::string_view AValue) {
  std::string shown;
  AppendShownValue(shown, AValue);
  return shown;
}

TSharedText SharedText(const char* AText) {
  // Keyed by the text's address, checked against its content: an address that now holds another text
  // gets an entry of its own. Entries are never dropped, so every shared text stays valid.
  static std::mutex mutex;
  static std::unordered_map<const char*, TSharedText> texts;
  static std::vector<TSharedText> replaced;
  const std::lock_guard<std::mutex> lock(mutex);
  TSharedText& entry = texts[AText];
  if (!entry || *entry != AText) {
    if (entry) replaced.push_back(std::move(entry));
    entry = std::make_shared<const std::string>(AText);
  }
  return entry;
}

TXmlMessage::TXmlMessage(TMessageType msgType, std::string reason, std::string srcText, int32_t line,
                         int32_t linePos, int32_t filePos)
    : FIdStamp(SequentialIdStamp()),
      FMsgType(msgType),
      FLine(line),
      FLinePos(linePos),
      FFilePos(filePos),
      FSrcText(srcText.empty() ? nullptr : new std::string(std::move(srcText))),
      FReason(reason.empty() ? nullptr : std::make_shared<const std::string>(std::move(reason))) {}

TXmlMessage::~TXmlMessage() {
  delete FId.load(std::memory_order_acquire);
  delete FSrcText.load(std::memory_order_acquire);
}

const std::string& TXmlMessage::WrittenOnce(std::atomic<std::string*>& ASlot,
                                            std::string (*AWrite)(const TXmlMessage&), const TXmlMessage& AMessage) {
  if (const std::string* text = ASlot.load(std::memory_order_acquire)) return *text;
  auto written = std::make_unique<std::string>(AWrite(AMessage));
  std::string* expected = nullptr;
  if (ASlot.compare_exchange_strong(expected, written.get(), std::memory_order_acq_rel)) return *written.release();
  return *expected;  // another thread wrote the same text first
}

const std::string& TXmlMessage::Id() const {
  // The random part is drawn on the first ask: it tells nothing of when the finding was made, and
  // most findings of a run are never asked for their identifier.
  return WrittenOnce(FId, [](const TXmlMessage& m) { return SequentialIdText(SequentialIdOf(m.FIdStamp)); }, *this);
}

void TXmlMessage::SetSrcNode(std::shared_ptr<IXmlNode> ANode) {
  if (ANode) FSrcNode = std::move(ANode);
}

void TXmlMessage::ShareReason(TSharedText AReason) {
  if (AReason) FReason = std::move(AReason);
}

const std::string& TXmlMessage::Reason() const {
  static const std::string kNone;
  return FReason ? *FReason : kNone;
}

TSolvers& TXmlMessage::Solvers() {
  if (!FSolvers) FSolvers = std::make_unique<TSolvers>();
  return *FSolvers;
}

const TSolvers& TXmlMessage::Solvers() const {
  static const TSolvers kNone;
  return FSolvers ? *FSolvers : kNone;
}

const std::string& TXmlMessage::SrcText() const {
  static const std::string kNone;
  if (!FSrcNode) {
    const std::string* given = FSrcText.load(std::memory_order_acquire);
    return given ? *given : kNone;
  }
  return WrittenOnce(FSrcText, [](const TXmlMessage& m) { return TrimControls(m.FSrcNode->Xml()); }, *this);
}

std::shared_ptr<TXmlMessage> TXmlMessage::Create(TMessageType msgType, std::string reason, std::string srcText,
                                                 int32_t line, int32_t linePos, int32_t filePos) {
  return std::make_shared<TXmlMessage>(msgType, std::move(reason), std::move(srcText), line, linePos, filePos);
}

std::shared_ptr<TXmlMessage> TXmlMessage::CreateError(std::string reason, std::string srcText, int32_t line,
                                                      int32_t linePos, int32_t filePos) {
  return Create(mtError, std::move(reason), std::move(srcText), line, linePos, filePos);
}

std::shared_ptr<TXmlMessage> TXmlMessage::CreateInfo(std::string reason, std::string srcText, int32_t line,
                                                     int32_t linePos, int32_t filePos) {
  return Create(mtInformation, std::move(reason), std::move(srcText), line, linePos, filePos);
}

std::shared_ptr<TXmlMessage> TXmlMessage::CreateSuccess(std::string reason, std::string srcText, int32_t line,
                                                        int32_t linePos, int32_t filePos) {
  return Create(mtSuccess, std::move(reason), std::move(srcText), line, linePos, filePos);
}

std::shared_ptr<TXmlMessage> TXmlMessage::CreateWarn(std::string reason, std::string srcText, int32_t line,
                                                     int32_t linePos, int32_t filePos) {
  return Create(mtWarning, std::move(reason), std::move(srcText), line, linePos, filePos);
}

void TXmlMessage::AppendLinePrefix(std::string& AOut) const {
  if (FLine == 0) return;
  char number[12];
  char* end = std::to_chars(number, number + sizeof number, FLine).ptr;
  AOut += "[Linha: ";
  AOut.append(number, static_cast<size_t>(end - number));
  AOut += ']';
}

std::string TXmlMessage::MsgPrefix() const {
  std::string prefix;
  AppendLinePrefix(prefix);
  return prefix;
}

void TXmlMessage::AppendMsgPrefix(std::string& AOut) const { AOut += MsgPrefix(); }

std::string TXmlMessage::Msg() const {
  std::string text;
  AppendMsgPrefix(text);
  const std::string& reason = Reason();
  text.reserve(text.size() + 1 + reason.size());
  if (!text.empty()) text += ' ';
  text += reason;
  return text;
}

TXmlError::TXmlError(std::string reason, std::string srcText, int32_t line, int32_t linePos, int32_t filePos)
    : TXmlMessage(mtError, std::move(reason), std::move(srcText), line, linePos, filePos) {}

std::shared_ptr<TXmlError> TXmlError::Create(std::string reason, std::string srcText, int32_t line,
                                             int32_t linePos, int32_t filePos) {
  return std::make_shared<TXmlError>(std::move(reason), std::move(srcText), line, linePos, filePos);
}

}  // namespace vexo::xml
