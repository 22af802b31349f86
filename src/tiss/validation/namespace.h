// The namespace check: one element prefix for every TISS element of a file, the one of its
// version's schemas, and "ds" for the elements of the digital signature; and the fix that rewrites
// the prefixes and the root's declarations.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tiss/validation/rules.h"
#include "xml/message.h"
#include "xml/solver.h"

namespace vexo::tiss {
class IArquivoTiss;
}

namespace vexo::xml {
class IXmlDocumentNode;
}

namespace vexo::tiss::validation {

// The target namespace of the ANS TISS schemas, one for every version and kind of file.
inline constexpr const char* kTissNamespace = "http://www.ans.gov.br/padroes/tiss/schemas";
// What a declaration of the TISS namespace is known by: its name without scheme and last segment.
inline constexpr const char* kTissNamespaceMarker = "www.ans.gov.br/padroes/tiss";
inline constexpr const char* kXmlDsigNamespace = "http://www.w3.org/2000/09/xmldsig#";
inline constexpr const char* kXmlDsigMarker = "xmldsig";
inline constexpr const char* kSignaturePrefix = "ds";

// True when the name contains, anywhere and case-sensitively, the name of one of the elements of
// an XML signature.
bool SignatureTagWithRequiredNamespace(const std::string& NodeName);

// One finding of the namespace check, before it becomes a validation's finding. Every error is
// offered the namespace fix.
struct TNamespaceFinding {
  xml::TMessageType MsgType = xml::mtSuccess;
  std::string Reason;
};

// Checks the elements of the text in the file's node tree (those that only reads created are not
// looked at): the qualified names of its signature elements are appended to TagsAssinatura (each
// once, in the order first found), then one finding on the TISS prefixes (against the expected
// prefix P) and, when there are signature elements, one on theirs.
std::vector<TNamespaceFinding> CheckNamespaces(const std::shared_ptr<xml::IXmlDocumentNode>& ADocument,
                                               const std::string& P, std::vector<std::string>& TagsAssinatura);

// The element prefix of a bound file's version, as the file factory lists it.
std::string ExpectedPrefix(const std::shared_ptr<IArquivoTiss>& ArquivoTiss);

// The namespace check, the first child of each root; required whatever its row says. Its findings
// have no position; each error offers one TNamespaceSolver.
class TNamespaceValidation : public TNamedValidation {
public:
  TNamespaceValidation(const TRuleRow& ARow, const TRuleContext& AContext);
  using TNamedValidation::Visit;
  void Visit(const std::shared_ptr<IMensagemTiss>& MensagemTiss) override;
  void Visit(const std::shared_ptr<IMonitoramento>& Monitoramento) override;
  void Visit(const std::shared_ptr<IMonitoramentoQualidade>& MonitoramentoQualidade) override;
  bool Required() const override { return true; }

  static bool SignatureTagWithRequiredNamespace(const std::string& NodeName) {
    return validation::SignatureTagWithRequiredNamespace(NodeName);
  }
  // The qualified names of the signature elements of the last visit.
  const std::vector<std::string>& TagsAssinatura() const { return FTagsAssinatura; }

private:
  void Check(const std::shared_ptr<IArquivoTiss>& F);

  std::vector<std::string> FTagsAssinatura;
};

// Gives every element of the bound file's tree the version's prefix, except the elements of the
// digital signature (the same the check collects), which get "ds", and makes the root element
// declare both prefixes, reusing a declaration of the namespace it already has.
class TNamespaceSolver : public xml::TAbstractSolver {
public:
  explicit TNamespaceSolver(const std::shared_ptr<IArquivoTiss>& ArquivoTiss);
  static std::shared_ptr<TNamespaceSolver> Create(const std::shared_ptr<IArquivoTiss>& ArquivoTiss);

  std::string Description() const override;
  // Acts once per solver.
  void Solve() override;
  // The corrected document, checked to be well formed: raises EInvalidXml rather than hand over a
  // text that is not.
  std::string SolvedXml() override;

private:
  bool FSolved = false;
};

}  // namespace vexo::tiss::validation
