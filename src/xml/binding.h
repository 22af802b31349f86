// The binding framework: typed, schema-ordered access to the elements of the own node tree.
//
// Each binding object stands for one element. Its binding class declares the element's content
// model (the child elements in schema order, in sequences and choices, single or repeated, text-only
// or bound to a class of their own). With it the binding finds children by local name, creates
// child bindings on first use and caches them, answers a missing child with an absent binding, and
// creates a missing element (implicit, see node.h) at the position the schema order gives when it is
// navigated through or written.
//
// Binding classes are data. A TXmlBindingClass names the class, points at the class it derives
// from, gives the factory of the C++ object (the "shape", which may serve many versions), the
// content table and the re-points applied after the inherited content. A version unit declares a
// class in a few lines:
//
//   // v3_00_00/guias.cpp (the version's header declares each `extern const TXmlBindingClass kT...;`)
//   extern const TXmlBindingClass kTProcedimentoExecutado, kTProcedimentoInternacao;
//   constexpr TContentEntry kTProcedimentosExecutadosContent[] = {
//       content::ComplexList("ans:procedimentoExecutado", &kTProcedimentoExecutado),
//   };
//   extern const TXmlBindingClass kTProcedimentosExecutados{
//       "v3_00_00.TProcedimentosExecutados", &kTXmlBinding, &Factory<TProcedimentosExecutadosShape>,
//       kTProcedimentosExecutadosContent};
//   // Same content, one child re-pointed; the factory is inherited when left out.
//   constexpr TRepoint kTProcedimentosExecutadosInternacaoRepoints[] = {
//       {"ans:procedimentoExecutado", &kTProcedimentoInternacao},
//   };
//   extern const TXmlBindingClass kTProcedimentosExecutadosInternacao{
//       "v3_00_00.TProcedimentosExecutadosInternacao", &kTProcedimentosExecutados, nullptr, {},
//       kTProcedimentosExecutadosInternacaoRepoints};
//   static TBindingClassRegistration reg{&kTProcedimentosExecutados, &kTProcedimentosExecutadosInternacao};
//
// Descriptors are constant-initialised (`constinit` accepts them), so they may point at each other
// across files in any order and cost nothing at start-up but the registration.
// A table without a leading group is one sequence. A class whose model is computed gives a Build
// function instead of a table.
//
// Shapes derive from TXmlBinding (or a descendant), have a public default constructor and are
// never made directly: TXmlBinding::Create constructs through the factory, binds, and then runs the
// virtual AfterConstruction (which installs the model), so no virtual call happens in a constructor.
//
// Names are matched by local name, exactly and case-sensitively: "ans:x" answers "x", "ans:x" and
// "ansTISS:x", never "X". An element a binding creates takes its parent element's prefix (see
// CreatedElementName), whatever prefix the name was registered or asked with.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "xml/bindinglist.h"
#include "xml/exceptions.h"
#include "xml/node.h"

