// The lotes of TISS 4.01.00 (one per kind of form) bound under every version text of 4.00.00 to
// 4.03.00: what the interfaces read from the reworked blocks and the items, the version each file
// reports, the unit whose classes bind it, and that reading leaves the file as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lote_v3.h"
#include "tiss/binding/v3_05_00/v3_05_00.h"
#include "tiss/binding/v4_00_00/v4_00_00.h"
#include "tiss/binding/v4_00_01/v4_00_01.h"
#include "tiss/binding/v4_01_00/v4_01_00.h"
#include "tiss/binding/v4_02_00/v4_02_00.h"
#include "tiss/binding/v4_03_00/v4_03_00.h"
#include "tiss/core/exceptions.h"
#include "xml/datetime.h"
#include "xml/exceptions.h"
#include "xml/schema.h"

namespace vexo::tiss {
namespace {

using namespace testing;

// The five version texts that parameterise Versoes4 and the schema check, in ascending order.
const char* const kVersoes4[] = {"4.00.00", "4.00.01", "4.01.00", "4.02.00", "4.03.00"};

// The fees form of 4.03.00 must carry the character of attendance, which no earlier schema allows.
std::string FixtureOf(const std::string& kind, const std::string& versao) {
  // Only this pair leaves the 4.01.00 lotes. For example, ("honorarios", "4.02.00") gives
  // "v4_01_00/lote_honorarios.xml", while ("honorarios", "4.03.00") gives the 4.03.00 file.
  if (kind == "honorarios" && versao == "4.03.00") return "v4_03_00/lote_honorarios.xml";
  return "v4_01_00/lote_" + kind + ".xml";
}

// Fixture kinds. Each must name an existing "lote_<kind>.xml" under v4_01_00.
const char* const kKinds[] = {"consulta", "sp_sadt", "resumo_internacao", "honorarios", "odonto"};

class Versoes4 : public ::testing::TestWithParam<const char*> {
protected:
  // Members are initialised in declaration order, and unit reads versao, so versao must stay
  // declared first.
  std::string versao = GetParam();
  // For example, "v4_02_00" for "4.02.00". It is the prefix of the class names the tests expect.
  std::string unit = UnitOf(versao);
  // Binds the kind's fixture relabelled with this instance's version text.
  Bound Bind(const std::string& kind) { return BindLote(FixtureOf(kind, versao), versao); }
  template <class I>
  std::shared_ptr<I> First(const TComplexList<I>& list) {
    EXPECT_EQ(list->Count(), 1);
    return list->GetItem(0);
  }
};

// Every TEST_P below runs once per version text, five times in all.
INSTANTIATE_TEST_SUITE_P(Versoes, Versoes4, ::testing::ValuesIn(kVersoes4));

// What the factory picks and what the batch sums, as the information panel shows them.
TEST_P(Versoes4, EachLoteReportsItsVersionAndItsFormsNumberAndTotal) {
  // Expected form type, form number and form total for each kind. They differ per kind, so a lote
  // bound from the wrong fixture shows up.
  struct Case {
    const char* kind;
    TEnumTipoGuia tipo;
    const char* numero;
    double total;
  } cases[] = {
      {"consulta", tgConsulta, "C-401", 150.00},
      {"sp_sadt", tgSPSADT, "S-402", 230.50},
      {"resumo_internacao", tgResumoInternacao, "R-403", 1250.75},
      {"honorarios", tgHonorarios, "H-404", 480.00},
      {"odonto", tgOdonto, "O-405", 95.00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Bound b = Bind(c.kind);
    EXPECT_EQ(b.arquivo->Versao(), versao);
    // The message binding comes from the unit of the version text, even though four of the five
    // versions bind a 4.01.00 file.
    EXPECT_EQ(ClassOf(b.arquivo), unit + ".TMensagemTiss");
    auto guias = b.LoteGuias()->Guias();
    // ASSERT, because the form reads below index item 0.
    ASSERT_EQ(guias.size(), 1u);
    EXPECT_EQ(guias[0]->TipoGuia(), c.tipo);
    EXPECT_EQ(guias[0]->NumeroGuia(), c.numero);
    EXPECT_DOUBLE_EQ(guias[0]->ValorTotalGuia(), c.total);
  }
}

TEST_P(Versoes4, ConsultationReadsTheReworkedBlocksAndTheNewAttendanceFields) {
  Bound b = Bind("consulta");
  auto guia = First(b.GuiasTiss()->GuiasConsulta());
  EXPECT_EQ(ClassOf(guia), unit + ".TGuiaConsulta");

  auto beneficiario = guia->DadosBeneficiario();
  EXPECT_EQ(ClassOf(beneficiario), unit + ".TDadosBeneficiario");
  EXPECT_EQ(beneficiario->NumeroCarteira().Value(), "0401");
  EXPECT_EQ(beneficiario->AtendimentoRN().Value(), "N");
  // Absent in the reworked beneficiary block, so only HasNode is asked and nothing raises.
  EXPECT_FALSE(beneficiario->NomeBeneficiario().HasNode());
  EXPECT_FALSE(beneficiario->NumeroCNS().HasNode());

  auto contratado = guia->ContratadoExecutante();
  EXPECT_EQ(ClassOf(contratado), unit + ".TContratadoExecutanteConsulta");
  EXPECT_EQ(contratado->Cnpj().Value(), "11222333000181");
  // The consultation executor carries a CNPJ and a CNES but neither the operator's code nor a
  // name.
  EXPECT_FALSE(contratado->CodigoPrestadorNaOperadora().HasNode());
  EXPECT_FALSE(contratado->Nome().HasNode());
  EXPECT_EQ(contratado->CNES().Value(), "1234567");

  // The professional keeps the 3.00.00 class, which reads the same five elements.
  auto profissional = guia->ProfissionalExecutante();
  EXPECT_EQ(ClassOf(profissional), "v3_00_00.TProfissionalDados");
  EXPECT_EQ(profissional->Nome().Value(), "Dra Ana Lima");
  EXPECT_EQ(profissional->CBOS().Value(), "225125");

  auto atendimento = guia->DadosAtendimento();
  EXPECT_EQ(ClassOf(atendimento), unit + ".TDadosAtendimentoConsulta");
  // Fields of the consultation attendance block read in every version from 4.00.00 on.
  EXPECT_EQ(atendimento->CoberturaEspecial().Value(), "01");
  EXPECT_EQ(atendimento->RegimeAtendimento().Value(), "01");
  EXPECT_EQ(atendimento->SaudeOcupacional().Value(), "02");
  EXPECT_EQ(atendimento->DataAtendimento().Value(), xml::EncodeDate(2023, 4, 28));
  EXPECT_EQ(atendimento->TipoConsulta().Value(), "1");
  auto procedimento = atendimento->Procedimento();
  EXPECT_EQ(ClassOf(procedimento), unit + ".TProcedimentoConsulta");
  EXPECT_EQ(procedimento->CodigoProcedimento().Value(), "10101012");
  // The procedure value equals the form total of 150.00 checked in the first test.
  EXPECT_DOUBLE_EQ(procedimento->ValorProcedimento().Value(), 150.00);
}

TEST_P(Versoes4, SpSadtRequesterNameIsTheSiblingOfItsBlockAndTheExecutorHasNone) {
  Bound b = Bind("sp_sadt");
  auto guia = First(b.GuiasTiss()->GuiasSpSadt());

  auto solicitante = guia->DadosSolicitante();
  EXPECT_EQ(ClassOf(solicitante), unit + ".TDadosSolicitante");
  auto contratado = solicitante->ContratadoSolicitante();
  EXPECT_EQ(ClassOf(contratado), unit + ".TContratadoSolicitanteDados");
  EXPECT_EQ(contratado->Cpf().Value(), "11144477735");
  EXPECT_EQ(contratado->Nome().Value(), "Clinica Sol");
  // The requester's name is read through the contracted block but lives in dadosSolicitante,
  // beside that block rather than inside it.
  EXPECT_EQ(contratado->Nome().GetNode()->Parent()->LocalName(), "dadosSolicitante");
  EXPECT_EQ(ClassOf(solicitante->ProfissionalSolicitante()), unit + ".TProfissionalDados");
  // The professional here is the unit's own class, unlike the consultation one, which is
  // v3_00_00's.
  EXPECT_EQ(solicitante->ProfissionalSolicitante()->NumeroConselho().Value(), "54321");

  auto executante = guia->DadosExecutante();
  EXPECT_EQ(ClassOf(executante), unit + ".TDadosExecutante");
  EXPECT_EQ(ClassOf(executante->ContratadoExecutante()), unit + ".TContratadoDados");
  EXPECT_EQ(executante->ContratadoExecutante()->CodigoPrestadorNaOperadora().Value(), "EX-402");
  // The executor's contracted block reads a code but has no name element.
  EXPECT_FALSE(executante->ContratadoExecutante()->Nome().HasNode());
  EXPECT_EQ(executante->CNES().Value(), "7654321");

  auto atendimento = guia->DadosAtendimento();
  EXPECT_EQ(ClassOf(atendimento), unit + ".TDadosAtendimento");
  EXPECT_EQ(atendimento->TipoAtendimento().Value(), "04");
  EXPECT_EQ(atendimento->TipoConsulta().Value(), "2");
  EXPECT_FALSE(atendimento->MotivoEncerramento().HasNode());
  EXPECT_EQ(atendimento->RegimeAtendimento().Value(), "02");
  EXPECT_EQ(atendimento->SaudeOcupacional().Value(), "03");
}

TEST_P(Versoes4, SpSadtItemsAreNumberedAndTheirExpenseLinksToThem) {
  Bound b = Bind("sp_sadt");
  auto guia = First(b.GuiasTiss()->GuiasSpSadt());
  auto procedimentos = guia->ProcedimentosExecutados();
  EXPECT_EQ(ClassOf(procedimentos), unit + ".TProcedimentosExecutados");
  EXPECT_EQ(procedimentos->Count(), 1);
  // The procedures total is 200.00, and with the 30.50 of materials it gives the form total of
  // 230.50.
  EXPECT_DOUBLE_EQ(procedimentos->TotalProcedimentos(), 200.00);
  auto procedimento = procedimentos->GetProcedimento(0);
  EXPECT_EQ(ClassOf(procedimento), unit + ".TProcedimento");
  EXPECT_EQ(procedimento->SequencialItem().Value(), 1);
  EXPECT_EQ(procedimento->HoraInicial().Value(), "08:30:00");
  EXPECT_DOUBLE_EQ(procedimento->QuantidadeExecutada().Value(), 2);
  EXPECT_EQ(procedimento->Procedimento()->CodigoProcedimento().Value(), "40301010");
  auto equipe = First(procedimento->Equipe());
  EXPECT_EQ(ClassOf(equipe), unit + ".TEquipe");
  // The team member's CPF is read through the code block.
  EXPECT_EQ(equipe->CodigoProfissional()->CpfContratado().Value(), "11144477735");

  auto despesas = guia->OutrasDespesas();
  EXPECT_EQ(ClassOf(despesas), unit + ".TOutrasDespesas");
  EXPECT_DOUBLE_EQ(despesas->TotalMateriais(), 30.50);
  auto despesa = despesas->GetDespesa(0);
  EXPECT_EQ(ClassOf(despesa), unit + ".TDespesa");
  // The expense is item 2, and ItemVinculado points back to procedure item 1.
  EXPECT_EQ(despesa->SequencialItem().Value(), 2);
  EXPECT_EQ(despesa->ItemVinculado().Value(), 1);
  EXPECT_EQ(ClassOf(despesa->DespesaExecutada()), unit + ".TDespesaExecutada");
  EXPECT_EQ(despesa->DespesaExecutada()->DescricaoProcedimento().Value(), "Seringa");
}

TEST_P(Versoes4, SummaryExecutorIsTheSpSadtBlockAndItsTeamIsReadThroughTheWrapper) {
  Bound b = Bind("resumo_internacao");
  auto guia = First(b.GuiasTiss()->GuiasResumoInternacao());
  EXPECT_EQ(ClassOf(guia->DadosBeneficiario()), unit + ".TDadosBeneficiario");
  EXPECT_EQ(guia->DadosBeneficiario()->NumeroCarteira().Value(), "0403");
  auto executante = guia->DadosExecutante();
  EXPECT_EQ(ClassOf(executante), unit + ".TDadosExecutante");
  // The summary executor is bound by the same TDadosExecutante class as the SP/SADT form.
  EXPECT_EQ(executante->ContratadoExecutante()->Cnpj().Value(), "11222333000181");
  EXPECT_EQ(executante->CNES().Value(), "2345678");
  EXPECT_EQ(guia->DadosInternacao()->CaraterAtendimento().Value(), "2");

  auto procedimento = guia->ProcedimentosExecutados()->GetProcedimento(0);
  EXPECT_EQ(ClassOf(procedimento), unit + ".TProcedimentoInternacao");
  EXPECT_EQ(procedimento->SequencialItem().Value(), 1);
  auto equipe = First(procedimento->Equipe());
  // The team is read through the TIdentificacaoEquipe wrapper, whose code block holds "M-9".
  EXPECT_EQ(ClassOf(equipe), unit + ".TIdentificacaoEquipe");
  EXPECT_EQ(equipe->NomeProfissional().Value(), "Dr Davi Melo");
  EXPECT_EQ(equipe->CodigoProfissional()->CodigoPrestadorNaOperadora().Value(), "M-9");
}

TEST_P(Versoes4, FeesFormReadsItsReworkedBlocksAndTheCharacterOfAttendanceOnlyIn4_03_00) {
  Bound b = Bind("honorarios");
  auto guia = First(b.GuiasTiss()->GuiasHonorarios());
  auto beneficiario = guia->DadosBeneficiario();
  EXPECT_EQ(ClassOf(beneficiario), unit + ".TDadosBeneficiarioHonorarios");
  EXPECT_EQ(beneficiario->NumeroCarteira().Value(), "0404");
  EXPECT_EQ(beneficiario->AtendimentoRN().Value(), "N");
  EXPECT_FALSE(beneficiario->NomeBeneficiario().HasNode());

  auto executante = guia->ContratadoExecutante();
  EXPECT_EQ(ClassOf(executante), unit + ".TContratadoExecutanteHonorarios");
  EXPECT_EQ(executante->CodigoPrestadorNaOperadora().Value(), "EX-404");
  EXPECT_FALSE(executante->Nome().HasNode());
  EXPECT_EQ(executante->CNES().Value(), "1234567");
  EXPECT_EQ(guia->LocalContratado()->CodigoPrestadorNaOperadora().Value(), "HL-1");

  auto internacao = guia->DadosInternacao();
  EXPECT_EQ(internacao->DataInicioFaturamento().Value(), xml::EncodeDate(2023, 4, 2));
  EXPECT_EQ(internacao->DataFimFaturamento().Value(), xml::EncodeDate(2023, 4, 5));
  // Only 4.03.00 binds the hospitalisation data with its own class. Earlier versions reuse the
  // 3.01.00 class, which does not register caraterAtendimento.
  if (versao == "4.03.00") {
    EXPECT_EQ(ClassOf(internacao), "v4_03_00.TDadosInternacaoHonorarios");
    EXPECT_TRUE(internacao->CaraterAtendimento().HasNode());
    EXPECT_EQ(internacao->CaraterAtendimento().Value(), "1");
  } else {
    EXPECT_EQ(ClassOf(internacao), "v3_01_00.TDadosInternacaoHonorarios");
    // Before 4.03.00 the 4.01.00 fixture holds no caraterAtendimento, so HasNode false here also
    // agrees with the file.
    EXPECT_FALSE(internacao->CaraterAtendimento().HasNode());
  }

  auto procedimento = guia->ProcedimentosRealizados()->GetProcedimento(0);
  EXPECT_EQ(ClassOf(procedimento), unit + ".TProcedimentoHonorarios");
  EXPECT_EQ(procedimento->SequencialItem().Value(), 1);
  auto profissional = First(procedimento->Equipe());
  EXPECT_EQ(ClassOf(profissional), unit + ".TEquipeHonorarios");
  // The team member's code is read through its code block.
  EXPECT_EQ(profissional->CodigoProfissional()->CodigoPrestadorNaOperadora().Value(), "M-9");
  EXPECT_EQ(profissional->CBOS().Value(), "225125");
}

TEST_P(Versoes4, DentalBeneficiaryReadsPlanAndCompanyFromTheFormAndHasNoPhoneOrHolder) {
  Bound b = Bind("odonto");
  auto guia = First(b.GuiasTiss()->GuiasOdonto());
  auto beneficiario = guia->DadosBeneficiario();
  EXPECT_EQ(ClassOf(beneficiario), unit + ".TDadosBeneficiarioOdonto");
  EXPECT_EQ(beneficiario->NumeroCarteira().Value(), "0405");
  // Plan and company are read through the beneficiary although, as the write test below shows,
  // nomeEmpresa lives in the form beside planoBeneficiario.
  EXPECT_EQ(beneficiario->Plano().Value(), "Plano Dente");
  EXPECT_EQ(beneficiario->NomeEmpresa().Value(), "Empresa Sorriso");
  EXPECT_FALSE(beneficiario->NomeBeneficiario().HasNode());
  // These elements are absent and also not registered; the tests below show that Value raises for
  // them.
  EXPECT_FALSE(beneficiario->NumeroTelefone().HasNode());
  EXPECT_FALSE(beneficiario->NomeTitular().HasNode());

  auto responsaveis = guia->ProfissionaisResponsaveis();
  EXPECT_EQ(ClassOf(responsaveis), unit + ".TDadosProfissionaisResponsaveis");
  EXPECT_EQ(responsaveis->NomeProfissionalSolicitante().Value(), "Dra Eva Cruz");
  EXPECT_EQ(responsaveis->CodigoProfissionalExecutante().Value(), "OD-7");
  EXPECT_FALSE(responsaveis->NomeProfissionalExecutante().HasNode());
  EXPECT_EQ(responsaveis->CroExecutante().Value(), "CRO-123");
  // The second executor's name and CBOS are separate fields of the responsible-professionals
  // block.
  EXPECT_EQ(responsaveis->NomeProfissionalExecutante2().Value(), "Dr Ivo Pinto");
  EXPECT_EQ(responsaveis->CbosExecutante2().Value(), "223208");

  auto procedimento = First(guia->ProcedimentosExecutados());
  EXPECT_EQ(ClassOf(procedimento), unit + ".TProcedimentoOdonto");
  EXPECT_EQ(procedimento->SequencialItem().Value(), 1);
  EXPECT_EQ(procedimento->DenteRegiao()->CodigoDente().Value(), "11");
  EXPECT_EQ(ClassOf(procedimento->DenteRegiao()), unit + ".TDenteRegiao");
  EXPECT_TRUE(procedimento->Autorizado().Value());
  // The franchise value is absent from the fixture.
  EXPECT_FALSE(procedimento->ValorFanquia().HasNode());
}

// Every value read above comes from an element the file has, and absent ones are only tested: the
// bound file writes back as it was read, with no element added.
TEST_P(Versoes4, ReadingEveryFormLeavesTheFileAsItWas) {
  // Every kind is read, including the fees lote that 4.03.00 swaps in.
  for (const char* kind : kKinds) {
    SCOPED_TRACE(kind);
    const std::string text = LoteText(FixtureOf(kind, versao), versao);
    // The reference is the same text parsed and written by the same writer, so only changes made
    // by binding can make the two differ.
    const std::string before = xml::TXmlMappingWriter().Write(xml::TXml::Create(text)->DocumentNode());
    Bound b = BindText(text);
    for (const auto& guia : b.LoteGuias()->Guias()) {
      // Results are discarded: the calls only walk each form's reads before the written text is
      // compared.
      guia->NumeroGuia();
      guia->ValorTotalGuia();
    }
    // The whole tree is streamed into the failure message to show where a '?' appears.
    EXPECT_EQ(b.Tree().find('?'), std::string::npos) << b.Tree();
    EXPECT_EQ(b.Written(), before);
  }
}

// The 4.01.00 lotes are valid messages of every version of the family once relabelled; the fees lote
// of 4.03.00 is the one that adds the character of attendance.
TEST(Versoes4Fixtures, AreValidAgainstTheSchemaOfEachVersion) {
  // Five versions times five kinds make 25 checks. For 4.03.00 the fees check uses that version's
  // own fixture, as chosen by FixtureOf.
  for (const char* versao : kVersoes4) {
    auto schemas = xml::TXmlSchemaCollection::Create();
    // UnitOf(versao).substr(1) turns "4.00.01" into "4_00_01", naming tissV4_00_01.xsd.
    schemas->Add(std::string(QUELVAR_SHARED_DIR) + "/tiss-schemas/tissV" + UnitOf(versao).substr(1) + ".xsd");
    for (const char* kind : kKinds) {
      std::string errors;
      for (const auto& e : schemas->Validate(LoteText(FixtureOf(kind, versao), versao)))
        errors += std::to_string(e.Line) + ": " + e.Reason + "\n";
      // Every error line is gathered and labelled with the version and kind, so one failure shows
      // them all.
      EXPECT_EQ(errors, "") << versao << " " << kind;
    }
  }
}

// The schema's elements that no content model registers are left to the schema check: asking a
// binding for them is a caller's mistake.
TEST_P(Versoes4, ElementsNoContentModelRegistersAreNotReadable) {
  Bound b = Bind("consulta");
  // The cast reaches the generic binding so elements can be asked for by name, bypassing the form
  // interface.
  auto guia = std::dynamic_pointer_cast<xml::TXmlBinding>(First(b.GuiasTiss()->GuiasConsulta()));
  ASSERT_NE(guia, nullptr);
  // These elements are in the schema but not in the form's content model, so BindingNode refuses
  // them with the element name and the form's name in the message.
  for (const char* name : {"ans:ausenciaCodValidacao", "ans:codValidacao", "ans:assinaturaDigitalGuia"})
    EXPECT_EQ(Raised<xml::EBindingException>([&] { guia->BindingNode<std::string>(name); }),
              std::string("Node \"") + name + "\" of \"guiaConsulta\" not registered")
        << name;
  // The beneficiary block refuses its unregistered elements in the same way, naming itself.
  auto beneficiario = std::dynamic_pointer_cast<xml::TXmlBinding>(guia->Binding("ans:dadosBeneficiario"));
  EXPECT_EQ(Raised<xml::EBindingException>([&] { beneficiario->BindingNode<std::string>("ans:tipoIdent"); }),
            "Node \"ans:tipoIdent\" of \"dadosBeneficiario\" not registered");
}

// ---- blocks read through the enclosing element, and operations the version lacks ----------------

const std::string kDentalForm =
    "<ans:guiaOdonto><ans:registroANS>1</ans:registroANS><ans:numeroGuiaPrestador>O-1</ans:numeroGuiaPrestador>"
    "<ans:dadosBeneficiario><ans:numeroCarteira>7</ans:numeroCarteira><ans:atendimentoRN>N</ans:atendimentoRN>"
    "<ans:nomeBeneficiario>Fora do esquema</ans:nomeBeneficiario><ans:numeroCNS>123</ans:numeroCNS>"
    "</ans:dadosBeneficiario>"
    "<ans:planoBeneficiario>Plano</ans:planoBeneficiario><ans:numeroTelefone>1199</ans:numeroTelefone>"
    "<ans:nomeTitular>Titular</ans:nomeTitular>"
    "<ans:dadosProfissionaisResponsaveis><ans:codigoProfExec>7</ans:codigoProfExec>"
    "<ans:nomeProfExec>Fora</ans:nomeProfExec><ans:croExec>1</ans:croExec></ans:dadosProfissionaisResponsaveis>"
    "<ans:valorTotalProc>1.00</ans:valorTotalProc></ans:guiaOdonto>";

TEST_P(Versoes4, DroppedElementsAreNotReadEvenWhenTheFileStillHoldsThem) {
  // The dental form still holds elements that these versions dropped: nomeBeneficiario and
  // numeroCNS inside the beneficiary block, numeroTelefone and nomeTitular in the form, and
  // nomeProfExec among the responsible professionals.
  Bound b = BindText(Lote(versao, kDentalForm));
  auto guia = First(b.GuiasTiss()->GuiasOdonto());
  auto beneficiario = guia->DadosBeneficiario();
  EXPECT_EQ(beneficiario->NumeroCarteira().Value(), "7");
  // The element is in the file, but the binding does not reach it, so HasNode is false.
  EXPECT_FALSE(beneficiario->NomeBeneficiario().HasNode());
  // ValueOrDefault answers "" where Value raises, as the next test shows.
  EXPECT_EQ(beneficiario->NomeBeneficiario().ValueOrDefault(), "");
  EXPECT_FALSE(beneficiario->NumeroCNS().HasNode());
  EXPECT_FALSE(beneficiario->NumeroTelefone().HasNode());
  EXPECT_FALSE(beneficiario->NomeTitular().HasNode());
  EXPECT_FALSE(guia->ProfissionaisResponsaveis()->NomeProfissionalExecutante().HasNode());
  // A registered sibling in the same block still reads normally.
  EXPECT_EQ(guia->ProfissionaisResponsaveis()->CroExecutante().Value(), "1");
}

TEST_P(Versoes4, AnOperationTheVersionLacksRaisesOnValueAndOnWriteNamingItself) {
  Bound b = BindText(Lote(versao, kDentalForm));
  auto guia = First(b.GuiasTiss()->GuiasOdonto());
  // Snapshot of the tree before the refused reads and writes; the final check shows that no
  // element was created.
  const std::string tree = b.Tree();
  struct Case {
    const char* name;
    // Each case builds the binding afresh on every call, so each Value or SetValue starts from the
    // form.
    std::function<xml::Node<std::string>()> node;
  } cases[] = {
      {"NomeBeneficiario", [&] { return guia->DadosBeneficiario()->NomeBeneficiario(); }},
      {"NumeroCNS", [&] { return guia->DadosBeneficiario()->NumeroCNS(); }},
      {"NumeroTelefone", [&] { return guia->DadosBeneficiario()->NumeroTelefone(); }},
      {"NomeTitular", [&] { return guia->DadosBeneficiario()->NomeTitular(); }},
      {"NomeProfissionalExecutante", [&] { return guia->ProfissionaisResponsaveis()->NomeProfissionalExecutante(); }},
  };
  for (const Case& c : cases) {
    // The message names the interface operation, not the XML element: for example "NumeroCNS", not
    // numeroCNS.
    const std::string expected = std::string("Binding \"") + c.name + "\" not exists.";
    EXPECT_EQ(Raised<xml::EInexistentBinding>([&] { c.node().Value(); }), expected);
    EXPECT_EQ(Raised<xml::EInexistentBinding>([&] { c.node().SetValue("x"); }), expected);
  }
  EXPECT_EQ(b.Tree(), tree);
}

TEST_P(Versoes4, DentalCompanyWrittenThroughTheBeneficiaryLandsInTheFormAfterThePlan) {
  Bound b = BindText(Lote(versao, kDentalForm));
  auto guia = First(b.GuiasTiss()->GuiasOdonto());
  EXPECT_EQ(guia->DadosBeneficiario()->Plano().Value(), "Plano");
  // This file has no nomeEmpresa, so the write below creates it.
  EXPECT_FALSE(guia->DadosBeneficiario()->NomeEmpresa().HasNode());
  guia->DadosBeneficiario()->NomeEmpresa().SetValue("Empresa");
  // The company is placed in the form right after planoBeneficiario and before numeroTelefone,
  // even though the file still holds the dropped elements.
  EXPECT_EQ(Children(guia->Node()),
            "registroANS numeroGuiaPrestador dadosBeneficiario planoBeneficiario nomeEmpresa numeroTelefone "
            "nomeTitular dadosProfissionaisResponsaveis valorTotalProc");
  // The beneficiary block is left untouched, and its dropped elements are still there.
  EXPECT_EQ(Children(guia->DadosBeneficiario()->Node()), "numeroCarteira atendimentoRN nomeBeneficiario numeroCNS");
}

TEST_P(Versoes4, RequesterNameWrittenThroughItsBlockLandsBesideTheBlock) {
  // A requester block with a code but no name.
  Bound b = BindText(Lote(versao,
                          "<ans:guiaSP-SADT><ans:dadosSolicitante><ans:contratadoSolicitante>"
                          "<ans:codigoPrestadorNaOperadora>S-1</ans:codigoPrestadorNaOperadora>"
                          "</ans:contratadoSolicitante><ans:profissionalSolicitante>"
                          "<ans:conselhoProfissional>06</ans:conselhoProfissional></ans:profissionalSolicitante>"
                          "</ans:dadosSolicitante></ans:guiaSP-SADT>"));
  auto solicitante = First(b.GuiasTiss()->GuiasSpSadt())->DadosSolicitante();
  auto contratado = solicitante->ContratadoSolicitante();
  EXPECT_EQ(contratado->CodigoPrestadorNaOperadora().Value(), "S-1");
  EXPECT_FALSE(contratado->Nome().HasNode());
  contratado->Nome().SetValue("Clinica Nova");
  // The name is created in dadosSolicitante, between contratadoSolicitante and
  // profissionalSolicitante.
  EXPECT_EQ(Children(solicitante->Node()), "contratadoSolicitante nomeContratadoSolicitante profissionalSolicitante");
  // The contracted block itself still holds only its code.
  EXPECT_EQ(Children(contratado->Node()), "codigoPrestadorNaOperadora");
  EXPECT_EQ(contratado->Nome().Value(), "Clinica Nova");
}

// A block missing from its form is a binding over no element; its parent reads still reach the
// enclosing element.
TEST_P(Versoes4, AMissingBlockAnswersWithoutElementsAndStillReadsThroughItsParent) {
  // The requester's name is present but its contracted block is missing, and there is no executor
  // or attendance block.
  Bound b = BindText(Lote(versao,
                          "<ans:guiaSP-SADT><ans:dadosSolicitante>"
                          "<ans:nomeContratadoSolicitante>Sem bloco</ans:nomeContratadoSolicitante>"
                          "</ans:dadosSolicitante></ans:guiaSP-SADT>"));
  auto guia = First(b.GuiasTiss()->GuiasSpSadt());
  auto contratado = guia->DadosSolicitante()->ContratadoSolicitante();
  EXPECT_FALSE(contratado->HasNode());
  EXPECT_FALSE(contratado->Cpf().HasNode());
  // Although the block binds no element, Nome still reads the name from the enclosing
  // dadosSolicitante.
  EXPECT_EQ(contratado->Nome().Value(), "Sem bloco");
  EXPECT_FALSE(guia->DadosExecutante()->HasNode());
  // A child of a missing block is also a binding over no element, and asking for it does not
  // raise.
  EXPECT_FALSE(guia->DadosExecutante()->ContratadoExecutante()->HasNode());
  // A field of a missing block answers HasNode false as well.
  EXPECT_FALSE(guia->DadosAtendimento()->RegimeAtendimento().HasNode());
}

// These versions bind message files only: a monitoring file that declares one of them is refused
// by its root with the root's own version text.
TEST_P(Versoes4, AMonitoringFileOfTheVersionIsNotImplemented) {
  // A monitoring header that declares this instance's version text.
  const std::string text = "<ans:mensagemEnvioANS" + kNs +
                           "><ans:cabecalho><ans:identificacaoTransacao><ans:tipoTransacao>MONITORAMENTO"
                           "</ans:tipoTransacao></ans:identificacaoTransacao><ans:versaoPadrao>" +
                           versao + "</ans:versaoPadrao></ans:cabecalho></ans:mensagemEnvioANS>";
  EXPECT_EQ(Raised<ETissMessageNotImplemented>(
                [&] { TArquivoTissFactory().GetNewArquivoTiss(xml::TXml::Create(text)); }),
            "Tipo de arquivo TISS não implementado na versão " + versao + " do TISS.");
}

// ---- the units: one class set per version, each derived class on the namesake before it ----------

TEST(Versoes4Units, DerivedClassesDescendFromThePreviousVersionAndTheReworkedOnesFromNone) {
  // The five 4.x units in version order. Each one's derived classes extend the unit before it.
  const TBindingUnit* units[] = {&v4_00_00::kUnit, &v4_00_01::kUnit, &v4_01_00::kUnit, &v4_02_00::kUnit,
                                 &v4_03_00::kUnit};
  // Classes expected to derive from the namesake of the previous unit.
  const char* const derived[] = {"TPrestadorParaOperadora", "TLoteGuias",        "TGuiasTiss",
                                 "TGuiaConsulta",           "TGuiaSpSadt",       "TGuiaResumoInternacao",
                                 "TGuiaHonorarios",         "TGuiaOdonto",       "TCabecalhoMensagemTiss",
                                 "TOperadoraParaPrestador", "TIdentificacaoEquipe", "TProcedimentoIdentificacao",
                                 "TEquipe",                 "TEquipeHonorarios", "TDenteRegiao",
                                 "TDespesaExecutada",       "TProcedimentoConsulta"};
  // Classes expected to have only xml. and tiss. bases. The reworked blocks share no version
  // unit's class.
  const char* const afresh[] = {"TDadosBeneficiario",         "TDadosBeneficiarioHonorarios",
                                "TDadosBeneficiarioOdonto",   "TDadosSolicitante",
                                "TContratadoSolicitanteDados", "TContratadoDados",
                                "TContratadoExecutanteConsulta", "TContratadoExecutanteHonorarios",
                                "TDadosExecutante",           "TProfissionalDados",
                                "TDadosProfissionaisResponsaveis", "TDadosAtendimento",
                                "TDadosAtendimentoConsulta",  "TProcedimento",
                                "TProcedimentoInternacao",    "TProcedimentoHonorarios",
                                "TProcedimentoOdonto",        "TDespesa",
                                "TEpilogo",                   "TMensagemTiss"};
  // The first 4.x unit, 4.00.00, derives its classes from the 3.05.00 namesakes.
  std::string previous = "v3_05_00";
  for (const TBindingUnit* unit : units) {
    const std::string name = UnitOf(unit->Root->GetVersao());
    SCOPED_TRACE(name);
    // 4.03.00 registers one class more than the other four units.
    EXPECT_EQ(unit->Classes.size(), name == "v4_03_00" ? 42u : 41u);
    for (const xml::TXmlBindingClass* c : unit->Classes)
      EXPECT_EQ(xml::TXmlBindingClassRegistry::Find(c->Name), c) << c->Name;
    for (const char* cls : derived) {
      const auto* own = xml::TXmlBindingClassRegistry::Find(name + "." + cls);
      ASSERT_NE(own, nullptr) << cls;
      ASSERT_NE(own->Parent, nullptr) << cls;
      // For example, "v4_00_01.TGuiaOdonto" must derive from "v4_00_00.TGuiaOdonto", and
      // "v4_00_00.TGuiaOdonto" from "v3_05_00.TGuiaOdonto".
      EXPECT_EQ(std::string(own->Parent->Name), previous + "." + cls);
    }
    for (const char* cls : afresh) {
      const auto* own = xml::TXmlBindingClassRegistry::Find(name + "." + cls);
      ASSERT_NE(own, nullptr) << cls;
      // Only the framework's and the TISS core's bases above it, no class of a version unit.
      for (const auto* p = own->Parent; p; p = p->Parent) {
        const std::string parent = p->Name;
        EXPECT_TRUE(parent.rfind("xml.", 0) == 0 || parent.rfind("tiss.", 0) == 0) << cls << " derives from " << parent;
      }
    }
    // The unit just checked becomes the expected parent prefix for the next one.
    previous = name;
  }
}

}  // namespace
}  // namespace vexo::tiss
