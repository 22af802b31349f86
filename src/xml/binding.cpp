/*
 * Binds XML element nodes to binding objects whose shape comes from class records. Each record
 * names a parent class and a factory, and may give a content table or a build function plus
 * re-pointings of element classes. Classes register by name while statics are initialised. A
 * binding made by Create, CreateAbsent or CreateDocument resolves its content model once: it
 * shares a cached per-class model when content comes from a table, or owns its own tree otherwise.
 * Child look-ups go through the model's hashed keys to an entry index, whose instance, list and
 * class live in per-object slots or, once the object owns a clone of the tree, in the tree's
 * elements. Absent children get bindings that create an implicit element only when their node is
 * first asked for.
 */
#include "xml/binding.h"

#include <cstdint>
#include <mutex>
#include <new>
#include <typeinfo>
#include <unordered_map>

#include "xml/builder.h"
#include "xml/node.h"

namespace vexo::xml {

// The tag-node and inexistent-node records inherit from the root record, and each has its own
// factory, so Factory() stops at the record itself; MakeObject also recognises kTXmlTagNodeBinding
// by address.
const TXmlBindingClass kTXmlBinding{"xml.TXmlBinding", nullptr, &Factory<TXmlBinding>};
const TXmlBindingClass kTXmlTagNodeBinding{"xml.TXmlTagNodeBinding", &kTXmlBinding, &Factory<TXmlTagNodeBinding>};
const TXmlBindingClass kTInexistentNodeBinding{"xml.TInexistentNodeBinding", &kTXmlBinding,
                                               &Factory<TInexistentNodeBinding>};

namespace {

// Registers the three framework classes while this file's statics are initialised; Register
// accepts a name already registered if it maps to the same record.
TBindingClassRegistration frameworkClasses{&kTXmlBinding, &kTXmlTagNodeBinding, &kTInexistentNodeBinding};

// byName answers look-ups by full name; order keeps first-registration order for Classes(). Both
// hold pointers to the class records, not copies.
struct RegistryData {
  std::vector<const TXmlBindingClass*> order;
  std::unordered_map<std::string_view, const TXmlBindingClass*> byName;
};

// A function-local static, so a registration made from another file's static initialiser finds it
// constructed, whatever order the files' statics run in.
RegistryData& Registry() {
  static RegistryData data;
  return data;
}

// Wraps text in double quotes for error messages, with no escaping.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  out.append(text);
  out += '"';
  return out;
}

[[noreturn]] void ThrowContentNotRegistered(const std::string& name) {
  throw EBindingException("Content of " + Quoted(name) + " node not registered");
}

// Raised when a model has no entry answering the requested name; both names appear quoted in the
// message.
[[noreturn]] void ThrowNodeNotRegistered(const std::string& requested, const std::string& name) {
  throw EBindingException("Node " + Quoted(requested) + " of " + Quoted(name) + " not registered");
}

// Whether a child is an element of that local name, without copying its name.
bool IsElementNamed(IXmlNode& child, std::string_view localName) {
  if (!child.IsTagNode()) return false;
  // Text, comment and other non-element children never match; the node's own name storage is
  // compared in place when the node has it.
  if (const TXmlNode* own = child.OwnNode()) return LocalPartOf(own->NameRef()) == localName;
  return child.LocalName() == localName;
}

// The part of a registered name a requested local name must equal (see NameAnswers).
std::string_view RegisteredKey(std::string_view registered) {
  // The part after the last colon: "a:b:item" and "item" both give "item", which is the local name
  // a request must carry to answer either.
  size_t colon = registered.rfind(':');
  return colon == std::string_view::npos ? registered : registered.substr(colon + 1);
}

// A copy of a content tree; element classes as in the source.
std::unique_ptr<TBindingContent> CloneContent(const TBindingContent& source) {
  // Groups are copied item by item, recursively; the most specific group kind is tested first, so
  // a choice stays a choice and a sequence stays a sequence.
  if (auto* group = dynamic_cast<const TBindingContentList*>(&source)) {
    TBindingContentItems items;
    items.reserve(group->Items().size());
    for (const auto& item : group->Items()) items.push_back(CloneContent(*item));
    if (dynamic_cast<const TChoiceContent*>(group)) return std::make_unique<TChoiceContent>(std::move(items));
    if (dynamic_cast<const TSequenceContent*>(group)) return std::make_unique<TSequenceContent>(std::move(items));
    return std::make_unique<TBindingContentList>(std::move(items));
  }
  // Anything that is not a group must be an element; the reference cast throws std::bad_cast
  // otherwise.
  const auto& element = dynamic_cast<const TBindingElement&>(source);
  std::unique_ptr<TBindingElement> copy;
  // Simple kinds are rebuilt from the name alone; complex kinds also take the class at
  // construction.
  if (dynamic_cast<const TSimpleElement*>(&element))
    copy = std::make_unique<TSimpleElement>(element.Name());
  else if (dynamic_cast<const TSimpleElementList*>(&element))
    copy = std::make_unique<TSimpleElementList>(element.Name());
  else if (dynamic_cast<const TComplexElementList*>(&element))
    copy = std::make_unique<TComplexElementList>(element.Name(), element.BindingClass());
  else
    copy = std::make_unique<TComplexElement>(element.Name(), element.BindingClass());
  // Copies the element's current class, which differs from the declared one after a re-point;
  // simple elements get theirs set here as well.
  copy->SetBindingClass(element.BindingClass());
  return copy;
}

}  // namespace

// ---- names --------------------------------------------------------------------------------------

bool NameAnswers(std::string_view ARegistered, std::string_view ARequested) {
  // The request's prefix is ignored; only its local part is compared.
  std::string_view local = LocalPartOf(ARequested);
  // An unqualified registered name must equal the local part: "item" answers "item" and "x:item"
  // but not "items".
  if (ARegistered.find(':') == std::string_view::npos) return ARegistered == local;
  // A qualified registered name must end in ':' followed by the local part: "ns:item" answers
  // "x:item" because its size 7 exceeds 4, its last four characters are "item", and index 2 is
  // ':'.
  return ARegistered.size() > local.size() && ARegistered.substr(ARegistered.size() - local.size()) == local &&
         ARegistered[ARegistered.size() - local.size() - 1] == ':';
}

