// TISS 3.00.01: the root, the message, and 25 subclasses that add nothing to their 3.00.00 namesakes.
#include "tiss/binding/v3_00_01/v3_00_01.h"

#include "tiss/binding/shapes/mensagem.h"
#include "tiss/binding/v3_00_00/v3_00_00.h"

namespace vexo::tiss::v3_00_01 {

using namespace xml::content;

// The message does not derive from the 3.00.00 one: it is declared anew on the file base, with the
// same shape, and binds its four children with this unit's classes.
constexpr TMensagemTissNames kMensagemTissNames{
    .Cabecalho = "ans:cabecalho",
    .OperadoraParaPrestador = "ans:operadoraParaPrestador",
    .PrestadorParaOperadora = "ans:prestadorParaOperadora",
    .Epilogo = "ans:epilogo",
};
// The header comes first, then one of the two direction blocks between Choice and End, then the
// epilogue. The element names are the same strings as in kMensagemTissNames, and each Complex
// entry points at this unit's subclass rather than at the 3.00.00 class.
constexpr xml::TContentEntry kTMensagemTissContent[] = {
    Complex("ans:cabecalho", &kTCabecalhoMensagemTiss),
    Choice(),
    Complex("ans:operadoraParaPrestador", &kTOperadoraParaPrestador),
    Complex("ans:prestadorParaOperadora", &kTPrestadorParaOperadora),
    End(),
    Complex("ans:epilogo", &kTEpilogo),
};
// The shape is built by MakeShape with this unit's names. The name string follows the
// "v3_00_01.<class>" pattern that every descriptor in this file uses.
constinit const TXmlBindingClass kTMensagemTiss{"v3_00_01.TMensagemTiss", &kTArquivoTissBase,
                                                &MakeShape<TMensagemTissShape, kMensagemTissNames>,
                                                kTMensagemTissContent};

// Content, factory and names are the parents': an inherited model still names the 3.00.00 classes.
constinit const TXmlBindingClass kTCabecalhoMensagemTiss{"v3_00_01.TCabecalhoMensagemTiss",
                                                         &v3_00_00::kTCabecalhoMensagemTiss};
// From here on each class gets only a name and a parent. 3.01.00 derives its namesake from each of
// them except the epilogue, which it declares anew.
constinit const TXmlBindingClass kTIdentificacaoTransacao{"v3_00_01.TIdentificacaoTransacao",
                                                          &v3_00_00::kTIdentificacaoTransacao};
constinit const TXmlBindingClass kTIdentificacaoPrestadorOuOperadora{"v3_00_01.TIdentificacaoPrestadorOuOperadora",
                                                                     &v3_00_00::kTIdentificacaoPrestadorOuOperadora};
// This unit's message content names this class, so a 3.00.01 file reaches it. Below that point it
// reads with the inherited content, whose "ans:loteGuias" entry still names the 3.00.00 batch.
constinit const TXmlBindingClass kTPrestadorParaOperadora{"v3_00_01.TPrestadorParaOperadora",
                                                          &v3_00_00::kTPrestadorParaOperadora};
constinit const TXmlBindingClass kTOperadoraParaPrestador{"v3_00_01.TOperadoraParaPrestador",
                                                          &v3_00_00::kTOperadoraParaPrestador};
// In a 3.00.01 file the batch is bound by the inherited 3.00.00 content, not by this class.
// 3.01.00 derives from it and re-points "ans:guiasTISS" on its subclass.
constinit const TXmlBindingClass kTLoteGuias{"v3_00_01.TLoteGuias", &v3_00_00::kTLoteGuias};
constinit const TXmlBindingClass kTGuiasTiss{"v3_00_01.TGuiasTiss", &v3_00_00::kTGuiasTiss};
// The message above ends with this epilogue. 3.01.00 declares its epilogue on xml::kTXmlBinding
// instead of deriving from this one.
constinit const TXmlBindingClass kTEpilogo{"v3_00_01.TEpilogo", &v3_00_00::kTEpilogo};
constinit const TXmlBindingClass kTGuiaConsulta{"v3_00_01.TGuiaConsulta", &v3_00_00::kTGuiaConsulta};
constinit const TXmlBindingClass kTGuiaSpSadt{"v3_00_01.TGuiaSpSadt", &v3_00_00::kTGuiaSpSadt};
constinit const TXmlBindingClass kTGuiaResumoInternacao{"v3_00_01.TGuiaResumoInternacao",
                                                        &v3_00_00::kTGuiaResumoInternacao};
constinit const TXmlBindingClass kTGuiaHonorarios{"v3_00_01.TGuiaHonorarios", &v3_00_00::kTGuiaHonorarios};
constinit const TXmlBindingClass kTGuiaOdonto{"v3_00_01.TGuiaOdonto", &v3_00_00::kTGuiaOdonto};
constinit const TXmlBindingClass kTGuiaCabecalho{"v3_00_01.TGuiaCabecalho", &v3_00_00::kTGuiaCabecalho};
constinit const TXmlBindingClass kTContratadoDados{"v3_00_01.TContratadoDados", &v3_00_00::kTContratadoDados};
constinit const TXmlBindingClass kTLocalContratado{"v3_00_01.TLocalContratado", &v3_00_00::kTLocalContratado};
constinit const TXmlBindingClass kTContratadoExecutanteHonorarios{"v3_00_01.TContratadoExecutanteHonorarios",
                                                                  &v3_00_00::kTContratadoExecutanteHonorarios};
constinit const TXmlBindingClass kTDadosInternacaoHonorarios{"v3_00_01.TDadosInternacaoHonorarios",
                                                             &v3_00_00::kTDadosInternacaoHonorarios};
constinit const TXmlBindingClass kTProcedimentoConsulta{"v3_00_01.TProcedimentoConsulta",
                                                        &v3_00_00::kTProcedimentoConsulta};
constinit const TXmlBindingClass kTProcedimentoIdentificacao{"v3_00_01.TProcedimentoIdentificacao",
                                                             &v3_00_00::kTProcedimentoIdentificacao};
constinit const TXmlBindingClass kTEquipe{"v3_00_01.TEquipe", &v3_00_00::kTEquipe};
constinit const TXmlBindingClass kTIdentificacaoEquipe{"v3_00_01.TIdentificacaoEquipe",
                                                       &v3_00_00::kTIdentificacaoEquipe};
constinit const TXmlBindingClass kTDenteRegiao{"v3_00_01.TDenteRegiao", &v3_00_00::kTDenteRegiao};
constinit const TXmlBindingClass kTDespesaExecutada{"v3_00_01.TDespesaExecutada", &v3_00_00::kTDespesaExecutada};
constinit const TXmlBindingClass kTEquipeProfissionalCodigo{"v3_00_01.TEquipeProfissionalCodigo",
                                                            &v3_00_00::kTEquipeProfissionalCodigo};

// It has the same prefix as the 3.00.00 root but its own message class, so a file of version
// "3.00.01" starts at the message defined above. Unlike the 3.01.00 root, it is given no
// monitoring class.
constinit const TArquivoTissClass kTArquivoTissV3_00_01{"3.00.01", "ans", &kTMensagemTiss};

namespace {

// Lists the message and all 25 subclasses, each once. A descriptor defined above but missing here
// is not passed to the registration.
constexpr const TXmlBindingClass* kClasses[] = {
    &kTMensagemTiss,
    &kTCabecalhoMensagemTiss,
    &kTIdentificacaoTransacao,
    &kTIdentificacaoPrestadorOuOperadora,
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
    &kTGuiaCabecalho,
    &kTContratadoDados,
    &kTLocalContratado,
    &kTContratadoExecutanteHonorarios,
    &kTDadosInternacaoHonorarios,
    &kTProcedimentoConsulta,
    &kTProcedimentoIdentificacao,
    &kTEquipe,
    &kTIdentificacaoEquipe,
    &kTDenteRegiao,
    &kTDespesaExecutada,
    &kTEquipeProfissionalCodigo,
};

const xml::TBindingClassRegistration kRegistration(kClasses);

}  // namespace

// The unit name is paired with the 3.00.01 root and with the same table that is registered above.
constinit const TBindingUnit kUnit{"TArquivoTissV3_00_01", &kTArquivoTissV3_00_01, kClasses};

}  // namespace vexo::tiss::v3_00_01
