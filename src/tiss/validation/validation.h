// The validation base: a validation is a visitor over the bound TISS file that records findings and may
// hold child validations it runs in a fixed order. Here also the identity of a validation as the rest of
// the program sees it (dotted name, caption, required flag), the findings rules report, and the list of
// findings with its counters.
#pragma once

#include <cstdint>
#include <cstddef>
#include <exception>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tiss/core/interfaces.h"
#include "xml/message.h"

namespace vexo::tiss::validation {

class IValidation;

// ---- identities ----------------------------------------------------------------------------------

class IValidationIdentity {
public:
  virtual ~IValidationIdentity() = default;
  virtual bool Required() const = 0;
  virtual std::string Name() const = 0;
  virtual std::string Description() const = 0;
};

using TValidationIdentities = std::vector<std::shared_ptr<IValidationIdentity>>;

// An immutable snapshot: it copies the three values and keeps no link to the validation.
class TValidationIdentity final : public IValidationIdentity {
public:
  TValidationIdentity(std::string AName, std::string ADescription, bool ARequired);
  static std::shared_ptr<TValidationIdentity> Create(std::string AName, std::string ADescription, bool ARequired);
  // The validation's Name, Description and Required as they are now.
  static std::shared_ptr<TValidationIdentity> Of(const IValidation& AValidation);

  bool Required() const override { return FRequired; }
  std::string Name() const override { return FName; }
  std::string Description() const override { return FDescription; }

private:
  std::string FName;
  std::string FDescription;
  bool FRequired;
};

// ---- findings ------------------------------------------------------------------------------------

// A finding of a validation rule: an XML finding that also names the validation that raised it.
class IValidationMessage : public virtual xml::IXmlMessage {
public:
  // Raises EValidationNotDefinedInMessageException when the finding carries no identity.
  virtual std::shared_ptr<IValidationIdentity> Validation() const = 0;
};

// Every constructor takes the validation that raises the finding (a rule passes `this`) and raises
// EValidationNotDefinedInMessageException, naming the finding's class, when it is null. Line,
// LinePos and FilePos 0 mean no position.
class TValidationMessage : public xml::TXmlMessage, public virtual IValidationMessage {
public:
  TValidationMessage(const IValidation* AValidation, xml::TMessageType AMsgType, std::string Reason,
                     std::string SrcText, int32_t Line, int32_t LinePos, int32_t FilePos);

  static std::shared_ptr<TValidationMessage> Create(const IValidation* AValidation, xml::TMessageType AMsgType,
                                                    std::string Reason, std::string SrcText, int32_t Line,
                                                    int32_t LinePos, int32_t FilePos);
  static std::shared_ptr<TValidationMessage> CreateSuccess(const IValidation* AValidation, std::string Reason,
                                                           std::string SrcText, int32_t Line, int32_t LinePos,
                                                           int32_t FilePos);
  static std::shared_ptr<TValidationMessage> CreateInfo(const IValidation* AValidation, std::string Reason,
                                                        std::string SrcText, int32_t Line, int32_t LinePos,
                                                        int32_t FilePos);
  static std::shared_ptr<TValidationMessage> CreateWarn(const IValidation* AValidation, std::string Reason,
                                                        std::string SrcText, int32_t Line, int32_t LinePos,
                                                        int32_t FilePos);
  static std::shared_ptr<TValidationMessage> CreateError(const IValidation* AValidation, std::string Reason,
                                                         std::string SrcText, int32_t Line, int32_t LinePos,
                                                         int32_t FilePos);