std::string CreatedElementName(const std::shared_ptr<IXmlNode>& AParent, std::string_view AName) {
  // With no parent element (null or not a tag), the name is kept whole, prefix included.
  if (!AParent || !AParent->IsTagNode()) return std::string(AName);
  // Otherwise the new element takes the parent's prefix: parent "soap:Body" and name "x:Item" give
  // "soap:Item"; an unprefixed parent gives "Item".
  std::string name = AParent->Prefix();
  if (!name.empty()) name += ':';
  name.append(LocalPartOf(AName));
  return name;
}

// ---- binding classes ----------------------------------------------------------------------------

bool TXmlBindingClass::InheritsFrom(const TXmlBindingClass& AClass) const {
  // The walk starts at the class itself, so every class inherits from itself.
  for (const TXmlBindingClass* c = this; c; c = c->Parent)
    if (c == &AClass) return true;
  return false;
}

TBindingFactory TXmlBindingClass::Factory() const {
  // The nearest factory up the chain; null when no class on it has one, which MakeObject turns
  // into an exception.
  for (const TXmlBindingClass* c = this; c; c = c->Parent)
    if (c->MakeObject) return c->MakeObject;
  return nullptr;
}

void TXmlBindingClassRegistry::Register(const TXmlBindingClass& AClass) {
  RegistryData& data = Registry();
  // A repeat of the same record is a no-op, so one class may appear in several registrations.
  auto [it, added] = data.byName.emplace(AClass.Name, &AClass);
  if (added) {
    data.order.push_back(&AClass);
  } else if (it->second != &AClass) {
    throw EBindingException("Binding class " + Quoted(AClass.Name) + " already registered");
  }
}

void TXmlBindingClassRegistry::Register(std::span<const TXmlBindingClass* const> AClasses) {
  // Registers in order; when a later one conflicts, those before it stay registered.
  for (const TXmlBindingClass* c : AClasses) Register(*c);
}

// Exact match on the full name; null when unknown.
const TXmlBindingClass* TXmlBindingClassRegistry::Find(std::string_view AName) {
  const RegistryData& data = Registry();
  auto it = data.byName.find(AName);
  return it == data.byName.end() ? nullptr : it->second;
}

// Returns a copy, in first-registration order.
std::vector<const TXmlBindingClass*> TXmlBindingClassRegistry::Classes() { return Registry().order; }

// Lets a static object register a braced list of classes at start-up.
TBindingClassRegistration::TBindingClassRegistration(std::initializer_list<const TXmlBindingClass*> AClasses) {
  TXmlBindingClassRegistry::Register(std::span<const TXmlBindingClass* const>(AClasses.begin(), AClasses.size()));
}

TBindingClassRegistration::TBindingClassRegistration(std::span<const TXmlBindingClass* const> AClasses) {
  TXmlBindingClassRegistry::Register(AClasses);
}

// ---- content model ------------------------------------------------------------------------------

TBindingContent& TBindingContent::GetItem(int32_t Index) const {
  // Negative and past-the-end indices both throw; three items accept 0 to 2.
  if (Index < 0 || static_cast<size_t>(Index) >= FItems.size()) ThrowListIndexOutOfBounds(Index);
  return *FItems[static_cast<size_t>(Index)];
}

TBindingContentList::TBindingContentList(TBindingContentItems AContentList) { FItems = std::move(AContentList); }

// Concatenates the children's names depth first in declaration order, the order ModelOf uses for
// its entries.
std::vector<std::string> TBindingContentList::ElementNameList() const {
  std::vector<std::string> names;
  for (const auto& item : FItems) {
    std::vector<std::string> more = item->ElementNameList();
    names.insert(names.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  return names;
}

TBindingElement* TBindingContentList::BindingElement(const std::string& AElementName) {
  // The first element that answers, depth first in declaration order; a later element answering
  // the same name is never returned.
  for (const auto& item : FItems)
    if (TBindingElement* found = item->BindingElement(AElementName)) return found;
  return nullptr;
}

TBindingElement* TBindingElement::BindingElement(const std::string& AElementName) {
  // Uses NameAnswers, so the request's prefix does not matter.
  return NameAnswers(FName, AElementName) ? this : nullptr;
}

const std::vector<std::shared_ptr<IXmlBinding>>& TBindingElementList::BindingInstances() const {
  // A static empty vector lets a reference be returned when no list has been set.
  static const std::vector<std::shared_ptr<IXmlBinding>> none;
  return FList ? FList->Items() : none;
}

std::unique_ptr<TBindingContentList> TXmlBinding::ContentFromTable(std::span<const TContentEntry> ATable) {
  // Rows outside any group form an implicit outer sequence; a table that is one group is that group.
  TBindingContentItems top;
  // The groups still open, innermost last; the raw pointers stay valid after each group moves into
  // its parent, because the heap object itself does not move.
  std::vector<TBindingContentList*> open;
  // Appends to the innermost open group, or to the top level when none is open.
  auto append = [&](std::unique_ptr<TBindingContent> item) {
    if (open.empty())
      top.push_back(std::move(item));
    else
      open.back()->Append(std::move(item));
  };
  for (const TContentEntry& entry : ATable) {
    // A null name becomes an empty one.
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
        // Appended to its parent before it is opened, so nested groups nest in the order their
        // rows appear.
        append(std::move(group));
        open.push_back(raw);
        break;
      }
      case TContentKind::End:
        // An End with nothing open throws instead of closing the top level.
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
        // Complex rows must name a class; the row's name is quoted in the error.
        if (!entry.Class) throw EBindingException("Content entry " + Quoted(name) + " has no binding class");
        append(std::make_unique<TComplexElement>(name, entry.Class));
        break;
      case TContentKind::ComplexList:
        if (!entry.Class) throw EBindingException("Content entry " + Quoted(name) + " has no binding class");
        append(std::make_unique<TComplexElementList>(name, entry.Class));
        break;
    }
  }
  // Every Sequence or Choice row needs a matching End.
  if (!open.empty()) throw EBindingException("Content table leaves a group open");
  // Rows Sequence, Simple "a", End give that sequence itself; rows Simple "a", Simple "b" give a
  // new sequence holding both; a lone Simple row is wrapped too.
  if (top.size() == 1)
    if (auto* group = dynamic_cast<TBindingContentList*>(top.front().get())) {
      // Ownership leaves the vector before the same pointer goes into the result, so the group is
      // not freed twice.
      top.front().release();
      return std::unique_ptr<TBindingContentList>(group);
    }
  return std::make_unique<TSequenceContent>(std::move(top));
}

