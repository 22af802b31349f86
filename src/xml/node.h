// The program's own XML node tree: every node knows its id, depth, parent and the line and column
// where it starts and ends in the text it was read from, so findings and the editor can point at it.
//
// The nodes of one tree live in the tree's own store (TXmlTree), made there one after another and
// freed together with it: a file of hundreds of thousands of elements costs no allocation, reference
// count or back-link object per node. Every std::shared_ptr a node hands out shares ownership of its
// tree, so a node held anywhere keeps its whole tree (its parent, its document) alive; once the last
// one goes, the tree goes. Inside the tree nodes point at each other plainly, so the tree never keeps
// itself alive. A node of another tree (or of another implementation) put into a child list is held
// by the list as any object is.
// The text of an element whose content is only text is not a child: it is the element's TextNode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "xml/datetime.h"

namespace vexo::xml {

class IXmlNode;
class IXmlDocumentNode;
class IXmlTagNode;
class IXmlTextNode;
class IXmlCommentNode;
class IXmlCDataSectionNode;
class IXmlXPath;  // path queries, see xpath.h
class TXmlNode;
class TXmlTagNode;
class TXmlTree;

// The local part of a name as the tree gives it: after the first ":" up to a second one, or the
// whole name.
std::string_view LocalPartOf(std::string_view AName);

// Where a node starts and ends in its source text: 1-based lines, 1-based columns in UTF-16 units.
// All zero for nodes made after reading. Kept as four 32-bit numbers inside the node (a text long
// enough to overflow them is far beyond what the program reads); values are clamped on the way in.
class TNodePosition {
public:
  int64_t StartLine() const { return startLine_; }
  int64_t StartLinePos() const { return startLinePos_; }
  int64_t FinishLine() const { return finishLine_; }
  int64_t FinishLinePos() const { return finishLinePos_; }
  void SetStartLine(int64_t v) { startLine_ = Clamp(v); }
  void SetStartLinePos(int64_t v) { startLinePos_ = Clamp(v); }
  void SetFinishLine(int64_t v) { finishLine_ = Clamp(v); }
  void SetFinishLinePos(int64_t v) { finishLinePos_ = Clamp(v); }

private:
  static int32_t Clamp(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v));
  }
  int32_t startLine_ = 0;
  int32_t startLinePos_ = 0;
  int32_t finishLine_ = 0;
  int32_t finishLinePos_ = 0;
};

// Turns a node and its subtree into text (TXmlMappingWriter in writer.h).
class IXmlWriter {
public:
  virtual ~IXmlWriter() = default;
  virtual std::string Write(const std::shared_ptr<IXmlNode>& ANode) = 0;
  virtual std::string Write(const std::shared_ptr<IXmlNode>& ANode, bool AIndented) = 0;
  virtual std::string Write(const std::shared_ptr<IXmlNode>& ANode, bool AIndented,
                            const std::string& AForceEncoding) = 0;
};

// Shared by all nodes of one tree: numbers the nodes, keeps their names and writes them.
class IXmlMappingContext {
public:
  virtual ~IXmlMappingContext() = default;
  virtual int64_t GetNewNodeId() = 0;
  virtual std::shared_ptr<IXmlWriter> Writer() = 0;
  // The context's one copy of a node name; it lives as long as the context.
  virtual const std::string& InternName(std::string_view AName) = 0;
};

