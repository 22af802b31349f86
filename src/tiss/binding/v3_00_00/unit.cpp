// TISS 3.00.00: the version root and the unit's classes. The file factory's table names the unit, which
// keeps this file, its registration and through the class list every class of the unit in a program
// linked from the static library.
#include "tiss/binding/v3_00_00/v3_00_00.h"

namespace vexo::tiss::v3_00_00 {

// The root sends files of version "3.00.00" to this unit's message class. It is constinit, so its
// address and contents are fixed before any dynamic initialiser runs, including those of later
// units whose classes point into this one.
constinit const TArquivoTissClass kTArquivoTissV3_00_00{"3.00.00", "ans", &kTMensagemTiss};

namespace {

// Every descriptor this unit defines sits in one table, which the registration and the unit below
// share. A class left out of it is not passed to the registration. Because it only takes addresses
// of constinit objects, the array stays a constant expression.
constexpr const TXmlBindingClass* kClasses[] = {
    &kTMensagemTiss,
    &kTCabecalhoMensagemTiss,
    &kTIdentificacaoTransacao,
    &kTIdentificacaoPrestadorOuOperadora,
    &kTIdentificacaoPrestador,
    &kTPrestadorParaOperadora,
    &kTOperadoraParaPrestador,
    &kTLoteGuias,
    &kTGuiasTiss,
    &kTEpilogo,
    &kTGuiaConsulta,
    &kTGuiaSpSadt,
    &kTGuiaResumoInternacao,
    &kTGuiaHonorarios,
    &kTGuiaOdonto,
    &kTGuiaCabecalhoOdonto,
    &kTDadosAutorizacaoOdonto,
    &kTDadosAutorizacaoHonorarios,
    &kTDadosBeneficiarioHonorarios,
    &kTGuiaCabecalho,
    &kTGuiaCabecalhoSpSadt,
    &kTDadosAutorizacao,
    &kTDadosBeneficiario,
    &kTDadosBeneficiarioOdonto,
    &kTContratadoExecutanteConsulta,
    &kTContratadoExecutanteHonorarios,
    &kTContratadoDados,
    &kTLocalContratado,
    &kTCodigoLocalContratado,
    &kTDadosExecutante,
    &kTDadosExecutanteContratadoExecutante,
    &kTDadosExecutanteResumoInternacao,
    &kTDadosSolicitante,
    &kTProfissionalDados,
    &kTDadosProfissionaisResponsaveis,
    &kTDadosAtendimentoConsulta,
    &kTDadosAtendimento,
    &kTDadosSolicitacao,
    &kTDadosInternacao,
    &kTDeclaracao,
    &kTDadosSaidaInternacao,
    &kTDadosInternacaoHonorarios,
    &kTProcedimentosExecutados,
    &kTProcedimentosExecutadosInternacao,
    &kTProcedimentosRealizados,
    &kTProcedimento,
    &kTProcedimentoInternacao,
    &kTProcedimentoIdentificacao,
    &kTProcedimentoConsulta,
    &kTProcedimentoOdonto,
    &kTDenteRegiao,
    &kTEquipe,
    &kTIdentificacaoEquipe,
    &kTEquipeProfissionalCodigo,
    &kTOutrasDespesas,
    &kTDespesa,
    &kTDespesaExecutada,
    &kTValorTotal,
    &kTSituacaoInicialOdonto,
    &kTCtSituacaoInicialOdonto,
    &kTSituacaoClinicaOdonto,
    &kTSituacaoClinicaDente,
};

// Registers the table when it is constructed. The constinit descriptors it points at are set
// before any dynamic constructor runs, so their order across files does not matter.
const xml::TBindingClassRegistration kRegistration(kClasses);

}  // namespace

// Pairs the unit name with the version root and with the same class table that is registered
// above.
constinit const TBindingUnit kUnit{"TArquivoTissV3_00_00", &kTArquivoTissV3_00_00, kClasses};

}  // namespace vexo::tiss::v3_00_00
