// TISS 4.00.00 to 4.03.00, message side. 4.00.00 reworked the blocks that identify the beneficiary,
// the requesting and executing providers and the responsible professionals (no more names of the
// beneficiary or the contracted provider; the requester's name beside its block), and gave the
// attendance data of the SP/SADT and consultation forms new fields. Those thirteen blocks are
// declared anew, and so are the numbered items and their lists, the message and the epilogue; the
// five forms re-point their blocks and items to them, and the batch re-points all five lists of forms
// (the consultation form included, which 3.04.00 to 3.05.00 leave to its 3.01.00 class).
//
// 4.00.01, 4.01.00, 4.02.00 and 4.03.00 repeat 4.00.00 class for class: the classes are declared once
// here as TUnitV4_00 and instantiated per unit under the unit's own names (v4_01_00::TUnit::kTGuiaSpSadt
// is the class "v4_01_00.TGuiaSpSadt"), each derived class deriving from the namesake of the unit
// before. The one difference, the fees form's hospitalisation data of 4.03.00 with its character of
// attendance, is a class of that unit that its traits hand in.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>

#include "tiss/binding/qualifiedname.h"
#include "tiss/binding/shapes/componentes.h"
#include "tiss/binding/shapes/contratadosolicitante.h"
#include "tiss/binding/shapes/mensagem.h"
#include "tiss/binding/shapes/procedimentos.h"
#include "tiss/binding/unit.h"
#include "tiss/binding/v3_05_00/v3_05_00.h"

namespace vexo::tiss {

namespace unit_v4_00 {

// The element names the blocks read. An element the schema dropped in 4.00.00 is null: its operation
// answers the absent handle named after itself, whatever the file holds.
inline constexpr TDadosBeneficiarioNames kDadosBeneficiarioNames{
    .NumeroCarteira = "ans:numeroCarteira",
    .AtendimentoRN = "ans:atendimentoRN",
    .NomeBeneficiario = nullptr,
    .NumeroCNS = nullptr,
};
// Plan and company stay elements of the dental form; telephone and holder are gone.
inline constexpr TDadosBeneficiarioOdontoNames kDadosBeneficiarioOdontoNames{
    .NumeroCarteira = "ans:numeroCarteira",
    .AtendimentoRN = "ans:atendimentoRN",
    .NomeBeneficiario = nullptr,
    .NumeroCNS = nullptr,
    .Plano = "ans:planoBeneficiario",
    .NomeEmpresa = "ans:nomeEmpresa",
    .NumeroTelefone = nullptr,
    .NomeTitular = nullptr,
};
// Only the two nested blocks have fields here; the requester's name element, which sits between
// them in kTDadosSolicitanteContent, is named by kContratadoSolicitanteDadosNames.Nome instead.
inline constexpr TDadosSolicitanteNames kDadosSolicitanteNames{
    .ContratadoSolicitante = "ans:contratadoSolicitante",
    .ProfissionalSolicitante = "ans:profissionalSolicitante",
};
// The requester's name is "nomeContratadoSolicitante" of "dadosSolicitante", beside the block.
inline constexpr TContratadoDadosNames kContratadoSolicitanteDadosNames{
    .CodigoPrestadorNaOperadora = "ans:codigoPrestadorNaOperadora",
    .Cpf = "ans:cpfContratado",
    .Cnpj = "ans:cnpjContratado",
    .Nome = "ans:nomeContratadoSolicitante",
};
inline constexpr TContratadoDadosNames kContratadoDadosNames{
    .CodigoPrestadorNaOperadora = "ans:codigoPrestadorNaOperadora",
    .Cpf = "ans:cpfContratado",
    .Cnpj = "ans:cnpjContratado",
    .Nome = nullptr,
};
// The consultation form's executor uses the same three identifier elements plus CNES. Here CNES is
// read inside the executor element itself, whereas kTDadosExecutante reads CNES beside its
// contracted block.
inline constexpr TContratadoExecutanteNames kContratadoExecutanteConsultaNames{
    .CodigoPrestadorNaOperadora = "ans:codigoPrestadorNaOperadora",
    .Cpf = "ans:cpfContratado",
    .Cnpj = "ans:cnpjContratado",
    .Nome = nullptr,
    .CNES = "ans:CNES",
};
// "codigonaOperadora" with a lower-case n, as the schema spells it.
inline constexpr TContratadoExecutanteHonorariosNames kContratadoExecutanteHonorariosNames{
    .CodigoPrestadorNaOperadora = "ans:codigonaOperadora",
    .Nome = nullptr,
    .CNES = "ans:cnesContratadoExecutante",
};
// The SP/SADT and summary executor: the contracted block is named through a nested member
// (.Element) rather than a plain string, and CNES is read at this level, as a sibling of that
// block.
inline constexpr TDadosExecutanteNames kDadosExecutanteNames{
    .ContratadoExecutante = {.Element = "ans:contratadoExecutante"},
    .CNES = "ans:CNES",
};
// The five elements of a professional, in the same order as kTProfissionalDadosContent; this is
// the requester's professional (profissionalSolicitante) inside kTDadosSolicitante.
inline constexpr TProfissionalDadosNames kProfissionalDadosNames{
    .Nome = "ans:nomeProfissional",
    .Conselho = "ans:conselhoProfissional",
    .NumeroConselho = "ans:numeroConselhoProfissional",
    .UF = "ans:UF",
    .CBOS = "ans:CBOS",
};
// Thirteen fields against the twelve elements of kTDadosProfissionaisResponsaveisContent: the
// extra one is the null executor's name, and the other twelve follow the content model's order.
inline constexpr TDadosProfissionaisResponsaveisNames kDadosProfissionaisResponsaveisNames{
    .NomeProfissionalSolicitante = "ans:nomeProfSolic",
    .CroSolicitante = "ans:croSolic",
    .UfSolicitante = "ans:ufSolic",
    .CbosSolicitante = "ans:cbosSolic",
    .CodigoProfissionalExecutante = "ans:codigoProfExec",
    .NomeProfissionalExecutante = nullptr,
    .CroExecutante = "ans:croExec",
    .UfExecutante = "ans:ufExec",
    .CnesExecutante = "ans:cnesExec",
    .NomeProfissionalExecutante2 = "ans:nomeProfExec2",
    .CroExecutante2 = "ans:croExec2",
    .UfExecutante2 = "ans:ufExec2",
    .CbosExecutante2 = "ans:cbosExec2",
};
// SP/SADT attendance data: the same six elements, in the same order, as kTDadosAtendimentoContent.
inline constexpr TDadosAtendimentoNames kDadosAtendimentoNames{
    .TipoAtendimento = "ans:tipoAtendimento",
    .IndicacaoAcidente = "ans:indicacaoAcidente",
    .TipoConsulta = "ans:tipoConsulta",
    .MotivoEncerramento = "ans:motivoEncerramento",
    .RegimeAtendimento = "ans:regimeAtendimento",
    .SaudeOcupacional = "ans:saudeOcupacional",
};
// Five simple elements, then Procedimento, which the content model binds as a complex element to
// this unit's kTProcedimentoConsulta rather than as text.
inline constexpr TDadosAtendimentoConsultaNames kDadosAtendimentoConsultaNames{
    .CoberturaEspecial = "ans:coberturaEspecial",
    .RegimeAtendimento = "ans:regimeAtendimento",
    .SaudeOcupacional = "ans:saudeOcupacional",
    .DataAtendimento = "ans:dataAtendimento",
    .TipoConsulta = "ans:tipoConsulta",
    .Procedimento = "ans:procedimento",
};

// The first N of AClasses: a unit lists its own classes after the shared ones.
template <std::size_t N>
constexpr std::array<const xml::TXmlBindingClass*, N> FirstClasses(
    std::initializer_list<const xml::TXmlBindingClass*> AClasses) {
  // out starts as all null pointers so that the array is fully initialised inside a constant
  // expression; copy_n then overwrites every one of its N slots.
  std::array<const xml::TXmlBindingClass*, N> out{};
  // Copies in list order, so AClasses must hold at least N pointers and the optional class must
  // come last. Example: kClasses passes 42 entries; with kClassCount 41 (v4_00_00) the 42nd,
  // T::kDadosInternacaoHonorarios, is dropped, and with 42 it is kept.
  std::copy_n(AClasses.begin(), N, out.begin());
  // Returned by value, so the initializer_list's storage is not referenced after the call.
  return out;
}

}  // namespace unit_v4_00

// Traits: kUnit ("v4_01_00"), kVersao ("4.01.00"), kRootName ("TArquivoTissV4_01_00"), Anterior (the
// class set the derived classes derive from), kOwnDadosInternacaoHonorarios and
// kDadosInternacaoHonorarios: whether the unit declares a class of its own for the fees form's
// hospitalisation data, and that class (null otherwise: the form keeps the 3.01.00 class). These
// versions bind message files only.
template <class Traits>
struct TUnitV4_00 {
  using Anterior = typename Traits::Anterior;

