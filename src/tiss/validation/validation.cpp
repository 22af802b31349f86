/*
 * Builds the objects a validation run reports through: each rule's identity, the findings that
 * carry it, a list of findings, a rule's tree of child rules, and the place in the XML file that a
 * finding points at. A finding is built by one of the Create* factories and copies the rule's
 * identity at that moment, so it keeps naming the rule even if the rule changes later. Findings of
 * guide batches also carry a guide number and, for monitoring, a field; both are put in the text
 * prefix that precedes the reason. TValidationMessages stores findings in chunks, so appending one
 * large list to another shares its chunks instead of copying them.
 */
#include "tiss/validation/validation.h"

#include <typeinfo>
#include <utility>

#include "tiss/core/exceptions.h"
#include "xml/binding.h"
#include "xml/node.h"

namespace vexo::tiss::validation {

// ---- identities ----------------------------------------------------------------------------------

TValidationIdentity::TValidationIdentity(std::string AName, std::string ADescription, bool ARequired)
    : FName(std::move(AName)), FDescription(std::move(ADescription)), FRequired(ARequired) {}

// Each call makes a new identity; only TValidation::Identity shares equal ones, by keeping the
// last identity it made.
std::shared_ptr<TValidationIdentity> TValidationIdentity::Create(std::string AName, std::string ADescription,
                                                                 bool ARequired) {
  return std::make_shared<TValidationIdentity>(std::move(AName), std::move(ADescription), ARequired);
}

// Reads the rule's name, description and required flag once, so a later change to the rule does
// not reach the identity already made.
std::shared_ptr<TValidationIdentity> TValidationIdentity::Of(const IValidation& AValidation) {
  return Create(AValidation.Name(), AValidation.Description(), AValidation.Required());
}

// Makes a new identity only when one of the three values differs from the kept one. Findings made
// before the change keep the old identity, and findings made after it get the new one.
std::shared_ptr<IValidationIdentity> TValidation::Identity() const {
  // Identities are immutable snapshots; equal ones are shared, so a run of many findings holds one.
  if (!FIdentity || FIdentity->Name() != Name() || FIdentity->Description() != Description() ||
      FIdentity->Required() != Required())
    FIdentity = TValidationIdentity::Of(*this);
  return FIdentity;
}

// ---- findings ------------------------------------------------------------------------------------

namespace {

// A rule reports the findings of one guide one after another: they share one text of its number.
xml::TSharedText GuideNumberText(std::string ANumero) {
  // An empty number gives no text and leaves the kept text alone. So with numbers "123", "",
  // "123", the first and last findings still share one string.
  if (ANumero.empty()) return nullptr;
  // Each thread keeps its own last text, so no lock is needed. The text lives until a different
  // number comes in on that thread.
  thread_local xml::TSharedText last;
  // Compares contents, not pointers. For numbers "123", "123", "124", the first two findings share
  // one string and the third gets a new one.
  if (!last || *last != ANumero) last = std::make_shared<const std::string>(std::move(ANumero));
  return last;
}

// A static empty string, so the returned reference stays valid after the call, unlike a temporary.
const std::string& TextOrEmpty(const xml::TSharedText& AText) {
  static const std::string kNone;
  return AText ? *AText : kNone;
}

}  // namespace

// Passes its own class name so that the exception for a missing rule names the class being built.
TValidationMessage::TValidationMessage(const IValidation* AValidation, xml::TMessageType AMsgType, std::string Reason,
                                       std::string SrcText, int32_t Line, int32_t LinePos, int32_t FilePos)
    : TValidationMessage("TValidationMessage", AValidation, AMsgType, std::move(Reason), std::move(SrcText), Line,
                         LinePos, FilePos) {}

TValidationMessage::TValidationMessage(const char* AClassName, const IValidation* AValidation,
                                       xml::TMessageType AMsgType, std::string Reason, std::string SrcText,
                                       int32_t Line, int32_t LinePos, int32_t FilePos)
    : xml::TXmlMessage(AMsgType, std::move(Reason), std::move(SrcText), Line, LinePos, FilePos) {
  // A finding is never built without a rule: a null one throws before anything is stored.
  if (!AValidation) throw EValidationNotDefinedInMessageException(AClassName);
  // The identity is taken here, once, so the finding reports the rule as it was when the finding
  // was made.
  FValidationIdentity = AValidation->Identity();
}

// Every Create* of this class ends here, and make_shared gives one allocation for the finding and
// its count.
std::shared_ptr<TValidationMessage> TValidationMessage::Create(const IValidation* AValidation,
                                                               xml::TMessageType AMsgType, std::string Reason,
                                                               std::string SrcText, int32_t Line, int32_t LinePos,
                                                               int32_t FilePos) {
  return std::make_shared<TValidationMessage>(AValidation, AMsgType, std::move(Reason), std::move(SrcText), Line,
                                              LinePos, FilePos);
}

// CreateSuccess, CreateInfo, CreateWarn and CreateError only fix the message type and forward
// everything else to Create.
std::shared_ptr<TValidationMessage> TValidationMessage::CreateSuccess(const IValidation* AValidation,
                                                                      std::string Reason, std::string SrcText,
                                                                      int32_t Line, int32_t LinePos,
                                                                      int32_t FilePos) {
  return Create(AValidation, xml::mtSuccess, std::move(Reason), std::move(SrcText), Line, LinePos, FilePos);
}

std::shared_ptr<TValidationMessage> TValidationMessage::CreateInfo(const IValidation* AValidation, std::string Reason,
                                                                   std::string SrcText, int32_t Line,
                                                                   int32_t LinePos, int32_t FilePos) {
  return Create(AValidation, xml::mtInformation, std::move(Reason), std::move(SrcText), Line, LinePos, FilePos);
}

std::shared_ptr<TValidationMessage> TValidationMessage::CreateWarn(const IValidation* AValidation, std::string Reason,
                                                                   std::string SrcText, int32_t Line,
                                                                   int32_t LinePos, int32_t FilePos) {
  return Create(AValidation, xml::mtWarning, std::move(Reason), std::move(SrcText), Line, LinePos, FilePos);
}

std::shared_ptr<TValidationMessage> TValidationMessage::CreateError(const IValidation* AValidation,
                                                                    std::string Reason, std::string SrcText,
                                                                    int32_t Line, int32_t LinePos,
                                                                    int32_t FilePos) {
  return Create(AValidation, xml::mtError, std::move(Reason), std::move(SrcText), Line, LinePos, FilePos);
}

// Throws instead of returning null, naming the concrete class through ClassName().
std::shared_ptr<IValidationIdentity> TValidationMessage::Validation() const {
  if (!FValidationIdentity) throw EValidationNotDefinedInMessageException(ClassName());
  return FValidationIdentity;
}

// The string form goes through GuideNumberText, so consecutive findings of the same guide share
// one text.
TLoteGuiasValidationMessage::TLoteGuiasValidationMessage(const IValidation* AValidation,
                                                         xml::TMessageType AMessageType, std::string NumeroGuia,
                                                         std::string Reason, std::string SrcText, int32_t Line,
                                                         int32_t LinePos, int32_t FilePos)
    : TLoteGuiasValidationMessage(AValidation, AMessageType, GuideNumberText(std::move(NumeroGuia)),
                                  std::move(Reason), std::move(SrcText), Line, LinePos, FilePos) {}

// An empty shared text is stored as null, so both constructor forms end the same and NumeroGuia
// returns the static empty string.
TLoteGuiasValidationMessage::TLoteGuiasValidationMessage(const IValidation* AValidation,
                                                         xml::TMessageType AMessageType, xml::TSharedText NumeroGuia,
                                                         std::string Reason, std::string SrcText, int32_t Line,
                                                         int32_t LinePos, int32_t FilePos)
    : TValidationMessage("TLoteGuiasValidationMessage", AValidation, AMessageType, std::move(Reason),
                         std::move(SrcText), Line, LinePos, FilePos),
      FNumeroGuia(NumeroGuia && !NumeroGuia->empty() ? std::move(NumeroGuia) : nullptr) {}

// The reference points into the shared text, or into the static empty one, and stays valid while
// the finding lives.
const std::string& TLoteGuiasValidationMessage::NumeroGuia() const { return TextOrEmpty(FNumeroGuia); }

// Two overloads differ only in how the guide number comes in: as a string it is shared through
// GuideNumberText, as a shared text it is kept as given.
std::shared_ptr<TLoteGuiasValidationMessage> TLoteGuiasValidationMessage::Create(
    const IValidation* AValidation, xml::TMessageType AMessageType, std::string NumeroGuia, std::string Reason,
    std::string SrcText, int32_t Line, int32_t LinePos, int32_t FilePos) {
  return std::make_shared<TLoteGuiasValidationMessage>(AValidation, AMessageType, std::move(NumeroGuia),
                                                       std::move(Reason), std::move(SrcText), Line, LinePos,
                                                       FilePos);
}

std::shared_ptr<TLoteGuiasValidationMessage> TLoteGuiasValidationMessage::Create(
    const IValidation* AValidation, xml::TMessageType AMessageType, xml::TSharedText NumeroGuia, std::string Reason,
    std::string SrcText, int32_t Line, int32_t LinePos, int32_t FilePos) {
  return std::make_shared<TLoteGuiasValidationMessage>(AValidation, AMessageType, std::move(NumeroGuia),
                                                       std::move(Reason), std::move(SrcText), Line, LinePos, FilePos);
}

std::shared_ptr<TLoteGuiasValidationMessage> TLoteGuiasValidationMessage::CreateSuccess(
    const IValidation* AValidation, std::string NumeroGuia, std::string Reason, std::string SrcText, int32_t Line,
    int32_t LinePos, int32_t FilePos) {
  return Create(AValidation, xml::mtSuccess, std::move(NumeroGuia), std::move(Reason), std::move(SrcText), Line,
                LinePos, FilePos);
}

std::shared_ptr<TLoteGuiasValidationMessage> TLoteGuiasValidationMessage::CreateInfo(
    const IValidation* AValidation, std::string NumeroGuia, std::string Reason, std::string SrcText, int32_t Line,
    int32_t LinePos, int32_t FilePos) {
  return Create(AValidation, xml::mtInformation, std::move(NumeroGuia), std::move(Reason), std::move(SrcText), Line,
                LinePos, FilePos);
}

std::shared_ptr<TLoteGuiasValidationMessage> TLoteGuiasValidationMessage::CreateWarn(
    const IValidation* AValidation, std::string NumeroGuia, std::string Reason, std::string SrcText, int32_t Line,
    int32_t LinePos, int32_t FilePos) {
  return Create(AValidation, xml::mtWarning, std::move(NumeroGuia), std::move(Reason), std::move(SrcText), Line,
                LinePos, FilePos);
}

std::shared_ptr<TLoteGuiasValidationMessage> TLoteGuiasValidationMessage::CreateError(
    const IValidation* AValidation, std::string NumeroGuia, std::string Reason, std::string SrcText, int32_t Line,
    int32_t LinePos, int32_t FilePos) {
  return Create(AValidation, xml::mtError, std::move(NumeroGuia), std::move(Reason), std::move(SrcText), Line,
                LinePos, FilePos);
}

namespace {

// Appends a bracketed part to the prefix that starts at `start`, with one blank when something of the
// prefix stands before it. The value is the file's, shown as findings show values.
void AppendPart(std::string& prefix, size_t start, const char* label, const std::string& value) {
  // Puts a blank in only when this prefix already has text after `start`. When AppendLinePrefix
  // wrote nothing, the first part starts right at `start`.
  if (prefix.size() > start) prefix += ' ';
  prefix += label;
  // The label carries the opening '[' and its trailing blank, and this line closes the bracket.
  xml::AppendShownValue(prefix, value);
  prefix += ']';
}

}  // namespace

// Builds on an empty string through AppendMsgPrefix, so both ways of getting the prefix give the
// same text.
std::string TLoteGuiasValidationMessage::MsgPrefix() const {
  std::string prefix;
  AppendMsgPrefix(prefix);
  return prefix;
}

void TLoteGuiasValidationMessage::AppendMsgPrefix(std::string& AOut) const {
  // `start` is read before anything is appended, so the blank rule looks only at what this call
  // wrote and ignores what AOut already held.
  const size_t start = AOut.size();
  AppendLinePrefix(AOut);
  // The guide part comes after the line prefix and is left out when the finding has no guide
  // number.
  if (!NumeroGuia().empty()) AppendPart(AOut, start, "[Guia: ", NumeroGuia());
}

// Works like the batch finding's constructors: the number is shared through GuideNumberText, and
// the field is kept as given.
TLoteGuiasMonitoramentoValidationMessage::TLoteGuiasMonitoramentoValidationMessage(
    const IValidation* AValidation, xml::TMessageType AMessageType, std::string Campo, std::string NumeroGuia,
    std::string Reason, std::string SrcText, int32_t Line, int32_t LinePos, int32_t FilePos)
    : TLoteGuiasMonitoramentoValidationMessage(AValidation, AMessageType, std::move(Campo),
                                               GuideNumberText(std::move(NumeroGuia)), std::move(Reason),
                                               std::move(SrcText), Line, LinePos, FilePos) {}

TLoteGuiasMonitoramentoValidationMessage::TLoteGuiasMonitoramentoValidationMessage(
    const IValidation* AValidation, xml::TMessageType AMessageType, std::string Campo, xml::TSharedText NumeroGuia,
    std::string Reason, std::string SrcText, int32_t Line, int32_t LinePos, int32_t FilePos)
    : TValidationMessage("TLoteGuiasMonitoramentoValidationMessage", AValidation, AMessageType, std::move(Reason),
                         std::move(SrcText), Line, LinePos, FilePos),
      FNumeroGuia(NumeroGuia && !NumeroGuia->empty() ? std::move(NumeroGuia) : nullptr),
      FCampo(std::move(Campo)) {}

const std::string& TLoteGuiasMonitoramentoValidationMessage::NumeroGuia() const { return TextOrEmpty(FNumeroGuia); }

std::shared_ptr<TLoteGuiasMonitoramentoValidationMessage> TLoteGuiasMonitoramentoValidationMessage::Create(
    const IValidation* AValidation, xml::TMessageType AMessageType, std::string Campo, std::string NumeroGuia,
    std::string Reason, std::string SrcText, int32_t Line, int32_t LinePos, int32_t FilePos) {
  return std::make_shared<TLoteGuiasMonitoramentoValidationMessage>(AValidation, AMessageType, std::move(Campo),
                                                                    std::move(NumeroGuia), std::move(Reason),
                                                                    std::move(SrcText), Line, LinePos, FilePos);
}

std::shared_ptr<TLoteGuiasMonitoramentoValidationMessage> TLoteGuiasMonitoramentoValidationMessage::Create(
    const IValidation* AValidation, xml::TMessageType AMessageType, std::string Campo, xml::TSharedText NumeroGuia,
    std::string Reason, std::string SrcText, int32_t Line, int32_t LinePos, int32_t FilePos) {
  return std::make_shared<TLoteGuiasMonitoramentoValidationMessage>(AValidation, AMessageType, std::move(Campo),
                                                                    std::move(NumeroGuia), std::move(Reason),
                                                                    std::move(SrcText), Line, LinePos, FilePos);
}

std::shared_ptr<TLoteGuiasMonitoramentoValidationMessage> TLoteGuiasMonitoramentoValidationMessage::CreateInfo(
    const IValidation* AValidation, std::string Campo, std::string NumeroGuia, std::string Reason,
    std::string SrcText, int32_t Line, int32_t LinePos, int32_t FilePos) {
  return Create(AValidation, xml::mtInformation, std::move(Campo), std::move(NumeroGuia), std::move(Reason),
                std::move(SrcText), Line, LinePos, FilePos);
}

std::shared_ptr<TLoteGuiasMonitoramentoValidationMessage> TLoteGuiasMonitoramentoValidationMessage::CreateWarn(
    const IValidation* AValidation, std::string Campo, std::string NumeroGuia, std::string Reason,
    std::string SrcText, int32_t Line, int32_t LinePos, int32_t FilePos) {
  return Create(AValidation, xml::mtWarning, std::move(Campo), std::move(NumeroGuia), std::move(Reason),
                std::move(SrcText), Line, LinePos, FilePos);
}

std::shared_ptr<TLoteGuiasMonitoramentoValidationMessage> TLoteGuiasMonitoramentoValidationMessage::CreateError(
    const IValidation* AValidation, std::string Campo, std::string NumeroGuia, std::string Reason,
    std::string SrcText, int32_t Line, int32_t LinePos, int32_t FilePos) {
  return Create(AValidation, xml::mtError, std::move(Campo), std::move(NumeroGuia), std::move(Reason),
                std::move(SrcText), Line, LinePos, FilePos);
}

std::string TLoteGuiasMonitoramentoValidationMessage::MsgPrefix() const {
  std::string prefix;
  AppendMsgPrefix(prefix);
  return prefix;
}

void TLoteGuiasMonitoramentoValidationMessage::AppendMsgPrefix(std::string& AOut) const {
  const size_t start = AOut.size();
  AppendLinePrefix(AOut);
  if (!NumeroGuia().empty()) AppendPart(AOut, start, "[Guia: ", NumeroGuia());
  // The field comes after the guide. With both present and no line prefix, the result is the guide
  // part, one blank, then the field part.
  if (!FCampo.empty()) AppendPart(AOut, start, "[Campo: ", FCampo);
}

namespace {

// AFinding when it is exactly a T (not a class derived from it); the cast to the complete object only
// reads its offset.
template <class T>
const T* IfExactly(const xml::IXmlMessage& AFinding) {
  // typeid on a reference to a polymorphic object gives its dynamic type, so a class derived from
  // T fails here and falls through to the next test.
  if (typeid(AFinding) != typeid(T)) return nullptr;
  // dynamic_cast to void gives the address of the complete object. Because its type is exactly T,
  // a static_cast from it is exact, and no base-to-derived search runs.
  return static_cast<const T*>(dynamic_cast<const void*>(&AFinding));
}

}  // namespace

// Tests the three finding classes by exact type first: batch, then monitoring, then the base
// class. Anything else, including classes derived from them, goes through the general
// dynamic_cast, which gives null when the finding is not a validation finding.
const IValidationMessage* AsValidationMessage(const xml::IXmlMessage& AFinding) {
  if (const auto* lote = IfExactly<TLoteGuiasValidationMessage>(AFinding)) return lote;
  if (const auto* monitoramento = IfExactly<TLoteGuiasMonitoramentoValidationMessage>(AFinding)) return monitoramento;
  if (const auto* rule = IfExactly<TValidationMessage>(AFinding)) return rule;
  return dynamic_cast<const IValidationMessage*>(&AFinding);
}

// ---- list of findings ------------------------------------------------------------------------------

namespace {

// Shorter runs are copied: a chunk of its own would cost more than the pointers.
constexpr size_t kSharedRun = 32;

}  // namespace

// Only a chunk that this list alone holds (count 1) is grown. If another list shares the last
// chunk, a new one is started, so an append never changes what the other list sees.
TValidationMessages::TItems& TValidationMessages::OwnTail() {
  if (FChunks.empty() || FChunks.back().use_count() != 1) FChunks.push_back(std::make_shared<TItems>());
  return *FChunks.back();
}

// FCount is kept apart from the chunks so that Count does not have to add up chunk sizes.
void TValidationMessages::Add(std::shared_ptr<IValidationMessage> AMessage) {
  OwnTail().push_back(std::move(AMessage));
  ++FCount;
}

// A list with nothing in it adds nothing and leaves the chunks as they are.
void TValidationMessages::AddRange(const TValidationMessages& AMessages) {
  if (AMessages.FCount == 0) return;
  // Taken first: appending a list to itself appends what it held before.
  const std::vector<std::shared_ptr<TItems>> chunks = AMessages.FChunks;
  for (const std::shared_ptr<TItems>& chunk : chunks) {
    // For example, if the source holds chunks of 40 and 5, the 40 is shared by pointer and the 5
    // are copied into a tail this list owns.
    if (chunk->size() >= kSharedRun) {
      // The list it came from (and this copy of the chunk list) hold it alone so far: it is still
      // growing room that nobody will use.
      if (chunk.use_count() == 2) chunk->shrink_to_fit();
      // Once the chunk is shared, the source's next Add sees a count above 1 and starts a new
      // chunk, so the shared one stops growing.
      FChunks.push_back(chunk);
    } else {
      TItems& tail = OwnTail();
      tail.insert(tail.end(), chunk->begin(), chunk->end());
    }
    // The count grows by the chunk's size whether it was shared or copied.
    FCount += chunk->size();
  }
}

// A single chunk that this list alone holds is moved out without a copy. Otherwise every finding
// is copied in order, and shared chunks stay intact for the other lists that hold them.
TValidationMessages::TItems TValidationMessages::TakeItems() {
  TItems items;
  if (FChunks.size() == 1 && FChunks.front().use_count() == 1) {
    items = std::move(*FChunks.front());
  } else {
    items.reserve(FCount);
    for (const auto& chunk : FChunks) items.insert(items.end(), chunk->begin(), chunk->end());
  }
  // The list is emptied in both cases, so a second call returns nothing.
  Clear();
  return items;
}

// Finds the chunk by walking the chunks in order. With chunks of 40 and 5, index 42 skips the
// first chunk and takes position 2 of the second.
const std::shared_ptr<IValidationMessage>& TValidationMessages::operator[](int32_t Index) const {
  if (Index < 0 || Index >= Count())
    throw EListIndexOutOfBounds("List index out of bounds (" + std::to_string(Index) + ")");
  size_t at = static_cast<size_t>(Index);
  for (const auto& chunk : FChunks) {
    if (at < chunk->size()) return (*chunk)[at];
    at -= chunk->size();
  }
  // This throw keeps every path ending in a return or a throw.
  throw EListIndexOutOfBounds("List index out of bounds (" + std::to_string(Index) + ")");
}

// Fatal findings count as errors too.
int32_t TValidationMessages::ErrorCount() const {
  int32_t count = 0;
  for (const auto& message : *this)
    if (message->MsgType() == xml::mtError || message->MsgType() == xml::mtFatal) ++count;
  return count;
}

int32_t TValidationMessages::SuccessCount() const {
  int32_t count = 0;
  for (const auto& message : *this)
    if (message->MsgType() == xml::mtSuccess) ++count;
  return count;
}

// ---- validations ---------------------------------------------------------------------------------

TValidation::TValidation() : FValidationMessages(std::make_shared<TValidationMessages>()) {}

// Child rules are registered once per rule; every later call returns at once.
void TValidation::Register() {
  if (FRegistered) return;
  FRegistered = true;
  RegisterValidations();
}

// Lists identities depth first. With children A (holding A1 and A2) and B, a recursive call gives
// A, A1, A2, B; a non-recursive call gives only A and B.
TValidationIdentities TValidation::Validations(bool Recursive) const {
  TValidationIdentities identities;
  // Depth first without recursion: each entry is a list of siblings and the next one to take.
  std::vector<std::pair<const TValidationList*, size_t>> pending{{&FValidations, 0}};
  while (!pending.empty()) {
    // These are references into the vector's last entry.
    auto& [siblings, next] = pending.back();
    if (next >= siblings->size()) {
      pending.pop_back();
      continue;
    }
    // `next` is advanced before the push below, since emplace_back can move the entries and leave
    // the references dangling.
    const IValidation& child = *(*siblings)[next++];
    identities.push_back(TValidationIdentity::Of(child));
    // A child without children of its own is never pushed, which saves a pop on the next turn of
    // the loop.
    if (Recursive && !child.Validations().empty()) pending.emplace_back(&child.Validations(), 0);
  }
  return identities;
}

// No check for duplicates: a rule added twice is listed twice.
void TValidation::AddValidation(std::shared_ptr<IValidation> AValidation) {
  FValidations.push_back(std::move(AValidation));
}

// Findings go to the list this rule shares through FValidationMessages, so anyone holding that
// list sees them at once.
void TValidation::AddValidationMessage(std::shared_ptr<IValidationMessage> AMessage) {
  FValidationMessages->Add(std::move(AMessage));
}

void TValidation::AddValidationMessages(const TValidationMessages& AMessages) { FValidationMessages->AddRange(AMessages); }

void TValidation::ClearMessages() { FValidationMessages->Clear(); }

bool TValidation::HasErrors() const { return FValidationMessages->HasErrors(); }

// ---- where a finding points ------------------------------------------------------------------------

TFindingPlace PositionOf(const std::shared_ptr<xml::IXmlNode>& ANode) {
  // A null node gives the default place.
  TFindingPlace place;
  if (!ANode) return place;
  const xml::TNodePosition& position = ANode->NodePosition();
  // The node's start positions are narrowed to int32_t.
  place.Line = static_cast<int32_t>(position.StartLine());
  place.LinePos = static_cast<int32_t>(position.StartLinePos());
  return place;
}

TFindingPlace PositionOf(const std::shared_ptr<xml::IXmlBinding>& ABinding) {
  // A binding without a node gives an empty place, just as a null binding does.
  if (!ABinding || !ABinding->HasNode()) return {};
  return PositionOf(ABinding->Node());
}

// Unlike PositionOf, this also keeps the node itself in the place.
TFindingPlace PlaceOf(const std::shared_ptr<xml::IXmlNode>& ANode) {
  TFindingPlace place = PositionOf(ANode);
  place.Node = ANode;
  return place;
}

TFindingPlace PlaceOf(const std::shared_ptr<xml::IXmlBinding>& ABinding) {
  if (!ABinding || !ABinding->HasNode()) return {};
  return PlaceOf(ABinding->Node());
}

// Only a TXmlBinding has child bindings released; any other binding is left as it is.
void ReleaseBindingsBelow(xml::IXmlBinding& ANode) {
  if (auto* binding = dynamic_cast<xml::TXmlBinding*>(&ANode)) binding->ReleaseChildBindings();
}

}  // namespace vexo::tiss::validation