class TXmlMappingContext final : public IXmlMappingContext {
public:
  explicit TXmlMappingContext(std::shared_ptr<IXmlWriter> AWriter) : FWriter(std::move(AWriter)) {}
  static std::shared_ptr<TXmlMappingContext> Create(std::shared_ptr<IXmlWriter> AWriter) {
    return std::make_shared<TXmlMappingContext>(std::move(AWriter));
  }
  // Ids grow in order of creation, starting at 1; not atomic (a tree is used by one thread).
  int64_t GetNewNodeId() override { return ++FLastId; }
  std::shared_ptr<IXmlWriter> Writer() override { return FWriter; }
  // A tree repeats a few names many times: each node points at the table's copy.
  const std::string& InternName(std::string_view AName) override {
    auto it = FNames.find(AName);
    if (it == FNames.end()) it = FNames.emplace(AName).first;
    return *it;
  }
  // A copy of a text read from a file, kept as long as the context (so as long as any node that
  // points at it): packed one after the other instead of one heap string per element.
  std::string_view KeepText(std::string_view AText);
  // The same for a text the caller gives up: a long one is kept as it is, not copied.
  std::string_view KeepText(std::string&& AText);
  // The long text kept as it was given that AText views, to share with whoever reads it (a value of
  // megabytes is then held once); null for any other text.
  std::shared_ptr<const std::string> SharedKeptText(std::string_view AText) const;
  // The size in bytes of the text the tree was read from (0 for a tree built in code): a writer of
  // the whole document makes room for about as much at once.
  size_t SourceSize() const { return FSourceSize; }
  void SetSourceSize(size_t ASize) { FSourceSize = ASize; }

private:
  size_t FSourceSize = 0;
  static constexpr size_t kTextBlock = 64 * 1024;
  std::vector<std::unique_ptr<char[]>> FTextBlocks;
  std::vector<std::unique_ptr<char[]>> FLongTexts;
  std::vector<std::shared_ptr<const std::string>> FOwnedTexts;
  size_t FTextFree = 0;  // bytes left at the end of the last block

  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  int64_t FLastId = 0;
  std::shared_ptr<IXmlWriter> FWriter;
  std::unordered_set<std::string, NameHash, std::equal_to<>> FNames;
};

// An attribute (or a pseudo-attribute of the XML declaration). Names keep their prefix.
class IXmlAttribute {
public:
  virtual ~IXmlAttribute() = default;
  virtual std::string Name() const = 0;
  virtual void SetName(const std::string& AName) = 0;
  virtual std::string Value() const = 0;
};

class TXmlAttribute : public IXmlAttribute {
public:
  TXmlAttribute(std::string AName, std::string AValue)
      : FName(std::move(AName)), FValue(std::move(AValue)) {}
  static std::shared_ptr<TXmlAttribute> Create(std::string AName, std::string AValue) {
    return std::make_shared<TXmlAttribute>(std::move(AName), std::move(AValue));
  }
  std::string Name() const override { return FName; }
  void SetName(const std::string& AName) override { FName = AName; }
  std::string Value() const override { return FValue; }

private:
  std::string FName;
  std::string FValue;
};

// The child list of a node. Additions (Add, Insert) are reported to the owning node: an explicit
// child drops an element's text node and marks the element (and its implicit ancestors) explicit;
// an implicit child changes neither.
//
// A node of the owner's own tree is kept without a share of its tree (the tree would keep itself
// alive otherwise); what the list hands out is a full handle, made when asked for.
class TXmlNodeList {
public:
  using Item = std::shared_ptr<IXmlNode>;

  // Yields the items as handles, by value.
  class const_iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Item;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Item;

    const_iterator() = default;
    Item operator*() const { return list_->Get(index_); }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_ && list_ == other.list_; }

  private:
    friend class TXmlNodeList;
    const_iterator(const TXmlNodeList* list, int index) : list_(list), index_(index) {}
    const TXmlNodeList* list_ = nullptr;
    int index_ = 0;
  };

  // `owner` may be null (a list without a node to tell).
  explicit TXmlNodeList(TXmlNode* owner = nullptr) : owner_(owner) {}
  TXmlNodeList(const TXmlNodeList&) = delete;
  TXmlNodeList& operator=(const TXmlNodeList&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }
  // Raises vexo::EListIndexOutOfBounds outside 0..Count-1.
  Item Get(int index) const;
  Item operator[](int index) const { return Get(index); }
  // The node itself, for walkers that hold the tree already (no handle is made). Unchecked index.
  IXmlNode* At(int index) const { return items_[static_cast<size_t>(index)].get(); }
  // Null when the list is empty.
  Item First() const;
  Item Last() const;
  void Add(Item node);
  // index 0..Count; raises vexo::EListIndexOutOfBounds otherwise.
  void Insert(int index, Item node);
  void Delete(int index);
  // Removes the node (by identity); returns its former index or -1.
  int Remove(const IXmlNode* node);
  int Remove(const Item& node) { return Remove(node.get()); }
  // For the reader: the children of an element just read, all of the owner's tree, moved in at once.
  // The owner is not told: an element being read holds no text yet and nothing is implicit.
  void AdoptRead(std::vector<TXmlNode*>::const_iterator first, std::vector<TXmlNode*>::const_iterator last);
  // Index of the node by identity, or -1.
  int IndexOf(const IXmlNode* node) const;
  int IndexOf(const Item& node) const { return IndexOf(node.get()); }

  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, Count()); }
  // Changes at every addition or removal, so a reader may keep positions it found and know when
  // they no longer hold.
  uint32_t Version() const { return version_; }

