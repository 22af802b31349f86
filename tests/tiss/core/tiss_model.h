// A tiny binding model of its own for the tests of the TISS core: a message with a header, a batch of
// the five kinds of claim form (SP/SADT with procedures and expenses) and an epilogue; a monitoring
// file; a quality-monitoring file; and two version roots. Fields the tests do not read answer as
// absent, as a version without them would.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tiss/core/base.h"
#include "tiss/core/interfaces.h"
#include "xml/binding.h"
#include "xml/node.h"
#include "xml/xml.h"

namespace vexo::tiss::testmodel {

using xml::Factory;
using xml::TXmlBinding;
using xml::TXmlBindingClass;
namespace content = xml::content;

// Each macro writes a complete override for a field the model does not bind. ABSENT labels the
// InexistentNode with the member's own name through the # operator, so ABSENT_S(Observacao)
// returns InexistentNode<std::string>("Observacao").
#define ABSENT(T, Name) \
  xml::Node<T> Name() override { return InexistentNode<T>(#Name); }
#define ABSENT_S(Name) ABSENT(std::string, Name)
// An absent sub-part is a null pointer, unlike an absent list.
#define ABSENT_PART(I, Name) \
  std::shared_ptr<I> Name() override { return nullptr; }
// An absent list is an empty list object rather than null, which interfaces_test checks through
// IGuiaOdonto.
#define ABSENT_LIST(I, Name) \
  TComplexList<I> Name() override { return InexistentComplexList<I>(); }

// Shorthand for xml::BindingAs, applied throughout the doubles to the result of Binding(name).
template <class I>
std::shared_ptr<I> As(const std::shared_ptr<xml::IXmlBinding>& binding) {
  return xml::BindingAs<I>(binding);
}

// ---- claim forms ---------------------------------------------------------------------------------

class TGuiaDouble : public TGuiaTissBase {
public:
  // Both getters return plain values through ValueOrDefault instead of xml::Node objects. Their
  // element names are the two Simple entries that every claim-form content list below contains.
  std::string NumeroGuia() override { return BindingNode<std::string>("ans:numeroGuiaPrestador").ValueOrDefault(); }
  double ValorTotalGuia() override { return BindingNode<xml::TDoubleKind>("ans:valorTotal").ValueOrDefault(); }
};

// TipoGuia returns a fixed kind, and every other part of the consultation form is absent.
class TGuiaConsultaDouble : public TGuiaDouble, public virtual IGuiaConsulta {
public:
  TEnumTipoGuia TipoGuia() override { return tgConsulta; }
  ABSENT_PART(IGuiaCabecalho, Cabecalho)
  ABSENT_S(NumeroGuiaOperadora)
  ABSENT_PART(IDadosBeneficiario, DadosBeneficiario)
  ABSENT_PART(IContratadoExecutante, ContratadoExecutante)
  ABSENT_PART(IProfissionalDados, ProfissionalExecutante)
  ABSENT_S(IndicacaoAcidente)
  ABSENT_PART(IDadosAtendimentoConsulta, DadosAtendimento)
  ABSENT_S(Observacao)
};

// Only ValorTotal is bound, matching the single Simple entry of kProcedimentoContent.
class TProcedimentoDouble : public TXmlBinding, public virtual IProcedimento {
public:
  ABSENT(int32_t, SequencialItem)
  ABSENT(xml::TDateKind, DataExecucao)
  ABSENT_S(HoraInicial)
  ABSENT_S(HoraFinal)
  ABSENT_PART(IProcedimentoIdentificacao, Procedimento)
  ABSENT(xml::TDoubleKind, QuantidadeExecutada)
  ABSENT_S(ViaAcesso)
  ABSENT_S(TecnicaUtilizada)
  ABSENT(xml::TDoubleKind, ReducaoAcrescimo)
  ABSENT(xml::TDoubleKind, ValorUnitario)
  xml::Node<xml::TDoubleKind> ValorTotal() override { return BindingNode<xml::TDoubleKind>("ans:valorTotal"); }
  ABSENT_LIST(IEquipe, Equipe)
};

// The list element name matches the ComplexList entry of kProcedimentosContent, whose item class
// kProcedimento makes each item a TProcedimentoDouble.
class TProcedimentosDouble : public TProcedimentosExecutadosBase {
public:
  TComplexList<IProcedimento> Procedimentos() override {
    return BindingComplexList<IProcedimento>("ans:procedimentoExecutado");
  }
};

// As with the procedure, only ans:valorTotal is bound, matching kDespesaExecutadaContent.
class TDespesaExecutadaDouble : public TXmlBinding, public virtual IDespesaExecutada {
public:
  ABSENT(xml::TDateKind, DataExecucao)
  ABSENT_S(HoraInicial)
  ABSENT_S(HoraFinal)
  ABSENT_S(CodigoTabela)
  ABSENT_S(CodigoProcedimento)
  ABSENT(xml::TDoubleKind, QuantidadeExecutada)
  ABSENT_S(UnidadeMedida)
  ABSENT(xml::TDoubleKind, ReducaoAcrescimo)
  ABSENT(xml::TDoubleKind, ValorUnitario)
  xml::Node<xml::TDoubleKind> ValorTotal() override { return BindingNode<xml::TDoubleKind>("ans:valorTotal"); }
  ABSENT_S(DescricaoProcedimento)
  ABSENT_S(RegistroANVISA)
  ABSENT_S(CodigoReferenciaFabricante)
  ABSENT_S(AutorizacaoFuncionamento)
};

// Binds the expense code and the executed-service part. ans:servicosExecutados is a Complex entry
// of kDespesaContent with class kDespesaExecutada.
class TDespesaDouble : public TXmlBinding, public virtual IDespesa {
public:
  ABSENT(int32_t, SequencialItem)
  xml::Node<std::string> CodigoDespesa() override { return BindingNode<std::string>("ans:codigoDespesa"); }
  std::shared_ptr<IDespesaExecutada> DespesaExecutada() override {
    // An ans:servicosExecutados child comes back as a TDespesaExecutadaDouble seen as
    // IDespesaExecutada.
    return As<IDespesaExecutada>(Binding("ans:servicosExecutados"));
  }
  ABSENT(int32_t, ItemVinculado)
};

class TDespesasDouble : public TOutrasDespesasBase {
public:
  // The list items are made from kDespesa, the item class of the only entry in kDespesasContent.
  TComplexList<IDespesa> Despesas() override { return BindingComplexList<IDespesa>("ans:despesa"); }
};

// Of the SP/SADT parts, only the procedure and other-expense groups are bound; they are the two
// Complex entries of kGuiaSpSadtContent.
class TGuiaSpSadtDouble : public TGuiaDouble, public virtual IGuiaSpSadt {
public:
  TEnumTipoGuia TipoGuia() override { return tgSPSADT; }
  ABSENT_PART(IGuiaCabecalhoSpSadt, Cabecalho)
  ABSENT_PART(IDadosAutorizacao, DadosAutorizacao)
  ABSENT_PART(IDadosBeneficiario, DadosBeneficiario)
  ABSENT_PART(IDadosSolicitante, DadosSolicitante)
  ABSENT_PART(IDadosSolicitacao, DadosSolicitacao)
  ABSENT_PART(IDadosExecutante, DadosExecutante)
  ABSENT_PART(IDadosAtendimento, DadosAtendimento)
  std::shared_ptr<IProcedimentosExecutados> ProcedimentosExecutados() override {
    // An ans:procedimentosExecutados child becomes a TProcedimentosDouble through kProcedimentos.
    return As<IProcedimentosExecutados>(Binding("ans:procedimentosExecutados"));
  }
  std::shared_ptr<IOutrasDespesas> OutrasDespesas() override {
    return As<IOutrasDespesas>(Binding("ans:outrasDespesas"));
  }
  ABSENT_S(Observacao)
  ABSENT_PART(IValorTotal, ValorTotal)
};

// The inpatient-summary, fee and dental doubles bind nothing beyond the number and total that
// TGuiaDouble reads.
class TGuiaResumoInternacaoDouble : public TGuiaDouble, public virtual IGuiaResumoInternacao {
public:
  TEnumTipoGuia TipoGuia() override { return tgResumoInternacao; }
  ABSENT_PART(IGuiaCabecalho, Cabecalho)
  ABSENT_S(NumeroGuiaSolicitacaoInternacao)
  ABSENT_PART(IDadosAutorizacao, DadosAutorizacao)
  ABSENT_PART(IDadosBeneficiario, DadosBeneficiario)
  ABSENT_PART(IDadosExecutante, DadosExecutante)
  ABSENT_PART(IDadosInternacao, DadosInternacao)
  ABSENT_PART(IDadosSaidaInternacao, DadosSaidaInternacao)
  ABSENT_PART(IProcedimentosExecutados, ProcedimentosExecutados)
  ABSENT_PART(IOutrasDespesas, OutrasDespesas)
  ABSENT_PART(IValorTotal, ValorTotal)
  ABSENT_S(Observacao)
};

class TGuiaHonorariosDouble : public TGuiaDouble, public virtual IGuiaHonorarios {
public:
  TEnumTipoGuia TipoGuia() override { return tgHonorarios; }
  ABSENT_PART(IGuiaCabecalho, Cabecalho)
  ABSENT(xml::TDateKind, DataEmissaoGuia)
  ABSENT_S(GuiaSolicitacaoInternacao)
  ABSENT_PART(IDadosAutorizacao, DadosAutorizacao)
  ABSENT_PART(IDadosBeneficiario, DadosBeneficiario)
  ABSENT_PART(IContratadoExecutante, LocalContratado)
  ABSENT_PART(IContratadoExecutanteHonorarios, ContratadoExecutante)
  ABSENT_PART(IDadosInternacaoHonorarios, DadosInternacao)
  ABSENT_PART(IProcedimentosExecutados, ProcedimentosRealizados)
  ABSENT_S(Observacao)
  ABSENT(xml::TDoubleKind, ValorTotalHonorarios)
};

class TGuiaOdontoDouble : public TGuiaDouble, public virtual IGuiaOdonto {
public:
  // Unlike its other parts, IGuiaOdonto's procedures come as an absent list, not a null pointer.
  TEnumTipoGuia TipoGuia() override { return tgOdonto; }
  ABSENT_PART(IGuiaCabecalho, Cabecalho)
  ABSENT_S(NumeroGuiaPrincipal)
  ABSENT_PART(IDadosAutorizacao, DadosAutorizacao)
  ABSENT_PART(IDadosBeneficiarioOdonto, DadosBeneficiario)
  ABSENT_PART(IDadosProfissionaisResponsaveis, ProfissionaisResponsaveis)
  ABSENT_LIST(IProcedimentoOdonto, ProcedimentosExecutados)
  ABSENT(xml::TDateKind, DataTerminoTratamento)
  ABSENT_S(TipoAtendimento)
  ABSENT_S(TipoFaturamento)
  ABSENT(xml::TDoubleKind, QuantidadeTotalUS)
  ABSENT(xml::TDoubleKind, ValorTotalProc)
  ABSENT(xml::TDoubleKind, ValorTotalFranquia)
  ABSENT_S(Observacao)
  ABSENT_PART(ISituacaoInicialOdonto, SituacaoInicial)
};

// A claim form of no known kind: its Accept calls nothing.
class TGuiaSemTipoDouble : public TGuiaDouble {
public:
  // TipoGuia reports tgConsulta, although this class adds no claim-form interface to TGuiaDouble.
  TEnumTipoGuia TipoGuia() override { return tgConsulta; }
};

// ---- message ---------------------------------------------------------------------------------------

class TGuiasTissDouble : public TXmlBinding, public virtual IGuiasTiss {
public:
  // Each list names one alternative in the Choice of kGuiasTissContent, and its items are made by
  // the matching kGuia* class.
  TComplexList<IGuiaConsulta> GuiasConsulta() override { return BindingComplexList<IGuiaConsulta>("ans:guiaConsulta"); }
  TComplexList<IGuiaSpSadt> GuiasSpSadt() override { return BindingComplexList<IGuiaSpSadt>("ans:guiaSP-SADT"); }
  TComplexList<IGuiaResumoInternacao> GuiasResumoInternacao() override {
    return BindingComplexList<IGuiaResumoInternacao>("ans:guiaResumoInternacao");
  }
  TComplexList<IGuiaHonorarios> GuiasHonorarios() override {
    return BindingComplexList<IGuiaHonorarios>("ans:guiaHonorarios");
  }
  TComplexList<IGuiaOdonto> GuiasOdonto() override { return BindingComplexList<IGuiaOdonto>("ans:guiaOdonto"); }
};

class TLoteGuiasDouble : public TLoteGuiasBase {
public:
  // Binds the batch number and the ans:guiasTISS container, the two entries of kLoteGuiasContent.
  xml::Node<std::string> NumeroLote() override { return BindingNode<std::string>("ans:numeroLote"); }
  std::shared_ptr<IGuiasTiss> GuiasTiss() override { return As<IGuiasTiss>(Binding("ans:guiasTISS")); }
};

class TPrestadorParaOperadoraDouble : public TXmlBinding, public virtual IPrestadorParaOperadora {
public:
  // The provider-to-payer direction holds only the batch.
  std::shared_ptr<ILoteGuias> LoteGuias() override { return As<ILoteGuias>(Binding("ans:loteGuias")); }
};

// The payer-to-provider direction has no members, and its class kOperadoraParaPrestador is built
// without a content list.
class TOperadoraParaPrestadorDouble : public TXmlBinding, public virtual IOperadoraParaPrestador {};

class TEpilogoDouble : public TXmlBinding, public virtual IEpilogo {
public:
  // The hash is the only entry of kEpilogoContent.
  xml::Node<std::string> Hash() override { return BindingNode<std::string>("ans:hash"); }
};

class TCabecalhoMensagemDouble : public TXmlBinding, public virtual ICabecalhoMensagemTiss {
public:
  // Only the version is bound in this header; the transaction, origin and destination parts answer
  // null.
  ABSENT_PART(IIdentificacaoTransacao, IdentificacaoTransacao)
  ABSENT_PART(IIdentificacaoPrestadorOuOperadora, Origem)
  ABSENT_PART(IIdentificacaoPrestadorOuOperadora, Destino)
  // The newer name of the version element, as the later versions bind it.
  xml::Node<std::string> Versao() override { return BindingNode<std::string>("ans:Padrao"); }
};

class TMensagemTissDouble : public TArquivoTissBase, public virtual IMensagemTiss {
public:
  // Accept hands the object to the visitor as an IMensagemTiss pointer, so overload resolution
  // picks the message Visit. shared_from_this requires the object to be owned by a std::shared_ptr
  // already.
  void Accept(IArquivoTissVisitor& Visitor) override {
    Visitor.Visit(std::dynamic_pointer_cast<IMensagemTiss>(shared_from_this()));
  }
  // The four parts follow kMensagemTissContent: the header, one of the two directions inside the
  // Choice, and the epilogue.
  std::shared_ptr<ICabecalhoMensagemTiss> Cabecalho() override {
    return As<ICabecalhoMensagemTiss>(Binding("ans:cabecalho"));
  }
  std::shared_ptr<IOperadoraParaPrestador> OperadoraParaPrestador() override {
    return As<IOperadoraParaPrestador>(Binding("ans:operadoraParaPrestador"));
  }
  std::shared_ptr<IPrestadorParaOperadora> PrestadorParaOperadora() override {
    return As<IPrestadorParaOperadora>(Binding("ans:prestadorParaOperadora"));
  }
  std::shared_ptr<IEpilogo> Epilogo() override { return As<IEpilogo>(Binding("ans:epilogo")); }
};

// ---- monitoring ----------------------------------------------------------------------------------

class TIdentificacaoTransacaoMonitoramentoDouble : public TXmlBinding,
                                                   public virtual IIdentificacaoTransacaoMonitoramento {
public:
  // The three bound fields are the Simple entries of kIdentificacaoTransacaoMonitoramentoContent;
  // the registration date and time are absent.
  xml::Node<std::string> TipoTransacao() override { return BindingNode<std::string>("ans:tipoTransacao"); }
  xml::Node<std::string> NumeroLote() override { return BindingNode<std::string>("ans:numeroLote"); }
  xml::Node<std::string> CompetenciaLote() override { return BindingNode<std::string>("ans:competenciaLote"); }
  ABSENT(xml::TDateKind, DataRegistroTransacao)
  ABSENT_S(HoraRegistroTransacao)
};

class TCabecalhoMonitoramentoDouble : public TXmlBinding, public virtual ICabecalhoMonitoramento {
public:
  std::shared_ptr<IIdentificacaoTransacaoMonitoramento> IdentificacaoTransacao() override {
    return As<IIdentificacaoTransacaoMonitoramento>(Binding("ans:identificacaoTransacao"));
  }
  xml::Node<std::string> RegistroANS() override { return BindingNode<std::string>("ans:registroANS"); }
  // The monitoring header binds its version under ans:versaoPadrao, not ans:Padrao as the message
  // header does.
  xml::Node<std::string> Versao() override { return BindingNode<std::string>("ans:versaoPadrao"); }
};

class TOperadoraParaAnsDouble : public TXmlBinding, public virtual IOperadoraParaAns {
public:
  // ans:semMovimentoInclusao and the ans:guiaMonitoramento list are the two alternatives of the
  // Choice in kOperadoraParaAnsContent.
  xml::Node<std::string> SemMovimentoIncluso() override {
    return BindingNode<std::string>("ans:semMovimentoInclusao");
  }
  TComplexList<IGuiaMonitoramento> GuiasMonitoramento() override {
    // The items are built from the plain class xml::kTXmlBinding.
    return BindingComplexList<IGuiaMonitoramento>("ans:guiaMonitoramento");
  }
};

class TMonitoramentoDouble : public TArquivoTissBase, public virtual IMonitoramento {
public:
  void Accept(IArquivoTissVisitor& Visitor) override {
    // As in the message double, the cast selects the monitoring overload of Visit.
    Visitor.Visit(std::dynamic_pointer_cast<IMonitoramento>(shared_from_this()));
  }
  std::shared_ptr<ICabecalhoMonitoramento> Cabecalho() override {
    return As<ICabecalhoMonitoramento>(Binding("ans:cabecalho"));
  }
  std::shared_ptr<IOperadoraParaAns> OperadoraParaAns() override {
    // ans:Mensagem has no interface of its own, because kMensagemMonitoramento uses
    // Factory<TXmlBinding>. It is therefore cast to TXmlBinding to reach its nested
    // ans:operadoraParaANS element.
    auto mensagem = std::dynamic_pointer_cast<TXmlBinding>(Binding("ans:Mensagem"));
    return As<IOperadoraParaAns>(mensagem->Binding("ans:operadoraParaANS"));
  }
  std::shared_ptr<IEpilogo> Epilogo() override { return As<IEpilogo>(Binding("ans:epilogo")); }
};

class TMonitoramentoQualidadeDouble : public TArquivoTissBase, public virtual IMonitoramentoQualidade {
public:
  void Accept(IArquivoTissVisitor& Visitor) override {
    Visitor.Visit(std::dynamic_pointer_cast<IMonitoramentoQualidade>(shared_from_this()));
  }
  // Only the epilogue is bound. kMonitoramentoQualidadeContent lists the header and message as
  // Simple entries, so neither has a binding class.
  std::shared_ptr<IEpilogo> Epilogo() override { return As<IEpilogo>(Binding("ans:epilogo")); }
};

#undef ABSENT
#undef ABSENT_S
#undef ABSENT_PART
#undef ABSENT_LIST

// ---- classes -------------------------------------------------------------------------------------

inline constexpr xml::TContentEntry kGuiaContent[] = {
    content::Simple("ans:numeroGuiaPrestador"),
    content::Simple("ans:valorTotal"),
};
// Simple entries are text elements read with BindingNode, Complex entries single children of the
// given class, and ComplexList entries repeated children of that class.
inline constexpr xml::TContentEntry kProcedimentoContent[] = {content::Simple("ans:valorTotal")};
// A descriptor gives a name, a parent descriptor, the factory of the double and its content. The
// parent of each descriptor here mirrors the C++ base of its double, xml::kTXmlBinding for a class
// deriving from TXmlBinding.
inline constinit const TXmlBindingClass kProcedimento{"t.TProcedimento", &xml::kTXmlBinding,
                                                      &Factory<TProcedimentoDouble>, kProcedimentoContent};
inline constexpr xml::TContentEntry kProcedimentosContent[] = {
    content::ComplexList("ans:procedimentoExecutado", &kProcedimento)};
// The parent kTProcedimentosExecutadosBase matches the double's base TProcedimentosExecutadosBase.
inline constinit const TXmlBindingClass kProcedimentos{"t.TProcedimentos", &kTProcedimentosExecutadosBase,
                                                       &Factory<TProcedimentosDouble>, kProcedimentosContent};

inline constexpr xml::TContentEntry kDespesaExecutadaContent[] = {content::Simple("ans:valorTotal")};
inline constinit const TXmlBindingClass kDespesaExecutada{"t.TDespesaExecutada", &xml::kTXmlBinding,
                                                          &Factory<TDespesaExecutadaDouble>, kDespesaExecutadaContent};
inline constexpr xml::TContentEntry kDespesaContent[] = {
    content::Simple("ans:codigoDespesa"),
    content::Complex("ans:servicosExecutados", &kDespesaExecutada),
};
inline constinit const TXmlBindingClass kDespesa{"t.TDespesa", &xml::kTXmlBinding, &Factory<TDespesaDouble>,
                                                 kDespesaContent};
inline constexpr xml::TContentEntry kDespesasContent[] = {content::ComplexList("ans:despesa", &kDespesa)};
// The parent kTOutrasDespesasBase likewise matches TOutrasDespesasBase.
inline constinit const TXmlBindingClass kDespesas{"t.TDespesas", &kTOutrasDespesasBase, &Factory<TDespesasDouble>,
                                                  kDespesasContent};

// All claim-form classes except kGuiaSpSadt share kGuiaContent, and their parent kTGuiaTissBase
// matches TGuiaTissBase under TGuiaDouble.
inline constinit const TXmlBindingClass kGuiaConsulta{"t.TGuiaConsulta", &kTGuiaTissBase,
                                                      &Factory<TGuiaConsultaDouble>, kGuiaContent};
// The number, then the two groups, then the total.
inline constexpr xml::TContentEntry kGuiaSpSadtContent[] = {
    content::Simple("ans:numeroGuiaPrestador"),
    content::Complex("ans:procedimentosExecutados", &kProcedimentos),
    content::Complex("ans:outrasDespesas", &kDespesas),
    content::Simple("ans:valorTotal"),
};
inline constinit const TXmlBindingClass kGuiaSpSadt{"t.TGuiaSpSadt", &kTGuiaTissBase, &Factory<TGuiaSpSadtDouble>,
                                                    kGuiaSpSadtContent};
inline constinit const TXmlBindingClass kGuiaResumoInternacao{"t.TGuiaResumoInternacao", &kTGuiaTissBase,
                                                              &Factory<TGuiaResumoInternacaoDouble>, kGuiaContent};
inline constinit const TXmlBindingClass kGuiaHonorarios{"t.TGuiaHonorarios", &kTGuiaTissBase,
                                                        &Factory<TGuiaHonorariosDouble>, kGuiaContent};
inline constinit const TXmlBindingClass kGuiaOdonto{"t.TGuiaOdonto", &kTGuiaTissBase, &Factory<TGuiaOdontoDouble>,
                                                    kGuiaContent};
inline constinit const TXmlBindingClass kGuiaSemTipo{"t.TGuiaSemTipo", &kTGuiaTissBase,
                                                     &Factory<TGuiaSemTipoDouble>, kGuiaContent};

// Choice() and End() bracket the five form lists as alternatives of one another.
inline constexpr xml::TContentEntry kGuiasTissContent[] = {
    content::Choice(),
    content::ComplexList("ans:guiaConsulta", &kGuiaConsulta),
    content::ComplexList("ans:guiaSP-SADT", &kGuiaSpSadt),
    content::ComplexList("ans:guiaResumoInternacao", &kGuiaResumoInternacao),
    content::ComplexList("ans:guiaHonorarios", &kGuiaHonorarios),
    content::ComplexList("ans:guiaOdonto", &kGuiaOdonto),
    content::End(),
};
inline constinit const TXmlBindingClass kGuiasTiss{"t.TGuiasTiss", &xml::kTXmlBinding, &Factory<TGuiasTissDouble>,
                                                   kGuiasTissContent};
inline constexpr xml::TContentEntry kLoteGuiasContent[] = {
    content::Simple("ans:numeroLote"),
    content::Complex("ans:guiasTISS", &kGuiasTiss),
};
inline constinit const TXmlBindingClass kLoteGuias{"t.TLoteGuias", &kTLoteGuiasBase, &Factory<TLoteGuiasDouble>,
                                                   kLoteGuiasContent};
inline constexpr xml::TContentEntry kPrestadorParaOperadoraContent[] = {content::Complex("ans:loteGuias", &kLoteGuias)};
inline constinit const TXmlBindingClass kPrestadorParaOperadora{"t.TPrestadorParaOperadora", &xml::kTXmlBinding,
                                                                &Factory<TPrestadorParaOperadoraDouble>,
                                                                kPrestadorParaOperadoraContent};
// Built with no content argument, so this part binds no children.
inline constinit const TXmlBindingClass kOperadoraParaPrestador{"t.TOperadoraParaPrestador", &xml::kTXmlBinding,
                                                                &Factory<TOperadoraParaPrestadorDouble>};
inline constexpr xml::TContentEntry kEpilogoContent[] = {content::Simple("ans:hash")};
inline constinit const TXmlBindingClass kEpilogo{"t.TEpilogo", &xml::kTXmlBinding, &Factory<TEpilogoDouble>,
                                                 kEpilogoContent};
inline constexpr xml::TContentEntry kCabecalhoMensagemContent[] = {
    content::Simple("ans:identificacaoTransacao"), content::Simple("ans:origem"), content::Simple("ans:destino"),
    content::Simple("ans:Padrao")};
inline constinit const TXmlBindingClass kCabecalhoMensagem{"t.TCabecalhoMensagem", &xml::kTXmlBinding,
                                                           &Factory<TCabecalhoMensagemDouble>,
                                                           kCabecalhoMensagemContent};
// The two directions between Choice and End are alternatives; the header and epilogue sit outside
// the choice.
inline constexpr xml::TContentEntry kMensagemTissContent[] = {
    content::Complex("ans:cabecalho", &kCabecalhoMensagem),
    content::Choice(),
    content::Complex("ans:operadoraParaPrestador", &kOperadoraParaPrestador),
    content::Complex("ans:prestadorParaOperadora", &kPrestadorParaOperadora),
    content::End(),
    content::Complex("ans:epilogo", &kEpilogo),
};
inline constinit const TXmlBindingClass kMensagemTiss{"t.TMensagemTiss", &kTArquivoTissBase,
                                                      &Factory<TMensagemTissDouble>, kMensagemTissContent};

inline constexpr xml::TContentEntry kIdentificacaoTransacaoMonitoramentoContent[] = {
    content::Simple("ans:tipoTransacao"), content::Simple("ans:numeroLote"), content::Simple("ans:competenciaLote")};
inline constinit const TXmlBindingClass kIdentificacaoTransacaoMonitoramento{
    "t.TIdentificacaoTransacaoMonitoramento", &xml::kTXmlBinding,
    &Factory<TIdentificacaoTransacaoMonitoramentoDouble>, kIdentificacaoTransacaoMonitoramentoContent};
inline constexpr xml::TContentEntry kCabecalhoMonitoramentoContent[] = {
    content::Complex("ans:identificacaoTransacao", &kIdentificacaoTransacaoMonitoramento),
    content::Simple("ans:registroANS"), content::Simple("ans:versaoPadrao")};
inline constinit const TXmlBindingClass kCabecalhoMonitoramento{"t.TCabecalhoMonitoramento", &xml::kTXmlBinding,
                                                                &Factory<TCabecalhoMonitoramentoDouble>,
                                                                kCabecalhoMonitoramentoContent};
// Either the no-movement flag or the list of monitoring forms.
inline constexpr xml::TContentEntry kOperadoraParaAnsContent[] = {
    content::Choice(), content::Simple("ans:semMovimentoInclusao"),
    content::ComplexList("ans:guiaMonitoramento", &xml::kTXmlBinding), content::End()};
inline constinit const TXmlBindingClass kOperadoraParaAns{"t.TOperadoraParaAns", &xml::kTXmlBinding,
                                                          &Factory<TOperadoraParaAnsDouble>, kOperadoraParaAnsContent};
inline constexpr xml::TContentEntry kMensagemMonitoramentoContent[] = {
    content::Complex("ans:operadoraParaANS", &kOperadoraParaAns)};
// Factory<TXmlBinding> gives a plain binding with no interface, which is why TMonitoramentoDouble
// casts it to TXmlBinding.
inline constinit const TXmlBindingClass kMensagemMonitoramento{"t.TMensagemMonitoramento", &xml::kTXmlBinding,
                                                               &Factory<TXmlBinding>, kMensagemMonitoramentoContent};
inline constexpr xml::TContentEntry kMonitoramentoContent[] = {
    content::Complex("ans:cabecalho", &kCabecalhoMonitoramento),
    content::Complex("ans:Mensagem", &kMensagemMonitoramento),
    content::Complex("ans:epilogo", &kEpilogo),
};
inline constinit const TXmlBindingClass kMonitoramento{"t.TMonitoramento", &kTArquivoTissBase,
                                                       &Factory<TMonitoramentoDouble>, kMonitoramentoContent};
inline constexpr xml::TContentEntry kMonitoramentoQualidadeContent[] = {
    content::Simple("ans:cabecalho"), content::Simple("ans:Mensagem"), content::Complex("ans:epilogo", &kEpilogo)};
inline constinit const TXmlBindingClass kMonitoramentoQualidade{"t.TMonitoramentoQualidade", &kTArquivoTissBase,
                                                                &Factory<TMonitoramentoQualidadeDouble>,
                                                                kMonitoramentoQualidadeContent};

// Hands every descriptor defined above, 24 in all, to xml::TBindingClassRegistration. Being
// inline, the variable is a single object across all translation units that include the header.
inline xml::TBindingClassRegistration testClasses{
    &kProcedimento,   &kProcedimentos,          &kDespesaExecutada,   &kDespesa,
    &kDespesas,       &kGuiaConsulta,           &kGuiaSpSadt,         &kGuiaResumoInternacao,
    &kGuiaHonorarios, &kGuiaOdonto,             &kGuiaSemTipo,        &kGuiasTiss,
    &kLoteGuias,      &kPrestadorParaOperadora, &kOperadoraParaPrestador, &kEpilogo,
    &kCabecalhoMensagem, &kMensagemTiss,        &kIdentificacaoTransacaoMonitoramento,
    &kCabecalhoMonitoramento, &kOperadoraParaAns, &kMensagemMonitoramento, &kMonitoramento,
    &kMonitoramentoQualidade};

// A version that binds every kind, and an old one that binds messages only under another prefix.
inline constinit const TArquivoTissClass kArquivoTodos{"9.99.99", "ans", &kMensagemTiss, &kMonitoramento,
                                                       &kMonitoramentoQualidade};
// Lists the message class only, under version 9.00.00 and prefix ansTISS, whereas kArquivoTodos
// uses ans and passes all three file classes.
inline constinit const TArquivoTissClass kArquivoSoMensagem{"9.00.00", "ansTISS", &kMensagemTiss};

// ---- helpers -------------------------------------------------------------------------------------

inline std::shared_ptr<xml::IXml> Parse(const std::string& text) {
  // Creates the document from the text and runs Validate on it before returning it.
  auto xml = xml::TXml::Create(text);
  xml->Validate();
  return xml;
}

// A message of the given header body and content after the header, with the ans prefix declared.
inline std::string Mensagem(const std::string& cabecalho, const std::string& corpo = "",
                            const std::string& root = "ans:mensagemTISS") {
  // The root is opened and closed with the same name, and corpo follows the header inside the
  // root. Mensagem("h") gives the XML declaration, a newline, then <ans:mensagemTISS
  // xmlns:ans=…><ans:cabecalho>h</ans:cabecalho></ans:mensagemTISS>.
  return "<?xml version=\"1.0\"?>\n<" + root + " xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\">" +
         "<ans:cabecalho>" + cabecalho + "</ans:cabecalho>" + corpo + "</" + root + ">";
}

inline std::string Transacao(const std::string& tipo) {
  // Transacao("ENVIO_LOTE_GUIAS") wraps the type in ans:tipoTransacao inside
  // ans:identificacaoTransacao, ready to serve as a header body for Mensagem.
  return "<ans:identificacaoTransacao><ans:tipoTransacao>" + tipo + "</ans:tipoTransacao></ans:identificacaoTransacao>";
}

// The whole tree in one line, implicit elements marked with "?", so a test sees any change.
inline std::string Dump(const std::shared_ptr<xml::IXmlNode>& root) {
  std::string out;
  // A stack of pending nodes; a true flag marks a closer entry that only writes ")".
  std::vector<std::pair<std::shared_ptr<xml::IXmlNode>, bool>> todo{{root, false}};
  while (!todo.empty()) {
    auto [node, closer] = todo.back();
    todo.pop_back();
    if (closer) {
      out += ")";
      continue;
    }
    out += " " + node->Name() + (node->IsImplicit() ? "?" : "");
    // A tag with a text node gets its text appended after "=".
    if (node->IsTagNode() && node->AsTagNode()->TextNode()) out += "=" + node->Text();
    if (node->HasChildNodes()) {
      out += "(";
      // The closer is pushed before the children, so it pops only after every child and its
      // subtree has been written.
      todo.push_back({nullptr, true});
      const auto& kids = node->ChildNodes();
      // Children are pushed last-first so they pop in document order. For a root a with empty
      // children b and c, the result is " a( b c)".
      for (int i = kids.Count() - 1; i >= 0; --i) todo.push_back({kids[i], false});
    }
  }
  return out;
}

// Records the Visit calls it gets, by position.
class TRecordingVisitor : public IArquivoTissVisitor {
public:
  // Each overload appends its own number, 1 to 10 in declaration order, so a test can compare the
  // whole sequence of visits.
  std::vector<int> calls;
  void Visit(const std::shared_ptr<IMensagemTiss>&) override { calls.push_back(1); }
  void Visit(const std::shared_ptr<ILoteGuias>&) override { calls.push_back(2); }
  void Visit(const std::shared_ptr<IGuiaConsulta>&) override { calls.push_back(3); }
  void Visit(const std::shared_ptr<IGuiaSpSadt>&) override { calls.push_back(4); }
  void Visit(const std::shared_ptr<IGuiaResumoInternacao>&) override { calls.push_back(5); }
  void Visit(const std::shared_ptr<IGuiaHonorarios>&) override { calls.push_back(6); }
  void Visit(const std::shared_ptr<IGuiaOdonto>&) override { calls.push_back(7); }
  void Visit(const std::shared_ptr<IMonitoramento>&) override { calls.push_back(8); }
  void Visit(const std::shared_ptr<IMonitoramentoQualidade>&) override { calls.push_back(9); }
  void Visit(const std::shared_ptr<IGuiaMonitoramento>&) override { calls.push_back(10); }
};

}  // namespace vexo::tiss::testmodel
