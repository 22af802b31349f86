#include "tiss/validation/hash.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "tiss/core/interfaces.h"
#include "xml/bindinglist.h"
#include "xml/codec.h"
#include "xml/cryptography.h"
#include "xml/sanitizer.h"
#include "xml/xml.h"

namespace vexo::tiss::validation {
namespace {

// The hash between quotes, as findings show the file's values.
std::string Quoted(const std::string& text) { return "\"" + xml::ShownValue(text) + "\""; }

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

namespace {

// Eight bytes at a time: the texts of a large file are read whole while they are all ASCII.
bool HasNonAscii(std::string_view text) {
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  const char* at = text.data();
  size_t left = text.size();
  for (; left >= 8; at += 8, left -= 8) {
    uint64_t word;
    std::memcpy(&word, at, 8);
    if ((word & kHighBits) != 0) return true;
  }
  for (; left > 0; ++at, --left)
    if (static_cast<unsigned char>(*at) >= 0x80) return true;
  return false;
}

// The MD5 of the joined element texts in both encodings at once, fed text by text. While every text
// is ASCII both byte streams are the same and one digest serves both; at the first other text the
// digest forks. The ANSI side converts the joined text in blocks cut where no UTF-8 sequence can
// continue across the cut (before a byte that is not a continuation byte), so a character split
// between two element texts is read as it is in the joined text.
class TContentDigest {
public:
  explicit TContentDigest(bool AWantAnsi) : FWantAnsi(AWantAnsi), FUtf8(std::make_unique<xml::TMd5Digest>()) {}

  void Add(std::string_view text) {
    if (!FForked && FWantAnsi && HasNonAscii(text)) {
      FUtf8->Update(FPending);
      FPending.clear();
      FAnsi = FUtf8->Fork();
      FForked = true;
    }
    // A block at a time: a text of megabytes is never copied whole.
    while (!text.empty()) {
      const size_t room = FPending.size() < kBlock ? kBlock - FPending.size() : kBlock;
      const size_t take = std::min(room, text.size());
      FPending.append(text.substr(0, take));
      text.remove_prefix(take);
      if (FPending.size() >= kBlock) Flush(false);
    }
  }

  // Ends the digests: the UTF-8 one, and the ANSI one when it was asked for.
  void Finish(std::string* AAnsi, std::string* AUtf8) {
    Flush(true);
    const std::string utf8 = FUtf8->FinalHex();
    if (AAnsi) *AAnsi = FForked ? FAnsi->FinalHex() : utf8;
    if (AUtf8) *AUtf8 = utf8;
  }

private:
  static constexpr size_t kBlock = size_t{1} << 16;

  void Flush(bool AAll) {
    size_t cut = FPending.size();
    if (FForked && !AAll) {
      while (cut > 0 && (static_cast<unsigned char>(FPending[cut - 1]) & 0xC0) == 0x80) --cut;
      if (cut > 0) --cut;  // the byte before the continuation bytes may lead them
      if (cut == 0) return;
    }
    const std::string_view block(FPending.data(), cut);
    FUtf8->Update(block);
    if (FForked) FAnsi->Update(xml::Utf8ToAnsi(block));
    FPending.erase(0, cut);
  }

  bool FWantAnsi;
  bool FForked = false;
  std::unique_ptr<xml::TMd5Digest> FUtf8;
  std::unique_ptr<xml::TMd5Digest> FAnsi;
  std::string FPending;
};

// The own element node, or null; read elements are exactly TXmlTagNode, which spares the cast most
// of its search.
xml::TXmlTagNode* TagNodeOf(xml::TXmlNode* AOwn) {
  if (!AOwn) return nullptr;
  if (typeid(*AOwn) == typeid(xml::TXmlTagNode)) return static_cast<xml::TXmlTagNode*>(AOwn);
  return AOwn->IsTagNode() ? dynamic_cast<xml::TXmlTagNode*>(AOwn) : nullptr;
}

// Names of the tree's own elements already found not to be "epilogo", known by address: a tree keeps
// one copy of each name, and a file repeats a few names many times. Nothing is freed during a walk.
class TOtherNames {
public:
  bool IsEpilogo(const std::string& AName) {
    const std::string*& slot = FSlots[(reinterpret_cast<uintptr_t>(&AName) >> 4) % kSlots];
    if (slot == &AName) return false;
    if (xml::LocalPartOf(AName) == "epilogo") return true;
    slot = &AName;
    return false;
  }

private:
  static constexpr size_t kSlots = 251;
  const std::string* FSlots[kSlots] = {};
};

// The texts of the elements in document order up to the first node named "epilogo", walked without
// recursion and without copying names or texts of the tree's own nodes.
void DigestContent(xml::IXmlNode* AStart, TContentDigest& ADigest) {
  std::vector<std::pair<xml::TXmlNodeList*, int>> stack;
  TOtherNames others;
  xml::IXmlNode* node = AStart;
  while (node) {
    xml::TXmlNode* own = node->OwnNode();
    if (auto* tag = TagNodeOf(own)) {
      if (others.IsEpilogo(tag->NameRef())) return;
      // The text read in place: asking for the text node would make one for every element.
      bool cdata = false;
      std::string_view value;
      if (tag->TextRef(value, cdata))
        ADigest.Add(value);
      else
        ADigest.Add(tag->Text());
    } else {
      if (xml::LocalPartOf(node->Name()) == "epilogo") return;
      if (node->IsTagNode()) ADigest.Add(node->Text());  // an element's text, without making its text node
    }
    if (node->HasChildNodes()) stack.emplace_back(&node->ChildNodes(), 0);
    node = nullptr;
    while (!stack.empty()) {
      auto& [children, next] = stack.back();
      if (next < children->Count()) {
        node = children->At(next++);  // the caller holds the document: no handle is needed
        break;
      }
      stack.pop_back();
    }
  }
}

}  // namespace

std::string THashCalculator::Calculate(const std::shared_ptr<xml::IXmlNode>& DocumentNode,
                                       xml::TTextEncoding AEncoding) {
  const bool ansi = AEncoding == xml::TTextEncoding::Ansi;
  TContentDigest digest(ansi);
  if (DocumentNode) DigestContent(DocumentNode.get(), digest);
  std::string hash;
  digest.Finish(ansi ? &hash : nullptr, ansi ? nullptr : &hash);
  return hash;
}

void THashCalculator::Calculate(const std::shared_ptr<xml::IXmlNode>& DocumentNode, std::string& AAnsi,
                                std::string& AUtf8) {
  TContentDigest digest(true);
  if (DocumentNode) DigestContent(DocumentNode.get(), digest);
  digest.Finish(&AAnsi, &AUtf8);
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
  std::string A, U;
  THashCalculator::Calculate(document, A, U);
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
    auto finding =
        TValidationMessage::Create(this, judgement.MsgType, judgement.Reason, "", place.Line, place.LinePos, 0);
    finding->SetSrcNode(place.Node);
    for (THashFix fix : judgement.Fixes) finding->Solvers().push_back(CreateHashSolver(fix, F));
    AddValidationMessage(finding);
  }
  if (ValidationMessages()->Empty()) {
    auto success = TValidationMessage::CreateSuccess(this, HashValidoText(S), "", place.Line, place.LinePos, 0);
    success->SetSrcNode(place.Node);
    AddValidationMessage(std::move(success));
  }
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
