#include "xml/scanner.h"

#include <vector>

namespace vexo::xml {

TXmlMappingScanner::TXmlMappingScanner(std::shared_ptr<IXmlNode> Node) : FNode(std::move(Node)) {}

void TXmlMappingScanner::Scan(const TProcScan& Proc) {
  // The order of NextNode bounded by the start node, walked by index so that an element with
  // thousands of children is not searched once per child, and without recursion. Each frame holds
  // its node, so a Proc that drops part of the tree cannot pull a list from under the walk.
  struct Frame {
    std::shared_ptr<IXmlNode> owner;
    int next;
  };
  std::vector<Frame> stack;
  std::shared_ptr<IXmlNode> node = FNode;
  while (node) {
    bool stop = false;
    Proc(node, stop);
    if (stop) return;
    if (node->HasChildNodes()) stack.push_back({node, 0});
    node = nullptr;
    while (!stack.empty()) {
      Frame& top = stack.back();
      TXmlNodeList& children = top.owner->ChildNodes();
      if (top.next < children.Count()) {
        node = children.Get(top.next++);
        break;
      }
      stack.pop_back();
    }
  }
}

void TXmlMappingScanner::Scan(const std::shared_ptr<IXmlNode>& Node, const TProcScan& Proc) {
  TXmlMappingScanner(Node).Scan(Proc);
}

}  // namespace vexo::xml
