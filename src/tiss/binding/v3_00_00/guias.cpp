// TISS 3.00.00: the five kinds of claim form, laid out flat, and the adapters through which the fees
// and dental forms present their flat header, authorisation and beneficiary elements as blocks.
#include "tiss/binding/shapes/guias.h"

#include "tiss/binding/v3_00_00/v3_00_00.h"

namespace vexo::tiss::v3_00_00 {

using namespace xml::content;

// Maps each field of the consultation shape to the element that holds it. The fields follow the
// order in which TGuiaConsultaNames declares them, as C++ designated initialisers require, so this
// order says nothing about where the elements sit in the form.
constexpr TGuiaConsultaNames kGuiaConsultaNames{
    .Cabecalho = "ans:cabecalhoConsulta",
    .NumeroGuiaOperadora = "ans:numeroGuiaOperadora",
    .DadosBeneficiario = "ans:dadosBeneficiario",
    .ContratadoExecutante = "ans:contratadoExecutante",
    .ProfissionalExecutante = "ans:profissionalExecutante",
    .IndicacaoAcidente = "ans:indicacaoAcidente",
    .DadosAtendimento = "ans:dadosAtendimento",
    .Observacao = "ans:observacao",
};
// The form's children in document order. Complex entries bind a child element to the class that
// reads it, and Simple entries are text elements. Each of the eight names here also appears in
// kGuiaConsultaNames, so every field has an entry in this table.
constexpr xml::TContentEntry kTGuiaConsultaContent[] = {
    Complex("ans:cabecalhoConsulta", &kTGuiaCabecalho),
    Simple("ans:numeroGuiaOperadora"),
    Complex("ans:dadosBeneficiario", &kTDadosBeneficiario),
    Complex("ans:contratadoExecutante", &kTContratadoExecutanteConsulta),
    Complex("ans:profissionalExecutante", &kTProfissionalDados),
    Simple("ans:indicacaoAcidente"),
    Complex("ans:dadosAtendimento", &kTDadosAtendimentoConsulta),
    Simple("ans:observacao"),
};
// Joins the registered name, the base kTGuiaTissBase, a factory building TGuiaConsultaShape over
// kGuiaConsultaNames, and the content table. constinit forces constant initialisation, so other
// tables can point at this object without depending on the order in which files are initialised.
constinit const TXmlBindingClass kTGuiaConsulta{"v3_00_00.TGuiaConsulta", &kTGuiaTissBase,
                                                &MakeShape<TGuiaConsultaShape, kGuiaConsultaNames>,
                                                kTGuiaConsultaContent};

// Unlike the consultation, this form has no flat operator number. Authorisation, requester,
// request and executor each sit in their own block, and the header is read by
// kTGuiaCabecalhoSpSadt rather than the kTGuiaCabecalho used by the consultation,
// hospitalisation-summary and fees forms.
constexpr TGuiaSpSadtNames kGuiaSpSadtNames{
    .Cabecalho = "ans:cabecalhoGuia",
    .DadosAutorizacao = "ans:dadosAutorizacao",
    .DadosBeneficiario = "ans:dadosBeneficiario",
    .DadosSolicitante = "ans:dadosSolicitante",
    .DadosSolicitacao = "ans:dadosSolicitacao",
    .DadosExecutante = "ans:dadosExecutante",
    .DadosAtendimento = "ans:dadosAtendimento",
    .ProcedimentosExecutados = "ans:procedimentosExecutados",
    .OutrasDespesas = "ans:outrasDespesas",
    .Observacao = "ans:observacao",
    .ValorTotal = "ans:valorTotal",
};
// "procedimentosExecutados" is one element holding the procedures; a form that repeats it is read
// through the first.
constexpr xml::TContentEntry kTGuiaSpSadtContent[] = {
    Complex("ans:cabecalhoGuia", &kTGuiaCabecalhoSpSadt),
    Complex("ans:dadosAutorizacao", &kTDadosAutorizacao),
    Complex("ans:dadosBeneficiario", &kTDadosBeneficiario),
    Complex("ans:dadosSolicitante", &kTDadosSolicitante),
    Complex("ans:dadosSolicitacao", &kTDadosSolicitacao),
    Complex("ans:dadosExecutante", &kTDadosExecutante),
    Complex("ans:dadosAtendimento", &kTDadosAtendimento),
    Complex("ans:procedimentosExecutados", &kTProcedimentosExecutados),
    Complex("ans:outrasDespesas", &kTOutrasDespesas),
    Simple("ans:observacao"),
    Complex("ans:valorTotal", &kTValorTotal),
};
// Same base as the other four forms; only the shape type, names and content table differ.
constinit const TXmlBindingClass kTGuiaSpSadt{"v3_00_00.TGuiaSpSadt", &kTGuiaTissBase,
                                              &MakeShape<TGuiaSpSadtShape, kGuiaSpSadtNames>, kTGuiaSpSadtContent};

// The designated initialisers follow the struct's declaration, which puts OutrasDespesas before
// ValorTotal. The content table below lists valorTotal before outrasDespesas, and it is that table
// which gives the elements in order.
constexpr TGuiaResumoInternacaoNames kGuiaResumoInternacaoNames{
    .Cabecalho = "ans:cabecalhoGuia",
    .NumeroGuiaSolicitacaoInternacao = "ans:numeroGuiaSolicitacaoInternacao",
    .DadosAutorizacao = "ans:dadosAutorizacao",
    .DadosBeneficiario = "ans:dadosBeneficiario",
    .DadosExecutante = "ans:dadosExecutante",
    .DadosInternacao = "ans:dadosInternacao",
    .DadosSaidaInternacao = "ans:dadosSaidaInternacao",
    .ProcedimentosExecutados = "ans:procedimentosExecutados",
    .OutrasDespesas = "ans:outrasDespesas",
    .ValorTotal = "ans:valorTotal",
    .Observacao = "ans:observacao",
};
// The executor is read by kTDadosExecutanteResumoInternacao. The procedures are read by
// kTProcedimentosExecutadosInternacao, whose items carry an identEquipe team.
// numeroGuiaSolicitacaoInternacao is a plain text element between the header and the authorisation
// block.
constexpr xml::TContentEntry kTGuiaResumoInternacaoContent[] = {
    Complex("ans:cabecalhoGuia", &kTGuiaCabecalho),
    Simple("ans:numeroGuiaSolicitacaoInternacao"),
    Complex("ans:dadosAutorizacao", &kTDadosAutorizacao),
    Complex("ans:dadosBeneficiario", &kTDadosBeneficiario),
    Complex("ans:dadosExecutante", &kTDadosExecutanteResumoInternacao),
    Complex("ans:dadosInternacao", &kTDadosInternacao),
    Complex("ans:dadosSaidaInternacao", &kTDadosSaidaInternacao),
    Complex("ans:procedimentosExecutados", &kTProcedimentosExecutadosInternacao),
    Complex("ans:valorTotal", &kTValorTotal),
    Complex("ans:outrasDespesas", &kTOutrasDespesas),
    Simple("ans:observacao"),
};
constinit const TXmlBindingClass kTGuiaResumoInternacao{
    "v3_00_00.TGuiaResumoInternacao", &kTGuiaTissBase,
    &MakeShape<TGuiaResumoInternacaoShape, kGuiaResumoInternacaoNames>, kTGuiaResumoInternacaoContent};

// The beneficiary and the authorisation are flat in this form and presented by adapters. Later
// versions give the form a content table of their own (the beneficiary in one element) and name
// that element as the beneficiary's source.
constexpr TGuiaHonorariosNames kGuiaHonorariosNames{
    .Cabecalho = "ans:cabecalhoGuia",
    .DataEmissaoGuia = "ans:dataEmissaoGuia",
    .GuiaSolicitacaoInternacao = "ans:guiaSolicInternacao",
    .DadosAutorizacao = {.Adapter = &kTDadosAutorizacaoHonorarios},
    .DadosBeneficiario = {.Adapter = &kTDadosBeneficiarioHonorarios},
    .LocalContratado = "ans:localContratado",
    .ContratadoExecutante = "ans:dadosContratadoExecutante",
    .DadosInternacao = "ans:dadosInternacao",
    .ProcedimentosRealizados = "ans:procedimentosRealizados",
    .Observacao = "ans:observacao",
    .ValorTotalHonorarios = "ans:valorTotalHonorarios",
};
// senha, numeroGuiaOperadora, numeroCarteira, nomeBeneficiario and atendimentoRN have no field of
// their own in kGuiaHonorariosNames. They are the flat elements that kTDadosAutorizacaoHonorarios
// and kTDadosBeneficiarioHonorarios name. dataEmissaoGuia comes last in the document although its
// field is second in the names.
constexpr xml::TContentEntry kTGuiaHonorariosContent[] = {
    Complex("ans:cabecalhoGuia", &kTGuiaCabecalho),
    Simple("ans:guiaSolicInternacao"),
    Simple("ans:senha"),
    Simple("ans:numeroGuiaOperadora"),
    Simple("ans:numeroCarteira"),
    Simple("ans:nomeBeneficiario"),
    Simple("ans:atendimentoRN"),
    Complex("ans:localContratado", &kTLocalContratado),
    Complex("ans:dadosContratadoExecutante", &kTContratadoExecutanteHonorarios),
    Complex("ans:dadosInternacao", &kTDadosInternacaoHonorarios),
    Complex("ans:procedimentosRealizados", &kTProcedimentosRealizados),
    Simple("ans:observacao"),
    Simple("ans:valorTotalHonorarios"),
    Simple("ans:dataEmissaoGuia"),
};
// Built like the other forms. Its authorisation and beneficiary fields reach their data through
// the adapters named in kGuiaHonorariosNames, not through an element of their own.
constinit const TXmlBindingClass kTGuiaHonorarios{"v3_00_00.TGuiaHonorarios", &kTGuiaTissBase,
                                                  &MakeShape<TGuiaHonorariosShape, kGuiaHonorariosNames>,
                                                  kTGuiaHonorariosContent};

// Header and authorisation are flat in this form; the beneficiary's plan, company, telephone and
// holder too, read by the beneficiary block from here.
constexpr TGuiaOdontoNames kGuiaOdontoNames{
    .Cabecalho = {.Adapter = &kTGuiaCabecalhoOdonto},
    .NumeroGuiaPrincipal = "ans:numeroGuiaPrincipal",
    .DadosAutorizacao = {.Adapter = &kTDadosAutorizacaoOdonto},
    .DadosBeneficiario = "ans:dadosBeneficiario",
    .ProfissionaisResponsaveis = "ans:dadosProfissionaisResponsaveis",
    .ProcedimentosExecutados = "ans:procedimentosExecutados",
    .DataTerminoTratamento = "ans:dataTerminoTrat",
    .TipoAtendimento = "ans:tipoAtendimento",
    .TipoFaturamento = "ans:tipoFaturamento",
    .QuantidadeTotalUS = "ans:qtdTotalUS",
    .ValorTotalProc = "ans:valorTotalProc",
    .ValorTotalFranquia = "ans:valorTotalFranquia",
    .Observacao = "ans:observacao",
    .SituacaoInicial = "ans:odontoInicial",
};
// The first seven entries are the flat header (registroANS, numeroGuiaPrestador),
// numeroGuiaPrincipal, and the authorisation elements read by kTGuiaCabecalhoOdonto and
// kTDadosAutorizacaoOdonto. procedimentosExecutados is a ComplexList bound straight to
// kTProcedimentoOdonto. Each procedure is therefore its own procedimentosExecutados element, not a
// child of one wrapper as in the SP/SADT form.
constexpr xml::TContentEntry kTGuiaOdontoContent[] = {
    Simple("ans:registroANS"),
    Simple("ans:numeroGuiaPrestador"),
    Simple("ans:numeroGuiaPrincipal"),
    Simple("ans:dataAutorizacao"),
    Simple("ans:senhaAutorizacao"),
    Simple("ans:validadeSenha"),
    Simple("ans:numeroGuiaOperadora"),
    Complex("ans:dadosBeneficiario", &kTDadosBeneficiarioOdonto),
    Simple("ans:planoBeneficiario"),
    Simple("ans:nomeEmpresa"),
    Simple("ans:numeroTelefone"),
    Simple("ans:nomeTitular"),
    Complex("ans:dadosProfissionaisResponsaveis", &kTDadosProfissionaisResponsaveis),
    ComplexList("ans:procedimentosExecutados", &kTProcedimentoOdonto),
    Simple("ans:dataTerminoTrat"),
    Simple("ans:tipoAtendimento"),
    Simple("ans:tipoFaturamento"),
    Simple("ans:qtdTotalUS"),
    Simple("ans:valorTotalProc"),
    Simple("ans:valorTotalFranquia"),
    Simple("ans:observacao"),
    Complex("ans:odontoInicial", &kTSituacaoInicialOdonto),
};
// Same base as the other forms. Two of its fields, the header and the authorisation, are adapters
// over the flat entries of kTGuiaOdontoContent.
constinit const TXmlBindingClass kTGuiaOdonto{"v3_00_00.TGuiaOdonto", &kTGuiaTissBase,
                                              &MakeShape<TGuiaOdontoShape, kGuiaOdontoNames>, kTGuiaOdontoContent};

// ---- adapters ----------------------------------------------------------------------------------------

constexpr TGuiaCabecalhoAdapterNames kGuiaCabecalhoOdontoNames{
    .RegistroAns = "ans:registroANS",
    .NumeroGuiaPrestador = "ans:numeroGuiaPrestador",
};
// The dental header adapter. Its base is xml::kTInexistentNodeBinding and it has no content table
// of its own. Its two names point at registroANS and numeroGuiaPrestador, which
// kTGuiaOdontoContent lists directly under the form.
constinit const TXmlBindingClass kTGuiaCabecalhoOdonto{
    "v3_00_00.TGuiaCabecalhoOdonto", &xml::kTInexistentNodeBinding,
    &MakeShape<TGuiaCabecalhoAdapterShape, kGuiaCabecalhoOdontoNames>};

// Each name here is also a Simple entry of kTGuiaOdontoContent. The password reads
// senhaAutorizacao and its validity reads validadeSenha, the element names the dental form uses.
constexpr TDadosAutorizacaoAdapterNames kDadosAutorizacaoOdontoNames{
    .NumeroGuiaOperadora = "ans:numeroGuiaOperadora",
    .DataAutorizacao = "ans:dataAutorizacao",
    .Senha = "ans:senhaAutorizacao",
    .DataValidadeSenha = "ans:validadeSenha",
};
// Shares TDadosAutorizacaoAdapterShape with kTDadosAutorizacaoHonorarios; the two differ only in
// the names passed to MakeShape.
constinit const TXmlBindingClass kTDadosAutorizacaoOdonto{
    "v3_00_00.TDadosAutorizacaoOdonto", &xml::kTInexistentNodeBinding,
    &MakeShape<TDadosAutorizacaoAdapterShape, kDadosAutorizacaoOdontoNames>};

// The fees form has no authorisation date and no validity of the password.
constexpr TDadosAutorizacaoAdapterNames kDadosAutorizacaoHonorariosNames{
    .NumeroGuiaOperadora = "ans:numeroGuiaOperadora",
    .DataAutorizacao = nullptr,
    .Senha = "ans:senha",
    .DataValidadeSenha = nullptr,
};
// The password reads "ans:senha" here, not senhaAutorizacao as in the dental form. Both names this
// adapter gives appear as Simple entries of kTGuiaHonorariosContent.
constinit const TXmlBindingClass kTDadosAutorizacaoHonorarios{
    "v3_00_00.TDadosAutorizacaoHonorarios", &xml::kTInexistentNodeBinding,
    &MakeShape<TDadosAutorizacaoAdapterShape, kDadosAutorizacaoHonorariosNames>};

// The beneficiary fields read the fees form's flat numeroCarteira, atendimentoRN and
// nomeBeneficiario. kTGuiaHonorariosContent has no CNS element, and NumeroCNS names none.
constexpr TDadosBeneficiarioAdapterNames kDadosBeneficiarioHonorariosNames{
    .NumeroCarteira = "ans:numeroCarteira",
    .AtendimentoRN = "ans:atendimentoRN",
    .NomeBeneficiario = "ans:nomeBeneficiario",
    .NumeroCNS = nullptr,
};
// Like the other adapters, based on xml::kTInexistentNodeBinding and registered without a content
// table.
constinit const TXmlBindingClass kTDadosBeneficiarioHonorarios{
    "v3_00_00.TDadosBeneficiarioHonorarios", &xml::kTInexistentNodeBinding,
    &MakeShape<TDadosBeneficiarioAdapterShape, kDadosBeneficiarioHonorariosNames>};

}  // namespace vexo::tiss::v3_00_00
