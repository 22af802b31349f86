// Look-ups over the own node tree that see the file as written: elements that reads through the
// bindings created (implicit, left out when the tree is written) are not part of it, and nothing is
// ever created.
#pragma once

#include <initializer_list>
#include <memory>
#include <string_view>

#include "xml/node.h"

namespace vexo::tiss::filetree {

// The first match of a path query of local names (exact, case-sensitive) from ANode, each step among
// the children of the previous step's matches; null when there is none or ANode is null.
std::shared_ptr<xml::IXmlNode> Path(const std::shared_ptr<xml::IXmlNode>& ANode,
                                    std::initializer_list<std::string_view> ALocalNames);

// The first child element of ANode with that local name: Path of one step.
std::shared_ptr<xml::IXmlNode> Child(const std::shared_ptr<xml::IXmlNode>& ANode, std::string_view ALocalName);

// The first descendant element of ANode in document order with that local name; null. Walks the
// tree without recursion.
std::shared_ptr<xml::IXmlNode> Descendant(const std::shared_ptr<xml::IXmlNode>& ANode, std::string_view ALocalName);

}  // namespace vexo::tiss::filetree
