#include "xml/node.h"

#include <cctype>
#include <cstring>

#include "xml/exceptions.h"
#include "xml/utils.h"
#include "xml/writer.h"
#include "xml/xpath.h"

namespace vexo::xml {

namespace {

[[noreturn]] void ThrowOutOfBounds(int index) {
  throw EListIndexOutOfBounds("List index out of bounds (" + std::to_string(index) + ")");
}

[[noreturn]] void ThrowNotSupported(const std::string& name, const char* interfaceName) {
  throw EInvalidCast("Node \"" + name + "\" not support " + interfaceName + " interface.");
}

TXmlNode* AsOwn(IXmlNode* node) { return node->OwnNode(); }

bool EqualsIgnoreCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return i == a.size() && !b[i];
}

}  // namespace

// ---- lists -----------------------------------------------------------------------------------

const TXmlNodeList::Item& TXmlNodeList::Get(int index) const {
  if (index < 0 || index >= Count()) ThrowOutOfBounds(index);
  return items_[static_cast<size_t>(index)];
}

TXmlNodeList::Item TXmlNodeList::First() const { return items_.empty() ? nullptr : items_.front(); }

TXmlNodeList::Item TXmlNodeList::Last() const { return items_.empty() ? nullptr : items_.back(); }

void TXmlNodeList::Add(Item node) {
  if (!node) throw EXmlException("A child list cannot hold a null node.");
  items_.push_back(std::move(node));
  ++version_;
  if (owner_) owner_->ChildsChanged(items_.back());
}

void TXmlNodeList::Insert(int index, Item node) {
  if (index < 0 || index > Count()) ThrowOutOfBounds(index);
  if (!node) throw EXmlException("A child list cannot hold a null node.");
  auto it = items_.insert(items_.begin() + index, std::move(node));
  ++version_;
  if (owner_) owner_->ChildsChanged(*it);
}

void TXmlNodeList::AdoptRead(std::vector<Item>::iterator first, std::vector<Item>::iterator last) {
  items_.reserve(items_.size() + static_cast<size_t>(last - first));
  items_.insert(items_.end(), std::make_move_iterator(first), std::make_move_iterator(last));
  ++version_;
}

void TXmlNodeList::Delete(int index) {
  if (index < 0 || index >= Count()) ThrowOutOfBounds(index);
  items_.erase(items_.begin() + index);
  ++version_;
}

int TXmlNodeList::Remove(const IXmlNode* node) {
  int index = IndexOf(node);
  if (index >= 0) {
    items_.erase(items_.begin() + index);
    ++version_;
  }
  return index;
}

int TXmlNodeList::IndexOf(const IXmlNode* node) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == node) return static_cast<int>(i);
  return -1;
}

const TXmlAttributeList::Item& TXmlAttributeList::Get(int index) const {
  if (index < 0 || index >= Count()) ThrowOutOfBounds(index);
  return items_[static_cast<size_t>(index)];
}

void TXmlAttributeList::Add(Item attribute) {
  if (!attribute) throw EXmlException("An attribute list cannot hold a null attribute.");
  items_.push_back(std::move(attribute));
  if (owner_) owner_->MarkExplicit();
}

void TXmlAttributeList::Add(const std::string& name, const std::string& value) {
  Add(TXmlAttribute::Create(name, value));
}

void TXmlAttributeList::Delete(int index) {
  if (index < 0 || index >= Count()) ThrowOutOfBounds(index);
  items_.erase(items_.begin() + index);
}

TXmlAttributeList::Item TXmlAttributeList::Find(const std::string& name) const {
  for (const auto& a : items_)
    if (a->Name() == name) return a;
  return nullptr;
}

// ---- context --------------------------------------------------------------------------------