  std::shared_ptr<IValidationIdentity> Validation() const override;
  // Appends the location that Msg places before the reason (with the guide and field of the
  // subclasses); Msg is this, one blank when it is not empty, then Reason. A writer of many findings can
  // so write the reason, which many findings share, without joining the two first.
  void AppendLocationPrefix(std::string& AOut) const { AppendMsgPrefix(AOut); }

protected:
  // For the subclasses: AClassName is what the exception names.
  TValidationMessage(const char* AClassName, const IValidation* AValidation, xml::TMessageType AMsgType,
                     std::string Reason, std::string SrcText, int32_t Line, int32_t LinePos, int32_t FilePos);
  // The class the exception names.
  virtual const char* ClassName() const { return "TValidationMessage"; }
  // The line prefix, written in place; a subclass that extends MsgPrefix overrides this one too.
  void AppendMsgPrefix(std::string& AOut) const override { AppendLinePrefix(AOut); }

private:
  std::shared_ptr<IValidationIdentity> FValidationIdentity;
};

// A finding about one claim form of a lote de guias: "[Guia: n]" follows the line prefix.
class TLoteGuiasValidationMessage : public TValidationMessage {
public:
  TLoteGuiasValidationMessage(const IValidation* AValidation, xml::TMessageType AMessageType, std::string NumeroGuia,
                              std::string Reason, std::string SrcText, int32_t Line, int32_t LinePos,
                              int32_t FilePos);
  // The same with the guide's number as a text the findings of the guide share (null for none).
  TLoteGuiasValidationMessage(const IValidation* AValidation, xml::TMessageType AMessageType,
                              xml::TSharedText NumeroGuia, std::string Reason, std::string SrcText, int32_t Line,
                              int32_t LinePos, int32_t FilePos);

  static std::shared_ptr<TLoteGuiasValidationMessage> Create(const IValidation* AValidation,
                                                             xml::TMessageType AMessageType, std::string NumeroGuia,
                                                             std::string Reason, std::string SrcText, int32_t Line,
                                                             int32_t LinePos, int32_t FilePos);
  static std::shared_ptr<TLoteGuiasValidationMessage> Create(const IValidation* AValidation,
                                                             xml::TMessageType AMessageType,
                                                             xml::TSharedText NumeroGuia, std::string Reason,
                                                             std::string SrcText, int32_t Line, int32_t LinePos,
                                                             int32_t FilePos);
  static std::shared_ptr<TLoteGuiasValidationMessage> CreateSuccess(const IValidation* AValidation,
                                                                    std::string NumeroGuia, std::string Reason,
                                                                    std::string SrcText, int32_t Line,
                                                                    int32_t LinePos, int32_t FilePos);
  static std::shared_ptr<TLoteGuiasValidationMessage> CreateInfo(const IValidation* AValidation,
                                                                 std::string NumeroGuia, std::string Reason,
                                                                 std::string SrcText, int32_t Line, int32_t LinePos,
                                                                 int32_t FilePos);
  static std::shared_ptr<TLoteGuiasValidationMessage> CreateWarn(const IValidation* AValidation,
                                                                 std::string NumeroGuia, std::string Reason,
                                                                 std::string SrcText, int32_t Line, int32_t LinePos,
                                                                 int32_t FilePos);
  static std::shared_ptr<TLoteGuiasValidationMessage> CreateError(const IValidation* AValidation,
                                                                  std::string NumeroGuia, std::string Reason,
                                                                  std::string SrcText, int32_t Line,
                                                                  int32_t LinePos, int32_t FilePos);

  // Empty when the finding is tied to no guide.
  const std::string& NumeroGuia() const;

protected:
  std::string MsgPrefix() const override;
  void AppendMsgPrefix(std::string& AOut) const override;
  const char* ClassName() const override { return "TLoteGuiasValidationMessage"; }

private:
  // One text for the findings of a guide made one after another.
  xml::TSharedText FNumeroGuia;
};

// A finding about one field of one monitoring guide: "[Guia: n]" and "[Campo: nnn]" follow the line
// prefix. There is no success constructor: a success is built with Create and mtSuccess.
class TLoteGuiasMonitoramentoValidationMessage : public TValidationMessage {
public:
  TLoteGuiasMonitoramentoValidationMessage(const IValidation* AValidation, xml::TMessageType AMessageType,
                                           std::string Campo, std::string NumeroGuia, std::string Reason,
                                           std::string SrcText, int32_t Line, int32_t LinePos, int32_t FilePos);
  // The same with the guide's number as a text the findings of the guide share (null for none).
  TLoteGuiasMonitoramentoValidationMessage(const IValidation* AValidation, xml::TMessageType AMessageType,
                                           std::string Campo, xml::TSharedText NumeroGuia, std::string Reason,
                                           std::string SrcText, int32_t Line, int32_t LinePos, int32_t FilePos);

