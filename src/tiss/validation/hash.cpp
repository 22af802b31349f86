#include "tiss/validation/hash.h"

#include "tiss/core/interfaces.h"
#include "xml/bindinglist.h"
#include "xml/sanitizer.h"
#include "xml/scanner.h"
#include "xml/xml.h"

namespace vexo::tiss::validation {
namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Hex digits are all the computed hashes hold: ASCII folding is all the comparison needs.
std::string AsciiLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The epilogue of a file of any kind; null when the kind has none.
std::shared_ptr<IEpilogo> EpilogoOf(const std::shared_ptr<IArquivoTiss>& F) {
  if (auto mensagem = std::dynamic_pointer_cast<IMensagemTiss>(F)) return mensagem->Epilogo();
  if (auto monitoramento = std::dynamic_pointer_cast<IMonitoramento>(F)) return monitoramento->Epilogo();
  if (auto qualidade = std::dynamic_pointer_cast<IMonitoramentoQualidade>(F)) return qualidade->Epilogo();
  return nullptr;
}

}  // namespace

std::string THashCalculator::Calculate(const std::shared_ptr<xml::IXmlNode>& DocumentNode,
                                       xml::TTextEncoding AEncoding) {
  std::string content;
  xml::TXmlMappingScanner::Scan(DocumentNode, [&content](const std::shared_ptr<xml::IXmlNode>& node, bool& stop) {
    if (node->LocalName() == "epilogo") {
      stop = true;
      return;
    }
    if (!node->IsTagNode()) return;
    content += node->Text();  // an element's text, without making its text node
  });
  return xml::TCryptography::MD5(content, AEncoding);
}

THashJudgement JudgeHash(const std::string& S, const std::string& A, const std::string& U) {
  const std::string s = AsciiLower(S);
  const std::string a = AsciiLower(A);
  const std::string u = AsciiLower(U);
  THashJudgement judgement;
  if (A == U) {
    if (s == a) return judgement;
    judgement.HasFinding = true;
    judgement.MsgType = xml::mtError;
    judgement.Reason = "O hash " + Quoted(S) + " informado no arquivo está inválido. O esperado é " + Quoted(a) + ".";
    judgement.Fixes = {THashFix::Iso88591};
    return judgement;
  }
  judgement.HasFinding = true;
  if (s == a) {
    judgement.MsgType = xml::mtInformation;
    judgement.Reason =
        "O hash informado no arquivo está válido e de acordo com a codificação padronizada pelo TISS/ANS "
        "(ISO-8859-1). Entretanto, algumas operadoras podem calculá-lo utilizando uma outra codificação (UTF-8) e "
        "recusar o seu arquivo. Caso isso ocorra, altere o hash do arquivo para " +
        Quoted(u) + " ou então faça a sanitização do XML para diminuir as possibilidades de divergência.";
    judgement.Fixes = {THashFix::Utf8, THashFix::Sanitize};
  } else if (s == u) {
    judgement.MsgType = xml::mtWarning;
    judgement.Reason =
        "O hash informado no arquivo está válido, porém utilizando a codificação UTF-8. O padrão TISS orienta que o "
        "cálculo seja feito utilizando-se a codificação ISO-8859-1. Portanto, caso a operadora recuse o seu "
        "arquivo, altere o Hash para " +
        Quoted(a) + " ou então faça a sanitização do XML para diminuir as possibilidades de divergência.";
    judgement.Fixes = {THashFix::Iso88591, THashFix::Sanitize};
  } else {
    judgement.MsgType = xml::mtError;
    judgement.Reason = "O hash " + Quoted(S) + " informado no arquivo está inválido. O esperado é " + Quoted(a) +
                       " (recomendado) ou " + Quoted(u) + " (UTF-8).";
    judgement.Fixes = {THashFix::Iso88591, THashFix::Utf8, THashFix::Sanitize};
  }
  return judgement;
}

std::string HashValidoText(const std::string& S) {
  return "O hash " + Quoted(S) + " informado no arquivo está válido.";
}

// ---- check ---------------------------------------------------------------------------------------

THashValidation::THashValidation(const TRuleRow& ARow, const TRuleContext&) : TNamedValidation(ARow) {}

void THashValidation::Visit(const std::shared_ptr<IMensagemTiss>& MensagemTiss) { Check(MensagemTiss); }

void THashValidation::Visit(const std::shared_ptr<IMonitoramento>& Monitoramento) { Check(Monitoramento); }

void THashValidation::Visit(const std::shared_ptr<IMonitoramentoQualidade>& MonitoramentoQualidade) {
  Check(MonitoramentoQualidade);
}

