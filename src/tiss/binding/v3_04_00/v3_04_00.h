// TISS 3.04.00 to 3.05.00, message side. 3.04.00 numbers every item of a claim form: each procedure
// (SP/SADT, hospitalisation summary, fees), each dental procedure and each other expense starts with
// "sequencialItem", and an other expense may end with "itemVinculado", the number of the item it
// belongs to. The five items and the four lists that hold them are declared anew; the forms that hold
// them and the classes on the way from the message are re-pointed; the rest adds nothing to the
// classes of the unit before (3.03.03, then 3.04.00, then 3.04.01).
//
// 3.04.01 and 3.05.00 repeat 3.04.00 class for class: the classes are declared once here as TUnitV3_04
// and instantiated per unit under the unit's own names (v3_04_01::TUnit::kTGuiaSpSadt is the class
// "v3_04_01.TGuiaSpSadt"), so that each unit binds its files with classes of its own name and reports
// its own version.
#pragma once

#include <array>

#include "tiss/binding/qualifiedname.h"
#include "tiss/binding/shapes/mensagem.h"
#include "tiss/binding/shapes/procedimentos.h"
#include "tiss/binding/unit.h"
#include "tiss/binding/v3_03_03/v3_03_03.h"

namespace vexo::tiss {

namespace unit_v3_04 {

// The twelve entries of a numbered procedure; the team, last, differs per kind of form.
constexpr std::array<xml::TContentEntry, 12> ProcedimentoContent(const xml::TXmlBindingClass* AProcedimento,
                                                                 xml::TContentEntry AEquipe) {
  using namespace xml::content;
  // The first eleven entries are the same for every kind, "sequencialItem" first; only AEquipe,
  // placed twelfth, differs. kTProcedimentoContent, for example, passes
  // ComplexList("ans:equipeSadt", &kTEquipe), so its last entry is a list of kTEquipe.
  return {
      Simple("ans:sequencialItem"),
      Simple("ans:dataExecucao"),
      Simple("ans:horaInicial"),
      Simple("ans:horaFinal"),
      Complex("ans:procedimento", AProcedimento),
      Simple("ans:quantidadeExecutada"),
      Simple("ans:viaAcesso"),
      Simple("ans:tecnicaUtilizada"),
      Simple("ans:reducaoAcrescimo"),
      Simple("ans:valorUnitario"),
      Simple("ans:valorTotal"),
      AEquipe,
  };
}

// Names for the shape, one per entry of ProcedimentoContent; AEquipe must be the element name of
// the AEquipe entry given there, as "ans:equipeSadt" is for both kProcedimentoNames and
// kTProcedimentoContent.
constexpr TProcedimentoNames ProcedimentoNames(TElementName AEquipe) {
  // Same order as the entries of ProcedimentoContent, so each name lines up with the entry that
  // binds it.
  return {
      .SequencialItem = "ans:sequencialItem",
      .DataExecucao = "ans:dataExecucao",
      .HoraInicial = "ans:horaInicial",
      .HoraFinal = "ans:horaFinal",
      .Procedimento = "ans:procedimento",
      .QuantidadeExecutada = "ans:quantidadeExecutada",
      .ViaAcesso = "ans:viaAcesso",
      .TecnicaUtilizada = "ans:tecnicaUtilizada",
      .ReducaoAcrescimo = "ans:reducaoAcrescimo",
      .ValorUnitario = "ans:valorUnitario",
      .ValorTotal = "ans:valorTotal",
      .Equipe = AEquipe,
  };
}

// Namespace-scope inline constants: one object shared by every TUnitV3_04 instantiation, unlike
// the per-instantiation names of TUnitV3_03. These must match kTMensagemTissContent's element
// names.
inline constexpr TMensagemTissNames kMensagemTissNames{
    .Cabecalho = "ans:cabecalho",
    .OperadoraParaPrestador = "ans:operadoraParaPrestador",
    .PrestadorParaOperadora = "ans:prestadorParaOperadora",
    .Epilogo = "ans:epilogo",
};
inline constexpr TEpilogoNames kEpilogoNames{.Hash = "ans:hash"};
// Read by both the SP/SADT and the hospitalisation-summary lists, whose contents both name their
// items "ans:procedimentoExecutado".
inline constexpr TProcedimentosExecutadosNames kProcedimentosExecutadosNames{
    .Procedimentos = "ans:procedimentoExecutado",
};
// The fees list names its items "procedimentoRealizado", matching
// kTProcedimentosRealizadosHonorariosContent.
inline constexpr TProcedimentosExecutadosNames kProcedimentosRealizadosHonorariosNames{
    .Procedimentos = "ans:procedimentoRealizado",
};
// One procedure shape per kind of form; only the team element differs, and each matches the list
// its content builds: "ans:equipeSadt", "ans:identEquipe", "ans:profissionais".
inline constexpr TProcedimentoNames kProcedimentoNames = ProcedimentoNames("ans:equipeSadt");
inline constexpr TProcedimentoNames kProcedimentoInternacaoNames = ProcedimentoNames("ans:identEquipe");
inline constexpr TProcedimentoNames kProcedimentoHonorariosNames = ProcedimentoNames("ans:profissionais");
// Dental item names, in the order of kTProcedimentoOdontoContent, "sequencialItem" first.
inline constexpr TProcedimentoOdontoNames kProcedimentoOdontoNames{
    .SequencialItem = "ans:sequencialItem",
    .ProcedimentoSolicitado = "ans:procSolic",
    .DenteRegiao = "ans:denteRegiao",
    .DenteFace = "ans:denteFace",
    .QuantidadeProcedimento = "ans:qtdProc",
    .QuantidadeUS = "ans:qtdUS",
    .ValorProcedimento = "ans:valorProc",
    .ValorFanquia = "ans:valorFranquia",
    .Autorizado = "ans:autorizado",
    .DataRealizacao = "ans:dataRealizacao",
};
// The other-expenses list reads its items by "ans:despesa", matching kTOutrasDespesasContent.
inline constexpr TOutrasDespesasNames kOutrasDespesasNames{.Despesas = "ans:despesa"};
// Names of an other expense, in the order of kTDespesaContent; DespesaExecutada reads
// "ans:servicosExecutados" and "ans:itemVinculado" comes last.
inline constexpr TDespesaNames kDespesaNames{
    .SequencialItem = "ans:sequencialItem",
    .CodigoDespesa = "ans:codigoDespesa",
    .DespesaExecutada = "ans:servicosExecutados",
    .ItemVinculado = "ans:itemVinculado",
};

}  // namespace unit_v3_04

// Traits: kUnit ("v3_04_01"), kVersao ("3.04.01"), kRootName ("TArquivoTissV3_04_01") and Anterior, the
// class set the derived classes derive from. These versions bind message files only.
template <class Traits>
struct TUnitV3_04 {
  using Anterior = typename Traits::Anterior;

