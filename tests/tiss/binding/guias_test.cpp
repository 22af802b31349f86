// The five kinds of claim form and the adapters of their flat blocks, read alike in 3.00.00 and
// 3.00.01.
#include <gtest/gtest.h>

#include "binding_fixtures.h"
#include "tiss/core/numbers.h"
#include "xml/exceptions.h"
#include "xml/schema.h"

namespace vexo::tiss {
namespace {

using namespace testing;

// Each test runs once for every version in kVersoes, and versao holds the current one.
class Guias300 : public ::testing::TestWithParam<const char*> {
protected:
  std::string versao = GetParam();

  template <class I>
  std::shared_ptr<I> Guia(const Bound& b) {
    auto guias = b.LoteGuias()->Guias();
    EXPECT_EQ(guias.size(), 1u);
    // With no forms it returns null after recording the failed count; with a form of another kind
    // the dynamic cast also gives null, so a wrong fixture shows up as a null form.
    return guias.empty() ? nullptr : std::dynamic_pointer_cast<I>(guias.front());
  }
};

// ValuesIn instantiates every TEST_P of Guias300 once per entry of kVersoes.
INSTANTIATE_TEST_SUITE_P(Versoes, Guias300, ::testing::ValuesIn(kVersoes));

// Each fixture holds exactly one form of the kind listed.
TEST_P(Guias300, EachFormKnowsItsKindNumberAndTotal) {
  struct Case {
    const char* fixture;
    TEnumTipoGuia tipo;
    const char* numero;
    double total;
  } cases[] = {
      {"guia_consulta.xml", tgConsulta, "C-1", 150.0},
      {"guia_sp_sadt.xml", tgSPSADT, "S-1", 1234.5},
      {"guia_resumo_internacao.xml", tgResumoInternacao, "R-1", 620.0},
      {"guia_honorarios.xml", tgHonorarios, "H-1", 300.0},
      {"guia_odonto.xml", tgOdonto, "O-1", 45.5},
  };
  // Totals are doubles, hence EXPECT_DOUBLE_EQ; the SP-SADT fixture, for example, must read
  // 1234.5.
  for (const Case& c : cases) {
    Bound b = BindFixture(c.fixture, versao);
    auto guia = Guia<IGuiaTiss>(b);
    ASSERT_NE(guia, nullptr) << c.fixture;
    EXPECT_EQ(guia->TipoGuia(), c.tipo) << c.fixture;
    EXPECT_EQ(guia->NumeroGuia(), c.numero) << c.fixture;
    EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), c.total) << c.fixture;
  }
}

// The fixtures of the five forms are valid messages of 3.00.01, the one of the two versions with a
// published schema.
TEST(GuiaFixtures, AreValidAgainstTheSchemaOf3_00_01) {
  // Only the 3.00.01 schema is loaded, from the directory QUELVAR_SHARED_DIR names at build time.
  auto schemas = xml::TXmlSchemaCollection::Create();
  schemas->Add(std::string(QUELVAR_SHARED_DIR) + "/tiss-schemas/tissV3_00_01.xsd");
  for (const char* fixture : {"guia_consulta.xml", "guia_sp_sadt.xml", "guia_resumo_internacao.xml",
                              "guia_honorarios.xml", "guia_odonto.xml"}) {
    std::string errors;
    // Each validation error becomes "line: reason", and all of them are joined so that a failure
    // prints every error at once.
    for (const auto& e : schemas->Validate(FixtureText(fixture, "3.00.01")))
      errors += std::to_string(e.Line) + ": " + e.Reason + "\n";
    // An empty string means no validation error at all.
    EXPECT_EQ(errors, "") << fixture;
  }
}

