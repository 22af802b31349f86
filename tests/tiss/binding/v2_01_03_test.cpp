// The 2.01.03 unit: message, batch, the five forms and their blocks, procedures, expenses and totals.
#include "tiss/binding/v2_01_03/v2_01_03.h"

#include <gtest/gtest.h>

#include "tiss/core/exceptions.h"
#include "v2_fixtures.h"
#include "xml/exceptions.h"
#include "xml/schema.h"
#include "xml/utils.h"

namespace vexo::tiss {
namespace {

using namespace testing;

// Version text handed to Lote2 for the inline batches and compared with the bound file's version.
const char* const kVersao = "2.01.03";

// Returns the batch's single form as interface I. It records a failure when the batch holds other
// than one form, and it gives null when the batch is empty or the form does not offer I.
template <class I>
std::shared_ptr<I> OnlyGuia(const Bound& b) {
  auto guias = b.LoteGuias()->Guias();
  EXPECT_EQ(guias.size(), 1u);
  return guias.empty() ? nullptr : std::dynamic_pointer_cast<I>(guias.front());
}

// The one form of a batch written inline.
template <class I>
std::shared_ptr<I> Guia(Bound& b, const std::string& guia) {
  // Rebinding b replaces its previous document. The returned form therefore belongs to the new
  // batch, and b must outlive its use.
  b = BindText(Lote2(kVersao, guia));
  return OnlyGuia<I>(b);
}

// Loads one schema from the shared tiss-schemas directory and validates the text. Each error is
// joined as "line: reason" on its own line, so an empty string means the text is valid.
std::string ErrorsAgainst(const std::string& schema, const std::string& text) {
  auto schemas = xml::TXmlSchemaCollection::Create();
  schemas->Add(std::string(QUELVAR_SHARED_DIR) + "/tiss-schemas/" + schema);
  std::string errors;
  for (const auto& e : schemas->Validate(text)) errors += std::to_string(e.Line) + ": " + e.Reason + "\n";
  return errors;
}

TEST(V2_01_03Fixtures, FormsAreValidAgainstTheSchema) {
  // Only these two fixtures are checked against the schema. The other fixtures and the inline
  // forms below are bound without validation.
  for (const char* fixture : {"v2_01_03/guia_consulta.xml", "v2_01_03/guia_sp_sadt.xml"})
    EXPECT_EQ(ErrorsAgainst("tissV2_01_03.xsd", Fixture2(fixture)), "") << fixture;
}

// ---- message ---------------------------------------------------------------------------------------

TEST(V2_01_03Mensagem, BindsWithTheUnitsMessageClass) {
  Bound b = BindText(Fixture2("v2_01_03/guia_consulta.xml"));
  // The message binds with the 2.01.03 message class, so its type name carries the unit prefix.
  EXPECT_EQ(ClassOf(b.arquivo), "v2_01_03.TMensagemTiss");
  EXPECT_EQ(b.arquivo->TipoArquivo(), taMensagemTISS);
  EXPECT_EQ(b.arquivo->Versao(), "2.01.03");
  // The header's own version element agrees with the file's version.
  EXPECT_EQ(b.mensagem->Cabecalho()->Versao().Value(), "2.01.03");
  EXPECT_EQ(b.arquivo->Hash().Value(), "0123456789abcdef0123456789abcdef");
  // The unit's root class uses the ans prefix, which every inline text below writes.
  EXPECT_EQ(v2_01_03::kTArquivoTissV2_01_03.GetNamespace(), "ans");
}

TEST(V2_01_03Mensagem, HeaderReadsTransactionOriginAndDestination) {
  Bound b = BindText(Fixture2("v2_01_03/guia_consulta.xml"));
  auto cabecalho = b.mensagem->Cabecalho();
  auto transacao = cabecalho->IdentificacaoTransacao();
  EXPECT_EQ(transacao->TipoTransacao().Value(), "ENVIO_LOTE_GUIAS");
  EXPECT_EQ(transacao->SequencialTransacao().Value(), "1");
  // Date and time as written, not converted.
  EXPECT_EQ(transacao->DataRegistroTransacao().Value(), "14/03/2011");
  EXPECT_EQ(transacao->HoraRegistroTransacao().Value(), "10:20");
  // Snapshot of the tree before the origin and destination are read. The last check shows that
  // asking whether absent parts exist adds nothing to the tree.
  const std::string tree = b.Tree();
  EXPECT_EQ(cabecalho->Origem()->IdentificacaoPrestador()->CNPJ().Value(), "11222333000181");
  // The origin identifies a provider and has no ANS registration. The destination is the reverse,
  // so each side's unused alternative answers absent.
  EXPECT_FALSE(cabecalho->Origem()->RegistroANS().HasNode());
  EXPECT_FALSE(cabecalho->Destino()->IdentificacaoPrestador()->HasNode());
  EXPECT_EQ(cabecalho->Destino()->RegistroANS().Value(), "123456");
  EXPECT_EQ(b.Tree(), tree);
}

TEST(V2_01_03Mensagem, MessageFromTheOperatorAndTheBatchReadBelowIt) {
  Bound b = BindText(Mensagem(kVersao,
                              "<ans:operadoraParaPrestador><ans:protocoloRecebimento/></ans:operadoraParaPrestador>"
                              "<ans:epilogo><ans:hash>x</ans:hash></ans:epilogo>"));
  // Written text before the reads. The implicit elements inserted below must leave the output
  // unchanged.
  const std::string written = b.Written();
  EXPECT_TRUE(b.mensagem->OperadoraParaPrestador()->HasNode());
  EXPECT_FALSE(b.mensagem->PrestadorParaOperadora()->HasNode());
  EXPECT_EQ(Children(b.mensagem->Node()), "cabecalho operadoraParaPrestador epilogo");
  // Reading the batch's forms inserts the empty chain down to the list, implicit.
  EXPECT_EQ(b.LoteGuias()->QtdGuias(), 0);
  EXPECT_EQ(Children(b.mensagem->Node()), "cabecalho operadoraParaPrestador prestadorParaOperadora? epilogo");
  // The chain ends with an implicit guiaFaturamento inside guiasTISS.
  EXPECT_EQ(Children(b.GuiasTiss()->Node()), "guiaFaturamento?");
  // Implicit nodes do not appear in the written text, so it equals the text written before the
  // reads.
  EXPECT_EQ(b.Written(), written);
}

TEST(V2_01_03Mensagem, HeaderBlockIsOneBindingReadWithoutInsertingUntilReadBelow) {
  Bound b = BindWithRoot("<ans:mensagemTISS" + kNs + "><ans:epilogo/></ans:mensagemTISS>", kVersao);
  auto cabecalho = b.mensagem->Cabecalho();
  // The header has no element, yet a binding is returned. The same object comes back on the next
  // call.
  EXPECT_FALSE(cabecalho->HasNode());
  EXPECT_EQ(b.mensagem->Cabecalho(), cabecalho);
  EXPECT_EQ(Children(b.mensagem->Node()), "epilogo");
  auto versao = cabecalho->Versao();
  // Asking the absent header for its version inserts the header implicit, while the version stays
  // absent. ValueOrDefault answers the empty string without raising.
  EXPECT_FALSE(versao.HasNode());
  EXPECT_EQ(versao.ValueOrDefault(), "");
  EXPECT_EQ(Children(b.mensagem->Node()), "cabecalho? epilogo");
  // Setting a value makes the implicit chain real: the header becomes an ans:cabecalho element,
  // placed first in the message and before epilogo.
  versao.SetValue("2.01.03");
  EXPECT_EQ(b.mensagem->Cabecalho()->Versao().Value(), "2.01.03");
  EXPECT_EQ(b.mensagem->Node()->ChildNodes()[0]->Name(), "ans:cabecalho");
}

TEST(V2_01_03Mensagem, HashCreatedInTheEpilogueBearsThePrefix) {
  Bound b = BindText(Mensagem(kVersao, "<ans:epilogo/>"));
  // The epilogue is written empty, so setting the hash creates the element, and it carries the
  // unit's ans prefix.
  b.mensagem->Epilogo()->Hash().SetValue("abc");
  EXPECT_EQ(b.mensagem->Epilogo()->Node()->ChildNodes()[0]->Name(), "ans:hash");
}

TEST(V2_01_03Lote, ThreeSpSadtFormsMakeAnSpSadtBatch) {
  const std::string sadt = "<ans:guiaSP_SADT/>";
  // Three SP/SADT forms and no other kind.
  Bound b = BindText(Lote2(kVersao, sadt + sadt + sadt));
  auto guias = b.GuiasTiss();
  EXPECT_EQ(guias->GuiasSpSadt()->Count(), 3);
  EXPECT_EQ(guias->GuiasConsulta()->Count(), 0);
  EXPECT_EQ(guias->GuiasResumoInternacao()->Count(), 0);
  EXPECT_EQ(guias->GuiasHonorarios()->Count(), 0);
  EXPECT_EQ(guias->GuiasOdonto()->Count(), 0);
  // The batch type follows the forms it holds: three SP/SADT forms give tgSPSADT.
  EXPECT_EQ(b.LoteGuias()->TipoGuia(), tgSPSADT);
  EXPECT_EQ(b.LoteGuias()->NumeroLote().Value(), "7");
}

// ---- the five forms ----------------------------------------------------------------------------------

TEST(V2_01_03Guias, FiveKindsReadTheirNumberAndTotalAndLeaveTheFileAsItWas) {
  const std::string text = Fixture2("v2_01_03/lote_cinco_tipos.xml");
  Bound b = BindText(text);
  // Snapshot of the tree to show that reading number and total of each form inserts nothing.
  const std::string tree = b.Tree();
  // One row per form in document order, holding the kind, the number and the total as the form
  // reports them.
  struct Row {
    TEnumTipoGuia tipo;
    std::string numero;
    double total;
  };
  std::vector<Row> rows;
  for (const auto& guia : b.LoteGuias()->Guias())
    rows.push_back({guia->TipoGuia(), guia->NumeroGuia(), guia->ValorTotalGuia()});
  ASSERT_EQ(rows.size(), 5u);
  // Consultation forms total zero in this unit. The other four totals come from their own forms.
  const Row expected[] = {{tgConsulta, "1001", 0.0},
                          {tgSPSADT, "2002", 150.75},
                          {tgResumoInternacao, "3003", 1200.5},
                          {tgHonorarios, "4004", 300.0},
                          {tgOdonto, "5005", 80.0}};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].tipo, expected[i].tipo) << i;
    EXPECT_EQ(rows[i].numero, expected[i].numero) << i;
    EXPECT_DOUBLE_EQ(rows[i].total, expected[i].total) << i;
  }
  // The batch total 1731.25 equals 0 + 150.75 + 1200.5 + 300 + 80, the five form totals above.
  EXPECT_DOUBLE_EQ(b.LoteGuias()->ValorTotal(), 1731.25);
  EXPECT_EQ(b.Tree(), tree);
  // Written back indented, the file is its own text again.
  std::string written = Replaced(xml::TXmlMappingWriter().Write(b.xml->DocumentNode(), true), "\r\n", "\n") + "\n";
  EXPECT_EQ(written, text);
}