  // 28 classes declared per instantiation and defined below; all 28 appear in kClasses.
  static const xml::TXmlBindingClass kTMensagemTiss;
  static const xml::TXmlBindingClass kTCabecalhoMensagemTiss;
  static const xml::TXmlBindingClass kTPrestadorParaOperadora;
  static const xml::TXmlBindingClass kTOperadoraParaPrestador;
  static const xml::TXmlBindingClass kTLoteGuias;
  static const xml::TXmlBindingClass kTGuiasTiss;
  static const xml::TXmlBindingClass kTGuiaConsulta;
  static const xml::TXmlBindingClass kTGuiaSpSadt;
  static const xml::TXmlBindingClass kTGuiaResumoInternacao;
  static const xml::TXmlBindingClass kTGuiaHonorarios;
  static const xml::TXmlBindingClass kTGuiaOdonto;
  static const xml::TXmlBindingClass kTProcedimentosExecutados;
  static const xml::TXmlBindingClass kTProcedimentosExecutadosInternacao;
  static const xml::TXmlBindingClass kTProcedimentosRealizadosHonorarios;
  static const xml::TXmlBindingClass kTProcedimento;
  static const xml::TXmlBindingClass kTProcedimentoConsulta;
  static const xml::TXmlBindingClass kTProcedimentoInternacao;
  static const xml::TXmlBindingClass kTProcedimentoHonorarios;
  static const xml::TXmlBindingClass kTIdentificacaoEquipe;
  static const xml::TXmlBindingClass kTProcedimentoIdentificacao;
  static const xml::TXmlBindingClass kTEquipe;
  static const xml::TXmlBindingClass kTEquipeHonorarios;
  static const xml::TXmlBindingClass kTProcedimentoOdonto;
  static const xml::TXmlBindingClass kTDenteRegiao;
  static const xml::TXmlBindingClass kTOutrasDespesas;
  static const xml::TXmlBindingClass kTDespesa;
  static const xml::TXmlBindingClass kTDespesaExecutada;
  static const xml::TXmlBindingClass kTEpilogo;