// Forms without the elements their number and total are read from: the empty text, 0, and the tree
// as it was.
TEST_P(Guias300, NumberAndTotalOfAFormWithoutThemInsertNothing) {
  // Each row is a form lacking some of the elements its number and total come from, wrapped in a
  // batch by Lote.
  struct Case {
    std::string guia;
    const char* numero;
    double total;
  } cases[] = {
      {"<ans:guiaConsulta/>", "", 0},
      {"<ans:guiaConsulta><ans:cabecalhoConsulta/><ans:dadosAtendimento/></ans:guiaConsulta>", "", 0},
      {"<ans:guiaConsulta><ans:dadosAtendimento><ans:procedimento/></ans:dadosAtendimento></ans:guiaConsulta>", "", 0},
      {"<ans:guiaConsulta><ans:dadosAtendimento><ans:procedimento><ans:valorProcedimento>150.00"
       "</ans:valorProcedimento></ans:procedimento></ans:dadosAtendimento></ans:guiaConsulta>",
       "", 150},
      {"<ans:guiaSP-SADT/>", "", 0},
      {"<ans:guiaSP-SADT><ans:cabecalhoGuia><ans:registroANS>1</ans:registroANS></ans:cabecalhoGuia>"
       "<ans:valorTotal/></ans:guiaSP-SADT>",
       "", 0},
      {"<ans:guiaSP-SADT><ans:valorTotal><ans:valorTotalGeral>abc</ans:valorTotalGeral></ans:valorTotal>"
       "</ans:guiaSP-SADT>",
       "", 0},
      {"<ans:guiaResumoInternacao><ans:cabecalhoGuia/></ans:guiaResumoInternacao>", "", 0},
      {"<ans:guiaHonorarioIndividual><ans:cabecalhoGuia><ans:numeroGuiaPrestador/></ans:cabecalhoGuia>"
       "</ans:guiaHonorarioIndividual>",
       "", 0},
      {"<ans:guiaHonorarioIndividual><ans:valorTotalHonorarios>1.5</ans:valorTotalHonorarios>"
       "</ans:guiaHonorarioIndividual>",
       "", 1.5},
      {"<ans:guiaOdonto/>", "", 0},
      {"<ans:guiaOdonto><ans:numeroGuiaPrestador>O-7</ans:numeroGuiaPrestador></ans:guiaOdonto>", "O-7", 0},
  };
  // Row four shows a consulta total read from its one procedure, 150.00 read as 150, while the
  // number stays empty. The non-numeric "abc" in valorTotalGeral reads as 0. The dental number is
  // a numeroGuiaPrestador directly under the form.
  for (const Case& c : cases) {
    Bound b = BindText(Lote(versao, c.guia));
    // The tree is captured before any read, so a read that inserted a missing element would show
    // as a difference at the end.
    const std::string before = b.Tree();
    auto guia = Guia<IGuiaTiss>(b);
    ASSERT_NE(guia, nullptr) << c.guia;
    EXPECT_EQ(guia->NumeroGuia(), c.numero) << c.guia;
    EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), c.total) << c.guia;
    // The tree must be unchanged after both reads, even where the element was missing.
    EXPECT_EQ(b.Tree(), before) << c.guia;
  }
}

// What tissprobe info reads of a batch leaves the file as it was written, implicit elements included.
TEST_P(Guias300, SummarisingABatchLeavesTheTreeAsItWas) {
  // The five single-form fixtures plus one batch that holds all five kinds.
  for (const char* fixture : {"lote_cinco_tipos.xml", "guia_consulta.xml", "guia_sp_sadt.xml",
                              "guia_resumo_internacao.xml", "guia_honorarios.xml", "guia_odonto.xml"}) {
    Bound b = BindFixture(fixture, versao);
    const std::string tree = b.Tree();
    // Tree and Written are kept apart: Tree also lists elements created implicitly by reading,
    // while Written is the text the document would produce.
    const std::string written = b.Written();
    // These calls read what a batch summary reads; their results are dropped because only their
    // effect on the tree and on the written text is checked.
    auto prestador = b.mensagem->PrestadorParaOperadora();
    ASSERT_TRUE(prestador->HasNode());
    auto lote = prestador->LoteGuias();
    ASSERT_TRUE(lote->HasNode() && lote->GuiasTiss()->HasNode());
    for (const auto& guia : lote->Guias()) {
      guia->TipoGuia();
      guia->NumeroGuia();
      guia->ValorTotalGuia();
      guia->Node()->NodePosition();
    }
    lote->ValorTotal();
    EXPECT_EQ(b.Tree(), tree) << fixture;
    EXPECT_EQ(b.Written(), written) << fixture;
  }
}

