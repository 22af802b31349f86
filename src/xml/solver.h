// Automatic fixes offered with findings: the interface, the base every solver of the program
// derives from, and the solver that replaces the value of one element.
#pragma once

#include <memory>
#include <string>

#include "xml/node.h"

namespace vexo::xml {

class ISolver {
public:
  virtual ~ISolver() = default;

  virtual std::string Id() const = 0;
  // The solver's kind: the name of its class, as the usage log reports it.
  virtual std::string Name() const = 0;
  // The text offered to the user for this fix.
  virtual std::string Description() const = 0;
  // Applies the fix to the node tree of the validated file.
  virtual void Solve() = 0;
  // Applies the fix and returns the whole corrected document as text.
  virtual std::string SolvedXml() = 0;
};

}  // namespace vexo::xml

// The bound TISS file a solver may work on (declared with the TISS model interfaces).
namespace vexo::tiss {
class IArquivoTiss;
}

namespace vexo::xml {

// Base of every solver. A solver keeps alive the tree it changes and writes, so applying it after
// the file object that made it is gone still works on that same tree.
class TAbstractSolver : public ISolver {
public:
  std::string Id() const override { return FId; }
  // The object's own class name, without namespace ("TUpdateNodeValueSolver").
  std::string Name() const override;
  std::string Description() const override = 0;
  void Solve() override = 0;
  // Solve, then the whole document of the bound file written anew, indented. A solver without a
  // bound file raises EXmlException unless it overrides this.
  std::string SolvedXml() override;

protected:
  // A solver on a single node, without bound file.
  TAbstractSolver();
  // A solver on a bound file; its document is taken now and held with the file. Instantiated where
  // the TISS model interfaces are known.
  template <class TArquivo>
  explicit TAbstractSolver(const std::shared_ptr<TArquivo>& ArquivoTiss)
      : TAbstractSolver(std::shared_ptr<tiss::IArquivoTiss>(ArquivoTiss),
                        ArquivoTiss ? ArquivoTiss->Xml()->DocumentNode() : nullptr) {}
  TAbstractSolver(std::shared_ptr<tiss::IArquivoTiss> ArquivoTiss, std::shared_ptr<IXmlDocumentNode> ADocument);

  const std::shared_ptr<tiss::IArquivoTiss>& ArquivoTiss() const { return FArquivoTiss; }
  // Writes a node's tree indented, as every solver returns its corrected text.
  static std::string WriteIndented(const std::shared_ptr<IXmlNode>& ANode);

private:
  std::string FId;
  std::shared_ptr<tiss::IArquivoTiss> FArquivoTiss;
  std::shared_ptr<IXmlDocumentNode> FDocument;
};

// Replaces the value of one element.
class TUpdateNodeValueSolver : public TAbstractSolver {
public:
  TUpdateNodeValueSolver(std::shared_ptr<IXmlNode> ANode, std::string AValue);
  static std::shared_ptr<TUpdateNodeValueSolver> Create(std::shared_ptr<IXmlNode> ANode, std::string AValue);

  // "Alterar o valor para " and the value.
  std::string Description() const override;
  // Sets the element's text, creating its text node when it has none ("<a/>", or an element a
  // binding created empty). An element with child elements and any other kind of node stay as
  // they are. Applying it again changes nothing more.
  void Solve() override;
  // Solve, then the whole document holding the node, written anew and indented.
  std::string SolvedXml() override;

private:
  std::shared_ptr<IXmlNode> FNode;
  std::string FValue;
  // The top of the node's tree (its document), held so the tree outlives whoever read it.
  std::shared_ptr<IXmlNode> FTree;
};

}  // namespace vexo::xml