// ---- content models -----------------------------------------------------------------------------

// The elements of a content tree in declaration order, depth first, with what navigation asks of
// them: a look-up by local name that gives the first element that answers, and their kinds.
struct TXmlBinding::TContentModel {
  // Single and List are the kinds navigation serves; Other covers any remaining element kind,
  // which neither Binding nor the list calls accept.
  enum class TKind : uint8_t { Single, List, Other };
  struct TEntry {
    std::string_view Name;  // into the element's own name, which the tree keeps
    TKind Kind;
    // The declared class, after any class-level re-points; per-object re-points are kept
    // elsewhere.
    const TXmlBindingClass* Class;
    // Points into Tree or into the owning object's tree; once an object owns its tree, instances
    // and lists live on this element.
    TBindingElement* Element;
  };
  std::unique_ptr<TBindingContentList> Tree;  // the shared tree (null for an object's own model)
  // Indexed by entry number; every per-object slot array follows this order.
  std::vector<TEntry> Entries;
  // Every element name of the tree, used to build orders of tags.
  std::vector<std::string> Names;

  // The entry whose key (RegisteredKey) is ALocal, or -1. Asked at every navigation step: an open
  // table of a power-of-two size, hashed on the length and the last bytes of the name.
  int32_t FindKey(std::string_view ALocal) const {
    // Keys is empty only before BuildKeys has run.
    if (Keys.empty()) return -1;
    // Linear probing ends at an empty slot, and one always exists because BuildKeys keeps the
    // table at least twice the number of keys.
    for (size_t at = Hash(ALocal) & Mask;; at = (at + 1) & Mask) {
      const TKeySlot& slot = Keys[at];
      // Reaching an empty slot means the key is absent.
      if (slot.Entry < 0) return -1;
      if (slot.Key == ALocal) return slot.Entry;
    }
  }
  // Drops the request's prefix, matching how RegisteredKey stored the registered name.
  int32_t Find(std::string_view ARequested) const { return FindKey(LocalPartOf(ARequested)); }
  // The first entry of each key wins, as the depth-first look-up by name finds it.
  void AddKey(std::string_view AKey, int32_t AEntry) { PendingKeys.push_back({AKey, AEntry}); }
  void BuildKeys() {
    // The smallest power of two, at least 4, that is not below twice the pending keys: 1 key gives
    // 4, 3 keys give 8.
    size_t size = 4;
    while (size < PendingKeys.size() * 2) size *= 2;
    Keys.assign(size, TKeySlot{});
    Mask = size - 1;
    for (const TKeySlot& key : PendingKeys) {
      size_t at = Hash(key.Key) & Mask;
      // The probe stops at an empty slot or at the same key already placed; in the second case the
      // later entry is dropped, so the first keeps the key.
      for (; Keys[at].Entry >= 0; at = (at + 1) & Mask)
        if (Keys[at].Key == key.Key) break;
      if (Keys[at].Entry < 0) Keys[at] = key;
    }
    // Swapping with an empty vector releases the pending buffer's storage, not just its contents.
    std::vector<TKeySlot>().swap(PendingKeys);
  }

private:
  struct TKeySlot {
    std::string_view Key;
    // -1 marks an empty slot.
    int32_t Entry = -1;
  };
  static size_t Hash(std::string_view AKey) {
    // Seeds with the length, folds in at most the last six bytes with multiplier 131, then mixes
    // high bits down. For "id": 2, then 2*131+105=367, then 367*131+100=48177; 48177^(48177>>7) =
    // 48177^376 = 48457, which is slot 1 in a table of 4.
    size_t h = AKey.size();
    for (size_t i = AKey.size() > 6 ? AKey.size() - 6 : 0; i < AKey.size(); ++i)
      h = h * 131 + static_cast<unsigned char>(AKey[i]);
    return h ^ (h >> 7);
  }
  std::vector<TKeySlot> Keys;
  std::vector<TKeySlot> PendingKeys;
  size_t Mask = 0;
};

// ---- construction -------------------------------------------------------------------------------

std::shared_ptr<TXmlBinding> AdoptBinding(TXmlBinding* ABinding) {
  // Deletes with plain delete when the last owner goes, for objects allocated with new.
  return std::shared_ptr<TXmlBinding>(ABinding, [](TXmlBinding* binding) { delete binding; });
}

TXmlBinding::TXmlBinding() = default;
TXmlBinding::TXmlBinding(std::string AAbsentName) {
  // Extra data is allocated only for a non-empty name; an empty one leaves the binding without it.
  if (!AAbsentName.empty()) Extra().Name = std::move(AAbsentName);
}

TXmlBinding::TExtra& TXmlBinding::Extra() {
  // Made on first need, so a binding bound to a present node with nothing else recorded carries
  // only a null pointer.
  if (!FExtra) FExtra = std::make_unique<TExtra>();
  return *FExtra;
}

const std::string& TXmlBinding::AbsentName() const {
  // A static empty string, so a reference can be returned when there is no extra data.
  static const std::string none;
  return FExtra ? FExtra->Name : none;
}
TXmlBinding::~TXmlBinding() = default;

std::shared_ptr<TXmlBinding> TXmlBinding::MakeObject(const TXmlBindingClass& AClass) {
  // Most bindings made are of text-only elements: their object and its count in one allocation.
  if (&AClass == &kTXmlTagNodeBinding) {
    std::shared_ptr<TXmlBinding> object = std::make_shared<TXmlTagNodeBinding>();
    object->FClass = &AClass;
    return object;
  }
  // Other classes use the nearest factory up the chain, so a class without one gets an object of
  // an ancestor's type.
  TBindingFactory factory = AClass.Factory();
  if (!factory) throw EBindingException("Binding class " + Quoted(AClass.Name) + " has no factory");
  std::shared_ptr<TXmlBinding> object = factory();
  // The class recorded is the one asked for, even when the factory belongs to an ancestor.
  object->FClass = &AClass;
  return object;
}