TEST(V2_01_03Guias, NumberAndTotalOfAFormWithoutThemInsertNothing) {
  // The dental form is guarded like the others: its header and its procedures block are tested
  // before they are read.
  const char* const guias[] = {
      "<ans:guiaConsulta><ans:identificacaoGuia/><ans:dadosAtendimento><ans:procedimento/></ans:dadosAtendimento>"
      "</ans:guiaConsulta>",
      "<ans:guiaConsulta><ans:observacao>x</ans:observacao></ans:guiaConsulta>",
      "<ans:guiaSP_SADT><ans:identificacaoGuiaSADTSP/><ans:valorTotal/></ans:guiaSP_SADT>",
      "<ans:guiaSP_SADT/>",
      "<ans:guiaResumoInternacao><ans:valorTotal><ans:diarias>5</ans:diarias></ans:valorTotal>"
      "</ans:guiaResumoInternacao>",
      "<ans:guiaHonorarioIndividual><ans:numeroGuiaPrincipal>1</ans:numeroGuiaPrincipal>"
      "</ans:guiaHonorarioIndividual>",
      "<ans:guiaOdontologia><ans:dadosBeneficiario/></ans:guiaOdontologia>",
      "<ans:guiaOdontologia><ans:cabecalhoGuia/><ans:procedimentosExecutados/></ans:guiaOdontologia>",
  };
  // Each case lacks the number or total elements, or holds empty guard elements. Number must
  // answer the empty string, total must answer 0.0, and the tree must not change.
  for (const char* guia : guias) {
    Bound b = BindText(Lote2(kVersao, guia));
    auto forms = b.LoteGuias()->Guias();
    ASSERT_EQ(forms.size(), 1u) << guia;
    const std::string tree = b.Tree();
    EXPECT_EQ(forms[0]->NumeroGuia(), "") << guia;
    EXPECT_EQ(forms[0]->ValorTotalGuia(), 0.0) << guia;
    EXPECT_EQ(b.Tree(), tree) << guia;
  }
}

