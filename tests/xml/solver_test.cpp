/*
 * Tests the solvers that change one node of a parsed XML document and hand back the whole document
 * written out indented. Most tests parse kGuia, pick a node with Find, create a
 * TUpdateNodeValueSolver for it, and check its Id, Name, Description, the text from SolvedXml and
 * the node afterwards. The last tests derive TMarkSolver from TAbstractSolver over a TArquivo that
 * only hands back its IXml. They check that SolvedXml runs Solve once and then writes the bound
 * file's document, and that it throws EXmlException when nothing is bound.
 */
#include "xml/solver.h"

#include <gtest/gtest.h>

#include <regex>

#include "xml/builder.h"
#include "xml/exceptions.h"
#include "xml/xml.h"
#include "xml/xpath.h"

// Stand-in for the bound TISS file of the model layer, which this layer's tests do not link: just
// enough of it (its XML) for a solver built on a bound file.
namespace vexo::tiss {
// The only member a solver reaches through a bound file here is Xml(), which yields the document
// it writes.
class IArquivoTiss {
public:
  virtual ~IArquivoTiss() = default;
  virtual std::shared_ptr<xml::IXml> Xml() = 0;
};
}  // namespace vexo::tiss

namespace vexo::xml {
namespace {

using NodePtr = std::shared_ptr<IXmlNode>;

// Written compact on purpose, with one node of each kind a solver meets: a valued element, an
// empty-element tag, a start tag closed at once, a nested group and a comment. Indented("10.123",
// "", "") is its unchanged written form.
const char* const kGuia =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
    "<ans:guia xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\">"
    "<ans:valor>10.123</ans:valor><ans:vazio/><ans:aberto></ans:aberto>"
    "<ans:grupo><ans:item>1</ans:item></ans:grupo><!--nota-->"
    "</ans:guia>";

// kGuia written back indented, with the given texts in place of valor, vazio and aberto.
std::string Indented(const std::string& valor, const std::string& vazio, const std::string& aberto) {
  // Only vazio with empty text keeps the empty-element tag; aberto with empty text is still
  // written as a start and end tag, so Indented("", "", "") keeps the two written forms of kGuia
  // apart.
  auto element = [](const std::string& name, const std::string& text) {
    return text.empty() && name == "vazio" ? "  <ans:vazio/>\r\n"
                                           : "  <ans:" + name + ">" + text + "</ans:" + name + ">\r\n";
  };
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
         "<ans:guia xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\">\r\n" +
         element("valor", valor) + element("vazio", vazio) + element("aberto", aberto) +
         "  <ans:grupo>\r\n"
         "    <ans:item>1</ans:item>\r\n"
         "  </ans:grupo>\r\n"
         "  <!--nota-->\r\n"
         "</ans:guia>";
}

// Selects relative to the document element and returns the first match; the tests give names
// without the ans prefix and rely on them matching the prefixed elements.
NodePtr Find(const std::shared_ptr<IXmlDocumentNode>& doc, const char* name) {
  return doc->DocumentElement()->XPath(name)->SelectNode();
}

TEST(Solver, EverySolverGetsItsOwnBracedIdentifier) {
  auto doc = TXmlMappingBuilder().GetXml(kGuia);
  auto first = TUpdateNodeValueSolver::Create(Find(doc, "valor"), "1");
  auto second = TUpdateNodeValueSolver::Create(Find(doc, "valor"), "1");
  // Uppercase hexadecimal in 8-4-4-4-12 groups inside braces.
  const std::regex guid("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}");
  EXPECT_TRUE(std::regex_match(first->Id(), guid)) << first->Id();
  EXPECT_TRUE(std::regex_match(second->Id(), guid)) << second->Id();
  EXPECT_NE(first->Id(), second->Id());
  // Id must be fixed at creation, not produced anew on each call.
  EXPECT_EQ(first->Id(), first->Id());
}

TEST(Solver, UpdateReplacesTheValueAndReturnsTheWholeDocumentIndented) {
  auto doc = TXmlMappingBuilder().GetXml(kGuia);
  std::shared_ptr<ISolver> solver = TUpdateNodeValueSolver::Create(Find(doc, "valor"), "10.12");
  EXPECT_EQ(solver->Description(), "Alterar o valor para 10.12");
  EXPECT_EQ(solver->Name(), "TUpdateNodeValueSolver");
  EXPECT_EQ(solver->SolvedXml(), Indented("10.12", "", ""));
  // SolvedXml changed the node in the shared document, not a copy, so a fresh lookup sees the new
  // text.
  EXPECT_EQ(Find(doc, "valor")->Text(), "10.12");
}

TEST(Solver, UpdateGivesAValueToElementsWithoutText) {
  struct Case {
    const char* element;
    const char* expected;
  };
  const Case cases[] = {
      {"vazio", "<ans:vazio>7</ans:vazio>"},    // written as an empty-element tag
      {"aberto", "<ans:aberto>7</ans:aberto>"},  // start tag directly followed by its end tag
  };
  for (const auto& c : cases) {
    auto doc = TXmlMappingBuilder().GetXml(kGuia);
    auto node = Find(doc, c.element);
    auto solver = TUpdateNodeValueSolver::Create(node, "7");
    std::string text = solver->SolvedXml();
    EXPECT_NE(text.find(c.expected), std::string::npos) << c.element << "\n" << text;
    EXPECT_EQ(node->Text(), "7");
  }
}

// An element marked implicit is left out of the written text until it gets a value; setting one
// clears the flag on it and on its parent, and the expected text shows it written last inside
// grupo at depth two.
TEST(Solver, UpdateWritesAnElementABindingCreatedEmpty) {
  auto doc = TXmlMappingBuilder().GetXml(kGuia);
  auto grupo = Find(doc, "grupo");
  auto created = TXmlTagNode::Create(grupo, "ans:novo");
  created->SetImplicit(true);
  grupo->ChildNodes().Add(created);
  ASSERT_EQ(doc->Xml().find("novo"), std::string::npos);  // not written while implicit

  std::string text = TUpdateNodeValueSolver::Create(created, "X")->SolvedXml();
  EXPECT_NE(text.find("    <ans:novo>X</ans:novo>\r\n  </ans:grupo>"), std::string::npos) << text;
  EXPECT_FALSE(created->IsImplicit());
  EXPECT_FALSE(grupo->IsImplicit());
}

TEST(Solver, UpdateLeavesOtherNodesUnchanged) {
  auto doc = TXmlMappingBuilder().GetXml(kGuia);
  // Nodes the update must leave alone: one with child elements, one that is no element, a text
  // node and no node at all.
  const NodePtr targets[] = {
      Find(doc, "grupo"),              // an element with child elements
      Find(doc, "#comment"),           // a comment
      Find(doc, "valor")->AsTagNode()->TextNode(),  // a text node held by its element
      nullptr,
  };
  for (const auto& target : targets) {
    auto solver = TUpdateNodeValueSolver::Create(target, "Z");
    solver->Solve();
    EXPECT_EQ(doc->Xml(), Indented("10.123", "", "")) << (target ? target->Name() : "null");
  }
  // grupo's child survives, so its content was not replaced by the text Z.
  EXPECT_EQ(Find(doc, "grupo")->XPath("item")->SelectNode()->Text(), "1");
}

TEST(Solver, UpdateWithoutNodeHasNoDocumentToWrite) {
  auto solver = TUpdateNodeValueSolver::Create(nullptr, "Z");
  EXPECT_NO_THROW(solver->Solve());
  // Solve ignores a null node, but SolvedXml has no document to write and throws.
  EXPECT_THROW(solver->SolvedXml(), EXmlException);
}

TEST(Solver, ApplyingTwiceGivesTheSameText) {
  for (const char* element : {"valor", "vazio"}) {
    auto doc = TXmlMappingBuilder().GetXml(kGuia);
    auto solver = TUpdateNodeValueSolver::Create(Find(doc, element), "5");
    std::string once = solver->SolvedXml();
    // A second call must give the same text, including for vazio, whose written form changed on
    // the first call.
    EXPECT_EQ(solver->SolvedXml(), once) << element;
  }
}

TEST(Solver, UpdateStillWritesItsDocumentWhenTheFileObjectIsGone) {
  std::shared_ptr<ISolver> solver;
  {
    auto xml = TXml::Create(kGuia);
    auto doc = xml->DocumentNode();
    solver = TUpdateNodeValueSolver::Create(Find(doc, "valor"), "10.12");
  }
  EXPECT_EQ(solver->SolvedXml(), Indented("10.12", "", ""));
}

// A solver of the kind the validation rules derive, working on a bound file.
class TMarkSolver : public TAbstractSolver {
public:
  explicit TMarkSolver(const std::shared_ptr<tiss::IArquivoTiss>& arquivo) : TAbstractSolver(arquivo) {}
  std::string Description() const override { return "marca"; }
  void Solve() override {
    ++solved;
    // Guarded so that a solver without a bound file still counts the call but changes nothing.
    if (Document()) Document()->DocumentElement()->XPath("valor")->SelectNode()->SetText("marcado");
  }
  std::shared_ptr<IXmlDocumentNode> Document() const {
    return ArquivoTiss() ? ArquivoTiss()->Xml()->DocumentNode() : nullptr;
  }
  // Counts Solve calls so the tests can check that SolvedXml runs it exactly once.
  int solved = 0;
};

class TArquivo : public tiss::IArquivoTiss {
public:
  explicit TArquivo(std::shared_ptr<IXml> xml) : xml_(std::move(xml)) {}
  std::shared_ptr<IXml> Xml() override { return xml_; }

private:
  std::shared_ptr<IXml> xml_;
};

TEST(Solver, BaseSolvesThenWritesTheBoundFilesWholeDocument) {
  std::shared_ptr<TMarkSolver> solver;
  {
    std::shared_ptr<tiss::IArquivoTiss> arquivo = std::make_shared<TArquivo>(TXml::Create(kGuia));
    solver = std::make_shared<TMarkSolver>(arquivo);
  }
  EXPECT_EQ(solver->Name(), "TMarkSolver");
  EXPECT_EQ(solver->SolvedXml(), Indented("marcado", "", ""));
  EXPECT_EQ(solver->solved, 1);
}

TEST(Solver, BaseWithoutBoundFileCannotWriteADocument) {
  auto solver = std::make_shared<TMarkSolver>(std::shared_ptr<tiss::IArquivoTiss>());
  EXPECT_THROW(solver->SolvedXml(), EXmlException);
  // Solve ran before SolvedXml found there was no document and threw.
  EXPECT_EQ(solver->solved, 1);
}

}  // namespace
}  // namespace vexo::xml
