// Reading text into the own node tree. The reader either builds a tree or refuses the text with
// EBindingException; a text the well-formedness check passes is never refused; reading with the scan
// on a second thread (as large texts are read) gives the same tree or refusal; a tree written back
// reads again, and from the second pass on reading and writing change nothing. (The first pass may:
// the writer ends lines with CR LF, and a text with CR LF gets CR LF in the comments and instructions
// it reads.)
#include "fuzz_common.h"
#include "xml/builder.h"
#include "xml/exceptions.h"
#include "xml/writer.h"
#include "xml/xml.h"

namespace {

using namespace vexo::xml;

// Every node once, in document order, every value read.
void Walk(const std::shared_ptr<IXmlDocumentNode>& document) {
  std::shared_ptr<IXmlNode> root = document;
  for (std::shared_ptr<IXmlNode> node = root; node; node = node->NextNode(root)) {
    const TNodePosition& at = node->NodePosition();
    if (at.StartLine() < 0 || at.StartLinePos() < 0 || at.FinishLine() < 0 || at.FinishLinePos() < 0)
      fuzz::Broken("positions are never negative", node->Name());
    (void)node->Name();
    (void)node->LocalName();
    (void)node->Prefix();
    std::string s;
    int32_t i;
    double d;
    bool b;
    (void)node->TryGetValue(s);
    (void)node->TryGetValue(i);
    (void)node->TryGetValue(d);
    (void)node->TryGetValue(b);
    TDate date;
    (void)node->TryGetDate(date);
    (void)node->TryGetDateTime(date);
    (void)node->TryGetTime(date);
    for (const auto& a : node->Attributes()) (void)a->Value();
  }
}

// What a read gives, all of it: the refusal, or every node's name, place and value.
std::string Outcome(const std::string& text, bool twoThreads) {
  std::shared_ptr<IXmlDocumentNode> document;
  try {
    document = detail::ReadTree(text, twoThreads);
  } catch (const EBindingException& e) {
    return std::string("refused: ") + e.what();
  }
  std::string out;
  std::shared_ptr<IXmlNode> root = document;
  for (std::shared_ptr<IXmlNode> node = root; node; node = node->NextNode(root)) {
    const TNodePosition& at = node->NodePosition();
    out += std::to_string(node->Id()) + " " + node->Name() + " " + std::to_string(at.StartLine()) + ":" +
           std::to_string(at.StartLinePos()) + "-" + std::to_string(at.FinishLine()) + ":" +
           std::to_string(at.FinishLinePos()) + " [" + node->Text() + "]";
    for (const auto& a : node->Attributes()) out += " " + a->Name() + "=" + a->Value();
    out += "\n";
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzz::TextOf(data, size);
  const bool wellFormed = TXml::Create(text)->XmlErrors().empty();
  const std::string direct = Outcome(text, false);
  const std::string twoThreads = Outcome(text, true);
  if (twoThreads != direct) fuzz::Broken("reading on two threads gives the same", direct + "\n----\n" + twoThreads);
  std::shared_ptr<IXmlDocumentNode> tree;
  try {
    tree = TXmlMappingBuilder().GetXml(text);
  } catch (const EBindingException& e) {
    if (wellFormed) fuzz::Broken("a well-formed text is read", e.what());
    return 0;
  }
  Walk(tree);

  // Written back (as fixes and conversions do), the tree reads again into the same text; characters
  // the code page lacks come back as references or as they were.
  std::string once;
  try {
    once = TXmlMappingWriter().Write(tree, true);
  } catch (const EXmlWriterError&) {
    return 0;
  }
  auto rewritten = [](const std::string& written) {
    try {
      return TXmlMappingWriter().Write(TXmlMappingBuilder().GetXml(written), true);
    } catch (const EBindingException& e) {
      fuzz::Broken("written text reads again", std::string(e.what()) + "\n" + written);
    }
  };
  const std::string twice = rewritten(once);
  const std::string thrice = rewritten(twice);
  if (thrice != twice) fuzz::Broken("reading and writing again changes nothing", twice + "\n----\n" + thrice);
  return 0;
}