TEST(V2_01_03Guias, ConsultationTotalIsAlwaysZero) {
  Bound b = BindText(Fixture2("v2_01_03/guia_consulta.xml"));
  auto guia = OnlyGuia<IGuiaConsulta>(b);
  EXPECT_EQ(guia->TipoGuia(), tgConsulta);
  EXPECT_EQ(guia->NumeroGuia(), "1001");
  // The procedure exists but writes no value. The consultation total is 0.0 either way.
  EXPECT_TRUE(guia->DadosAtendimento()->Procedimento()->HasNode());
  EXPECT_FALSE(guia->DadosAtendimento()->Procedimento()->ValorProcedimento().HasNode());
  EXPECT_EQ(guia->ValorTotalGuia(), 0.0);
}

TEST(V2_01_03Guias, ConsultationReadsThroughItsHeaderAndDiagnosis) {
  Bound b = BindText(Fixture2("v2_01_03/guia_consulta.xml"));
  auto guia = OnlyGuia<IGuiaConsulta>(b);
  // The header gives the ANS registration and the form gives the operator's number and accident
  // indication directly.
  EXPECT_EQ(guia->Cabecalho()->RegistroAns().Value(), "123456");
  EXPECT_EQ(guia->NumeroGuiaOperadora().Value(), "9001");
  EXPECT_EQ(guia->IndicacaoAcidente().Value(), "2");
  EXPECT_EQ(guia->DadosBeneficiario()->NumeroCarteira().Value(), "000123");
  EXPECT_EQ(guia->ContratadoExecutante()->Cnpj().Value(), "11222333000181");
  EXPECT_EQ(guia->ContratadoExecutante()->Nome().Value(), "Clinica Boa Saude");
  // The fixture's executing provider has no CNES element, so the handle answers absent.
  EXPECT_FALSE(guia->ContratadoExecutante()->CNES().HasNode());
  auto profissional = guia->ProfissionalExecutante();
  EXPECT_EQ(profissional->Nome().Value(), "Joao Souza");
  EXPECT_EQ(profissional->Conselho().Value(), "CRM");
  EXPECT_EQ(profissional->NumeroConselho().Value(), "12345");
  EXPECT_EQ(profissional->UF().Value(), "SP");
  EXPECT_EQ(profissional->CBOS().Value(), "06150");
  auto atendimento = guia->DadosAtendimento();
  EXPECT_EQ(atendimento->TipoConsulta().Value(), "1");
  EXPECT_EQ(atendimento->Procedimento()->CodigoTabela().Value(), "01");
  EXPECT_EQ(atendimento->Procedimento()->CodigoProcedimento().Value(), "10101012");
  // Coverage, regime and occupational-health fields are not in the fixture and answer absent
  // handles.
  for (auto absent :
       {atendimento->CoberturaEspecial(), atendimento->RegimeAtendimento(), atendimento->SaudeOcupacional()})
    EXPECT_FALSE(absent.HasNode());
}

