#include <list>
#include <unordered_map>

#include "xml/binding.h"
#include "xml/node.h"

namespace vexo::xml {

namespace {

std::string_view Key(std::string_view name, bool checkNamespace) {
  return checkNamespace ? name : LocalPartOf(name);
}

}  // namespace

TOrderOfTags::TOrderOfTags(const std::shared_ptr<IXmlNode>& ANode, const std::vector<std::string>& AContentList,
                           bool ACheckNamespace)
    : FCheckNamespace(ACheckNamespace) {
  // First pass: every child name without an entry gets one right after the entry of the node before
  // it. A linked list with an index of first entries keeps a file with many unknown names linear.
  std::list<std::string> names(AContentList.begin(), AContentList.end());
  std::unordered_map<std::string_view, std::list<std::string>::iterator> first;
  for (auto it = names.begin(); it != names.end(); ++it) first.emplace(Key(*it, FCheckNamespace), it);

  std::vector<std::string> children;
  if (ANode)
    for (const auto& child : ANode->ChildNodes()) children.push_back(child->Name());
  for (size_t i = 0; i < children.size(); ++i) {
    if (first.count(Key(children[i], FCheckNamespace))) continue;
    auto position = i == 0 ? names.begin() : std::next(first.at(Key(children[i - 1], FCheckNamespace)));
    auto it = names.insert(position, children[i]);
    first.emplace(Key(*it, FCheckNamespace), it);
  }

  FNextOrderOfTags.reserve(names.size());
  for (auto& name : names) FNextOrderOfTags.push_back({std::move(name), 0});

  // Second pass: each child raises its first matching entry and every entry after it, so an entry's
  // order is the number of children whose entry lies at or before it.
  std::unordered_map<std::string_view, size_t> index;
  for (size_t j = 0; j < FNextOrderOfTags.size(); ++j) index.emplace(Key(FNextOrderOfTags[j].Name, FCheckNamespace), j);
  std::vector<int32_t> counts(FNextOrderOfTags.size(), 0);
  for (const auto& name : children) ++counts[index.at(Key(name, FCheckNamespace))];
  int32_t running = 0;
  for (size_t j = 0; j < FNextOrderOfTags.size(); ++j) {
    running += counts[j];
    FNextOrderOfTags[j].Order = running;
  }
}

int TOrderOfTags::FindEntry(std::string_view AName) const {
  std::string_view key = Key(AName, FCheckNamespace);
  for (size_t j = 0; j < FNextOrderOfTags.size(); ++j)
    if (Key(FNextOrderOfTags[j].Name, FCheckNamespace) == key) return static_cast<int>(j);
  return -1;
}

void TOrderOfTags::AddEntry(const std::string& AName, int APosition) {
  TTagOrder entry{AName, FNextOrderOfTags.empty() ? 0 : FNextOrderOfTags.back().Order};
  if (APosition < 0)
    FNextOrderOfTags.push_back(std::move(entry));
  else
    FNextOrderOfTags.insert(FNextOrderOfTags.begin() + APosition, std::move(entry));
}

int32_t TOrderOfTags::NextOrder(const std::string& AName) {
  int found = FindEntry(AName);
  if (found < 0) {
    // Neither the model nor the file knows the name: after all children.
    AddEntry(AName, -1);
    found = static_cast<int>(FNextOrderOfTags.size()) - 1;
  }
  return FNextOrderOfTags[static_cast<size_t>(found)].Order;
}

void TOrderOfTags::Shift(const std::string& AName, int32_t ADelta) {
  int found = FindEntry(AName);
  if (found < 0) return;
  for (size_t j = static_cast<size_t>(found); j < FNextOrderOfTags.size(); ++j) FNextOrderOfTags[j].Order += ADelta;
}

void TOrderOfTags::UpdateNextOrder(const std::string& AName) { Shift(AName, 1); }

void TOrderOfTags::DecreaseOrder(const std::string& AName) { Shift(AName, -1); }

}  // namespace vexo::xml
