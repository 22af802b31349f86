// TISS 3.02.02, message side: read as 3.02.01 but for the header, which names the version of the
// standard in "Padrao" (in place of "versaoPadrao") and binds its transaction, origin and destination
// with this unit's classes. Every later message version keeps this header. The other classes add
// nothing to their 3.02.01 namesakes.
#pragma once

#include "tiss/binding/unit.h"

namespace vexo::tiss::v3_02_02 {

using xml::TXmlBindingClass;

// The version root: "3.02.02", prefix "ans"; binds message files and monitoring files, the latter with
// the unit's monitoring classes (monitoramento.h).
extern const TArquivoTissClass kTArquivoTissV3_02_02;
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

}  // namespace vexo::tiss::v3_02_02