namespace vexo::xml {

class IXmlNode;
class TXmlNodeList;
class TXmlBinding;
class TBindingContentList;

// ---- binding classes -----------------------------------------------------------------------------

// Makes the C++ object of a shape, unbound; see Factory<T>.
using TBindingFactory = std::shared_ptr<TXmlBinding> (*)();
// Builds a computed content model for the binding being constructed.
using TContentBuilder = std::unique_ptr<TBindingContentList> (*)(TXmlBinding& ABinding);

// Takes ownership of a new binding object made with constructor arguments of its own (the adapters,
// see TXmlBinding::Construct), under one control-block type for all of them.
std::shared_ptr<TXmlBinding> AdoptBinding(TXmlBinding* ABinding);

// The object and its count in one allocation: a batch makes and frees hundreds of thousands.
template <class T>
std::shared_ptr<TXmlBinding> Factory() {
  return std::make_shared<T>();
}

enum class TContentKind : uint8_t {
  Sequence,     // opens a sequence group
  Choice,       // opens a choice group (handled exactly like a sequence)
  End,          // closes the innermost open group
  Simple,       // a single text-only element
  SimpleList,   // a repeated text-only element
  Complex,      // a single element with a class of its own
  ComplexList,  // a repeated element with a class of its own
};

// One row of a content table. Name carries the version's prefix ("ans:cabecalho"); Class is the
// child's binding class for Complex and ComplexList rows.
struct TContentEntry {
  TContentKind Kind;
  const char* Name = nullptr;
  const struct TXmlBindingClass* Class = nullptr;
};

// Helpers for content tables.
namespace content {
constexpr TContentEntry Sequence() { return {TContentKind::Sequence}; }
constexpr TContentEntry Choice() { return {TContentKind::Choice}; }
constexpr TContentEntry End() { return {TContentKind::End}; }
constexpr TContentEntry Simple(const char* AName) { return {TContentKind::Simple, AName}; }
constexpr TContentEntry SimpleList(const char* AName) { return {TContentKind::SimpleList, AName}; }
constexpr TContentEntry Complex(const char* AName, const TXmlBindingClass* AClass) {
  return {TContentKind::Complex, AName, AClass};
}
constexpr TContentEntry ComplexList(const char* AName, const TXmlBindingClass* AClass) {
  return {TContentKind::ComplexList, AName, AClass};
}
}  // namespace content

// A child element whose class changes in a derived class ({element name, new class}).
struct TRepoint {
  const char* Name;
  const struct TXmlBindingClass* Class;
};

// A registered binding class. Fields left out are inherited: the factory from the nearest
// ancestor that has one, the content from the nearest ancestor with a table or a Build function.
// The re-points of every class from that ancestor down are applied in order, ancestors first.
struct TXmlBindingClass {
  const char* Name;  // qualified: "v4_03_00.TGuiaHonorarios"
  const TXmlBindingClass* Parent = nullptr;
  TBindingFactory MakeObject = nullptr;
  std::span<const TContentEntry> Content = {};
  std::span<const TRepoint> Repoints = {};
  TContentBuilder Build = nullptr;