  static std::shared_ptr<TLoteGuiasMonitoramentoValidationMessage> Create(
      const IValidation* AValidation, xml::TMessageType AMessageType, std::string Campo, std::string NumeroGuia,
      std::string Reason, std::string SrcText, int32_t Line, int32_t LinePos, int32_t FilePos);
  static std::shared_ptr<TLoteGuiasMonitoramentoValidationMessage> Create(
      const IValidation* AValidation, xml::TMessageType AMessageType, std::string Campo, xml::TSharedText NumeroGuia,
      std::string Reason, std::string SrcText, int32_t Line, int32_t LinePos, int32_t FilePos);
  static std::shared_ptr<TLoteGuiasMonitoramentoValidationMessage> CreateInfo(
      const IValidation* AValidation, std::string Campo, std::string NumeroGuia, std::string Reason,
      std::string SrcText, int32_t Line, int32_t LinePos, int32_t FilePos);
  static std::shared_ptr<TLoteGuiasMonitoramentoValidationMessage> CreateWarn(
      const IValidation* AValidation, std::string Campo, std::string NumeroGuia, std::string Reason,
      std::string SrcText, int32_t Line, int32_t LinePos, int32_t FilePos);
  static std::shared_ptr<TLoteGuiasMonitoramentoValidationMessage> CreateError(
      const IValidation* AValidation, std::string Campo, std::string NumeroGuia, std::string Reason,
      std::string SrcText, int32_t Line, int32_t LinePos, int32_t FilePos);

  const std::string& NumeroGuia() const;
  // The field number of the monitoring layout, three digits ("014").
  const std::string& Campo() const { return FCampo; }

protected:
  std::string MsgPrefix() const override;
  void AppendMsgPrefix(std::string& AOut) const override;
  const char* ClassName() const override { return "TLoteGuiasMonitoramentoValidationMessage"; }

private:
  xml::TSharedText FNumeroGuia;
  std::string FCampo;
};

// AFinding as a rule's finding; null for any other finding. As dynamic_cast, but cheap for the three
// classes above: the general cast searches the class graph, once per finding of runs that make
// hundreds of thousands.
const IValidationMessage* AsValidationMessage(const xml::IXmlMessage& AFinding);

// The findings of a validation, in the order they were reported (which is the order the user sees).
// The counters walk the whole list at every call.
//
// The same findings sit in a rule's list and in the list of every validation above it. A list keeps
// them in chunks, and a long run of findings appended from another list is shared with it rather
// than copied: a chunk is never changed once another list holds it (Add starts a new one).
class TValidationMessages {
public:
  using TItems = std::vector<std::shared_ptr<IValidationMessage>>;

  class const_iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::shared_ptr<IValidationMessage>;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = const value_type&;

    const_iterator() = default;
    reference operator*() const { return (*(*FChunk))[FItem]; }
    pointer operator->() const { return &**this; }
    const_iterator& operator++() {
      if (++FItem == (*FChunk)->size()) {
        ++FChunk;
        FItem = 0;
      }
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const const_iterator& AOther) const {
      return FChunk == AOther.FChunk && FItem == AOther.FItem;
    }

  private:
    friend class TValidationMessages;
    using TChunkIterator = std::vector<std::shared_ptr<TItems>>::const_iterator;
    const_iterator(TChunkIterator AChunk, size_t AItem) : FChunk(AChunk), FItem(AItem) {}
    TChunkIterator FChunk{};
    size_t FItem = 0;
  };