  static const TArquivoTissClass kTArquivoTiss;
  static const TBindingUnit kUnit;

  // Lists the new lists and items next to the classes that only rename Anterior's; the unit's .cpp
  // registers this array and kUnit holds it, so a class left out would be neither registered nor
  // part of the unit.
  static constexpr const xml::TXmlBindingClass* kClasses[] = {
      &kTMensagemTiss,
      &kTCabecalhoMensagemTiss,
      &kTPrestadorParaOperadora,
      &kTOperadoraParaPrestador,
      &kTLoteGuias,
      &kTGuiasTiss,
      &kTGuiaConsulta,
      &kTGuiaSpSadt,
      &kTGuiaResumoInternacao,
      &kTGuiaHonorarios,
      &kTGuiaOdonto,
      &kTProcedimentosExecutados,
      &kTProcedimentosExecutadosInternacao,
      &kTProcedimentosRealizadosHonorarios,
      &kTProcedimento,
      &kTProcedimentoConsulta,
      &kTProcedimentoInternacao,
      &kTProcedimentoHonorarios,
      &kTIdentificacaoEquipe,
      &kTProcedimentoIdentificacao,
      &kTEquipe,
      &kTEquipeHonorarios,
      &kTProcedimentoOdonto,
      &kTDenteRegiao,
      &kTOutrasDespesas,
      &kTDespesa,
      &kTDespesaExecutada,
      &kTEpilogo,
  };

private:
  // Qualified name from Traits::kUnit: in 3.04.01, Name<"TGuiaSpSadt"> is "v3_04_01.TGuiaSpSadt".
  template <TFixedText Class>
  static constexpr const char* Name = kQualifiedName<Traits::kUnit, Class>;

  // Points at this instantiation's header, blocks and epilogue; the element names match
  // unit_v3_04::kMensagemTissNames.
  static constexpr xml::TContentEntry kTMensagemTissContent[] = {
      xml::content::Complex("ans:cabecalho", &kTCabecalhoMensagemTiss),
      xml::content::Choice(),
      xml::content::Complex("ans:operadoraParaPrestador", &kTOperadoraParaPrestador),
      xml::content::Complex("ans:prestadorParaOperadora", &kTPrestadorParaOperadora),
      xml::content::End(),
      xml::content::Complex("ans:epilogo", &kTEpilogo),
  };
  // The epilogue's single element; its name matches kEpilogoNames.Hash.
  static constexpr xml::TContentEntry kTEpilogoContent[] = {xml::content::Simple("ans:hash")};