void TXmlBinding::Complete(const TXmlBindingClass& AClass) {
  // AfterConstruction reads FClass to find where the content is declared.
  FClass = &AClass;
  // A text-only element has no model to install: its class and its ancestors declare no content
  // and re-point nothing, and TXmlTagNodeBinding keeps the default AfterConstruction.
  if (&AClass == &kTXmlTagNodeBinding && typeid(*this) == typeid(TXmlTagNodeBinding)) return;
  // Runs after the caller has set the node or absent name and the parent, so a Build function
  // called from here can see them.
  AfterConstruction();
}

std::shared_ptr<TXmlBinding> TXmlBinding::Create(const TXmlBindingClass& AClass, const std::shared_ptr<IXmlNode>& ANode,
                                                 const std::shared_ptr<IXmlBinding>& AParentBinding) {
  // A null node throws.
  if (!ANode) throw EBindingException("ANode can not be nil");
  std::shared_ptr<IXmlNode> element = ANode;
  // A document node is replaced by its first element child: a document holding a comment and then
  // <root/> binds <root/>.
  if (ANode->IsDocumentNode()) {
    element = nullptr;
    for (const auto& child : ANode->ChildNodes())
      if (child->IsTagNode()) {
        element = child;
        break;
      }
    // A document with no element child throws.
    if (!element) throw EBindingException("ANode must be or contain an IXmlTagNode");
  }
  std::shared_ptr<TXmlBinding> object = MakeObject(AClass);
  // Parent and node are set before Complete, so the model setup sees them.
  object->FParentBinding = AParentBinding;
  object->FNode = std::move(element);
  object->Complete(AClass);
  return object;
}

std::shared_ptr<TXmlBinding> TXmlBinding::CreateAbsent(const TXmlBindingClass& AClass, const std::string& AName,
                                                       const std::shared_ptr<IXmlNode>& AParentNode,
                                                       const std::shared_ptr<IXmlBinding>& AParentBinding) {
  std::shared_ptr<TXmlBinding> object = MakeObject(AClass);
  // An absent binding always has extra data, since its name and parent node are kept there.
  TExtra& extra = object->Extra();
  extra.Name = AName;
  extra.ParentNode = AParentNode;
  object->FParentBinding = AParentBinding;
  // The parent binding's order of tags places the element, when that binding is the parent element's.
  auto parent = std::dynamic_pointer_cast<TXmlBinding>(AParentBinding);
  // Only when the parent binding is bound to exactly this parent node; otherwise a created element
  // is appended after the parent's last child.
  if (parent && AParentNode && parent->FNode == AParentNode) {
    // ContextOwner is held weakly; HasContextOwner tells "never had an owner" from "owner gone",
    // which ContextOrderOfTags reports as an error.
    extra.ContextOwner = parent;
    extra.HasContextOwner = true;
  }
  object->Complete(AClass);
  return object;
}

std::shared_ptr<TXmlBinding> TXmlBinding::CreateDocument(const TXmlBindingClass& AClass,
                                                         const std::string& ADocumentElementName,
                                                         const std::string& AXmlVersion,
                                                         const std::string& AXmlEnconding) {
  // Version, encoding and root name go into the text unchanged; "1.0", "UTF-8" and "root" give an
  // XML declaration followed by <root />.
  std::string text = "<?xml version=\"" + AXmlVersion + "\" encoding=\"" + AXmlEnconding + "\"?>";
  text += "<" + ADocumentElementName + " />";
  std::shared_ptr<IXmlDocumentNode> document = TXmlMappingBuilder().GetXml(text);
  // Create binds the root element of the parsed document, not the document node itself.
  std::shared_ptr<TXmlBinding> object = Create(AClass, document);
  // The document is kept in the binding's extra data, while the binding's node is its root
  // element.
  object->Extra().InternalDocumentNode = document;
  return object;
}

std::unique_ptr<TXmlBinding::TContentModel> TXmlBinding::ModelOf(TBindingContentList& ATree) {
  auto model = std::make_unique<TContentModel>();
  // Depth first in declaration order, as TBindingContentList::BindingElement searches.
  struct Frame {
    const TBindingContent* group;
    size_t next;
  };
  std::vector<Frame> stack{{&ATree, 0}};
  while (!stack.empty()) {
    // A reference into the stack, used only before any push that could reallocate it.
    Frame& top = stack.back();
    // A group with no items left is popped, and its parent resumes.
    if (top.next >= top.group->Items().size()) {
      stack.pop_back();
      continue;
    }
    // The index advances before a possible push, so the parent resumes after this item.
    TBindingContent* item = top.group->Items()[top.next++].get();
    if (auto* element = dynamic_cast<TBindingElement*>(item)) {
      // Single-element kinds are recognised first, then lists; anything else is Other.
      TContentModel::TKind kind = dynamic_cast<TBindingSingleElement*>(element) ? TContentModel::TKind::Single
                                  : dynamic_cast<TBindingElementList*>(element) ? TContentModel::TKind::List
                                                                                : TContentModel::TKind::Other;
      // The entry index is the element's place in declaration order.
      auto index = static_cast<int32_t>(model->Entries.size());
      model->Entries.push_back({element->Name(), kind, element->BindingClass(), element});
      // Keyed by the part after the last colon; when two elements share a key, the first keeps it.
      model->AddKey(RegisteredKey(element->Name()), index);
    } else {
      stack.push_back({item, 0});
    }
  }
  model->BuildKeys();
  // Taken from the tree's own name listing, which follows the same depth-first order.
  model->Names = ATree.ElementNameList();
  return model;
}

const TXmlBinding::TContentModel* TXmlBinding::ClassModel(const TXmlBindingClass& AClass) {
  // Models are made once and never freed, so a thread may keep the ones it met without the lock.
  struct Recent {
    const TXmlBindingClass* cls;
    const TContentModel* model;
  };
  // 64 direct-mapped slots per thread; a collision replaces the slot. Null models are cached too,
  // so a class with no shared model returns null here without taking the lock.
  thread_local Recent recent[64] = {};
  // Bits 4 to 9 of the record's address choose the slot: address 0x1230 gives 0x123 & 63 = 35.
  Recent& slot = recent[(reinterpret_cast<uintptr_t>(&AClass) >> 4) & 63];
  if (slot.cls == &AClass) return slot.model;
  // A miss asks the process-wide cache under its lock and remembers the answer.
  const TContentModel* model = LockedClassModel(AClass);
  slot = {&AClass, model};
  return model;
}