// The dental form has no header element of its own.
TEST_P(Guias300, DentalFormNumberIsItsOwnElementWhileItsHeaderHasNone) {
  Bound b = BindFixture("guia_odonto.xml", versao);
  auto guia = Guia<IGuiaOdonto>(b);
  // The header is an adapter without a node that reads registroANS and numeroGuiaPrestador from
  // the form.
  EXPECT_FALSE(guia->Cabecalho()->HasNode());
  EXPECT_EQ(guia->Cabecalho()->NumeroGuiaPrestador().Value(), "O-1");
  EXPECT_EQ(guia->Cabecalho()->RegistroAns().Value(), "123456");
  EXPECT_EQ(guia->NumeroGuia(), "O-1");
  // Shared pointers compare by address, so both calls must hand out the same adapter object, not
  // two equal ones.
  EXPECT_EQ(guia->Cabecalho(), guia->Cabecalho());
  EXPECT_EQ(ClassOf(guia->Cabecalho()), "v3_00_00.TGuiaCabecalhoOdonto");
}

// The dental authorisation is likewise an adapter without a node.
TEST_P(Guias300, DentalAuthorisationReadsTheFormsFlatElements) {
  Bound b = BindFixture("guia_odonto.xml", versao);
  auto guia = Guia<IGuiaOdonto>(b);
  auto autorizacao = guia->DadosAutorizacao();
  // Senha and the two dates come from flat elements of the form, while NumeroGuiaOperadora has no
  // element in the fixture.
  EXPECT_FALSE(autorizacao->HasNode());
  EXPECT_EQ(autorizacao->Senha().Value(), "DENTE");
  // EncodeDate(2014, 4, 10) is the TDate the element's text must decode to.
  EXPECT_EQ(autorizacao->DataValidadeSenha().Value(), xml::EncodeDate(2014, 4, 10));
  EXPECT_EQ(autorizacao->DataAutorizacao().Value(), xml::EncodeDate(2014, 2, 10));
  EXPECT_FALSE(autorizacao->NumeroGuiaOperadora().HasNode());
  EXPECT_EQ(autorizacao, guia->DadosAutorizacao());
}

// In the fees form the beneficiary fields also live flat in the form and are gathered by an
// adapter without a node.
TEST_P(Guias300, FeesBeneficiaryAndAuthorisationAreAdaptersOverTheForm) {
  Bound b = BindFixture("guia_honorarios.xml", versao);
  auto guia = Guia<IGuiaHonorarios>(b);
  auto beneficiario = guia->DadosBeneficiario();
  // The adapter reports no node even though the values under it read from the form.
  EXPECT_FALSE(beneficiario->HasNode());
  EXPECT_EQ(beneficiario->NumeroCarteira().Value(), "0004");
  EXPECT_EQ(beneficiario->NomeBeneficiario().Value(), "Luis Rocha");
  EXPECT_EQ(beneficiario->AtendimentoRN().Value(), "N");
  EXPECT_FALSE(beneficiario->NumeroCNS().HasNode());
  EXPECT_EQ(beneficiario, guia->DadosBeneficiario());

  auto autorizacao = guia->DadosAutorizacao();
  EXPECT_EQ(autorizacao, guia->DadosAutorizacao());
  EXPECT_EQ(autorizacao->Senha().Value(), "XPTO");
  // This version's fees authorisation has neither date element, so both handles report no node.
  EXPECT_FALSE(autorizacao->DataAutorizacao().HasNode());
  EXPECT_FALSE(autorizacao->DataValidadeSenha().HasNode());
  // Converted to TDate, an absent date reads as 0.0.
  EXPECT_EQ(static_cast<xml::TDate>(autorizacao->DataAutorizacao()), 0.0);
  EXPECT_EQ(ClassOf(autorizacao), "v3_00_00.TDadosAutorizacaoHonorarios");
  EXPECT_EQ(ClassOf(beneficiario), "v3_00_00.TDadosBeneficiarioHonorarios");
}