TEST(V2_01_03Guias, SpSadtReadsItsBlocksAndTotals) {
  Bound b = BindText(Fixture2("v2_01_03/guia_sp_sadt.xml"));
  auto guia = OnlyGuia<IGuiaSpSadt>(b);
  EXPECT_EQ(guia->TipoGuia(), tgSPSADT);
  EXPECT_EQ(guia->NumeroGuia(), "2002");
  EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), 150.75);
  EXPECT_EQ(guia->Cabecalho()->GuiaPrincipal().Value(), "2000");
  EXPECT_EQ(guia->DadosAutorizacao()->NumeroGuiaOperadora().Value(), "9002");
  EXPECT_EQ(guia->DadosAutorizacao()->Senha().Value(), "S3NH4");
  EXPECT_EQ(guia->DadosSolicitante()->ContratadoSolicitante()->Cpf().Value(), "12345678909");
  EXPECT_EQ(guia->DadosSolicitante()->ProfissionalSolicitante()->UF().Value(), "RJ");
  auto solicitacao = guia->DadosSolicitacao();
  // The request block has no element of its own, yet its fields answer values taken from elsewhere
  // in the form. The same binding is returned on each call.
  EXPECT_FALSE(solicitacao->HasNode());
  EXPECT_EQ(solicitacao->CaraterAtendimento().Value(), "E");
  EXPECT_EQ(solicitacao->IndicacaoClinica().Value(), "Dor abdominal");
  EXPECT_FALSE(solicitacao->DataSolicitacao().HasNode());
  EXPECT_EQ(guia->DadosSolicitacao(), solicitacao);
  auto executante = guia->DadosExecutante();
  EXPECT_EQ(executante->ContratadoExecutante()->CodigoPrestadorNaOperadora().Value(), "7788");
  EXPECT_EQ(executante->ContratadoExecutante()->Nome().Value(), "Laboratorio Central");
  // CNES is read on the executor block, not on its contracted provider.
  EXPECT_EQ(executante->CNES().Value(), "1234567");
  auto atendimento = guia->DadosAtendimento();
  EXPECT_EQ(atendimento->TipoAtendimento().Value(), "05");
  EXPECT_EQ(atendimento->IndicacaoAcidente().Value(), "0");
  EXPECT_FALSE(atendimento->TipoConsulta().HasNode());
  // The procedures total of 100.0 and the materials total of 50.75 match the form total of 150.75
  // checked above.
  EXPECT_DOUBLE_EQ(guia->ProcedimentosExecutados()->TotalProcedimentos(), 100.0);
  EXPECT_DOUBLE_EQ(guia->OutrasDespesas()->TotalMateriais(), 50.75);
  EXPECT_DOUBLE_EQ(guia->ValorTotal()->ValorProcedimentos().Value(), 100.0);
}

TEST(V2_01_03Guias, FeesTotalComesFromItsProceduresBlockOrIsAbsent) {
  Bound b;
  auto guia = Guia<IGuiaHonorarios>(
      b,
      "<ans:guiaHonorarioIndividual><ans:procedimentosExamesRealizados><ans:totalGeralHonorario>300.00"
      "</ans:totalGeralHonorario></ans:procedimentosExamesRealizados></ans:guiaHonorarioIndividual>");
  // The fees total comes from totalGeralHonorario inside the procedures block.
  EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), 300.0);
  EXPECT_DOUBLE_EQ(guia->ValorTotalHonorarios().Value(), 300.0);

  // Rebinding b to a fees form with no content at all.
  guia = Guia<IGuiaHonorarios>(b, "<ans:guiaHonorarioIndividual/>");
  const std::string tree = b.Tree();
  // Without the procedures block the total is an absent handle. Converting it gives 0.0 and
  // Value() raises EInexistentBinding, and neither changes the tree.
  auto total = guia->ValorTotalHonorarios();
  EXPECT_FALSE(total.HasNode());
  EXPECT_EQ(static_cast<double>(total), 0.0);
  EXPECT_EQ(Raised<xml::EInexistentBinding>([&] { total.Value(); }), "Binding \"ValorTotalHonorarios\" not exists.");
  EXPECT_EQ(b.Tree(), tree);
}

TEST(V2_01_03Guias, FeesFormReadsItsHeaderPartiesAndAbsentBlocks) {
  Bound b;
  auto guia = Guia<IGuiaHonorarios>(
      b,
      "<ans:guiaHonorarioIndividual><ans:identificacaoGuiaHonorarioIndividual>"
      "<ans:dataEmissaoGuia>2011-03-12</ans:dataEmissaoGuia><ans:numeroGuiaPrestador>4</ans:numeroGuiaPrestador>"
      "<ans:numeroGuiaOperadora>94</ans:numeroGuiaOperadora></ans:identificacaoGuiaHonorarioIndividual>"
      "<ans:numeroGuiaPrincipal>3003</ans:numeroGuiaPrincipal>"
      "<ans:contratado><ans:identificacao><ans:CNPJ>1</ans:CNPJ></ans:identificacao></ans:contratado>"
      "<ans:contratadoExecutante><ans:identificacao><ans:CPF>98765432100</ans:CPF></ans:identificacao>"
      "<ans:nomeContratado>Dr. Caio</ans:nomeContratado><ans:numeroCNES>7654321</ans:numeroCNES>"
      "</ans:contratadoExecutante></ans:guiaHonorarioIndividual>");
  // The issue date comes from inside the identification element and is parsed as a date.
  EXPECT_EQ(xml::TXmlUtils::DateToStr(guia->DataEmissaoGuia().Value()), "2011-03-12");
  // numeroGuiaPrincipal answers GuiaSolicitacaoInternacao, and the contratado element answers
  // LocalContratado.
  EXPECT_EQ(guia->GuiaSolicitacaoInternacao().Value(), "3003");
  EXPECT_EQ(guia->LocalContratado()->Cnpj().Value(), "1");
  // One binding answers both interfaces of the executing provider.
  auto executante = guia->ContratadoExecutante();
  EXPECT_EQ(executante->Nome().Value(), "Dr. Caio");
  EXPECT_EQ(executante->CNES().Value(), "7654321");
  // Cast to IContratadoExecutante, the same binding reads the CPF inside identificacao.
  EXPECT_EQ(xml::BindingAs<IContratadoExecutante>(executante)->Cpf().Value(), "98765432100");
  // The authorisation block has no element, but it reads the operator's number from the
  // identification element. It is cached, so the earlier call returned this same object.
  auto autorizacao = guia->DadosAutorizacao();
  EXPECT_EQ(guia->DadosAutorizacao(), autorizacao);
  EXPECT_FALSE(autorizacao->HasNode());
  EXPECT_EQ(autorizacao->NumeroGuiaOperadora().Value(), "94");
  EXPECT_FALSE(autorizacao->Senha().HasNode());
  // This form has no authorisation date, so Value() raises with the operation's name.
  EXPECT_EQ(Raised<xml::EInexistentBinding>([&] { autorizacao->DataAutorizacao().Value(); }),
            "Binding \"DataAutorizacao\" not exists.");
  // Unlike authorisation, hospitalisation data is a new object on each call, and every field
  // checked is absent.
  auto internacao = guia->DadosInternacao();
  EXPECT_NE(guia->DadosInternacao(), internacao);
  EXPECT_FALSE(internacao->HasNode());
  EXPECT_FALSE(internacao->CaraterAtendimento().HasNode());
  EXPECT_FALSE(internacao->DataFimFaturamento().HasNode());
}