  void Add(std::shared_ptr<IValidationMessage> AMessage);
  // Appends every finding of another list, in its order.
  void AddRange(const TValidationMessages& AMessages);
  void Clear() {
    FChunks.clear();
    FCount = 0;
  }
  // Hands the findings over, leaving the list empty.
  TItems TakeItems();
  int32_t Count() const { return static_cast<int32_t>(FCount); }
  bool Empty() const { return FCount == 0; }
  // Raises vexo::EListIndexOutOfBounds outside 0..Count-1.
  const std::shared_ptr<IValidationMessage>& operator[](int32_t Index) const;
  // Chunks are never empty, so the end is the position past the last chunk.
  const_iterator begin() const { return const_iterator(FChunks.begin(), 0); }
  const_iterator end() const { return const_iterator(FChunks.end(), 0); }

  // mtError and mtFatal findings.
  int32_t ErrorCount() const;
  bool HasErrors() const { return ErrorCount() > 0; }
  int32_t SuccessCount() const;

private:
  // The chunk Add may still append to: the last one, when no other list holds it.
  TItems& OwnTail();

  std::vector<std::shared_ptr<TItems>> FChunks;
  size_t FCount = 0;
};

using IValidationMessages = TValidationMessages;

// ---- validations ---------------------------------------------------------------------------------

using TValidationList = std::vector<std::shared_ptr<IValidation>>;

class IValidation : public IArquivoTissVisitor {
public:
  virtual std::string Name() const = 0;
  virtual bool Required() const = 0;
  virtual std::string Description() const = 0;
  // The child validations in registration order.
  virtual const TValidationList& Validations() const = 0;
  // Snapshots of the descendants: each child, then (when Recursive) its own descendants, depth first.
  // The validation itself is not in the list.
  virtual TValidationIdentities Validations(bool Recursive) const = 0;
  // The findings of the last run: the same list object for the validation's whole life.
  virtual const std::shared_ptr<TValidationMessages>& ValidationMessages() const = 0;
  virtual bool Validated() const = 0;
  // The validation's identity, one object shared by all its findings.
  virtual std::shared_ptr<IValidationIdentity> Identity() const = 0;
  // A validation whose work already runs on another thread asks to be visited after its siblings, so
  // that the two overlap; its findings keep its place among theirs.
  virtual bool VisitLast() const { return false; }
};

// Base of every validation. Every Visit does nothing unless a subclass overrides it (a subclass that
// overrides some writes `using TValidation::Visit;` to keep the others callable on it).
//
// Always made through Create<T>(...), which constructs the object and then runs RegisterValidations
// once: a composite makes its children there, after its own fields are set, without a virtual call
// from a constructor.
class TValidation : public IValidation {
public:
  template <class T, class... Args>
  static std::shared_ptr<T> Create(Args&&... AArgs) {
    auto validation = std::make_shared<T>(std::forward<Args>(AArgs)...);
    static_cast<TValidation&>(*validation).Register();
    return validation;
  }

  void Visit(const std::shared_ptr<IMensagemTiss>& MensagemTiss) override {}
  void Visit(const std::shared_ptr<ILoteGuias>& LoteGuias) override {}
  void Visit(const std::shared_ptr<IGuiaConsulta>& Guia) override {}
  void Visit(const std::shared_ptr<IGuiaSpSadt>& Guia) override {}
  void Visit(const std::shared_ptr<IGuiaResumoInternacao>& Guia) override {}
  void Visit(const std::shared_ptr<IGuiaHonorarios>& Guia) override {}
  void Visit(const std::shared_ptr<IGuiaOdonto>& Guia) override {}
  void Visit(const std::shared_ptr<IMonitoramento>& Monitoramento) override {}
  void Visit(const std::shared_ptr<IMonitoramentoQualidade>& MonitoramentoQualidade) override {}
  void Visit(const std::shared_ptr<IGuiaMonitoramento>& Guia) override {}

  bool Required() const override { return false; }
  const TValidationList& Validations() const override { return FValidations; }
  TValidationIdentities Validations(bool Recursive) const override;
  const std::shared_ptr<TValidationMessages>& ValidationMessages() const override { return FValidationMessages; }
  bool Validated() const override { return FValidated; }
  std::shared_ptr<IValidationIdentity> Identity() const override;

protected:
  TValidation();