  // Message, header, batch.
  static const xml::TXmlBindingClass kTMensagemTiss;
  // The header, named by the "ans:cabecalho" entry of kTMensagemTissContent.
  static const xml::TXmlBindingClass kTCabecalhoMensagemTiss;
  // The provider-to-operator branch of the message's choice; it re-points its batch to
  // kTLoteGuias.
  static const xml::TXmlBindingClass kTPrestadorParaOperadora;
  // The operator-to-provider branch, the other alternative of the message's choice.
  static const xml::TXmlBindingClass kTOperadoraParaPrestador;
  // The batch of forms; it re-points "ans:guiasTISS" to kTGuiasTiss.
  static const xml::TXmlBindingClass kTLoteGuias;
  // Holds the five lists of forms and re-points each of them to this unit's form class.
  static const xml::TXmlBindingClass kTGuiasTiss;
  // The epilogue, declared in full with its own shape and a one-element content model.
  static const xml::TXmlBindingClass kTEpilogo;
  // Forms.
  static const xml::TXmlBindingClass kTGuiaConsulta;
  // The SP/SADT form re-points six children: four blocks, the procedure list and the expense list.
  static const xml::TXmlBindingClass kTGuiaSpSadt;
  // The hospitalisation summary re-points its beneficiary, its executor, its own procedure list
  // and other expenses.
  static const xml::TXmlBindingClass kTGuiaResumoInternacao;
  // The fees form, whose re-point list is chosen from the traits by GuiaHonorariosRepoints.
  static const xml::TXmlBindingClass kTGuiaHonorarios;
  // The dental form re-points its beneficiary, its responsible professionals and its procedures.
  static const xml::TXmlBindingClass kTGuiaOdonto;
  // Blocks reworked in 4.00.00.
  static const xml::TXmlBindingClass kTDadosBeneficiario;
  // The fees form's beneficiary is a separate class with the same shape, names and content as
  // kTDadosBeneficiario.
  static const xml::TXmlBindingClass kTDadosBeneficiarioHonorarios;
  // The dental beneficiary, read through kDadosBeneficiarioOdontoNames.
  static const xml::TXmlBindingClass kTDadosBeneficiarioOdonto;
  // The SP/SADT requester: contracted provider, that provider's name, then professional.
  static const xml::TXmlBindingClass kTDadosSolicitante;
  // The requester's contracted provider, whose name is read from the element beside it.
  static const xml::TXmlBindingClass kTContratadoSolicitanteDados;
  // The executor's contracted provider inside kTDadosExecutante, which has no name element.
  static const xml::TXmlBindingClass kTContratadoDados;
  // The consultation executor: a choice of identifier, followed by CNES.
  static const xml::TXmlBindingClass kTContratadoExecutanteConsulta;
  // The fees executor, made of two elements: the operator code and CNES.
  static const xml::TXmlBindingClass kTContratadoExecutanteHonorarios;
  // The executor block shared by the SP/SADT form and the summary.
  static const xml::TXmlBindingClass kTDadosExecutante;
  // The requester's professional, made of five elements.
  static const xml::TXmlBindingClass kTProfissionalDados;
  // The dental form's professionals, made of twelve elements.
  static const xml::TXmlBindingClass kTDadosProfissionaisResponsaveis;
  // The SP/SADT attendance data.
  static const xml::TXmlBindingClass kTDadosAtendimento;
  // The consultation attendance data, ending in its procedure.
  static const xml::TXmlBindingClass kTDadosAtendimentoConsulta;
  // The consultation procedure, derived from the previous unit's class with nothing of its own.
  static const xml::TXmlBindingClass kTProcedimentoConsulta;
  // Lists of items and items.
  static const xml::TXmlBindingClass kTProcedimentosExecutados;
  // The summary's procedure list; its items are kTProcedimentoInternacao.
  static const xml::TXmlBindingClass kTProcedimentosExecutadosInternacao;
  // The fees form's list, whose items are named "procedimentoRealizado".
  static const xml::TXmlBindingClass kTProcedimentosRealizadosHonorarios;
  // The SP/SADT item, whose team list is "equipeSadt".
  static const xml::TXmlBindingClass kTProcedimento;
  static const xml::TXmlBindingClass kTProcedimentoInternacao;
  static const xml::TXmlBindingClass kTProcedimentoHonorarios;
  // The dental item, bound directly to the form's "procedimentosExecutados".
  static const xml::TXmlBindingClass kTProcedimentoOdonto;
  // The expense list, whose items are kTDespesa.
  static const xml::TXmlBindingClass kTOutrasDespesas;
  static const xml::TXmlBindingClass kTDespesa;
  // Parts of items that add nothing.
  static const xml::TXmlBindingClass kTIdentificacaoEquipe;
  // These six parts are derived from the previous unit's namesakes only, so that this unit's item
  // content models can name classes of this unit.
  static const xml::TXmlBindingClass kTProcedimentoIdentificacao;
  static const xml::TXmlBindingClass kTEquipe;
  static const xml::TXmlBindingClass kTEquipeHonorarios;
  static const xml::TXmlBindingClass kTDenteRegiao;
  static const xml::TXmlBindingClass kTDespesaExecutada;