TEST(V2_01_03Guias, SummaryPresentsItsFlatElementsAsHospitalisationData) {
  Bound b;
  auto guia = Guia<IGuiaResumoInternacao>(
      b,
      "<ans:guiaResumoInternacao><ans:identificacaoGuiaInternacao><ans:numeroGuiaOperadora>93</ans:numeroGuiaOperadora>"
      "</ans:identificacaoGuiaInternacao><ans:numeroGuiaSolicitacao>300</ans:numeroGuiaSolicitacao>"
      "<ans:caraterInternacao>U</ans:caraterInternacao><ans:dataHoraInternacao>2011-03-01T08:30:00</"
      "ans:dataHoraInternacao>"
      "<ans:dataHoraSaidaInternacao>2011-03-04T17:00:00</ans:dataHoraSaidaInternacao><ans:tipoInternacao>1"
      "</ans:tipoInternacao><ans:regimeInternacao>2</ans:regimeInternacao><ans:diagnosticosSaidaInternacao>"
      "<ans:indicadorAcidente>1</ans:indicadorAcidente><ans:motivoSaidaInternacao>12</ans:motivoSaidaInternacao>"
      "</ans:diagnosticosSaidaInternacao><ans:tipoFaturamento>T</ans:tipoFaturamento></ans:guiaResumoInternacao>");
  // numeroGuiaSolicitacao answers the hospitalisation request number, and the identification
  // element gives the authorisation's operator number.
  EXPECT_EQ(guia->NumeroGuiaSolicitacaoInternacao().Value(), "300");
  EXPECT_EQ(guia->DadosAutorizacao()->NumeroGuiaOperadora().Value(), "93");
  // Hospitalisation data is gathered from the summary's flat elements and cached, so repeated
  // calls return one object.
  auto internacao = guia->DadosInternacao();
  EXPECT_EQ(guia->DadosInternacao(), internacao);
  EXPECT_EQ(internacao->CaraterAtendimento().Value(), "U");
  EXPECT_EQ(internacao->TipoFaturamento().Value(), "T");
  EXPECT_EQ(internacao->TipoInternacao().Value(), "1");
  EXPECT_EQ(internacao->RegimeInternacao().Value(), "2");
  // Start and end are one element each, read as a date and as a time.
  EXPECT_EQ(internacao->DataInicioFaturamento().GetNode(), internacao->HoraInicioFaturamento().GetNode());
  // One text, 2011-03-01T08:30:00, gives 2011-03-01 as a date and 08:30:00 as a time.
  EXPECT_EQ(xml::TXmlUtils::DateToStr(internacao->DataInicioFaturamento().Value()), "2011-03-01");
  EXPECT_EQ(xml::TXmlUtils::TimeToStr(internacao->HoraInicioFaturamento().Value()), "08:30:00");
  EXPECT_EQ(xml::TXmlUtils::DateToStr(internacao->DataFinalFaturamento().Value()), "2011-03-04");
  EXPECT_EQ(xml::TXmlUtils::TimeToStr(internacao->HoraFinalFaturamento().Value()), "17:00:00");
  // The form lists no declarations or diagnoses, so both lists count zero.
  EXPECT_EQ(internacao->Declaracoes()->Count(), 0);
  auto saida = guia->DadosSaidaInternacao();
  EXPECT_EQ(saida->IndicadorAcidente().Value(), "1");
  // motivoSaidaInternacao, inside the exit diagnoses element, answers MotivoEncerramento.
  EXPECT_EQ(saida->MotivoEncerramento().Value(), "12");
  EXPECT_EQ(saida->Diagnosticos()->Count(), 0);
}

TEST(V2_01_03Guias, ExecutorViewIsASecondBindingOfTheExecutorElement) {
  Bound b;
  auto guia = Guia<IGuiaResumoInternacao>(b,
                                          "<ans:guiaResumoInternacao><ans:numeroGuiaSolicitacao>1"
                                          "</ans:numeroGuiaSolicitacao><ans:tipoFaturamento>T</ans:tipoFaturamento>"
                                          "</ans:guiaResumoInternacao>");
  // The form has no identificacaoExecutante, yet the executor block binding is returned.
  auto executante = guia->DadosExecutante();
  EXPECT_FALSE(executante->HasNode());
  // Taking the view inserts identificacaoExecutante implicit, between the request number and the
  // billing type.
  auto view = executante->ContratadoExecutante();
  EXPECT_EQ(Children(guia->Node()), "numeroGuiaSolicitacao identificacaoExecutante? tipoFaturamento");
  EXPECT_FALSE(view->Nome().HasNode());
  // The view is cached and bound to the very node of the executor block.
  EXPECT_EQ(executante->ContratadoExecutante(), view);
  EXPECT_EQ(view->Node(), executante->Node());
  // A value set through the view is in the executor's own element.
  view->Nome().SetValue("Hospital Sao Lucas");
  // Setting the name makes the implicit executor element real, holding just nomeContratado.
  ASSERT_EQ(executante->Node()->ChildNodes().Count(), 1);
  EXPECT_EQ(executante->Node()->ChildNodes()[0]->Name(), "ans:nomeContratado");
  EXPECT_EQ(executante->Node()->ChildNodes()[0]->Text(), "Hospital Sao Lucas");
  EXPECT_FALSE(executante->Node()->IsImplicit());
}

