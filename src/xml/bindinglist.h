// The typed surface of the bindings: the binding interface every model interface extends, the
// value handle Node<T> of a text-only element, and the lists of repeated elements.
//
// This header is what the TISS model interfaces need; the machinery that makes bindings (content
// models, element order, binding classes) is in binding.h. The list templates are thin: each
// typed list wraps one TXmlBindingListCore, which holds the item bindings as IXmlBinding and does
// all the work, so a new item interface costs one small vtable.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "xml/datetime.h"

namespace vexo::xml {

class IXmlNode;
class TXmlBinding;
struct TXmlBindingClass;

// One element bound to a typed object. Interfaces of the model derive from it virtually
// (`class IGuiaTiss : public virtual IXmlBinding`), so one binding can offer several of them.
class IXmlBinding {
public:
  virtual ~IXmlBinding() = default;
  // The bound element; a binding whose element is absent but creatable creates it first.
  virtual std::shared_ptr<IXmlNode> Node() = 0;
  // Whether the element exists. Never creates anything.
  virtual bool HasNode() const = 0;
  // The element when it exists, for a read that keeps no reference to it; null when the
  // implementation does not say (ask Node then). Never creates anything.
  virtual IXmlNode* PresentNode() const { return nullptr; }
  // Whether this binding stands for an element the version lacks (reading or writing through it raises).
  virtual bool IsInexistent() const { return false; }
};

// The interface to a binding as T, or null for a null binding. A binding that does not offer T
// raises vexo::EInvalidCast.
template <class T>
std::shared_ptr<T> BindingAs(const std::shared_ptr<IXmlBinding>& ABinding);

// ---- Node<T> -----------------------------------------------------------------------------------

// TDate, TTime and double are one C++ type (day counts in a double), so the template argument of
// a handle names the kind: Node<TDateKind>, Node<TTimeKind>, Node<TDoubleKind>. Node<double> is
// refused at compile time so that a Node<TDate> written by habit cannot read a date as a number.
struct TDateKind {};
struct TTimeKind {};
struct TDoubleKind {};

template <class T>
struct TNodeValue {
  using Type = T;
};
template <>
struct TNodeValue<TDateKind> {
  using Type = TDate;
};
template <>
struct TNodeValue<TTimeKind> {
  using Type = TTime;
};
template <>
struct TNodeValue<TDoubleKind> {
  using Type = double;
};

// The handle of one text-only element: a small value, copied freely, that reads and writes the
// element's text as a T. It caches nothing: every read goes to the tree. Instances exist for
// std::string, int32_t, bool, TDateKind, TTimeKind and TDoubleKind.
// Inside a class derived from IXmlBinding the name `Node` is the member function, so interfaces and
// shapes spell the handle with its namespace: `virtual xml::Node<std::string> NumeroLote() = 0;`.
template <class T>
class Node {
  static_assert(!std::is_same_v<T, double>,
                "TDate, TTime and double are one type: write Node<TDateKind>, Node<TTimeKind> or Node<TDoubleKind>");

public:
  using ValueType = typename TNodeValue<T>::Type;

  Node() = default;
  // AName is the element name as the accessor was called with it ("ans:numeroLote"), or for an
  // element the version lacks the name of the model operation ("CoberturaEspecial").
  Node(std::shared_ptr<IXmlBinding> ABinding, std::string AName)
      : FBinding(std::move(ABinding)), FOwnName(std::move(AName)) {}
  // With a name that lives as long as the program (a literal, a name of the constant tables of
  // the versions): kept as the pointer, so a handle costs no string.
  Node(std::shared_ptr<IXmlBinding> ABinding, const char* AStaticName)
      : FBinding(std::move(ABinding)), FStaticName(AStaticName) {}

  // The element, created first when it is absent and creatable; null for an element the version
  // lacks.
  std::shared_ptr<IXmlNode> GetNode() const;
  bool HasNode() const;
  // The value; creates the element (empty) when it is absent and creatable. A text that does not
  // convert reads as the default of T. Raises EInexistentBinding for an element the version lacks.
  ValueType Value() const;
  // Value when the element exists, otherwise the default of T; never touches the tree.
  ValueType ValueOrDefault() const;
  // Writes the text (creating the element at its schema position); the element becomes explicit.
  // Raises EInexistentBinding for an element the version lacks, writing nothing.
  void SetValue(const ValueType& AValue) const;
  // A handle used where a value is expected is ValueOrDefault: it never creates nor raises.
  operator ValueType() const { return ValueOrDefault(); }

