#include "xml/solver.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "xml/exceptions.h"
#include "xml/message.h"
#include "xml/writer.h"

namespace vexo::xml {

namespace {

// "vexo::xml::TUpdateNodeValueSolver" -> "TUpdateNodeValueSolver".
std::string ClassNameOf(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  size_t templateStart = name.find('<');
  size_t scope = name.rfind("::", templateStart);
  return scope == std::string::npos ? name : name.substr(scope + 2);
}

}  // namespace

TAbstractSolver::TAbstractSolver() : TAbstractSolver(nullptr, nullptr) {}

TAbstractSolver::TAbstractSolver(std::shared_ptr<tiss::IArquivoTiss> ArquivoTiss,
                                 std::shared_ptr<IXmlDocumentNode> ADocument)
    : FId(NewSequentialId()), FArquivoTiss(std::move(ArquivoTiss)), FDocument(std::move(ADocument)) {}

std::string TAbstractSolver::Name() const { return ClassNameOf(typeid(*this)); }

std::string TAbstractSolver::SolvedXml() {
  Solve();
  if (!FDocument) throw EXmlException("The solver has no document to write.");
  return WriteIndented(FDocument);
}

std::string TAbstractSolver::WriteIndented(const std::shared_ptr<IXmlNode>& ANode) {
  return TXmlMappingWriter::Create()->Write(ANode, true);
}

TUpdateNodeValueSolver::TUpdateNodeValueSolver(std::shared_ptr<IXmlNode> ANode, std::string AValue)
    : TAbstractSolver(), FNode(std::move(ANode)), FValue(std::move(AValue)) {
  // Taken now: the node's links to its parents are weak and would not find the document once the
  // file object that read it is gone.
  if (FNode) {
    FTree = FNode;
    for (auto parent = FTree->Parent(); parent; parent = parent->Parent()) FTree = parent;
  }
}

std::shared_ptr<TUpdateNodeValueSolver> TUpdateNodeValueSolver::Create(std::shared_ptr<IXmlNode> ANode,
                                                                       std::string AValue) {
  return std::make_shared<TUpdateNodeValueSolver>(std::move(ANode), std::move(AValue));
}

std::string TUpdateNodeValueSolver::Description() const { return "Alterar o valor para " + FValue; }

void TUpdateNodeValueSolver::Solve() {
  if (!FNode || !FNode->IsTagNode()) return;
  // Text beside child elements would never be written: such an element keeps its content.
  if (FNode->HasChildNodes()) return;
  // Also gives an element without text node its text, and marks an element a binding created
  // (and the writer would leave out) as written.
  FNode->SetText(FValue);
}

std::string TUpdateNodeValueSolver::SolvedXml() {
  Solve();
  if (!FTree) throw EXmlException("The solver has no document to write.");
  return WriteIndented(FTree);
}

}  // namespace vexo::xml
