// TISS 3.00.00: the first version of the 3.x layout, and through its empty 3.00.01 subclasses the
// ancestor of the message classes of every later version. Each class is a descriptor named
// "v3_00_00.<class>", registered with the binding classes; later units name these as parents.
#pragma once

#include "tiss/binding/unit.h"

namespace vexo::tiss::v3_00_00 {

using xml::TXmlBindingClass;

// The version root: "3.00.00", prefix "ans", binds message files only.
extern const TArquivoTissClass kTArquivoTissV3_00_00;
extern const TBindingUnit kUnit;

// Message, header and batch.
extern const TXmlBindingClass kTMensagemTiss;
extern const TXmlBindingClass kTCabecalhoMensagemTiss;
extern const TXmlBindingClass kTIdentificacaoTransacao;
extern const TXmlBindingClass kTIdentificacaoPrestadorOuOperadora;
extern const TXmlBindingClass kTIdentificacaoPrestador;
extern const TXmlBindingClass kTPrestadorParaOperadora;
extern const TXmlBindingClass kTOperadoraParaPrestador;
extern const TXmlBindingClass kTLoteGuias;
extern const TXmlBindingClass kTGuiasTiss;
extern const TXmlBindingClass kTEpilogo;

// Claim forms and the adapters of their flat blocks.
extern const TXmlBindingClass kTGuiaConsulta;
extern const TXmlBindingClass kTGuiaSpSadt;
extern const TXmlBindingClass kTGuiaResumoInternacao;
extern const TXmlBindingClass kTGuiaHonorarios;
extern const TXmlBindingClass kTGuiaOdonto;
extern const TXmlBindingClass kTGuiaCabecalhoOdonto;
extern const TXmlBindingClass kTDadosAutorizacaoOdonto;
extern const TXmlBindingClass kTDadosAutorizacaoHonorarios;
extern const TXmlBindingClass kTDadosBeneficiarioHonorarios;

// Blocks of claim forms.
extern const TXmlBindingClass kTGuiaCabecalho;
extern const TXmlBindingClass kTGuiaCabecalhoSpSadt;
extern const TXmlBindingClass kTDadosAutorizacao;
extern const TXmlBindingClass kTDadosBeneficiario;
extern const TXmlBindingClass kTDadosBeneficiarioOdonto;
extern const TXmlBindingClass kTContratadoExecutanteConsulta;
extern const TXmlBindingClass kTContratadoExecutanteHonorarios;
extern const TXmlBindingClass kTContratadoDados;
extern const TXmlBindingClass kTLocalContratado;
extern const TXmlBindingClass kTCodigoLocalContratado;
extern const TXmlBindingClass kTDadosExecutante;
extern const TXmlBindingClass kTDadosExecutanteContratadoExecutante;
extern const TXmlBindingClass kTDadosExecutanteResumoInternacao;
extern const TXmlBindingClass kTDadosSolicitante;
extern const TXmlBindingClass kTProfissionalDados;
extern const TXmlBindingClass kTDadosProfissionaisResponsaveis;
extern const TXmlBindingClass kTDadosAtendimentoConsulta;
extern const TXmlBindingClass kTDadosAtendimento;
extern const TXmlBindingClass kTDadosSolicitacao;
extern const TXmlBindingClass kTDadosInternacao;
extern const TXmlBindingClass kTDeclaracao;
extern const TXmlBindingClass kTDadosSaidaInternacao;
extern const TXmlBindingClass kTDadosInternacaoHonorarios;

// Procedures, expenses, totals and dental records.
extern const TXmlBindingClass kTProcedimentosExecutados;
extern const TXmlBindingClass kTProcedimentosExecutadosInternacao;
extern const TXmlBindingClass kTProcedimentosRealizados;
extern const TXmlBindingClass kTProcedimento;
extern const TXmlBindingClass kTProcedimentoInternacao;
extern const TXmlBindingClass kTProcedimentoIdentificacao;
extern const TXmlBindingClass kTProcedimentoConsulta;
extern const TXmlBindingClass kTProcedimentoOdonto;
extern const TXmlBindingClass kTDenteRegiao;
extern const TXmlBindingClass kTEquipe;
extern const TXmlBindingClass kTIdentificacaoEquipe;
extern const TXmlBindingClass kTEquipeProfissionalCodigo;
extern const TXmlBindingClass kTOutrasDespesas;
extern const TXmlBindingClass kTDespesa;
extern const TXmlBindingClass kTDespesaExecutada;
extern const TXmlBindingClass kTValorTotal;
extern const TXmlBindingClass kTSituacaoInicialOdonto;
extern const TXmlBindingClass kTCtSituacaoInicialOdonto;
extern const TXmlBindingClass kTSituacaoClinicaOdonto;
extern const TXmlBindingClass kTSituacaoClinicaDente;

}  // namespace vexo::tiss::v3_00_00