  const char* ClassName() const { return Name; }
  // Whether this class is AClass or derives from it.
  bool InheritsFrom(const TXmlBindingClass& AClass) const;
  // The factory of this class or of its nearest ancestor that has one; null when none has.
  TBindingFactory Factory() const;
};

// The framework's own classes.
extern const TXmlBindingClass kTXmlBinding;
extern const TXmlBindingClass kTXmlTagNodeBinding;
extern const TXmlBindingClass kTInexistentNodeBinding;

// Finds binding classes by qualified name. Registering the same descriptor twice is harmless; a
// second descriptor under a name already taken raises EBindingException.
class TXmlBindingClassRegistry {
public:
  static void Register(const TXmlBindingClass& AClass);
  static void Register(std::span<const TXmlBindingClass* const> AClasses);
  // Null when no class has that name.
  static const TXmlBindingClass* Find(std::string_view AName);
  // Every registered class, in order of registration.
  static std::vector<const TXmlBindingClass*> Classes();
};

// Registers classes during static initialisation: `static TBindingClassRegistration reg{&kA, &kB};`.
// Keep it in a file whose symbols are referenced, or the linker leaves the file out of a static
// library.
struct TBindingClassRegistration {
  TBindingClassRegistration(std::initializer_list<const TXmlBindingClass*> AClasses);
  explicit TBindingClassRegistration(std::span<const TXmlBindingClass* const> AClasses);
};

// ---- content model ------------------------------------------------------------------------------

class TBindingElement;

// An item of a content model. Groups hold items; elements hold none.
class TBindingContent {
public:
  virtual ~TBindingContent() = default;
  // The registered element names below this item, prefix included, in declaration order.
  virtual std::vector<std::string> ElementNameList() const = 0;
  bool Contains(const std::string& AElementName) { return BindingElement(AElementName) != nullptr; }
  // The first registered element, depth first in declaration order, that answers the name; null.
  virtual TBindingElement* BindingElement(const std::string& AElementName) = 0;
  // Raises vexo::EListIndexOutOfBounds outside the items.
  TBindingContent& GetItem(int32_t Index) const;
  const std::vector<std::unique_ptr<TBindingContent>>& Items() const { return FItems; }

protected:
  std::vector<std::unique_ptr<TBindingContent>> FItems;
};

using TBindingContentItems = std::vector<std::unique_ptr<TBindingContent>>;

class TBindingContentList : public TBindingContent {
public:
  explicit TBindingContentList(TBindingContentItems AContentList);
  void Append(std::unique_ptr<TBindingContent> AItem) { FItems.push_back(std::move(AItem)); }
  std::vector<std::string> ElementNameList() const override;
  TBindingElement* BindingElement(const std::string& AElementName) override;
};

class TSequenceContent : public TBindingContentList {
public:
  using TBindingContentList::TBindingContentList;
};

class TChoiceContent : public TBindingContentList {
public:
  using TBindingContentList::TBindingContentList;
};

class TBindingElement : public TBindingContent {
public:
  explicit TBindingElement(std::string AName) : FName(std::move(AName)) {}
  const std::string& Name() const { return FName; }
  std::vector<std::string> ElementNameList() const override { return {FName}; }
  TBindingElement* BindingElement(const std::string& AElementName) override;
  const TXmlBindingClass* BindingClass() const { return FBindingClass; }
  void SetBindingClass(const TXmlBindingClass* AClass) { FBindingClass = AClass; }

protected:
  TBindingElement(std::string AName, const TXmlBindingClass* AClass) : FName(std::move(AName)), FBindingClass(AClass) {}

private:
  std::string FName;
  const TXmlBindingClass* FBindingClass = nullptr;
};

// An element that occurs at most once; caches its child binding after the first Binding call.
class TBindingSingleElement : public TBindingElement {
public:
  TBindingSingleElement(std::string AName, const TXmlBindingClass* AClass) : TBindingElement(std::move(AName), AClass) {}
  const std::shared_ptr<IXmlBinding>& BindingInstance() const { return FBindingInstance; }
  void SetBindingInstance(std::shared_ptr<IXmlBinding> AInstance) { FBindingInstance = std::move(AInstance); }

private:
  std::shared_ptr<IXmlBinding> FBindingInstance;
};

// A repeated element. Its list, made at the first list request, is the registry of the bindings of
// its occurrences.
class TBindingElementList : public TBindingElement {
public:
  TBindingElementList(std::string AName, const TXmlBindingClass* AClass) : TBindingElement(std::move(AName), AClass) {}
  // The bindings of the occurrences read or added so far (empty before the first list request).
  const std::vector<std::shared_ptr<IXmlBinding>>& BindingInstances() const;
  const std::shared_ptr<TXmlBindingListCore>& List() const { return FList; }
  void SetList(std::shared_ptr<TXmlBindingListCore> AList) { FList = std::move(AList); }

private:
  std::shared_ptr<TXmlBindingListCore> FList;
};

class TSimpleElement : public TBindingSingleElement {
public:
  explicit TSimpleElement(std::string AName) : TBindingSingleElement(std::move(AName), &kTXmlTagNodeBinding) {}
};

class TSimpleElementList : public TBindingElementList {
public:
  explicit TSimpleElementList(std::string AName) : TBindingElementList(std::move(AName), &kTXmlTagNodeBinding) {}
};

class TComplexElement : public TBindingSingleElement {
public:
  using TBindingSingleElement::TBindingSingleElement;
};

class TComplexElementList : public TBindingElementList {
public:
  using TBindingElementList::TBindingElementList;
};

// Whether a registered name answers a requested one (local names, exact and case-sensitive).
bool NameAnswers(std::string_view ARegistered, std::string_view ARequested);
// The name of an element that a binding creates under AParent: the local part of AName under the
// prefix the parent element bears in the file, bare when the parent bears none. So a file that binds
// the namespace to another prefix than the version's, or to none, never gains an element under a
// prefix it does not declare, and a bare-name look-up never adds an unprefixed element to a prefixed
// file. Under a parent that is no element (a document) the name stays as asked.
std::string CreatedElementName(const std::shared_ptr<IXmlNode>& AParent, std::string_view AName);

// ---- order of tags ------------------------------------------------------------------------------

// Where new children of one element go. Counted once from the element's children, then kept up to
// date by the framework's own insertions and removals. One entry per tag name known from the
// content model or met among the children (names the model does not know, comments included, get
// an entry right after the entry of the node before them); an entry's Order is the child index at
// which a new element of that name is inserted.
class TOrderOfTags {
public:
  struct TTagOrder {
    std::string Name;
    int32_t Order = 0;
  };