private:
  // What the list keeps of a node: no share of the owner's own tree.
  Item Kept(Item node) const;

  TXmlNode* owner_;
  uint32_t version_ = 0;
  std::vector<Item> items_;
};

// The attributes of a node, in order of addition. An addition marks the owning element explicit.
class TXmlAttributeList {
public:
  using Item = std::shared_ptr<IXmlAttribute>;
  explicit TXmlAttributeList(TXmlNode* owner = nullptr) : owner_(owner) {}
  TXmlAttributeList(const TXmlAttributeList&) = delete;
  TXmlAttributeList& operator=(const TXmlAttributeList&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }
  const Item& Get(int index) const;
  const Item& operator[](int index) const { return Get(index); }
  void Add(Item attribute);
  void Add(const std::string& name, const std::string& value);
  void Delete(int index);
  // The first attribute of that exact name, or null.
  Item Find(const std::string& name) const;

  std::vector<Item>::const_iterator begin() const { return items_.begin(); }
  std::vector<Item>::const_iterator end() const { return items_.end(); }

private:
  TXmlNode* owner_;
  std::vector<Item> items_;
};

// A node of the tree. The typed readers TryGetDate, TryGetDateTime and TryGetTime are the date,
// date-time and time overloads of TryGetValue (their types are all day counts in a double, so
// they cannot share one name in C++).
class IXmlNode {
public:
  virtual ~IXmlNode() = default;

  virtual bool TryGetValue(std::string& Value) = 0;
  virtual bool TryGetValue(int32_t& Value) = 0;
  virtual bool TryGetValue(double& Value) = 0;
  virtual bool TryGetValue(bool& Value) = 0;
  virtual bool TryGetDate(TDate& Value) = 0;
  virtual bool TryGetDateTime(TDateTime& Value) = 0;
  virtual bool TryGetTime(TTime& Value) = 0;
  virtual bool IsDocumentNode() const = 0;
  virtual bool IsCommentNode() const = 0;
  virtual bool IsCDataSectionNode() const = 0;
  virtual bool IsTextNode() const = 0;
  virtual bool IsTagNode() const = 0;
  // Raise vexo::EInvalidCast when the node is of another kind.
  virtual std::shared_ptr<IXmlDocumentNode> AsDocumentNode() = 0;
  virtual std::shared_ptr<IXmlCommentNode> AsCommentNode() = 0;
  virtual std::shared_ptr<IXmlCDataSectionNode> AsCDataSectionNode() = 0;
  virtual std::shared_ptr<IXmlTextNode> AsTextNode() = 0;
  virtual std::shared_ptr<IXmlTagNode> AsTagNode() = 0;
  virtual int64_t Id() const = 0;
  virtual std::shared_ptr<IXmlMappingContext> Context() const = 0;
  virtual std::shared_ptr<IXmlDocumentNode> OwnerDocument() = 0;
  virtual int32_t Level() const = 0;
  virtual std::shared_ptr<IXmlNode> Parent() const = 0;
  virtual TNodePosition& NodePosition() = 0;
  virtual std::string Name() const = 0;
  virtual std::string Text() = 0;
  virtual std::string InnerText() = 0;
  // The subtree written indented by the context's writer.
  virtual std::string Xml() = 0;
  virtual std::shared_ptr<IXmlNode> NextNode() = 0;
  // Next node in document order; with a root, kept inside the root's subtree.
  virtual std::shared_ptr<IXmlNode> NextNode(const std::shared_ptr<IXmlNode>& ARoot) = 0;
  virtual std::shared_ptr<IXmlNode> PreviousNode() = 0;
  virtual std::shared_ptr<IXmlNode> NextSibling() = 0;
  virtual std::shared_ptr<IXmlNode> PreviousSibling() = 0;
  virtual bool HasChildNodes() const = 0;
  virtual bool HasAttributes() const = 0;
  virtual std::string LocalName() const = 0;
  // Created empty on first use.
  virtual TXmlAttributeList& Attributes() = 0;
  virtual TXmlNodeList& ChildNodes() = 0;
  virtual std::string Prefix() const = 0;
  virtual std::shared_ptr<IXmlXPath> XPath(const std::string& ANodeName) = 0;
  virtual void SetText(const std::string& AText) = 0;
  virtual void SetPrefix(const std::string& APrefix) = 0;

