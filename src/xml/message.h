// Findings: what every check of the program reports about a file.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xml/solver.h"

namespace vexo::xml {

// Unscoped on purpose: callers write `mtError` as well as `TMessageType::mtError`. The ordinals
// are stored and shown by the editor, so the order is fixed.
enum TMessageType : int {
  mtInformation = 0,
  mtWarning = 1,
  mtError = 2,
  mtFatal = 3,
  mtSuccess = 4,
};

// "mtInformation", "mtWarning", ... as the enumerator is written.
std::string MessageTypeName(TMessageType type);

// A new identifier in the braced, upper-case GUID form whose first twelve hex digits are the local
// creation time in milliseconds, so identifiers made later sort after earlier ones as text.
std::string NewSequentialId();

// The sixteen bytes of such an identifier, and their text: a finding keeps its creation time and
// makes the rest of the identifier and its text only when asked for it.
using TSequentialId = std::array<unsigned char, 16>;
TSequentialId NewSequentialIdBytes();
std::string SequentialIdText(const TSequentialId& AId);

// The text without its leading and trailing characters up to U+0020.
std::string TrimControls(std::string_view AText);

// A value of the file as the text of a finding shows it: whole up to kShownValueUnits UTF-16 units, a
// longer one cut there and ended with "…". Real values (guide numbers, amounts, codes) are far shorter;
// a value of megabytes would otherwise be copied into every finding that names it.
constexpr size_t kShownValueUnits = 200;
void AppendShownValue(std::string& AOut, std::string_view AValue);
std::string ShownValue(std::string_view AValue);

// A reason text of the program's own (a constant text, not one filled with file content), kept for the
// life of the program and shared by every finding that reports it.
using TSharedText = std::shared_ptr<const std::string>;
TSharedText SharedText(const char* AText);

using TSolvers = std::vector<std::shared_ptr<ISolver>>;

class IXmlMessage {
public:
  virtual ~IXmlMessage() = default;

  virtual const std::string& Id() const = 0;
  virtual TMessageType MsgType() const = 0;
  // Display text: the location prefix, one blank when there is a prefix, then the reason.
  virtual std::string Msg() const = 0;
  virtual const std::string& Reason() const = 0;
  virtual const std::string& SrcText() const = 0;
  // 1-based line; 0 when the finding has no position.
  virtual int32_t Line() const = 0;
  virtual int32_t LinePos() const = 0;
  virtual int32_t FilePos() const = 0;
  // Fixes offered with the finding; producers append to it after creating the finding.
  virtual TSolvers& Solvers() = 0;
  virtual const TSolvers& Solvers() const = 0;
};

using TXmlMessages = std::vector<std::shared_ptr<IXmlMessage>>;

// IXmlMessage is a virtual base so that the findings of the validation layer can offer an interface
// that extends IXmlMessage and still take their implementation from here.
class TXmlMessage : public virtual IXmlMessage {
public:
  TXmlMessage(TMessageType msgType, std::string reason, std::string srcText, int32_t line, int32_t linePos,
              int32_t filePos);

  static std::shared_ptr<TXmlMessage> Create(TMessageType msgType, std::string reason, std::string srcText,
                                             int32_t line, int32_t linePos, int32_t filePos);
  static std::shared_ptr<TXmlMessage> CreateError(std::string reason, std::string srcText, int32_t line,
                                                  int32_t linePos, int32_t filePos);
  static std::shared_ptr<TXmlMessage> CreateInfo(std::string reason, std::string srcText, int32_t line,
                                                 int32_t linePos, int32_t filePos);
  static std::shared_ptr<TXmlMessage> CreateSuccess(std::string reason, std::string srcText, int32_t line,
                                                    int32_t linePos, int32_t filePos);
  static std::shared_ptr<TXmlMessage> CreateWarn(std::string reason, std::string srcText, int32_t line,
                                                 int32_t linePos, int32_t filePos);

  const std::string& Id() const override;
  TMessageType MsgType() const override { return FMsgType; }
  std::string Msg() const override;
  const std::string& Reason() const override;
  const std::string& SrcText() const override;
  int32_t Line() const override { return FLine; }
  int32_t LinePos() const override { return FLinePos; }
  int32_t FilePos() const override { return FFilePos; }
  // Made on the first ask that may add one: most findings never get a fix.
  TSolvers& Solvers() override;
  const TSolvers& Solvers() const override;

  // Places the finding on an element: its source text becomes the element's XML, trimmed as
  // TrimControls does, written on the first ask rather than for every finding of a run (most are
  // never shown). A finding made with a source text keeps it, and a null node changes nothing.
  void SetSrcNode(std::shared_ptr<IXmlNode> ANode);
  // Makes the reason a shared text (see SharedText), in place of the one given at construction.
  void ShareReason(TSharedText AReason);

  ~TXmlMessage() override;
  TXmlMessage(const TXmlMessage&) = delete;
  TXmlMessage& operator=(const TXmlMessage&) = delete;

protected:
  // The location placed before the reason; findings of the validation rules extend it, calling
  // this one first.
  virtual std::string MsgPrefix() const;
  // MsgPrefix's text appended to AOut, which Msg and the writers of long listings use: a class that
  // extends the prefix overrides both, so that the prefix is written into the caller's string
  // without a string per part. This one appends what MsgPrefix gives.
  virtual void AppendMsgPrefix(std::string& AOut) const;
  // "[Linha: n]" appended to AOut; nothing for a finding without a line.
  void AppendLinePrefix(std::string& AOut) const;

private:
  // A batch holds hundreds of thousands of findings: the texts written on first ask are owned through
  // these pointers (null until then, and for an empty source text), set once even when two threads ask.
  static const std::string& WrittenOnce(std::atomic<std::string*>& ASlot, std::string (*AWrite)(const TXmlMessage&),
                                        const TXmlMessage& AMessage);

  uint64_t FIdStamp;  // the creation time of the identifier (its first twelve hex digits)
  TMessageType FMsgType;
  int32_t FLine;
  int32_t FLinePos;
  int32_t FFilePos;
  mutable std::atomic<std::string*> FId{nullptr};
  mutable std::atomic<std::string*> FSrcText{nullptr};
  std::shared_ptr<IXmlNode> FSrcNode;
  // A text of its own, or one shared by every finding that reports it (ShareReason); null for none.
  TSharedText FReason;
  std::unique_ptr<TSolvers> FSolvers;
};

// A finding of type mtError.
class TXmlError : public TXmlMessage {
public:
  TXmlError(std::string reason, std::string srcText, int32_t line, int32_t linePos, int32_t filePos);

  static std::shared_ptr<TXmlError> Create(std::string reason, std::string srcText, int32_t line, int32_t linePos,
                                           int32_t filePos);
};

}  // namespace vexo::xml
