// TISS 3.02.00, message side. The classes derive from the 3.01.00 ones; the one change is the
// professional of a fees-form procedure, whose code is a block ("codProfissional": the operator's
// code or a CPF). The batch, the fees form and its procedures are re-pointed down to it.
#pragma once

#include "tiss/binding/unit.h"

namespace vexo::tiss::v3_02_00 {

using xml::TXmlBindingClass;

// The version root: "3.02.00", prefix "ans"; binds message files and monitoring files, the latter with
// the unit's monitoring classes (monitoramento.h).
extern const TArquivoTissClass kTArquivoTissV3_02_00;
extern const TBindingUnit kUnit;

extern const TXmlBindingClass kTMensagemTiss;
extern const TXmlBindingClass kTCabecalhoMensagemTiss;
extern const TXmlBindingClass kTIdentificacaoTransacao;
extern const TXmlBindingClass kTIdentificacaoPrestadorOuOperadora;
extern const TXmlBindingClass kTPrestadorParaOperadora;
extern const TXmlBindingClass kTOperadoraParaPrestador;
extern const TXmlBindingClass kTLoteGuias;
extern const TXmlBindingClass kTGuiasTiss;
extern const TXmlBindingClass kTGuiaConsulta;
extern const TXmlBindingClass kTGuiaSpSadt;
extern const TXmlBindingClass kTGuiaResumoInternacao;
extern const TXmlBindingClass kTGuiaHonorarios;
extern const TXmlBindingClass kTGuiaOdonto;
extern const TXmlBindingClass kTProcedimentosRealizadosHonorarios;
extern const TXmlBindingClass kTProcedimentoConsulta;
extern const TXmlBindingClass kTProcedimentoIdentificacao;
extern const TXmlBindingClass kTEquipe;
extern const TXmlBindingClass kTIdentificacaoEquipe;
extern const TXmlBindingClass kTDenteRegiao;
extern const TXmlBindingClass kTDespesaExecutada;
extern const TXmlBindingClass kTProcedimentoHonorarios;
extern const TXmlBindingClass kTEquipeProfissionalCodigo;
extern const TXmlBindingClass kTEquipeHonorarios;
extern const TXmlBindingClass kTEpilogo;

}  // namespace vexo::tiss::v3_02_00
