// TISS 3.02.01: the root, the message, the epilogue, and subclasses that add nothing to their 3.02.00
// namesakes.
#include "tiss/binding/v3_02_01/v3_02_01.h"

#include "tiss/binding/shapes/mensagem.h"
#include "tiss/binding/v3_02_00/v3_02_00.h"
#include "tiss/binding/v3_02_01/monitoramento.h"

namespace vexo::tiss::v3_02_01 {

using namespace xml::content;

// Same element names as in 3.02.00, repeated because the message is declared anew in this unit.
constexpr TMensagemTissNames kMensagemTissNames{
    .Cabecalho = "ans:cabecalho",
    .OperadoraParaPrestador = "ans:operadoraParaPrestador",
    .PrestadorParaOperadora = "ans:prestadorParaOperadora",
    .Epilogo = "ans:epilogo",
};
// Declared anew so the message content names this unit's header, directions and epilogue rather
// than the 3.02.00 ones.
constexpr xml::TContentEntry kTMensagemTissContent[] = {
    Complex("ans:cabecalho", &kTCabecalhoMensagemTiss),
    Choice(),
    Complex("ans:operadoraParaPrestador", &kTOperadoraParaPrestador),
    Complex("ans:prestadorParaOperadora", &kTPrestadorParaOperadora),
    End(),
    Complex("ans:epilogo", &kTEpilogo),
};
// Again on the shared root base rather than on the 3.02.00 message, with its shape built from the
// names above.
constinit const TXmlBindingClass kTMensagemTiss{"v3_02_01.TMensagemTiss", &kTArquivoTissBase,
                                                &MakeShape<TMensagemTissShape, kMensagemTissNames>,
                                                kTMensagemTissContent};

// Every subclass from here down to kTEquipeHonorarios passes only a name and a 3.02.00 parent: no
// shape, content or repoints of its own.
constinit const TXmlBindingClass kTCabecalhoMensagemTiss{"v3_02_01.TCabecalhoMensagemTiss",
                                                         &v3_02_00::kTCabecalhoMensagemTiss};
constinit const TXmlBindingClass kTIdentificacaoTransacao{"v3_02_01.TIdentificacaoTransacao",
                                                          &v3_02_00::kTIdentificacaoTransacao};
constinit const TXmlBindingClass kTIdentificacaoPrestadorOuOperadora{"v3_02_01.TIdentificacaoPrestadorOuOperadora",
                                                                     &v3_02_00::kTIdentificacaoPrestadorOuOperadora};
// Without a repoint table, this class binds loteGuias as its 3.02.00 parent does.
constinit const TXmlBindingClass kTPrestadorParaOperadora{"v3_02_01.TPrestadorParaOperadora",
                                                          &v3_02_00::kTPrestadorParaOperadora};
constinit const TXmlBindingClass kTOperadoraParaPrestador{"v3_02_01.TOperadoraParaPrestador",
                                                          &v3_02_00::kTOperadoraParaPrestador};
constinit const TXmlBindingClass kTLoteGuias{"v3_02_01.TLoteGuias", &v3_02_00::kTLoteGuias};
// Likewise, guiaHonorarios inside this list binds as in 3.02.00, so fees professionals still read
// codProfissional as the code block.
constinit const TXmlBindingClass kTGuiasTiss{"v3_02_01.TGuiasTiss", &v3_02_00::kTGuiasTiss};
constinit const TXmlBindingClass kTGuiaConsulta{"v3_02_01.TGuiaConsulta", &v3_02_00::kTGuiaConsulta};
constinit const TXmlBindingClass kTGuiaSpSadt{"v3_02_01.TGuiaSpSadt", &v3_02_00::kTGuiaSpSadt};
constinit const TXmlBindingClass kTGuiaResumoInternacao{"v3_02_01.TGuiaResumoInternacao",
                                                        &v3_02_00::kTGuiaResumoInternacao};
// The fees procedure list, the procedure and the code block have no 3.02.01 namesake; below this
// form the 3.02.00 chain applies.
constinit const TXmlBindingClass kTGuiaHonorarios{"v3_02_01.TGuiaHonorarios", &v3_02_00::kTGuiaHonorarios};
constinit const TXmlBindingClass kTGuiaOdonto{"v3_02_01.TGuiaOdonto", &v3_02_00::kTGuiaOdonto};
constinit const TXmlBindingClass kTProcedimentoConsulta{"v3_02_01.TProcedimentoConsulta",
                                                        &v3_02_00::kTProcedimentoConsulta};
constinit const TXmlBindingClass kTProcedimentoIdentificacao{"v3_02_01.TProcedimentoIdentificacao",
                                                             &v3_02_00::kTProcedimentoIdentificacao};
constinit const TXmlBindingClass kTEquipe{"v3_02_01.TEquipe", &v3_02_00::kTEquipe};
constinit const TXmlBindingClass kTIdentificacaoEquipe{"v3_02_01.TIdentificacaoEquipe",
                                                       &v3_02_00::kTIdentificacaoEquipe};
constinit const TXmlBindingClass kTDenteRegiao{"v3_02_01.TDenteRegiao", &v3_02_00::kTDenteRegiao};
constinit const TXmlBindingClass kTDespesaExecutada{"v3_02_01.TDespesaExecutada", &v3_02_00::kTDespesaExecutada};
// Derives from the 3.02.00 professional, so codProfissional stays the code block.
constinit const TXmlBindingClass kTEquipeHonorarios{"v3_02_01.TEquipeHonorarios", &v3_02_00::kTEquipeHonorarios};

// The epilogue is again declared anew with its single hash element; the message above and this
// unit's kMonitoramento both close with it.
constexpr TEpilogoNames kEpilogoNames{.Hash = "ans:hash"};
constexpr xml::TContentEntry kTEpilogoContent[] = {Simple("ans:hash")};
constinit const TXmlBindingClass kTEpilogo{"v3_02_01.TEpilogo", &xml::kTXmlBinding,
                                           &MakeShape<TEpilogoShape, kEpilogoNames>, kTEpilogoContent};

// Same layout as the 3.02.00 root with version "3.02.01"; the monitoring slot comes from this
// unit's kMonitoramento, which reuses the 3.02.00 family with this epilogue.
constinit const TArquivoTissClass kTArquivoTissV3_02_01{"3.02.01", "ans", &kTMensagemTiss,
                                                        kMonitoramento.Class(kSlotMonitoramento)};

namespace {

// Lists all 21 classes this file defines; the three fees classes without a 3.02.01 namesake are
// not in this list.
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

// Registers the list during static initialization, as the 3.02.00 unit does with its own.
const xml::TBindingClassRegistration kRegistration(kClasses);

}  // namespace

// Bundles the unit name, the 3.02.01 root and the same class list the registration received.
constinit const TBindingUnit kUnit{"TArquivoTissV3_02_01", &kTArquivoTissV3_02_01, kClasses};

}  // namespace vexo::tiss::v3_02_01
