/*
 * Gives the five abstract TISS binding classes, the reading of a file's kind, transaction and
 * version straight from its document, and the binding of a document as a TISS file. It also gives
 * the summary groups of a file and the shared behaviour of batches, claim forms, procedures and
 * expenses. TArquivoTissClass::New reads the kind of file, picks the binding class for it, and
 * hands that class to TArquivoTissBase::Create. Create stores the document and the version root on
 * the binding, and the kind, transaction and version queries read from them again on every call.
 * The batch, procedure and expense totals all walk the bound lists each time they are asked.
 */
#include "tiss/core/base.h"

#include <initializer_list>
#include <utility>

#include "tiss/core/exceptions.h"
#include "tiss/core/filetree.h"
#include "tiss/core/numbers.h"
#include "tiss/core/utils.h"
#include "xml/exceptions.h"
#include "xml/mathutils.h"
#include "xml/node.h"
#include "xml/utf16.h"
#include "xml/xml.h"

namespace vexo::tiss {
namespace {

// Set as the factory of every base class below, and it raises on every call, so a binding class
// that derives from one of them has to supply its own factory.
std::shared_ptr<xml::TXmlBinding> AbstractFactory() {
  throw xml::EBindingException("A binding class deriving from a TISS base class must name the factory of its shape");
}

}  // namespace

// Each of the five base classes is a child of xml::kTXmlBinding and has the factory that raises.
const xml::TXmlBindingClass kTArquivoTissBase{"tiss.TArquivoTissBase", &xml::kTXmlBinding, &AbstractFactory};
const xml::TXmlBindingClass kTLoteGuiasBase{"tiss.TLoteGuiasBase", &xml::kTXmlBinding, &AbstractFactory};
const xml::TXmlBindingClass kTGuiaTissBase{"tiss.TGuiaTissBase", &xml::kTXmlBinding, &AbstractFactory};
const xml::TXmlBindingClass kTProcedimentosExecutadosBase{"tiss.TProcedimentosExecutadosBase", &xml::kTXmlBinding,
                                                          &AbstractFactory};
const xml::TXmlBindingClass kTOutrasDespesasBase{"tiss.TOutrasDespesasBase", &xml::kTXmlBinding, &AbstractFactory};

namespace {

// Built during static initialisation, so the five base classes are handed to the registration
// before any code in this file runs.
xml::TBindingClassRegistration baseClasses{&kTArquivoTissBase, &kTLoteGuiasBase, &kTGuiaTissBase,
                                           &kTProcedimentosExecutadosBase, &kTOutrasDespesasBase};

using NodePtr = std::shared_ptr<xml::IXmlNode>;

// Every entry point that takes an Xml goes through here, so a null Xml raises EEmptyXml before any
// node is looked up.
NodePtr DocumentOf(const std::shared_ptr<xml::IXml>& Xml) {
  if (!Xml) throw xml::EEmptyXml("Xml is empty.");
  return Xml->DocumentNode();
}

// The root element when it is one of the two that TISS files have.
NodePtr TissRoot(const NodePtr& document) {
  // mensagemTISS is tried first, and mensagemEnvioANS only when it is absent; the result is null
  // when the document has neither root.
  NodePtr root = filetree::Child(document, "mensagemTISS");
  return root ? root : filetree::Child(document, "mensagemEnvioANS");
}

// An absent node reads as empty text, so callers treat a missing element and an empty one alike.
std::string TextOf(const NodePtr& node) { return node ? node->Text() : std::string(); }

std::string TipoTransacaoText(const NodePtr& root) {
  return TextOf(filetree::Path(root, {"cabecalho", "identificacaoTransacao", "tipoTransacao"}));
}

// "aaaamm" is shown as "mm/aaaa"; any other text as it is.
std::string CompetenciaText(const std::string& competencia) {
  // The length is counted in UTF-16 units, so for example "202403" becomes "03/2024", while
  // "2024-03" has 7 units and is returned as it is.
  const std::u16string units = xml::Utf8ToUtf16(competencia);
  if (units.size() != 6) return competencia;
  return xml::Utf16ToUtf8(units.substr(4, 2)) + "/" + xml::Utf16ToUtf8(units.substr(0, 4));
}

// The provider of the message as its header identifies it, and that provider's name in the batch.
std::string NomePrestador(const NodePtr& root) {
  // The identification is tried as CNPJ, then CPF, then the code at the operator. When all three
  // are empty, the name is looked up with NaoIdentificado and an empty identification.
  std::string identificacao = TTissUtils::IdentificacaoPrestadorCnpj(root);
  TTipoIdentificacaoPrestador tipo = TTipoIdentificacaoPrestador::Cnpj;
  if (identificacao.empty()) {
    identificacao = TTissUtils::IdentificacaoPrestadorCpf(root);
    tipo = TTipoIdentificacaoPrestador::Cpf;
  }
  if (identificacao.empty()) {
    identificacao = TTissUtils::IdentificacaoPrestadorCodigoNaOperadora(root);
    tipo = identificacao.empty() ? TTipoIdentificacaoPrestador::NaoIdentificado
                                 : TTipoIdentificacaoPrestador::CodigoNaOperadora;
  }
  return TTissUtils::NomeContratado(root, tipo, identificacao);
}

template <class T>
std::string ValueText(const xml::Node<T>& node) {
  return node.ValueOrDefault();
}

}  // namespace

// ---- version roots ---------------------------------------------------------------------------------

const xml::TXmlBindingClass* TArquivoTissClass::KindClass(TEnumTipoArquivoTiss ATipo) const {
  // A value outside the three kinds returns null, and New then raises ETissMessageNotImplemented
  // with the version.
  switch (ATipo) {
    case taMensagemTISS:
      return MensagemTiss;
    case taMonitoramento:
      return Monitoramento;
    case taMonitoramentoQualidade:
      return MonitoramentoQualidade;
  }
  return nullptr;
}

std::shared_ptr<IArquivoTiss> TArquivoTissClass::New(const std::shared_ptr<xml::IXml>& Xml) const {
  const xml::TXmlBindingClass* kind = KindClass(TArquivoTissBase::GetTipoArquivoTiss(Xml));
  if (!kind) throw ETissMessageNotImplemented(GetVersao());
  return TArquivoTissBase::Create(*kind, *this, Xml);
}

// ---- file root ----------------------------------------------------------------------------------

TEnumTipoArquivoTiss TArquivoTissBase::GetTipoArquivoTiss(const std::shared_ptr<xml::IXml>& Xml) {
  // A mensagemTISS root is a message whatever its transaction. A mensagemEnvioANS root must carry
  // MONITORAMENTO or QUALIDADE; any other case falls through to the error below.
  const NodePtr document = DocumentOf(Xml);
  if (filetree::Child(document, "mensagemTISS")) return taMensagemTISS;
  if (NodePtr envio = filetree::Child(document, "mensagemEnvioANS")) {
    const std::string tipo = TipoTransacaoText(envio);
    if (tipo == "MONITORAMENTO") return taMonitoramento;
    if (tipo == "QUALIDADE") return taMonitoramentoQualidade;
  }
  // The error names the local name of the first element child of the document; the name is empty
  // when the document has no element.
  std::string rootName;
  for (const auto& child : document->ChildNodes())
    if (child->IsTagNode()) {
      rootName = child->LocalName();
      break;
    }
  throw EInvalidTissFile(rootName);
}

TEnumTipoTransacaoTiss TArquivoTissBase::GetTipoTransacaoTiss(const std::shared_ptr<xml::IXml>& Xml) {
  return TipoTransacaoFromText(TipoTransacaoText(TissRoot(DocumentOf(Xml))));
}

std::string TArquivoTissBase::GetVersaoTissDetectada(const std::shared_ptr<xml::IXml>& Xml) {
  const NodePtr root = TissRoot(DocumentOf(Xml));
  // An empty "Padrao" is not passed over for "versaoPadrao": the newer name decides alone.
  NodePtr versao = filetree::Path(root, {"cabecalho", "Padrao"});
  if (!versao) versao = filetree::Path(root, {"cabecalho", "versaoPadrao"});
  std::string text = TextOf(versao);
  // An absent version element and an empty one both raise here.
  if (text.empty()) throw ETissVersionNotFound();
  return text;
}

std::shared_ptr<IArquivoTiss> TArquivoTissBase::Create(const xml::TXmlBindingClass& AClass,
                                                       const TArquivoTissClass& ARoot,
                                                       const std::shared_ptr<xml::IXml>& Xml) {
  // AClass must bind a class derived from TArquivoTissBase; otherwise EBindingException names the
  // class. The Xml and the root class are stored so that later queries can read from them.
  std::shared_ptr<xml::TXmlBinding> binding = xml::TXmlBinding::Create(AClass, DocumentOf(Xml));
  auto arquivo = std::dynamic_pointer_cast<TArquivoTissBase>(binding);
  if (!arquivo)
    throw xml::EBindingException(std::string("Binding class \"") + AClass.Name + "\" does not bind a TISS file");
  arquivo->FXml = Xml;
  arquivo->FArquivoTissClass = &ARoot;
  return arquivo;
}

// Read again from the document on each call, so edits of the document show in the result.
TEnumTipoArquivoTiss TArquivoTissBase::TipoArquivo() { return GetTipoArquivoTiss(FXml); }

TEnumTipoTransacaoTiss TArquivoTissBase::TipoTransacao() { return GetTipoTransacaoTiss(FXml); }

// Empty for a binding that Create did not fill in.
std::string TArquivoTissBase::Versao() { return FArquivoTissClass ? FArquivoTissClass->GetVersao() : std::string(); }

xml::Node<std::string> TArquivoTissBase::Hash() {
  // The epilogue comes from whichever of the three file interfaces this binding has, tried in this
  // order. With none of them, an absent node named "Hash" is returned.
  std::shared_ptr<xml::TXmlBinding> self = shared_from_this();
  std::shared_ptr<IEpilogo> epilogo;
  if (auto mensagem = std::dynamic_pointer_cast<IMensagemTiss>(self))
    epilogo = mensagem->Epilogo();
  else if (auto monitoramento = std::dynamic_pointer_cast<IMonitoramento>(self))
    epilogo = monitoramento->Epilogo();
  else if (auto qualidade = std::dynamic_pointer_cast<IMonitoramentoQualidade>(self))
    epilogo = qualidade->Epilogo();
  if (!epilogo) return InexistentNode<std::string>("Hash");
  return epilogo->Hash();
}

// The "TISS" group is always added, first. A second group follows only when the file's transaction
// and binding both lead to a batch or a monitoring header.
TInformationGroups TArquivoTissBase::Informations() {
  TInformationGroups groups;
  const NodePtr document = DocumentOf(FXml);

  auto tiss = TInformationGroup::Create("TISS");
  tiss->AddValue("Versão", Versao());
  tiss->AddValue("Tipo de Transação", TextOf(filetree::Descendant(document, "tipoTransacao")));
  tiss->AddValue("Hash", ValueText(Hash()));
  groups.push_back(tiss);

  std::shared_ptr<xml::TXmlBinding> self = shared_from_this();
  const TEnumTipoTransacaoTiss transacao = TipoTransacao();
  // A file of the other kind than its transaction says (a message of transaction "MONITORAMENTO")
  // has no block to summarise: it keeps the "TISS" group alone.
  if (transacao == tmEnvioLoteGuias) {
    auto mensagem = std::dynamic_pointer_cast<IMensagemTiss>(self);
    std::shared_ptr<IPrestadorParaOperadora> prestador = mensagem ? mensagem->PrestadorParaOperadora() : nullptr;
    std::shared_ptr<ILoteGuias> lote = prestador ? prestador->LoteGuias() : nullptr;
    if (lote) {
      // The provider and the operator are read from the document element, not from the binding.
      const NodePtr root = FXml->DocumentNode()->DocumentElement();
      auto group = TInformationGroup::Create("Lote de Guias");
      group->AddValue("Prestador", NomePrestador(root));
      group->AddValue("Operadora", TTissUtils::RegistroANS(root));
      group->AddValue("Nº do Lote", ValueText(lote->NumeroLote()));
      const int32_t quantidade = lote->QtdGuias();
      // The guard matters because TipoGuia raises ELoteGuiasNotFound on an empty batch, so an
      // empty batch shows only provider, operator and number.
      if (quantidade > 0) {
        group->AddValue("Tipo de Guia", TipoGuiaDisplayText(lote->TipoGuia()));
        group->AddValue("Qtd Guias", CountText(quantidade));
        group->AddValue("Valor Total Informado", CurrencyTextBr(lote->ValorTotal()));
      }
      groups.push_back(group);
    }
  } else if (transacao == tmMonitoramento) {
    auto monitoramento = std::dynamic_pointer_cast<IMonitoramento>(self);
    std::shared_ptr<ICabecalhoMonitoramento> cabecalho = monitoramento ? monitoramento->Cabecalho() : nullptr;
    if (cabecalho) {
      auto group = TInformationGroup::Create("Monitoramento");
      std::shared_ptr<IIdentificacaoTransacaoMonitoramento> transacaoMonitoramento = cabecalho->IdentificacaoTransacao();
      group->AddValue("Operadora", ValueText(cabecalho->RegistroANS()));
      group->AddValue("Competência", transacaoMonitoramento
                                          ? CompetenciaText(ValueText(transacaoMonitoramento->CompetenciaLote()))
                                          : std::string());
      group->AddValue("Nº do Lote",
                      transacaoMonitoramento ? ValueText(transacaoMonitoramento->NumeroLote()) : std::string());
      std::shared_ptr<IOperadoraParaAns> operadora = monitoramento->OperadoraParaAns();
      TComplexList<IGuiaMonitoramento> guias = operadora ? operadora->GuiasMonitoramento() : nullptr;
      const int32_t quantidade = guias ? guias->Count() : 0;
      // "Sem Movimento" is shown only when there are no forms and the no-movement element is
      // present; any other case shows the count, including "0".
      group->AddValue("Qtd Guias", quantidade == 0 && operadora && operadora->SemMovimentoIncluso().HasNode()
                                       ? std::string("Sem Movimento")
                                       : CountText(quantidade));
      groups.push_back(group);
    }
  }
  return groups;
}

// ---- batch --------------------------------------------------------------------------------------

void TLoteGuiasBase::Accept(IArquivoTissVisitor& Visitor) {
  Visitor.Visit(std::dynamic_pointer_cast<ILoteGuias>(shared_from_this()));
}

// Forms are collected in a fixed order: consultation, SP/SADT, hospitalisation summary, fees,
// dental. Null lists are skipped, and the result is empty when there is no GuiasTiss block.
std::vector<std::shared_ptr<IGuiaTiss>> TLoteGuiasBase::Guias() {
  std::vector<std::shared_ptr<IGuiaTiss>> guias;
  std::shared_ptr<IGuiasTiss> lists = GuiasTiss();
  if (!lists) return guias;
  auto append = [&guias](const auto& list) {
    if (!list) return;
    for (const auto& guia : list->AsReadOnlyList()) guias.push_back(guia);
  };
  append(lists->GuiasConsulta());
  append(lists->GuiasSpSadt());
  append(lists->GuiasResumoInternacao());
  append(lists->GuiasHonorarios());
  append(lists->GuiasOdonto());
  return guias;
}

// The whole list is built again on every call.
int32_t TLoteGuiasBase::QtdGuias() { return static_cast<int32_t>(Guias().size()); }

// Returns the type of the first form in the order of Guias, so a batch that mixes types reports
// the earliest list that has a form.
TEnumTipoGuia TLoteGuiasBase::TipoGuia() {
  std::vector<std::shared_ptr<IGuiaTiss>> guias = Guias();
  if (guias.empty()) throw ELoteGuiasNotFound();
  return guias.front()->TipoGuia();
}

// Returns the first form, in the order of Guias, whose node span holds the position. Forms without
// a node are skipped, and null means no form holds the position.
std::shared_ptr<IGuiaTiss> TLoteGuiasBase::GuiaTissByPosition(int64_t Line, int64_t LinePos) {
  for (const auto& guia : Guias()) {
    NodePtr node = guia->Node();
    if (!node) continue;
    const xml::TNodePosition& span = node->NodePosition();
    const int64_t startLine = span.StartLine(), startPos = span.StartLinePos();
    const int64_t finishLine = span.FinishLine(), finishPos = span.FinishLinePos();
    bool inside;
    if (startLine == finishLine)
      inside = Line == startLine && startPos <= LinePos && LinePos <= finishPos;
    else
      inside = (startLine < Line && Line < finishLine) || (Line == startLine && LinePos >= startPos) ||
               (Line == finishLine && LinePos <= finishPos);
    if (inside) return guia;
  }
  return nullptr;
}

// The sum is not rounded, unlike TotalProcedimentos.
double TLoteGuiasBase::ValorTotal() {
  double total = 0;
  for (const auto& guia : Guias()) total += guia->ValorTotalGuia();
  return total;
}

// ---- claim form ---------------------------------------------------------------------------------

void TGuiaTissBase::Accept(IArquivoTissVisitor& Visitor) {
  // The visitor is called once, for the first interface that matches. A binding with none of the
  // five interfaces visits nothing.
  std::shared_ptr<xml::TXmlBinding> self = shared_from_this();
  if (auto consulta = std::dynamic_pointer_cast<IGuiaConsulta>(self))
    Visitor.Visit(consulta);
  else if (auto spSadt = std::dynamic_pointer_cast<IGuiaSpSadt>(self))
    Visitor.Visit(spSadt);
  else if (auto resumo = std::dynamic_pointer_cast<IGuiaResumoInternacao>(self))
    Visitor.Visit(resumo);
  else if (auto honorarios = std::dynamic_pointer_cast<IGuiaHonorarios>(self))
    Visitor.Visit(honorarios);
  else if (auto odonto = std::dynamic_pointer_cast<IGuiaOdonto>(self))
    Visitor.Visit(odonto);
}

// ---- procedures and expenses ----------------------------------------------------------------------

std::shared_ptr<IProcedimento> TProcedimentosExecutadosBase::GetProcedimento(int32_t Index) {
  return Procedimentos()->GetItem(Index);
}

int32_t TProcedimentosExecutadosBase::Count() { return Procedimentos()->Count(); }

// Procedures with no total element are skipped, and the sum is rounded to cents once, at the end.
double TProcedimentosExecutadosBase::TotalProcedimentos() {
  double total = 0;
  for (const auto& procedimento : Procedimentos()->AsReadOnlyList()) {
    xml::Node<xml::TDoubleKind> valor = procedimento->ValorTotal();
    if (valor.HasNode()) total += valor.ValueOrDefault();
  }
  return xml::TMathUtils::RoundToCents(total);
}

std::shared_ptr<IDespesa> TOutrasDespesasBase::GetDespesa(int32_t Index) { return Despesas()->GetItem(Index); }

int32_t TOutrasDespesasBase::Count() { return Despesas()->Count(); }

TTotaisDespesas TotaisDespesasDe(IOutrasDespesas& ADespesas) {
  // Presence is tested level by level, so summing inserts no element.
  std::vector<std::pair<std::string, double>> valores;
  // An expense counts only when it has an executed block, a total value and a code; any other
  // expense is left out.
  for (const auto& despesa : ADespesas.Despesas()->AsReadOnlyList()) {
    std::shared_ptr<IDespesaExecutada> executada = despesa->DespesaExecutada();
    if (!executada || !executada->HasNode()) continue;
    xml::Node<xml::TDoubleKind> valor = executada->ValorTotal();
    if (!valor.HasNode()) continue;
    xml::Node<std::string> codigo = despesa->CodigoDespesa();
    if (!codigo.HasNode()) continue;
    valores.emplace_back(codigo.ValueOrDefault(), valor.ValueOrDefault());
  }
  // The callback sums every collected value whose code equals the code asked for, so repeated
  // codes add up and unknown codes give 0.
  return TotaisDespesasPorCodigo([&valores](const char* code) {
    double soma = 0;
    for (const auto& [codigo, valor] : valores)
      if (codigo == code) soma += valor;
    return soma;
  });
}

// Each total rebuilds the whole summary from the list and keeps one field of it.
double TOutrasDespesasBase::TotalGasesMedicinais() { return TotaisDespesasDe(*this).GasesMedicinais; }
double TOutrasDespesasBase::TotalMedicamentos() { return TotaisDespesasDe(*this).Medicamentos; }
double TOutrasDespesasBase::TotalMateriais() { return TotaisDespesasDe(*this).Materiais; }
double TOutrasDespesasBase::TotalDiarias() { return TotaisDespesasDe(*this).Diarias; }
double TOutrasDespesasBase::TotalTaxasAlugueis() { return TotaisDespesasDe(*this).TaxasAlugueis; }
double TOutrasDespesasBase::TotalOPME() { return TotaisDespesasDe(*this).OPME; }

}  // namespace vexo::tiss