  // The root of a file of this version, which leads to kTMensagemTiss.
  static const TArquivoTissClass kTArquivoTiss;
  // The unit as a whole: root name, root class and class list.
  static const TBindingUnit kUnit;

  // 41 shared classes, plus one when the traits declare their own fees hospitalisation data;
  // v4_00_00 sets the flag false, so its count is 41.
  static constexpr std::size_t kClassCount = Traits::kOwnDadosInternacaoHonorarios ? 42 : 41;
  // This unit's binding classes, handed to kUnit and, in the .cpp, to the registration object;
  // FirstClasses trims the list to kClassCount.
  static const std::array<const xml::TXmlBindingClass*, kClassCount> kClasses;

private:
  // Builds the qualified class name from Traits::kUnit and the class text, so that each
  // instantiation of this template declares classes under different names.
  template <TFixedText Class>
  static constexpr const char* Name = kQualifiedName<Traits::kUnit, Class>;

  // The header comes first; Choice ... End brackets the two directions, exactly one of which
  // appears; then the epilogue. Both directions point at this unit's classes.
  static constexpr xml::TContentEntry kTMensagemTissContent[] = {
      xml::content::Complex("ans:cabecalho", &kTCabecalhoMensagemTiss),
      xml::content::Choice(),
      xml::content::Complex("ans:operadoraParaPrestador", &kTOperadoraParaPrestador),
      xml::content::Complex("ans:prestadorParaOperadora", &kTPrestadorParaOperadora),
      xml::content::End(),
      xml::content::Complex("ans:epilogo", &kTEpilogo),
  };
  // A single simple element holding the hash.
  static constexpr xml::TContentEntry kTEpilogoContent[] = {xml::content::Simple("ans:hash")};