  // The child-registration hook: a composite adds its children here, in the order they are to run.
  virtual void RegisterValidations() {}

  void AddValidation(std::shared_ptr<IValidation> AValidation);
  void AddValidationMessage(std::shared_ptr<IValidationMessage> AMessage);
  void AddValidationMessages(const TValidationMessages& AMessages);
  void ClearMessages();
  void SetValidated() { FValidated = true; }
  // Whether this validation's own findings hold an mtError or mtFatal one.
  bool HasErrors() const;

  // The run of a composite on a node: clear, mark as run, then for each child in order the node
  // accepts the child and the child's findings follow.
  // The children that ask to be visited last are, and their findings still come in their place; when
  // a child fails, the children before it that were put off are visited first and the earliest
  // failure is the one raised, as if they had run in order.
  template <class TNode>
  void RunValidations(const std::shared_ptr<TNode>& ANode) {
    ClearMessages();
    SetValidated();
    size_t first = 0;
    for (; first < FValidations.size() && !FValidations[first]->VisitLast(); ++first) {
      ANode->Accept(*FValidations[first]);
      AddValidationMessages(*FValidations[first]->ValidationMessages());
    }
    if (first == FValidations.size()) return;
    std::vector<bool> last(FValidations.size(), false);
    for (size_t i = first; i < FValidations.size(); ++i) last[i] = FValidations[i]->VisitLast();
    size_t failedAt = FValidations.size();
    std::exception_ptr failure;
    for (size_t i = first; i < FValidations.size(); ++i) {
      if (last[i]) continue;
      try {
        ANode->Accept(*FValidations[i]);
      } catch (...) {
        failure = std::current_exception();
        failedAt = i;
        break;
      }
    }
    for (size_t i = first; i < failedAt; ++i)
      if (last[i]) ANode->Accept(*FValidations[i]);
    if (failure) std::rethrow_exception(failure);
    for (size_t i = first; i < FValidations.size(); ++i) AddValidationMessages(*FValidations[i]->ValidationMessages());
  }

private:
  void Register();

  std::shared_ptr<TValidationMessages> FValidationMessages;
  TValidationList FValidations;
  bool FValidated = false;
  bool FRegistered = false;
  // The last snapshot handed out, shared while name, description and Required stay the same.
  mutable std::shared_ptr<IValidationIdentity> FIdentity;
};

// ---- where a finding points ------------------------------------------------------------------------

// The position and source text a finding takes from an element: its start line and start column, file
// position 0, and its XML text without the leading and trailing characters up to U+0020. All empty
// for an absent element; nothing is ever created to place a finding.
struct TFindingPlace {
  // The element whose text the finding shows; null for a place without source text. The finding
  // writes the text when it is first asked for it (see TXmlMessage::SetSrcNode).
  std::shared_ptr<xml::IXmlNode> Node;
  int32_t Line = 0;
  int32_t LinePos = 0;
  int32_t FilePos = 0;
};

// Where the element stands, without its source text.
TFindingPlace PositionOf(const std::shared_ptr<xml::IXmlBinding>& ABinding);
TFindingPlace PositionOf(const std::shared_ptr<xml::IXmlNode>& ANode);
// The same with the element's XML text as source text.
TFindingPlace PlaceOf(const std::shared_ptr<xml::IXmlBinding>& ABinding);
TFindingPlace PlaceOf(const std::shared_ptr<xml::IXmlNode>& ANode);
template <class T>
TFindingPlace PlaceOf(const xml::Node<T>& AHandle) {
  return AHandle.HasNode() ? PlaceOf(AHandle.GetNode()) : TFindingPlace{};
}

// The text without its leading and trailing characters up to U+0020.
using xml::TrimControls;

// Lets go of what the rules bound below a guide (or any bound node) once they are done with it: a
// batch's guides are read one after another, and their bindings need not be kept to the end of the run.
void ReleaseBindingsBelow(xml::IXmlBinding& ANode);

}  // namespace vexo::tiss::validation