void THashValidation::Check(const std::shared_ptr<IArquivoTiss>& F) {
  ClearMessages();
  SetValidated();
  if (!F) return;
  std::shared_ptr<xml::IXmlDocumentNode> document = F->Xml()->DocumentNode();
  const std::string A = THashCalculator::Calculate(document, xml::TTextEncoding::Ansi);
  const std::string U = THashCalculator::Calculate(document, xml::TTextEncoding::Utf8);
  // Read without creating anything: the handle of the hash would make an absent epilogue, so it is
  // only asked for when the epilogue is there; an absent hash element reads as empty.
  std::string S;
  TFindingPlace place;
  std::shared_ptr<IEpilogo> epilogo = EpilogoOf(F);
  if (epilogo && epilogo->HasNode()) {
    const xml::Node<std::string> hash = F->Hash();
    S = hash.ValueOrDefault();
    place = PlaceOf(hash);
  }
  const THashJudgement judgement = JudgeHash(S, A, U);
  if (judgement.HasFinding) {
    auto finding = TValidationMessage::Create(this, judgement.MsgType, judgement.Reason, place.SrcText, place.Line,
                                              place.LinePos, 0);
    for (THashFix fix : judgement.Fixes) finding->Solvers().push_back(CreateHashSolver(fix, F));
    AddValidationMessage(finding);
  }
  if (ValidationMessages()->Empty())
    AddValidationMessage(
        TValidationMessage::CreateSuccess(this, HashValidoText(S), place.SrcText, place.Line, place.LinePos, 0));
}

// ---- fixes ---------------------------------------------------------------------------------------

THashSolver::THashSolver(const std::shared_ptr<IArquivoTiss>& ArquivoTiss, xml::TTextEncoding AEncoding,
                         bool ASanitize)
    : TAbstractSolver(ArquivoTiss), FEncoding(AEncoding), FSanitize(ASanitize) {}

void THashSolver::Solve() {
  const std::shared_ptr<IArquivoTiss>& arquivo = ArquivoTiss();
  if (!arquivo) return;
  std::shared_ptr<xml::IXmlDocumentNode> document = arquivo->Xml()->DocumentNode();
  if (FSanitize) xml::TXmlSanitizer().Sanitize(document);
  arquivo->Hash().SetValue(THashCalculator::Calculate(document, FEncoding));
}

THashSolver_ISO88591::THashSolver_ISO88591(const std::shared_ptr<IArquivoTiss>& ArquivoTiss)
    : THashSolver(ArquivoTiss, xml::TTextEncoding::Ansi, false) {}

std::shared_ptr<THashSolver_ISO88591> THashSolver_ISO88591::Create(const std::shared_ptr<IArquivoTiss>& ArquivoTiss) {
  return std::make_shared<THashSolver_ISO88591>(ArquivoTiss);
}

std::string THashSolver_ISO88591::Description() const {
  return "Corrigir Hash com codificação ISO-8859-1 (recomendado)";
}

THashSolver_UTF8::THashSolver_UTF8(const std::shared_ptr<IArquivoTiss>& ArquivoTiss)
    : THashSolver(ArquivoTiss, xml::TTextEncoding::Utf8, false) {}

std::shared_ptr<THashSolver_UTF8> THashSolver_UTF8::Create(const std::shared_ptr<IArquivoTiss>& ArquivoTiss) {
  return std::make_shared<THashSolver_UTF8>(ArquivoTiss);
}

std::string THashSolver_UTF8::Description() const { return "Corrigir Hash com codificação UTF-8"; }

TSanitizeHashSolver::TSanitizeHashSolver(const std::shared_ptr<IArquivoTiss>& ArquivoTiss)
    : THashSolver(ArquivoTiss, xml::TTextEncoding::Ansi, true) {}

std::shared_ptr<TSanitizeHashSolver> TSanitizeHashSolver::Create(const std::shared_ptr<IArquivoTiss>& ArquivoTiss) {
  return std::make_shared<TSanitizeHashSolver>(ArquivoTiss);
}

std::string TSanitizeHashSolver::Description() const {
  return "Sanitizar o XML e corrigir Hash. \r\nO processo de sanitização irá remover espaços em branco no início e "
         "fim do conteúdo das tags, caracteres invisíveis (CR, LF, tabs, etc) e os acentos dos caracteres.";
}

std::shared_ptr<xml::ISolver> CreateHashSolver(THashFix AFix, const std::shared_ptr<IArquivoTiss>& ArquivoTiss) {
  switch (AFix) {
    case THashFix::Iso88591:
      return THashSolver_ISO88591::Create(ArquivoTiss);
    case THashFix::Utf8:
      return THashSolver_UTF8::Create(ArquivoTiss);
    case THashFix::Sanitize:
      return TSanitizeHashSolver::Create(ArquivoTiss);
  }
  return nullptr;
}

}  // namespace vexo::tiss::validation