  TOrderOfTags(const std::shared_ptr<IXmlNode>& ANode, const std::vector<std::string>& AContentList,
               bool ACheckNamespace = false);
  // The child index for a new element AName; a name nobody knows goes after all children.
  int32_t NextOrder(const std::string& AName);
  // An element AName was inserted at NextOrder.
  void UpdateNextOrder(const std::string& AName);
  // An element AName was removed.
  void DecreaseOrder(const std::string& AName);
  const std::vector<TTagOrder>& Entries() const { return FNextOrderOfTags; }

private:
  int FindEntry(std::string_view AName) const;
  void AddEntry(const std::string& AName, int APosition);
  void Shift(const std::string& AName, int32_t ADelta);

  bool FCheckNamespace;
  std::vector<TTagOrder> FNextOrderOfTags;
};

// ---- bindings -----------------------------------------------------------------------------------

// Base of every binding. A binding is present (its element exists), absent and creatable (it
// knows its parent element and creates its own at the first Node), or absent for good (no parent
// element: an element the version lacks, or an adapter).
class TXmlBinding : public virtual IXmlBinding, public std::enable_shared_from_this<TXmlBinding> {
public:
  TXmlBinding();
  TXmlBinding(const TXmlBinding&) = delete;
  TXmlBinding& operator=(const TXmlBinding&) = delete;
  ~TXmlBinding() override;

  // Binds an existing element (a document node binds its first element child). Raises
  // EBindingException "ANode can not be nil" or "ANode must be or contain an IXmlTagNode".
  static std::shared_ptr<TXmlBinding> Create(const TXmlBindingClass& AClass, const std::shared_ptr<IXmlNode>& ANode,
                                             const std::shared_ptr<IXmlBinding>& AParentBinding = nullptr);
  // Binds an absent element AName of AParentNode; with no parent node it can never be created. The
  // element goes where the parent binding's order of tags puts it when AParentBinding binds
  // AParentNode, otherwise after the parent's last child.
  static std::shared_ptr<TXmlBinding> CreateAbsent(const TXmlBindingClass& AClass, const std::string& AName,
                                                   const std::shared_ptr<IXmlNode>& AParentNode,
                                                   const std::shared_ptr<IXmlBinding>& AParentBinding = nullptr);
  // Binds the element of a new document "<?xml version=.. encoding=..?><name />", which the
  // binding keeps alive.
  static std::shared_ptr<TXmlBinding> CreateDocument(const TXmlBindingClass& AClass,
                                                     const std::string& ADocumentElementName,
                                                     const std::string& AXmlVersion = "1.0",
                                                     const std::string& AXmlEnconding = "UTF-8");
  // The same, seen as T (vexo::EInvalidCast when the class's object does not offer T).
  template <class T>
  static std::shared_ptr<T> CreateAs(const TXmlBindingClass& AClass, const std::shared_ptr<IXmlNode>& ANode,
                                     const std::shared_ptr<IXmlBinding>& AParentBinding = nullptr) {
    return BindingAs<T>(Create(AClass, ANode, AParentBinding));
  }
  // Makes a shape that has constructor arguments of its own (the adapters): absent for good,
  // AfterConstruction run.
  template <class T, class... Args>
  static std::shared_ptr<T> Construct(const TXmlBindingClass& AClass, Args&&... AArgs) {
    std::shared_ptr<TXmlBinding> object = AdoptBinding(new T(std::forward<Args>(AArgs)...));
    object->Complete(AClass);
    return std::static_pointer_cast<T>(object);
  }

  // IXmlBinding
  std::shared_ptr<IXmlNode> Node() override;
  bool HasNode() const override { return FNode != nullptr; }
  IXmlNode* PresentNode() const override { return FNode.get(); }

  const TXmlBindingClass& BindingClass() const { return *FClass; }
  const char* ClassName() const { return FClass->Name; }
  bool ContainBinding(std::string_view AElementName) const;

  // The binding of the single child AName, made at the first call and the same object after it;
  // an absent binding when the element lacks that child. The first call takes this binding's Node
  // (creating this element when absent). Null for a repeated element.
  std::shared_ptr<IXmlBinding> Binding(std::string_view AName);