TEST(V2_01_03Guias, DentalFormReadsThroughItsHeaderProceduresAndCareData) {
  Bound b;
  auto guia = Guia<IGuiaOdonto>(
      b,
      "<ans:guiaOdontologia><ans:cabecalhoGuia><ans:registroANS>123456</ans:registroANS><ans:numeroGuiaPrestador>5"
      "</ans:numeroGuiaPrestador><ans:numeroGuiaOperadora>95</ans:numeroGuiaOperadora><ans:numeroGuiaPrincipal>50"
      "</ans:numeroGuiaPrincipal><ans:senhaAutorizacao>X1</ans:senhaAutorizacao></ans:cabecalhoGuia>"
      "<ans:dadosBeneficiario><ans:numeroCarteira>9</ans:numeroCarteira><ans:nomePlano>Dente</ans:nomePlano>"
      "<ans:nomeEmpresa>ACME</ans:nomeEmpresa><ans:numeroTelefone>1133334444</ans:numeroTelefone>"
      "<ans:nomeTitular>Jose</ans:nomeTitular></ans:dadosBeneficiario><ans:procedimentosExecutados>"
      "<ans:procedimentoExecutado><ans:procedimentoOdonto><ans:codigo>81000065</ans:codigo><ans:tipoTabela>98"
      "</ans:tipoTabela></ans:procedimentoOdonto><ans:denteRegiao><ans:dente>11</ans:dente></ans:denteRegiao>"
      "<ans:face>O</ans:face><ans:quantidadeUS>5</ans:quantidadeUS><ans:valor>40.00</ans:valor>"
      "</ans:procedimentoExecutado><ans:quantidadeTotalUS>5</ans:quantidadeTotalUS><ans:valorTotal>40.00"
      "</ans:valorTotal><ans:totalFranquiaCoparticipacao>4.00</ans:totalFranquiaCoparticipacao>"
      "</ans:procedimentosExecutados><ans:dadosAtendimento><ans:dataTerminoTratamento>2011-03-20"
      "</ans:dataTerminoTratamento><ans:tipoAtendimento>2</ans:tipoAtendimento></ans:dadosAtendimento>"
      "<ans:tipoFaturamento>P</ans:tipoFaturamento></ans:guiaOdontologia>");
  // The form number is the header's numeroGuiaPrestador, and the total matches the procedures
  // block's 40.00.
  EXPECT_EQ(guia->NumeroGuia(), "5");
  EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), 40.0);
  EXPECT_EQ(guia->Cabecalho()->RegistroAns().Value(), "123456");
  EXPECT_EQ(guia->NumeroGuiaPrincipal().Value(), "50");
  // The authorisation reads the operator's number and the password from the header. It has no
  // date, and it is cached.
  auto autorizacao = guia->DadosAutorizacao();
  EXPECT_EQ(autorizacao->NumeroGuiaOperadora().Value(), "95");
  EXPECT_EQ(autorizacao->Senha().Value(), "X1");
  EXPECT_FALSE(autorizacao->DataAutorizacao().HasNode());
  EXPECT_EQ(guia->DadosAutorizacao(), autorizacao);
  auto beneficiario = guia->DadosBeneficiario();
  // nomePlano answers Plano. The carteira number is read through the plain beneficiary interface
  // of the same binding.
  EXPECT_EQ(beneficiario->Plano().Value(), "Dente");
  EXPECT_EQ(beneficiario->NomeEmpresa().Value(), "ACME");
  EXPECT_EQ(beneficiario->NumeroTelefone().Value(), "1133334444");
  EXPECT_EQ(beneficiario->NomeTitular().Value(), "Jose");
  EXPECT_EQ(xml::BindingAs<IDadosBeneficiario>(beneficiario)->NumeroCarteira().Value(), "9");
  EXPECT_FALSE(beneficiario->AtendimentoRN().HasNode());
  auto procedimentos = guia->ProcedimentosExecutados();
  ASSERT_EQ(procedimentos->Count(), 1);
  auto procedimento = procedimentos->GetItem(0);
  // procedimentoOdonto answers ProcedimentoSolicitado, with codigo as the procedure code and
  // tipoTabela as the table.
  EXPECT_EQ(procedimento->ProcedimentoSolicitado()->CodigoProcedimento().Value(), "81000065");
  EXPECT_EQ(procedimento->ProcedimentoSolicitado()->CodigoTabela().Value(), "98");
  // The tooth is given and the region is not, so CodigoRegiao answers absent.
  EXPECT_EQ(procedimento->DenteRegiao()->CodigoDente().Value(), "11");
  EXPECT_FALSE(procedimento->DenteRegiao()->CodigoRegiao().HasNode());
  EXPECT_EQ(procedimento->DenteFace().Value(), "O");
  EXPECT_DOUBLE_EQ(procedimento->ValorProcedimento().Value(), 40.0);
  EXPECT_FALSE(procedimento->Autorizado().HasNode());
  EXPECT_FALSE(procedimento->SequencialItem().HasNode());
  // The unit count and the franchise total are read from the procedures block.
  EXPECT_DOUBLE_EQ(guia->QuantidadeTotalUS().Value(), 5.0);
  EXPECT_DOUBLE_EQ(guia->ValorTotalFranquia().Value(), 4.0);
  EXPECT_EQ(xml::TXmlUtils::DateToStr(guia->DataTerminoTratamento().Value()), "2011-03-20");
  EXPECT_EQ(guia->TipoAtendimento().Value(), "2");
  EXPECT_EQ(guia->TipoFaturamento().Value(), "P");
}