std::string_view TXmlMappingContext::KeepText(std::string_view AText) {
  if (AText.empty()) return std::string_view("", 0);
  if (AText.size() > kTextBlock / 4) {
    // A long text gets a block of its own; the current block stays open for short ones.
    FLongTexts.push_back(std::make_unique<char[]>(AText.size()));
    std::memcpy(FLongTexts.back().get(), AText.data(), AText.size());
    return std::string_view(FLongTexts.back().get(), AText.size());
  }
  if (AText.size() > FTextFree) {
    FTextBlocks.push_back(std::make_unique<char[]>(kTextBlock));
    FTextFree = kTextBlock;
  }
  char* at = FTextBlocks.back().get() + (kTextBlock - FTextFree);
  std::memcpy(at, AText.data(), AText.size());
  FTextFree -= AText.size();
  return std::string_view(at, AText.size());
}

// ---- TXmlNode --------------------------------------------------------------------------------

TXmlNode::TXmlNode(const std::shared_ptr<IXmlNode>& AParent, std::string_view AName,
                   std::shared_ptr<IXmlMappingContext> AContext)
    : FId(0), FLevel(AParent ? AParent->Level() + 1 : 0), FParent(AParent), FName(nullptr),
      FContext(std::move(AContext)) {
  if (!FContext) throw EXmlException("A node needs a context.");
  FName = &FContext->InternName(AName);
  FId = FContext->GetNewNodeId();
}

TXmlNode::TXmlNode(const std::shared_ptr<IXmlNode>& AParent, std::string_view AName)
    : TXmlNode(AParent, AName,
               AParent ? AParent->Context() : throw EXmlException("A node needs a parent.")) {}

TXmlNode::TXmlNode(const std::shared_ptr<IXmlNode>& AParent, std::string_view AName, int64_t AId)
    : FId(AId), FLevel(AParent ? AParent->Level() + 1 : 0), FParent(AParent), FName(nullptr),
      FContext(AParent ? AParent->Context() : throw EXmlException("A node needs a parent.")) {
  FName = &FContext->InternName(AName);
}

TXmlNode::~TXmlNode() {
  // Free the subtree with a work list instead of letting each child's destructor free its own
  // children: a hostile file can nest elements deep enough to exhaust the stack otherwise.
  if (!FChilds || FChilds->items_.empty()) return;
  std::vector<std::shared_ptr<IXmlNode>> pending = std::move(FChilds->items_);
  FChilds->items_.clear();
  ++FChilds->version_;
  while (!pending.empty()) {
    std::shared_ptr<IXmlNode> node = std::move(pending.back());
    pending.pop_back();
    if (node.use_count() != 1) continue;  // still held elsewhere: it keeps its children
    auto* own = AsOwn(node.get());
    if (own && own->FChilds) {
      for (auto& child : own->FChilds->items_) pending.push_back(std::move(child));
      own->FChilds->items_.clear();
      ++own->FChilds->version_;
    }
  }
}

bool TXmlNode::TryGetText(std::string& AText) {
  AText = Text();
  return true;
}

bool TXmlNode::TryGetValue(std::string& Value) {
  Value.clear();
  return TryGetText(Value);
}