  // Implicit elements are those that reading through the bindings created and nothing has been
  // written into yet; the writer leaves them out. MarkExplicit clears the flag on the node and on
  // every implicit ancestor. Mark a new element implicit before adding it to its parent's child
  // list: adding an explicit child marks the parent (and its implicit ancestors) explicit. An
  // implicit child leaves its parent's text alone; the parent drops it when the child turns
  // explicit, as for an explicit child added.
  virtual bool IsImplicit() const = 0;
  virtual void SetImplicit(bool AImplicit) = 0;
  virtual void MarkExplicit() = 0;

  // The node as the tree's own class, for walkers that would otherwise dynamic_cast every node (the
  // interfaces are virtual bases, which makes that cast slow); null for another implementation.
  virtual TXmlNode* OwnNode() { return nullptr; }
  virtual const TXmlNode* OwnNode() const { return nullptr; }
};

class IXmlDocumentNode : public virtual IXmlNode {
public:
  virtual std::shared_ptr<IXmlNode> DocumentElement() = 0;
};

class IXmlTagNode : public virtual IXmlNode {
public:
  // Null when the element holds no text node.
  virtual std::shared_ptr<IXmlTextNode> TextNode() const = 0;
  virtual void SetTextNode(std::shared_ptr<IXmlTextNode> ATextNode) = 0;
};

class IXmlTextNode : public virtual IXmlNode {
public:
  virtual bool IsCDataSection() const = 0;
  virtual std::string Value() const = 0;
  virtual void SetValue(const std::string& AValue) = 0;
};

class IXmlCommentNode : public virtual IXmlNode {
public:
  virtual std::string Comment() const = 0;
  virtual void SetComment(const std::string& AComment) = 0;
};

class IXmlCDataSectionNode : public virtual IXmlNode {
public:
  virtual std::string CData() const = 0;
  virtual void SetCData(const std::string& ACData) = 0;
};

// Base of every node class. Not added to the parent's child list by construction: the creator
// does that. Nodes are made through the static Create functions of their classes, in the tree of
// their parent (a node without parent starts a tree of its own).
class TXmlNode : public virtual IXmlNode {
public:
  ~TXmlNode() override;

  bool TryGetValue(std::string& Value) override;
  bool TryGetValue(int32_t& Value) override;
  bool TryGetValue(double& Value) override;
  bool TryGetValue(bool& Value) override;
  bool TryGetDate(TDate& Value) override;
  bool TryGetDateTime(TDateTime& Value) override;
  bool TryGetTime(TTime& Value) override;
  bool IsDocumentNode() const override;
  bool IsCommentNode() const override;
  bool IsCDataSectionNode() const override;
  bool IsTextNode() const override;
  bool IsTagNode() const override;
  std::shared_ptr<IXmlDocumentNode> AsDocumentNode() override;
  std::shared_ptr<IXmlCommentNode> AsCommentNode() override;
  std::shared_ptr<IXmlCDataSectionNode> AsCDataSectionNode() override;
  std::shared_ptr<IXmlTextNode> AsTextNode() override;
  std::shared_ptr<IXmlTagNode> AsTagNode() override;
  int64_t Id() const override { return FId; }
  std::shared_ptr<IXmlMappingContext> Context() const override;
  std::shared_ptr<IXmlDocumentNode> OwnerDocument() override;
  int32_t Level() const override { return FLevel; }
  std::shared_ptr<IXmlNode> Parent() const override;
  TNodePosition& NodePosition() override { return FNodePosition; }
  std::string Name() const override { return *FName; }
  std::string Text() override;
  std::string InnerText() override;
  std::string Xml() override;
  std::shared_ptr<IXmlNode> NextNode() override;
  std::shared_ptr<IXmlNode> NextNode(const std::shared_ptr<IXmlNode>& ARoot) override;
  std::shared_ptr<IXmlNode> PreviousNode() override;
  std::shared_ptr<IXmlNode> NextSibling() override;
  std::shared_ptr<IXmlNode> PreviousSibling() override;
  bool HasChildNodes() const override;
  bool HasAttributes() const override;
  std::string LocalName() const override;
  TXmlAttributeList& Attributes() override;
  TXmlNodeList& ChildNodes() override;
  std::string Prefix() const override;
  std::shared_ptr<IXmlXPath> XPath(const std::string& ANodeName) override;
  void SetText(const std::string& AText) override;
  void SetPrefix(const std::string& APrefix) override;
  bool IsImplicit() const override { return FImplicit; }
  void SetImplicit(bool AImplicit) override { FImplicit = AImplicit; }
  void MarkExplicit() override;
  TXmlNode* OwnNode() override { return this; }
  const TXmlNode* OwnNode() const override { return this; }

