// The MD5 hash of a TISS file's epilogue: how it is computed, how the stored value is judged, and
// the fixes that rewrite it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tiss/validation/rules.h"
#include "xml/cryptography.h"
#include "xml/message.h"
#include "xml/node.h"
#include "xml/solver.h"

namespace vexo::tiss {
class IArquivoTiss;
}

namespace vexo::tiss::validation {

class THashCalculator {
public:
  // The hash of the document whose document node is given: the texts of the elements that hold
  // text, in document order, joined without separator up to the first node named "epilogo" (any
  // prefix), digested in AEncoding. Attribute values, names, comments and the text between
  // elements play no part.
  static std::string Calculate(const std::shared_ptr<xml::IXmlNode>& DocumentNode, xml::TTextEncoding AEncoding);
  // Both digests from one walk.
  static void Calculate(const std::shared_ptr<xml::IXmlNode>& DocumentNode, std::string& AAnsi, std::string& AUtf8);
};

// The fixes a hash finding offers, in the order they are offered.
enum class THashFix { Iso88591, Utf8, Sanitize };

// What the stored hash S makes of the two computed ones, A (ANSI) and U (UTF-8).
struct THashJudgement {
  // False for a stored hash equal to both (the check then reports its success).
  bool HasFinding = false;
  xml::TMessageType MsgType = xml::mtSuccess;
  std::string Reason;
  std::vector<THashFix> Fixes;
};

// S is compared with A and U without regard to case and without trimming; A and U with each other
// exactly.
THashJudgement JudgeHash(const std::string& S, const std::string& A, const std::string& U);

// The success text for a stored hash S.
std::string HashValidoText(const std::string& S);

// Rewrites the stored hash of a bound file with the hash of its content in one encoding, after
// sanitising every element text when asked to. The epilogue and its hash element are created when
// the file lacks them.
class THashSolver : public xml::TAbstractSolver {
public:
  void Solve() override;

protected:
  THashSolver(const std::shared_ptr<IArquivoTiss>& ArquivoTiss, xml::TTextEncoding AEncoding, bool ASanitize);

private:
  xml::TTextEncoding FEncoding;
  bool FSanitize;
};

class THashSolver_ISO88591 : public THashSolver {
public:
  explicit THashSolver_ISO88591(const std::shared_ptr<IArquivoTiss>& ArquivoTiss);
  static std::shared_ptr<THashSolver_ISO88591> Create(const std::shared_ptr<IArquivoTiss>& ArquivoTiss);
  std::string Description() const override;
};

class THashSolver_UTF8 : public THashSolver {
public:
  explicit THashSolver_UTF8(const std::shared_ptr<IArquivoTiss>& ArquivoTiss);
  static std::shared_ptr<THashSolver_UTF8> Create(const std::shared_ptr<IArquivoTiss>& ArquivoTiss);
  std::string Description() const override;
};

class TSanitizeHashSolver : public THashSolver {
public:
  explicit TSanitizeHashSolver(const std::shared_ptr<IArquivoTiss>& ArquivoTiss);
  static std::shared_ptr<TSanitizeHashSolver> Create(const std::shared_ptr<IArquivoTiss>& ArquivoTiss);
  std::string Description() const override;
};

// The hash check, the last child of each root. It is required whatever its row says. Its findings
// stand at the epilogue's hash element (no position when the file has none, and none is created).
class THashValidation : public TNamedValidation {
public:
  THashValidation(const TRuleRow& ARow, const TRuleContext& AContext);
  using TNamedValidation::Visit;
  void Visit(const std::shared_ptr<IMensagemTiss>& MensagemTiss) override;
  void Visit(const std::shared_ptr<IMonitoramento>& Monitoramento) override;
  void Visit(const std::shared_ptr<IMonitoramentoQualidade>& MonitoramentoQualidade) override;
  bool Required() const override { return true; }

private:
  void Check(const std::shared_ptr<IArquivoTiss>& F);
};

// The solver of one fix on a bound file.
std::shared_ptr<xml::ISolver> CreateHashSolver(THashFix AFix, const std::shared_ptr<IArquivoTiss>& ArquivoTiss);

}  // namespace vexo::tiss::validation
