// TISS 3.02.02: the root, the message, the header with "Padrao", the epilogue, and subclasses that add
// nothing to their 3.02.01 namesakes.
#include "tiss/binding/v3_02_02/v3_02_02.h"

#include "tiss/binding/shapes/mensagem.h"
#include "tiss/binding/v3_02_01/v3_02_01.h"
#include "tiss/binding/v3_02_02/monitoramento.h"

namespace vexo::tiss::v3_02_02 {

using namespace xml::content;

// Element names TMensagemTissShape reads the four parts by; they must stay equal to the element
// names in kTMensagemTissContent, the list that binds those parts to classes.
constexpr TMensagemTissNames kMensagemTissNames{
    .Cabecalho = "ans:cabecalho",
    .OperadoraParaPrestador = "ans:operadoraParaPrestador",
    .PrestadorParaOperadora = "ans:prestadorParaOperadora",
    .Epilogo = "ans:epilogo",
};
// Entries in document order: the header, then one of the two direction blocks between Choice and
// End, then the epilogue. Header and epilogue point at this unit's classes, so a 3.02.02 message
// gets the "Padrao" header.
constexpr xml::TContentEntry kTMensagemTissContent[] = {
    Complex("ans:cabecalho", &kTCabecalhoMensagemTiss),
    Choice(),
    Complex("ans:operadoraParaPrestador", &kTOperadoraParaPrestador),
    Complex("ans:prestadorParaOperadora", &kTPrestadorParaOperadora),
    End(),
    Complex("ans:epilogo", &kTEpilogo),
};
// Declared on kTArquivoTissBase rather than on the 3.02.01 message, with shape and content of its
// own. constinit makes every class here constant-initialised, so each is complete before a dynamic
// initialiser such as kRegistration reads it, whatever order the translation units start in.
constinit const TXmlBindingClass kTMensagemTiss{"v3_02_02.TMensagemTiss", &kTArquivoTissBase,
                                                &MakeShape<TMensagemTissShape, kMensagemTissNames>,
                                                kTMensagemTissContent};

// The 3.01.00 header with "Padrao" in the place of "versaoPadrao"; Versao reads it. A header that still
// writes "versaoPadrao" answers Versao with an absent node.
constexpr TCabecalhoMensagemTissNames kCabecalhoMensagemTissNames{
    .IdentificacaoTransacao = "ans:identificacaoTransacao",
    .Origem = "ans:origem",
    .Destino = "ans:destino",
    .Versao = "ans:Padrao",
};
// Same order as the 3.02.01 header, with "ans:Padrao" in the version slot; the transaction, origin
// and destination entries point at this unit's classes, and origin and destination share one
// class.
constexpr xml::TContentEntry kTCabecalhoMensagemTissContent[] = {
    Complex("ans:identificacaoTransacao", &kTIdentificacaoTransacao),
    Simple("ans:falhaNegocio"),
    Complex("ans:origem", &kTIdentificacaoPrestadorOuOperadora),
    Complex("ans:destino", &kTIdentificacaoPrestadorOuOperadora),
    Simple("ans:Padrao"),
    Simple("ans:loginSenhaPrestador"),
};
// Derives from the 3.02.01 header but supplies its own shape and content, built from the names and
// entries above.
constinit const TXmlBindingClass kTCabecalhoMensagemTiss{
    "v3_02_02.TCabecalhoMensagemTiss", &v3_02_01::kTCabecalhoMensagemTiss,
    &MakeShape<TCabecalhoMensagemTissShape, kCabecalhoMensagemTissNames>, kTCabecalhoMensagemTissContent};
// Name and base only: these classes bind as their 3.02.01 namesakes and exist so that this unit's
// files bind with classes named "v3_02_02.*".
constinit const TXmlBindingClass kTIdentificacaoTransacao{"v3_02_02.TIdentificacaoTransacao",
                                                          &v3_02_01::kTIdentificacaoTransacao};
constinit const TXmlBindingClass kTIdentificacaoPrestadorOuOperadora{"v3_02_02.TIdentificacaoPrestadorOuOperadora",
                                                                     &v3_02_01::kTIdentificacaoPrestadorOuOperadora};
constinit const TXmlBindingClass kTPrestadorParaOperadora{"v3_02_02.TPrestadorParaOperadora",
                                                          &v3_02_01::kTPrestadorParaOperadora};
constinit const TXmlBindingClass kTOperadoraParaPrestador{"v3_02_02.TOperadoraParaPrestador",
                                                          &v3_02_01::kTOperadoraParaPrestador};
constinit const TXmlBindingClass kTLoteGuias{"v3_02_02.TLoteGuias", &v3_02_01::kTLoteGuias};
constinit const TXmlBindingClass kTGuiasTiss{"v3_02_02.TGuiasTiss", &v3_02_01::kTGuiasTiss};
constinit const TXmlBindingClass kTGuiaConsulta{"v3_02_02.TGuiaConsulta", &v3_02_01::kTGuiaConsulta};
constinit const TXmlBindingClass kTGuiaSpSadt{"v3_02_02.TGuiaSpSadt", &v3_02_01::kTGuiaSpSadt};
constinit const TXmlBindingClass kTGuiaResumoInternacao{"v3_02_02.TGuiaResumoInternacao",
                                                        &v3_02_01::kTGuiaResumoInternacao};
constinit const TXmlBindingClass kTGuiaHonorarios{"v3_02_02.TGuiaHonorarios", &v3_02_01::kTGuiaHonorarios};
constinit const TXmlBindingClass kTGuiaOdonto{"v3_02_02.TGuiaOdonto", &v3_02_01::kTGuiaOdonto};
constinit const TXmlBindingClass kTProcedimentoConsulta{"v3_02_02.TProcedimentoConsulta",
                                                        &v3_02_01::kTProcedimentoConsulta};
constinit const TXmlBindingClass kTProcedimentoIdentificacao{"v3_02_02.TProcedimentoIdentificacao",
                                                             &v3_02_01::kTProcedimentoIdentificacao};
constinit const TXmlBindingClass kTEquipe{"v3_02_02.TEquipe", &v3_02_01::kTEquipe};
constinit const TXmlBindingClass kTIdentificacaoEquipe{"v3_02_02.TIdentificacaoEquipe",
                                                       &v3_02_01::kTIdentificacaoEquipe};
constinit const TXmlBindingClass kTDenteRegiao{"v3_02_02.TDenteRegiao", &v3_02_01::kTDenteRegiao};
constinit const TXmlBindingClass kTDespesaExecutada{"v3_02_02.TDespesaExecutada", &v3_02_01::kTDespesaExecutada};
constinit const TXmlBindingClass kTEquipeHonorarios{"v3_02_02.TEquipeHonorarios", &v3_02_01::kTEquipeHonorarios};

constexpr TEpilogoNames kEpilogoNames{.Hash = "ans:hash"};
constexpr xml::TContentEntry kTEpilogoContent[] = {Simple("ans:hash")};
// Declared on xml::kTXmlBinding, not on the 3.02.01 epilogue, with the single "ans:hash" element;
// both the message's epilogue entry and this unit's monitoring classes end with it.
constinit const TXmlBindingClass kTEpilogo{"v3_02_02.TEpilogo", &xml::kTXmlBinding,
                                           &MakeShape<TEpilogoShape, kEpilogoNames>, kTEpilogoContent};

// Version "3.02.02", prefix "ans", the message class and the class in the monitoring slot of
// kMonitoramento; no quality-monitoring class is passed, unlike the root of the 3.03 family.
constinit const TArquivoTissClass kTArquivoTissV3_02_02{"3.02.02", "ans", &kTMensagemTiss,
                                                        kMonitoramento.Class(kSlotMonitoramento)};

namespace {

// The 21 classes defined above, each once; kRegistration and kUnit both take this list, so a class
// left out of it is neither registered nor part of the unit.
constexpr const TXmlBindingClass* kClasses[] = {
    &kTMensagemTiss,
    &kTCabecalhoMensagemTiss,
    &kTIdentificacaoTransacao,
    &kTIdentificacaoPrestadorOuOperadora,
    &kTPrestadorParaOperadora,
    &kTOperadoraParaPrestador,
    &kTLoteGuias,
    &kTGuiasTiss,
    &kTGuiaConsulta,
    &kTGuiaSpSadt,
    &kTGuiaResumoInternacao,
    &kTGuiaHonorarios,
    &kTGuiaOdonto,
    &kTProcedimentoConsulta,
    &kTProcedimentoIdentificacao,
    &kTEquipe,
    &kTIdentificacaoEquipe,
    &kTDenteRegiao,
    &kTDespesaExecutada,
    &kTEquipeHonorarios,
    &kTEpilogo,
};

const xml::TBindingClassRegistration kRegistration(kClasses);

}  // namespace

// Ties the root name "TArquivoTissV3_02_02" to the root class and the class list.
constinit const TBindingUnit kUnit{"TArquivoTissV3_02_02", &kTArquivoTissV3_02_02, kClasses};

}  // namespace vexo::tiss::v3_02_02