  const std::shared_ptr<IXmlBinding>& Binding() const { return FBinding; }
  std::string Name() const { return FStaticName ? std::string(FStaticName) : FOwnName; }

private:
  std::shared_ptr<IXmlBinding> FBinding;
  const char* FStaticName = nullptr;
  std::string FOwnName;  // when the name is not static
};

extern template class Node<std::string>;

// The value of an element that exists, as Value reads it, as one text to share: a long text read from
// a file is the tree's own, not a copy of it.
std::shared_ptr<const std::string> SharedValueOf(const Node<std::string>& AHandle);
extern template class Node<int32_t>;
extern template class Node<bool>;
extern template class Node<TDateKind>;
extern template class Node<TTimeKind>;
extern template class Node<TDoubleKind>;

// ---- lists -------------------------------------------------------------------------------------

// Common base of the list interfaces.
class IXmlBindingList {
public:
  virtual ~IXmlBindingList() = default;
};

// The occurrences of a repeated element that has a binding class, seen as T.
template <class T>
class IXmlBindingComplexList : public IXmlBindingList {
public:
  virtual int32_t Count() = 0;
  // A new item at the end, its element created (explicit) after the last occurrence or at the
  // element's schema position.
  virtual std::shared_ptr<T> Add() = 0;
  // Raises vexo::EListIndexOutOfBounds outside 0..Count-1.
  virtual void Delete(int32_t Index) = 0;
  // An item that is not in the list changes nothing.
  virtual void Remove(const std::shared_ptr<T>& Item) = 0;
  // Raises vexo::EListIndexOutOfBounds outside 0..Count-1.
  virtual std::shared_ptr<T> GetItem(int32_t Index) = 0;
  // A copy of the items; later changes to the list do not show in it.
  virtual std::vector<std::shared_ptr<T>> AsReadOnlyList() = 0;
};

// The occurrences of a repeated text-only element as Node<T> handles (T = std::string only).
template <class T>
class IXmlBindingSimpleList : public IXmlBindingList {
public:
  virtual int32_t Count() = 0;
  virtual Node<T> Add() = 0;
  virtual void Delete(int32_t Index) = 0;
  virtual void Remove(const Node<T>& Item) = 0;
  virtual Node<T> GetItem(int32_t Index) = 0;
  virtual std::vector<Node<T>> AsReadOnlyList() = 0;
};

// The untyped list of one repeated element of one parent binding. There is one per content-model
// entry: every typed view of that entry, whatever spelling of the name asked for it, shares it.
// The tree, the items and the parent's order of tags change together through Add, Delete and
// Remove. It holds the parent binding weakly; Add, Delete and Remove raise EBindingException once
// the parent binding is gone.
class TXmlBindingListCore {
public:
  TXmlBindingListCore(std::string AName, std::shared_ptr<IXmlNode> AParentNode, const TXmlBindingClass* ABindingClass,
                      const std::shared_ptr<TXmlBinding>& AParentBinding,
                      std::vector<std::shared_ptr<IXmlBinding>> AItems);

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  std::shared_ptr<IXmlBinding> Add();
  void Delete(int32_t Index);
  void Remove(const std::shared_ptr<IXmlBinding>& Item);
  const std::shared_ptr<IXmlBinding>& GetItem(int32_t Index) const;
  const std::vector<std::shared_ptr<IXmlBinding>>& Items() const { return FItems; }
  // Changes at every Add and removal, so that a view can tell whether what it made of the items still holds.
  uint64_t Version() const { return FVersion; }
  // The name as registered, prefix included; a new element takes its local part under the parent
  // element's prefix (CreatedElementName).
  const std::string& Name() const { return FName; }
  const TXmlBindingClass* BindingClass() const { return FBindingClass; }
  const std::shared_ptr<IXmlNode>& ParentNode() const { return FParentNode; }

private:
  std::shared_ptr<TXmlBinding> LockParent() const;
  void RemoveAt(size_t index);