// numeroCNS sits inside localContratado, not among the form's beneficiary elements.
TEST_P(Guias300, FeesBeneficiaryHasNoCnsEvenWhenTheFileHasOneElsewhere) {
  Bound b = BindText(Lote(versao,
                          "<ans:guiaHonorarioIndividual><ans:numeroCarteira>1</ans:numeroCarteira>"
                          "<ans:localContratado><ans:numeroCNS>9</ans:numeroCNS></ans:localContratado>"
                          "</ans:guiaHonorarioIndividual>"));
  auto guia = Guia<IGuiaHonorarios>(b);
  // The beneficiary adapter does not take the numeroCNS from localContratado, so its NumeroCNS
  // still has no node.
  EXPECT_FALSE(guia->DadosBeneficiario()->NumeroCNS().HasNode());
}

// The handle of an operation this version lacks can still be obtained and knows its name; only
// reading or writing through it raises.
TEST_P(Guias300, AnOperationTheVersionLacksRaisesOnValueAndWrite) {
  Bound b = BindFixture("guia_honorarios.xml", versao);
  auto guia = Guia<IGuiaHonorarios>(b);
  const std::string before = b.Tree();
  // Taking the handle must not raise; the error comes only from Value and SetValue.
  auto data = guia->DadosAutorizacao()->DataAutorizacao();
  EXPECT_EQ(data.Name(), "DataAutorizacao");
  // Value and SetValue raise the same EInexistentBinding, naming the operation.
  EXPECT_EQ(Raised<xml::EInexistentBinding>([&] { data.Value(); }), "Binding \"DataAutorizacao\" not exists.");
  EXPECT_EQ(Raised<xml::EInexistentBinding>([&] { data.SetValue(xml::EncodeDate(2014, 1, 1)); }),
            "Binding \"DataAutorizacao\" not exists.");
  EXPECT_EQ(Raised<xml::EInexistentBinding>([&] { guia->DadosBeneficiario()->NumeroCNS().SetValue("1"); }),
            "Binding \"NumeroCNS\" not exists.");
  // The failed writes leave no trace in the tree.
  EXPECT_EQ(b.Tree(), before);
}

// The new elements are placed among the form's existing children.
TEST_P(Guias300, WritingThroughAnAdapterPlacesTheElementInTheForm) {
  Bound b = BindText(Lote(versao,
                          "<ans:guiaHonorarioIndividual><ans:cabecalhoGuia/><ans:guiaSolicInternacao/>"
                          "<ans:numeroCarteira>1</ans:numeroCarteira></ans:guiaHonorarioIndividual>"));
  auto guia = Guia<IGuiaHonorarios>(b);
  guia->DadosAutorizacao()->Senha().SetValue("S");
  guia->DadosBeneficiario()->AtendimentoRN().SetValue("N");
  // Schema order decides the place: senha goes after guiaSolicInternacao and before
  // numeroCarteira, and atendimentoRN goes after numeroCarteira.
  EXPECT_EQ(Children(guia->Node()), "cabecalhoGuia guiaSolicInternacao senha numeroCarteira atendimentoRN");
  // The written element carries the ans: prefix of its siblings.
  EXPECT_EQ(guia->Node()->ChildNodes()[2]->Name(), "ans:senha");
}

// The adapter outlives the Bound it came from.
TEST_P(Guias300, AnAdapterOfAFormThatIsGoneAnswersAbsentHandles) {
  std::shared_ptr<IDadosAutorizacao> autorizacao;
  {
    Bound b = BindFixture("guia_honorarios.xml", versao);
    autorizacao = Guia<IGuiaHonorarios>(b)->DadosAutorizacao();
    EXPECT_TRUE(autorizacao->Senha().HasNode());
  }
  // Once the document is released, the adapter's handles report no node, convert to an empty
  // string, and raise on Value.
  auto senha = autorizacao->Senha();
  EXPECT_FALSE(senha.HasNode());
  // Conversion gives "" rather than raising, unlike Value below.
  EXPECT_EQ(static_cast<std::string>(senha), "");
  EXPECT_EQ(Raised<xml::EInexistentBinding>([&] { senha.Value(); }), "Binding \"Senha\" not exists.");
}

