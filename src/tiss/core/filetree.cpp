#include "tiss/core/filetree.h"

#include <string>
#include <vector>

#include "xml/xpath.h"

namespace vexo::tiss::filetree {
namespace {

bool IsFileElement(const std::shared_ptr<xml::IXmlNode>& node) { return node->IsTagNode() && !node->IsImplicit(); }

// Child lists are read through the const view so that a node without children gets no empty list.
const xml::TXmlNodeList* ChildrenOf(const std::shared_ptr<xml::IXmlNode>& node) {
  if (auto* own = dynamic_cast<const xml::TXmlNode*>(node.get())) return own->ChildList();
  return node->HasChildNodes() ? &node->ChildNodes() : nullptr;
}

}  // namespace

std::shared_ptr<xml::IXmlNode> Path(const std::shared_ptr<xml::IXmlNode>& ANode,
                                    std::initializer_list<std::string_view> ALocalNames) {
  // A query of no steps, or from a node with no children (which the query would test itself),
  // finds nothing here.
  if (!ANode || ALocalNames.size() == 0 || !ANode->HasChildNodes()) return nullptr;
  auto query = xml::TXmlXPath::Create(ANode);
  for (std::string_view name : ALocalNames) {
    // A name given with a prefix would make the query test the prefix too: local names only.
    if (name.find(':') != std::string_view::npos) return nullptr;
    query->GetNodeName(std::string(name), IsFileElement);
  }
  return query->SelectSingleNode();
}

std::shared_ptr<xml::IXmlNode> Child(const std::shared_ptr<xml::IXmlNode>& ANode, std::string_view ALocalName) {
  return Path(ANode, {ALocalName});
}

std::shared_ptr<xml::IXmlNode> Descendant(const std::shared_ptr<xml::IXmlNode>& ANode, std::string_view ALocalName) {
  if (!ANode) return nullptr;
  struct Frame {
    const xml::TXmlNodeList* list;
    int next;
  };
  std::vector<Frame> stack;
  if (const xml::TXmlNodeList* top = ChildrenOf(ANode)) stack.push_back({top, 0});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next >= frame.list->Count()) {
      stack.pop_back();
      continue;
    }
    const std::shared_ptr<xml::IXmlNode>& node = frame.list->Get(frame.next++);
    // An implicit element holds only implicit ones: its subtree is skipped as a whole.
    if (!IsFileElement(node)) continue;
    if (node->LocalName() == ALocalName) return node;
    if (const xml::TXmlNodeList* children = ChildrenOf(node)) stack.push_back({children, 0});
  }
  return nullptr;
}

}  // namespace vexo::tiss::filetree
