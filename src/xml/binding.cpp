#include "xml/binding.h"

#include <unordered_map>

#include "xml/builder.h"
#include "xml/node.h"

namespace vexo::xml {

const TXmlBindingClass kTXmlBinding{"xml.TXmlBinding", nullptr, &Factory<TXmlBinding>};
const TXmlBindingClass kTXmlTagNodeBinding{"xml.TXmlTagNodeBinding", &kTXmlBinding, &Factory<TXmlTagNodeBinding>};
const TXmlBindingClass kTInexistentNodeBinding{"xml.TInexistentNodeBinding", &kTXmlBinding,
                                               &Factory<TInexistentNodeBinding>};

namespace {

TBindingClassRegistration frameworkClasses{&kTXmlBinding, &kTXmlTagNodeBinding, &kTInexistentNodeBinding};

struct RegistryData {
  std::vector<const TXmlBindingClass*> order;
  std::unordered_map<std::string_view, const TXmlBindingClass*> byName;
};

RegistryData& Registry() {
  static RegistryData data;
  return data;
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  out.append(text);
  out += '"';
  return out;
}

[[noreturn]] void ThrowContentNotRegistered(const std::string& name) {
  throw EBindingException("Content of " + Quoted(name) + " node not registered");
}

[[noreturn]] void ThrowNodeNotRegistered(const std::string& requested, const std::string& name) {
  throw EBindingException("Node " + Quoted(requested) + " of " + Quoted(name) + " not registered");
}

// The first element child of a node whose local name is the local part of `name`. Only children are
// looked at: an element never stands for its own child, whatever its name.
std::shared_ptr<IXmlNode> FindChild(const std::shared_ptr<IXmlNode>& node, std::string_view localName) {
  for (const auto& child : node->ChildNodes())
    if (child->IsTagNode() && child->LocalName() == localName) return child;
  return nullptr;
}

}  // namespace

// ---- names --------------------------------------------------------------------------------------

std::string_view LocalPartOf(std::string_view AName) {
  size_t colon = AName.find(':');
  if (colon == std::string_view::npos) return AName;
  std::string_view rest = AName.substr(colon + 1);
  size_t second = rest.find(':');
  return second == std::string_view::npos ? rest : rest.substr(0, second);
}

bool NameAnswers(std::string_view ARegistered, std::string_view ARequested) {
  std::string_view local = LocalPartOf(ARequested);
  if (ARegistered.find(':') == std::string_view::npos) return ARegistered == local;
  return ARegistered.size() > local.size() && ARegistered.substr(ARegistered.size() - local.size()) == local &&
         ARegistered[ARegistered.size() - local.size() - 1] == ':';
}

std::string CreatedElementName(const std::shared_ptr<IXmlNode>& AParent, std::string_view AName) {
  if (!AParent || !AParent->IsTagNode()) return std::string(AName);
  std::string name = AParent->Prefix();
  if (!name.empty()) name += ':';
  name.append(LocalPartOf(AName));
  return name;
}

// ---- binding classes ----------------------------------------------------------------------------

bool TXmlBindingClass::InheritsFrom(const TXmlBindingClass& AClass) const {
  for (const TXmlBindingClass* c = this; c; c = c->Parent)
    if (c == &AClass) return true;
  return false;
}

TBindingFactory TXmlBindingClass::Factory() const {
  for (const TXmlBindingClass* c = this; c; c = c->Parent)
    if (c->MakeObject) return c->MakeObject;
  return nullptr;
}

void TXmlBindingClassRegistry::Register(const TXmlBindingClass& AClass) {
  RegistryData& data = Registry();
  auto [it, added] = data.byName.emplace(AClass.Name, &AClass);
  if (added) {
    data.order.push_back(&AClass);
  } else if (it->second != &AClass) {
    throw EBindingException("Binding class " + Quoted(AClass.Name) + " already registered");
  }
}

void TXmlBindingClassRegistry::Register(std::span<const TXmlBindingClass* const> AClasses) {
  for (const TXmlBindingClass* c : AClasses) Register(*c);
}

const TXmlBindingClass* TXmlBindingClassRegistry::Find(std::string_view AName) {
  const RegistryData& data = Registry();
  auto it = data.byName.find(AName);
  return it == data.byName.end() ? nullptr : it->second;
}

std::vector<const TXmlBindingClass*> TXmlBindingClassRegistry::Classes() { return Registry().order; }

TBindingClassRegistration::TBindingClassRegistration(std::initializer_list<const TXmlBindingClass*> AClasses) {
  TXmlBindingClassRegistry::Register(std::span<const TXmlBindingClass* const>(AClasses.begin(), AClasses.size()));
}

TBindingClassRegistration::TBindingClassRegistration(std::span<const TXmlBindingClass* const> AClasses) {
  TXmlBindingClassRegistry::Register(AClasses);
}

// ---- content model ------------------------------------------------------------------------------

TBindingContent& TBindingContent::GetItem(int32_t Index) const {
  if (Index < 0 || static_cast<size_t>(Index) >= FItems.size()) ThrowListIndexOutOfBounds(Index);
  return *FItems[static_cast<size_t>(Index)];
}

TBindingContentList::TBindingContentList(TBindingContentItems AContentList) { FItems = std::move(AContentList); }

std::vector<std::string> TBindingContentList::ElementNameList() const {
  std::vector<std::string> names;
  for (const auto& item : FItems) {
    std::vector<std::string> more = item->ElementNameList();
    names.insert(names.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  return names;
}

TBindingElement* TBindingContentList::BindingElement(const std::string& AElementName) {
  for (const auto& item : FItems)
    if (TBindingElement* found = item->BindingElement(AElementName)) return found;
  return nullptr;
}

TBindingElement* TBindingElement::BindingElement(const std::string& AElementName) {
  return NameAnswers(FName, AElementName) ? this : nullptr;
}

const std::vector<std::shared_ptr<IXmlBinding>>& TBindingElementList::BindingInstances() const {
  static const std::vector<std::shared_ptr<IXmlBinding>> none;
  return FList ? FList->Items() : none;
}

std::unique_ptr<TBindingContentList> TXmlBinding::ContentFromTable(std::span<const TContentEntry> ATable) {
  // Rows outside any group form an implicit outer sequence; a table that is one group is that group.
  TBindingContentItems top;
  std::vector<TBindingContentList*> open;
  auto append = [&](std::unique_ptr<TBindingContent> item) {
    if (open.empty())
      top.push_back(std::move(item));
    else
      open.back()->Append(std::move(item));
  };
  for (const TContentEntry& entry : ATable) {
    std::string name = entry.Name ? entry.Name : "";
    switch (entry.Kind) {
      case TContentKind::Sequence:
      case TContentKind::Choice: {
        std::unique_ptr<TBindingContentList> group;
        if (entry.Kind == TContentKind::Sequence)
          group = std::make_unique<TSequenceContent>(TBindingContentItems{});
        else
          group = std::make_unique<TChoiceContent>(TBindingContentItems{});
        TBindingContentList* raw = group.get();
        append(std::move(group));
        open.push_back(raw);
        break;
      }
      case TContentKind::End:
        if (open.empty()) throw EBindingException("Content table closes a group it never opened");
        open.pop_back();
        break;
      case TContentKind::Simple:
        append(std::make_unique<TSimpleElement>(name));
        break;
      case TContentKind::SimpleList:
        append(std::make_unique<TSimpleElementList>(name));
        break;
      case TContentKind::Complex:
        if (!entry.Class) throw EBindingException("Content entry " + Quoted(name) + " has no binding class");
        append(std::make_unique<TComplexElement>(name, entry.Class));
        break;
      case TContentKind::ComplexList:
        if (!entry.Class) throw EBindingException("Content entry " + Quoted(name) + " has no binding class");
        append(std::make_unique<TComplexElementList>(name, entry.Class));
        break;
    }
  }
  if (!open.empty()) throw EBindingException("Content table leaves a group open");
  if (top.size() == 1)
    if (auto* group = dynamic_cast<TBindingContentList*>(top.front().get())) {
      top.front().release();
      return std::unique_ptr<TBindingContentList>(group);
    }
  return std::make_unique<TSequenceContent>(std::move(top));
}

// ---- construction -------------------------------------------------------------------------------

std::shared_ptr<TXmlBinding> AdoptBinding(TXmlBinding* ABinding) {
  return std::shared_ptr<TXmlBinding>(ABinding, [](TXmlBinding* binding) { delete binding; });
}

TXmlBinding::TXmlBinding() = default;
TXmlBinding::~TXmlBinding() = default;

std::shared_ptr<TXmlBinding> TXmlBinding::MakeObject(const TXmlBindingClass& AClass) {
  TBindingFactory factory = AClass.Factory();
  if (!factory) throw EBindingException("Binding class " + Quoted(AClass.Name) + " has no factory");
  std::shared_ptr<TXmlBinding> object = factory();
  object->FClass = &AClass;
  return object;
}

void TXmlBinding::Complete(const TXmlBindingClass& AClass) {
  FClass = &AClass;
  AfterConstruction();
}

std::shared_ptr<TXmlBinding> TXmlBinding::Create(const TXmlBindingClass& AClass, const std::shared_ptr<IXmlNode>& ANode,
                                                 const std::shared_ptr<IXmlBinding>& AParentBinding) {
  if (!ANode) throw EBindingException("ANode can not be nil");
  std::shared_ptr<IXmlNode> element = ANode;
  if (ANode->IsDocumentNode()) {
    element = nullptr;
    for (const auto& child : ANode->ChildNodes())
      if (child->IsTagNode()) {
        element = child;
        break;
      }
    if (!element) throw EBindingException("ANode must be or contain an IXmlTagNode");
  }
  std::shared_ptr<TXmlBinding> object = MakeObject(AClass);
  object->FParentBinding = AParentBinding;
  object->FNode = std::move(element);
  object->Complete(AClass);
  return object;
}

std::shared_ptr<TXmlBinding> TXmlBinding::CreateAbsent(const TXmlBindingClass& AClass, const std::string& AName,
                                                       const std::shared_ptr<IXmlNode>& AParentNode,
                                                       const std::shared_ptr<IXmlBinding>& AParentBinding) {
  std::shared_ptr<TXmlBinding> object = MakeObject(AClass);
  object->FName = AName;
  object->FParentNode = AParentNode;
  object->FParentBinding = AParentBinding;
  // The parent binding's order of tags places the element, when that binding is the parent element's.
  auto parent = std::dynamic_pointer_cast<TXmlBinding>(AParentBinding);
  if (parent && AParentNode && parent->FNode == AParentNode) {
    object->FContextOwner = parent;
    object->FHasContextOwner = true;
  }
  object->Complete(AClass);
  return object;
}

std::shared_ptr<TXmlBinding> TXmlBinding::CreateDocument(const TXmlBindingClass& AClass,
                                                         const std::string& ADocumentElementName,
                                                         const std::string& AXmlVersion,
                                                         const std::string& AXmlEnconding) {
  std::string text = "<?xml version=\"" + AXmlVersion + "\" encoding=\"" + AXmlEnconding + "\"?>";
  text += "<" + ADocumentElementName + " />";
  std::shared_ptr<IXmlDocumentNode> document = TXmlMappingBuilder().GetXml(text);
  std::shared_ptr<TXmlBinding> object = Create(AClass, document);
  object->FInternalDocumentNode = document;
  return object;
}

void TXmlBinding::AfterConstruction() {
  // Up the chain to the nearest class that says how its content is built; every class on the way
  // (that one included) then re-points, ancestors first.
  std::vector<const TXmlBindingClass*> chain;
  const TXmlBindingClass* source = nullptr;
  for (const TXmlBindingClass* c = FClass; c; c = c->Parent) {
    chain.push_back(c);
    if (c->Build || !c->Content.empty()) {
      source = c;
      break;
    }
  }
  if (source) SetContentList(source->Build ? source->Build(*this) : ContentFromTable(source->Content));
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const TRepoint& r : (*it)->Repoints) SetBindingClass(r.Name, *r.Class);
}

void TXmlBinding::SetContentList(std::unique_ptr<TBindingContentList> AContentList) {
  FContentList = std::move(AContentList);
}

TBindingElement& TXmlBinding::RegisteredElement(const std::string& AName, bool AQualifiedInMessage) {
  if (!FContentList) ThrowContentNotRegistered(NameForMessage(AQualifiedInMessage));
  TBindingElement* element = FContentList->BindingElement(AName);
  if (!element) ThrowNodeNotRegistered(AName, NameForMessage(AQualifiedInMessage));
  return *element;
}

void TXmlBinding::SetBindingClass(const std::string& AName, const TXmlBindingClass& AClass) {
  RegisteredElement(AName, false).SetBindingClass(&AClass);
}

std::string TXmlBinding::NameForMessage(bool AQualified) const {
  if (FNode) return AQualified ? FNode->Name() : FNode->LocalName();
  return AQualified ? FName : std::string(LocalPartOf(FName));
}

bool TXmlBinding::ContainBinding(const std::string& AElementName) const {
  return FContentList && FContentList->Contains(AElementName);
}

// ---- navigation ---------------------------------------------------------------------------------

TOrderOfTags* TXmlBinding::ContextOrderOfTags() {
  if (!FHasContextOwner) return nullptr;
  std::shared_ptr<TXmlBinding> owner = FContextOwner.lock();
  if (!owner) throw EBindingException("The parent binding of " + Quoted(FName) + " no longer exists");
  return &owner->GetOrderOfTags();
}

std::shared_ptr<IXmlNode> TXmlBinding::Node() {
  if (FNode || !FParentNode) return FNode;
  TOrderOfTags* order = ContextOrderOfTags();
  // Created by a read: implicit until something is written into it, so the writer leaves it out.
  auto node = TXmlTagNode::Create(FParentNode, CreatedElementName(FParentNode, FName));
  node->SetImplicit(true);
  TXmlNodeList& siblings = FParentNode->ChildNodes();
  siblings.Insert(order ? order->NextOrder(FName) : siblings.Count(), node);
  if (order) order->UpdateNextOrder(FName);
  // An element that receives a child element no longer shows a text of its own.
  if (auto parent = std::dynamic_pointer_cast<IXmlTagNode>(FParentNode)) parent->SetTextNode(nullptr);
  FNode = node;
  return FNode;
}

std::shared_ptr<IXmlBinding> TXmlBinding::Binding(const std::string& AName) {
  auto* single = dynamic_cast<TBindingSingleElement*>(&RegisteredElement(AName, false));
  if (!single) return nullptr;
  if (!single->BindingInstance()) {
    std::shared_ptr<IXmlNode> node = Node();
    std::shared_ptr<IXmlNode> found = node ? FindChild(node, LocalPartOf(AName)) : nullptr;
    std::shared_ptr<TXmlBinding> self = shared_from_this();
    std::shared_ptr<TXmlBinding> child;
    if (found) {
      child = Create(*single->BindingClass(), found, self);
    } else {
      // The element it may create later is named after the local part of the name asked.
      child = CreateAbsent(*single->BindingClass(), AName, node, self);
    }
    single->SetBindingInstance(child);
  }
  return single->BindingInstance();
}

std::shared_ptr<IXmlBinding> TXmlBinding::SimpleBinding(const std::string& AName) {
  std::shared_ptr<IXmlBinding> child = Binding(AName);
  if (!child)
    throw EBindingException("Node " + Quoted(AName) + " of " + Quoted(NameForMessage(false)) +
                            " is a repeated element");
  return child;
}

TOrderOfTags& TXmlBinding::GetOrderOfTags() {
  if (!FOrderOfTags) {
    std::shared_ptr<IXmlNode> node = Node();
    std::vector<std::string> names;
    if (FContentList) names = FContentList->ElementNameList();
    FOrderOfTags = std::make_unique<TOrderOfTags>(node, names, false);
  }
  return *FOrderOfTags;
}

// ---- lists --------------------------------------------------------------------------------------

TBindingElementList* TXmlBinding::ListEntry(const std::string& AName) {
  auto* list = dynamic_cast<TBindingElementList*>(&RegisteredElement(AName, true));
  if (!list)
    throw EBindingException("Node " + Quoted(AName) + " of " + Quoted(NameForMessage(true)) +
                            " is not a repeated element");
  return list;
}

std::shared_ptr<TXmlBindingListCore> TXmlBinding::ListCore(TBindingElementList& AEntry) {
  if (AEntry.List()) return AEntry.List();
  std::shared_ptr<IXmlNode> node = Node();
  std::shared_ptr<TXmlBinding> self = shared_from_this();
  std::vector<std::shared_ptr<IXmlBinding>> items;
  if (node) {
    std::string_view local = LocalPartOf(AEntry.Name());
    for (const auto& child : node->ChildNodes())
      if (child->IsTagNode() && child->LocalName() == local) items.push_back(Create(*AEntry.BindingClass(), child, self));
  }
  AEntry.SetList(std::make_shared<TXmlBindingListCore>(AEntry.Name(), node, AEntry.BindingClass(), self, std::move(items)));
  return AEntry.List();
}

TXmlBinding::TListSlot TXmlBinding::ListSlot(const std::string& AName, const std::type_info& AType) {
  TBindingElementList* entry = ListEntry(AName);
  std::shared_ptr<IXmlBindingList>& view = FBindingLists[{entry, std::type_index(AType)}];
  return {&view, view ? nullptr : ListCore(*entry)};
}

std::shared_ptr<IXmlBindingList> TXmlBinding::AdoptList(IXmlBindingList* AList) {
  return std::shared_ptr<IXmlBindingList>(AList, [](IXmlBindingList* list) { delete list; });
}

std::shared_ptr<IXmlBindingSimpleList<std::string>> TXmlBinding::BindingSimpleList(const std::string& AName) {
  return std::make_shared<TXmlBindingSimpleList>(ListCore(*ListEntry(AName)));
}

std::shared_ptr<IXmlBindingSimpleList<std::string>> TXmlBinding::InexistentSimpleList() {
  return std::make_shared<TInexistentBindingSimpleList>();
}

std::shared_ptr<IXmlBinding> TXmlBinding::InexistentBinding(const std::string& AName) {
  return TInexistentNodeBinding::Create(AName);
}

// ---- absent bindings ----------------------------------------------------------------------------

TInexistentNodeBinding::TInexistentNodeBinding(std::string AName) : TXmlBinding(std::move(AName)) {}

std::shared_ptr<TInexistentNodeBinding> TInexistentNodeBinding::Create(const std::string& AName) {
  return Construct<TInexistentNodeBinding>(kTInexistentNodeBinding, AName);
}

}  // namespace vexo::xml