// dataTerminoTrat must land after the last procedimentosExecutados and before the next element in
// schema order, whether or not tipoAtendimento is present.
TEST_P(Guias300, DentalDatesLandAtTheirSchemaPosition) {
  struct Case {
    std::string guia, expected;
  } cases[] = {
      {"<ans:procedimentosExecutados/><ans:tipoAtendimento>1</ans:tipoAtendimento><ans:qtdTotalUS>1</ans:qtdTotalUS>"
       "<ans:valorTotalFranquia>1</ans:valorTotalFranquia>",
       "procedimentosExecutados dataTerminoTrat tipoAtendimento qtdTotalUS valorTotalFranquia"},
      {"<ans:procedimentosExecutados/><ans:procedimentosExecutados/><ans:qtdTotalUS>1</ans:qtdTotalUS>"
       "<ans:valorTotalFranquia>1</ans:valorTotalFranquia>",
       "procedimentosExecutados procedimentosExecutados dataTerminoTrat qtdTotalUS valorTotalFranquia"},
  };
  // Each case writes the date into a dental form and lists the form's children afterwards.
  for (const Case& c : cases) {
    Bound b = BindText(Lote(versao, "<ans:guiaOdonto>" + c.guia + "</ans:guiaOdonto>"));
    auto guia = Guia<IGuiaOdonto>(b);
    guia->DataTerminoTratamento().SetValue(xml::EncodeDate(2014, 5, 1));
    EXPECT_EQ(Children(guia->Node()), c.expected) << c.guia;
  }
}

// A missing total reads as 0 without being inserted.
TEST_P(Guias300, TakingTheNodeOfAMissingTotalInsertsItInPlace) {
  Bound b = BindText(Lote(versao,
                          "<ans:guiaOdonto><ans:qtdTotalUS>1</ans:qtdTotalUS><ans:observacao>x</ans:observacao>"
                          "</ans:guiaOdonto>"));
  auto guia = Guia<IGuiaOdonto>(b);
  // Reading the value alone leaves the children as they were.
  EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), 0);
  EXPECT_EQ(Children(guia->Node()), "qtdTotalUS observacao");
  // Taking the node of the missing total inserts it between qtdTotalUS and observacao.
  guia->ValorTotalProc().GetNode();
  // In Children listings a trailing ? marks an element created implicitly rather than one read
  // from the file.
  EXPECT_EQ(Children(guia->Node()), "qtdTotalUS valorTotalProc? observacao");
}

// A schema-invalid block that holds text instead of its elements: reading through it creates the
// missing element only implicitly, and the text is what the document still writes.
TEST_P(Guias300, ReadingThroughABlockThatHoldsTextKeepsTheText) {
  // The block holds text instead of the elements the schema gives it.
  Bound b = BindText(
      Lote(versao, "<ans:guiaSP-SADT><ans:dadosSolicitante>TEXTO</ans:dadosSolicitante></ans:guiaSP-SADT>"));
  const std::string written = b.Written();
  // Reading Nome through the missing contratadoSolicitante creates that element only implicitly
  // inside the block.
  auto solicitante = Guia<IGuiaSpSadt>(b)->DadosSolicitante();
  EXPECT_EQ(solicitante->ContratadoSolicitante()->Nome().Value(), "");
  // The implicit child coexists with the block's text, which stays as read.
  EXPECT_EQ(Children(solicitante->Node()), "contratadoSolicitante?");
  EXPECT_EQ(solicitante->Node()->Text(), "TEXTO");
  // Written text is unchanged after the read.
  EXPECT_EQ(b.Written(), written);
  EXPECT_NE(written.find("<ans:dadosSolicitante>TEXTO</ans:dadosSolicitante>"), std::string::npos);
  // Writing below it replaces the text with the element written.
  solicitante->ContratadoSolicitante()->Nome().SetValue("Clinica");
  EXPECT_NE(b.Written().find("<ans:dadosSolicitante><ans:contratadoSolicitante><ans:nomeContratado>Clinica"),
            std::string::npos)
      << b.Written();
}

