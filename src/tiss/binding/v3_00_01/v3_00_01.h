// TISS 3.00.01: read exactly as 3.00.00. The message binds its header, its two blocks and its epilogue
// with this unit's classes, empty subclasses of the 3.00.00 ones; everything below them is bound by
// the 3.00.00 classes. The other subclasses exist as the parents of the 3.01.00 classes.
#pragma once

#include "tiss/binding/unit.h"

namespace vexo::tiss::v3_00_01 {

using xml::TXmlBindingClass;

// The version root: "3.00.01", prefix "ans", binds message files only.
extern const TArquivoTissClass kTArquivoTissV3_00_01;
extern const TBindingUnit kUnit;

extern const TXmlBindingClass kTMensagemTiss;

extern const TXmlBindingClass kTCabecalhoMensagemTiss;
extern const TXmlBindingClass kTIdentificacaoTransacao;
extern const TXmlBindingClass kTIdentificacaoPrestadorOuOperadora;
extern const TXmlBindingClass kTPrestadorParaOperadora;
extern const TXmlBindingClass kTOperadoraParaPrestador;
extern const TXmlBindingClass kTLoteGuias;
extern const TXmlBindingClass kTGuiasTiss;
extern const TXmlBindingClass kTEpilogo;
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
extern const TXmlBindingClass kTProcedimentoConsulta;
extern const TXmlBindingClass kTProcedimentoIdentificacao;
extern const TXmlBindingClass kTEquipe;
extern const TXmlBindingClass kTIdentificacaoEquipe;
extern const TXmlBindingClass kTDenteRegiao;
extern const TXmlBindingClass kTDespesaExecutada;
extern const TXmlBindingClass kTEquipeProfissionalCodigo;

}  // namespace vexo::tiss::v3_00_01