  // Inside a binding class `Node` is the member function: spell the handle xml::Node<T> there.
  template <class T>
  xml::Node<T> BindingNode(std::string_view AName) {
    return xml::Node<T>(SimpleBinding(AName), std::string(AName));
  }
  // The same with a name that lives as long as the program (a literal or a name of the versions'
  // constant tables), which the handle keeps without a copy.
  template <class T>
  xml::Node<T> BindingNode(const char* AStaticName) {
    return xml::Node<T>(SimpleBinding(AStaticName), AStaticName);
  }
  // The handle of an element the version lacks, named after the model operation.
  template <class T>
  static xml::Node<T> InexistentNode(const std::string& AName) {
    return xml::Node<T>(InexistentBinding(AName), AName);
  }
  template <class T>
  static xml::Node<T> InexistentNode(const char* AStaticName) {
    return xml::Node<T>(InexistentBinding(AStaticName), AStaticName);
  }
  // The list of a registered repeated element: one object per entry and T, whatever spelling of
  // the name asks for it. The first request reads the occurrences and takes this binding's Node.
  template <class T>
  std::shared_ptr<IXmlBindingComplexList<T>> BindingComplexList(std::string_view AName) {
    TListSlot slot = ListSlot(AName, typeid(T));
    if (!*slot.View) *slot.View = AdoptList(new TXmlBindingComplexList<T>(std::move(slot.Core)));
    return std::static_pointer_cast<IXmlBindingComplexList<T>>(*slot.View);
  }
  template <class T>
  static std::shared_ptr<IXmlBindingComplexList<T>> InexistentComplexList() {
    return std::static_pointer_cast<IXmlBindingComplexList<T>>(AdoptList(new TInexistentBindingComplexList<T>()));
  }
  // A new wrapper at each call over the cached list of the element.
  std::shared_ptr<IXmlBindingSimpleList<std::string>> BindingSimpleList(std::string_view AName);
  static std::shared_ptr<IXmlBindingSimpleList<std::string>> InexistentSimpleList();

  // Lets go of the bindings made below this one (its children's and its lists'), for a reader done
  // with them: a batch need not keep a binding of every element it read to the end of a run. A child
  // asked for again is bound anew to the same element; what reading created stays in the tree, and an
  // absent child made anew finds the element an earlier binding of it created.
  void ReleaseChildBindings();

  // The installed content model, or null. Objects of a class share one model until this is asked:
  // the first call gives the object a tree of its own, which it keeps in step from then on.
  TBindingContentList* ContentList() const;

protected:
  // The enclosing element's binding, or null (a root, or a parent already freed).
  std::shared_ptr<IXmlBinding> ParentBinding() const { return FParentBinding.lock(); }
  // This element's order of tags, counted at the first call (taking Node).
  TOrderOfTags& GetOrderOfTags();

  // For shapes that are absent for good but carry a name (TInexistentNodeBinding).
  explicit TXmlBinding(std::string AAbsentName);

  // Runs once, after the object is bound. The default installs the class's content model and
  // applies the re-points; a shape that overrides it calls it first.
  virtual void AfterConstruction();

  void SetContentList(std::unique_ptr<TBindingContentList> AContentList);
  // Replaces the class of a registered element, single or repeated. Bindings made earlier keep
  // their class: re-point in AfterConstruction, before any child exists.
  void SetBindingClass(std::string_view AName, const TXmlBindingClass& AClass);

  template <class... Items>
  static std::unique_ptr<TSequenceContent> SequenceContent(Items&&... AItems) {
    return std::make_unique<TSequenceContent>(MakeItems(std::forward<Items>(AItems)...));
  }
  template <class... Items>
  static std::unique_ptr<TChoiceContent> ChoiceContent(Items&&... AItems) {
    return std::make_unique<TChoiceContent>(MakeItems(std::forward<Items>(AItems)...));
  }
  static std::unique_ptr<TSimpleElement> SimpleElement(const std::string& AName) {
    return std::make_unique<TSimpleElement>(AName);
  }
  static std::unique_ptr<TSimpleElementList> SimpleElementList(const std::string& AName) {
    return std::make_unique<TSimpleElementList>(AName);
  }
  static std::unique_ptr<TComplexElement> ComplexElement(const std::string& AName, const TXmlBindingClass& AClass) {
    return std::make_unique<TComplexElement>(AName, &AClass);
  }
  static std::unique_ptr<TComplexElementList> ComplexElementList(const std::string& AName,
                                                                 const TXmlBindingClass& AClass) {
    return std::make_unique<TComplexElementList>(AName, &AClass);
  }

public:
  // The model a content table describes (EBindingException for an unbalanced table).
  static std::unique_ptr<TBindingContentList> ContentFromTable(std::span<const TContentEntry> ATable);

private:
  friend class TXmlBindingListCore;