  // ---- re-points: the way from the message down, and each form's blocks and items ----
  static constexpr xml::TRepoint kTPrestadorParaOperadoraRepoints[] = {{"ans:loteGuias", &kTLoteGuias}};
  // One step of the way from the message down: it links the batch to this unit's kTGuiasTiss.
  static constexpr xml::TRepoint kTLoteGuiasRepoints[] = {{"ans:guiasTISS", &kTGuiasTiss}};
  // All five lists are re-pointed, the consultation form included, so that a form in a batch
  // resolves to this unit's class whichever list holds it.
  static constexpr xml::TRepoint kTGuiasTissRepoints[] = {
      {"ans:guiaConsulta", &kTGuiaConsulta},
      {"ans:guiaSP-SADT", &kTGuiaSpSadt},
      {"ans:guiaResumoInternacao", &kTGuiaResumoInternacao},
      {"ans:guiaHonorarios", &kTGuiaHonorarios},
      {"ans:guiaOdonto", &kTGuiaOdonto},
  };
  // The professional of the consultation form keeps the 3.00.00 class, which reads the same five
  // elements.
  static constexpr xml::TRepoint kTGuiaConsultaRepoints[] = {
      {"ans:dadosBeneficiario", &kTDadosBeneficiario},
      {"ans:contratadoExecutante", &kTContratadoExecutanteConsulta},
      {"ans:dadosAtendimento", &kTDadosAtendimentoConsulta},
  };
  // Each of the six children is pointed to a class declared in this unit.
  static constexpr xml::TRepoint kTGuiaSpSadtRepoints[] = {
      {"ans:dadosBeneficiario", &kTDadosBeneficiario},
      {"ans:dadosSolicitante", &kTDadosSolicitante},
      {"ans:dadosExecutante", &kTDadosExecutante},
      {"ans:dadosAtendimento", &kTDadosAtendimento},
      {"ans:procedimentosExecutados", &kTProcedimentosExecutados},
      {"ans:outrasDespesas", &kTOutrasDespesas},
  };
  // The summary's executor is now the SP/SADT form's block.
  static constexpr xml::TRepoint kTGuiaResumoInternacaoRepoints[] = {
      {"ans:dadosBeneficiario", &kTDadosBeneficiario},
      {"ans:dadosExecutante", &kTDadosExecutante},
      {"ans:procedimentosExecutados", &kTProcedimentosExecutadosInternacao},
      {"ans:outrasDespesas", &kTOutrasDespesas},
  };
  // Used when the traits declare no hospitalisation class, as in v4_00_00. Without a
  // "dadosInternacao" entry, that child keeps the class the form inherits.
  static constexpr xml::TRepoint kTGuiaHonorariosRepoints[] = {
      {"ans:beneficiario", &kTDadosBeneficiarioHonorarios},
      {"ans:dadosContratadoExecutante", &kTContratadoExecutanteHonorarios},
      {"ans:procedimentosRealizados", &kTProcedimentosRealizadosHonorarios},
  };
  // The same three re-points plus "dadosInternacao", placed third, pointing to the traits' class.
  // This array is built for every instantiation but handed out only when
  // kOwnDadosInternacaoHonorarios holds; for v4_00_00 its pointer is null.
  static constexpr xml::TRepoint kTGuiaHonorariosInternacaoRepoints[] = {
      {"ans:beneficiario", &kTDadosBeneficiarioHonorarios},
      {"ans:dadosContratadoExecutante", &kTContratadoExecutanteHonorarios},
      {"ans:dadosInternacao", Traits::kDadosInternacaoHonorarios},
      {"ans:procedimentosRealizados", &kTProcedimentosRealizadosHonorarios},
  };
  // Evaluated inside kTGuiaHonorarios's constinit initialiser, so the choice is made at constant
  // initialisation. The span views a static constexpr array and so outlives the call.
  static constexpr std::span<const xml::TRepoint> GuiaHonorariosRepoints() {
    // The flag and the pointer must agree: a true flag with a null kDadosInternacaoHonorarios
    // would re-point the child to nothing.
    if (Traits::kOwnDadosInternacaoHonorarios) return kTGuiaHonorariosInternacaoRepoints;
    return kTGuiaHonorariosRepoints;
  }
  // In the dental form every "procedimentosExecutados" is one procedure.
  static constexpr xml::TRepoint kTGuiaOdontoRepoints[] = {
      {"ans:dadosBeneficiario", &kTDadosBeneficiarioOdonto},
      {"ans:dadosProfissionaisResponsaveis", &kTDadosProfissionaisResponsaveis},
      {"ans:procedimentosExecutados", &kTProcedimentoOdonto},
  };

