// The document-order walk over the own node tree with early stop.
#pragma once

#include <functional>
#include <memory>

#include "xml/node.h"

namespace vexo::xml {

// Called for each node of a walk; setting the flag ends the walk.
using TProcScan = std::function<void(const std::shared_ptr<IXmlNode>& node, bool& stop)>;

class TXmlMappingScanner {
public:
  explicit TXmlMappingScanner(std::shared_ptr<IXmlNode> Node);

  // Visits the start node, then its subtree in document order through the child lists
  // (elements, comments, CDATA sections, processing instructions, the declaration; never the text
  // an element holds), until Proc sets the flag. A null start node is no walk.
  void Scan(const TProcScan& Proc);
  static void Scan(const std::shared_ptr<IXmlNode>& Node, const TProcScan& Proc);

private:
  std::shared_ptr<IXmlNode> FNode;
};

}  // namespace vexo::xml
