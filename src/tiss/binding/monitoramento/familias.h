// The monitoring families: which classes a monitoring unit declares, on which shape, reading which
// elements, with which content models. Constant data that the units evaluate when they are compiled,
// hence in a header; names and rows live in one named namespace so that every unit's factories are
// the same functions. Element names carry the "ans:" prefix and are spelled as each version's schema
// spells them ("ans:Mensagem" and "ans:Procedimento" with a capital, the old "ans:diagnoticoCID"
// without its s).
#pragma once

#include <array>
#include <span>

#include "tiss/binding/monitoramento/classes.h"
#include "tiss/binding/shapes/mensagem.h"
#include "tiss/binding/shapes/monitoramento.h"
#include "tiss/binding/shapes/procedimentos.h"

namespace vexo::tiss {
namespace monitoramento {

using xml::TContentKind;

// Simple rows keep the default kSlotNone, so Build's RowClass gives them no child class.
constexpr TMonitoramentoRow S(const char* AName) { return {TContentKind::Simple, AName}; }
constexpr TMonitoramentoRow SL(const char* AName) { return {TContentKind::SimpleList, AName}; }
constexpr TMonitoramentoRow C(const char* AName, TMonitoramentoSlot ASlot) {
  return {TContentKind::Complex, AName, ASlot};
}
constexpr TMonitoramentoRow CL(const char* AName, TMonitoramentoSlot ASlot) {
  return {TContentKind::ComplexList, AName, ASlot};
}
// Choice and End carry neither name nor slot. In the tables below they enclose rows, as in
// kCodigoProcedimentoRows.
constexpr TMonitoramentoRow Choice() { return {TContentKind::Choice}; }
constexpr TMonitoramentoRow End() { return {TContentKind::End}; }

// ---- names --------------------------------------------------------------------------------------

inline constexpr TMonitoramentoNames kMonitoramentoNames{"ans:cabecalho", "ans:Mensagem", "ans:epilogo"};
// The quality file binds only its epilogue, matching kMonitoramentoQualidadeRows.
inline constexpr TMonitoramentoQualidadeNames kMonitoramentoQualidadeNames{"ans:epilogo"};
inline constexpr TCabecalhoMonitoramentoNames kCabecalhoNames{"ans:identificacaoTransacao", "ans:registroANS",
                                                              "ans:versaoPadrao"};
inline constexpr TIdentificacaoTransacaoMonitoramentoNames kIdentificacaoTransacaoNames{
    "ans:tipoTransacao", "ans:numeroLote", "ans:competenciaLote", "ans:dataRegistroTransacao",
    "ans:horaRegistroTransacao"};
inline constexpr TMensagemMonitoramentoNames kMensagemNames{"ans:operadoraParaANS"};
inline constexpr TOperadoraParaAnsNames kOperadoraParaAnsNames{"ans:semMovimentoInclusao", "ans:guiaMonitoramento"};

// Entry 3 of the guide and the diagnosis code are the guide's version-dependent names.
constexpr TGuiaMonitoramentoNames GuiaNames(TElementName AIndicadorEnvioPapel, TElementName AFormaEnvio,
                                            TElementName ADiagnosticoCid) {
  // Designated initialisers must follow the declaration order of TGuiaMonitoramentoNames, or this
  // does not compile. A null argument leaves that element unnamed for the variant.
  return {
      .TipoRegistro = "ans:tipoRegistro",
      .VersaoTissPrestador = "ans:versaoTISSPrestador",
      .IndicadorEnvioPapel = AIndicadorEnvioPapel,
      .FormaEnvio = AFormaEnvio,
      .ContratadoExecutante = "ans:dadosContratadoExecutante",
      .RegistroAnsOperadoraIntermediaria = "ans:registroANSOperadoraIntermediaria",
      .TipoAtendimentoOperadoraIntermediaria = "ans:tipoAtendimentoOperadoraIntermediaria",
      .Beneficiario = "ans:dadosBeneficiario",
      .TipoEventoAtencao = "ans:tipoEventoAtencao",
      .OrigemEventoAtencao = "ans:origemEventoAtencao",
      .NumeroGuiaPrestador = "ans:numeroGuia_prestador",
      .NumeroGuiaOperadora = "ans:numeroGuia_operadora",
      .IdentificacaoReembolso = "ans:identificacaoReembolso",
      .IdentificacaoValorPreestabelecido = "ans:identificacaoValorPreestabelecido",
      .GuiaSolicitacaoInternacao = "ans:guiaSolicitacaoInternacao",
      .DataSolicitacao = "ans:dataSolicitacao",
      .NumeroGuiaSpSadtPrincipal = "ans:numeroGuiaSPSADTPrincipal",
      .DataAutorizacao = "ans:dataAutorizacao",
      .DataRealizacao = "ans:dataRealizacao",
      .DataInicialFaturamento = "ans:dataInicialFaturamento",
      .DataFimPeriodo = "ans:dataFimPeriodo",
      .DataProtocoloCobranca = "ans:dataProtocoloCobranca",
      .DataPagamento = "ans:dataPagamento",
      .DataProcessamentoGuia = "ans:dataProcessamentoGuia",
      .TipoConsulta = "ans:tipoConsulta",
      .CboExecutante = "ans:cboExecutante",
      .IndicacaoRecemNato = "ans:indicacaoRecemNato",
      .IndicacaoAcidente = "ans:indicacaoAcidente",
      .CaraterAtendimento = "ans:caraterAtendimento",
      .TipoInternacao = "ans:tipoInternacao",
      .RegimeInternacao = "ans:regimeInternacao",
      .DiagnosticosCid10 = "ans:diagnosticosCID10",
      .DiagnosticoCid = ADiagnosticoCid,
      .TipoAtendimento = "ans:tipoAtendimento",
      .TipoFaturamento = "ans:tipoFaturamento",
      .DiariasAcompanhante = "ans:diariasAcompanhante",
      .DiariasUti = "ans:diariasUTI",
      .MotivoSaida = "ans:motivoSaida",
      .ValoresGuia = "ans:valoresGuia",
      .DeclaracaoNascido = "ans:declaracaoNascido",
      .DeclaracaoObito = "ans:declaracaoObito",
      .Procedimentos = "ans:procedimentos",
  };
}
// The paper-flag variant, with the old diagnosis spelling. Tiss3_02_00 pairs it with
// kGuiaPapelRows, and the names and rows must agree.
inline constexpr TGuiaMonitoramentoNames kGuiaPapelNames =
    GuiaNames("ans:indicadorEnvioPapel", nullptr, "ans:diagnoticoCID");
// The form-of-sending variant, with the current spelling. Comum uses it, so Tiss3_03_00 and
// Padrao1_00_00 inherit it.
inline constexpr TGuiaMonitoramentoNames kGuiaFormaEnvioNames =
    GuiaNames(nullptr, "ans:formaEnvio", "ans:diagnosticoCID");

// Used by Tiss3_02_00, and through it by Tiss3_01_00.
inline constexpr TDiagnosticoCidNames kDiagnoticoCidNames{"ans:diagnoticoCID"};
// Used by Comum and every family that keeps Comum's diagnosis class.
inline constexpr TDiagnosticoCidNames kDiagnosticoCidNames{"ans:diagnosticoCID"};

inline constexpr TContratadoExecutanteMonitoramentoNames kContratadoExecutanteNames{
    "ans:CNES", "ans:identificadorExecutante", "ans:codigoCNPJ_CPF", "ans:municipioExecutante"};
inline constexpr TDadosBeneficiarioMonitoramentoNames kDadosBeneficiarioNames{"ans:identBeneficiario",
                                                                              "ans:numeroRegistroPlano"};

// Resolves, at run time, the no-card class of the unit that declares AOwner. A plain pointer would
// not do, because these names are shared by every unit while each unit has its own class. Raises
// EBindingException when AOwner belongs to no registered set or that set leaves the slot empty.
// Padrao1_00_00 declares the slot, so its units find it.
inline const xml::TXmlBindingClass& DadosSemCartaoAdapterOf(const xml::TXmlBindingClass& AOwner) {
  return TMonitoramentoClasses::SameUnit(AOwner, kSlotDadosSemCartaoMonitoramento);
}
// Nested form: the no-card data sit under their own element, and no adapter is needed.
inline constexpr TIdentificacaoBeneficiarioMonitoramentoNames kIdentificacaoBeneficiarioNames{
    .NumeroCartaoNacionalSaude = "ans:numeroCartaoNacionalSaude",
    .DadosSemCartao = "ans:dadosSemCartao",
    .DadosSemCartaoAdapter = nullptr};
// Flat form of Padrao1_00_00: there is no element to descend into, so the no-card class is reached
// through the adapter.
inline constexpr TIdentificacaoBeneficiarioMonitoramentoNames kIdentificacaoBeneficiarioPlanaNames{
    .NumeroCartaoNacionalSaude = "ans:numeroCartaoNacionalSaude",
    .DadosSemCartao = nullptr,
    .DadosSemCartaoAdapter = &DadosSemCartaoAdapterOf};
inline constexpr TDadosSemCartaoMonitoramentoNames kDadosSemCartaoNames{"ans:sexo", "ans:dataNascimento",
                                                                        "ans:municipioResidencia"};

// Thirteen names in the struct's order; only the last, the co-participation total, varies between
// versions.
constexpr TValoresGuiaMonitoramentoNames ValoresNames(TElementName AValorTotalCoParticipacao) {
  return {"ans:valorTotalInformado", "ans:valorProcessado",        "ans:valorTotalPagoProcedimentos",
          "ans:valorTotalDiarias",   "ans:valorTotalTaxas",        "ans:valorTotalMateriais",
          "ans:valorTotalOPME",      "ans:valorTotalMedicamentos", "ans:valorGlosaGuia",
          "ans:valorPagoGuia",       "ans:valorPagoFornecedores",  "ans:valorTotalTabelaPropria",
          AValorTotalCoParticipacao};
}
// Without co-participation, for Tiss3_02_00 and Tiss3_01_00, with kValoresSemCoParticipacaoRows.
inline constexpr TValoresGuiaMonitoramentoNames kValoresNames = ValoresNames(nullptr);
// With co-participation, used by Comum with the full kValoresRows.
inline constexpr TValoresGuiaMonitoramentoNames kValoresCoParticipacaoNames =
    ValoresNames("ans:valorTotalCoParticipacao");

constexpr TProcedimentoMonitoramentoNames ProcedimentoNames(TElementName AValorCoParticipacao,
                                                            TElementName ADetalhePacote) {
  return {"ans:identProcedimento", "ans:denteRegiao",    "ans:denteFace",     "ans:quantidadeInformada",
          "ans:valorInformado",    "ans:quantidadePaga", "ans:valorPagoProc", "ans:valorPagoFornecedor",
          "ans:CNPJFornecedor",    AValorCoParticipacao, ADetalhePacote};
}
// Neither co-participation nor package detail, matching kProcedimento3_01_00Rows.
inline constexpr TProcedimentoMonitoramentoNames kProcedimento3_01_00Names = ProcedimentoNames(nullptr, nullptr);
// Package detail but no co-participation, matching kProcedimento3_02_00Rows.
inline constexpr TProcedimentoMonitoramentoNames kProcedimento3_02_00Names =
    ProcedimentoNames(nullptr, "ans:detalhePacote");
// Both optional names present, matching kProcedimento3_03_00Rows, which Comum uses.
inline constexpr TProcedimentoMonitoramentoNames kProcedimento3_03_00Names =
    ProcedimentoNames("ans:valorCoParticipacao", "ans:detalhePacote");

// "ans:Procedimento" takes a capital, as the header of the file notes.
inline constexpr TIdentificacaoProcedimentoMonitoramentoNames kIdentificacaoProcedimentoNames{"ans:codigoTabela",
                                                                                              "ans:Procedimento"};
// The two names are alternatives inside the Choice of kCodigoProcedimentoRows.
inline constexpr TCodigoProcedimentoMonitoramentoNames kCodigoProcedimentoNames{"ans:grupoProcedimento",
                                                                                "ans:codigoProcedimento"};
// Tooth or region, again alternatives in kDenteRegiaoRows.
inline constexpr TDenteRegiaoNames kDenteRegiaoNames{"ans:codDente", "ans:codRegiao"};
// The package detail reuses the element names codigoTabela and codigoProcedimento, which also
// appear elsewhere. Each is read only inside its own class.
inline constexpr TDetalhePacoteMonitoramentoNames kDetalhePacoteNames{"ans:codigoTabela", "ans:codigoProcedimento",
                                                                      "ans:quantidade"};
// Used only by Padrao1_00_00, the family that declares its own epilogue.
inline constexpr TEpilogoNames kEpilogoNames{"ans:hash"};

// ---- content models -----------------------------------------------------------------------------

inline constexpr TMonitoramentoRow kMonitoramentoRows[] = {
    C("ans:cabecalho", kSlotCabecalhoMonitoramento),
    C("ans:Mensagem", kSlotMensagemMonitoramento),
    C("ans:epilogo", kSlotEpilogo),
};
// Header and body of a quality file are not bound.
inline constexpr TMonitoramentoRow kMonitoramentoQualidadeRows[] = {C("ans:epilogo", kSlotEpilogo)};
// The transaction identification is a complex child; registry and version are read as simple text.
inline constexpr TMonitoramentoRow kCabecalhoRows[] = {
    C("ans:identificacaoTransacao", kSlotIdentificacaoTransacaoMonitoramento),
    S("ans:registroANS"),
    S("ans:versaoPadrao"),
};
// Five simple rows, in the order of kIdentificacaoTransacaoNames.
inline constexpr TMonitoramentoRow kIdentificacaoTransacaoRows[] = {
    S("ans:tipoTransacao"),         S("ans:numeroLote"), S("ans:competenciaLote"), S("ans:dataRegistroTransacao"),
    S("ans:horaRegistroTransacao"),
};
// Only the operator's branch; the regulator's replies are not bound.
inline constexpr TMonitoramentoRow kMensagemRows[] = {Choice(), C("ans:operadoraParaANS", kSlotOperadoraParaAns),
                                                      End()};
// Only the no-movement flag and the guides; the other record kinds of later schemas are not bound.
inline constexpr TMonitoramentoRow kOperadoraParaAnsRows[] = {
    Choice(),
    S("ans:semMovimentoInclusao"),
    CL("ans:guiaMonitoramento", kSlotGuiaMonitoramento),
    End(),
};

// Exactly 40 initialisers are needed here: more do not compile, and fewer leave trailing
// value-initialised rows with no name in the table. AEnvio fills the third row, so both variants
// keep the same count and order. Comum's whole set takes 109 content rows, and Tiss3_03_00 takes
// 110, against the 160 that Build allows one unit.
constexpr std::array<TMonitoramentoRow, 40> GuiaRows(const char* AEnvio) {
  return {{
      S("ans:tipoRegistro"),
      S("ans:versaoTISSPrestador"),
      S(AEnvio),
      C("ans:dadosContratadoExecutante", kSlotContratadoExecutanteMonitoramento),
      S("ans:registroANSOperadoraIntermediaria"),
      S("ans:tipoAtendimentoOperadoraIntermediaria"),
      C("ans:dadosBeneficiario", kSlotDadosBeneficiarioMonitoramento),
      S("ans:tipoEventoAtencao"),
      S("ans:origemEventoAtencao"),
      S("ans:numeroGuia_prestador"),
      S("ans:numeroGuia_operadora"),
      S("ans:identificacaoReembolso"),
      S("ans:identificacaoValorPreestabelecido"),
      S("ans:guiaSolicitacaoInternacao"),
      S("ans:dataSolicitacao"),
      S("ans:numeroGuiaSPSADTPrincipal"),
      S("ans:dataAutorizacao"),
      S("ans:dataRealizacao"),
      S("ans:dataInicialFaturamento"),
      S("ans:dataFimPeriodo"),
      S("ans:dataProtocoloCobranca"),
      S("ans:dataPagamento"),
      S("ans:dataProcessamentoGuia"),
      S("ans:tipoConsulta"),
      S("ans:cboExecutante"),
      S("ans:indicacaoRecemNato"),
      S("ans:indicacaoAcidente"),
      S("ans:caraterAtendimento"),
      S("ans:tipoInternacao"),
      S("ans:regimeInternacao"),
      // The schemas allow one group; a file with more loses none of their codes either.
      CL("ans:diagnosticosCID10", kSlotDiagnosticosCID10),
      S("ans:tipoAtendimento"),
      S("ans:tipoFaturamento"),
      S("ans:diariasAcompanhante"),
      S("ans:diariasUTI"),
      S("ans:motivoSaida"),
      C("ans:valoresGuia", kSlotValoresGuiaMonitoramento),
      SL("ans:declaracaoNascido"),
      SL("ans:declaracaoObito"),
      CL("ans:procedimentos", kSlotProcedimentoMonitoramento),
  }};
}
// Paired with kGuiaPapelNames in Tiss3_02_00.
inline constexpr auto kGuiaPapelRows = GuiaRows("ans:indicadorEnvioPapel");
// Paired with kGuiaFormaEnvioNames in Comum.
inline constexpr auto kGuiaFormaEnvioRows = GuiaRows("ans:formaEnvio");

// Old spelling, set as the list's content by Tiss3_02_00.
inline constexpr TMonitoramentoRow kDiagnoticosRows[] = {CL("ans:diagnoticoCID", kSlotDiagnosticoCID)};
// Current spelling, the content of Comum's diagnosis list.
inline constexpr TMonitoramentoRow kDiagnosticosRows[] = {CL("ans:diagnosticoCID", kSlotDiagnosticoCID)};

// Four simple rows, in the order of kContratadoExecutanteNames.
inline constexpr TMonitoramentoRow kContratadoExecutanteRows[] = {
    S("ans:CNES"),
    S("ans:identificadorExecutante"),
    S("ans:codigoCNPJ_CPF"),
    S("ans:municipioExecutante"),
};
// The identification is a complex child; the plan's registry number is simple text beside it.
inline constexpr TMonitoramentoRow kDadosBeneficiarioRows[] = {
    C("ans:identBeneficiario", kSlotIdentificacaoBeneficiarioMonitoramento),
    S("ans:numeroRegistroPlano"),
};
// Either the card number or a nested no-card block, bracketed by Choice and End.
inline constexpr TMonitoramentoRow kIdentificacaoBeneficiarioRows[] = {
    Choice(),
    S("ans:numeroCartaoNacionalSaude"),
    C("ans:dadosSemCartao", kSlotDadosSemCartaoMonitoramento),
    End(),
};
// The monitoring standard keeps the data of a beneficiary without card flat beside the card number.
inline constexpr TMonitoramentoRow kIdentificacaoBeneficiarioPlanaRows[] = {
    S("ans:numeroCartaoNacionalSaude"),
    S("ans:sexo"),
    S("ans:dataNascimento"),
    S("ans:municipioResidencia"),
};
// The same three elements that kIdentificacaoBeneficiarioPlanaRows lists flat.
inline constexpr TMonitoramentoRow kDadosSemCartaoRows[] = {
    S("ans:sexo"),
    S("ans:dataNascimento"),
    S("ans:municipioResidencia"),
};

// Before 3.03.00 without the last row, the co-participation total.
inline constexpr TMonitoramentoRow kValoresRows[] = {
    S("ans:valorTotalInformado"),
    S("ans:valorProcessado"),
    S("ans:valorTotalPagoProcedimentos"),
    S("ans:valorTotalDiarias"),
    S("ans:valorTotalTaxas"),
    S("ans:valorTotalMateriais"),
    S("ans:valorTotalOPME"),
    S("ans:valorTotalMedicamentos"),
    S("ans:valorGlosaGuia"),
    S("ans:valorPagoGuia"),
    S("ans:valorPagoFornecedores"),
    S("ans:valorTotalTabelaPropria"),
    S("ans:valorTotalCoParticipacao"),
};
// A view of the first 12 rows of kValoresRows, which drops only the last one,
// valorTotalCoParticipacao, without copying the table. A row added before the end would need this
// count changed.
inline constexpr std::span<const TMonitoramentoRow> kValoresSemCoParticipacaoRows = std::span(kValoresRows).first(12);

// 3.01.00 has the informed value before the informed quantity, and no package details.
inline constexpr TMonitoramentoRow kProcedimento3_01_00Rows[] = {
    C("ans:identProcedimento", kSlotIdentificacaoProcedimentoMonitoramento),
    C("ans:denteRegiao", kSlotDenteRegiaoMonitoramento),
    S("ans:denteFace"),
    S("ans:valorInformado"),
    S("ans:quantidadeInformada"),
    S("ans:quantidadePaga"),
    S("ans:valorPagoProc"),
    S("ans:valorPagoFornecedor"),
    S("ans:CNPJFornecedor"),
};
// The informed quantity comes before the informed value, and the package detail list comes last.
inline constexpr TMonitoramentoRow kProcedimento3_02_00Rows[] = {
    C("ans:identProcedimento", kSlotIdentificacaoProcedimentoMonitoramento),
    C("ans:denteRegiao", kSlotDenteRegiaoMonitoramento),
    S("ans:denteFace"),
    S("ans:quantidadeInformada"),
    S("ans:valorInformado"),
    S("ans:quantidadePaga"),
    S("ans:valorPagoProc"),
    S("ans:valorPagoFornecedor"),
    S("ans:CNPJFornecedor"),
    CL("ans:detalhePacote", kSlotDetalhePacoteMonitoramento),
};
// As 3.02.00, with the co-participation value just before the package details.
inline constexpr TMonitoramentoRow kProcedimento3_03_00Rows[] = {
    C("ans:identProcedimento", kSlotIdentificacaoProcedimentoMonitoramento),
    C("ans:denteRegiao", kSlotDenteRegiaoMonitoramento),
    S("ans:denteFace"),
    S("ans:quantidadeInformada"),
    S("ans:valorInformado"),
    S("ans:quantidadePaga"),
    S("ans:valorPagoProc"),
    S("ans:valorPagoFornecedor"),
    S("ans:CNPJFornecedor"),
    S("ans:valorCoParticipacao"),
    CL("ans:detalhePacote", kSlotDetalhePacoteMonitoramento),
};
// The table code is simple; the procedure itself is a complex child holding a group or a code.
inline constexpr TMonitoramentoRow kIdentificacaoProcedimentoRows[] = {
    S("ans:codigoTabela"),
    C("ans:Procedimento", kSlotCodigoProcedimentoMonitoramento),
};
// A group or a single code, never read as both in one Choice.
inline constexpr TMonitoramentoRow kCodigoProcedimentoRows[] = {
    Choice(),
    S("ans:grupoProcedimento"),
    S("ans:codigoProcedimento"),
    End(),
};
// Tooth code or region code, as alternatives.
inline constexpr TMonitoramentoRow kDenteRegiaoRows[] = {Choice(), S("ans:codDente"), S("ans:codRegiao"), End()};
// Three simple rows, matching kDetalhePacoteNames.
inline constexpr TMonitoramentoRow kDetalhePacoteRows[] = {
    S("ans:codigoTabela"),
    S("ans:codigoProcedimento"),
    S("ans:quantidade"),
};
// Only the hash is bound.
inline constexpr TMonitoramentoRow kEpilogoRows[] = {S("ans:hash")};

// ---- families -----------------------------------------------------------------------------------

template <class Shape, const typename Shape::Names& Names>
constexpr TMonitoramentoClassSpec ClassDef(const char* AName, std::span<const TMonitoramentoRow> AContent,
                                       const xml::TXmlBindingClass& AParent = xml::kTXmlBinding) {
  // Names is a reference template argument, so it must be a variable with static storage, which is
  // why every names object above is an inline constexpr variable. Units built from the same spec
  // therefore share the same MakeShape<Shape, Names> instance. Parent defaults to
  // xml::kTXmlBinding.
  return {AName, &AParent, &MakeShape<Shape, Names>, AContent};
}

// What every family shares; the families below change the rest.
constexpr TMonitoramentoFamilia Comum() {
  // The value-initialised f leaves every slot without Name, so a slot counts as undeclared until
  // it is filled. Comum fills neither the quality file nor the epilogue. Its root's row
  // "ans:epilogo" therefore compiles only when the unit passes an epilogue to the three-argument
  // constructor; otherwise Build throws at compile time.
  TMonitoramentoFamilia f{};
  // The file root derives from kTArquivoTissBase rather than from the plain binding base.
  f.Classes[kSlotMonitoramento] =
      ClassDef<TMonitoramentoShape, kMonitoramentoNames>("TMonitoramento", kMonitoramentoRows, kTArquivoTissBase);
  f.Classes[kSlotCabecalhoMonitoramento] =
      ClassDef<TCabecalhoMonitoramentoShape, kCabecalhoNames>("TCabecalhoMonitoramento", kCabecalhoRows);
  f.Classes[kSlotIdentificacaoTransacaoMonitoramento] =
      ClassDef<TIdentificacaoTransacaoMonitoramentoShape, kIdentificacaoTransacaoNames>(
          "TIdentificacaoTransacaoMonitoramento", kIdentificacaoTransacaoRows);
  f.Classes[kSlotMensagemMonitoramento] =
      ClassDef<TMensagemMonitoramentoShape, kMensagemNames>("TMensagemMonitoramento", kMensagemRows);
  f.Classes[kSlotOperadoraParaAns] =
      ClassDef<TOperadoraParaAnsShape, kOperadoraParaAnsNames>("TOperadoraParaAns", kOperadoraParaAnsRows);
  // The default guide uses the form of sending and the current diagnosis spelling; its names and
  // rows must be replaced together.
  f.Classes[kSlotGuiaMonitoramento] =
      ClassDef<TGuiaMonitoramentoShape, kGuiaFormaEnvioNames>("TGuiaMonitoramento", kGuiaFormaEnvioRows);
  f.Classes[kSlotContratadoExecutanteMonitoramento] =
      ClassDef<TContratadoExecutanteMonitoramentoShape, kContratadoExecutanteNames>("TContratadoExecutanteMonitoramento",
                                                                                kContratadoExecutanteRows);
  f.Classes[kSlotDadosBeneficiarioMonitoramento] = ClassDef<TDadosBeneficiarioMonitoramentoShape, kDadosBeneficiarioNames>(
      "TDadosBeneficiarioMonitoramento", kDadosBeneficiarioRows);
  f.Classes[kSlotIdentificacaoBeneficiarioMonitoramento] =
      ClassDef<TIdentificacaoBeneficiarioMonitoramentoShape, kIdentificacaoBeneficiarioNames>(
          "TIdentificacaoBeneficiarioMonitoramento", kIdentificacaoBeneficiarioRows);
  f.Classes[kSlotDadosSemCartaoMonitoramento] = ClassDef<TDadosSemCartaoMonitoramentoShape, kDadosSemCartaoNames>(
      "TDadosSemCartaoMonitoramento", kDadosSemCartaoRows);
  // Built directly, not through ClassDef: its factory is xml::Factory of the shape alone, with no
  // names object.
  f.Classes[kSlotDiagnosticosCID10] = {"TDiagnosticosCID10", &xml::kTXmlBinding, &xml::Factory<TDiagnosticosCid10Shape>,
                                       kDiagnosticosRows};
  // The diagnosis class has no content rows.
  f.Classes[kSlotDiagnosticoCID] = ClassDef<TDiagnosticoCidShape, kDiagnosticoCidNames>("TDiagnosticoCID", {});
  // Co-participation names and the full 13 rows go together here.
  f.Classes[kSlotValoresGuiaMonitoramento] =
      ClassDef<TValoresGuiaMonitoramentoShape, kValoresCoParticipacaoNames>("TValoresGuiaMonitoramento", kValoresRows);
  f.Classes[kSlotProcedimentoMonitoramento] = ClassDef<TProcedimentoMonitoramentoShape, kProcedimento3_03_00Names>(
      "TProcedimentoMonitoramento", kProcedimento3_03_00Rows);
  f.Classes[kSlotIdentificacaoProcedimentoMonitoramento] =
      ClassDef<TIdentificacaoProcedimentoMonitoramentoShape, kIdentificacaoProcedimentoNames>(
          "TIdentificacaoProcedimentoMonitoramento", kIdentificacaoProcedimentoRows);
  f.Classes[kSlotCodigoProcedimentoMonitoramento] =
      ClassDef<TCodigoProcedimentoMonitoramentoShape, kCodigoProcedimentoNames>("TCodigoProcedimentoMonitoramento",
                                                                            kCodigoProcedimentoRows);
  f.Classes[kSlotDenteRegiaoMonitoramento] =
      ClassDef<TDenteRegiaoShape, kDenteRegiaoNames>("TDenteRegiaoMonitoramento", kDenteRegiaoRows);
  f.Classes[kSlotDetalhePacoteMonitoramento] =
      ClassDef<TDetalhePacoteMonitoramentoShape, kDetalhePacoteNames>("TDetalhePacoteMonitoramento", kDetalhePacoteRows);
  return f;
}

// 3.02.00 to 3.02.02: the paper flag, the old spelling of the diagnosis code, no co-participation.
constexpr TMonitoramentoFamilia Tiss3_02_00() {
  // Starts from Comum and replaces the guide, the diagnosis spelling, the values and the
  // procedure.
  TMonitoramentoFamilia f = Comum();
  // The paper flag replaces the form of sending in both names and rows.
  f.Classes[kSlotGuiaMonitoramento] =
      ClassDef<TGuiaMonitoramentoShape, kGuiaPapelNames>("TGuiaMonitoramento", kGuiaPapelRows);
  // Only the content changes, so the list keeps Comum's name, parent and factory while its child
  // row uses the old spelling.
  f.Classes[kSlotDiagnosticosCID10].Content = kDiagnoticosRows;
  // The diagnosis class is swapped as well, so its names read the old spelling too.
  f.Classes[kSlotDiagnosticoCID] = ClassDef<TDiagnosticoCidShape, kDiagnoticoCidNames>("TDiagnosticoCID", {});
  // The values class is replaced with its co-participation name null and its rows cut to 12.
  f.Classes[kSlotValoresGuiaMonitoramento] =
      ClassDef<TValoresGuiaMonitoramentoShape, kValoresNames>("TValoresGuiaMonitoramento", kValoresSemCoParticipacaoRows);
  // The procedure class gains package details but no co-participation.
  f.Classes[kSlotProcedimentoMonitoramento] = ClassDef<TProcedimentoMonitoramentoShape, kProcedimento3_02_00Names>(
      "TProcedimentoMonitoramento", kProcedimento3_02_00Rows);
  return f;
}

// 3.01.00: as 3.02.00, with value and quantity the other way round and no package details.
constexpr TMonitoramentoFamilia Tiss3_01_00() {
  // Built on Tiss3_02_00, so it inherits the paper flag, the old spelling and the missing
  // co-participation.
  TMonitoramentoFamilia f = Tiss3_02_00();
  f.Classes[kSlotProcedimentoMonitoramento] = ClassDef<TProcedimentoMonitoramentoShape, kProcedimento3_01_00Names>(
      "TProcedimentoMonitoramento", kProcedimento3_01_00Rows);
  // Empties the package-detail slot. This compiles only because kProcedimento3_01_00Rows names no
  // kSlotDetalhePacoteMonitoramento; any row that named it would make Build throw.
  f.Classes[kSlotDetalhePacoteMonitoramento] = {};
  return f;
}

// 3.03.00 to 3.03.03: the form of sending, co-participation, and the quality file.
constexpr TMonitoramentoFamilia Tiss3_03_00() {
  TMonitoramentoFamilia f = Comum();
  // The quality root also derives from kTArquivoTissBase. Its only row names kSlotEpilogo, which
  // this family leaves empty, so its units must pass the epilogue.
  f.Classes[kSlotMonitoramentoQualidade] = ClassDef<TMonitoramentoQualidadeShape, kMonitoramentoQualidadeNames>(
      "TMonitoramentoQualidade", kMonitoramentoQualidadeRows, kTArquivoTissBase);
  return f;
}

// 1.00.00 to 1.06.00: as 3.03.00 without the quality file, with the beneficiary without card flat in
// the identification and an epilogue of its own.
constexpr TMonitoramentoFamilia Padrao1_00_00() {
  // Starts from Comum and changes only the beneficiary identification, the no-card class and the
  // epilogue.
  TMonitoramentoFamilia f = Comum();
  // Flat rows with adapter names: the card number and the no-card fields sit side by side.
  f.Classes[kSlotIdentificacaoBeneficiarioMonitoramento] =
      ClassDef<TIdentificacaoBeneficiarioMonitoramentoShape, kIdentificacaoBeneficiarioPlanaNames>(
          "TIdentificacaoBeneficiarioMonitoramento", kIdentificacaoBeneficiarioPlanaRows);
  // No content rows, an adapter shape and xml::kTInexistentNodeBinding as parent. The class is
  // still declared, so DadosSemCartaoAdapterOf finds it through SameUnit.
  f.Classes[kSlotDadosSemCartaoMonitoramento] = ClassDef<TDadosSemCartaoMonitoramentoAdapterShape, kDadosSemCartaoNames>(
      "TDadosSemCartaoMonitoramento", {}, xml::kTInexistentNodeBinding);
  // Declaring the epilogue here lets this family's units use the two-argument constructor.
  f.Classes[kSlotEpilogo] = ClassDef<TEpilogoShape, kEpilogoNames>("TEpilogo", kEpilogoRows);
  return f;
}

}  // namespace monitoramento

// TISS 3.01.00; TISS 3.02.00 to 3.02.02; TISS 3.03.00 to 3.03.03 (with the quality file); the
// monitoring standard 1.00.00 to 1.06.00 (with its own epilogue).
inline constexpr TMonitoramentoFamilia kFamiliaTiss3_01_00 = monitoramento::Tiss3_01_00();
// Each family is evaluated once, as a constant, and read by every unit built from it.
inline constexpr TMonitoramentoFamilia kFamiliaTiss3_02_00 = monitoramento::Tiss3_02_00();
// For the TISS 3.03 versions, including their quality file.
inline constexpr TMonitoramentoFamilia kFamiliaTiss3_03_00 = monitoramento::Tiss3_03_00();
// For the monitoring standard, with its own epilogue.
inline constexpr TMonitoramentoFamilia kFamiliaPadrao1_00_00 = monitoramento::Padrao1_00_00();

}  // namespace vexo::tiss