  // The path from the message to the forms that hold items, and each such form to its items.
  static constexpr xml::TRepoint kTPrestadorParaOperadoraRepoints[] = {{"ans:loteGuias", &kTLoteGuias}};
  // Each repoint names an element of the inherited content and the class it now binds. These two
  // steps carry the provider block to this unit's batch and form list; without them it would reach
  // Anterior's, whose forms have no numbered items.
  static constexpr xml::TRepoint kTLoteGuiasRepoints[] = {{"ans:guiasTISS", &kTGuiasTiss}};
  // The consultation form holds no items and keeps its class (the 3.01.00 one).
  static constexpr xml::TRepoint kTGuiasTissRepoints[] = {
      {"ans:guiaSP-SADT", &kTGuiaSpSadt},
      {"ans:guiaResumoInternacao", &kTGuiaResumoInternacao},
      {"ans:guiaHonorarios", &kTGuiaHonorarios},
      {"ans:guiaOdonto", &kTGuiaOdonto},
  };
  static constexpr xml::TRepoint kTGuiaSpSadtRepoints[] = {
      {"ans:procedimentosExecutados", &kTProcedimentosExecutados},
      {"ans:outrasDespesas", &kTOutrasDespesas},
  };
  // Same element names as the SP/SADT form, but the procedure list is the hospitalisation one,
  // whose items carry "ans:identEquipe"; the other-expenses list is shared.
  static constexpr xml::TRepoint kTGuiaResumoInternacaoRepoints[] = {
      {"ans:procedimentosExecutados", &kTProcedimentosExecutadosInternacao},
      {"ans:outrasDespesas", &kTOutrasDespesas},
  };
  // Only the fees form's "procedimentosRealizados" list is re-pointed.
  static constexpr xml::TRepoint kTGuiaHonorariosRepoints[] = {
      {"ans:procedimentosRealizados", &kTProcedimentosRealizadosHonorarios},
  };
  // In the dental form every "procedimentosExecutados" is one procedure.
  static constexpr xml::TRepoint kTGuiaOdontoRepoints[] = {{"ans:procedimentosExecutados", &kTProcedimentoOdonto}};

  // Lists of items.
  static constexpr xml::TContentEntry kTProcedimentosExecutadosContent[] = {
      xml::content::ComplexList("ans:procedimentoExecutado", &kTProcedimento),
  };
  // Same item element as kTProcedimentosExecutadosContent, but bound to the hospitalisation item
  // class.
  static constexpr xml::TContentEntry kTProcedimentosExecutadosInternacaoContent[] = {
      xml::content::ComplexList("ans:procedimentoExecutado", &kTProcedimentoInternacao),
  };
  static constexpr xml::TContentEntry kTProcedimentosRealizadosHonorariosContent[] = {
      xml::content::ComplexList("ans:procedimentoRealizado", &kTProcedimentoHonorarios),
  };
  // Each "ans:despesa" is bound as a numbered kTDespesa.
  static constexpr xml::TContentEntry kTOutrasDespesasContent[] = {
      xml::content::ComplexList("ans:despesa", &kTDespesa),
  };

