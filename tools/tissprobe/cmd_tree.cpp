// tissprobe tree FILE: the node tree read from a file, one node per line in document order.
#include <string>
#include <vector>

#include "probe.h"
#include "xml/builder.h"

namespace {

using vexo::xml::IXmlNode;
using vexo::xml::TXmlNode;

// Formats the node's start and finish as "line:column-line:column", for example "3:5-3:20".
std::string Span(IXmlNode& node) {
  auto& p = node.NodePosition();
  return std::to_string(p.StartLine()) + ":" + std::to_string(p.StartLinePos()) + "-" +
         std::to_string(p.FinishLine()) + ":" + std::to_string(p.FinishLinePos());
}

// One tab-separated line of six fields: id, level, kind, name, span and value, with "-" in any
// field that has nothing to show.
void Line(std::string& out, const std::string& id, int level, const char* kind, const std::string& name,
          const std::string& span, const std::string& value) {
  out += id + "\t" + std::to_string(level) + "\t" + kind + "\t" + name + "\t" + span + "\t" + value + "\n";
}

void Attributes(std::string& out, IXmlNode& node) {
  if (!node.HasAttributes()) return;
  // Attributes have no id or position of their own, so they get "-" and the span "0:0-0:0", one
  // level below the node that holds them.
  for (const auto& a : node.Attributes())
    Line(out, "-", node.Level() + 1, "attribute", a->Name(), "0:0-0:0", tissprobe::Json(a->Value()));
}

void Print(std::string& out, const std::shared_ptr<IXmlNode>& node) {
  const std::string id = std::to_string(node->Id());
  const std::string span = Span(*node);
  if (node->IsDocumentNode()) {
    Line(out, id, node->Level(), "document", "-", span, "-");
  } else if (node->IsTagNode()) {
    Line(out, id, node->Level(), "element", node->Name(), span, "-");
    Attributes(out, *node);
    // An element's text comes from its tag node and is printed right after the attributes, with
    // its own id, level and span; it is "cdata" or "text" by IsCDataSection.
    if (auto text = node->AsTagNode()->TextNode())
      Line(out, std::to_string(text->Id()), text->Level(), text->IsCDataSection() ? "cdata" : "text", "-",
           Span(*text), tissprobe::Json(text->Value()));
  } else if (node->IsTextNode()) {
    Line(out, id, node->Level(), "text", "-", span, tissprobe::Json(node->Text()));
  } else if (node->IsCDataSectionNode()) {
    Line(out, id, node->Level(), "cdata", "-", span, tissprobe::Json(node->Text()));
  } else if (node->IsCommentNode()) {
    Line(out, id, node->Level(), "comment", "-", span, tissprobe::Json(node->Text()));
  } else if (auto* pi = dynamic_cast<vexo::xml::TXmlProcessingInstruction*>(node.get())) {
    Line(out, id, node->Level(), "pi", pi->Target(), span, tissprobe::Json(pi->ProcessingInstruction()));
  } else {
    // Any node none of the tests above matched is printed as a declaration, with its attributes
    // after it.
    Line(out, id, node->Level(), "declaration", "-", span, "-");
    Attributes(out, *node);
  }
}

int Tree(const tissprobe::Args& args) {
  auto parsed = tissprobe::ParseArgs(args, {}, {});
  if (parsed.positional.size() != 1) throw tissprobe::UsageError("usage: tissprobe tree FILE");
  std::string text = tissprobe::ReadInput(parsed.positional[0]);
  auto document = vexo::xml::TXmlMappingBuilder().GetXml(text);
  std::string out;
  // Document order by index over the child lists (no recursion: files may nest deeply).
  struct Frame {
    const vexo::xml::TXmlNodeList* list;
    int next;
  };
  // Each frame holds a child list and the index of its next child still to print.
  std::vector<Frame> stack;
  std::shared_ptr<IXmlNode> node = document;
  for (;;) {
    Print(out, node);
    // Children are pushed before the loop moves on, so a node's subtree is printed before its
    // following siblings.
    if (node->HasChildNodes()) stack.push_back({&node->ChildNodes(), 0});
    node = nullptr;
    // Frames whose lists are used up are popped until one gives the next node; an empty stack with
    // no node ends the walk.
    while (!stack.empty() && !node) {
      Frame& top = stack.back();
      if (top.next < top.list->Count())
        node = top.list->Get(top.next++);
      else
        stack.pop_back();
    }
    if (!node) break;
  }
  tissprobe::WriteReport(out);
  return 0;
}

const tissprobe::Registration reg("tree", "tree FILE", Tree);

}  // namespace