  // ---- blocks ----
  static constexpr xml::TContentEntry kTDadosBeneficiarioContent[] = {
      xml::content::Simple("ans:numeroCarteira"),
      xml::content::Simple("ans:atendimentoRN"),
  };
  // The order follows the schema: the requester's name sits between the contracted block and the
  // professional, which is where kContratadoSolicitanteDadosNames reads it.
  static constexpr xml::TContentEntry kTDadosSolicitanteContent[] = {
      xml::content::Complex("ans:contratadoSolicitante", &kTContratadoSolicitanteDados),
      xml::content::Simple("ans:nomeContratadoSolicitante"),
      xml::content::Complex("ans:profissionalSolicitante", &kTProfissionalDados),
  };
  // A sequence holding one choice among operator code, CPF and CNPJ. It is shared by
  // kTContratadoSolicitanteDados and kTContratadoDados, which differ only in shape and names.
  static constexpr xml::TContentEntry kTContratadoDadosContent[] = {
      xml::content::Sequence(),
      xml::content::Choice(),
      xml::content::Simple("ans:codigoPrestadorNaOperadora"),
      xml::content::Simple("ans:cpfContratado"),
      xml::content::Simple("ans:cnpjContratado"),
      xml::content::End(),
      xml::content::End(),
  };
  // The same choice of identifier, then CNES after the sequence, still inside the executor
  // element.
  static constexpr xml::TContentEntry kTContratadoExecutanteConsultaContent[] = {
      xml::content::Sequence(),
      xml::content::Choice(),
      xml::content::Simple("ans:codigoPrestadorNaOperadora"),
      xml::content::Simple("ans:cpfContratado"),
      xml::content::Simple("ans:cnpjContratado"),
      xml::content::End(),
      xml::content::End(),
      xml::content::Simple("ans:CNES"),
  };
  // Two elements, the first with the schema's lower-case "codigonaOperadora".
  static constexpr xml::TContentEntry kTContratadoExecutanteHonorariosContent[] = {
      xml::content::Simple("ans:codigonaOperadora"),
      xml::content::Simple("ans:cnesContratadoExecutante"),
  };
  // The contracted block comes first, then CNES beside it, matching kDadosExecutanteNames.
  static constexpr xml::TContentEntry kTDadosExecutanteContent[] = {
      xml::content::Complex("ans:contratadoExecutante", &kTContratadoDados),
      xml::content::Simple("ans:CNES"),
  };
  // Five elements, in the order of kProfissionalDadosNames.
  static constexpr xml::TContentEntry kTProfissionalDadosContent[] = {
      xml::content::Simple("ans:nomeProfissional"),
      xml::content::Simple("ans:conselhoProfissional"),
      xml::content::Simple("ans:numeroConselhoProfissional"),
      xml::content::Simple("ans:UF"),
      xml::content::Simple("ans:CBOS"),
  };
  // Twelve elements: requester's name, council, state and CBOS; executor's code, council, state
  // and CNES; then the second executor's name, council, state and CBOS. There is no executor name,
  // matching its null names entry.
  static constexpr xml::TContentEntry kTDadosProfissionaisResponsaveisContent[] = {
      xml::content::Simple("ans:nomeProfSolic"),  xml::content::Simple("ans:croSolic"),
      xml::content::Simple("ans:ufSolic"),        xml::content::Simple("ans:cbosSolic"),
      xml::content::Simple("ans:codigoProfExec"), xml::content::Simple("ans:croExec"),
      xml::content::Simple("ans:ufExec"),         xml::content::Simple("ans:cnesExec"),
      xml::content::Simple("ans:nomeProfExec2"),  xml::content::Simple("ans:croExec2"),
      xml::content::Simple("ans:ufExec2"),        xml::content::Simple("ans:cbosExec2"),
  };
  // Six simple elements; this block has no nested classes.
  static constexpr xml::TContentEntry kTDadosAtendimentoContent[] = {
      xml::content::Simple("ans:tipoAtendimento"),    xml::content::Simple("ans:indicacaoAcidente"),
      xml::content::Simple("ans:tipoConsulta"),       xml::content::Simple("ans:motivoEncerramento"),
      xml::content::Simple("ans:regimeAtendimento"),  xml::content::Simple("ans:saudeOcupacional"),
  };
  // The five simple fields come first; the procedure is complex, bound to this unit's
  // kTProcedimentoConsulta.
  static constexpr xml::TContentEntry kTDadosAtendimentoConsultaContent[] = {
      xml::content::Simple("ans:coberturaEspecial"),
      xml::content::Simple("ans:regimeAtendimento"),
      xml::content::Simple("ans:saudeOcupacional"),
      xml::content::Simple("ans:dataAtendimento"),
      xml::content::Simple("ans:tipoConsulta"),
      xml::content::Complex("ans:procedimento", &kTProcedimentoConsulta),
  };