const TXmlBinding::TContentModel* TXmlBinding::LockedClassModel(const TXmlBindingClass& AClass) {
  struct Cache {
    std::mutex lock;
    std::unordered_map<const TXmlBindingClass*, std::unique_ptr<TContentModel>> models;
  };
  // One cache for the process; entries are never erased, so every model pointer handed out stays
  // valid.
  static Cache cache;
  std::lock_guard guard(cache.lock);
  auto found = cache.models.find(&AClass);
  // A hit may be a cached null.
  if (found != cache.models.end()) return found->second.get();

  std::vector<const TXmlBindingClass*> chain;
  const TXmlBindingClass* source = nullptr;
  // From the class up to the first that declares content, a build function or a non-empty table,
  // inclusive.
  for (const TXmlBindingClass* c = &AClass; c; c = c->Parent) {
    chain.push_back(c);
    if (c->Build || !c->Content.empty()) {
      source = c;
      break;
    }
  }
  std::unique_ptr<TContentModel> model;
  // Only table-declared content is shared: a Build function is called per object with that object.
  // No declaration on the chain also gives a null model.
  if (source && !source->Build) {
    // A table that does not build raises here, every time, as it would per object.
    std::unique_ptr<TBindingContentList> tree = ContentFromTable(source->Content);
    bool shareable = true;
    // Re-points run from the declaring class down to AClass, so a subclass's re-point of a name
    // overrides its ancestors'.
    for (auto it = chain.rbegin(); it != chain.rend() && shareable; ++it)
      for (const TRepoint& r : (*it)->Repoints) {
        // The first element answering the name, as the per-object path would find it.
        TBindingElement* element = tree->BindingElement(r.Name);
        if (!element) {
          shareable = false;  // the object raises the error naming itself
          break;
        }
        element->SetBindingClass(r.Class);
      }
    if (shareable) {
      // The entries' names and element pointers point into this tree, which the model then owns.
      model = ModelOf(*tree);
      model->Tree = std::move(tree);
    }
  }
  // The result is stored even when null.
  return cache.models.emplace(&AClass, std::move(model)).first->second.get();
}

void TXmlBinding::AfterConstruction() {
  // Up the chain to the nearest class that says how its content is built; every class on the way
  // (that one included) then re-points, ancestors first.
  bool repoints = false;
  const TXmlBindingClass* source = nullptr;
  for (const TXmlBindingClass* c = FClass; c; c = c->Parent) {
    // Collects whether any class up to the declaring one, that class included, re-points.
    repoints = repoints || !c->Repoints.empty();
    if (c->Build || !c->Content.empty()) {
      source = c;
      break;
    }
  }
  if (!source && !repoints) return;  // a text-only element: no model
  // Table-declared content tries the shared model first; a null answer (a re-point naming no
  // element) falls through to the per-object path below, which raises.
  if (source && !source->Build)
    if (const TContentModel* shared = ClassModel(*FClass)) {
      FModel = shared;
      return;
    }
  std::vector<const TXmlBindingClass*> chain;
  // The same chain as LockedClassModel, from FClass up to the declaring class.
  for (const TXmlBindingClass* c = FClass; c; c = c->Parent) {
    chain.push_back(c);
    if (c == source) break;
  }
  // Build receives this object. With no declaring class no tree is set, so a re-point below throws
  // "content not registered" from RegisteredElement.
  if (source) SetContentList(source->Build ? source->Build(*this) : ContentFromTable(source->Content));
  // Ancestors first, so a subclass's re-point of the same name wins.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const TRepoint& r : (*it)->Repoints) SetBindingClass(r.Name, *r.Class);
}

void TXmlBinding::SetContentList(std::unique_ptr<TBindingContentList> AContentList) {
  TExtra& extra = Extra();
  // Replaces any earlier tree; a null list leaves the binding with no model.
  extra.ContentList = std::move(AContentList);
  extra.OwnModel = extra.ContentList ? ModelOf(*extra.ContentList) : nullptr;
  FModel = extra.OwnModel.get();
  // Slots and list views use the old model's entry numbering, so both are dropped.
  FSlots.reset();
  extra.BindingLists.clear();
}

TBindingContentList* TXmlBinding::ContentList() const {
  // Copy on access: a binding still on the shared model first clones the shared tree, so the
  // caller may change the returned tree without touching other objects of the class.
  if (FModel && !OwnsTree()) const_cast<TXmlBinding*>(this)->OwnTree();
  // Null when the binding has no model at all.
  return FExtra ? FExtra->ContentList.get() : nullptr;
}

void TXmlBinding::OwnTree() {
  const TContentModel& shared = *FModel;
  // The clone keeps declaration order, so the new model's entries line up index by index with the
  // shared model's; the loop below relies on that.
  auto tree = std::unique_ptr<TBindingContentList>(
      static_cast<TBindingContentList*>(CloneContent(*shared.Tree).release()));
  // Per-object state is set aside because SetContentList clears it.
  std::unique_ptr<TSlots> slots = std::move(FSlots);
  std::vector<TListView> views = FExtra ? std::move(FExtra->BindingLists) : std::vector<TListView>();
  SetContentList(std::move(tree));
  // List views keep their entry numbers, which have not changed.
  FExtra->BindingLists = std::move(views);
  if (!slots) return;
  // Re-pointed classes, single instances and lists move from the slots into the cloned elements;
  // learnt child positions are dropped with the slots.
  for (size_t i = 0; i < FModel->Entries.size(); ++i) {
    const TEntrySlot& slot = slots->Entries[i];
    TBindingElement* element = FModel->Entries[i].Element;
    if (const TXmlBindingClass* repointed = slots->Class(i)) element->SetBindingClass(repointed);
    // Only single entries hold instances and only list entries hold lists, so each cast matches
    // the entry's kind.
    if (slot.Instance) static_cast<TBindingSingleElement*>(element)->SetBindingInstance(slot.Instance);
    if (const auto* list = slots->List(i); list && *list) static_cast<TBindingElementList*>(element)->SetList(*list);
  }
}

