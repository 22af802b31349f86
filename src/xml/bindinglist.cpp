/*
 * Implements the value handle Node<T> and the lists of repeated elements. A handle reads an
 * existing element in place and goes through the binding's Node, which may create the element,
 * only when it is absent; a binding that is null or inexistent raises instead. Values become text
 * through Text overloads picked by the kind's tag type, since TDate, TTime and double are one C++
 * type. TXmlBindingListCore keeps its items, the parent element's children and the parent
 * binding's order of tags in step, and bumps a version at each change. TXmlBindingSimpleList wraps
 * each core item in a Node<std::string> handle.
 */
#include "xml/bindinglist.h"

#include <cxxabi.h>

#include <cstdlib>

#include "xml/binding.h"
#include "xml/node.h"
#include "xml/utils.h"

namespace vexo::xml {

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Demangled(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, so std::free releases it; on a nonzero status the
  // mangled name is returned as it is.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// A null binding counts as inexistent, so Value and SetValue raise instead of dereferencing it.
bool IsInexistent(const std::shared_ptr<IXmlBinding>& binding) { return !binding || binding->IsInexistent(); }

// The value of an element as T; a text that does not convert is the default of T.
template <class T>
typename Node<T>::ValueType Read(IXmlNode& node);

template <>
std::string Read<std::string>(IXmlNode& node) {
  // Returned as read, not copied again through a conditional: a value may be megabytes long.
  std::string value;
  // When the typed read fails, the element's raw text is the value.
  if (node.TryGetValue(value)) return value;
  return node.Text();
}

}  // namespace

std::shared_ptr<const std::string> SharedValueOf(const Node<std::string>& AHandle) {
  // HasNode is checked first because GetNode could create an absent element.
  if (std::shared_ptr<IXmlNode> node = AHandle.HasNode() ? AHandle.GetNode() : nullptr)
    if (auto* tag = dynamic_cast<TXmlTagNode*>(node->OwnNode()))
      if (std::shared_ptr<const std::string> kept = tag->SharedReadText()) return kept;
  // Used when the text is not the tree's own kept read text: the value is copied into a new shared
  // string.
  return std::make_shared<const std::string>(AHandle.Value());
}

namespace {

template <>
int32_t Read<int32_t>(IXmlNode& node) {
  int32_t value = 0;
  return node.TryGetValue(value) ? value : 0;
}

template <>
bool Read<bool>(IXmlNode& node) {
  bool value = false;
  return node.TryGetValue(value) ? value : false;
}

template <>
double Read<TDoubleKind>(IXmlNode& node) {
  double value = 0;
  return node.TryGetValue(value) ? value : 0.0;
}

template <>
TDate Read<TDateKind>(IXmlNode& node) {
  TDate value = 0;
  // A text that is not a date reads as 0.
  if (!node.TryGetDate(value)) return 0;
  // The calendar day alone, whatever time of day the text carried.
  int year, month, day;
  // Decoding to year, month and day and encoding back drops the time part of the day count.
  DecodeDate(value, year, month, day);
  return EncodeDate(year, month, day);
}

template <>
TTime Read<TTimeKind>(IXmlNode& node) {
  TTime value = 0;
  if (!node.TryGetTime(value)) return 0;
  // The time of day alone, whatever date the text carried.
  int hour, minute, second, millisecond;
  DecodeTime(value, hour, minute, second, millisecond);
  return EncodeTime(hour, minute, second, millisecond);
}

// The unused pointer parameter only picks the overload: Text(value,
// static_cast<TDateKind*>(nullptr)) formats a date, while the same double with TDoubleKind*
// formats a number.
std::string Text(const std::string& value, std::string*) { return value; }
std::string Text(int32_t value, int32_t*) { return TXmlUtils::IntToStr(value); }
std::string Text(bool value, bool*) { return value ? "true" : "false"; }
std::string Text(double value, TDoubleKind*) { return TXmlUtils::FloatToStr(value); }
std::string Text(TDate value, TDateKind*) { return TXmlUtils::DateToStr(value); }
std::string Text(TTime value, TTimeKind*) { return TXmlUtils::TimeToStr(value); }

}  // namespace

// ---- Node<T> ------------------------------------------------------------------------------------

template <class T>
std::shared_ptr<IXmlNode> Node<T>::GetNode() const {
  // Without a binding the result is null rather than an error.
  return FBinding ? FBinding->Node() : nullptr;
}

template <class T>
bool Node<T>::HasNode() const {
  return FBinding && FBinding->HasNode();
}

template <class T>
typename Node<T>::ValueType Node<T>::Value() const {
  if (IsInexistent(FBinding)) throw EInexistentBinding(Name());
  // An existing element is read in place; only an absent one goes through Node, which creates it.
  if (IXmlNode* present = FBinding->PresentNode()) return present->IsTagNode() ? Read<T>(*present) : ValueType{};
  std::shared_ptr<IXmlNode> node = FBinding->Node();
  if (node && node->IsTagNode()) return Read<T>(*node);
  return ValueType{};
}

template <class T>
typename Node<T>::ValueType Node<T>::ValueOrDefault() const {
  // HasNode never creates, so this never changes the tree; an absent element gives ValueType{}.
  return HasNode() ? Value() : ValueType{};
}

template <class T>
void Node<T>::SetValue(const ValueType& AValue) const {
  if (IsInexistent(FBinding)) throw EInexistentBinding(Name());
  // The text is made before Node is asked, so a conversion that throws leaves no element created.
  std::string text = Text(AValue, static_cast<T*>(nullptr));
  std::shared_ptr<IXmlNode> node = FBinding->Node();
  // An adapter without an element of its own has nowhere to write.
  if (!node) throw EInexistentBinding(Name());
  node->SetText(text);
}

// These match the extern template declarations of the header; a kind missing here fails at link
// time.
template class Node<std::string>;
template class Node<int32_t>;
template class Node<bool>;
template class Node<TDateKind>;
template class Node<TTimeKind>;
template class Node<TDoubleKind>;

// ---- helpers ------------------------------------------------------------------------------------

void ThrowListIndexOutOfBounds(int32_t Index) {
  throw EListIndexOutOfBounds("List index out of bounds (" + std::to_string(Index) + ")");
}

void ThrowBindingCast(const IXmlBinding& ABinding, const std::type_info& AWanted) {
  auto* own = dynamic_cast<const TXmlBinding*>(&ABinding);
  // A TXmlBinding reports its binding class name; any other implementation reports its demangled
  // C++ type.
  std::string name = own ? own->ClassName() : Demangled(typeid(ABinding));
  throw EInvalidCast("Binding class " + Quoted(name) + " does not support " + Demangled(AWanted));
}

// ---- list core ----------------------------------------------------------------------------------

TXmlBindingListCore::TXmlBindingListCore(std::string AName, std::shared_ptr<IXmlNode> AParentNode,
                                         const TXmlBindingClass* ABindingClass,
                                         const std::shared_ptr<TXmlBinding>& AParentBinding,
                                         std::vector<std::shared_ptr<IXmlBinding>> AItems)
    : FParentBinding(AParentBinding),
      FName(std::move(AName)),
      FParentNode(std::move(AParentNode)),
      FBindingClass(ABindingClass),
      FItems(std::move(AItems)) {}

std::shared_ptr<TXmlBinding> TXmlBindingListCore::LockParent() const {
  std::shared_ptr<TXmlBinding> parent = FParentBinding.lock();
  // The list holds the parent weakly, so each change first checks that the parent still lives.
  if (!parent) throw EBindingException("The parent binding of the list " + Quoted(FName) + " no longer exists");
  return parent;
}

const std::shared_ptr<IXmlBinding>& TXmlBindingListCore::GetItem(int32_t Index) const {
  // An empty list rejects every index, 0 included.
  if (Index < 0 || Index >= Count()) ThrowListIndexOutOfBounds(Index);
  return FItems[static_cast<size_t>(Index)];
}

// Order matters: the binding is made before its element enters the tree, the element goes in at
// the parent's next position for this name, and only then does that position advance.
std::shared_ptr<IXmlBinding> TXmlBindingListCore::Add() {
  std::shared_ptr<TXmlBinding> parent = LockParent();
  if (!FParentNode) throw EBindingException("Node " + Quoted(FName) + " has no parent element to be added to");
  TOrderOfTags& order = parent->GetOrderOfTags();
  // Explicit: inserting it marks its implicit ancestors explicit too.
  auto node = TXmlTagNode::Create(FParentNode, CreatedElementName(FParentNode, FName));
  // The item is complete (AfterConstruction run) before its element enters the tree.
  std::shared_ptr<IXmlBinding> item = TXmlBinding::Create(*FBindingClass, node, parent);
  FParentNode->ChildNodes().Insert(order.NextOrder(FName), node);
  order.UpdateNextOrder(FName);
  FItems.push_back(item);
  // A new version makes typed views recast their cached items.
  ++FVersion;
  return item;
}

void TXmlBindingListCore::RemoveAt(size_t index) {
  std::shared_ptr<TXmlBinding> parent = LockParent();
  // Counted before the removal, so a first count does not see the tree without the node.
  TOrderOfTags& order = parent->GetOrderOfTags();
  // The item is kept alive here so its node can still be reached after it leaves FItems.
  std::shared_ptr<IXmlBinding> item = FItems[index];
  FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(index));
  ++FVersion;
  std::shared_ptr<IXmlNode> node = item->HasNode() ? item->Node() : nullptr;
  // Only a node that was really there moves the order: one removed by other means leaves it alone.
  if (node && FParentNode && FParentNode->ChildNodes().Remove(node) >= 0) order.DecreaseOrder(node->Name());
}

