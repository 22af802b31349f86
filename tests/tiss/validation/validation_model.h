// What the validation tests bind and run: the core tests' small model of messages and lotes, a
// monitoring file of its own whose guides are real monitoring guides (numeroGuia_operadora bound),
// texts of lotes and monitoring files, and a rule that reports one finding per visit naming the guide,
// to see the order in which the trees run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../core/tiss_model.h"
#include "tiss/validation/guia.h"
#include "tiss/validation/lote.h"
#include "tiss/validation/monitoramento.h"
#include "tiss/validation/rules.h"
#include "tiss/validation/validation.h"

namespace vexo::tiss::validation::testmodel {

using namespace vexo::tiss::testmodel;

// Each absent member returns a node named after the member itself via #Name, so the double answers
// the whole interface while only the members written out below read the XML. VM_ABSENT_PART gives
// a null sub-part.
#define VM_ABSENT(T, Name) \
  xml::Node<T> Name() override { return InexistentNode<T>(#Name); }
#define VM_ABSENT_S(Name) VM_ABSENT(std::string, Name)
#define VM_ABSENT_D(Name) VM_ABSENT(xml::TDateKind, Name)
#define VM_ABSENT_PART(I, Name) \
  std::shared_ptr<I> Name() override { return nullptr; }

// A monitoring guide whose only value read from the XML is numeroGuia_operadora; everything else
// is absent. It must be owned by a shared_ptr, because Accept relies on shared_from_this.
class TGuiaMonitoramentoDouble : public xml::TXmlBinding, public virtual IGuiaMonitoramento {
public:
  void Accept(IArquivoTissVisitor& Visitor) override {
    // The object's own shared pointer is cast to the interface so that overload resolution picks
    // the visitor's IGuiaMonitoramento overload and not another kind's.
    Visitor.Visit(std::dynamic_pointer_cast<IGuiaMonitoramento>(shared_from_this()));
  }
  VM_ABSENT_S(TipoRegistro)
  VM_ABSENT_S(VersaoTissPrestador)
  VM_ABSENT_S(IndicadorEnvioPapel)
  VM_ABSENT_S(FormaEnvio)
  VM_ABSENT_PART(IContratadoExecutanteMonitoramento, ContratadoExecutante)
  VM_ABSENT_S(RegistroAnsOperadoraIntermediaria)
  VM_ABSENT_S(TipoAtendimentoOperadoraIntermediaria)
  VM_ABSENT_PART(IDadosBeneficiarioMonitoramento, Beneficiario)
  VM_ABSENT_S(TipoEventoAtencao)
  VM_ABSENT_S(OrigemEventoAtencao)
  VM_ABSENT_S(NumeroGuiaPrestador)
  xml::Node<std::string> NumeroGuiaOperadora() override { return BindingNode<std::string>("ans:numeroGuia_operadora"); }
  VM_ABSENT_S(IdentificacaoReembolso)
  VM_ABSENT_S(IdentificacaoValorPreestabelecido)
  VM_ABSENT_S(GuiaSolicitacaoInternacao)
  VM_ABSENT_D(DataSolicitacao)
  VM_ABSENT_S(NumeroGuiaSpSadtPrincipal)
  VM_ABSENT_D(DataAutorizacao)
  VM_ABSENT_D(DataRealizacao)
  VM_ABSENT_D(DataInicialFaturamento)
  VM_ABSENT_D(DataFimPeriodo)
  VM_ABSENT_D(DataProtocoloCobranca)
  VM_ABSENT_D(DataPagamento)
  VM_ABSENT_D(DataProcessamentoGuia)
  VM_ABSENT_S(TipoConsulta)
  VM_ABSENT_S(CboExecutante)
  VM_ABSENT_S(IndicacaoRecemNato)
  VM_ABSENT_S(IndicacaoAcidente)
  VM_ABSENT_S(CaraterAtendimento)
  VM_ABSENT_S(TipoInternacao)
  VM_ABSENT_S(RegimeInternacao)
  TComplexList<IDiagnosticoCid> DiagnosticosCid10() override { return InexistentComplexList<IDiagnosticoCid>(); }
  VM_ABSENT_S(TipoAtendimento)
  VM_ABSENT_S(TipoFaturamento)
  VM_ABSENT(int32_t, DiariasAcompanhante)
  VM_ABSENT(int32_t, DiariasUti)
  VM_ABSENT_S(MotivoSaida)
  VM_ABSENT_PART(IValoresGuiaMonitoramento, ValoresGuia)
  TSimpleList DeclaracaoNascido() override { return InexistentSimpleList(); }
  TSimpleList DeclaracaoObito() override { return InexistentSimpleList(); }
  // Procedures are likewise an absent list, so visiting this guide reaches no procedure.
  TComplexList<IProcedimentoMonitoramento> Procedimentos() override {
    return InexistentComplexList<IProcedimentoMonitoramento>();
  }
};

// A transaction identification whose only values read from the XML are the competence and the
// registration date; the other members are absent.
class TIdentificacaoTransacaoMonitoramentoDataDouble : public xml::TXmlBinding,
                                                       public virtual IIdentificacaoTransacaoMonitoramento {
public:
  VM_ABSENT_S(TipoTransacao)
  VM_ABSENT_S(NumeroLote)
  xml::Node<std::string> CompetenciaLote() override { return BindingNode<std::string>("ans:competenciaLote"); }
  xml::Node<xml::TDateKind> DataRegistroTransacao() override {
    return BindingNode<xml::TDateKind>("ans:dataRegistroTransacao");
  }
  VM_ABSENT_S(HoraRegistroTransacao)
};

class TCabecalhoMonitoramentoDataDouble : public xml::TXmlBinding, public virtual ICabecalhoMonitoramento {
public:
  std::shared_ptr<IIdentificacaoTransacaoMonitoramento> IdentificacaoTransacao() override {
    // The child element is bound, then viewed through the interface with As, so callers reach the
    // date double above through the header.
    return As<IIdentificacaoTransacaoMonitoramento>(Binding("ans:identificacaoTransacao"));
  }
  VM_ABSENT_S(RegistroANS)
  xml::Node<std::string> Versao() override { return BindingNode<std::string>("ans:versaoPadrao"); }
};

#undef VM_ABSENT
#undef VM_ABSENT_S
#undef VM_ABSENT_D
#undef VM_ABSENT_PART

// The guide class is registered with a factory and no content. kGuiaMonitoramentoComNumero names
// it as its parent, gives no factory of its own, and adds the numeroGuia_operadora content.
inline constinit const xml::TXmlBindingClass kGuiaMonitoramentoV{"tv.TGuiaMonitoramento", &xml::kTXmlBinding,
                                                                 &xml::Factory<TGuiaMonitoramentoDouble>};
inline constexpr xml::TContentEntry kGuiaMonitoramentoVContent[] = {content::Simple("ans:numeroGuia_operadora")};
inline constinit const xml::TXmlBindingClass kGuiaMonitoramentoComNumero{
    "tv.TGuiaMonitoramentoComNumero", &kGuiaMonitoramentoV, nullptr, kGuiaMonitoramentoVContent};
// Choice and End enclose the alternatives: an operadoraParaANS holds either semMovimentoInclusao
// or a list of guiaMonitoramento bound with the numbered class.
inline constexpr xml::TContentEntry kOperadoraParaAnsVContent[] = {
    content::Choice(), content::Simple("ans:semMovimentoInclusao"),
    content::ComplexList("ans:guiaMonitoramento", &kGuiaMonitoramentoComNumero), content::End()};
inline constinit const xml::TXmlBindingClass kOperadoraParaAnsV{"tv.TOperadoraParaAns", &xml::kTXmlBinding,
                                                                &xml::Factory<TOperadoraParaAnsDouble>,
                                                                kOperadoraParaAnsVContent};
inline constexpr xml::TContentEntry kMensagemMonitoramentoVContent[] = {
    content::Complex("ans:operadoraParaANS", &kOperadoraParaAnsV)};
inline constinit const xml::TXmlBindingClass kMensagemMonitoramentoV{
    "tv.TMensagemMonitoramento", &xml::kTXmlBinding, &xml::Factory<xml::TXmlBinding>, kMensagemMonitoramentoVContent};
// The content order follows the element order that Monitoramento writes inside
// identificacaoTransacao.
inline constexpr xml::TContentEntry kIdentificacaoTransacaoMonitoramentoVContent[] = {
    content::Simple("ans:tipoTransacao"), content::Simple("ans:numeroLote"), content::Simple("ans:competenciaLote"),
    content::Simple("ans:dataRegistroTransacao")};
inline constinit const xml::TXmlBindingClass kIdentificacaoTransacaoMonitoramentoV{
    "tv.TIdentificacaoTransacaoMonitoramento", &xml::kTXmlBinding,
    &xml::Factory<TIdentificacaoTransacaoMonitoramentoDataDouble>, kIdentificacaoTransacaoMonitoramentoVContent};
inline constexpr xml::TContentEntry kCabecalhoMonitoramentoVContent[] = {
    content::Complex("ans:identificacaoTransacao", &kIdentificacaoTransacaoMonitoramentoV),
    content::Simple("ans:versaoPadrao")};
inline constinit const xml::TXmlBindingClass kCabecalhoMonitoramentoV{"tv.TCabecalhoMonitoramento", &xml::kTXmlBinding,
                                                                      &xml::Factory<TCabecalhoMonitoramentoDataDouble>,
                                                                      kCabecalhoMonitoramentoVContent};
// The monitoring root holds cabecalho, Mensagem and the core tests' epilogo, in that order, and
// derives from the file base class kTArquivoTissBase.
inline constexpr xml::TContentEntry kMonitoramentoVContent[] = {
    content::Complex("ans:cabecalho", &kCabecalhoMonitoramentoV),
    content::Complex("ans:Mensagem", &kMensagemMonitoramentoV),
    content::Complex("ans:epilogo", &kEpilogo),
};
inline constinit const xml::TXmlBindingClass kMonitoramentoV{"tv.TMonitoramento", &kTArquivoTissBase,
                                                             &xml::Factory<TMonitoramentoDouble>, kMonitoramentoVContent};

// Lists the seven classes above for xml::TBindingClassRegistration. Being an inline variable, it
// is one object across every test file that includes this header.
inline xml::TBindingClassRegistration validationTestClasses{
    &kGuiaMonitoramentoV, &kGuiaMonitoramentoComNumero, &kOperadoraParaAnsV, &kMensagemMonitoramentoV,
    &kIdentificacaoTransacaoMonitoramentoV, &kCabecalhoMonitoramentoV, &kMonitoramentoV};

// Binds every kind: messages and quality files with the core tests' classes, monitoring with the above.
inline constinit const TArquivoTissClass kArquivoValidacao{"9.99.99", "ans", &kMensagemTiss, &kMonitoramentoV,
                                                           &kMonitoramentoQualidade};

// Parses the text with the core tests' Parse and hands the document to kArquivoValidacao, which
// builds the file's binding.
inline std::shared_ptr<IArquivoTiss> Bind(const std::string& text) { return kArquivoValidacao.New(Parse(text)); }

// ---- texts -----------------------------------------------------------------------------------------

// A claim form of a kind ("guiaConsulta", "guiaSP-SADT", ...) on a line of its own.
inline std::string Guia(const std::string& elemento, const std::string& numero) {
  // For example, Guia("guiaConsulta", "7") gives
  // "\n<ans:guiaConsulta><ans:numeroGuiaPrestador>7</ans:numeroGuiaPrestador></ans:guiaConsulta>".
  // The leading newline puts each guide on its own line of the file.
  return "\n<ans:" + elemento + "><ans:numeroGuiaPrestador>" + numero + "</ans:numeroGuiaPrestador></ans:" + elemento +
         ">";
}

// Numbers the guides from primeiro to primeiro + quantidade - 1. For example,
// Guias("guiaConsulta", 1, 7) is one guide numbered 7, and a quantidade of 0 gives an empty
// string.
inline std::string Guias(const std::string& elemento, int quantidade, int primeiro = 1) {
  std::string guias;
  for (int i = 0; i < quantidade; ++i) guias += Guia(elemento, std::to_string(primeiro + i));
  return guias;
}

// A message of ENVIO_LOTE_GUIAS (or another transaction) whose lote holds the given guides.
inline std::string Lote(const std::string& guias, const std::string& transacao = "ENVIO_LOTE_GUIAS") {
  // Mensagem and Transacao come from the core tests' model. The lote is always numbered 1, and the
  // guides sit inside guiasTISS.
  return Mensagem(Transacao(transacao),
                  "\n<ans:prestadorParaOperadora>\n<ans:loteGuias><ans:numeroLote>1</ans:numeroLote>\n<ans:guiasTISS>" +
                      guias + "\n</ans:guiasTISS></ans:loteGuias></ans:prestadorParaOperadora>");
}

// The number goes into numeroGuia_operadora, the one element the monitoring guide double binds.
inline std::string GuiaMonitoramento(const std::string& numero) {
  return "\n<ans:guiaMonitoramento><ans:numeroGuia_operadora>" + numero +
         "</ans:numeroGuia_operadora></ans:guiaMonitoramento>";
}

// A monitoring file; `identificacao` is the content of the header's identificacaoTransacao.
inline std::string Monitoramento(const std::string& operadora,
                                 const std::string& identificacao = "<ans:tipoTransacao>MONITORAMENTO</ans:tipoTransacao>") {
  // The header always carries versaoPadrao 1.04.00 after the given identification, and the
  // operadora text is placed as is inside ans:Mensagem.
  return "<?xml version=\"1.0\"?>\n<ans:mensagemEnvioANS xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\">"
         "<ans:cabecalho><ans:identificacaoTransacao>" +
         identificacao +
         "</ans:identificacaoTransacao><ans:versaoPadrao>1.04.00</ans:versaoPadrao></ans:cabecalho>"
         "\n<ans:Mensagem>" +
         operadora + "</ans:Mensagem></ans:mensagemEnvioANS>";
}

// Guides numbered from 1, each on a line of its own; `vazias` leaves them without content.
inline std::string OperadoraComGuias(int quantidade, bool vazias = false) {
  std::string guias;
  // For example, OperadoraComGuias(3) gives guides numbered 1, 2 and 3. With vazias set, it gives
  // three self-closed guides that carry no number. A quantidade of 0 gives an operadoraParaANS
  // with no guides.
  for (int i = 1; i <= quantidade; ++i)
    guias += vazias ? std::string("\n<ans:guiaMonitoramento/>") : GuiaMonitoramento(std::to_string(i));
  return "\n<ans:operadoraParaANS>" + guias + "</ans:operadoraParaANS>";
}

// ---- a rule that shows the order of the runs -------------------------------------------------------

// Reports one success per visit of a guide: its reason is the rule's name, its guide number the guide's.
class TEcoValidation : public TNamedValidation {
public:
  // The context is stored by value, so Context() still answers after the caller's context is gone.
  TEcoValidation(const TRuleRow& ARow, const TRuleContext& AContext) : TNamedValidation(ARow), FContext(AContext) {}

  using TNamedValidation::Visit;
  void Visit(const std::shared_ptr<IGuiaConsulta>& Guia) override { Eco(Guia->NumeroGuia()); }
  void Visit(const std::shared_ptr<IGuiaSpSadt>& Guia) override { Eco(Guia->NumeroGuia()); }
  void Visit(const std::shared_ptr<IGuiaResumoInternacao>& Guia) override { Eco(Guia->NumeroGuia()); }
  void Visit(const std::shared_ptr<IGuiaHonorarios>& Guia) override { Eco(Guia->NumeroGuia()); }
  void Visit(const std::shared_ptr<IGuiaOdonto>& Guia) override { Eco(Guia->NumeroGuia()); }
  // Monitoring guides hold no NumeroGuia member, so their number comes through the library's
  // NumeroGuiaMonitoramento.
  void Visit(const std::shared_ptr<IGuiaMonitoramento>& Guia) override { Eco(NumeroGuiaMonitoramento(Guia)); }

  const TRuleContext& Context() const { return FContext; }

private:
  // Clears any earlier finding before adding the new one, so after each visit the rule holds
  // exactly one success. Its reason is the rule's name, its guide number is the visited guide's,
  // and its line and positions are zero.
  void Eco(const std::string& numero) {
    ClearMessages();
    SetValidated();
    AddValidationMessage(TLoteGuiasValidationMessage::CreateSuccess(this, numero, Name(), "", 0, 0, 0));
  }

  TRuleContext FContext;
};

// "rule@guide" for every finding, in order.
inline std::vector<std::string> Ecos(const TValidationMessages& messages) {
  std::vector<std::string> out;
  for (const auto& m : messages) {
    auto lote = std::dynamic_pointer_cast<TLoteGuiasValidationMessage>(m);
    out.push_back(m->Reason() + "@" + (lote ? lote->NumeroGuia() : std::string("-")));
  }
  return out;
}

// The reasons of the findings, in order.
inline std::vector<std::string> Reasons(const TValidationMessages& messages) {
  std::vector<std::string> out;
  for (const auto& m : messages) out.push_back(m->Reason());
  return out;
}

}  // namespace vexo::tiss::validation::testmodel
