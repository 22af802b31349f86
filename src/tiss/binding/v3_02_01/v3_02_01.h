// TISS 3.02.01, message side: read exactly as 3.02.00. Its message binds header, blocks and epilogue
// with this unit's classes, which add nothing to their 3.02.00 namesakes; below them the classes the
// inherited content names (3.02.00, 3.01.00, 3.00.00) bind. The header still has "versaoPadrao".
#pragma once

#include "tiss/binding/unit.h"

namespace vexo::tiss::v3_02_01 {

using xml::TXmlBindingClass;

// The version root: "3.02.01", prefix "ans"; binds message files and monitoring files, the latter with
// the unit's monitoring classes (monitoramento.h).
extern const TArquivoTissClass kTArquivoTissV3_02_01;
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
extern const TXmlBindingClass kTProcedimentoConsulta;
extern const TXmlBindingClass kTProcedimentoIdentificacao;
extern const TXmlBindingClass kTEquipe;
extern const TXmlBindingClass kTIdentificacaoEquipe;
extern const TXmlBindingClass kTDenteRegiao;
extern const TXmlBindingClass kTDespesaExecutada;
extern const TXmlBindingClass kTEquipeHonorarios;
extern const TXmlBindingClass kTEpilogo;

}  // namespace vexo::tiss::v3_02_01