  std::weak_ptr<TXmlBinding> FParentBinding;
  std::string FName;
  std::shared_ptr<IXmlNode> FParentNode;
  const TXmlBindingClass* FBindingClass;
  std::vector<std::shared_ptr<IXmlBinding>> FItems;
  uint64_t FVersion = 0;
};

// The typed view of a list core. Every view type is instantiated once per item interface by the
// version units, so it keeps to one-line forwarders: the work is in the core. A header that
// declares an item interface may add `extern template class TXmlBindingComplexList<IGuia>;` and
// instantiate it in one source file, so the version units do not each compile it again.
template <class T>
class TXmlBindingComplexList final : public IXmlBindingComplexList<T> {
public:
  explicit TXmlBindingComplexList(std::shared_ptr<TXmlBindingListCore> ACore) : FCore(std::move(ACore)) {}
  int32_t Count() override { return FCore->Count(); }
  std::shared_ptr<T> Add() override { return BindingAs<T>(FCore->Add()); }
  void Delete(int32_t Index) override { FCore->Delete(Index); }
  void Remove(const std::shared_ptr<T>& Item) override { FCore->Remove(Item); }
  std::shared_ptr<T> GetItem(int32_t Index) override { return BindingAs<T>(FCore->GetItem(Index)); }
  std::vector<std::shared_ptr<T>> AsReadOnlyList() override {
    // Rules walk the same list many times: the items are cast once per state of the list.
    if (!FCastValid || FCastVersion != FCore->Version()) {
      const auto& source = FCore->Items();
      std::vector<std::shared_ptr<T>> items(source.size());
      for (size_t i = 0; i < source.size(); ++i) items[i] = BindingAs<T>(source[i]);
      FCast = std::move(items);
      FCastVersion = FCore->Version();
      FCastValid = true;
    }
    return FCast;
  }
  const std::shared_ptr<TXmlBindingListCore>& Core() const { return FCore; }

private:
  std::shared_ptr<TXmlBindingListCore> FCore;
  std::vector<std::shared_ptr<T>> FCast;
  uint64_t FCastVersion = 0;
  bool FCastValid = false;
};

// Raises vexo::EListIndexOutOfBounds for the index; every index is outside an empty list.
[[noreturn]] void ThrowListIndexOutOfBounds(int32_t Index);

// The list of an element the version lacks: always empty. Add returns null and changes nothing.
template <class T>
class TInexistentBindingComplexList final : public IXmlBindingComplexList<T> {
public:
  int32_t Count() override { return 0; }
  std::shared_ptr<T> Add() override { return nullptr; }
  void Delete(int32_t) override {}
  void Remove(const std::shared_ptr<T>&) override {}
  std::shared_ptr<T> GetItem(int32_t Index) override { ThrowListIndexOutOfBounds(Index); }
  std::vector<std::shared_ptr<T>> AsReadOnlyList() override { return {}; }
};

// Items are handles named after their element's qualified name; the list underneath is the
// parent's cached one, so a new wrapper at each request sees the same items.
class TXmlBindingSimpleList : public IXmlBindingSimpleList<std::string> {
public:
  explicit TXmlBindingSimpleList(std::shared_ptr<TXmlBindingListCore> ACore) : FCore(std::move(ACore)) {}
  int32_t Count() override;
  Node<std::string> Add() override;
  void Delete(int32_t Index) override;
  // Removes the item whose element is the handle's element; nothing when there is none.
  void Remove(const Node<std::string>& Item) override;
  Node<std::string> GetItem(int32_t Index) override;
  std::vector<Node<std::string>> AsReadOnlyList() override;

private:
  std::shared_ptr<TXmlBindingListCore> FCore;
};

// The simple list of an element the version lacks: always empty. Add gives a handle of an
// element the version lacks (reading or writing it raises EInexistentBinding).
class TInexistentBindingSimpleList final : public IXmlBindingSimpleList<std::string> {
public:
  int32_t Count() override { return 0; }
  Node<std::string> Add() override;
  void Delete(int32_t) override {}
  void Remove(const Node<std::string>&) override {}
  Node<std::string> GetItem(int32_t Index) override { ThrowListIndexOutOfBounds(Index); }
  std::vector<Node<std::string>> AsReadOnlyList() override { return {}; }
};

// ---- casts -------------------------------------------------------------------------------------

[[noreturn]] void ThrowBindingCast(const IXmlBinding& ABinding, const std::type_info& AWanted);

template <class T>
std::shared_ptr<T> BindingAs(const std::shared_ptr<IXmlBinding>& ABinding) {
  if constexpr (std::is_same_v<T, IXmlBinding>) {
    return ABinding;
  } else {
    if (!ABinding) return nullptr;
    auto result = std::dynamic_pointer_cast<T>(ABinding);
    if (!result) ThrowBindingCast(*ABinding, typeid(T));
    return result;
  }
}

}  // namespace vexo::xml