int32_t TXmlBinding::RegisteredElement(std::string_view AName, bool AQualifiedInMessage) {
  // No model throws "content not registered", naming this element qualified or local as asked.
  if (!FModel) ThrowContentNotRegistered(NameForMessage(AQualifiedInMessage));
  // The request's prefix is ignored: "x:item" finds an entry registered as "ns:item".
  int32_t index = FModel->Find(AName);
  if (index < 0) ThrowNodeNotRegistered(std::string(AName), NameForMessage(AQualifiedInMessage));
  return index;
}

const TXmlBindingClass* TXmlBinding::EntryClass(int32_t AEntry) const {
  const TContentModel::TEntry& entry = FModel->Entries[static_cast<size_t>(AEntry)];
  // With an owned tree, the element holds the current class.
  if (OwnsTree()) return entry.Element->BindingClass();
  // On the shared model, a per-object re-point in the slots wins over the model's class.
  if (FSlots)
    if (const TXmlBindingClass* repointed = FSlots->Class(static_cast<size_t>(AEntry))) return repointed;
  return entry.Class;
}

std::unique_ptr<TXmlBinding::TSlots> TXmlBinding::TSlots::Make(size_t ACount) {
  // The header's size is a multiple of the entries' alignment, so entries placed right after it
  // are aligned.
  static_assert(sizeof(TSlots) % alignof(TEntrySlot) == 0);
  // One allocation holds the header followed by ACount entries.
  void* block = ::operator new(sizeof(TSlots) + ACount * sizeof(TEntrySlot));
  auto* entries = reinterpret_cast<TEntrySlot*>(static_cast<char*>(block) + sizeof(TSlots));
  std::uninitialized_value_construct_n(entries, ACount);
  // The header is built inside the same block by placement new.
  return std::unique_ptr<TSlots>(new (block) TSlots(ACount, entries));
}

TXmlBinding::TEntrySlot& TXmlBinding::Slot(int32_t AEntry) {
  // Slots are made on first need, sized to the model's entry count; a model must already be
  // installed.
  if (!FSlots) FSlots = TSlots::Make(FModel->Entries.size());
  return FSlots->Entries[static_cast<size_t>(AEntry)];
}

TXmlBinding::TSlotsRare& TXmlBinding::RareSlots() {
  // Made the same way as in Slot when absent.
  if (!FSlots) FSlots = TSlots::Make(FModel->Entries.size());
  return FSlots->Rare();
}

const std::shared_ptr<IXmlBinding>& TXmlBinding::EntryInstance(int32_t AEntry) {
  static const std::shared_ptr<IXmlBinding> none;
  // With an owned tree, state lives on the element; otherwise in the slots, and a reference to a
  // static null is returned when there are none.
  if (OwnsTree())
    return static_cast<TBindingSingleElement*>(FModel->Entries[static_cast<size_t>(AEntry)].Element)->BindingInstance();
  return FSlots ? FSlots->Entries[static_cast<size_t>(AEntry)].Instance : none;
}

void TXmlBinding::SetEntryInstance(int32_t AEntry, std::shared_ptr<IXmlBinding> AInstance) {
  // Callers pass a Single entry; the cast relies on it.
  if (OwnsTree())
    static_cast<TBindingSingleElement*>(FModel->Entries[static_cast<size_t>(AEntry)].Element)
        ->SetBindingInstance(std::move(AInstance));
  else
    Slot(AEntry).Instance = std::move(AInstance);
}

const std::shared_ptr<TXmlBindingListCore>& TXmlBinding::EntryList(int32_t AEntry) {
  static const std::shared_ptr<TXmlBindingListCore> none;
  if (OwnsTree()) return static_cast<TBindingElementList*>(FModel->Entries[static_cast<size_t>(AEntry)].Element)->List();
  // A null pointer from the slots means no list has been stored for any entry.
  const std::shared_ptr<TXmlBindingListCore>* list = FSlots ? FSlots->List(static_cast<size_t>(AEntry)) : nullptr;
  return list ? *list : none;
}

void TXmlBinding::SetEntryList(int32_t AEntry, std::shared_ptr<TXmlBindingListCore> AList) {
  if (OwnsTree())
    static_cast<TBindingElementList*>(FModel->Entries[static_cast<size_t>(AEntry)].Element)->SetList(std::move(AList));
  else
    RareSlots().Lists[static_cast<size_t>(AEntry)] = std::move(AList);
}

void TXmlBinding::SetBindingClass(std::string_view AName, const TXmlBindingClass& AClass) {
  // Unregistered names throw, and messages use the local name.
  int32_t index = RegisteredElement(AName, false);
  if (OwnsTree())
    FModel->Entries[static_cast<size_t>(index)].Element->SetBindingClass(&AClass);
  else
    RareSlots().Classes[static_cast<size_t>(index)] = &AClass;
}

std::string TXmlBinding::NameForMessage(bool AQualified) const {
  // Messages use the node's name while bound, else the absent name: "ns:item" gives "item" when
  // not qualified.
  if (FNode) return AQualified ? FNode->Name() : FNode->LocalName();
  return AQualified ? AbsentName() : std::string(LocalPartOf(AbsentName()));
}

bool TXmlBinding::ContainBinding(std::string_view AElementName) const {
  // False, rather than an exception, when there is no model.
  return FModel && FModel->Find(AElementName) >= 0;
}

// ---- navigation ---------------------------------------------------------------------------------

TOrderOfTags* TXmlBinding::ContextOrderOfTags() {
  // Null when no owner was recorded; Node then appends at the end.
  if (!FExtra || !FExtra->HasContextOwner) return nullptr;
  std::shared_ptr<TXmlBinding> owner = FExtra->ContextOwner.lock();
  // The owner is held weakly; once it has gone, asking for its order throws.
  if (!owner) throw EBindingException("The parent binding of " + Quoted(FExtra->Name) + " no longer exists");
  // The owner's order of tags may be built at this point.
  return &owner->GetOrderOfTags();
}