  // Items.
  static constexpr std::array<xml::TContentEntry, 12> kTProcedimentoContent = unit_v3_04::ProcedimentoContent(
      &kTProcedimentoIdentificacao, xml::content::ComplexList("ans:equipeSadt", &kTEquipe));
  // Only the team entry differs from kTProcedimentoContent: "ans:identEquipe" as a list of
  // kTIdentificacaoEquipe.
  static constexpr std::array<xml::TContentEntry, 12> kTProcedimentoInternacaoContent = unit_v3_04::ProcedimentoContent(
      &kTProcedimentoIdentificacao, xml::content::ComplexList("ans:identEquipe", &kTIdentificacaoEquipe));
  // "ans:profissionais" as a list of kTEquipeHonorarios, the class that renames Anterior's.
  static constexpr std::array<xml::TContentEntry, 12> kTProcedimentoHonorariosContent = unit_v3_04::ProcedimentoContent(
      &kTProcedimentoIdentificacao, xml::content::ComplexList("ans:profissionais", &kTEquipeHonorarios));
  // Ten entries, "sequencialItem" first; "ans:procSolic" and "ans:denteRegiao" point at this
  // unit's classes.
  static constexpr xml::TContentEntry kTProcedimentoOdontoContent[] = {
      xml::content::Simple("ans:sequencialItem"),
      xml::content::Complex("ans:procSolic", &kTProcedimentoIdentificacao),
      xml::content::Complex("ans:denteRegiao", &kTDenteRegiao),
      xml::content::Simple("ans:denteFace"),
      xml::content::Simple("ans:qtdProc"),
      xml::content::Simple("ans:qtdUS"),
      xml::content::Simple("ans:valorProc"),
      xml::content::Simple("ans:valorFranquia"),
      xml::content::Simple("ans:autorizado"),
      xml::content::Simple("ans:dataRealizacao"),
  };
  // "sequencialItem" first and "itemVinculado" last; "ans:servicosExecutados" binds the unchanged
  // kTDespesaExecutada.
  static constexpr xml::TContentEntry kTDespesaContent[] = {
      xml::content::Simple("ans:sequencialItem"),
      xml::content::Simple("ans:codigoDespesa"),
      xml::content::Complex("ans:servicosExecutados", &kTDespesaExecutada),
      xml::content::Simple("ans:itemVinculado"),
  };
};

// ---- message, header, batch ----------------------------------------------------------------------

template <class T>
constinit const xml::TXmlBindingClass TUnitV3_04<T>::kTMensagemTiss{
    // Declared anew on kTArquivoTissBase, as in TUnitV3_03, so the message binds this unit's
    // header, blocks and epilogue.
    Name<"TMensagemTiss">, &kTArquivoTissBase, &MakeShape<TMensagemTissShape, unit_v3_04::kMensagemTissNames>,
    kTMensagemTissContent};
// The 3.02.02 header: "Padrao", and the 3.02.02 transaction and provider classes below it.
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_04<T>::kTCabecalhoMensagemTiss{Name<"TCabecalhoMensagemTiss">,
                                                                             &Anterior::kTCabecalhoMensagemTiss};
// It passes no shape or content of its own (nullptr, {}), only the repoint of "ans:loteGuias";
// everything else binds as in Anterior's provider block.
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_04<T>::kTPrestadorParaOperadora{Name<"TPrestadorParaOperadora">,
                                                                              &Anterior::kTPrestadorParaOperadora,
                                                                              nullptr,
                                                                              {},
                                                                              kTPrestadorParaOperadoraRepoints};
// Name and base only; it is not on the re-pointed path to numbered items.
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_04<T>::kTOperadoraParaPrestador{Name<"TOperadoraParaPrestador">,
                                                                              &Anterior::kTOperadoraParaPrestador};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_04<T>::kTLoteGuias{
    Name<"TLoteGuias">, &Anterior::kTLoteGuias, nullptr, {}, kTLoteGuiasRepoints};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_04<T>::kTGuiasTiss{
    Name<"TGuiasTiss">, &Anterior::kTGuiasTiss, nullptr, {}, kTGuiasTissRepoints};

// ---- claim forms ---------------------------------------------------------------------------------

template <class T>
constinit const xml::TXmlBindingClass TUnitV3_04<T>::kTGuiaConsulta{Name<"TGuiaConsulta">, &Anterior::kTGuiaConsulta};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_04<T>::kTGuiaSpSadt{
    // Each form passes no shape or content and changes only its item lists, through the repoint
    // arrays declared in the class.
    Name<"TGuiaSpSadt">, &Anterior::kTGuiaSpSadt, nullptr, {}, kTGuiaSpSadtRepoints};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_04<T>::kTGuiaResumoInternacao{
    // Same repointed element names as the SP/SADT form but a different procedure list, so the two
    // forms' items carry different team elements.
    Name<"TGuiaResumoInternacao">, &Anterior::kTGuiaResumoInternacao, nullptr, {}, kTGuiaResumoInternacaoRepoints};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_04<T>::kTGuiaHonorarios{
    // Only the fees list is re-pointed; its items carry "ans:profissionais" lists of
    // kTEquipeHonorarios.
    Name<"TGuiaHonorarios">, &Anterior::kTGuiaHonorarios, nullptr, {}, kTGuiaHonorariosRepoints};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_04<T>::kTGuiaOdonto{
    Name<"TGuiaOdonto">, &Anterior::kTGuiaOdonto, nullptr, {}, kTGuiaOdontoRepoints};

// ---- lists of items, declared anew on the bases ----------------------------------------------------

template <class T>
constinit const xml::TXmlBindingClass TUnitV3_04<T>::kTProcedimentosExecutados{
    // Declared on kTProcedimentosExecutadosBase rather than on Anterior's lists, so shape and
    // content are this unit's own; the shape's name and the content's element must agree,
    // "ans:procedimentoExecutado" here.
    Name<"TProcedimentosExecutados">, &kTProcedimentosExecutadosBase,
    &MakeShape<TProcedimentosExecutadosShape, unit_v3_04::kProcedimentosExecutadosNames>,
    kTProcedimentosExecutadosContent};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_04<T>::kTProcedimentosExecutadosInternacao{
    // Shares the SP/SADT list's names, since both name their items "ans:procedimentoExecutado";
    // only the item class differs.
    Name<"TProcedimentosExecutadosInternacao">, &kTProcedimentosExecutadosBase,
    &MakeShape<TProcedimentosExecutadosShape, unit_v3_04::kProcedimentosExecutadosNames>,
    kTProcedimentosExecutadosInternacaoContent};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_04<T>::kTProcedimentosRealizadosHonorarios{
    // Same base and shape type as the other lists, read by "procedimentoRealizado".
    Name<"TProcedimentosRealizadosHonorarios">, &kTProcedimentosExecutadosBase,
    &MakeShape<TProcedimentosExecutadosShape, unit_v3_04::kProcedimentosRealizadosHonorariosNames>,
    kTProcedimentosRealizadosHonorariosContent};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_04<T>::kTOutrasDespesas{
    // On kTOutrasDespesasBase; this one class serves both the SP/SADT and the
    // hospitalisation-summary forms.
    Name<"TOutrasDespesas">, &kTOutrasDespesasBase, &MakeShape<TOutrasDespesasShape, unit_v3_04::kOutrasDespesasNames>,
    kTOutrasDespesasContent};

// ---- numbered items, declared anew ---------------------------------------------------------------

template <class T>
constinit const xml::TXmlBindingClass TUnitV3_04<T>::kTProcedimento{
    // Items are declared on xml::kTXmlBinding, not on any earlier item class; the three procedure
    // kinds share TProcedimentoShape and differ only in names and content, both built by the same
    // helpers.
    Name<"TProcedimento">, &xml::kTXmlBinding, &MakeShape<TProcedimentoShape, unit_v3_04::kProcedimentoNames>,
    kTProcedimentoContent};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_04<T>::kTProcedimentoInternacao{
    Name<"TProcedimentoInternacao">, &xml::kTXmlBinding,
    &MakeShape<TProcedimentoShape, unit_v3_04::kProcedimentoInternacaoNames>, kTProcedimentoInternacaoContent};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_04<T>::kTProcedimentoHonorarios{
    Name<"TProcedimentoHonorarios">, &xml::kTXmlBinding,
    &MakeShape<TProcedimentoShape, unit_v3_04::kProcedimentoHonorariosNames>, kTProcedimentoHonorariosContent};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_04<T>::kTProcedimentoOdonto{
    Name<"TProcedimentoOdonto">, &xml::kTXmlBinding,
    &MakeShape<TProcedimentoOdontoShape, unit_v3_04::kProcedimentoOdontoNames>, kTProcedimentoOdontoContent};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_04<T>::kTDespesa{
    Name<"TDespesa">, &xml::kTXmlBinding, &MakeShape<TDespesaShape, unit_v3_04::kDespesaNames>, kTDespesaContent};

// ---- classes that add nothing --------------------------------------------------------------------

template <class T>
constinit const xml::TXmlBindingClass TUnitV3_04<T>::kTProcedimentoConsulta{Name<"TProcedimentoConsulta">,
                                                                            &Anterior::kTProcedimentoConsulta};
// Like kTProcedimentoConsulta, these carry only a name and a base and bind as their Anterior
// namesakes, the 3.03.03 classes for 3.04.00.
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_04<T>::kTIdentificacaoEquipe{Name<"TIdentificacaoEquipe">,
                                                                           &Anterior::kTIdentificacaoEquipe};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_04<T>::kTProcedimentoIdentificacao{
    Name<"TProcedimentoIdentificacao">, &Anterior::kTProcedimentoIdentificacao};
// Team member of an SP/SADT item, bound by "ans:equipeSadt".
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_04<T>::kTEquipe{Name<"TEquipe">, &Anterior::kTEquipe};
// The 3.02.00 professional, with its code block.
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_04<T>::kTEquipeHonorarios{Name<"TEquipeHonorarios">,
                                                                        &Anterior::kTEquipeHonorarios};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_04<T>::kTDenteRegiao{Name<"TDenteRegiao">, &Anterior::kTDenteRegiao};
template <class T>
constinit const xml::TXmlBindingClass TUnitV3_04<T>::kTDespesaExecutada{Name<"TDespesaExecutada">,
                                                                        &Anterior::kTDespesaExecutada};

template <class T>
constinit const xml::TXmlBindingClass TUnitV3_04<T>::kTEpilogo{
    // Declared on xml::kTXmlBinding with the one "ans:hash" element, as in the 3.03 family.
    Name<"TEpilogo">, &xml::kTXmlBinding, &MakeShape<TEpilogoShape, unit_v3_04::kEpilogoNames>, kTEpilogoContent};

// Version, prefix and message only: no monitoring classes are passed, so these units bind message
// files alone.
template <class T>
constinit const TArquivoTissClass TUnitV3_04<T>::kTArquivoTiss{T::kVersao, "ans", &kTMensagemTiss};
// Root name from the traits, with this root and all 28 classes.
template <class T>
constinit const TBindingUnit TUnitV3_04<T>::kUnit{T::kRootName, &kTArquivoTiss, kClasses};

namespace v3_04_00 {
// Traits of 3.04.00: no monitoring slots, since TUnitV3_04 reads none; Anterior is the last unit
// of the 3.03 family.
struct TUnitTraits {
  // A TFixedText because Name passes it to kQualifiedName as a template argument.
  static constexpr TFixedText kUnit{"v3_04_00"};
  static constexpr const char* kVersao = "3.04.00";
  static constexpr const char* kRootName = "TArquivoTissV3_04_00";
  using Anterior = v3_03_03::TUnit;
};
}  // namespace v3_04_00

// Keeps every includer from instantiating the members; v3_04_00.cpp holds the single explicit
// instantiation.
extern template struct TUnitV3_04<v3_04_00::TUnitTraits>;

namespace v3_04_00 {
using TUnit = TUnitV3_04<TUnitTraits>;
// Aliases under the names the earlier units export.
inline constexpr const TArquivoTissClass& kTArquivoTissV3_04_00 = TUnit::kTArquivoTiss;
inline constexpr const TBindingUnit& kUnit = TUnit::kUnit;
}  // namespace v3_04_00

}  // namespace vexo::tiss