  // Without a copy, for the writer.
  const std::string& NameRef() const { return *FName; }
  // Read-only views for walkers that must not create the lists (null when never created).
  const TXmlNodeList* ChildList() const { return FChilds.get(); }
  const TXmlAttributeList* AttributeList() const { return FAttributes.get(); }
  // A handle to this node: it shares the ownership of the node's tree.
  std::shared_ptr<TXmlNode> Self() const;
  TXmlTree& Tree() const { return *FTree; }
  // The parent without a handle (null for a node without parent).
  TXmlNode* ParentNode() const { return FParent; }

protected:
  friend class TXmlTree;
  // Made only by the tree (TXmlTree::Make): under AParent (of that tree), or without parent.
  TXmlNode(TXmlTree& ATree, TXmlNode* AParent, std::string_view AName);
  // With an id taken from the context earlier (a node made after the fact for something read).
  TXmlNode(TXmlTree& ATree, TXmlNode* AParent, std::string_view AName, int64_t AId);
  // With the name already interned in the tree's context.
  TXmlNode(TXmlTree& ATree, TXmlNode* AParent, const std::string* AInternedName, int64_t AId);

  // The parent of a node to make, as the tree's own class (null for none); raises EXmlException for
  // a node of another implementation.
  static TXmlNode* OwnParent(const std::shared_ptr<IXmlNode>& AParent);
  // The tree a new node under AParent goes in; without parent, a new tree with AContext.
  static TXmlTree& TreeFor(TXmlNode* AParent, const std::shared_ptr<IXmlMappingContext>& AContext,
                           std::shared_ptr<TXmlTree>& ANewTree);

  // Reached from the child list on every addition.
  virtual void ChildsChanged(IXmlNode* AAdded);
  // Text of a kind that has one, for TryGetValue: false for kinds that have none.
  virtual bool TryGetText(std::string& AText);

private:
  friend class TXmlNodeList;
  friend class TXmlAttributeList;

  int64_t FId;
  int32_t FLevel;
  bool FImplicit = false;
  TNodePosition FNodePosition;
  TXmlNode* FParent;
  TXmlTree* FTree;
  const std::string* FName;  // the context's copy
  std::unique_ptr<TXmlAttributeList> FAttributes;
  std::unique_ptr<TXmlNodeList> FChilds;
};

class TXmlDocumentNode : public TXmlNode, public IXmlDocumentNode {
public:
  // The document of a new tree.
  static std::shared_ptr<TXmlDocumentNode> Create(std::shared_ptr<IXmlMappingContext> AContext);
  std::shared_ptr<IXmlNode> DocumentElement() override;

protected:
  friend class TXmlTree;
  explicit TXmlDocumentNode(TXmlTree& ATree);
  bool TryGetText(std::string& AText) override;
};

class TXmlTagNode : public TXmlNode, public IXmlTagNode {
public:
  static std::shared_ptr<TXmlTagNode> Create(const std::shared_ptr<IXmlNode>& AParent, std::string_view AName);
  // An element in a given context; the parent may be null (a detached element, in a tree of its own).
  static std::shared_ptr<TXmlTagNode> Create(const std::shared_ptr<IXmlNode>& AParent, std::string_view AName,
                                             std::shared_ptr<IXmlMappingContext> AContext);
  // For the reader: an element made under a node of a tree it holds, without a handle.
  static TXmlTagNode* MakeUnder(TXmlNode& AParent, std::string_view AName);
  // The same with the tree context's own copy of the name (InternName) and an id it gave out for the
  // element, for a reader that keeps the names it met.
  static TXmlTagNode* MakeUnderInterned(TXmlNode& AParent, const std::string& AInternedName, int64_t AId);
  bool IsTagNode() const override { return true; }
  // An element is none of the other kinds (no class derives from this one).
  bool IsDocumentNode() const override { return false; }
  bool IsTextNode() const override { return false; }
  bool IsCommentNode() const override { return false; }
  bool IsCDataSectionNode() const override { return false; }
  // A text read from a file becomes a node only when asked for here.
  std::shared_ptr<IXmlTextNode> TextNode() const override;
  void SetTextNode(std::shared_ptr<IXmlTextNode> ATextNode) override;
  std::string Text() override;
  void SetText(const std::string& AText) override;

