// TISS 3.00.00: procedure lists and procedures, their identification and teams, other expenses,
// totals, and the dental procedures and initial situation. Item sequence numbers and linked items do
// not exist in this version.
#include "tiss/binding/shapes/procedimentos.h"

#include "tiss/binding/v3_00_00/v3_00_00.h"

namespace vexo::tiss::v3_00_00 {

using namespace xml::content;

// ---- procedure lists -------------------------------------------------------------------------------

constexpr TProcedimentosExecutadosNames kProcedimentosExecutadosNames{.Procedimentos = "ans:procedimentoExecutado"};
// The wrapper's only child, repeated. Each procedimentoExecutado is read by kTProcedimento, whose
// team is an equipeSadt list.
constexpr xml::TContentEntry kTProcedimentosExecutadosContent[] = {
    ComplexList("ans:procedimentoExecutado", &kTProcedimento),
};
// Base kTProcedimentosExecutadosBase, which kTProcedimentosRealizados also uses.
constinit const TXmlBindingClass kTProcedimentosExecutados{
    "v3_00_00.TProcedimentosExecutados", &kTProcedimentosExecutadosBase,
    &MakeShape<TProcedimentosExecutadosShape, kProcedimentosExecutadosNames>, kTProcedimentosExecutadosContent};

// The hospitalisation summary's procedures have a team of "identEquipe" wrappers.
constexpr xml::TRepoint kTProcedimentosExecutadosInternacaoRepoints[] = {
    {"ans:procedimentoExecutado", &kTProcedimentoInternacao},
};
// Declares no factory (nullptr) and no content ({}), only its base kTProcedimentosExecutados and
// one repoint. The repoint rebinds procedimentoExecutado from kTProcedimento to
// kTProcedimentoInternacao; the class declares nothing else of its own.
constinit const TXmlBindingClass kTProcedimentosExecutadosInternacao{"v3_00_00.TProcedimentosExecutadosInternacao",
                                                                     &kTProcedimentosExecutados,
                                                                     nullptr,
                                                                     {},
                                                                     kTProcedimentosExecutadosInternacaoRepoints};

// Same names type and shape as kProcedimentosExecutadosNames, with the item element called
// procedimentoRealizado.
constexpr TProcedimentosExecutadosNames kProcedimentosRealizadosNames{.Procedimentos = "ans:procedimentoRealizado"};
// Items are read by kTProcedimento, as in kTProcedimentosExecutados. Their equipeSadt list is the
// one the comment on kProcedimentoNames refers to.
constexpr xml::TContentEntry kTProcedimentosRealizadosContent[] = {
    ComplexList("ans:procedimentoRealizado", &kTProcedimento),
};
// Differs from kTProcedimentosExecutados only in its name, its names and its content table; base
// and shape type are the same.
constinit const TXmlBindingClass kTProcedimentosRealizados{
    "v3_00_00.TProcedimentosRealizados", &kTProcedimentosExecutadosBase,
    &MakeShape<TProcedimentosExecutadosShape, kProcedimentosRealizadosNames>, kTProcedimentosRealizadosContent};

// ---- procedures ------------------------------------------------------------------------------------

// Also the fees form's procedure, whose "equipeSadt" list is then always empty.
constexpr TProcedimentoNames kProcedimentoNames{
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
    .Equipe = "ans:equipeSadt",
};
// The times come before the procedure block, whose codes sit in kTProcedimentoIdentificacao. The
// team is a repeated equipeSadt element read straight by kTEquipe, with no wrapper per member.
// There is no sequencialItem entry, matching SequencialItem = nullptr.
constexpr xml::TContentEntry kTProcedimentoContent[] = {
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
    ComplexList("ans:equipeSadt", &kTEquipe),
};
// Builds TProcedimentoShape over kProcedimentoNames.
constinit const TXmlBindingClass kTProcedimento{"v3_00_00.TProcedimento", &xml::kTXmlBinding,
                                                &MakeShape<TProcedimentoShape, kProcedimentoNames>,
                                                kTProcedimentoContent};

// Identical to kProcedimentoNames except Equipe, which names identEquipe. Both name sets feed the
// same TProcedimentoShape.
constexpr TProcedimentoNames kProcedimentoInternacaoNames{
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
    .Equipe = "ans:identEquipe",
};
// Same order as kTProcedimentoContent except the last entry. That entry is a list of identEquipe
// wrappers, each read by kTIdentificacaoEquipe, which holds the member in an identificacaoEquipe
// child. The two tables are separate, so editing one leaves the other as it is.
constexpr xml::TContentEntry kTProcedimentoInternacaoContent[] = {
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
    ComplexList("ans:identEquipe", &kTIdentificacaoEquipe),
};
// Builds the same TProcedimentoShape as kTProcedimento. The two kinds of procedure differ only in
// the names and content passed here.
constinit const TXmlBindingClass kTProcedimentoInternacao{"v3_00_00.TProcedimentoInternacao", &xml::kTXmlBinding,
                                                          &MakeShape<TProcedimentoShape, kProcedimentoInternacaoNames>,
                                                          kTProcedimentoInternacaoContent};

// Table code, procedure code and description. The same binding also reads the dental procedure's
// procSolic.
constexpr TProcedimentoIdentificacaoNames kProcedimentoIdentificacaoNames{
    .CodigoTabela = "ans:codigoTabela",
    .CodigoProcedimento = "ans:codigoProcedimento",
    .DescricaoProcedimento = "ans:descricaoProcedimento",
};
// All three are text, in the order of the names.
constexpr xml::TContentEntry kTProcedimentoIdentificacaoContent[] = {
    Simple("ans:codigoTabela"),
    Simple("ans:codigoProcedimento"),
    Simple("ans:descricaoProcedimento"),
};
constinit const TXmlBindingClass kTProcedimentoIdentificacao{
    "v3_00_00.TProcedimentoIdentificacao", &xml::kTXmlBinding,
    &MakeShape<TProcedimentoIdentificacaoShape, kProcedimentoIdentificacaoNames>, kTProcedimentoIdentificacaoContent};

// The consultation's procedure carries its value, which is the form's total.
constexpr TProcedimentoConsultaNames kProcedimentoConsultaNames{
    .CodigoTabela = "ans:codigoTabela",
    .CodigoProcedimento = "ans:codigoProcedimento",
    .ValorProcedimento = "ans:valorProcedimento",
};
// Has no description, unlike kTProcedimentoIdentificacaoContent, and ends with valorProcedimento
// instead.
constexpr xml::TContentEntry kTProcedimentoConsultaContent[] = {
    Simple("ans:codigoTabela"),
    Simple("ans:codigoProcedimento"),
    Simple("ans:valorProcedimento"),
};
constinit const TXmlBindingClass kTProcedimentoConsulta{
    "v3_00_00.TProcedimentoConsulta", &xml::kTXmlBinding,
    &MakeShape<TProcedimentoConsultaShape, kProcedimentoConsultaNames>, kTProcedimentoConsultaContent};

// No sequence number in this version. The other fields map to shortened element names such as
// procSolic, qtdProc, qtdUS and valorProc.
constexpr TProcedimentoOdontoNames kProcedimentoOdontoNames{
    .SequencialItem = nullptr,
    .ProcedimentoSolicitado = "ans:procSolic",
    .DenteRegiao = "ans:denteRegiao",
    .DenteFace = "ans:denteFace",
    .QuantidadeProcedimento = "ans:qtdProc",
    .QuantidadeUS = "ans:qtdUS",
    .ValorProcedimento = "ans:valorProc",
    .ValorFanquia = "ans:valorFranquia",
    .Autorizado = "ans:autorizado",
    .DataRealizacao = "ans:dataRealizacao",
};
// The requested procedure reuses kTProcedimentoIdentificacao, and the tooth or region is a block
// read by kTDenteRegiao. The face, quantities, values, authorisation flag and date are text.
constexpr xml::TContentEntry kTProcedimentoOdontoContent[] = {
    Complex("ans:procSolic", &kTProcedimentoIdentificacao),
    Complex("ans:denteRegiao", &kTDenteRegiao),
    Simple("ans:denteFace"),
    Simple("ans:qtdProc"),
    Simple("ans:qtdUS"),
    Simple("ans:valorProc"),
    Simple("ans:valorFranquia"),
    Simple("ans:autorizado"),
    Simple("ans:dataRealizacao"),
};
constinit const TXmlBindingClass kTProcedimentoOdonto{"v3_00_00.TProcedimentoOdonto", &xml::kTXmlBinding,
                                                      &MakeShape<TProcedimentoOdontoShape, kProcedimentoOdontoNames>,
                                                      kTProcedimentoOdontoContent};

// Maps the tooth code and the region code.
constexpr TDenteRegiaoNames kDenteRegiaoNames{.CodigoDente = "ans:codDente", .CodigoRegiao = "ans:codRegiao"};
// A choice between the tooth code and the region code, both text.
constexpr xml::TContentEntry kTDenteRegiaoContent[] = {
    Choice(),
    Simple("ans:codDente"),
    Simple("ans:codRegiao"),
    End(),
};
constinit const TXmlBindingClass kTDenteRegiao{"v3_00_00.TDenteRegiao", &xml::kTXmlBinding,
                                               &MakeShape<TDenteRegiaoShape, kDenteRegiaoNames>, kTDenteRegiaoContent};

// ---- teams -------------------------------------------------------------------------------------------

constexpr TEquipeNames kEquipeNames{
    .GrauParticipacao = "ans:grauPart",
    .CodigoProfissional = "ans:codProfissional",
    .NomeProfissional = "ans:nomeProf",
    .Conselho = "ans:conselho",
    .NumeroConselho = "ans:numeroConselhoProfissional",
    .UF = "ans:UF",
    .CBOS = "ans:CBOS",
};
// codProfissional is a block read by kTEquipeProfissionalCodigo; the other six entries are text.
// This binding reads both an equipeSadt item directly and the identificacaoEquipe child of an
// identEquipe wrapper.
constexpr xml::TContentEntry kTEquipeContent[] = {
    Simple("ans:grauPart"),
    Complex("ans:codProfissional", &kTEquipeProfissionalCodigo),
    Simple("ans:nomeProf"),
    Simple("ans:conselho"),
    Simple("ans:numeroConselhoProfissional"),
    Simple("ans:UF"),
    Simple("ans:CBOS"),
};
constinit const TXmlBindingClass kTEquipe{"v3_00_00.TEquipe", &xml::kTXmlBinding,
                                          &MakeShape<TEquipeShape, kEquipeNames>, kTEquipeContent};

// The wrapper's single field, the team member.
constexpr TIdentificacaoEquipeNames kIdentificacaoEquipeNames{.Equipe = "ans:identificacaoEquipe"};
// One child, identificacaoEquipe, read by kTEquipe. This wrapper is the item of the
// hospitalisation procedure's identEquipe list.
constexpr xml::TContentEntry kTIdentificacaoEquipeContent[] = {
    Complex("ans:identificacaoEquipe", &kTEquipe),
};
constinit const TXmlBindingClass kTIdentificacaoEquipe{"v3_00_00.TIdentificacaoEquipe", &xml::kTXmlBinding,
                                                       &MakeShape<TIdentificacaoEquipeShape, kIdentificacaoEquipeNames>,
                                                       kTIdentificacaoEquipeContent};

// Maps the two ways of identifying the professional.
constexpr TEquipeProfissionalCodigoNames kEquipeProfissionalCodigoNames{
    .CodigoPrestadorNaOperadora = "ans:codigoPrestadorNaOperadora",
    .CpfContratado = "ans:cpfContratado",
};
// A choice between the code at the operator and the contractor's CPF, both text.
constexpr xml::TContentEntry kTEquipeProfissionalCodigoContent[] = {
    Choice(),
    Simple("ans:codigoPrestadorNaOperadora"),
    Simple("ans:cpfContratado"),
    End(),
};
constinit const TXmlBindingClass kTEquipeProfissionalCodigo{
    "v3_00_00.TEquipeProfissionalCodigo", &xml::kTXmlBinding,
    &MakeShape<TEquipeProfissionalCodigoShape, kEquipeProfissionalCodigoNames>, kTEquipeProfissionalCodigoContent};

// ---- expenses and totals -----------------------------------------------------------------------------

constexpr TOutrasDespesasNames kOutrasDespesasNames{.Despesas = "ans:despesa"};
// Repeated despesa elements, each read by kTDespesa.
constexpr xml::TContentEntry kTOutrasDespesasContent[] = {ComplexList("ans:despesa", &kTDespesa)};
// Derives from kTOutrasDespesasBase, not xml::kTXmlBinding.
constinit const TXmlBindingClass kTOutrasDespesas{"v3_00_00.TOutrasDespesas", &kTOutrasDespesasBase,
                                                  &MakeShape<TOutrasDespesasShape, kOutrasDespesasNames>,
                                                  kTOutrasDespesasContent};

// No sequence number and no linked item in this version. The executed expense lives in
// servicosExecutados, an element whose name differs from its field DespesaExecutada.
constexpr TDespesaNames kDespesaNames{
    .SequencialItem = nullptr,
    .CodigoDespesa = "ans:codigoDespesa",
    .DespesaExecutada = "ans:servicosExecutados",
    .ItemVinculado = nullptr,
};
// The expense code first, then the executed-expense block.
constexpr xml::TContentEntry kTDespesaContent[] = {
    Simple("ans:codigoDespesa"),
    Complex("ans:servicosExecutados", &kTDespesaExecutada),
};
constinit const TXmlBindingClass kTDespesa{"v3_00_00.TDespesa", &xml::kTXmlBinding,
                                           &MakeShape<TDespesaShape, kDespesaNames>, kTDespesaContent};

// codigoTabela, codigoProcedimento and descricaoProcedimento are fields of the expense itself, not
// of a kTProcedimentoIdentificacao block as in a procedure.
constexpr TDespesaExecutadaNames kDespesaExecutadaNames{
    .DataExecucao = "ans:dataExecucao",
    .HoraInicial = "ans:horaInicial",
    .HoraFinal = "ans:horaFinal",
    .CodigoTabela = "ans:codigoTabela",
    .CodigoProcedimento = "ans:codigoProcedimento",
    .QuantidadeExecutada = "ans:quantidadeExecutada",
    .UnidadeMedida = "ans:unidadeMedida",
    .ReducaoAcrescimo = "ans:reducaoAcrescimo",
    .ValorUnitario = "ans:valorUnitario",
    .ValorTotal = "ans:valorTotal",
    .DescricaoProcedimento = "ans:descricaoProcedimento",
    .RegistroANVISA = "ans:registroANVISA",
    .CodigoReferenciaFabricante = "ans:codigoRefFabricante",
    .AutorizacaoFuncionamento = "ans:autorizacaoFuncionamento",
};
// Fourteen text elements in one flat sequence. The description comes after the values, although in
// a procedure it sits with the codes.
constexpr xml::TContentEntry kTDespesaExecutadaContent[] = {
    Simple("ans:dataExecucao"),
    Simple("ans:horaInicial"),
    Simple("ans:horaFinal"),
    Simple("ans:codigoTabela"),
    Simple("ans:codigoProcedimento"),
    Simple("ans:quantidadeExecutada"),
    Simple("ans:unidadeMedida"),
    Simple("ans:reducaoAcrescimo"),
    Simple("ans:valorUnitario"),
    Simple("ans:valorTotal"),
    Simple("ans:descricaoProcedimento"),
    Simple("ans:registroANVISA"),
    Simple("ans:codigoRefFabricante"),
    Simple("ans:autorizacaoFuncionamento"),
};
constinit const TXmlBindingClass kTDespesaExecutada{"v3_00_00.TDespesaExecutada", &xml::kTXmlBinding,
                                                    &MakeShape<TDespesaExecutadaShape, kDespesaExecutadaNames>,
                                                    kTDespesaExecutadaContent};

// Seven partial totals followed by valorTotalGeral.
constexpr TValorTotalNames kValorTotalNames{
    .ValorProcedimentos = "ans:valorProcedimentos",
    .ValorDiarias = "ans:valorDiarias",
    .ValorTaxasAlugueis = "ans:valorTaxasAlugueis",
    .ValorMateriais = "ans:valorMateriais",
    .ValorMedicamentos = "ans:valorMedicamentos",
    .ValorOPME = "ans:valorOPME",
    .ValorGasesMedicinais = "ans:valorGasesMedicinais",
    .ValorTotalGeral = "ans:valorTotalGeral",
};
// One flat sequence of eight text elements, laid out three per line only for reading.
constexpr xml::TContentEntry kTValorTotalContent[] = {
    Simple("ans:valorProcedimentos"),   Simple("ans:valorDiarias"),      Simple("ans:valorTaxasAlugueis"),
    Simple("ans:valorMateriais"),       Simple("ans:valorMedicamentos"), Simple("ans:valorOPME"),
    Simple("ans:valorGasesMedicinais"), Simple("ans:valorTotalGeral"),
};
// Read through valorTotal by the SP/SADT and hospitalisation-summary forms.
constinit const TXmlBindingClass kTValorTotal{"v3_00_00.TValorTotal", &xml::kTXmlBinding,
                                              &MakeShape<TValorTotalShape, kValorTotalNames>, kTValorTotalContent};

// ---- dental initial situation ------------------------------------------------------------------------

constexpr TSituacaoInicialOdontoNames kSituacaoInicialOdontoNames{
    .NumeroGuiaAnexo = "ans:numeroGuiaAnexo",
    .NumeroGuiaReferenciada = "ans:numeroGuiaReferenciada",
    .NumeroGuiaOperadora = "ans:numeroGuiaOperadora",
    .CtSituacaoInicial = "ans:ct_situacaoInicial",
};
// Three guide-number text elements, then the ct_situacaoInicial block.
constexpr xml::TContentEntry kTSituacaoInicialOdontoContent[] = {
    Simple("ans:numeroGuiaAnexo"),
    Simple("ans:numeroGuiaReferenciada"),
    Simple("ans:numeroGuiaOperadora"),
    Complex("ans:ct_situacaoInicial", &kTCtSituacaoInicialOdonto),
};
constinit const TXmlBindingClass kTSituacaoInicialOdonto{
    "v3_00_00.TSituacaoInicialOdonto", &xml::kTXmlBinding,
    &MakeShape<TSituacaoInicialOdontoShape, kSituacaoInicialOdontoNames>, kTSituacaoInicialOdontoContent};

constexpr TCtSituacaoInicialOdontoNames kCtSituacaoInicialOdontoNames{
    .SituacaoClinica = "ans:situacaoClinica",
    .DoencaPeriodontal = "ans:doencaPeriodontal",
    .AlteracaoTecidoMole = "ans:alteracaoTecidoMole",
    .Observacao = "ans:observacao",
};
// situacaoClinica is a block read by kTSituacaoClinicaOdonto. Periodontal disease, soft-tissue
// change and observation are text.
constexpr xml::TContentEntry kTCtSituacaoInicialOdontoContent[] = {
    Complex("ans:situacaoClinica", &kTSituacaoClinicaOdonto),
    Simple("ans:doencaPeriodontal"),
    Simple("ans:alteracaoTecidoMole"),
    Simple("ans:observacao"),
};
constinit const TXmlBindingClass kTCtSituacaoInicialOdonto{
    "v3_00_00.TCtSituacaoInicialOdonto", &xml::kTXmlBinding,
    &MakeShape<TCtSituacaoInicialOdontoShape, kCtSituacaoInicialOdontoNames>, kTCtSituacaoInicialOdontoContent};

constexpr TSituacaoClinicaOdontoNames kSituacaoClinicaOdontoNames{.Dentes = "ans:dentes"};
// Repeated dentes elements, each read by kTSituacaoClinicaDente.
constexpr xml::TContentEntry kTSituacaoClinicaOdontoContent[] = {ComplexList("ans:dentes", &kTSituacaoClinicaDente)};
constinit const TXmlBindingClass kTSituacaoClinicaOdonto{
    "v3_00_00.TSituacaoClinicaOdonto", &xml::kTXmlBinding,
    &MakeShape<TSituacaoClinicaOdontoShape, kSituacaoClinicaOdontoNames>, kTSituacaoClinicaOdontoContent};

constexpr TSituacaoClinicaDenteNames kSituacaoClinicaDenteNames{
    .ElementoDentario = "ans:elementoDentario",
    .CondicaoClinica = "ans:condicaoClinica",
};
// The tooth element and its clinical condition, both text, in that order.
constexpr xml::TContentEntry kTSituacaoClinicaDenteContent[] = {
    Simple("ans:elementoDentario"),
    Simple("ans:condicaoClinica"),
};
constinit const TXmlBindingClass kTSituacaoClinicaDente{
    "v3_00_00.TSituacaoClinicaDente", &xml::kTXmlBinding,
    &MakeShape<TSituacaoClinicaDenteShape, kSituacaoClinicaDenteNames>, kTSituacaoClinicaDenteContent};

}  // namespace vexo::tiss::v3_00_00
