/*
 * Implements the node tree: the child and attribute lists, the text store of the mapping context,
 * the tree that holds elements in blocks, and each node kind. A node inside its own tree is held
 * by a shared pointer that owns nothing (KeptIn), so the tree does not keep itself alive. When
 * such a node is given out, it becomes a handle that shares the tree (HandedOut, Handle). An
 * element keeps text read from the source as a pointer and size into context-kept text, and makes
 * a text node only when TextNode is first called. Adding an explicit child drops the element's
 * text and marks its ancestors explicit; an implicit child changes neither.
 */
#include "xml/node.h"

#include <cctype>
#include <cstring>
#include <new>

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

// Gives the node as the library's own class, or null for another implementation of IXmlNode;
// InnerText tests for that null. The node itself must not be null.
TXmlNode* AsOwn(IXmlNode* node) { return node->OwnNode(); }

// ASCII comparison of whole strings that ignores case, byte by byte. The cast to unsigned char
// keeps tolower defined for bytes above 127. "TRUE" matches "true"; "truex" stops with i at 4,
// short of a.size() of 5, so it does not match.
bool EqualsIgnoreCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return i == a.size() && !b[i];
}

}  // namespace

// ---- lists -----------------------------------------------------------------------------------

namespace {

// A node of `tree` kept inside the tree: no share of the tree (it would keep itself alive).
template <class T>
std::shared_ptr<T> KeptIn(const TXmlTree* tree, std::shared_ptr<T> node) {
  // A null node, or a list with no tree, keeps the pointer exactly as it was given.
  if (!node || !tree) return node;
  const TXmlNode* own = node->OwnNode();
  // The aliasing constructor with an empty owner gives a pointer that shares nothing (use_count 0)
  // and stays valid while the tree lives. A node of another tree keeps its owning handle.
  if (own && &own->Tree() == tree) return std::shared_ptr<T>(std::shared_ptr<void>(), node.get());
  return node;
}

// What was kept, as a handle: a node of the tree gets a share of it again.
template <class T>
std::shared_ptr<T> HandedOut(TXmlTree* tree, const std::shared_ptr<T>& kept) {
  // A use_count of 0 marks a kept pointer, because null was already returned. An owning pointer
  // goes back unchanged, and a kept one gets a handle that shares the tree.
  if (!kept || kept.use_count() != 0 || !tree) return kept;
  return tree->Handle(kept.get());
}

}  // namespace

// A list with no owner has no tree, so nodes are stored as given.
TXmlNodeList::Item TXmlNodeList::Kept(Item node) const {
  return KeptIn(owner_ ? &owner_->Tree() : nullptr, std::move(node));
}

TXmlNodeList::Item TXmlNodeList::Get(int index) const {
  if (index < 0 || index >= Count()) ThrowOutOfBounds(index);
  // Every read through Get is bounds-checked and returns a handle, not the stored pointer.
  return HandedOut(owner_ ? &owner_->Tree() : nullptr, items_[static_cast<size_t>(index)]);
}

// An empty list gives null here instead of throwing as Get(0) would.
TXmlNodeList::Item TXmlNodeList::First() const { return items_.empty() ? nullptr : Get(0); }

TXmlNodeList::Item TXmlNodeList::Last() const { return items_.empty() ? nullptr : Get(Count() - 1); }

// version_ counts each change to the list. The owner is told after the node is stored, so
// ChildsChanged sees the kept pointer. Delete and Remove bump version_ but do not call
// ChildsChanged.
void TXmlNodeList::Add(Item node) {
  if (!node) throw EXmlException("A child list cannot hold a null node.");
  items_.push_back(Kept(std::move(node)));
  ++version_;
  if (owner_) owner_->ChildsChanged(items_.back().get());
}

void TXmlNodeList::Insert(int index, Item node) {
  // Inserting at index Count appends. Bounds are checked before null, so an out-of-range null node
  // reports the index.
  if (index < 0 || index > Count()) ThrowOutOfBounds(index);
  if (!node) throw EXmlException("A child list cannot hold a null node.");
  auto it = items_.insert(items_.begin() + index, Kept(std::move(node)));
  ++version_;
  if (owner_) owner_->ChildsChanged(it->get());
}

