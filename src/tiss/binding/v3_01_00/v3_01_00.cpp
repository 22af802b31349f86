// TISS 3.01.00: the root, the message and its header, the batch, the claim forms and the blocks the
// schema reworked. A class that adds nothing exists so that this unit's content models can name it.
#include "tiss/binding/v3_01_00/v3_01_00.h"

#include "tiss/binding/shapes/componentes.h"
#include "tiss/binding/shapes/equipehonorarios.h"
#include "tiss/binding/shapes/guias.h"
#include "tiss/binding/shapes/mensagem.h"
#include "tiss/binding/shapes/procedimentos.h"
#include "tiss/binding/v3_00_00/v3_00_00.h"
#include "tiss/binding/v3_00_01/v3_00_01.h"
#include "tiss/binding/v3_01_00/monitoramento.h"

namespace vexo::tiss::v3_01_00 {

using namespace xml::content;

// ---- message, header, batch ----------------------------------------------------------------------

constexpr TMensagemTissNames kMensagemTissNames{
    .Cabecalho = "ans:cabecalho",
    .OperadoraParaPrestador = "ans:operadoraParaPrestador",
    .PrestadorParaOperadora = "ans:prestadorParaOperadora",
    .Epilogo = "ans:epilogo",
};
// The optional signature after the epilogue is not registered.
constexpr xml::TContentEntry kTMensagemTissContent[] = {
    Complex("ans:cabecalho", &kTCabecalhoMensagemTiss),
    Choice(),
    Complex("ans:operadoraParaPrestador", &kTOperadoraParaPrestador),
    Complex("ans:prestadorParaOperadora", &kTPrestadorParaOperadora),
    End(),
    Complex("ans:epilogo", &kTEpilogo),
};
// Declared on the file base like the 3.00.01 message, with the same names and entry order. What
// changes is that each Complex entry now points at a 3.01.00 class, and that is how a 3.01.00 file
// reaches this unit's header, blocks and epilogue.
constinit const TXmlBindingClass kTMensagemTiss{"v3_01_00.TMensagemTiss", &kTArquivoTissBase,
                                                &MakeShape<TMensagemTissShape, kMensagemTissNames>,
                                                kTMensagemTissContent};

// The hash is the shape's only name, and it matches the single entry below.
constexpr TEpilogoNames kEpilogoNames{.Hash = "ans:hash"};
constexpr xml::TContentEntry kTEpilogoContent[] = {Simple("ans:hash")};
// Declared on xml::kTXmlBinding rather than derived from the 3.00.01 epilogue. The monitoring
// classes built in monitoramento.cpp end with this same descriptor.
constinit const TXmlBindingClass kTEpilogo{"v3_01_00.TEpilogo", &xml::kTXmlBinding,
                                           &MakeShape<TEpilogoShape, kEpilogoNames>, kTEpilogoContent};

// The 3.00.00 header without "assinaturaDigital"; a header that still carries it binds the rest.
constexpr xml::TContentEntry kTCabecalhoMensagemTissContent[] = {
    Complex("ans:identificacaoTransacao", &kTIdentificacaoTransacao),
    Simple("ans:falhaNegocio"),
    Complex("ans:origem", &kTIdentificacaoPrestadorOuOperadora),
    Complex("ans:destino", &kTIdentificacaoPrestadorOuOperadora),
    Simple("ans:versaoPadrao"),
    Simple("ans:loginSenhaPrestador"),
};
// A null factory leaves the parent's shape in place, so only the content is replaced. The two
// identification entries name this unit's empty subclasses, so their children still follow the
// 3.00.00 content.
constinit const TXmlBindingClass kTCabecalhoMensagemTiss{
    "v3_01_00.TCabecalhoMensagemTiss", &v3_00_01::kTCabecalhoMensagemTiss, nullptr, kTCabecalhoMensagemTissContent};
// The header content above names this class; it adds nothing to its 3.00.01 parent.
constinit const TXmlBindingClass kTIdentificacaoTransacao{"v3_01_00.TIdentificacaoTransacao",
                                                          &v3_00_01::kTIdentificacaoTransacao};
// The header content names this class twice, for both "ans:origem" and "ans:destino".
constinit const TXmlBindingClass kTIdentificacaoPrestadorOuOperadora{"v3_01_00.TIdentificacaoPrestadorOuOperadora",
                                                                     &v3_00_01::kTIdentificacaoPrestadorOuOperadora};
// The message content names this class. It has no re-point, so the operator-to-provider side keeps
// the inherited 3.00.00 classes below it.
constinit const TXmlBindingClass kTOperadoraParaPrestador{"v3_01_00.TOperadoraParaPrestador",
                                                          &v3_00_01::kTOperadoraParaPrestador};

// A re-point keeps the inherited content but binds the named element with another class. Here
// "ans:loteGuias" gets this unit's batch class instead of the one the parent's content names.
constexpr xml::TRepoint kTPrestadorParaOperadoraRepoints[] = {{"ans:loteGuias", &kTLoteGuias}};
// A null factory and empty content keep both from the parent, so the re-point is the only
// difference. It is the first link of the chain prestadorParaOperadora, loteGuias, guiasTISS that
// lets a 3.01.00 file reach the 3.01.00 claim forms.
constinit const TXmlBindingClass kTPrestadorParaOperadora{"v3_01_00.TPrestadorParaOperadora",
                                                          &v3_00_01::kTPrestadorParaOperadora,
                                                          nullptr,
                                                          {},
                                                          kTPrestadorParaOperadoraRepoints};

// This is the second link of the chain: the batch's "ans:guiasTISS" is bound by the 3.01.00 form
// list below.
constexpr xml::TRepoint kTLoteGuiasRepoints[] = {{"ans:guiasTISS", &kTGuiasTiss}};
// Without this re-point the inherited content would name the older form list, and the fees form
// declared below would never be used.
constinit const TXmlBindingClass kTLoteGuias{
    "v3_01_00.TLoteGuias", &v3_00_01::kTLoteGuias, nullptr, {}, kTLoteGuiasRepoints};

// The fees form is "guiaHonorarios" from this version on.
constexpr TGuiasTissNames kGuiasTissNames{
    .GuiasConsulta = "ans:guiaConsulta",
    .GuiasSpSadt = "ans:guiaSP-SADT",
    .GuiasResumoInternacao = "ans:guiaResumoInternacao",
    .GuiasHonorarios = "ans:guiaHonorarios",
    .GuiasOdonto = "ans:guiaOdonto",
};
// Choice and End bracket the five repeated form lists as alternatives. Each list names this unit's
// class for that form, and the fourth uses the element "ans:guiaHonorarios".
constexpr xml::TContentEntry kTGuiasTissContent[] = {
    Choice(),
    ComplexList("ans:guiaConsulta", &kTGuiaConsulta),
    ComplexList("ans:guiaSP-SADT", &kTGuiaSpSadt),
    ComplexList("ans:guiaResumoInternacao", &kTGuiaResumoInternacao),
    ComplexList("ans:guiaHonorarios", &kTGuiaHonorarios),
    ComplexList("ans:guiaOdonto", &kTGuiaOdonto),
    End(),
};
// It needs its own factory as well as its own content, because the shape takes the list names from
// kGuiasTissNames and the fees form's element name differs from the parent's.
constinit const TXmlBindingClass kTGuiasTiss{"v3_01_00.TGuiasTiss", &v3_00_01::kTGuiasTiss,
                                             &MakeShape<TGuiasTissShape, kGuiasTissNames>, kTGuiasTissContent};

// ---- claim forms ---------------------------------------------------------------------------------

constinit const TXmlBindingClass kTGuiaConsulta{"v3_01_00.TGuiaConsulta", &v3_00_01::kTGuiaConsulta};

// Executor and care data come in the order the re-points are applied; the last re-point wins.
constexpr xml::TRepoint kTGuiaSpSadtRepoints[] = {
    {"ans:dadosExecutante", &kTDadosExecutante},
    {"ans:dadosAtendimento", &kTDadosAtendimento},
};
// Both targets are declared anew further down on xml::kTXmlBinding. An SP/SADT form therefore
// reads the executor's contractor block and "motivoEncerramento", while every other element keeps
// its inherited class.
constinit const TXmlBindingClass kTGuiaSpSadt{
    "v3_01_00.TGuiaSpSadt", &v3_00_01::kTGuiaSpSadt, nullptr, {}, kTGuiaSpSadtRepoints};

// Points the discharge block at the 3.01.00 class, which reads a repeated "diagnostico" and
// "motivoEncerramento".
constexpr xml::TRepoint kTGuiaResumoInternacaoRepoints[] = {{"ans:dadosSaidaInternacao", &kTDadosSaidaInternacao}};
constinit const TXmlBindingClass kTGuiaResumoInternacao{
    "v3_01_00.TGuiaResumoInternacao", &v3_00_01::kTGuiaResumoInternacao, nullptr, {}, kTGuiaResumoInternacaoRepoints};

// The beneficiary is one block ("beneficiario") now; the authorisation stays flat in the form. A form
// written in the 3.00.00 layout, beneficiary flat, answers a beneficiary without element.
constexpr TGuiaHonorariosNames kGuiaHonorariosNames{
    .Cabecalho = "ans:cabecalhoGuia",
    .DataEmissaoGuia = "ans:dataEmissaoGuia",
    .GuiaSolicitacaoInternacao = "ans:guiaSolicInternacao",
    .DadosAutorizacao = {.Adapter = &v3_00_00::kTDadosAutorizacaoHonorarios},
    .DadosBeneficiario = {.Element = "ans:beneficiario"},
    .LocalContratado = "ans:localContratado",
    .ContratadoExecutante = "ans:dadosContratadoExecutante",
    .DadosInternacao = "ans:dadosInternacao",
    .ProcedimentosRealizados = "ans:procedimentosRealizados",
    .Observacao = "ans:observacao",
    .ValorTotalHonorarios = "ans:valorTotalHonorarios",
};
// The optional "assinaturaDigitalGuia" at the end is not registered.
constexpr xml::TContentEntry kTGuiaHonorariosContent[] = {
    Complex("ans:cabecalhoGuia", &kTGuiaCabecalho),
    Simple("ans:guiaSolicInternacao"),
    Simple("ans:senha"),
    Simple("ans:numeroGuiaOperadora"),
    Complex("ans:beneficiario", &kTDadosBeneficiarioHonorarios),
    Complex("ans:localContratado", &kTLocalContratado),
    Complex("ans:dadosContratadoExecutante", &kTContratadoExecutanteHonorarios),
    Complex("ans:dadosInternacao", &kTDadosInternacaoHonorarios),
    Complex("ans:procedimentosRealizados", &kTProcedimentosRealizadosHonorarios),
    Simple("ans:observacao"),
    Simple("ans:valorTotalHonorarios"),
    Simple("ans:dataEmissaoGuia"),
};
constinit const TXmlBindingClass kTGuiaHonorarios{"v3_01_00.TGuiaHonorarios", &v3_00_01::kTGuiaHonorarios,
                                                  &MakeShape<TGuiaHonorariosShape, kGuiaHonorariosNames>,
                                                  kTGuiaHonorariosContent};

// An empty subclass: the dental form keeps its parent's content, factory and names.
constinit const TXmlBindingClass kTGuiaOdonto{"v3_01_00.TGuiaOdonto", &v3_00_01::kTGuiaOdonto};

// ---- blocks and items that add nothing -----------------------------------------------------------

constinit const TXmlBindingClass kTGuiaCabecalho{"v3_01_00.TGuiaCabecalho", &v3_00_01::kTGuiaCabecalho};
// The executor content below names this class as "ans:contratadoExecutante".
constinit const TXmlBindingClass kTContratadoDados{"v3_01_00.TContratadoDados", &v3_00_01::kTContratadoDados};
// The fees form content names this class as "ans:localContratado".
constinit const TXmlBindingClass kTLocalContratado{"v3_01_00.TLocalContratado", &v3_00_01::kTLocalContratado};
// The fees form binds "ans:dadosContratadoExecutante" with this class.
constinit const TXmlBindingClass kTContratadoExecutanteHonorarios{"v3_01_00.TContratadoExecutanteHonorarios",
                                                                  &v3_00_01::kTContratadoExecutanteHonorarios};
// The fees form binds "ans:dadosInternacao" with this class.
constinit const TXmlBindingClass kTDadosInternacaoHonorarios{"v3_01_00.TDadosInternacaoHonorarios",
                                                             &v3_00_01::kTDadosInternacaoHonorarios};
// The fees procedure content names this class as "ans:procedimento".
constinit const TXmlBindingClass kTProcedimentoIdentificacao{"v3_01_00.TProcedimentoIdentificacao",
                                                             &v3_00_01::kTProcedimentoIdentificacao};
// From here through kTDespesaExecutada, no content model in this file names the class. Each one is
// still registered below and takes its parent's content, factory and names.
constinit const TXmlBindingClass kTProcedimentoConsulta{"v3_01_00.TProcedimentoConsulta",
                                                        &v3_00_01::kTProcedimentoConsulta};
constinit const TXmlBindingClass kTEquipe{"v3_01_00.TEquipe", &v3_00_01::kTEquipe};
constinit const TXmlBindingClass kTEquipeProfissionalCodigo{"v3_01_00.TEquipeProfissionalCodigo",
                                                            &v3_00_01::kTEquipeProfissionalCodigo};
constinit const TXmlBindingClass kTIdentificacaoEquipe{"v3_01_00.TIdentificacaoEquipe",
                                                       &v3_00_01::kTIdentificacaoEquipe};
constinit const TXmlBindingClass kTDenteRegiao{"v3_01_00.TDenteRegiao", &v3_00_01::kTDenteRegiao};
constinit const TXmlBindingClass kTDespesaExecutada{"v3_01_00.TDespesaExecutada", &v3_00_01::kTDespesaExecutada};

// ---- blocks declared anew ------------------------------------------------------------------------

// The fees form's beneficiary has no CNS and keeps the name before the newborn flag.
constexpr TDadosBeneficiarioNames kDadosBeneficiarioHonorariosNames{
    .NumeroCarteira = "ans:numeroCarteira",
    .AtendimentoRN = "ans:atendimentoRN",
    .NomeBeneficiario = "ans:nomeBeneficiario",
    .NumeroCNS = nullptr,
};
// There are three entries. The CNS name is nullptr in the names above, and it has no entry here
// either.
constexpr xml::TContentEntry kTDadosBeneficiarioHonorariosContent[] = {
    Simple("ans:numeroCarteira"),
    Simple("ans:nomeBeneficiario"),
    Simple("ans:atendimentoRN"),
};
// Declared on xml::kTXmlBinding. In this file only the fees form's "ans:beneficiario" entry
// reaches it.
constinit const TXmlBindingClass kTDadosBeneficiarioHonorarios{
    "v3_01_00.TDadosBeneficiarioHonorarios", &xml::kTXmlBinding,
    &MakeShape<TDadosBeneficiarioShape, kDadosBeneficiarioHonorariosNames>, kTDadosBeneficiarioHonorariosContent};

// The SP/SADT executor holds a contractor block of its own now.
constexpr TDadosExecutanteNames kDadosExecutanteNames{
    .ContratadoExecutante = {.Element = "ans:contratadoExecutante"},
    .CNES = "ans:CNES",
};
// The contractor is now a nested Complex entry bound by this unit's kTContratadoDados, while CNES
// stays a Simple element beside it.
constexpr xml::TContentEntry kTDadosExecutanteContent[] = {
    Complex("ans:contratadoExecutante", &kTContratadoDados),
    Simple("ans:CNES"),
};
// Reached through the SP/SADT form's "ans:dadosExecutante" re-point.
constinit const TXmlBindingClass kTDadosExecutante{"v3_01_00.TDadosExecutante", &xml::kTXmlBinding,
                                                   &MakeShape<TDadosExecutanteShape, kDadosExecutanteNames>,
                                                   kTDadosExecutanteContent};

// "motivoSaida" of 3.00.00 is "motivoEncerramento" here.
constexpr TDadosAtendimentoNames kDadosAtendimentoNames{
    .TipoAtendimento = "ans:tipoAtendimento",
    .IndicacaoAcidente = "ans:indicacaoAcidente",
    .TipoConsulta = "ans:tipoConsulta",
    .MotivoEncerramento = "ans:motivoEncerramento",
    .RegimeAtendimento = nullptr,
    .SaudeOcupacional = nullptr,
};
// There are four entries. The regime and occupational-health names are nullptr above, so this
// version has no element for either.
constexpr xml::TContentEntry kTDadosAtendimentoContent[] = {
    Simple("ans:tipoAtendimento"),
    Simple("ans:indicacaoAcidente"),
    Simple("ans:tipoConsulta"),
    Simple("ans:motivoEncerramento"),
};
// Reached through the SP/SADT form's "ans:dadosAtendimento" re-point.
constinit const TXmlBindingClass kTDadosAtendimento{"v3_01_00.TDadosAtendimento", &xml::kTXmlBinding,
                                                    &MakeShape<TDadosAtendimentoShape, kDadosAtendimentoNames>,
                                                    kTDadosAtendimentoContent};

// "motivoSaidaInternacao" of 3.00.00 is "motivoEncerramento" here.
constexpr TDadosSaidaInternacaoNames kDadosSaidaInternacaoNames{
    .Diagnosticos = "ans:diagnostico",
    .IndicadorAcidente = "ans:indicadorAcidente",
    .MotivoEncerramento = "ans:motivoEncerramento",
};
// SimpleList lets "ans:diagnostico" repeat; it is the element the plural Diagnosticos name refers
// to.
constexpr xml::TContentEntry kTDadosSaidaInternacaoContent[] = {
    SimpleList("ans:diagnostico"),
    Simple("ans:indicadorAcidente"),
    Simple("ans:motivoEncerramento"),
};
// Reached through the summary form's "ans:dadosSaidaInternacao" re-point.
constinit const TXmlBindingClass kTDadosSaidaInternacao{
    "v3_01_00.TDadosSaidaInternacao", &xml::kTXmlBinding,
    &MakeShape<TDadosSaidaInternacaoShape, kDadosSaidaInternacaoNames>, kTDadosSaidaInternacaoContent};

// ---- fees procedures and their professionals -----------------------------------------------------

constexpr TProcedimentosExecutadosNames kProcedimentosRealizadosHonorariosNames{
    .Procedimentos = "ans:procedimentoRealizado",
};
// One repeated entry. Each "ans:procedimentoRealizado" is bound by kTProcedimentoHonorarios, which
// is declared further down.
constexpr xml::TContentEntry kTProcedimentosRealizadosHonorariosContent[] = {
    ComplexList("ans:procedimentoRealizado", &kTProcedimentoHonorarios),
};
// Derives from kTProcedimentosExecutadosBase rather than from xml::kTXmlBinding. It uses the
// shared executed-procedures shape with the fees item name, and the fees form's
// "ans:procedimentosRealizados" entry names it.
constinit const TXmlBindingClass kTProcedimentosRealizadosHonorarios{
    "v3_01_00.TProcedimentosRealizadosHonorarios", &kTProcedimentosExecutadosBase,
    &MakeShape<TProcedimentosExecutadosShape, kProcedimentosRealizadosHonorariosNames>,
    kTProcedimentosRealizadosHonorariosContent};

// Items are not numbered yet.
constexpr TProcedimentoNames kProcedimentoHonorariosNames{
    .SequencialItem = nullptr,
    .DataExecucao = "ans:dataExecucao",
    .HoraInicial = "ans:horaInicial",
    .HoraFinal = "ans:horaFinal",
    .Procedimento = "ans:procedimento",
    .QuantidadeExecutada = "ans:quantidadeExecutada",
    .ViaAcesso = "ans:viaAcesso",
    .TecnicaUtilizada = "ans:tecnicaUtilizada",
    .ReducaoAcrescimo = "ans:reducaoAcrescimo",
    .ValorUnitario = "ans:valorUnitario",
    .ValorTotal = "ans:valorTotal",
    .Equipe = "ans:profissionais",
};
// There is no sequence-number entry, matching the nullptr name above. "ans:procedimento" is bound
// by this unit's kTProcedimentoIdentificacao, and "ans:profissionais" repeats with one
// kTEquipeHonorarios per professional.
constexpr xml::TContentEntry kTProcedimentoHonorariosContent[] = {
    Simple("ans:dataExecucao"),
    Simple("ans:horaInicial"),
    Simple("ans:horaFinal"),
    Complex("ans:procedimento", &kTProcedimentoIdentificacao),
    Simple("ans:quantidadeExecutada"),
    Simple("ans:viaAcesso"),
    Simple("ans:tecnicaUtilizada"),
    Simple("ans:reducaoAcrescimo"),
    Simple("ans:valorUnitario"),
    Simple("ans:valorTotal"),
    ComplexList("ans:profissionais", &kTEquipeHonorarios),
};
// Declared on xml::kTXmlBinding. In this file it is reached only as the item of the fees
// procedures list.
constinit const TXmlBindingClass kTProcedimentoHonorarios{"v3_01_00.TProcedimentoHonorarios", &xml::kTXmlBinding,
                                                          &MakeShape<TProcedimentoShape, kProcedimentoHonorariosNames>,
                                                          kTProcedimentoHonorariosContent};

// The professional's code is one flat element ("codigoContratado"), presented as a code block by an
// adapter; the occupation is "CBO".
constexpr TEquipeHonorariosNames kEquipeHonorariosNames{
    .GrauParticipacao = "ans:grauParticipacao",
    .CodigoProfissional = {.Adapter = &kTEquipeProfissionalCodigoHonorarios},
    .NomeProfissional = "ans:nomeProfissional",
    .Conselho = "ans:conselhoProfissional",
    .NumeroConselho = "ans:numeroConselhoProfissional",
    .UF = "ans:UF",
    .CBOS = "ans:CBO",
};
// "ans:codigoContratado" stays a Simple entry here. The adapter's names below point at this same
// element, so the two strings have to change together.
constexpr xml::TContentEntry kTEquipeHonorariosContent[] = {
    Simple("ans:grauParticipacao"),
    Simple("ans:codigoContratado"),
    Simple("ans:nomeProfissional"),
    Simple("ans:conselhoProfissional"),
    Simple("ans:numeroConselhoProfissional"),
    Simple("ans:UF"),
    Simple("ans:CBO"),
};
// Reached through "ans:profissionais". Its shape gets the professional code through the adapter
// rather than through a block element of its own.
constinit const TXmlBindingClass kTEquipeHonorarios{"v3_01_00.TEquipeHonorarios", &xml::kTXmlBinding,
                                                    &MakeShape<TEquipeHonorariosShape, kEquipeHonorariosNames>,
                                                    kTEquipeHonorariosContent};

// The flat code has no CPF beside it.
constexpr TEquipeProfissionalCodigoAdapterNames kEquipeProfissionalCodigoHonorariosNames{
    .CodigoPrestadorNaOperadora = "ans:codigoContratado",
    .CpfContratado = nullptr,
};
// It has no content list and xml::kTInexistentNodeBinding as its base. kEquipeHonorariosNames uses
// it through .Adapter rather than binding it to an element, and its CPF name is nullptr, so it has
// no CPF element.
constinit const TXmlBindingClass kTEquipeProfissionalCodigoHonorarios{
    "v3_01_00.TEquipeProfissionalCodigoHonorarios", &xml::kTInexistentNodeBinding,
    &MakeShape<TEquipeProfissionalCodigoAdapterShape, kEquipeProfissionalCodigoHonorariosNames>};

// ---- root and unit -------------------------------------------------------------------------------

constinit const TArquivoTissClass kTArquivoTissV3_01_00{"3.01.00", "ans", &kTMensagemTiss,
                                                        kMonitoramento.Class(kSlotMonitoramento)};

namespace {

// Lists each of the 34 descriptors defined in this file once, the adapter included. The monitoring
// class that the root carries goes through the monitoring registration, not through this table.
constexpr const TXmlBindingClass* kClasses[] = {
    &kTMensagemTiss,
    &kTEpilogo,
    &kTCabecalhoMensagemTiss,
    &kTIdentificacaoTransacao,
    &kTIdentificacaoPrestadorOuOperadora,
    &kTOperadoraParaPrestador,
    &kTPrestadorParaOperadora,
    &kTLoteGuias,
    &kTGuiasTiss,
    &kTGuiaConsulta,
    &kTGuiaSpSadt,
    &kTGuiaResumoInternacao,
    &kTGuiaHonorarios,
    &kTGuiaOdonto,
    &kTGuiaCabecalho,
    &kTContratadoDados,
    &kTLocalContratado,
    &kTContratadoExecutanteHonorarios,
    &kTDadosInternacaoHonorarios,
    &kTProcedimentoIdentificacao,
    &kTProcedimentoConsulta,
    &kTEquipe,
    &kTEquipeProfissionalCodigo,
    &kTIdentificacaoEquipe,
    &kTDenteRegiao,
    &kTDespesaExecutada,
    &kTDadosBeneficiarioHonorarios,
    &kTDadosExecutante,
    &kTDadosAtendimento,
    &kTDadosSaidaInternacao,
    &kTProcedimentosRealizadosHonorarios,
    &kTProcedimentoHonorarios,
    &kTEquipeHonorarios,
    &kTEquipeProfissionalCodigoHonorarios,
};

const xml::TBindingClassRegistration kRegistration(kClasses);

}  // namespace

// Unlike the two earlier units, this unit's root also holds the monitoring class taken from
// kMonitoramento.
constinit const TBindingUnit kUnit{"TArquivoTissV3_01_00", &kTArquivoTissV3_01_00, kClasses};

}  // namespace vexo::tiss::v3_01_00
