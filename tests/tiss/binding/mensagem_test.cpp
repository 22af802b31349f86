// The message, its header and blocks, the batch and its lists, read alike in 3.00.00 and 3.00.01.
#include <gtest/gtest.h>

#include "binding_fixtures.h"
#include "tiss/core/numbers.h"
#include "xml/exceptions.h"

namespace vexo::tiss {
namespace {

using namespace testing;

// Each test runs once per version in kVersoes; the fixture binds that version's message and keeps
// the version text and the unit name it expects.
class Mensagem300 : public ::testing::TestWithParam<const char*> {
protected:
  // Members initialise in declaration order, so versao must stay above unit, whose initialiser
  // reads it. Any version other than "3.00.00" maps to "v3_00_01".
  std::string versao = GetParam();
  // The unit that binds this version's message and header ("v3_00_00" or "v3_00_01").
  std::string unit = versao == "3.00.00" ? "v3_00_00" : "v3_00_01";
};

INSTANTIATE_TEST_SUITE_P(Versoes, Mensagem300, ::testing::ValuesIn(kVersoes));

// The message's own Versao and the header's versaoPadrao must agree with the parameter. The file
// kind and the transaction kind are read from the guia_consulta fixture.
TEST_P(Mensagem300, KnowsItsVersionAndKind) {
  Bound b = BindFixture("guia_consulta.xml", versao);
  EXPECT_EQ(b.mensagem->Versao(), versao);
  EXPECT_EQ(b.mensagem->TipoArquivo(), taMensagemTISS);
  EXPECT_EQ(b.mensagem->TipoTransacao(), tmEnvioLoteGuias);
  EXPECT_EQ(b.mensagem->Cabecalho()->Versao().Value(), versao);
  EXPECT_EQ(b.mensagem->Hash().Value(), "00000000000000000000000000000000");
}

// Only the header, both blocks and the epilogue come from the version's own unit. The transaction
// identification, origin, batch, guides list and the consultation guide resolve to v3_00_00
// classes in both versions.
TEST_P(Mensagem300, HeaderBlocksAndEpilogueAreThisUnitsAndWhatLiesBelowIs3_00_00s) {
  Bound b = BindFixture("guia_consulta.xml", versao);
  auto cabecalho = b.mensagem->Cabecalho();
  EXPECT_EQ(ClassOf(cabecalho), unit + ".TCabecalhoMensagemTiss");
  EXPECT_EQ(ClassOf(b.mensagem->PrestadorParaOperadora()), unit + ".TPrestadorParaOperadora");
  EXPECT_EQ(ClassOf(b.mensagem->Epilogo()), unit + ".TEpilogo");
  EXPECT_EQ(ClassOf(b.mensagem->OperadoraParaPrestador()), unit + ".TOperadoraParaPrestador");
  EXPECT_EQ(ClassOf(cabecalho->IdentificacaoTransacao()), "v3_00_00.TIdentificacaoTransacao");
  EXPECT_EQ(ClassOf(cabecalho->Origem()), "v3_00_00.TIdentificacaoPrestadorOuOperadora");
  EXPECT_EQ(ClassOf(b.LoteGuias()), "v3_00_00.TLoteGuias");
  EXPECT_EQ(ClassOf(b.GuiasTiss()), "v3_00_00.TGuiasTiss");
  EXPECT_EQ(ClassOf(b.GuiasTiss()->GuiasConsulta()->GetItem(0)), "v3_00_00.TGuiaConsulta");
}

// Values come back exactly as written, with no parsing or padding: "0042" keeps its zeros, and
// "2014-3-1" and "7:5" stay short.
TEST_P(Mensagem300, TransactionIdentificationIsReadAsWritten) {
  Bound b = BindText(Mensagem(versao, "",
                              "<ans:identificacaoTransacao><ans:tipoTransacao>ENVIO_LOTE_GUIAS</ans:tipoTransacao>"
                              "<ans:sequencialTransacao>0042</ans:sequencialTransacao>"
                              "<ans:dataRegistroTransacao>2014-3-1</ans:dataRegistroTransacao>"
                              "<ans:horaRegistroTransacao>7:5</ans:horaRegistroTransacao>"
                              "</ans:identificacaoTransacao>"));
  auto id = b.mensagem->Cabecalho()->IdentificacaoTransacao();
  EXPECT_EQ(id->TipoTransacao().Value(), "ENVIO_LOTE_GUIAS");
  EXPECT_EQ(id->SequencialTransacao().Value(), "0042");
  EXPECT_EQ(id->DataRegistroTransacao().Value(), "2014-3-1");
  EXPECT_EQ(id->HoraRegistroTransacao().Value(), "7:5");
}

// Origin takes the provider-identification branch and destination takes registroANS. Each branch
// not taken still answers a binding or handle, but one with no node behind it.
TEST_P(Mensagem300, OriginAndDestinationAreOneOfTheirChoices) {
  Bound b = BindText(Mensagem(versao, "",
                              "<ans:origem><ans:identificacaoPrestador><ans:codigoPrestadorNaOperadora>77"
                              "</ans:codigoPrestadorNaOperadora></ans:identificacaoPrestador></ans:origem>"
                              "<ans:destino><ans:registroANS>123456</ans:registroANS></ans:destino>"));
  auto cabecalho = b.mensagem->Cabecalho();
  auto origem = cabecalho->Origem()->IdentificacaoPrestador();
  EXPECT_EQ(origem->CodigoPrestadorNaOperadora().Value(), "77");
  EXPECT_FALSE(origem->CNPJ().HasNode());
  EXPECT_FALSE(origem->CPF().HasNode());
  EXPECT_EQ(cabecalho->Destino()->RegistroANS().Value(), "123456");
  // Asking for an absent child yields an object rather than null, so HasNode can be called on it
  // directly.
  EXPECT_FALSE(cabecalho->Destino()->IdentificacaoPrestador()->HasNode());
  EXPECT_FALSE(cabecalho->Origem()->RegistroANS().HasNode());
}

TEST_P(Mensagem300, ProviderCodeMatchesItsSpellingExactly) {
  // "CodigoPrestadorNaOperadora" with a capital C is not the element.
  Bound b = BindText(Mensagem(versao, "",
                              "<ans:origem><ans:identificacaoPrestador><ans:CodigoPrestadorNaOperadora>77"
                              "</ans:CodigoPrestadorNaOperadora></ans:identificacaoPrestador></ans:origem>"));
  EXPECT_FALSE(b.mensagem->Cabecalho()->Origem()->IdentificacaoPrestador()->CodigoPrestadorNaOperadora().HasNode());
}

// The header exists but has no versaoPadrao. Reading it yields a nodeless handle that converts to
// "", and the tree text stays identical, so reading a missing leaf adds nothing.
TEST_P(Mensagem300, HeaderWithoutVersionAnswersAnEmptyHandle) {
  Bound b = BindWithRoot("<ans:mensagemTISS" + kNs + "><ans:cabecalho/></ans:mensagemTISS>", versao);
  const std::string before = b.Tree();
  xml::Node<std::string> handle = b.mensagem->Cabecalho()->Versao();
  EXPECT_FALSE(handle.HasNode());
  EXPECT_EQ(static_cast<std::string>(handle), "");
  EXPECT_EQ(b.Tree(), before);
}

TEST_P(Mensagem300, ReadingTheVersionOfAMissingHeaderInsertsTheHeaderFirst) {
  Bound b = BindWithRoot("<ans:mensagemTISS" + kNs + "><ans:epilogo/></ans:mensagemTISS>", versao);
  auto root = b.mensagem->Node();
  EXPECT_FALSE(b.mensagem->Cabecalho()->HasNode());
  EXPECT_EQ(Children(root), "epilogo");
  EXPECT_EQ(b.mensagem->Cabecalho()->Versao().Value(), "");
  EXPECT_EQ(Children(root), "cabecalho? epilogo");
  EXPECT_EQ(root->ChildNodes()[0]->Name(), "ans:cabecalho");
}

// Repeated requests return the same shared pointer, so a value set through one request (here "9")
// is seen through the next. The same holds for the guide lists.
TEST_P(Mensagem300, AChildIsTheSameBindingAtEveryRequest) {
  Bound b = BindFixture("guia_consulta.xml", versao);
  EXPECT_EQ(b.mensagem->Cabecalho(), b.mensagem->Cabecalho());
  b.mensagem->Cabecalho()->IdentificacaoTransacao()->SequencialTransacao().SetValue("9");
  EXPECT_EQ(b.mensagem->Cabecalho()->IdentificacaoTransacao()->SequencialTransacao().Value(), "9");
  EXPECT_EQ(b.GuiasTiss()->GuiasConsulta(), b.GuiasTiss()->GuiasConsulta());
}

// An absent versaoPadrao is inserted at its schema position, not appended. With a signature it
// lands between destino and assinaturaDigital; without one it lands directly before
// loginSenhaPrestador.
TEST_P(Mensagem300, WrittenVersionLandsAfterTheDestinationAndBeforeSignatureAndLogin) {
  struct Case {
    std::string header, expected;
  } cases[] = {
      {"<ans:identificacaoTransacao/><ans:origem/><ans:destino/><ans:assinaturaDigital/><ans:loginSenhaPrestador/>",
       "identificacaoTransacao origem destino versaoPadrao assinaturaDigital loginSenhaPrestador"},
      {"<ans:identificacaoTransacao/><ans:origem/><ans:destino/><ans:loginSenhaPrestador/>",
       "identificacaoTransacao origem destino versaoPadrao loginSenhaPrestador"},
  };
  for (const Case& c : cases) {
    Bound b = BindWithRoot(
        "<ans:mensagemTISS" + kNs + "><ans:cabecalho>" + c.header + "</ans:cabecalho></ans:mensagemTISS>", versao);
    b.mensagem->Cabecalho()->Versao().SetValue(versao);
    EXPECT_EQ(Children(b.mensagem->Cabecalho()->Node()), c.expected) << c.header;
  }
}

// Probing which block is present with HasNode must not create the missing provider block; the tree
// text before and after is compared to prove it.
TEST_P(Mensagem300, OperatorMessageHasNoProviderBlockAndTestingChangesNothing) {
  Bound b = BindText(Mensagem(versao, "<ans:operadoraParaPrestador/><ans:epilogo/>"));
  const std::string before = b.Tree();
  EXPECT_FALSE(b.mensagem->PrestadorParaOperadora()->HasNode());
  EXPECT_TRUE(b.mensagem->OperadoraParaPrestador()->HasNode());
  EXPECT_EQ(b.Tree(), before);
}

// The cast reaches the concrete binding, because Binding is not on the interface. The operator
// block registers no children, so any child name raises EBindingException with this message.
TEST_P(Mensagem300, OperatorBlockRegistersNoContent) {
  Bound b = BindText(Mensagem(versao, "<ans:operadoraParaPrestador/>"));
  auto block = std::dynamic_pointer_cast<xml::TXmlBinding>(b.mensagem->OperadoraParaPrestador());
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(Raised<xml::EBindingException>([&] { block->Binding("ans:recebimentoLote"); }),
            "Content of \"operadoraParaPrestador\" node not registered");
}

// Each list counts only its own element kind. QtdGuias totals them: 2 consultations + 1 dental =
// 3, with the other three kinds at 0.
TEST_P(Mensagem300, BatchCountsItsFormsPerKind) {
  Bound b = BindText(Lote(versao, "<ans:guiaConsulta/><ans:guiaConsulta/><ans:guiaOdonto/>"));
  auto guias = b.GuiasTiss();
  EXPECT_EQ(guias->GuiasConsulta()->Count(), 2);
  EXPECT_EQ(guias->GuiasSpSadt()->Count(), 0);
  EXPECT_EQ(guias->GuiasResumoInternacao()->Count(), 0);
  EXPECT_EQ(guias->GuiasHonorarios()->Count(), 0);
  EXPECT_EQ(guias->GuiasOdonto()->Count(), 1);
  EXPECT_EQ(b.LoteGuias()->NumeroLote().Value(), "1");
  EXPECT_EQ(b.LoteGuias()->QtdGuias(), 3);
}

// A guiaHonorarios element is not counted as a fees form; only guiaHonorarioIndividual is, so the
// count is 1 and item 0 is that element.
TEST_P(Mensagem300, FeesFormsAreFoundOnlyUnderTheirIndividualName) {
  Bound b = BindText(Lote(versao, "<ans:guiaHonorarios/><ans:guiaHonorarioIndividual/>"));
  auto honorarios = b.GuiasTiss()->GuiasHonorarios();
  ASSERT_EQ(honorarios->Count(), 1);
  EXPECT_EQ(honorarios->GetItem(0)->Node()->LocalName(), "guiaHonorarioIndividual");
}

// Guias walks the kinds in a fixed order: consultation, SP/SADT, admission summary, fees, dental.
// ValorTotal sums them, 100 + 20.2 + 300.03 + 4000.4 + 5.05 = 4425.68. EXPECT_DOUBLE_EQ allows for
// rounding in the sum.
TEST_P(Mensagem300, ABatchListsItsFormsKindByKindWithNumbersAndTotals) {
  Bound b = BindFixture("lote_cinco_tipos.xml", versao);
  std::string rows;
  for (const auto& guia : b.LoteGuias()->Guias())
    rows += EnumName(guia->TipoGuia()) + " " + guia->NumeroGuia() + " " + MoneyText(guia->ValorTotalGuia()) + "\n";
  EXPECT_EQ(rows,
            "tgConsulta C-1 100.00\ntgSPSADT S-2 20.20\ntgResumoInternacao R-3 300.03\ntgHonorarios H-4 4000.40\n"
            "tgOdonto O-5 5.05\n");
  EXPECT_DOUBLE_EQ(b.LoteGuias()->ValorTotal(), 100 + 20.2 + 300.03 + 4000.4 + 5.05);
}

// With the "tiss" prefix, setting tipoTransacao creates the missing identificacaoTransacao parent
// as well. It takes the file's prefix and goes before the existing versaoPadrao.
TEST_P(Mensagem300, ElementsCreatedThroughTheBindingsBearThePrefixAndLandInPlace) {
  Bound b = BindText(Mensagem(versao, "<ans:epilogo/>"));
  b.mensagem->Epilogo()->Hash().SetValue("abc");
  EXPECT_EQ(b.mensagem->Epilogo()->Node()->ChildNodes()[0]->Name(), "ans:hash");
  // A message whose elements carry another prefix binds as well; new elements take the file's prefix.
  Bound other = BindText(
      "<tiss:mensagemTISS xmlns:tiss=\"http://www.ans.gov.br/padroes/tiss/schemas\">"
      "<tiss:cabecalho><tiss:versaoPadrao>" +
      versao + "</tiss:versaoPadrao></tiss:cabecalho><tiss:epilogo/></tiss:mensagemTISS>");
  EXPECT_EQ(other.mensagem->Cabecalho()->Versao().Value(), versao);
  other.mensagem->Cabecalho()->IdentificacaoTransacao()->TipoTransacao().SetValue("ENVIO_LOTE_GUIAS");
  EXPECT_EQ(Children(other.mensagem->Cabecalho()->Node()), "identificacaoTransacao versaoPadrao");
  EXPECT_EQ(other.mensagem->Cabecalho()->Node()->ChildNodes()[0]->Name(), "tiss:identificacaoTransacao");
}

// Calls the one visit it is given and counts the calls.
class CountingVisitor : public IArquivoTissVisitor {
public:
  // mensagens counts visits to the message itself; others counts a visit to any other kind.
  int mensagens = 0, others = 0;
  void Visit(const std::shared_ptr<IMensagemTiss>&) override { ++mensagens; }
  void Visit(const std::shared_ptr<ILoteGuias>&) override { ++others; }
  void Visit(const std::shared_ptr<IGuiaConsulta>&) override { ++others; }
  void Visit(const std::shared_ptr<IGuiaSpSadt>&) override { ++others; }
  void Visit(const std::shared_ptr<IGuiaResumoInternacao>&) override { ++others; }
  void Visit(const std::shared_ptr<IGuiaHonorarios>&) override { ++others; }
  void Visit(const std::shared_ptr<IGuiaOdonto>&) override { ++others; }
  void Visit(const std::shared_ptr<IMonitoramento>&) override { ++others; }
  void Visit(const std::shared_ptr<IMonitoramentoQualidade>&) override { ++others; }
  void Visit(const std::shared_ptr<IGuiaMonitoramento>&) override { ++others; }
};

// Accept on the message makes exactly one call, to the message overload; it does not descend into
// the batch or its guides.
TEST_P(Mensagem300, AcceptVisitsTheMessageOnly) {
  Bound b = BindFixture("guia_consulta.xml", versao);
  CountingVisitor visitor;
  b.mensagem->Accept(visitor);
  EXPECT_EQ(visitor.mensagens, 1);
  EXPECT_EQ(visitor.others, 0);
}

}  // namespace
}  // namespace vexo::tiss