TEST(V2_01_03Guias, BlocksTheseVersionsLackAreNewAbsentAdaptersAtEachCall) {
  Bound b;
  auto guia = Guia<IGuiaOdonto>(b, "<ans:guiaOdontologia><ans:cabecalhoGuia/></ans:guiaOdontologia>");
  const std::string tree = b.Tree();
  // Responsible professionals and initial situation have no elements in this unit. Each call
  // answers a new absent adapter.
  auto profissionais = guia->ProfissionaisResponsaveis();
  EXPECT_NE(guia->ProfissionaisResponsaveis(), profissionais);
  EXPECT_FALSE(profissionais->HasNode());
  EXPECT_EQ(Raised<xml::EInexistentBinding>([&] { profissionais->CroExecutante2().Value(); }),
            "Binding \"CroExecutante2\" not exists.");
  auto situacao = guia->SituacaoInicial();
  EXPECT_NE(guia->SituacaoInicial(), situacao);
  EXPECT_EQ(situacao->SituacaoClinicaDentes()->Count(), 0);
  EXPECT_FALSE(situacao->DoencaoPeriodontal().HasNode());
  // Setting a value on such a block raises too, rather than inserting an element.
  EXPECT_EQ(Raised<xml::EInexistentBinding>([&] { situacao->DoencaoPeriodontal().SetValue(true); }),
            "Binding \"DoencaoPeriodontal\" not exists.");
  // None of the reads or the failed set changed the tree.
  EXPECT_EQ(b.Tree(), tree);
}

TEST(V2_01_03Guias, AuthorisationNumberOfAFormWithoutHeaderInsertsTheHeader) {
  Bound b;
  auto guia = Guia<IGuiaSpSadt>(b, "<ans:guiaSP_SADT><ans:dadosAutorizacao/></ans:guiaSP_SADT>");
  // The form has no identificacaoGuiaSADTSP. Reading the operator's number inserts it implicit,
  // before dadosAutorizacao.
  EXPECT_EQ(guia->DadosAutorizacao()->NumeroGuiaOperadora().ValueOrDefault(), "");
  EXPECT_EQ(Children(guia->Node()), "identificacaoGuiaSADTSP? dadosAutorizacao");
  // The header the look-up made is the form's header binding.
  EXPECT_TRUE(guia->Cabecalho()->HasNode());
  // The inserted header sits first among the form's children.
  EXPECT_EQ(guia->Node()->ChildNodes()[0]->Name(), "ans:identificacaoGuiaSADTSP");
}

// ---- blocks ------------------------------------------------------------------------------------------

TEST(V2_01_03Componentes, BeneficiaryWithoutNewbornFlag) {
  Bound b = BindText(Fixture2("v2_01_03/guia_sp_sadt.xml"));
  auto beneficiario = OnlyGuia<IGuiaSpSadt>(b)->DadosBeneficiario();
  EXPECT_EQ(beneficiario->NomeBeneficiario().Value(), "Ana Lima");
  // The form has no newborn flag. The default is the empty string, and Value() raises with the
  // operation's name.
  auto rn = beneficiario->AtendimentoRN();
  EXPECT_FALSE(rn.HasNode());
  EXPECT_EQ(rn.ValueOrDefault(), "");
  EXPECT_EQ(Raised<xml::EInexistentBinding>([&] { rn.Value(); }), "Binding \"AtendimentoRN\" not exists.");
}

TEST(V2_01_03Componentes, TeamMembersReadThroughTheProfessionalsIdentification) {
  Bound b;
  auto guia = Guia<IGuiaSpSadt>(
      b,
      "<ans:guiaSP_SADT><ans:procedimentosRealizados><ans:procedimentos><ans:equipe><ans:membroEquipe>"
      "<ans:codigoProfissional><ans:cpf>11122233344</ans:cpf></ans:codigoProfissional><ans:identificacaoProfissional>"
      "<ans:nomeExecutante>Dra. Eva</ans:nomeExecutante><ans:conselhoProfissional><ans:siglaConselho>CRM"
      "</ans:siglaConselho><ans:numeroConselho>777</ans:numeroConselho><ans:ufConselho>MG</ans:ufConselho>"
      "</ans:conselhoProfissional><ans:codigoCBOS>06150</ans:codigoCBOS></ans:identificacaoProfissional>"
      "<ans:posicaoProfissional>01</ans:posicaoProfissional></ans:membroEquipe></ans:equipe>"
      "<ans:procedimento><ans:codigo>31001</ans:codigo><ans:tipoTabela>01</ans:tipoTabela><ans:descricao>Cirurgia"
      "</ans:descricao></ans:procedimento></ans:procedimentos><ans:procedimentos><ans:data>2011-03-11</ans:data>"
      "</ans:procedimentos></ans:procedimentosRealizados></ans:guiaSP_SADT>");
  // There are two procedures: the first has a team and a procedure code, and the second has only a
  // date.
  auto procedimentos = guia->ProcedimentosExecutados()->Procedimentos();
  ASSERT_EQ(procedimentos->Count(), 2);
  auto primeiro = procedimentos->GetItem(0);
  EXPECT_EQ(primeiro->Procedimento()->CodigoProcedimento().Value(), "31001");
  EXPECT_EQ(primeiro->Procedimento()->CodigoTabela().Value(), "01");
  EXPECT_EQ(primeiro->Procedimento()->DescricaoProcedimento().Value(), "Cirurgia");
  auto equipe = primeiro->Equipe();
  ASSERT_EQ(equipe->Count(), 1);
  auto membro = equipe->GetItem(0);
  // posicaoProfissional answers GrauParticipacao. Name, council, UF and CBOS come through
  // identificacaoProfissional.
  EXPECT_EQ(membro->GrauParticipacao().Value(), "01");
  // The cpf inside codigoProfissional answers CpfContratado, and the operator code is absent.
  EXPECT_EQ(membro->CodigoProfissional()->CpfContratado().Value(), "11122233344");
  EXPECT_FALSE(membro->CodigoProfissional()->CodigoPrestadorNaOperadora().HasNode());
  EXPECT_EQ(membro->NomeProfissional().Value(), "Dra. Eva");
  EXPECT_EQ(membro->Conselho().Value(), "CRM");
  EXPECT_EQ(membro->NumeroConselho().Value(), "777");
  EXPECT_EQ(membro->UF().Value(), "MG");
  EXPECT_EQ(membro->CBOS().Value(), "06150");
  // A procedure without team: no members, and an empty team block first in the procedure.
  auto segundo = procedimentos->GetItem(1);
  EXPECT_EQ(segundo->Equipe()->Count(), 0);
  EXPECT_EQ(Children(segundo->Node()), "equipe? data");
  // The second procedure has no sequential item, so the handle answers absent.
  EXPECT_FALSE(segundo->SequencialItem().HasNode());
}

