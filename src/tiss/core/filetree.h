// Look-ups over the own node tree that see the file as written: elements that reads through the
// bindings created (implicit, left out when the tree is written) are not part of it, and nothing is
// ever created.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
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

// Told each element below ANode with its qualified name ("prefix:local" as written); true ends the walk.
using TElementVisit = std::function<bool(const std::shared_ptr<xml::IXmlNode>& AElement, std::string_view AName)>;

// Walks the elements below ANode (never ANode itself) in document order until AVisit returns true, and
// gives that element; null when the walk ends without, or ANode is null.
std::shared_ptr<xml::IXmlNode> FindDescendant(const std::shared_ptr<xml::IXmlNode>& ANode, const TElementVisit& AVisit);

// The first descendant element whose qualified name ends with / contains AName, compared exactly and
// case-sensitively (so any prefix is accepted); null when there is none.
std::shared_ptr<xml::IXmlNode> DescendantEndingWith(const std::shared_ptr<xml::IXmlNode>& ANode, std::string_view AName);
std::shared_ptr<xml::IXmlNode> DescendantContaining(const std::shared_ptr<xml::IXmlNode>& ANode, std::string_view AName);

// The text of an element as an XML parser reads the file back: every line break (CR LF, CR or LF, which
// the tree keeps in the file's own style) as LF. Empty for a null node or an element without text.
std::string ParsedText(const std::shared_ptr<xml::IXmlNode>& ANode);

}  // namespace vexo::tiss::filetree