  // ---- lists of items and items (the 3.04.00 models, naming this unit's classes) ----
  static constexpr xml::TContentEntry kTProcedimentosExecutadosContent[] = {
      xml::content::ComplexList("ans:procedimentoExecutado", &kTProcedimento),
  };
  // Each "procedimentoExecutado" repeats and binds to this unit's hospitalisation item.
  static constexpr xml::TContentEntry kTProcedimentosExecutadosInternacaoContent[] = {
      xml::content::ComplexList("ans:procedimentoExecutado", &kTProcedimentoInternacao),
  };
  // Each "procedimentoRealizado" repeats and binds to this unit's fees item.
  static constexpr xml::TContentEntry kTProcedimentosRealizadosHonorariosContent[] = {
      xml::content::ComplexList("ans:procedimentoRealizado", &kTProcedimentoHonorarios),
  };
  // Each "despesa" repeats and binds to this unit's kTDespesa.
  static constexpr xml::TContentEntry kTOutrasDespesasContent[] = {
      xml::content::ComplexList("ans:despesa", &kTDespesa),
  };
  // Twelve entries from the shared 3.04.00 builder. The three kinds of item differ only in their
  // team list: "equipeSadt" with kTEquipe here, "identEquipe" with kTIdentificacaoEquipe for
  // hospitalisation, "profissionais" with kTEquipeHonorarios for fees.
  static constexpr std::array<xml::TContentEntry, 12> kTProcedimentoContent = unit_v3_04::ProcedimentoContent(
      &kTProcedimentoIdentificacao, xml::content::ComplexList("ans:equipeSadt", &kTEquipe));
  // The hospitalisation item's team list is "identEquipe".
  static constexpr std::array<xml::TContentEntry, 12> kTProcedimentoInternacaoContent =
      unit_v3_04::ProcedimentoContent(&kTProcedimentoIdentificacao,
                                      xml::content::ComplexList("ans:identEquipe", &kTIdentificacaoEquipe));
  // The fees item's team list is "profissionais".
  static constexpr std::array<xml::TContentEntry, 12> kTProcedimentoHonorariosContent =
      unit_v3_04::ProcedimentoContent(&kTProcedimentoIdentificacao,
                                      xml::content::ComplexList("ans:profissionais", &kTEquipeHonorarios));
  // Ten entries. The requested procedure and the tooth region are complex children bound to this
  // unit's part classes; the rest are simple.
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
  // Four entries; the executed service is the one complex child, bound to this unit's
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
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTMensagemTiss{
    // The message derives from kTArquivoTissBase rather than from the previous unit's message and
    // declares its shape (3.04.00 names) and its content in full.
    Name<"TMensagemTiss">, &kTArquivoTissBase, &MakeShape<TMensagemTissShape, unit_v3_04::kMensagemTissNames>,
    kTMensagemTissContent};
// Only a name and a base: the shape and content are left at their defaults. kTMensagemTissContent
// points here, so the header needs a class of this unit.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTCabecalhoMensagemTiss{
    Name<"TCabecalhoMensagemTiss">, &Anterior::kTCabecalhoMensagemTiss};
// No shape or content of its own (nullptr, {}); it adds only the re-point to this unit's batch.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTPrestadorParaOperadora{
    Name<"TPrestadorParaOperadora">, &Anterior::kTPrestadorParaOperadora, nullptr, {},
    kTPrestadorParaOperadoraRepoints};
// Derived with nothing added; it is referenced by the message's choice.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTOperadoraParaPrestador{
    Name<"TOperadoraParaPrestador">, &Anterior::kTOperadoraParaPrestador};
// Like kTPrestadorParaOperadora, it adds only one re-point.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTLoteGuias{Name<"TLoteGuias">, &Anterior::kTLoteGuias, nullptr,
                                                                  {}, kTLoteGuiasRepoints};
// It adds only the five re-points of the lists of forms.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTGuiasTiss{Name<"TGuiasTiss">, &Anterior::kTGuiasTiss, nullptr,
                                                                  {}, kTGuiasTissRepoints};
// Based directly on xml::kTXmlBinding, not on the previous unit's epilogue.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTEpilogo{
    Name<"TEpilogo">, &xml::kTXmlBinding, &MakeShape<TEpilogoShape, unit_v3_04::kEpilogoNames>, kTEpilogoContent};

// ---- forms ---------------------------------------------------------------------------------------

template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTGuiaConsulta{
    Name<"TGuiaConsulta">, &Anterior::kTGuiaConsulta, nullptr, {}, kTGuiaConsultaRepoints};
// Each form derives from its previous-unit namesake and adds re-points only, with null shape and
// empty content.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTGuiaSpSadt{Name<"TGuiaSpSadt">, &Anterior::kTGuiaSpSadt,
                                                                   nullptr, {}, kTGuiaSpSadtRepoints};
// The summary re-points only; it has no requester block.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTGuiaResumoInternacao{
    Name<"TGuiaResumoInternacao">, &Anterior::kTGuiaResumoInternacao, nullptr, {}, kTGuiaResumoInternacaoRepoints};
// The re-point span comes from GuiaHonorariosRepoints(), chosen per unit from the traits.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTGuiaHonorarios{
    Name<"TGuiaHonorarios">, &Anterior::kTGuiaHonorarios, nullptr, {}, GuiaHonorariosRepoints()};
// The dental form's "procedimentosExecutados" is re-pointed straight to the item class.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTGuiaOdonto{Name<"TGuiaOdonto">, &Anterior::kTGuiaOdonto,
                                                                   nullptr, {}, kTGuiaOdontoRepoints};

// ---- blocks, declared anew -----------------------------------------------------------------------

template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTDadosBeneficiario{
    Name<"TDadosBeneficiario">, &xml::kTXmlBinding,
    &MakeShape<TDadosBeneficiarioShape, unit_v4_00::kDadosBeneficiarioNames>, kTDadosBeneficiarioContent};
// Identical in shape, names and content to kTDadosBeneficiario; only the class name differs.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTDadosBeneficiarioHonorarios{
    Name<"TDadosBeneficiarioHonorarios">, &xml::kTXmlBinding,
    &MakeShape<TDadosBeneficiarioShape, unit_v4_00::kDadosBeneficiarioNames>, kTDadosBeneficiarioContent};
// Reads through the dental names, while reusing the general block's two-element content model.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTDadosBeneficiarioOdonto{
    Name<"TDadosBeneficiarioOdonto">, &xml::kTXmlBinding,
    &MakeShape<TDadosBeneficiarioOdontoShape, unit_v4_00::kDadosBeneficiarioOdontoNames>, kTDadosBeneficiarioContent};
// Its content model names kTContratadoSolicitanteDados and kTProfissionalDados, both of this unit.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTDadosSolicitante{
    Name<"TDadosSolicitante">, &xml::kTXmlBinding,
    &MakeShape<TDadosSolicitanteShape, unit_v4_00::kDadosSolicitanteNames>, kTDadosSolicitanteContent};
