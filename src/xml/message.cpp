#include "xml/message.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <random>

#include "xml/datetime.h"

namespace vexo::xml {
namespace {

// Day 1 is 1 January of year 1; TDate counts from 1899-12-30.
constexpr int64_t kDaysBeforeDateEpoch = 693594;
constexpr int64_t kMsPerDay = 86400000;

int64_t LocalTimeStampMs() {
  const TDateTime now = Now();
  int hour, minute, second, ms;
  DecodeTime(now, hour, minute, second, ms);
  const int64_t day = static_cast<int64_t>(std::floor(now)) + kDaysBeforeDateEpoch;
  return day * kMsPerDay + ((hour * 60 + minute) * 60 + second) * int64_t{1000} + ms;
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

std::string NewSequentialId() {
  auto bytes = RandomGuidBytes();
  const uint64_t stamp = static_cast<uint64_t>(LocalTimeStampMs()) & 0xFFFFFFFFFFFFull;
  for (int i = 0; i < 6; ++i) bytes[static_cast<size_t>(i)] = static_cast<unsigned char>(stamp >> (8 * (5 - i)));
  char text[39];
  std::snprintf(text, sizeof text,
                "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", bytes[0], bytes[1],
                bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return text;
}

TXmlMessage::TXmlMessage(TMessageType msgType, std::string reason, std::string srcText, int32_t line,
                         int32_t linePos, int32_t filePos)
    : FId(NewSequentialId()),
      FMsgType(msgType),
      FReason(std::move(reason)),
      FSrcText(std::move(srcText)),
      FLine(line),
      FLinePos(linePos),
      FFilePos(filePos) {}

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

std::string TXmlMessage::MsgPrefix() const {
  return FLine != 0 ? "[Linha: " + std::to_string(FLine) + "]" : std::string();
}

std::string TXmlMessage::Msg() const {
  std::string text = MsgPrefix();
  if (!text.empty()) text += ' ';
  return text + FReason;
}

TXmlError::TXmlError(std::string reason, std::string srcText, int32_t line, int32_t linePos, int32_t filePos)
    : TXmlMessage(mtError, std::move(reason), std::move(srcText), line, linePos, filePos) {}

std::shared_ptr<TXmlError> TXmlError::Create(std::string reason, std::string srcText, int32_t line,
                                             int32_t linePos, int32_t filePos) {
  return std::make_shared<TXmlError>(std::move(reason), std::move(srcText), line, linePos, filePos);
}

}  // namespace vexo::xml