  // For the reader, right after the element's content: the element's text and its position. The
  // text node is made at the first TextNode call, with these and the id after the element's own,
  // which the reader takes from the context for it (nothing else is read in between). AText must
  // live as long as the element's context (TXmlMappingContext::KeepText).
  void SetReadText(std::string_view AText, bool AIsCDataSection, const TNodePosition& APosition);
  // The text without making its node, for walkers that only read: false when the element has none.
  bool TextRef(std::string_view& AValue, bool& AIsCDataSection) const;
  // The text as read, when the context keeps it as a text to share (see SharedKeptText); else null.
  std::shared_ptr<const std::string> SharedReadText() const;

protected:
  friend class TXmlTree;
  TXmlTagNode(TXmlTree& ATree, TXmlNode* AParent, std::string_view AName) : TXmlNode(ATree, AParent, AName) {}
  TXmlTagNode(TXmlTree& ATree, TXmlNode* AParent, const std::string* AInternedName, int64_t AId)
      : TXmlNode(ATree, AParent, AInternedName, AId) {}
  void ChildsChanged(IXmlNode* AAdded) override;
  bool TryGetText(std::string& AText) override;

private:
  // A text written over a read one up to this size is kept as read texts are (see SetText).
  static constexpr size_t kShortText = 64;
  bool HasReadText() const { return FReadData != nullptr; }
  void DropReadText() const { FReadData = nullptr; }

  // The text as read (FReadData null when there is none or its node was made): a view into the
  // context's kept texts, so it costs the element no allocation of its own.
  mutable const char* FReadData = nullptr;
  uint32_t FReadSize = 0;
  bool FReadIsCDataSection = false;
  TNodePosition FReadPosition;
  // A text node of this tree is kept without a share of the tree (see TXmlNodeList).
  mutable std::shared_ptr<IXmlTextNode> FText;
};

class TXmlTextNode : public TXmlNode, public IXmlTextNode {
public:
  static std::shared_ptr<TXmlTextNode> Create(const std::shared_ptr<IXmlNode>& AParent, std::string AText,
                                              bool AIsCDataSection = false);
  // For the reader: a text node made under a node of a tree it holds, without a handle.
  static TXmlTextNode* MakeUnder(TXmlNode& AParent, std::string AText, bool AIsCDataSection = false);
  bool IsCDataSection() const override { return FIsCDataSection; }
  std::string Value() const override { return FText; }
  void SetValue(const std::string& AValue) override { FText = AValue; }
  // Without a copy, for the writer.
  const std::string& ValueRef() const { return FText; }
  std::string Text() override { return FText; }
  void SetText(const std::string& AText) override { FText = AText; }

protected:
  friend class TXmlTree;
  friend class TXmlTagNode;
  TXmlTextNode(TXmlTree& ATree, TXmlNode* AParent, std::string AText, bool AIsCDataSection);
  // With an id taken earlier from the context.
  TXmlTextNode(TXmlTree& ATree, TXmlNode* AParent, std::string AText, bool AIsCDataSection, int64_t AId);

private:
  std::string FText;
  bool FIsCDataSection;
};

class TXmlComment : public TXmlNode, public IXmlCommentNode {
public:
  static std::shared_ptr<TXmlComment> Create(const std::shared_ptr<IXmlNode>& AParent, std::string AComment);
  static TXmlComment* MakeUnder(TXmlNode& AParent, std::string AComment);
  std::string Comment() const override { return FComment; }
  void SetComment(const std::string& AComment) override { FComment = AComment; }
  std::string Text() override { return FComment; }
  void SetText(const std::string& AText) override { FComment = AText; }

protected:
  friend class TXmlTree;
  TXmlComment(TXmlTree& ATree, TXmlNode* AParent, std::string AComment);

private:
  std::string FComment;
};