std::shared_ptr<IXmlNode> TXmlBinding::Node() {
  // Returns the node as it stands when already bound, or when absent with no parent node to create
  // under; the latter gives null.
  if (FNode || !FExtra || !FExtra->ParentNode) return FNode;
  // Asked before the sibling search, so a gone owner throws even when a matching sibling exists.
  TOrderOfTags* order = ContextOrderOfTags();
  const std::shared_ptr<IXmlNode>& parentNode = FExtra->ParentNode;
  const std::string& name = FExtra->Name;
  // Set on children that Binding made absent: a matching element may have been added since, so the
  // first sibling with the same local name is adopted instead of creating a second.
  if (FExtra->FindBeforeCreating && parentNode->HasChildNodes()) {
    const TXmlNodeList& siblings = parentNode->ChildNodes();
    const std::string_view local = LocalPartOf(name);
    for (int i = 0; i < siblings.Count(); ++i) {
      IXmlNode* sibling = siblings.At(i);
      if (!sibling->IsTagNode()) continue;
      const TXmlNode* own = sibling->OwnNode();
      if (own ? LocalPartOf(own->NameRef()) == local : sibling->LocalName() == local) {
        FNode = siblings.Get(i);
        return FNode;
      }
    }
  }
  // Created by a read: implicit until something is written into it, so the writer leaves it out.
  auto node = TXmlTagNode::Create(parentNode, CreatedElementName(parentNode, name));
  node->SetImplicit(true);
  TXmlNodeList& siblings = parentNode->ChildNodes();
  // Placed where the owner's order of tags puts this name, or appended without one; the order then
  // advances so the next element of the same name goes after this one.
  siblings.Insert(order ? order->NextOrder(name) : siblings.Count(), node);
  if (order) order->UpdateNextOrder(name);
  // The parent keeps any text of its own while the new element is implicit: a read never changes
  // what the document writes. Once something is written into the element, the parent drops it.
  FNode = node;
  return FNode;
}

void TXmlBinding::ReleaseChildBindings() {
  // List views are dropped in every case.
  if (FExtra) FExtra->BindingLists.clear();
  if (!FModel) return;
  // With an owned tree, instances and lists are cleared on the elements; their classes stay.
  if (OwnsTree()) {
    for (const TContentModel::TEntry& entry : FModel->Entries) {
      if (entry.Kind == TContentModel::TKind::Single)
        static_cast<TBindingSingleElement*>(entry.Element)->SetBindingInstance(nullptr);
      else if (entry.Kind == TContentModel::TKind::List)
        static_cast<TBindingElementList*>(entry.Element)->SetList(nullptr);
    }
    return;
  }
  if (!FSlots) return;
  // Re-pointed classes and learnt positions stay: they are this binding's own.
  for (size_t i = 0; i < FSlots->Count; ++i) FSlots->Entries[i].Instance.reset();
  // Lists exist in the slots only if their rare part was ever made.
  if (FSlots->RareEntries)
    for (size_t i = 0; i < FSlots->Count; ++i) FSlots->RareEntries->Lists[i].reset();
}

std::shared_ptr<IXmlBinding> TXmlBinding::Binding(std::string_view AName) {
  // Unknown names throw; a list entry gives null, which SimpleBinding turns into an error.
  int32_t index = RegisteredElement(AName, false);
  if (FModel->Entries[static_cast<size_t>(index)].Kind != TContentModel::TKind::Single) return nullptr;
  // A cached child is returned, so each entry yields one child binding per parent.
  if (const auto& instance = EntryInstance(index)) return instance;
  if (!FNode) Node();  // creates this element when it is absent and creatable
  const std::shared_ptr<IXmlNode>& node = FNode;
  // When this binding still has no node after Node(), the child is absent with no parent node
  // either.
  std::shared_ptr<IXmlNode> found = node ? ChildOfEntry(*node, index, LocalPartOf(AName)) : nullptr;
  std::shared_ptr<TXmlBinding> self = shared_from_this();
  // The class may be re-pointed for this object.
  const TXmlBindingClass& cls = *EntryClass(index);
  // As Create and CreateAbsent do, without their checks: the child found is an element, and this
  // binding binds `node`.
  std::shared_ptr<TXmlBinding> child = MakeObject(cls);
  child->FParentBinding = self;
  const bool present = found != nullptr;
  if (present) {
    child->FNode = std::move(found);
  } else {
    TExtra& extra = child->Extra();
    // The element it may create later is named after the local part of the name asked.
    extra.Name = AName;
    extra.ParentNode = node;
    // A context owner only when there is a parent node for its order to place the element in.
    if (node) {
      extra.ContextOwner = self;
      extra.HasContextOwner = true;
    }
  }
  child->Complete(cls);
  // Set after Complete: from then on, the child's Node() first looks for an existing sibling
  // before creating one.
  if (!present) child->FExtra->FindBeforeCreating = true;
  // Stored, so the next call for this name returns the same child.
  SetEntryInstance(index, child);
  return child;
}

std::shared_ptr<IXmlNode> TXmlBinding::ChildOfEntry(IXmlNode& ANode, int32_t AEntry, std::string_view ALocalName) {
  // No children gives null without allocating slots.
  if (!ANode.HasChildNodes()) return nullptr;
  const TXmlNodeList& children = ANode.ChildNodes();
  if (!FSlots) FSlots = TSlots::Make(FModel->Entries.size());
  TSlots& slots = *FSlots;
  // Learnt positions hold for one child list at one version; any change restarts the scan at the
  // first child and forgets every entry's position.
  if (slots.ChildList != &children || slots.Version != children.Version()) {
    slots.ChildList = &children;
    slots.Version = children.Version();
    slots.Scanned = 0;
    for (size_t i = 0; i < FModel->Entries.size(); ++i) slots.Entries[i].FirstChild = -1;
  }
  int32_t& first = slots.Entries[static_cast<size_t>(AEntry)].FirstChild;
  // A known position is returned without scanning.
  if (first >= 0) return children.Get(first);
  // Record every child passed on the way, so that a later look-up of one of them costs nothing. The
  // children are looked at in place; only the one found is handed out.
  int32_t count = children.Count();
  // Scanning resumes where an earlier call stopped. With children a, text, b, a: asking "b"
  // records a's entry at 0, skips 1, matches 2 and stops with Scanned 3; asking "a" then returns
  // child 0 at once; asking "c" scans child 3, finds a already recorded, and ends.
  while (slots.Scanned < count) {
    int32_t at = slots.Scanned++;
    IXmlNode* child = children.At(at);
    if (!child->IsTagNode()) continue;
    std::string_view local;
    std::string name;
    // The node's own name is viewed in place; otherwise the local name is copied into `name`,
    // which keeps `local` valid.
    if (const TXmlNode* own = child->OwnNode()) {
      local = LocalPartOf(own->NameRef());
    } else {
      name = child->LocalName();
      local = name;
    }
    // The match is on the local name asked, not on the model's keys.
    if (local == ALocalName) {
      first = at;
      return children.Get(at);
    }
    const int32_t key = FModel->FindKey(local);
    // Another entry's child records only its first position; later children of that name do not
    // overwrite it.
    if (key >= 0) {
      int32_t& other = slots.Entries[static_cast<size_t>(key)].FirstChild;
      if (other < 0) other = at;
    }
  }
  // Not found: the entry keeps -1, and once every child is scanned, later asks return null without
  // scanning.
  return nullptr;
}