bool TXmlNode::TryGetValue(int32_t& Value) {
  std::string text;
  if (!TryGetValue(text)) return false;
  try {
    Value = TXmlUtils::StrToInt(text);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TXmlNode::TryGetValue(double& Value) {
  std::string text;
  if (!TryGetValue(text)) return false;
  try {
    Value = TXmlUtils::StrToFloat(text);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TXmlNode::TryGetValue(bool& Value) {
  std::string text;
  if (!TryGetValue(text)) return false;
  if (EqualsIgnoreCase(text, "true")) {
    Value = true;
    return true;
  }
  if (EqualsIgnoreCase(text, "false")) {
    Value = false;
    return true;
  }
  try {
    Value = TXmlUtils::StrToFloat(text) != 0;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TXmlNode::TryGetDate(TDate& Value) {
  std::string text;
  if (!TryGetValue(text)) return false;
  try {
    Value = TXmlUtils::StrToDate(text);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TXmlNode::TryGetDateTime(TDateTime& Value) {
  std::string text;
  if (!TryGetValue(text)) return false;
  try {
    Value = TXmlUtils::StrToDateTime(text);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TXmlNode::TryGetTime(TTime& Value) {
  std::string text;
  if (!TryGetValue(text)) return false;
  try {
    Value = TXmlUtils::StrToTime(text);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TXmlNode::IsDocumentNode() const { return dynamic_cast<const IXmlDocumentNode*>(this) != nullptr; }
bool TXmlNode::IsCommentNode() const { return dynamic_cast<const IXmlCommentNode*>(this) != nullptr; }
bool TXmlNode::IsCDataSectionNode() const {
  return dynamic_cast<const IXmlCDataSectionNode*>(this) != nullptr;
}
bool TXmlNode::IsTextNode() const { return dynamic_cast<const IXmlTextNode*>(this) != nullptr; }
bool TXmlNode::IsTagNode() const { return dynamic_cast<const IXmlTagNode*>(this) != nullptr; }

std::shared_ptr<IXmlDocumentNode> TXmlNode::AsDocumentNode() {
  auto p = std::dynamic_pointer_cast<IXmlDocumentNode>(shared_from_this());
  if (!p) ThrowNotSupported(*FName, "IXmlDocumentNode");
  return p;
}

std::shared_ptr<IXmlCommentNode> TXmlNode::AsCommentNode() {
  auto p = std::dynamic_pointer_cast<IXmlCommentNode>(shared_from_this());
  if (!p) ThrowNotSupported(*FName, "IXmlCommentNode");
  return p;
}

std::shared_ptr<IXmlCDataSectionNode> TXmlNode::AsCDataSectionNode() {
  auto p = std::dynamic_pointer_cast<IXmlCDataSectionNode>(shared_from_this());
  if (!p) ThrowNotSupported(*FName, "IXmlCDataSectionNode");
  return p;
}

std::shared_ptr<IXmlTextNode> TXmlNode::AsTextNode() {
  auto p = std::dynamic_pointer_cast<IXmlTextNode>(shared_from_this());
  if (!p) ThrowNotSupported(*FName, "IXmlTextNode");
  return p;
}

std::shared_ptr<IXmlTagNode> TXmlNode::AsTagNode() {
  auto p = std::dynamic_pointer_cast<IXmlTagNode>(shared_from_this());
  if (!p) ThrowNotSupported(*FName, "IXmlTagNode");
  return p;
}

std::shared_ptr<IXmlDocumentNode> TXmlNode::OwnerDocument() {
  // Climb to the topmost node without recursion: trees may be very deep.
  std::shared_ptr<IXmlNode> top = shared_from_this();
  for (auto p = top->Parent(); p; p = p->Parent()) top = p;
  return std::dynamic_pointer_cast<IXmlDocumentNode>(top);
}

std::string TXmlNode::Text() { return std::string(); }

void TXmlNode::SetText(const std::string&) {}

std::string TXmlNode::InnerText() {
  // Document order over child lists, as NextNode bounded by this node walks it, but by index so a
  // wide element is not searched once per child.
  std::string result;
  struct Frame {
    const TXmlNodeList* list;
    int next;
  };
  std::vector<Frame> stack;
  IXmlNode* node = this;
  for (;;) {
    if (auto* own = dynamic_cast<TXmlTagNode*>(node)) {
      bool cdata = false;
      std::string_view value;
      if (own->TextRef(value, cdata))
        result += value;
      else if (auto text = own->TextNode())
        result += text->Value();
    } else if (auto* tag = dynamic_cast<IXmlTagNode*>(node)) {
      if (auto text = tag->TextNode()) result += text->Value();
    }
    auto* own = AsOwn(node);
    const TXmlNodeList* kids = own ? own->ChildList() : (node->HasChildNodes() ? &node->ChildNodes() : nullptr);
    if (kids && !kids->IsEmpty()) stack.push_back({kids, 0});
    node = nullptr;
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (top.next < top.list->Count()) {
        node = top.list->Get(top.next++).get();
        break;
      }
      stack.pop_back();
    }
    if (!node) break;
  }
  return result;
}

std::string TXmlNode::Xml() {
  auto writer = FContext->Writer();
  if (!writer) writer = TXmlMappingWriter::Create();  // a context made without one
  return writer->Write(shared_from_this(), true);
}

std::shared_ptr<IXmlNode> TXmlNode::NextNode() { return NextNode(nullptr); }

std::shared_ptr<IXmlNode> TXmlNode::NextNode(const std::shared_ptr<IXmlNode>& ARoot) {
  if (HasChildNodes()) return FChilds->First();
  std::shared_ptr<IXmlNode> current = shared_from_this();
  for (;;) {
    auto parent = current->Parent();
    if (!parent) return nullptr;
    if (auto sibling = current->NextSibling()) {
      if (ARoot && sibling->Level() <= ARoot->Level()) return nullptr;
      return sibling;
    }
    current = parent;
  }
}

std::shared_ptr<IXmlNode> TXmlNode::PreviousNode() {
  auto parent = Parent();
  if (!parent || !parent->HasChildNodes()) return nullptr;
  TXmlNodeList& siblings = parent->ChildNodes();
  int index = siblings.IndexOf(static_cast<IXmlNode*>(this));
  if (index < 0) return nullptr;
  if (index == 0) return parent;
  auto node = siblings.Get(index - 1);
  while (node->HasChildNodes()) node = node->ChildNodes().Last();
  return node;
}

std::shared_ptr<IXmlNode> TXmlNode::NextSibling() {
  auto parent = Parent();
  if (!parent || !parent->HasChildNodes()) return nullptr;
  TXmlNodeList& siblings = parent->ChildNodes();
  int index = siblings.IndexOf(static_cast<IXmlNode*>(this));
  if (index < 0 || index + 1 >= siblings.Count()) return nullptr;
  return siblings.Get(index + 1);
}

std::shared_ptr<IXmlNode> TXmlNode::PreviousSibling() {
  auto parent = Parent();
  if (!parent || !parent->HasChildNodes()) return nullptr;
  TXmlNodeList& siblings = parent->ChildNodes();
  int index = siblings.IndexOf(static_cast<IXmlNode*>(this));
  if (index <= 0) return nullptr;
  return siblings.Get(index - 1);
}

bool TXmlNode::HasChildNodes() const { return FChilds && !FChilds->IsEmpty(); }

bool TXmlNode::HasAttributes() const { return FAttributes && !FAttributes->IsEmpty(); }

std::string_view LocalPartOf(std::string_view AName) {
  size_t colon = AName.find(':');
  if (colon == std::string_view::npos) return AName;
  std::string_view rest = AName.substr(colon + 1);
  size_t second = rest.find(':');
  return second == std::string_view::npos ? rest : rest.substr(0, second);
}

std::string TXmlNode::LocalName() const { return std::string(LocalPartOf(*FName)); }

std::string TXmlNode::Prefix() const {
  size_t colon = FName->find(':');
  return colon == std::string::npos ? std::string() : FName->substr(0, colon);
}

void TXmlNode::SetPrefix(const std::string& APrefix) {
  bool blank = true;
  for (unsigned char c : APrefix)
    if (c > 32) blank = false;
  std::string local = LocalName();
  FName = &FContext->InternName(blank ? local : APrefix + ":" + local);
}

TXmlAttributeList& TXmlNode::Attributes() {
  if (!FAttributes) FAttributes = std::make_unique<TXmlAttributeList>(this);
  return *FAttributes;
}

TXmlNodeList& TXmlNode::ChildNodes() {
  if (!FChilds) FChilds = std::make_unique<TXmlNodeList>(this);
  return *FChilds;
}

std::shared_ptr<IXmlXPath> TXmlNode::XPath(const std::string& ANodeName) {
  return TXmlXPath::Create(shared_from_this())->GetNodeName(ANodeName);
}

void TXmlNode::MarkExplicit() {
  const bool wasImplicit = FImplicit;
  FImplicit = false;
  std::shared_ptr<IXmlNode> parent = Parent();
  if (!parent) return;
  if (wasImplicit) {
    // Shown from now on: the parent takes it as it takes a child added explicitly (an element drops
    // its text), and is itself shown.
    if (TXmlNode* own = AsOwn(parent.get())) {
      own->ChildsChanged(Self());
      return;
    }
  }
  for (auto p = parent; p && p->IsImplicit(); p = p->Parent()) p->SetImplicit(false);
}

void TXmlNode::ChildsChanged(const std::shared_ptr<IXmlNode>& AAdded) {
  if (AAdded && !AAdded->IsImplicit()) MarkExplicit();
}

// ---- node kinds ------------------------------------------------------------------------------

TXmlDocumentNode::TXmlDocumentNode(std::shared_ptr<IXmlMappingContext> AContext)
    : TXmlNode(nullptr, "#document", std::move(AContext)) {}

std::shared_ptr<TXmlDocumentNode> TXmlDocumentNode::Create(std::shared_ptr<IXmlMappingContext> AContext) {
  return std::make_shared<TXmlDocumentNode>(std::move(AContext));
}

std::shared_ptr<IXmlNode> TXmlDocumentNode::DocumentElement() {
  if (const TXmlNodeList* kids = ChildList())
    for (const auto& child : *kids)
      if (child->IsTagNode()) return child;
  return nullptr;
}

bool TXmlDocumentNode::TryGetText(std::string&) { return false; }

TXmlTagNode::TXmlTagNode(const std::shared_ptr<IXmlNode>& AParent, std::string_view AName)
    : TXmlNode(AParent, AName) {}

TXmlTagNode::TXmlTagNode(const std::shared_ptr<IXmlNode>& AParent, std::string_view AName,
                         std::shared_ptr<IXmlMappingContext> AContext)
    : TXmlNode(AParent, AName, std::move(AContext)) {}

std::shared_ptr<TXmlTagNode> TXmlTagNode::Create(const std::shared_ptr<IXmlNode>& AParent, std::string_view AName) {
  return std::make_shared<TXmlTagNode>(AParent, AName);
}

std::shared_ptr<IXmlTextNode> TXmlTagNode::TextNode() const {
  if (HasReadText()) {
    auto self = std::const_pointer_cast<TXmlNode>(shared_from_this());
    auto text = std::make_shared<TXmlTextNode>(self, std::string(FReadData, FReadSize), FReadIsCDataSection,
                                               Id() + 1);
    text->NodePosition() = FReadPosition;
    DropReadText();
    FText = std::move(text);
  }
  return FText;
}

void TXmlTagNode::SetTextNode(std::shared_ptr<IXmlTextNode> ATextNode) {
  DropReadText();
  FText = std::move(ATextNode);
}

void TXmlTagNode::SetReadText(std::string_view AText, bool AIsCDataSection, const TNodePosition& APosition) {
  if (AText.size() > UINT32_MAX) throw EXmlException("A text too long to keep in an element.");
  FText.reset();
  FReadData = AText.data() ? AText.data() : "";
  FReadSize = static_cast<uint32_t>(AText.size());
  FReadIsCDataSection = AIsCDataSection;
  FReadPosition = APosition;
}

bool TXmlTagNode::TextRef(std::string_view& AValue, bool& AIsCDataSection) const {
  if (HasReadText()) {
    AIsCDataSection = FReadIsCDataSection;
    AValue = std::string_view(FReadData, FReadSize);
    return true;
  }
  if (!FText) return false;
  if (auto* own = dynamic_cast<TXmlTextNode*>(FText.get())) {
    AIsCDataSection = own->IsCDataSection();
    AValue = own->ValueRef();
    return true;
  }
  return false;
}

std::string TXmlTagNode::Text() {
  if (HasReadText()) return std::string(FReadData, FReadSize);
  return FText ? FText->Value() : std::string();
}

void TXmlTagNode::SetText(const std::string& AText) {
  // A changed read text needs a string of its own: its node is made now, as TextNode would.
  if (HasReadText()) TextNode();
  if (FText) {
    FText->SetValue(AText);
  } else {
    FText = TXmlTextNode::Create(Self(), AText, false);
  }
  MarkExplicit();
}

void TXmlTagNode::ChildsChanged(const std::shared_ptr<IXmlNode>& AAdded) {
  // An element holds either text or children: the text node is dropped, not moved. An implicit
  // child (made by a read through the bindings) leaves it alone, so reading never changes what
  // the element's text writes back as.
  if (!AAdded || !AAdded->IsImplicit()) {
    FText.reset();
    DropReadText();
  }
  TXmlNode::ChildsChanged(AAdded);
}

bool TXmlTagNode::TryGetText(std::string& AText) {
  if (HasReadText()) {
    AText.assign(FReadData, FReadSize);
    return true;
  }
  if (!FText) return false;
  AText = FText->Value();
  return true;
}

TXmlTextNode::TXmlTextNode(const std::shared_ptr<IXmlNode>& AParent, std::string AText, bool AIsCDataSection)
    : TXmlNode(AParent, "#text"), FText(std::move(AText)), FIsCDataSection(AIsCDataSection) {}

TXmlTextNode::TXmlTextNode(const std::shared_ptr<IXmlNode>& AParent, std::string AText, bool AIsCDataSection,
                           int64_t AId)
    : TXmlNode(AParent, "#text", AId), FText(std::move(AText)), FIsCDataSection(AIsCDataSection) {}

std::shared_ptr<TXmlTextNode> TXmlTextNode::Create(const std::shared_ptr<IXmlNode>& AParent, std::string AText,
                                                   bool AIsCDataSection) {
  return std::make_shared<TXmlTextNode>(AParent, std::move(AText), AIsCDataSection);
}

TXmlComment::TXmlComment(const std::shared_ptr<IXmlNode>& AParent, std::string AComment)
    : TXmlNode(AParent, "#comment"), FComment(std::move(AComment)) {}

std::shared_ptr<TXmlComment> TXmlComment::Create(const std::shared_ptr<IXmlNode>& AParent, std::string AComment) {
  return std::make_shared<TXmlComment>(AParent, std::move(AComment));
}

TXmlCDataSection::TXmlCDataSection(const std::shared_ptr<IXmlNode>& AParent, std::string ACData)
    : TXmlNode(AParent, "#cdata-section"), FCData(std::move(ACData)) {}

std::shared_ptr<TXmlCDataSection> TXmlCDataSection::Create(const std::shared_ptr<IXmlNode>& AParent,
                                                           std::string ACData) {
  return std::make_shared<TXmlCDataSection>(AParent, std::move(ACData));
}

TXmlProcessingInstruction::TXmlProcessingInstruction(const std::shared_ptr<IXmlNode>& AParent,
                                                     std::string ATarget, std::string AProcessingInstruction)
    : TXmlNode(AParent, ATarget), FTarget(std::move(ATarget)),
      FProcessingInstruction(std::move(AProcessingInstruction)) {}

std::shared_ptr<TXmlProcessingInstruction> TXmlProcessingInstruction::Create(
    const std::shared_ptr<IXmlNode>& AParent, std::string ATarget, std::string AProcessingInstruction) {
  return std::make_shared<TXmlProcessingInstruction>(AParent, std::move(ATarget),
                                                     std::move(AProcessingInstruction));
}

TXmlDeclaration::TXmlDeclaration(const std::shared_ptr<IXmlNode>& AParent)
    : TXmlNode(AParent, "#xml-declaration") {}

std::shared_ptr<TXmlDeclaration> TXmlDeclaration::Create(const std::shared_ptr<IXmlNode>& AParent) {
  return std::make_shared<TXmlDeclaration>(AParent);
}

bool TXmlDeclaration::HasEncoding() const {
  if (const TXmlAttributeList* attrs = AttributeList())
    for (const auto& a : *attrs)
      if (EqualsIgnoreCase(a->Name(), "encoding")) return true;
  return false;
}

bool TXmlDeclaration::TryGetText(std::string&) { return false; }

}  // namespace vexo::xml