class TXmlCDataSection : public TXmlNode, public IXmlCDataSectionNode {
public:
  static std::shared_ptr<TXmlCDataSection> Create(const std::shared_ptr<IXmlNode>& AParent, std::string ACData);
  static TXmlCDataSection* MakeUnder(TXmlNode& AParent, std::string ACData);
  std::string CData() const override { return FCData; }
  void SetCData(const std::string& ACData) override { FCData = ACData; }
  std::string Text() override { return FCData; }
  void SetText(const std::string& AText) override { FCData = AText; }

protected:
  friend class TXmlTree;
  TXmlCDataSection(TXmlTree& ATree, TXmlNode* AParent, std::string ACData);

private:
  std::string FCData;
};

// Answers false to every kind test; callers tell it apart by class.
class TXmlProcessingInstruction : public TXmlNode {
public:
  static std::shared_ptr<TXmlProcessingInstruction> Create(const std::shared_ptr<IXmlNode>& AParent,
                                                           std::string ATarget,
                                                           std::string AProcessingInstruction);
  static TXmlProcessingInstruction* MakeUnder(TXmlNode& AParent, std::string ATarget,
                                              std::string AProcessingInstruction);
  const std::string& Target() const { return FTarget; }
  const std::string& ProcessingInstruction() const { return FProcessingInstruction; }
  void SetTarget(const std::string& ATarget) { FTarget = ATarget; }
  void SetProcessingInstruction(const std::string& AValue) { FProcessingInstruction = AValue; }

protected:
  friend class TXmlTree;
  TXmlProcessingInstruction(TXmlTree& ATree, TXmlNode* AParent, std::string ATarget,
                            std::string AProcessingInstruction);

private:
  std::string FTarget;
  std::string FProcessingInstruction;
};

// "<?xml ...?>"; its pseudo-attributes are in Attributes.
class TXmlDeclaration : public TXmlNode {
public:
  static std::shared_ptr<TXmlDeclaration> Create(const std::shared_ptr<IXmlNode>& AParent);
  static TXmlDeclaration* MakeUnder(TXmlNode& AParent);
  bool HasEncoding() const;

protected:
  friend class TXmlTree;
  TXmlDeclaration(TXmlTree& ATree, TXmlNode* AParent);
  bool TryGetText(std::string& AText) override;
};

// The store of one tree's nodes and its context. Elements, most of any tree, are made in blocks one
// after another; the few nodes of other kinds each on their own. All are freed with the tree, none
// before (a node removed from its parent's list stays until then), and none by another node, so
// freeing a tree of any depth takes no recursion.
class TXmlTree : public std::enable_shared_from_this<TXmlTree> {
public:
  explicit TXmlTree(std::shared_ptr<IXmlMappingContext> AContext);
  ~TXmlTree();
  TXmlTree(const TXmlTree&) = delete;
  TXmlTree& operator=(const TXmlTree&) = delete;
  static std::shared_ptr<TXmlTree> Create(std::shared_ptr<IXmlMappingContext> AContext);

  const std::shared_ptr<IXmlMappingContext>& Context() const { return FContext; }
  IXmlMappingContext& ContextRef() const { return *FContext; }
  // A handle to a node of this tree, sharing the ownership of the tree.
  template <class T>
  std::shared_ptr<T> Handle(T* ANode) {
    return std::shared_ptr<T>(shared_from_this(), ANode);
  }
  // A new node of this tree, living as long as the tree.
  template <class T, class... Args>
  T* Make(Args&&... AArgs) {
    if constexpr (std::is_same_v<T, TXmlTagNode>) {
      void* at = NextElementSlot();
      T* node = new (at) T(std::forward<Args>(AArgs)...);
      ++FElementsInLastBlock;
      return node;
    } else {
      std::unique_ptr<TXmlNode> node(new T(std::forward<Args>(AArgs)...));
      T* made = static_cast<T*>(node.get());
      FOthers.push_back(std::move(node));
      return made;
    }
  }

private:
  static constexpr size_t kElementsPerBlock = 256;
  // Room for the next element: in the last block, or in a new one.
  void* NextElementSlot();

  std::shared_ptr<IXmlMappingContext> FContext;
  std::vector<std::unique_ptr<std::byte[]>> FElementBlocks;
  size_t FElementsInLastBlock = kElementsPerBlock;
  std::vector<std::unique_ptr<TXmlNode>> FOthers;
};

}  // namespace vexo::xml
