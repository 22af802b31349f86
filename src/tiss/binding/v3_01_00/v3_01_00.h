// TISS 3.01.00, message side. The classes derive from the 3.00.01 ones and register what the schema
// changed: the header without "assinaturaDigital", the fees form as "guiaHonorarios" with its
// beneficiary in one block and its professionals per procedure, the SP/SADT executor with a
// contractor block, and "motivoEncerramento" in the SP/SADT care data and the discharge block.
#pragma once

#include "tiss/binding/unit.h"

namespace vexo::tiss::v3_01_00 {

using xml::TXmlBindingClass;

// The version root: "3.01.00", prefix "ans"; binds message files and monitoring files, the latter with
// the unit's monitoring classes (monitoramento.h).
extern const TArquivoTissClass kTArquivoTissV3_01_00;
extern const TBindingUnit kUnit;

extern const TXmlBindingClass kTMensagemTiss;
extern const TXmlBindingClass kTEpilogo;
extern const TXmlBindingClass kTCabecalhoMensagemTiss;
extern const TXmlBindingClass kTIdentificacaoTransacao;
extern const TXmlBindingClass kTIdentificacaoPrestadorOuOperadora;
extern const TXmlBindingClass kTOperadoraParaPrestador;
extern const TXmlBindingClass kTPrestadorParaOperadora;
extern const TXmlBindingClass kTLoteGuias;
extern const TXmlBindingClass kTGuiasTiss;
extern const TXmlBindingClass kTGuiaConsulta;
extern const TXmlBindingClass kTGuiaSpSadt;
extern const TXmlBindingClass kTGuiaResumoInternacao;
extern const TXmlBindingClass kTGuiaHonorarios;
extern const TXmlBindingClass kTGuiaOdonto;
extern const TXmlBindingClass kTGuiaCabecalho;
extern const TXmlBindingClass kTContratadoDados;
extern const TXmlBindingClass kTLocalContratado;
extern const TXmlBindingClass kTContratadoExecutanteHonorarios;
extern const TXmlBindingClass kTDadosInternacaoHonorarios;
extern const TXmlBindingClass kTProcedimentoIdentificacao;
// Registered by no class of this unit: parents of the 3.02.00 classes.
extern const TXmlBindingClass kTProcedimentoConsulta;
extern const TXmlBindingClass kTEquipe;
extern const TXmlBindingClass kTEquipeProfissionalCodigo;
extern const TXmlBindingClass kTIdentificacaoEquipe;
extern const TXmlBindingClass kTDenteRegiao;
extern const TXmlBindingClass kTDespesaExecutada;
// Declared anew.
extern const TXmlBindingClass kTDadosBeneficiarioHonorarios;
extern const TXmlBindingClass kTDadosExecutante;
extern const TXmlBindingClass kTDadosAtendimento;
extern const TXmlBindingClass kTDadosSaidaInternacao;
extern const TXmlBindingClass kTProcedimentosRealizadosHonorarios;
extern const TXmlBindingClass kTProcedimentoHonorarios;
extern const TXmlBindingClass kTEquipeHonorarios;
extern const TXmlBindingClass kTEquipeProfissionalCodigoHonorarios;

}  // namespace vexo::tiss::v3_01_00