// Children made by a read are stored as pointers that own nothing, without KeptIn and without
// ChildsChanged. Adopting them therefore neither drops the element's text nor marks it explicit.
// The nodes must outlive the list, as nodes held by the tree do.
void TXmlNodeList::AdoptRead(std::vector<TXmlNode*>::const_iterator first,
                             std::vector<TXmlNode*>::const_iterator last) {
  items_.reserve(items_.size() + static_cast<size_t>(last - first));
  for (; first != last; ++first)
    items_.push_back(std::shared_ptr<IXmlNode>(std::shared_ptr<void>(), static_cast<IXmlNode*>(*first)));
  ++version_;
}

void TXmlNodeList::Delete(int index) {
  if (index < 0 || index >= Count()) ThrowOutOfBounds(index);
  items_.erase(items_.begin() + index);
  ++version_;
}

// Removes only the first entry with the same address and returns its former index, or -1 when none
// matches (version_ is left unchanged then).
int TXmlNodeList::Remove(const IXmlNode* node) {
  int index = IndexOf(node);
  if (index >= 0) {
    items_.erase(items_.begin() + index);
    ++version_;
  }
  return index;
}

// Linear search by address; NextSibling and PreviousSibling pay this cost on every call.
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
  // Adding an attribute makes the owner explicit, so it is written out; Delete does not change
  // this.
  if (owner_) owner_->MarkExplicit();
}

void TXmlAttributeList::Add(const std::string& name, const std::string& value) {
  Add(TXmlAttribute::Create(name, value));
}

void TXmlAttributeList::Delete(int index) {
  if (index < 0 || index >= Count()) ThrowOutOfBounds(index);
  items_.erase(items_.begin() + index);
}

// Exact, case-sensitive match on the name. The first match wins, and null means none.
TXmlAttributeList::Item TXmlAttributeList::Find(const std::string& name) const {
  for (const auto& a : items_)
    if (a->Name() == name) return a;
  return nullptr;
}

// ---- context --------------------------------------------------------------------------------

std::string_view TXmlMappingContext::KeepText(std::string_view AText) {
  // An empty text takes no room; its view points at a literal, so data() is never null.
  if (AText.empty()) return std::string_view("", 0);
  // A text longer than a quarter block gets a block of its own. The bytes left unused when a new
  // block opens are fewer than the text that needed it, so at most a quarter of a block is lost.
  // Blocks are never moved or freed while the context lives, so the views it returns stay valid.
  if (AText.size() > kTextBlock / 4) {
    // A long text gets a block of its own; the current block stays open for short ones.
    FLongTexts.push_back(std::make_unique_for_overwrite<char[]>(AText.size()));
    std::memcpy(FLongTexts.back().get(), AText.data(), AText.size());
    return std::string_view(FLongTexts.back().get(), AText.size());
  }
  // Requires that a block exists whenever FTextFree is above zero; a text that no longer fits
  // leaves the rest of the current block unused.
  if (AText.size() > FTextFree) {
    FTextBlocks.push_back(std::make_unique<char[]>(kTextBlock));
    FTextFree = kTextBlock;
  }
  // The free part is at the end of the last block: after texts of 10 and 5 bytes in a fresh block,
  // FTextFree is kTextBlock-15 and the next text starts at offset 15.
  char* at = FTextBlocks.back().get() + (kTextBlock - FTextFree);
  std::memcpy(at, AText.data(), AText.size());
  FTextFree -= AText.size();
  return std::string_view(at, AText.size());
}

// A long string is moved into FOwnedTexts, so its bytes are not copied and the view points into
// it. Take a text of n bytes: with capacity 4n it is copied, since 2n > n; with capacity 1.5n it
// is kept, since 0.75n ≤ n.
std::string_view TXmlMappingContext::KeepText(std::string&& AText) {
  // A string holding much more room than text (room taken for the longest text the source could hold)
  // is not kept: its text is copied as any other.
  if (AText.size() <= kTextBlock / 4 || AText.capacity() / 2 > AText.size()) return KeepText(std::string_view(AText));
  FOwnedTexts.push_back(std::make_shared<const std::string>(std::move(AText)));
  return *FOwnedTexts.back();
}

// Finds the owned string only by the same data pointer and size. A short text, or one copied into
// blocks, gives null, and the search is linear over FOwnedTexts.
std::shared_ptr<const std::string> TXmlMappingContext::SharedKeptText(std::string_view AText) const {
  if (AText.size() <= kTextBlock / 4) return nullptr;
  for (const auto& kept : FOwnedTexts)
    if (kept->data() == AText.data() && kept->size() == AText.size()) return kept;
  return nullptr;
}

// ---- tree ------------------------------------------------------------------------------------