// Shares kTContratadoDadosContent with kTContratadoDados; a different shape and names take the
// provider's name from the sibling element.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTContratadoSolicitanteDados{
    Name<"TContratadoSolicitanteDados">, &xml::kTXmlBinding,
    &MakeShape<TContratadoNomeAoLadoShape, unit_v4_00::kContratadoSolicitanteDadosNames>, kTContratadoDadosContent};
// Same content as the requester's provider, read through names whose Nome is null.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTContratadoDados{
    Name<"TContratadoDados">, &xml::kTXmlBinding,
    &MakeShape<TContratadoDadosShape, unit_v4_00::kContratadoDadosNames>, kTContratadoDadosContent};
// Its shape reads CNES from inside the executor element.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTContratadoExecutanteConsulta{
    Name<"TContratadoExecutanteConsulta">, &xml::kTXmlBinding,
    &MakeShape<TContratadoExecutanteShape, unit_v4_00::kContratadoExecutanteConsultaNames>,
    kTContratadoExecutanteConsultaContent};
// Reads its two elements through the lower-case "codigonaOperadora" names.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTContratadoExecutanteHonorarios{
    Name<"TContratadoExecutanteHonorarios">, &xml::kTXmlBinding,
    &MakeShape<TContratadoExecutanteHonorariosShape, unit_v4_00::kContratadoExecutanteHonorariosNames>,
    kTContratadoExecutanteHonorariosContent};
// Reached from the SP/SADT form and the summary; its content names kTContratadoDados.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTDadosExecutante{
    Name<"TDadosExecutante">, &xml::kTXmlBinding, &MakeShape<TDadosExecutanteShape, unit_v4_00::kDadosExecutanteNames>,
    kTDadosExecutanteContent};
// Reached only from kTDadosSolicitante.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTProfissionalDados{
    Name<"TProfissionalDados">, &xml::kTXmlBinding,
    &MakeShape<TProfissionalDadosShape, unit_v4_00::kProfissionalDadosNames>, kTProfissionalDadosContent};
// Reached only from the dental form.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTDadosProfissionaisResponsaveis{
    Name<"TDadosProfissionaisResponsaveis">, &xml::kTXmlBinding,
    &MakeShape<TDadosProfissionaisResponsaveisShape, unit_v4_00::kDadosProfissionaisResponsaveisNames>,
    kTDadosProfissionaisResponsaveisContent};
// The SP/SADT form's attendance block.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTDadosAtendimento{
    Name<"TDadosAtendimento">, &xml::kTXmlBinding,
    &MakeShape<TDadosAtendimentoShape, unit_v4_00::kDadosAtendimentoNames>, kTDadosAtendimentoContent};
// Reached only from the consultation form; its content names kTProcedimentoConsulta.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTDadosAtendimentoConsulta{
    Name<"TDadosAtendimentoConsulta">, &xml::kTXmlBinding,
    &MakeShape<TDadosAtendimentoConsultaShape, unit_v4_00::kDadosAtendimentoConsultaNames>,
    kTDadosAtendimentoConsultaContent};
// Exists so that the consultation's attendance names a class of its own unit.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTProcedimentoConsulta{Name<"TProcedimentoConsulta">,
                                                                             &Anterior::kTProcedimentoConsulta};

// ---- lists of items, declared anew on the bases ----------------------------------------------------

template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTProcedimentosExecutados{
    // Derives from kTProcedimentosExecutadosBase, not from the previous unit, using the 3.04.00
    // list names and this unit's item class.
    Name<"TProcedimentosExecutados">, &kTProcedimentosExecutadosBase,
    &MakeShape<TProcedimentosExecutadosShape, unit_v3_04::kProcedimentosExecutadosNames>,
    kTProcedimentosExecutadosContent};
// Same base and names as kTProcedimentosExecutados; only the item class differs.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTProcedimentosExecutadosInternacao{
    Name<"TProcedimentosExecutadosInternacao">, &kTProcedimentosExecutadosBase,
    &MakeShape<TProcedimentosExecutadosShape, unit_v3_04::kProcedimentosExecutadosNames>,
    kTProcedimentosExecutadosInternacaoContent};
// Uses the fees names, which go with the "procedimentoRealizado" element.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTProcedimentosRealizadosHonorarios{
    Name<"TProcedimentosRealizadosHonorarios">, &kTProcedimentosExecutadosBase,
    &MakeShape<TProcedimentosExecutadosShape, unit_v3_04::kProcedimentosRealizadosHonorariosNames>,
    kTProcedimentosRealizadosHonorariosContent};
// Derives from kTOutrasDespesasBase with the 3.04.00 names.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTOutrasDespesas{
    Name<"TOutrasDespesas">, &kTOutrasDespesasBase, &MakeShape<TOutrasDespesasShape, unit_v3_04::kOutrasDespesasNames>,
    kTOutrasDespesasContent};

// ---- numbered items, declared anew ---------------------------------------------------------------

template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTProcedimento{
    Name<"TProcedimento">, &xml::kTXmlBinding, &MakeShape<TProcedimentoShape, unit_v3_04::kProcedimentoNames>,
    kTProcedimentoContent};
// Same shape as kTProcedimento, with the hospitalisation names.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTProcedimentoInternacao{
    Name<"TProcedimentoInternacao">, &xml::kTXmlBinding,
    &MakeShape<TProcedimentoShape, unit_v3_04::kProcedimentoInternacaoNames>, kTProcedimentoInternacaoContent};