TEST(V2_01_03Componentes, ExpenseValuesAreTheExpensesOwnElements) {
  Bound b = BindText(Fixture2("v2_01_03/guia_sp_sadt.xml"));
  auto despesa = OnlyGuia<IGuiaSpSadt>(b)->OutrasDespesas()->GetDespesa(0);
  EXPECT_EQ(despesa->CodigoDespesa().Value(), "3");
  EXPECT_FALSE(despesa->SequencialItem().HasNode());
  EXPECT_FALSE(despesa->ItemVinculado().HasNode());
  // The executed-expense view binds the expense element itself, so its values are the expense's
  // own children, as ValorTotal's parent shows.
  auto executada = despesa->DespesaExecutada();
  EXPECT_EQ(executada->CodigoProcedimento().Value(), "90001000");
  EXPECT_EQ(executada->CodigoTabela().Value(), "00");
  EXPECT_DOUBLE_EQ(executada->ValorTotal().Value(), 50.75);
  EXPECT_DOUBLE_EQ(executada->QuantidadeExecutada().Value(), 1.0);
  EXPECT_EQ(executada->ValorTotal().GetNode()->Parent(), despesa->Node());
  // Unit, ANVISA registration, manufacturer reference and operating authorisation are not in the
  // fixture and answer absent.
  for (auto absent : {executada->UnidadeMedida(), executada->RegistroANVISA(), executada->CodigoReferenciaFabricante(),
                      executada->AutorizacaoFuncionamento()})
    EXPECT_FALSE(absent.HasNode());
  EXPECT_FALSE(executada->HoraInicial().HasNode());
}

TEST(V2_01_03Componentes, OpmTotalIsReadInWhicheverOpmBlockTheFormHas) {
  struct Case {
    std::string guia;
    std::string children;  // of the form, after the read
  };
  // Each case pairs a form, whose OPM block is named OPMUtilizada for SP/SADT or OPMUtilizadas for
  // the summary, with the children expected after the read.
  const Case cases[] = {
      {"<ans:guiaSP_SADT><ans:OPMUtilizada><ans:valorTotalOPM>12.50</ans:valorTotalOPM></ans:OPMUtilizada>"
       "<ans:valorTotal/></ans:guiaSP_SADT>",
       "OPMUtilizada valorTotal"},
      {"<ans:guiaResumoInternacao><ans:OPMUtilizadas><ans:valorTotalOPM>12.50</ans:valorTotalOPM>"
       "</ans:OPMUtilizadas><ans:valorTotal/></ans:guiaResumoInternacao>",
       "OPMUtilizadas valorTotal"},
  };
  for (const auto& c : cases) {
    Bound b = BindText(Lote2(kVersao, c.guia));
    auto guia = b.LoteGuias()->Guias().front();
    std::shared_ptr<IValorTotal> valorTotal;
    // Only the cast that matches the form succeeds, and that form's total block is taken.
    if (auto sadt = std::dynamic_pointer_cast<IGuiaSpSadt>(guia)) valorTotal = sadt->ValorTotal();
    if (auto resumo = std::dynamic_pointer_cast<IGuiaResumoInternacao>(guia)) valorTotal = resumo->ValorTotal();
    ASSERT_NE(valorTotal, nullptr);
    EXPECT_DOUBLE_EQ(valorTotal->ValorOPME().Value(), 12.5) << c.guia;
    // The OPM block already exists, so reading its total inserts nothing.
    EXPECT_EQ(Children(guia->Node()), c.children);
  }
  Bound b;
  auto guia =
      Guia<IGuiaSpSadt>(b, "<ans:guiaSP_SADT><ans:valorTotal/><ans:observacao>x</ans:observacao></ans:guiaSP_SADT>");
  // With no OPM block, reading the value inserts OPMUtilizada implicit before valorTotal, and the
  // value stays absent.
  auto opm = guia->ValorTotal()->ValorOPME();
  EXPECT_FALSE(opm.HasNode());
  EXPECT_EQ(Children(guia->Node()), "OPMUtilizada? valorTotal observacao");
}

TEST(V2_01_03Componentes, ReadingThroughAMissingBlockInsertsItInPlace) {
  Bound b;
  auto guia = Guia<IGuiaConsulta>(b, "<ans:guiaConsulta><ans:beneficiario/><ans:dadosAtendimento/></ans:guiaConsulta>");
  // Reading UF inserts profissionalExecutante implicit between beneficiario and dadosAtendimento,
  // and inserts conselhoProfissional implicit inside it.
  EXPECT_FALSE(guia->ProfissionalExecutante()->UF().HasNode());
  EXPECT_EQ(Children(guia->Node()), "beneficiario profissionalExecutante? dadosAtendimento");
  EXPECT_EQ(Children(guia->ProfissionalExecutante()->Node()), "conselhoProfissional?");
  // Setting the accident indication creates hipoteseDiagnostica as a real element before
  // dadosAtendimento, while the professional stays implicit.
  guia->IndicacaoAcidente().SetValue("1");
  EXPECT_EQ(Children(guia->Node()), "beneficiario profissionalExecutante? hipoteseDiagnostica dadosAtendimento");
}

}  // namespace
}  // namespace vexo::tiss
