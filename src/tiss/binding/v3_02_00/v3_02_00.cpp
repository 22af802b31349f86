// TISS 3.02.00: the root, the message, the re-pointed path down to the fees-form professional, and
// that professional declared anew. Everything else adds nothing to its 3.01.00 namesake.
#include "tiss/binding/v3_02_00/v3_02_00.h"

#include "tiss/binding/shapes/mensagem.h"
#include "tiss/binding/shapes/procedimentos.h"
#include "tiss/binding/v3_01_00/v3_01_00.h"
#include "tiss/binding/v3_02_00/monitoramento.h"

namespace vexo::tiss::v3_02_00 {

using namespace xml::content;

// Element names the message shape reads; they repeat, one for one, the element names of
// kTMensagemTissContent below.
constexpr TMensagemTissNames kMensagemTissNames{
    .Cabecalho = "ans:cabecalho",
    .OperadoraParaPrestador = "ans:operadoraParaPrestador",
    .PrestadorParaOperadora = "ans:prestadorParaOperadora",
    .Epilogo = "ans:epilogo",
};
// Content in document order: the header, then one of the two directions (the entries between
// Choice() and End() are alternatives), then the epilogue. Because the message is declared anew
// rather than inherited, this table can name this unit's header, both directions and its own
// epilogue.
constexpr xml::TContentEntry kTMensagemTissContent[] = {
    Complex("ans:cabecalho", &kTCabecalhoMensagemTiss),
    Choice(),
    Complex("ans:operadoraParaPrestador", &kTOperadoraParaPrestador),
    Complex("ans:prestadorParaOperadora", &kTPrestadorParaOperadora),
    End(),
    Complex("ans:epilogo", &kTEpilogo),
};
// Derives from the shared root base, not from the 3.01.00 message, and builds its shape from the
// names above; the version root at the end names this class as its message.
constinit const TXmlBindingClass kTMensagemTiss{"v3_02_00.TMensagemTiss", &kTArquivoTissBase,
                                                &MakeShape<TMensagemTissShape, kMensagemTissNames>,
                                                kTMensagemTissContent};

// The header keeps the 3.01.00 content, which names the 3.01.00 transaction and provider classes.
constinit const TXmlBindingClass kTCabecalhoMensagemTiss{"v3_02_00.TCabecalhoMensagemTiss",
                                                         &v3_01_00::kTCabecalhoMensagemTiss};
// Like the header, these two add nothing to their 3.01.00 parents and are listed in kClasses
// below.
constinit const TXmlBindingClass kTIdentificacaoTransacao{"v3_02_00.TIdentificacaoTransacao",
                                                          &v3_01_00::kTIdentificacaoTransacao};
constinit const TXmlBindingClass kTIdentificacaoPrestadorOuOperadora{"v3_02_00.TIdentificacaoPrestadorOuOperadora",
                                                                     &v3_01_00::kTIdentificacaoPrestadorOuOperadora};

// First link of a chain (batch, guide list, fees form, its procedure list, procedure,
// professionals) in which each class re-points one inherited element one level down. Dropping any
// link leaves the path below it on 3.01.00 classes, so fees professionals would keep the flat
// code.
constexpr xml::TRepoint kTPrestadorParaOperadoraRepoints[] = {{"ans:loteGuias", &kTLoteGuias}};
// No shape and no content of its own (nullptr, {}): it keeps the parent's content and changes only
// the element named in the repoint table.
constinit const TXmlBindingClass kTPrestadorParaOperadora{"v3_02_00.TPrestadorParaOperadora",
                                                          &v3_01_00::kTPrestadorParaOperadora,
                                                          nullptr,
                                                          {},
                                                          kTPrestadorParaOperadoraRepoints};
// Has no repoints: this direction binds what its 3.01.00 parent binds.
constinit const TXmlBindingClass kTOperadoraParaPrestador{"v3_02_00.TOperadoraParaPrestador",
                                                          &v3_01_00::kTOperadoraParaPrestador};

// Second link: the batch's guiasTISS element now binds this unit's guide list.
constexpr xml::TRepoint kTLoteGuiasRepoints[] = {{"ans:guiasTISS", &kTGuiasTiss}};
constinit const TXmlBindingClass kTLoteGuias{
    "v3_02_00.TLoteGuias", &v3_01_00::kTLoteGuias, nullptr, {}, kTLoteGuiasRepoints};

// Only the fees list moves to this unit; the other four forms stay bound as in 3.01.00.
constexpr xml::TRepoint kTGuiasTissRepoints[] = {{"ans:guiaHonorarios", &kTGuiaHonorarios}};
// Example: a guiaConsulta inside guiasTISS still resolves through the inherited content to the
// 3.01.00 consultation form, while a guiaHonorarios resolves to kTGuiaHonorarios of this unit.
constinit const TXmlBindingClass kTGuiasTiss{
    "v3_02_00.TGuiasTiss", &v3_01_00::kTGuiasTiss, nullptr, {}, kTGuiasTissRepoints};

constinit const TXmlBindingClass kTGuiaConsulta{"v3_02_00.TGuiaConsulta", &v3_01_00::kTGuiaConsulta};
constinit const TXmlBindingClass kTGuiaSpSadt{"v3_02_00.TGuiaSpSadt", &v3_01_00::kTGuiaSpSadt};
constinit const TXmlBindingClass kTGuiaResumoInternacao{"v3_02_00.TGuiaResumoInternacao",
                                                        &v3_01_00::kTGuiaResumoInternacao};

// Third link: the fees form's procedure list moves to this unit's class.
constexpr xml::TRepoint kTGuiaHonorariosRepoints[] = {
    {"ans:procedimentosRealizados", &kTProcedimentosRealizadosHonorarios},
};
constinit const TXmlBindingClass kTGuiaHonorarios{
    "v3_02_00.TGuiaHonorarios", &v3_01_00::kTGuiaHonorarios, nullptr, {}, kTGuiaHonorariosRepoints};

constinit const TXmlBindingClass kTGuiaOdonto{"v3_02_00.TGuiaOdonto", &v3_01_00::kTGuiaOdonto};

// Fourth link: each procedimentoRealizado entry binds this unit's procedure class.
constexpr xml::TRepoint kTProcedimentosRealizadosHonorariosRepoints[] = {
    {"ans:procedimentoRealizado", &kTProcedimentoHonorarios},
};
constinit const TXmlBindingClass kTProcedimentosRealizadosHonorarios{"v3_02_00.TProcedimentosRealizadosHonorarios",
                                                                     &v3_01_00::kTProcedimentosRealizadosHonorarios,
                                                                     nullptr,
                                                                     {},
                                                                     kTProcedimentosRealizadosHonorariosRepoints};

// These six subclasses add nothing to their 3.01.00 parents; the 3.02.01 classes of the same names
// take them as parents.
constinit const TXmlBindingClass kTProcedimentoConsulta{"v3_02_00.TProcedimentoConsulta",
                                                        &v3_01_00::kTProcedimentoConsulta};
constinit const TXmlBindingClass kTProcedimentoIdentificacao{"v3_02_00.TProcedimentoIdentificacao",
                                                             &v3_01_00::kTProcedimentoIdentificacao};
constinit const TXmlBindingClass kTEquipe{"v3_02_00.TEquipe", &v3_01_00::kTEquipe};
constinit const TXmlBindingClass kTIdentificacaoEquipe{"v3_02_00.TIdentificacaoEquipe",
                                                       &v3_01_00::kTIdentificacaoEquipe};
constinit const TXmlBindingClass kTDenteRegiao{"v3_02_00.TDenteRegiao", &v3_01_00::kTDenteRegiao};
constinit const TXmlBindingClass kTDespesaExecutada{"v3_02_00.TDespesaExecutada", &v3_01_00::kTDespesaExecutada};

// Last link: the procedure's profissionais element binds the new professional, whose
// codProfissional is the code block instead of a flat value.
constexpr xml::TRepoint kTProcedimentoHonorariosRepoints[] = {{"ans:profissionais", &kTEquipeHonorarios}};
constinit const TXmlBindingClass kTProcedimentoHonorarios{"v3_02_00.TProcedimentoHonorarios",
                                                          &v3_01_00::kTProcedimentoHonorarios,
                                                          nullptr,
                                                          {},
                                                          kTProcedimentoHonorariosRepoints};

// The code block: a choice of the operator's code and the CPF, as in the SP/SADT team.
constinit const TXmlBindingClass kTEquipeProfissionalCodigo{"v3_02_00.TEquipeProfissionalCodigo",
                                                            &v3_01_00::kTEquipeProfissionalCodigo};

// The 3.01.00 professional with its flat code replaced by the code block; the occupation stays "CBO".
constexpr TEquipeNames kEquipeHonorariosNames{
    .GrauParticipacao = "ans:grauParticipacao",
    .CodigoProfissional = "ans:codProfissional",
    .NomeProfissional = "ans:nomeProfissional",
    .Conselho = "ans:conselhoProfissional",
    .NumeroConselho = "ans:numeroConselhoProfissional",
    .UF = "ans:UF",
    .CBOS = "ans:CBO",
};
// codProfissional is Complex here, so the operator code or CPF is read from a child block, while
// the other six entries stay Simple text elements; the seven entries line up with
// kEquipeHonorariosNames in the same order.
constexpr xml::TContentEntry kTEquipeHonorariosContent[] = {
    Simple("ans:grauParticipacao"),
    Complex("ans:codProfissional", &kTEquipeProfissionalCodigo),
    Simple("ans:nomeProfissional"),
    Simple("ans:conselhoProfissional"),
    Simple("ans:numeroConselhoProfissional"),
    Simple("ans:UF"),
    Simple("ans:CBO"),
};
// Declared on the plain binding base rather than on the 3.01.00 professional, so this content
// table stands whole instead of amending a parent's; the shape is the shared team shape built with
// the names above.
constinit const TXmlBindingClass kTEquipeHonorarios{"v3_02_00.TEquipeHonorarios", &xml::kTXmlBinding,
                                                    &MakeShape<TEquipeShape, kEquipeHonorariosNames>,
                                                    kTEquipeHonorariosContent};

// The epilogue is declared anew with its single hash element; both the message content above and
// this unit's kMonitoramento name this object.
constexpr TEpilogoNames kEpilogoNames{.Hash = "ans:hash"};
constexpr xml::TContentEntry kTEpilogoContent[] = {Simple("ans:hash")};
constinit const TXmlBindingClass kTEpilogo{"v3_02_00.TEpilogo", &xml::kTXmlBinding,
                                           &MakeShape<TEpilogoShape, kEpilogoNames>, kTEpilogoContent};

// The monitoring class comes from kMonitoramento's kSlotMonitoramento slot, which ties this root
// to the classes built in monitoramento.cpp.
constinit const TArquivoTissClass kTArquivoTissV3_02_00{"3.02.00", "ans", &kTMensagemTiss,
                                                        kMonitoramento.Class(kSlotMonitoramento)};

namespace {

// Lists each of the 24 classes the header declares, once; a class added to the unit has to appear
// here to reach both the registration and kUnit.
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
    &kTProcedimentosRealizadosHonorarios,
    &kTProcedimentoConsulta,
    &kTProcedimentoIdentificacao,
    &kTEquipe,
    &kTIdentificacaoEquipe,
    &kTDenteRegiao,
    &kTDespesaExecutada,
    &kTProcedimentoHonorarios,
    &kTEquipeProfissionalCodigo,
    &kTEquipeHonorarios,
    &kTEpilogo,
};

// Registers the list during static initialization of this file.
const xml::TBindingClassRegistration kRegistration(kClasses);

}  // namespace

// Bundles the unit name, the version root and the same class list the registration received.
constinit const TBindingUnit kUnit{"TArquivoTissV3_02_00", &kTArquivoTissV3_02_00, kClasses};

}  // namespace vexo::tiss::v3_02_00