void TXmlBindingListCore::Delete(int32_t Index) {
  // Called only for its bounds check, which raises before anything is removed.
  GetItem(Index);
  RemoveAt(static_cast<size_t>(Index));
}

void TXmlBindingListCore::Remove(const std::shared_ptr<IXmlBinding>& Item) {
  // Items match by pointer identity; only the first match is removed, and no match does nothing.
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i] == Item) {
      RemoveAt(i);
      return;
    }
}

// ---- simple lists -------------------------------------------------------------------------------

namespace {

Node<std::string> Handle(const std::shared_ptr<IXmlBinding>& item) {
  // An item without an element gets an empty name.
  std::string name = item->HasNode() ? item->Node()->Name() : std::string();
  return Node<std::string>(item, std::move(name));
}

}  // namespace

int32_t TXmlBindingSimpleList::Count() { return FCore->Count(); }

Node<std::string> TXmlBindingSimpleList::Add() { return Handle(FCore->Add()); }

void TXmlBindingSimpleList::Delete(int32_t Index) { FCore->Delete(Index); }

void TXmlBindingSimpleList::Remove(const Node<std::string>& Item) {
  // A handle without an element cannot match any item.
  if (!Item.HasNode()) return;
  std::shared_ptr<IXmlNode> node = Item.Binding()->Node();
  for (int32_t i = 0; i < FCore->Count(); ++i) {
    const auto& item = FCore->GetItem(i);
    // Matching by element rather than by binding lets a handle made by an earlier GetItem or Add
    // remove its item.
    if (item->HasNode() && item->Node() == node) {
      FCore->Delete(i);
      return;
    }
  }
}

Node<std::string> TXmlBindingSimpleList::GetItem(int32_t Index) { return Handle(FCore->GetItem(Index)); }

std::vector<Node<std::string>> TXmlBindingSimpleList::AsReadOnlyList() {
  // The handles are rebuilt at each call, so the vector does not follow later changes to the list.
  std::vector<Node<std::string>> items;
  items.reserve(FCore->Items().size());
  for (const auto& item : FCore->Items()) items.push_back(Handle(item));
  return items;
}

Node<std::string> TInexistentBindingSimpleList::Add() {
  // The inexistent binding makes every Value or SetValue on this handle raise EInexistentBinding.
  return Node<std::string>(TInexistentNodeBinding::Create(""), "");
}

}  // namespace vexo::xml