// Same shape, with the fees names.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTProcedimentoHonorarios{
    Name<"TProcedimentoHonorarios">, &xml::kTXmlBinding,
    &MakeShape<TProcedimentoShape, unit_v3_04::kProcedimentoHonorariosNames>, kTProcedimentoHonorariosContent};
// The dental shape and names.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTProcedimentoOdonto{
    Name<"TProcedimentoOdonto">, &xml::kTXmlBinding,
    &MakeShape<TProcedimentoOdontoShape, unit_v3_04::kProcedimentoOdontoNames>, kTProcedimentoOdontoContent};
// The expense item, declared on xml::kTXmlBinding.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTDespesa{
    Name<"TDespesa">, &xml::kTXmlBinding, &MakeShape<TDespesaShape, unit_v3_04::kDespesaNames>, kTDespesaContent};

// ---- parts of items that add nothing -------------------------------------------------------------

template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTIdentificacaoEquipe{Name<"TIdentificacaoEquipe">,
                                                                            &Anterior::kTIdentificacaoEquipe};
// Referenced by all four item content models, each through its requested-procedure entry.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTProcedimentoIdentificacao{
    Name<"TProcedimentoIdentificacao">, &Anterior::kTProcedimentoIdentificacao};
// The SP/SADT team part.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTEquipe{Name<"TEquipe">, &Anterior::kTEquipe};
// The fees team part.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTEquipeHonorarios{Name<"TEquipeHonorarios">,
                                                                         &Anterior::kTEquipeHonorarios};
// Used by the dental item.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTDenteRegiao{Name<"TDenteRegiao">, &Anterior::kTDenteRegiao};
// Used by the expense item.
template <class T>
constinit const xml::TXmlBindingClass TUnitV4_00<T>::kTDespesaExecutada{Name<"TDespesaExecutada">,
                                                                         &Anterior::kTDespesaExecutada};

// ---- root and unit -------------------------------------------------------------------------------

template <class T>
constinit const std::array<const xml::TXmlBindingClass*, TUnitV4_00<T>::kClassCount> TUnitV4_00<T>::kClasses =
    unit_v4_00::FirstClasses<kClassCount>({
        &kTMensagemTiss,
        &kTCabecalhoMensagemTiss,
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
        &kTDadosBeneficiario,
        &kTDadosBeneficiarioHonorarios,
        &kTDadosBeneficiarioOdonto,
        &kTDadosSolicitante,
        &kTContratadoSolicitanteDados,
        &kTContratadoDados,
        &kTContratadoExecutanteConsulta,
        &kTContratadoExecutanteHonorarios,
        &kTDadosExecutante,
        &kTProfissionalDados,
        &kTDadosProfissionaisResponsaveis,
        &kTDadosAtendimento,
        &kTDadosAtendimentoConsulta,
        &kTProcedimentoConsulta,
        &kTProcedimentosExecutados,
        &kTProcedimentosExecutadosInternacao,
        &kTProcedimentosRealizadosHonorarios,
        &kTProcedimento,
        &kTProcedimentoInternacao,
        &kTProcedimentoHonorarios,
        &kTProcedimentoOdonto,
        &kTOutrasDespesas,
        &kTDespesa,
        &kTIdentificacaoEquipe,
        &kTProcedimentoIdentificacao,
        &kTEquipe,
        &kTEquipeHonorarios,
        &kTDenteRegiao,
        &kTDespesaExecutada,
        T::kDadosInternacaoHonorarios,  // kept only where the unit declares it
    });

// The root holds the version string, the "ans" prefix and this unit's message class.
template <class T>
constinit const TArquivoTissClass TUnitV4_00<T>::kTArquivoTiss{T::kVersao, "ans", &kTMensagemTiss};
// Ties the root element name to the root class and this unit's class list.
template <class T>
constinit const TBindingUnit TUnitV4_00<T>::kUnit{T::kRootName, &kTArquivoTiss, kClasses};

namespace v4_00_00 {
// Traits of 4.00.00 itself; the later units of the family supply their own.
struct TUnitTraits {
  // The unit text that Name prefixes to every class name.
  static constexpr TFixedText kUnit{"v4_00_00"};
  static constexpr const char* kVersao = "4.00.00";
  // The root element name handed to kUnit.
  static constexpr const char* kRootName = "TArquivoTissV4_00_00";
  using Anterior = v3_05_00::TUnit;
  // False here, so kClassCount is 41 and the fees form uses kTGuiaHonorariosRepoints.
  static constexpr bool kOwnDadosInternacaoHonorarios = false;
  // Null, matching the false flag; FirstClasses drops it from kClasses.
  static constexpr const xml::TXmlBindingClass* kDadosInternacaoHonorarios = nullptr;
};
}  // namespace v4_00_00

// Includers do not instantiate this template themselves; v4_00_00.cpp holds the explicit
// instantiation.
extern template struct TUnitV4_00<v4_00_00::TUnitTraits>;

namespace v4_00_00 {
using TUnit = TUnitV4_00<TUnitTraits>;
// Alias for the root class of this version.
inline constexpr const TArquivoTissClass& kTArquivoTissV4_00_00 = TUnit::kTArquivoTiss;
// Alias for the unit of this version.
inline constexpr const TBindingUnit& kUnit = TUnit::kUnit;
}  // namespace v4_00_00

}  // namespace vexo::tiss
