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
  return FindDescendant(ANode, [ALocalName](const std::shared_ptr<xml::IXmlNode>&, std::string_view name) {
    return xml::LocalPartOf(name) == ALocalName;
  });
}

std::shared_ptr<xml::IXmlNode> FindDescendant(const std::shared_ptr<xml::IXmlNode>& ANode, const TElementVisit& AVisit) {
  if (!ANode) return nullptr;
  struct Frame {
    const xml::TXmlNodeList* list;
    int next;
  };
  std::vector<Frame> stack;
  std::string otherName;  // the name of a node of another implementation, which has no NameRef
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
    std::string_view name;
    if (const xml::TXmlNode* own = node->OwnNode()) {
      name = own->NameRef();
    } else {
      otherName = node->Name();
      name = otherName;
    }
    if (AVisit(node, name)) return node;
    if (const xml::TXmlNodeList* children = ChildrenOf(node)) stack.push_back({children, 0});
  }
  return nullptr;
}

std::shared_ptr<xml::IXmlNode> DescendantEndingWith(const std::shared_ptr<xml::IXmlNode>& ANode, std::string_view AName) {
  return FindDescendant(ANode, [AName](const std::shared_ptr<xml::IXmlNode>&, std::string_view name) {
    return name.size() >= AName.size() && name.substr(name.size() - AName.size()) == AName;
  });
}

std::shared_ptr<xml::IXmlNode> DescendantContaining(const std::shared_ptr<xml::IXmlNode>& ANode, std::string_view AName) {
  return FindDescendant(ANode, [AName](const std::shared_ptr<xml::IXmlNode>&, std::string_view name) {
    return name.find(AName) != std::string_view::npos;
  });
}

std::string ParsedText(const std::shared_ptr<xml::IXmlNode>& ANode) {
  if (!ANode) return std::string();
  std::string text = ANode->Text();
  if (text.find('\r') == std::string::npos) return text;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
    } else {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
  }
  return out;
}

}  // namespace vexo::tiss::filetree