// The dental form has no holder element: each procedimentosExecutados is itself one list item.
TEST_P(Guias300, DentalProceduresAreEachAnElementOfTheForm) {
  Bound b = BindText(Lote(versao,
                          "<ans:guiaOdonto><ans:procedimentosExecutados/><ans:procedimentosExecutados/>"
                          "<ans:procedimentosExecutados/></ans:guiaOdonto>"));
  // Three repeated elements therefore count 3.
  EXPECT_EQ(Guia<IGuiaOdonto>(b)->ProcedimentosExecutados()->Count(), 3);
}

// The SP-SADT form repeats its procedure holder, and each holder has one procedimentoExecutado.
TEST_P(Guias300, SpSadtThatRepeatsItsProcedureHolderIsReadThroughTheFirst) {
  Bound b = BindText(Lote(versao,
                          "<ans:guiaSP-SADT><ans:procedimentosExecutados><ans:procedimentoExecutado/>"
                          "</ans:procedimentosExecutados><ans:procedimentosExecutados><ans:procedimentoExecutado/>"
                          "</ans:procedimentosExecutados></ans:guiaSP-SADT>"));
  auto guia = Guia<IGuiaSpSadt>(b);
  // Only the first holder is bound, so Count is 1, not 2.
  EXPECT_EQ(guia->ProcedimentosExecutados()->Procedimentos()->Count(), 1);
  // The holder's node is the form's first child.
  EXPECT_EQ(guia->ProcedimentosExecutados()->Node(), guia->Node()->ChildNodes()[0]);
}

// One read per operation of each form interface over the five fixtures.
TEST_P(Guias300, FormsAnswerEveryOperationOfTheirInterface) {
  Bound consulta = BindFixture("guia_consulta.xml", versao);
  auto c = Guia<IGuiaConsulta>(consulta);
  EXPECT_EQ(c->Cabecalho()->RegistroAns().Value(), "123456");
  EXPECT_EQ(c->DadosBeneficiario()->NomeBeneficiario().Value(), "Maria Souza");
  EXPECT_EQ(c->ProfissionalExecutante()->CBOS().Value(), "225125");
  EXPECT_EQ(c->IndicacaoAcidente().Value(), "9");
  EXPECT_EQ(c->DadosAtendimento()->TipoConsulta().Value(), "1");
  // HasNode false marks fields these fixtures omit.
  EXPECT_FALSE(c->NumeroGuiaOperadora().HasNode());
  EXPECT_FALSE(c->Observacao().HasNode());

  Bound sadt = BindFixture("guia_sp_sadt.xml", versao);
  auto s = Guia<IGuiaSpSadt>(sadt);
  EXPECT_EQ(s->Cabecalho()->GuiaPrincipal().Value(), "P-9");
  EXPECT_EQ(s->DadosAutorizacao()->Senha().Value(), "S3NH4");
  EXPECT_EQ(s->DadosSolicitante()->ContratadoSolicitante()->CodigoPrestadorNaOperadora().Value(), "88");
  EXPECT_EQ(s->DadosSolicitante()->ProfissionalSolicitante()->NumeroConselho().Value(), "4444");
  EXPECT_EQ(s->DadosSolicitacao()->DataSolicitacao().Value(), xml::EncodeDate(2014, 2, 19));
  EXPECT_EQ(s->DadosSolicitacao()->CaraterAtendimento().Value(), "1");
  EXPECT_EQ(s->DadosAtendimento()->TipoAtendimento().Value(), "05");
  EXPECT_DOUBLE_EQ(s->ValorTotal()->ValorProcedimentos().Value(), 80);
  // The SP-SADT fixture has no outrasDespesas block.
  EXPECT_FALSE(s->OutrasDespesas()->HasNode());

  Bound resumo = BindFixture("guia_resumo_internacao.xml", versao);
  auto r = Guia<IGuiaResumoInternacao>(resumo);
  EXPECT_EQ(r->NumeroGuiaSolicitacaoInternacao().Value(), "SI-5");
  EXPECT_EQ(r->DadosAutorizacao()->DataAutorizacao().Value(), xml::EncodeDate(2014, 2, 1));
  EXPECT_EQ(r->DadosBeneficiario()->AtendimentoRN().Value(), "S");
  EXPECT_EQ(r->DadosInternacao()->RegimeInternacao().Value(), "1");
  EXPECT_EQ(r->DadosSaidaInternacao()->MotivoEncerramento().Value(), "12");
  EXPECT_DOUBLE_EQ(r->ValorTotal()->ValorDiarias().Value(), 120);

  Bound honorarios = BindFixture("guia_honorarios.xml", versao);
  auto h = Guia<IGuiaHonorarios>(honorarios);
  EXPECT_EQ(h->GuiaSolicitacaoInternacao().Value(), "SI-5");
  EXPECT_EQ(h->DataEmissaoGuia().Value(), xml::EncodeDate(2014, 2, 6));
  EXPECT_EQ(h->ContratadoExecutante()->CodigoPrestadorNaOperadora().Value(), "1234");
  EXPECT_EQ(h->ContratadoExecutante()->Nome().Value(), "Dr Paulo");
  EXPECT_EQ(h->ContratadoExecutante()->CNES().Value(), "1234567");
  EXPECT_EQ(h->DadosInternacao()->DataFimFaturamento().Value(), xml::EncodeDate(2014, 2, 5));
  EXPECT_EQ(h->ProcedimentosRealizados()->Count(), 1);
  EXPECT_DOUBLE_EQ(h->ValorTotalHonorarios().Value(), 300);

  Bound odonto = BindFixture("guia_odonto.xml", versao);
  auto o = Guia<IGuiaOdonto>(odonto);
  EXPECT_EQ(o->ProfissionaisResponsaveis()->NomeProfissionalExecutante().Value(), "Dra Eva");
  EXPECT_EQ(o->ProfissionaisResponsaveis()->UfExecutante().Value(), "35");
  EXPECT_FALSE(o->ProfissionaisResponsaveis()->CroSolicitante().HasNode());
  EXPECT_DOUBLE_EQ(o->ValorTotalProc().Value(), 45.5);
  EXPECT_FALSE(o->NumeroGuiaPrincipal().HasNode());
}