std::shared_ptr<IXmlBinding> TXmlBinding::SimpleBinding(std::string_view AName) {
  // Binding throws for unknown names, so null here means a list entry.
  std::shared_ptr<IXmlBinding> child = Binding(AName);
  if (!child)
    throw EBindingException("Node " + Quoted(AName) + " of " + Quoted(NameForMessage(false)) +
                            " is a repeated element");
  return child;
}

TOrderOfTags& TXmlBinding::GetOrderOfTags() {
  // Built on first need from this binding's node, which Node() may create as an implicit element,
  // and the model's names in declaration order; with no model there are no names.
  if (!FExtra || !FExtra->OrderOfTags) {
    std::shared_ptr<IXmlNode> node = Node();
    static const std::vector<std::string> none;
    auto order = std::make_unique<TOrderOfTags>(node, FModel ? FModel->Names : none, false);
    Extra().OrderOfTags = std::move(order);
  }
  return *FExtra->OrderOfTags;
}

// ---- lists --------------------------------------------------------------------------------------

int32_t TXmlBinding::ListEntry(std::string_view AName) {
  int32_t index = RegisteredElement(AName, true);
  // A registered name that is not a list throws; here messages use the qualified name, unlike
  // Binding.
  if (FModel->Entries[static_cast<size_t>(index)].Kind != TContentModel::TKind::List)
    throw EBindingException("Node " + Quoted(AName) + " of " + Quoted(NameForMessage(true)) +
                            " is not a repeated element");
  return index;
}

std::shared_ptr<TXmlBindingListCore> TXmlBinding::ListCore(int32_t AEntry) {
  // Built once per entry, then cached.
  if (const auto& list = EntryList(AEntry)) return list;
  // May create this element when it is absent.
  std::shared_ptr<IXmlNode> node = Node();
  std::shared_ptr<TXmlBinding> self = shared_from_this();
  std::string name(FModel->Entries[static_cast<size_t>(AEntry)].Name);
  const TXmlBindingClass* cls = EntryClass(AEntry);
  std::vector<std::shared_ptr<IXmlBinding>> items;
  if (node && node->HasChildNodes()) {
    std::string_view local = LocalPartOf(name);
    const std::shared_ptr<IXmlBinding> parent = self;  // converted once, not per item
    // Each existing child with the entry's local name becomes a binding of the entry's current
    // class, in document order; with no node the list starts empty.
    for (const auto& child : node->ChildNodes())
      if (IsElementNamed(*child, local)) items.push_back(Create(*cls, child, parent));
  }
  auto core = std::make_shared<TXmlBindingListCore>(std::move(name), node, cls, self, std::move(items));
  SetEntryList(AEntry, core);
  return core;
}

TXmlBinding::TListSlot TXmlBinding::ListSlot(std::string_view AName, const std::type_info& AType) {
  int32_t entry = ListEntry(AName);
  std::type_index type(AType);
  std::vector<TListView>& views = Extra().BindingLists;
  for (TListView& view : views)
    if (view.Entry == entry && view.Type == type) return {&view.View, view.View ? nullptr : ListCore(entry)};
  std::shared_ptr<TXmlBindingListCore> core = ListCore(entry);
  // The returned pointer points into BindingLists, so it stays valid until another view is added
  // or the views are cleared, as SetContentList and ReleaseChildBindings do.
  views.push_back({entry, type, nullptr});
  return {&views.back().View, std::move(core)};
}


std::shared_ptr<IXmlBindingList> TXmlBinding::AdoptList(IXmlBindingList* AList) {
  // Deletes with plain delete when the last owner goes, for lists allocated with new.
  return std::shared_ptr<IXmlBindingList>(AList, [](IXmlBindingList* list) { delete list; });
}

std::shared_ptr<IXmlBindingSimpleList<std::string>> TXmlBinding::BindingSimpleList(std::string_view AName) {
  // A new wrapper on each call, over the one cached core, so wrappers for the same name share
  // items.
  return std::make_shared<TXmlBindingSimpleList>(ListCore(ListEntry(AName)));
}

std::shared_ptr<IXmlBindingSimpleList<std::string>> TXmlBinding::InexistentSimpleList() {
  // A list tied to no element.
  return std::make_shared<TInexistentBindingSimpleList>();
}

std::shared_ptr<IXmlBinding> TXmlBinding::InexistentBinding(const std::string& AName) {
  // A binding of kTInexistentNodeBinding given only the name.
  return TInexistentNodeBinding::Create(AName);
}

// ---- absent bindings ----------------------------------------------------------------------------

TInexistentNodeBinding::TInexistentNodeBinding(std::string AName) : TXmlBinding(std::move(AName)) {}

std::shared_ptr<TInexistentNodeBinding> TInexistentNodeBinding::Create(const std::string& AName) {
  // Builds through Construct with the inexistent-node class record and the name, which the
  // constructor keeps as the absent name.
  return Construct<TInexistentNodeBinding>(kTInexistentNodeBinding, AName);
}

}  // namespace vexo::xml