TXmlTree::TXmlTree(std::shared_ptr<IXmlMappingContext> AContext) : FContext(std::move(AContext)) {
  // Every node reaches names and ids through the context, so a tree without one is refused.
  if (!FContext) throw EXmlException("A node needs a context.");
}

std::shared_ptr<TXmlTree> TXmlTree::Create(std::shared_ptr<IXmlMappingContext> AContext) {
  return std::make_shared<TXmlTree>(std::move(AContext));
}

namespace {
// Elements one after another, each at an address fit for it.
constexpr size_t kElementStride = (sizeof(TXmlTagNode) + alignof(TXmlTagNode) - 1) / alignof(TXmlTagNode) *
                                  alignof(TXmlTagNode);
// Default new alignment bounds the alignment of each block, so a slot at a multiple of the stride
// is aligned only when TXmlTagNode needs no more. The stride rounds the size up: a size of 200
// with alignment 16 gives (200+15)/16*16 = 208.
static_assert(alignof(TXmlTagNode) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}  // namespace

// Gives raw room and does not count it. The destructor destroys FElementsInLastBlock elements of
// the last block, so only constructed elements may be counted. With no block yet, the count must
// equal kElementsPerBlock so that the first call makes one.
void* TXmlTree::NextElementSlot() {
  if (FElementsInLastBlock == kElementsPerBlock) {
    FElementBlocks.push_back(std::make_unique_for_overwrite<std::byte[]>(kElementStride * kElementsPerBlock));
    FElementsInLastBlock = 0;
  }
  return FElementBlocks.back().get() + kElementStride * FElementsInLastBlock;
}

// Full blocks hold kElementsPerBlock elements; the last holds FElementsInLastBlock. std::launder
// is needed because each element was built in byte storage.
TXmlTree::~TXmlTree() {
  for (size_t block = 0; block < FElementBlocks.size(); ++block) {
    const size_t count = block + 1 == FElementBlocks.size() ? FElementsInLastBlock : kElementsPerBlock;
    std::byte* base = FElementBlocks[block].get();
    for (size_t i = 0; i < count; ++i) std::launder(reinterpret_cast<TXmlTagNode*>(base + kElementStride * i))->~TXmlTagNode();
  }
}

// ---- TXmlNode --------------------------------------------------------------------------------

TXmlNode::TXmlNode(TXmlTree& ATree, TXmlNode* AParent, std::string_view AName)
    : FId(0), FLevel(AParent ? AParent->FLevel + 1 : 0), FParent(AParent), FTree(&ATree), FName(nullptr) {
  // The name is interned in the context, so nodes of the same name share one string and FName
  // points at it.
  FName = &ATree.ContextRef().InternName(AName);
  // Only this constructor draws a new id; the others take the id they are given.
  FId = ATree.ContextRef().GetNewNodeId();
}

TXmlNode::TXmlNode(TXmlTree& ATree, TXmlNode* AParent, std::string_view AName, int64_t AId)
    : FId(AId), FLevel(AParent ? AParent->FLevel + 1 : 0), FParent(AParent), FTree(&ATree), FName(nullptr) {
  FName = &ATree.ContextRef().InternName(AName);
}

// For a reader that already holds the interned name: no lookup in the context.
TXmlNode::TXmlNode(TXmlTree& ATree, TXmlNode* AParent, const std::string* AInternedName, int64_t AId)
    : FId(AId), FLevel(AParent ? AParent->FLevel + 1 : 0), FParent(AParent), FTree(&ATree), FName(AInternedName) {}

TXmlNode::~TXmlNode() = default;

// A null parent means a root. A parent of another implementation is refused, because a node
// records its parent as the library's own class.
TXmlNode* TXmlNode::OwnParent(const std::shared_ptr<IXmlNode>& AParent) {
  if (!AParent) return nullptr;
  TXmlNode* own = AParent->OwnNode();
  if (!own) throw EXmlException("A node's parent must be a node of the tree's own classes.");
  return own;
}

// With a parent, the node joins the parent's tree and AContext is not used. Otherwise a new tree
// is made; the caller holds it in ANewTree until a handle shares it.
TXmlTree& TXmlNode::TreeFor(TXmlNode* AParent, const std::shared_ptr<IXmlMappingContext>& AContext,
                            std::shared_ptr<TXmlTree>& ANewTree) {
  if (AParent) return AParent->Tree();
  ANewTree = TXmlTree::Create(AContext);
  return *ANewTree;
}

std::shared_ptr<TXmlNode> TXmlNode::Self() const { return FTree->Handle(const_cast<TXmlNode*>(this)); }

std::shared_ptr<IXmlMappingContext> TXmlNode::Context() const { return FTree->Context(); }

std::shared_ptr<IXmlNode> TXmlNode::Parent() const {
  if (!FParent) return nullptr;
  return FTree->Handle(static_cast<IXmlNode*>(FParent));
}

// Node kinds without their own TryGetText always succeed, with Text(), which is empty in this base
// class.
bool TXmlNode::TryGetText(std::string& AText) {
  AText = Text();
  return true;
}

// Cleared first, so a TryGetText that fails leaves an empty string.
bool TXmlNode::TryGetValue(std::string& Value) {
  Value.clear();
  return TryGetText(Value);
}

// Any exception from the conversion gives false and leaves Value unchanged; the date and time
// readers below follow the same rule.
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

// "true" and "false" in any case come first, then a number: "1" gives true and "0.0" gives false.
// Text that StrToFloat rejects gives false.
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

// Kinds are told apart by their interfaces. The As methods below throw EInvalidCast, naming the
// node, when the interface is absent.
bool TXmlNode::IsDocumentNode() const { return dynamic_cast<const IXmlDocumentNode*>(this) != nullptr; }
bool TXmlNode::IsCommentNode() const { return dynamic_cast<const IXmlCommentNode*>(this) != nullptr; }
bool TXmlNode::IsCDataSectionNode() const {
  return dynamic_cast<const IXmlCDataSectionNode*>(this) != nullptr;
}
bool TXmlNode::IsTextNode() const { return dynamic_cast<const IXmlTextNode*>(this) != nullptr; }
bool TXmlNode::IsTagNode() const { return dynamic_cast<const IXmlTagNode*>(this) != nullptr; }

std::shared_ptr<IXmlDocumentNode> TXmlNode::AsDocumentNode() {
  auto p = std::dynamic_pointer_cast<IXmlDocumentNode>(Self());
  if (!p) ThrowNotSupported(*FName, "IXmlDocumentNode");
  return p;
}

std::shared_ptr<IXmlCommentNode> TXmlNode::AsCommentNode() {
  auto p = std::dynamic_pointer_cast<IXmlCommentNode>(Self());
  if (!p) ThrowNotSupported(*FName, "IXmlCommentNode");
  return p;
}

std::shared_ptr<IXmlCDataSectionNode> TXmlNode::AsCDataSectionNode() {
  auto p = std::dynamic_pointer_cast<IXmlCDataSectionNode>(Self());
  if (!p) ThrowNotSupported(*FName, "IXmlCDataSectionNode");
  return p;
}

std::shared_ptr<IXmlTextNode> TXmlNode::AsTextNode() {
  auto p = std::dynamic_pointer_cast<IXmlTextNode>(Self());
  if (!p) ThrowNotSupported(*FName, "IXmlTextNode");
  return p;
}

std::shared_ptr<IXmlTagNode> TXmlNode::AsTagNode() {
  auto p = std::dynamic_pointer_cast<IXmlTagNode>(Self());
  if (!p) ThrowNotSupported(*FName, "IXmlTagNode");
  return p;
}

std::shared_ptr<IXmlDocumentNode> TXmlNode::OwnerDocument() {
  // Climb to the topmost node without recursion: trees may be very deep.
  TXmlNode* top = this;
  while (top->FParent) top = top->FParent;
  // The top is not a document when the tree was started under an element, and then the result is
  // null.
  auto* document = dynamic_cast<IXmlDocumentNode*>(top);
  return document ? FTree->Handle(document) : nullptr;
}

// Node kinds that hold no text read as empty and ignore writes.
std::string TXmlNode::Text() { return std::string(); }

void TXmlNode::SetText(const std::string&) {}

std::string TXmlNode::InnerText() {
  // Document order over child lists, as NextNode bounded by this node walks it, but by index so a
  // wide element is not searched once per child.
  std::string result;
  // A list being walked and the index of its next child; the stack never holds more frames than
  // the depth below this node.
  struct Frame {
    const TXmlNodeList* list;
    int next;
  };
  std::vector<Frame> stack;
  IXmlNode* node = this;
  for (;;) {
    // An element contributes its own text before its children. TextRef reads it without making a
    // text node, and TextNode is only the fallback. For an element a with children b holding "y"
    // and c holding "z", the result is "yz".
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
    // For another implementation, ChildNodes is called only when HasChildNodes reports children.
    const TXmlNodeList* kids = own ? own->ChildList() : (node->HasChildNodes() ? &node->ChildNodes() : nullptr);
    if (kids && !kids->IsEmpty()) stack.push_back({kids, 0});
    node = nullptr;
    while (!stack.empty()) {
      Frame& top = stack.back();
      // Exhausted lists are popped to climb back up. The walk ends when the stack empties, so it
      // never leaves this node's subtree.
      if (top.next < top.list->Count()) {
        node = top.list->At(top.next++);
        break;
      }
      stack.pop_back();
    }
    if (!node) break;
  }
  return result;
}

std::string TXmlNode::Xml() {
  auto writer = FTree->ContextRef().Writer();
  // The context's writer is used when it has one, so output follows its settings.
  if (!writer) writer = TXmlMappingWriter::Create();  // a context made without one
  return writer->Write(Self(), true);
}

std::shared_ptr<IXmlNode> TXmlNode::NextNode() { return NextNode(nullptr); }

std::shared_ptr<IXmlNode> TXmlNode::NextNode(const std::shared_ptr<IXmlNode>& ARoot) {
  // Preorder: the first child, otherwise the next sibling of this node or of its nearest ancestor
  // that has one.
  if (HasChildNodes()) return FChilds->First();
  std::shared_ptr<IXmlNode> current = Self();
  for (;;) {
    auto parent = current->Parent();
    if (!parent) return nullptr;
    if (auto sibling = current->NextSibling()) {
      // ARoot bounds the walk: a sibling at or above ARoot's level lies outside its subtree. With
      // root a (level 0) and children b and c, the walk from b's last descendant climbs to b and
      // returns c at level 1; from c, it climbs to a, which has no parent, so the result is null.
      if (ARoot && sibling->Level() <= ARoot->Level()) return nullptr;
      return sibling;
    }
    current = parent;
  }
}

std::shared_ptr<IXmlNode> TXmlNode::PreviousNode() {
  auto parent = Parent();
  // A root, or a node whose parent has no child list, has no previous node.
  if (!parent || !parent->HasChildNodes()) return nullptr;
  TXmlNodeList& siblings = parent->ChildNodes();
  int index = siblings.IndexOf(static_cast<IXmlNode*>(this));
  // A node that is not in its parent's child list gives null; an element's text node is held in
  // FText, not in that list.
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

// Lists are made on first ask, so an absent list and an empty one both mean none.
bool TXmlNode::HasChildNodes() const { return FChilds && !FChilds->IsEmpty(); }

bool TXmlNode::HasAttributes() const { return FAttributes && !FAttributes->IsEmpty(); }

// The part after the first colon, up to any second colon: "tag" gives "tag", "ns:tag" gives "tag",
// "a:b:c" gives "b".
std::string_view LocalPartOf(std::string_view AName) {
  size_t colon = AName.find(':');
  if (colon == std::string_view::npos) return AName;
  std::string_view rest = AName.substr(colon + 1);
  size_t second = rest.find(':');
  return second == std::string_view::npos ? rest : rest.substr(0, second);
}

std::string TXmlNode::LocalName() const { return std::string(LocalPartOf(*FName)); }

// The part before the first colon: "a:b:c" gives "a", and a name without a colon gives an empty
// prefix.
std::string TXmlNode::Prefix() const {
  size_t colon = FName->find(':');
  return colon == std::string::npos ? std::string() : FName->substr(0, colon);
}

// A prefix made only of characters up to U+0020, including an empty one, removes the prefix.
// Prefix "ns" on "x:item" gives "ns:item", and the new name is interned as well.
void TXmlNode::SetPrefix(const std::string& APrefix) {
  bool blank = true;
  for (unsigned char c : APrefix)
    if (c > 32) blank = false;
  std::string local = LocalName();
  FName = &FTree->ContextRef().InternName(blank ? local : APrefix + ":" + local);
}

// Made on first ask with this node as owner; read-only paths test HasAttributes or HasChildNodes
// first so that no empty list is made.
TXmlAttributeList& TXmlNode::Attributes() {
  if (!FAttributes) FAttributes = std::make_unique<TXmlAttributeList>(this);
  return *FAttributes;
}

TXmlNodeList& TXmlNode::ChildNodes() {
  if (!FChilds) FChilds = std::make_unique<TXmlNodeList>(this);
  return *FChilds;
}

std::shared_ptr<IXmlXPath> TXmlNode::XPath(const std::string& ANodeName) {
  return TXmlXPath::Create(Self())->GetNodeName(ANodeName);
}

// A node that was implicit and has a parent of the library's own class goes through that parent's
// ChildsChanged. That drops an element parent's text and then makes the parent explicit in turn,
// up the tree.
void TXmlNode::MarkExplicit() {
  const bool wasImplicit = FImplicit;
  FImplicit = false;
  std::shared_ptr<IXmlNode> parent = Parent();
  if (!parent) return;
  if (wasImplicit) {
    // Shown from now on: the parent takes it as it takes a child added explicitly (an element drops
    // its text), and is itself shown.
    if (TXmlNode* own = AsOwn(parent.get())) {
      own->ChildsChanged(this);
      return;
    }
  }
  // Otherwise, each implicit ancestor is made explicit, stopping at the first explicit one; the
  // marking above it was done when it became explicit.
  for (auto p = parent; p && p->IsImplicit(); p = p->Parent()) p->SetImplicit(false);
}

// Only an explicit child makes this node explicit; a null or implicit one changes nothing here.
void TXmlNode::ChildsChanged(IXmlNode* AAdded) {
  if (AAdded && !AAdded->IsImplicit()) MarkExplicit();
}

// ---- node kinds ------------------------------------------------------------------------------

TXmlDocumentNode::TXmlDocumentNode(TXmlTree& ATree) : TXmlNode(ATree, nullptr, "#document") {}

// Each document starts a tree of its own, and the returned handle keeps that tree alive.
std::shared_ptr<TXmlDocumentNode> TXmlDocumentNode::Create(std::shared_ptr<IXmlMappingContext> AContext) {
  auto tree = TXmlTree::Create(std::move(AContext));
  return tree->Handle(tree->Make<TXmlDocumentNode>(*tree));
}

// The first element child; comments and declarations before it are skipped. Without a child list,
// the result is null and no list is made.
std::shared_ptr<IXmlNode> TXmlDocumentNode::DocumentElement() {
  if (const TXmlNodeList* kids = ChildList())
    for (int i = 0; i < kids->Count(); ++i)
      if (kids->At(i)->IsTagNode()) return kids->Get(i);
  return nullptr;
}

bool TXmlDocumentNode::TryGetText(std::string&) { return false; }

std::shared_ptr<TXmlTagNode> TXmlTagNode::Create(const std::shared_ptr<IXmlNode>& AParent, std::string_view AName) {
  // This overload needs a parent; the overload with a context makes a new tree for a null parent.
  if (!AParent) throw EXmlException("A node needs a parent.");
  TXmlNode* parent = OwnParent(AParent);
  return parent->Tree().Handle(MakeUnder(*parent, AName));
}

std::shared_ptr<TXmlTagNode> TXmlTagNode::Create(const std::shared_ptr<IXmlNode>& AParent, std::string_view AName,
                                                 std::shared_ptr<IXmlMappingContext> AContext) {
  TXmlNode* parent = OwnParent(AParent);
  std::shared_ptr<TXmlTree> newTree;
  TXmlTree& tree = TreeFor(parent, AContext, newTree);
  // The handle is taken while newTree still holds a new tree, so that tree survives the return.
  return tree.Handle(tree.Make<TXmlTagNode>(tree, parent, AName));
}

TXmlTagNode* TXmlTagNode::MakeUnder(TXmlNode& AParent, std::string_view AName) {
  return AParent.Tree().Make<TXmlTagNode>(AParent.Tree(), &AParent, AName);
}

// For a reader with the name already interned and an id chosen: no lookup and no new id.
TXmlTagNode* TXmlTagNode::MakeUnderInterned(TXmlNode& AParent, const std::string& AInternedName, int64_t AId) {
  return AParent.Tree().Make<TXmlTagNode>(AParent.Tree(), &AParent, &AInternedName, AId);
}

// Even though const, the first call turns the read text into a node with the element's id plus one
// and its read position. The read text is then dropped, and later calls return that same node.
std::shared_ptr<IXmlTextNode> TXmlTagNode::TextNode() const {
  if (HasReadText()) {
    TXmlTextNode* text = Tree().Make<TXmlTextNode>(Tree(), const_cast<TXmlTagNode*>(this),
                                                   std::string(FReadData, FReadSize), FReadIsCDataSection, Id() + 1);
    text->NodePosition() = FReadPosition;
    DropReadText();
    FText = std::shared_ptr<IXmlTextNode>(std::shared_ptr<void>(), text);
  }
  return HandedOut(&Tree(), FText);
}

void TXmlTagNode::SetTextNode(std::shared_ptr<IXmlTextNode> ATextNode) {
  DropReadText();
  // A text node of this tree is held without owning it; one from another tree stays owned.
  FText = KeptIn(&Tree(), std::move(ATextNode));
}

// The text is not copied: it must stay valid for as long as the element may read it, as texts kept
// by the mapping context do. FReadData is never null after this, even for an empty view.
void TXmlTagNode::SetReadText(std::string_view AText, bool AIsCDataSection, const TNodePosition& APosition) {
  if (AText.size() > UINT32_MAX) throw EXmlException("A text too long to keep in an element.");
  FText.reset();
  FReadData = AText.data() ? AText.data() : "";
  FReadSize = static_cast<uint32_t>(AText.size());
  FReadIsCDataSection = AIsCDataSection;
  FReadPosition = APosition;
}

// Non-null only under a TXmlMappingContext and for a long text it keeps as an owned string.
std::shared_ptr<const std::string> TXmlTagNode::SharedReadText() const {
  if (!HasReadText()) return nullptr;
  const auto* context = dynamic_cast<const TXmlMappingContext*>(&Tree().ContextRef());
  return context ? context->SharedKeptText(std::string_view(FReadData, FReadSize)) : nullptr;
}

// A view with no copy and no node made; it stays valid until the text changes. It is false when
// there is no text, or when the text node is of another class.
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
  // A short text written over one read goes where read texts go, and its node is still made only when
  // asked for (with the same id and place): a conversion rewrites a code in every procedure of a
  // batch, and a node each would cost more than the batch's texts. Anything else gets a string of its
  // own, in a node made now, as TextNode would.
  if (HasReadText() && AText.size() <= kShortText) {
    // Without a TXmlMappingContext, the text goes the long way below.
    if (auto* context = dynamic_cast<TXmlMappingContext*>(&Tree().ContextRef())) {
      // The earlier read text stays in the context's store; the element only points elsewhere.
      const std::string_view kept = context->KeepText(AText);
      FReadData = kept.data() ? kept.data() : "";
      FReadSize = static_cast<uint32_t>(kept.size());
      MarkExplicit();
      return;
    }
  }
  // The read text becomes a node first, so the new value keeps that node's id and position.
  if (HasReadText()) TextNode();
  if (FText) {
    FText->SetValue(AText);
  } else {
    // An element with no text gets a node with a new id from the context, held without owning it.
    TXmlTextNode* text = TXmlTextNode::MakeUnder(*this, AText, false);
    FText = std::shared_ptr<IXmlTextNode>(std::shared_ptr<void>(), text);
  }
  MarkExplicit();
}

void TXmlTagNode::ChildsChanged(IXmlNode* AAdded) {
  // An element holds either text or children: the text node is dropped, not moved. An implicit
  // child (made by a read through the bindings) leaves it alone, so reading never changes what
  // the element's text writes back as.
  if (!AAdded || !AAdded->IsImplicit()) {
    FText.reset();
    DropReadText();
  }
  // The base then makes this element explicit for an explicit child.
  TXmlNode::ChildsChanged(AAdded);
}

// False when the element holds no text at all, while Text() gives "". So TryGetValue into an int
// on such an element returns false.
bool TXmlTagNode::TryGetText(std::string& AText) {
  if (HasReadText()) {
    AText.assign(FReadData, FReadSize);
    return true;
  }
  if (!FText) return false;
  AText = FText->Value();
  return true;
}

TXmlTextNode::TXmlTextNode(TXmlTree& ATree, TXmlNode* AParent, std::string AText, bool AIsCDataSection)
    : TXmlNode(ATree, AParent, "#text"), FText(std::move(AText)), FIsCDataSection(AIsCDataSection) {}

// The constructor TextNode uses, with the id it chose.
TXmlTextNode::TXmlTextNode(TXmlTree& ATree, TXmlNode* AParent, std::string AText, bool AIsCDataSection,
                           int64_t AId)
    : TXmlNode(ATree, AParent, "#text", AId), FText(std::move(AText)), FIsCDataSection(AIsCDataSection) {}

std::shared_ptr<TXmlTextNode> TXmlTextNode::Create(const std::shared_ptr<IXmlNode>& AParent, std::string AText,
                                                   bool AIsCDataSection) {
  if (!AParent) throw EXmlException("A node needs a parent.");
  TXmlNode* parent = OwnParent(AParent);
  return parent->Tree().Handle(MakeUnder(*parent, std::move(AText), AIsCDataSection));
}

TXmlTextNode* TXmlTextNode::MakeUnder(TXmlNode& AParent, std::string AText, bool AIsCDataSection) {
  return AParent.Tree().Make<TXmlTextNode>(AParent.Tree(), &AParent, std::move(AText), AIsCDataSection);
}

TXmlComment::TXmlComment(TXmlTree& ATree, TXmlNode* AParent, std::string AComment)
    : TXmlNode(ATree, AParent, "#comment"), FComment(std::move(AComment)) {}

std::shared_ptr<TXmlComment> TXmlComment::Create(const std::shared_ptr<IXmlNode>& AParent, std::string AComment) {
  if (!AParent) throw EXmlException("A node needs a parent.");
  TXmlNode* parent = OwnParent(AParent);
  return parent->Tree().Handle(MakeUnder(*parent, std::move(AComment)));
}

TXmlComment* TXmlComment::MakeUnder(TXmlNode& AParent, std::string AComment) {
  return AParent.Tree().Make<TXmlComment>(AParent.Tree(), &AParent, std::move(AComment));
}

TXmlCDataSection::TXmlCDataSection(TXmlTree& ATree, TXmlNode* AParent, std::string ACData)
    : TXmlNode(ATree, AParent, "#cdata-section"), FCData(std::move(ACData)) {}

std::shared_ptr<TXmlCDataSection> TXmlCDataSection::Create(const std::shared_ptr<IXmlNode>& AParent,
                                                           std::string ACData) {
  if (!AParent) throw EXmlException("A node needs a parent.");
  TXmlNode* parent = OwnParent(AParent);
  return parent->Tree().Handle(MakeUnder(*parent, std::move(ACData)));
}

TXmlCDataSection* TXmlCDataSection::MakeUnder(TXmlNode& AParent, std::string ACData) {
  return AParent.Tree().Make<TXmlCDataSection>(AParent.Tree(), &AParent, std::move(ACData));
}

// The target is both the node's interned name and a field of its own.
TXmlProcessingInstruction::TXmlProcessingInstruction(TXmlTree& ATree, TXmlNode* AParent, std::string ATarget,
                                                     std::string AProcessingInstruction)
    : TXmlNode(ATree, AParent, ATarget), FTarget(std::move(ATarget)),
      FProcessingInstruction(std::move(AProcessingInstruction)) {}

std::shared_ptr<TXmlProcessingInstruction> TXmlProcessingInstruction::Create(
    const std::shared_ptr<IXmlNode>& AParent, std::string ATarget, std::string AProcessingInstruction) {
  if (!AParent) throw EXmlException("A node needs a parent.");
  TXmlNode* parent = OwnParent(AParent);
  return parent->Tree().Handle(MakeUnder(*parent, std::move(ATarget), std::move(AProcessingInstruction)));
}

TXmlProcessingInstruction* TXmlProcessingInstruction::MakeUnder(TXmlNode& AParent, std::string ATarget,
                                                                std::string AProcessingInstruction) {
  return AParent.Tree().Make<TXmlProcessingInstruction>(AParent.Tree(), &AParent, std::move(ATarget),
                                                        std::move(AProcessingInstruction));
}

TXmlDeclaration::TXmlDeclaration(TXmlTree& ATree, TXmlNode* AParent)
    : TXmlNode(ATree, AParent, "#xml-declaration") {}

std::shared_ptr<TXmlDeclaration> TXmlDeclaration::Create(const std::shared_ptr<IXmlNode>& AParent) {
  if (!AParent) throw EXmlException("A node needs a parent.");
  TXmlNode* parent = OwnParent(AParent);
  return parent->Tree().Handle(MakeUnder(*parent));
}

TXmlDeclaration* TXmlDeclaration::MakeUnder(TXmlNode& AParent) {
  return AParent.Tree().Make<TXmlDeclaration>(AParent.Tree(), &AParent);
}

// The name is compared ignoring case, so "Encoding" counts. Without an attribute list the answer
// is false, and no list is made.
bool TXmlDeclaration::HasEncoding() const {
  if (const TXmlAttributeList* attrs = AttributeList())
    for (const auto& a : *attrs)
      if (EqualsIgnoreCase(a->Name(), "encoding")) return true;
  return false;
}

// A declaration has no text to read, so value reads on it fail.
bool TXmlDeclaration::TryGetText(std::string&) { return false; }

}  // namespace vexo::xml