// Calls the visit it is given and remembers which.
class KindVisitor : public IArquivoTissVisitor {
public:
  // Each visit appends one word and a space, so seen records both which visits ran and their
  // order.
  std::string seen;
  void Visit(const std::shared_ptr<IMensagemTiss>&) override { seen += "mensagem "; }
  void Visit(const std::shared_ptr<ILoteGuias>&) override { seen += "lote "; }
  void Visit(const std::shared_ptr<IGuiaConsulta>&) override { seen += "consulta "; }
  void Visit(const std::shared_ptr<IGuiaSpSadt>&) override { seen += "sadt "; }
  void Visit(const std::shared_ptr<IGuiaResumoInternacao>&) override { seen += "resumo "; }
  void Visit(const std::shared_ptr<IGuiaHonorarios>&) override { seen += "honorarios "; }
  void Visit(const std::shared_ptr<IGuiaOdonto>&) override { seen += "odonto "; }
  void Visit(const std::shared_ptr<IMonitoramento>&) override { seen += "monitoramento "; }
  void Visit(const std::shared_ptr<IMonitoramentoQualidade>&) override { seen += "qualidade "; }
  void Visit(const std::shared_ptr<IGuiaMonitoramento>&) override { seen += "guia-monitoramento "; }
};

// The batch fixture holds one form of each of the five kinds.
TEST_P(Guias300, EachFormAcceptsTheVisitOfItsKind) {
  Bound b = BindFixture("lote_cinco_tipos.xml", versao);
  KindVisitor visitor;
  // The batch is visited first, then each form in batch order.
  b.LoteGuias()->Accept(visitor);
  for (const auto& guia : b.LoteGuias()->Guias()) guia->Accept(visitor);
  // The expected string also fixes the order of the forms in lote_cinco_tipos.xml.
  EXPECT_EQ(visitor.seen, "lote consulta sadt resumo honorarios odonto ");
}

}  // namespace
}  // namespace vexo::tiss