  template <class... Items>
  static TBindingContentItems MakeItems(Items&&... AItems) {
    TBindingContentItems items;
    items.reserve(sizeof...(AItems));
    (items.push_back(std::forward<Items>(AItems)), ...);
    return items;
  }

  struct TContentModel;
  // What one object keeps per element of a shared model: the child binding or list made so far and
  // a class re-pointed on this object alone.
  // A batch binds hundreds of thousands of elements, each with a slot per entry of its model: a slot
  // holds only what every entry may need, and the lists and re-pointed classes (few entries have
  // them) sit apart, made when the first is set.
  struct TEntrySlot {
    std::shared_ptr<IXmlBinding> Instance;
    int32_t FirstChild = -1;  // see TSlots
  };
  struct TSlotsRare {
    explicit TSlotsRare(size_t ACount)
        : Lists(std::make_unique<std::shared_ptr<TXmlBindingListCore>[]>(ACount)),
          Classes(std::make_unique<const TXmlBindingClass*[]>(ACount)) {}
    std::unique_ptr<std::shared_ptr<TXmlBindingListCore>[]> Lists;
    std::unique_ptr<const TXmlBindingClass*[]> Classes;  // null where not re-pointed
  };
  // The slots of an object, and where the children of its element that answer each entry first
  // occur (FirstChild), learnt while looking for them: children are mostly asked for in the order
  // the file has them, so each is looked at about once instead of once per look-up. The positions
  // hold while the child list keeps the version they were learnt at.
  // Made by Make only: the entries follow the header in the same allocation.
  struct TSlots {
    static std::unique_ptr<TSlots> Make(size_t ACount);
    TSlots(const TSlots&) = delete;
    TSlots& operator=(const TSlots&) = delete;
    ~TSlots() { std::destroy_n(Entries, Count); }
    static void operator delete(void* ASlots) { ::operator delete(ASlots); }
    TSlotsRare& Rare() {
      if (!RareEntries) RareEntries = std::make_unique<TSlotsRare>(Count);
      return *RareEntries;
    }
    const std::shared_ptr<TXmlBindingListCore>* List(size_t AEntry) const {
      return RareEntries ? &RareEntries->Lists[AEntry] : nullptr;
    }
    const TXmlBindingClass* Class(size_t AEntry) const {
      return RareEntries ? RareEntries->Classes[AEntry] : nullptr;
    }
    const TXmlNodeList* ChildList = nullptr;
    uint32_t Version = 0;
    int32_t Scanned = 0;  // the children before this one are recorded
    size_t Count;
    TEntrySlot* Entries;
    std::unique_ptr<TSlotsRare> RareEntries;

  private:
    TSlots(size_t ACount, TEntrySlot* AEntries) : Count(ACount), Entries(AEntries) {}
  };
  struct TListView {
    int32_t Entry;
    std::type_index Type;
    std::shared_ptr<IXmlBindingList> View;
  };

  struct TListSlot {
    std::shared_ptr<IXmlBindingList>* View;  // the cached view of this entry and type, maybe empty
    std::shared_ptr<TXmlBindingListCore> Core;
  };
  TListSlot ListSlot(std::string_view AName, const std::type_info& AType);
  // One control-block type for every view type, as AdoptBinding.
  static std::shared_ptr<IXmlBindingList> AdoptList(IXmlBindingList* AList);

  static std::shared_ptr<TXmlBinding> MakeObject(const TXmlBindingClass& AClass);
  // The model every object of AClass shares (content and class re-points applied), made at the
  // first request; null when the class computes its model or its re-points need the object's own
  // tree (they then run per object, raising what they raise).
  static const TContentModel* ClassModel(const TXmlBindingClass& AClass);
  static const TContentModel* LockedClassModel(const TXmlBindingClass& AClass);
  static std::unique_ptr<TContentModel> ModelOf(TBindingContentList& ATree);
  static std::shared_ptr<IXmlBinding> InexistentBinding(const std::string& AName);
  void Complete(const TXmlBindingClass& AClass);
  std::shared_ptr<IXmlBinding> SimpleBinding(std::string_view AName);
  int32_t ListEntry(std::string_view AName);
  std::shared_ptr<TXmlBindingListCore> ListCore(int32_t AEntry);
  // The index of the first registered element that answers AName in the model's element order.
  int32_t RegisteredElement(std::string_view AName, bool AQualifiedInMessage);
  // Per-entry state, wherever this object keeps it (its own tree, or slots over a shared model).
  const TXmlBindingClass* EntryClass(int32_t AEntry) const;
  TEntrySlot& Slot(int32_t AEntry);
  TSlotsRare& RareSlots();
  const std::shared_ptr<IXmlBinding>& EntryInstance(int32_t AEntry);
  void SetEntryInstance(int32_t AEntry, std::shared_ptr<IXmlBinding> AInstance);
  const std::shared_ptr<TXmlBindingListCore>& EntryList(int32_t AEntry);
  void SetEntryList(int32_t AEntry, std::shared_ptr<TXmlBindingListCore> AList);
  // Gives the object a tree of its own in place of the shared model, carrying over its state.
  void OwnTree();
  // The name this element shows in error texts: its element's, or the name it would be created
  // with. Never creates the element.
  std::string NameForMessage(bool AQualified) const;
  // The order of tags new elements of this binding go by, or null when it has none.
  TOrderOfTags* ContextOrderOfTags();
  // The first element child of ANode (this binding's element) that answers entry AEntry, whose
  // local name is ALocalName; null when none does.
  std::shared_ptr<IXmlNode> ChildOfEntry(IXmlNode& ANode, int32_t AEntry, std::string_view ALocalName);

  // What only some bindings need (absent ones, a document's, those with lists or a tree of their
  // own), kept apart so that the many bindings of present elements stay small.
  struct TExtra {
    // The binding whose order of tags places this element; set when a parent binding made it.
    std::weak_ptr<TXmlBinding> ContextOwner;
    bool HasContextOwner = false;
    // A registered single child of its parent binding, absent when bound: its element is looked for
    // again before it is created, since another binding of it may have created it meanwhile.
    bool FindBeforeCreating = false;
    std::string Name;
    std::shared_ptr<IXmlNode> ParentNode;
    std::shared_ptr<IXmlNode> InternalDocumentNode;
    std::unique_ptr<TContentModel> OwnModel;
    std::vector<TListView> BindingLists;
    std::unique_ptr<TOrderOfTags> OrderOfTags;
    std::unique_ptr<TBindingContentList> ContentList;  // the object's own tree
  };
  bool OwnsTree() const { return FExtra && FExtra->ContentList; }
  TExtra& Extra();
  const std::string& AbsentName() const;

  const TXmlBindingClass* FClass = &kTXmlBinding;
  std::weak_ptr<IXmlBinding> FParentBinding;
  std::shared_ptr<IXmlNode> FNode;
  // The flat view of the content model: shared by the class's objects, or the own model over the
  // object's own tree.
  const TContentModel* FModel = nullptr;
  std::unique_ptr<TSlots> FSlots;
  std::unique_ptr<TExtra> FExtra;
};

// A text-only element; has no content model.
class TXmlTagNodeBinding : public TXmlBinding {};

// A binding without element and without parent element: an element the file's version lacks, and
// the base of adapters that map their operations to elements of another binding.
class TInexistentNodeBinding : public TXmlBinding {
public:
  TInexistentNodeBinding() = default;
  explicit TInexistentNodeBinding(std::string AName);
  static std::shared_ptr<TInexistentNodeBinding> Create(const std::string& AName = "");
  bool IsInexistent() const final { return true; }
};

}  // namespace vexo::xml
