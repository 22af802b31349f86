/*
 * Tests the TISS core from parsed XML text: how a file's kind, transaction and version are
 * detected from the tree, how a version root such as kArquivoTodos or kArquivoSoMensagem binds a
 * file, and the file's hash and information groups. It also covers the batch of claim forms, the
 * visitor, and the procedure and expense totals of an SP/SADT form. Inputs are built with the test
 * model's Mensagem, Transacao and Parse, and most tests walk a table of cases. A Dump of the tree
 * taken before and after a call checks that reads leave the document unchanged. Raised turns an
 * expected exception into its message, so messages compare like strings.
 */
#include "tiss/core/base.h"

#include <gtest/gtest.h>

#include <functional>

#include "tiss/core/exceptions.h"
#include "tiss_model.h"
#include "xml/exceptions.h"

namespace vexo::tiss {
namespace {

using namespace testmodel;

// The message of the exception, "(nothing raised)" or "(other: ...)".
template <class E>
std::string Raised(const std::function<void()>& f) {
  // An exception that is neither E nor derived from std::exception is not caught here, so it
  // propagates and fails the test.
  try {
    f();
  } catch (const E& e) {
    return e.what();
  } catch (const std::exception& e) {
    // This handler comes after E's, so an E that derives from std::exception still yields its bare
    // message; the prefix marks an exception of the wrong type.
    return std::string("(other: ") + e.what() + ")";
  }
  // Reached only when f returns normally.
  return "(nothing raised)";
}

// Appended after a root's tag name when a test writes raw text instead of calling Mensagem, as in
// "<ans:mensagemTISS" + kNs + "/>".
const std::string kNs = " xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\"";

// ---- file kind, transaction, version --------------------------------------------------------------

TEST(Detection, FileKindComesFromTheRootAndTheMonitoringTransaction) {
  // With kind >= 0, detection must return that value; with -1, it must raise EInvalidTissFile with
  // exactly this message.
  struct Case {
    std::string text;
    int kind;  // -1: raises
    std::string message;
  };
  // Passed as Mensagem's third argument to get the envelope root; without it, Mensagem yields a
  // root that detection reads as taMensagemTISS.
  const std::string envio = "ans:mensagemEnvioANS";
  // Under the envelope root, the transaction text chooses between monitoring and quality and must
  // match in case. An empty or unknown text, a foreign or namespaced root, and a differently cased
  // name are all refused, and the message names the root's local name. A comment before the root
  // does not change which element is read.
  const Case cases[] = {
      // A message is a message whatever its transaction says.
      {Mensagem(Transacao("MONITORAMENTO")), taMensagemTISS, ""},
      {"<mensagemTISS/>", taMensagemTISS, ""},
      {Mensagem(Transacao("MONITORAMENTO"), "", envio), taMonitoramento, ""},
      {Mensagem(Transacao("QUALIDADE"), "", envio), taMonitoramentoQualidade, ""},
      {Mensagem(Transacao("monitoramento"), "", envio), -1,
       "O elemento raíz <mensagemEnvioANS> não é reconhecido como sendo de um tipo de arquivo TISS válido."},
      {Mensagem(Transacao(""), "", envio), -1,
       "O elemento raíz <mensagemEnvioANS> não é reconhecido como sendo de um tipo de arquivo TISS válido."},
      {"<ans:mensagemEnvioANS" + kNs + "/>", -1,
       "O elemento raíz <mensagemEnvioANS> não é reconhecido como sendo de um tipo de arquivo TISS válido."},
      {"<!-- antes --><x:outro xmlns:x=\"urn:x\"><mensagemTISS/></x:outro>", -1,
       "O elemento raíz <outro> não é reconhecido como sendo de um tipo de arquivo TISS válido."},
      {"<MensagemTISS/>", -1,
       "O elemento raíz <MensagemTISS> não é reconhecido como sendo de um tipo de arquivo TISS válido."},
  };
  for (const auto& c : cases) {
    auto xml = Parse(c.text);
    // Detection raises after Parse has returned, so Parse itself must accept every text in the
    // table.
    if (c.kind >= 0) {
      EXPECT_EQ(TArquivoTissBase::GetTipoArquivoTiss(xml), c.kind) << c.text;
    } else {
      EXPECT_EQ(Raised<EInvalidTissFile>([&] { TArquivoTissBase::GetTipoArquivoTiss(xml); }), c.message) << c.text;
    }
  }
}

// The transaction comes only from the header's identification element, compared exactly: any other
// case, a leading space, an empty or self-closed element, or a nesting outside the header all give
// tmDesconhecido.
TEST(Detection, TransactionIsTheHeaderTextExactly) {
  struct Case {
    std::string cabecalho;
    TEnumTipoTransacaoTiss expected;
  };
  const Case cases[] = {
      {Transacao("ENVIO_LOTE_GUIAS"), tmEnvioLoteGuias},
      {Transacao("envio_lote_guias"), tmDesconhecido},
      {Transacao(" ENVIO_LOTE_GUIAS"), tmDesconhecido},
      {Transacao("DEMONSTRATIVO_PAGAMENTO"), tmDemonstrativoRetorno},
      {Transacao("MONITORAMENTO"), tmMonitoramento},
      {Transacao(""), tmDesconhecido},
      {"<ans:identificacaoTransacao/>", tmDesconhecido},
      {"", tmDesconhecido},
      // Only the header's element counts.
      {"<ans:outro>" + Transacao("ENVIO_LOTE_GUIAS") + "</ans:outro>", tmDesconhecido},
  };
  // Mensagem wraps each string as the header's content; the empty string gives a message with an
  // empty header.
  for (const auto& c : cases)
    EXPECT_EQ(TArquivoTissBase::GetTipoTransacaoTiss(Parse(Mensagem(c.cabecalho))), c.expected) << c.cabecalho;
  // The same lookup works under the envelope root.
  EXPECT_EQ(TArquivoTissBase::GetTipoTransacaoTiss(
                Parse(Mensagem(Transacao("QUALIDADE"), "", "ans:mensagemEnvioANS"))),
            tmMonitoramentoQualidade);
}

// Padrao is looked up first, and its presence alone decides: an empty or self-closed Padrao
// raises, even when versaoPadrao is filled. A Padrao directly under the root, a Padrao in a
// foreign document, or "PADRAO" in another case is not found either.
TEST(Detection, VersionIsPadraoWhenPresentElseVersaoPadraoAsWritten) {
  const std::string notFound = "Versão do TISS não encontrada no arquivo XML.";
  struct Case {
    std::string text;
    std::string expected;  // the version, or the message raised
  };
  const Case cases[] = {
      {Mensagem("<ans:Padrao>4.01.00</ans:Padrao>"), "4.01.00"},
      {Mensagem("<ans:versaoPadrao>2.02.03</ans:versaoPadrao>"), "2.02.03"},
      {Mensagem("<ans:versaoPadrao>3.02.00</ans:versaoPadrao><ans:Padrao>4.00.00</ans:Padrao>"), "4.00.00"},
      // An empty "Padrao" decides alone, even beside a filled "versaoPadrao".
      {Mensagem("<ans:Padrao></ans:Padrao><ans:versaoPadrao>3.02.00</ans:versaoPadrao>"), notFound},
      {Mensagem("<ans:Padrao/><ans:versaoPadrao>3.02.00</ans:versaoPadrao>"), notFound},
      {Mensagem("<ans:versaoPadrao></ans:versaoPadrao>"), notFound},
      {Mensagem(""), notFound},
      {"<ans:mensagemTISS" + kNs + "><ans:Padrao>4.01.00</ans:Padrao></ans:mensagemTISS>", notFound},
      {"<ans:mensagemTISS" + kNs + "/>", notFound},
      {"<outro><cabecalho><Padrao>4.01.00</Padrao></cabecalho></outro>", notFound},
      {Mensagem("<ans:PADRAO>4.01.00</ans:PADRAO>"), notFound},
      {Mensagem("<ans:versaoPadrao>1.04.01</ans:versaoPadrao>", "", "ans:mensagemEnvioANS"), "1.04.01"},
      // A path query: every header is looked into.
      {"<ans:mensagemTISS" + kNs + "><ans:cabecalho><ans:x/></ans:cabecalho><ans:cabecalho><ans:Padrao>4.02.00"
       "</ans:Padrao></ans:cabecalho></ans:mensagemTISS>",
       "4.02.00"},
      // Neither trimmed nor normalised.
      {Mensagem("<ans:Padrao> 4.01.00 </ans:Padrao>"), " 4.01.00 "},
      {Mensagem("<ans:Padrao>4.1</ans:Padrao>"), "4.1"},
  };
  for (const auto& c : cases) {
    auto xml = Parse(c.text);
    std::string got;
    // Only the not-found exception is turned into text, so any other exception fails the test.
    try {
      got = TArquivoTissBase::GetVersaoTissDetectada(xml);
    } catch (const ETissVersionNotFound& e) {
      got = e.what();
    }
    EXPECT_EQ(got, c.expected) << c.text;
  }
}

// Each input makes at least one detection step raise, for example the self-closed Padrao or the
// bare root. Each step runs whether or not the one before it raised, and the tree must still dump
// the same afterwards.
TEST(Detection, LeavesTheTreeAsItWas) {
  const std::string texts[] = {
      Mensagem(Transacao("ENVIO_LOTE_GUIAS") + "<ans:Padrao/>"),
      "<ans:mensagemEnvioANS" + kNs + "><ans:cabecalho/></ans:mensagemEnvioANS>",
      "<ans:mensagemTISS" + kNs + "/>",
  };
  for (const auto& text : texts) {
    auto xml = Parse(text);
    const std::string before = Dump(xml->DocumentNode());
    // The steps run in a fixed order on one tree, so a step that altered the tree would also
    // change what the next step sees.
    for (const auto& step : std::vector<std::function<void()>>{
             [&] { TArquivoTissBase::GetTipoArquivoTiss(xml); },
             [&] { TArquivoTissBase::GetTipoTransacaoTiss(xml); },
             [&] { TArquivoTissBase::GetVersaoTissDetectada(xml); },
         }) {
      try {
        step();
      } catch (const ETissException&) {
      }
    }
    EXPECT_EQ(Dump(xml->DocumentNode()), before) << text;
  }
}

// The bound file's version is read before detection runs, so the Padrao it creates is already in
// the tree when GetVersaoTissDetectada looks.
TEST(Detection, ElementsCreatedByReadsAreNotPartOfTheFile) {
  // A read of the header's "Padrao" through the bindings creates it, empty; the file still carries
  // its version in "versaoPadrao" and its transaction where it was.
  auto xml = Parse(Mensagem("<ans:versaoPadrao>9.99.99</ans:versaoPadrao>"));
  auto arquivo = kArquivoTodos.New(xml);
  auto mensagem = std::dynamic_pointer_cast<IMensagemTiss>(arquivo);
  // With no Padrao in the file, the binding reads an empty value.
  EXPECT_EQ(mensagem->Cabecalho()->Versao().Value(), "");
  // This assertion confirms that the read really added the Padrao node before detection runs.
  ASSERT_NE(Dump(xml->DocumentNode()).find("ans:Padrao?"), std::string::npos);
  // Detection falls back to versaoPadrao, so the Padrao created by the read does not decide alone
  // the way an empty Padrao written in the file does.
  EXPECT_EQ(TArquivoTissBase::GetVersaoTissDetectada(xml), "9.99.99");
  // Once written, it is the file's.
  mensagem->Cabecalho()->Versao().SetValue("4.01.00");
  // After SetValue, Padrao takes precedence over versaoPadrao, as it does for a file that carries
  // both.
  EXPECT_EQ(TArquivoTissBase::GetVersaoTissDetectada(xml), "4.01.00");
}

// ---- version roots --------------------------------------------------------------------------------

TEST(VersionRoot, BindsTheClassOfTheFileKind) {
  // Padrao is set to the root's own version, 9.99.99, so this block alone cannot tell the two
  // apart; the monitoring file below, which states 1.00.00, separates them.
  auto mensagemXml = Parse(Mensagem(Transacao("ENVIO_LOTE_GUIAS") + "<ans:Padrao>9.99.99</ans:Padrao>"));
  auto mensagem = kArquivoTodos.New(mensagemXml);
  ASSERT_TRUE(std::dynamic_pointer_cast<IMensagemTiss>(mensagem));
  EXPECT_FALSE(std::dynamic_pointer_cast<IMonitoramento>(mensagem));
  EXPECT_EQ(mensagem->Xml(), mensagemXml);
  EXPECT_EQ(mensagem->TipoArquivo(), taMensagemTISS);
  EXPECT_EQ(mensagem->TipoTransacao(), tmEnvioLoteGuias);
  EXPECT_EQ(mensagem->Versao(), "9.99.99");
  EXPECT_EQ(mensagem->Node(), mensagemXml->DocumentNode()->DocumentElement());
  // The class is compared by address: the file must point at the kArquivoTodos object itself.
  EXPECT_EQ(&std::dynamic_pointer_cast<TArquivoTissBase>(mensagem)->ArquivoTissClass(), &kArquivoTodos);

  // The version is the root's, not the text of the file.
  auto monitoramento =
      kArquivoTodos.New(Parse(Mensagem(Transacao("MONITORAMENTO") + "<ans:versaoPadrao>1.00.00</ans:versaoPadrao>",
                                       "", "ans:mensagemEnvioANS")));
  ASSERT_TRUE(std::dynamic_pointer_cast<IMonitoramento>(monitoramento));
  EXPECT_EQ(monitoramento->TipoArquivo(), taMonitoramento);
  EXPECT_EQ(monitoramento->Versao(), "9.99.99");

  auto qualidade = kArquivoTodos.New(Parse(Mensagem(Transacao("QUALIDADE"), "", "ans:mensagemEnvioANS")));
  EXPECT_TRUE(std::dynamic_pointer_cast<IMonitoramentoQualidade>(qualidade));

  // The two roots differ in namespace prefix; 9.00.00 is also the version named in the message of
  // the next test.
  EXPECT_EQ(kArquivoTodos.GetNamespace(), "ans");
  EXPECT_EQ(kArquivoSoMensagem.GetNamespace(), "ansTISS");
  EXPECT_EQ(kArquivoSoMensagem.GetVersao(), "9.00.00");
}

// kArquivoSoMensagem binds only messages, so a monitoring file raises ETissMessageNotImplemented,
// which names the root's version. An unrecognised root raises EInvalidTissFile instead.
TEST(VersionRoot, RefusesAKindTheVersionDoesNotBind) {
  auto monitoramento = Parse(Mensagem(Transacao("MONITORAMENTO"), "", "ans:mensagemEnvioANS"));
  EXPECT_EQ(Raised<ETissMessageNotImplemented>([&] { kArquivoSoMensagem.New(monitoramento); }),
            "Tipo de arquivo TISS não implementado na versão 9.00.00 do TISS.");
  EXPECT_EQ(Raised<EInvalidTissFile>([&] { kArquivoTodos.New(Parse("<ans:outro" + kNs + "/>")); }),
            "O elemento raíz <outro> não é reconhecido como sendo de um tipo de arquivo TISS válido.");
}

// kSemForma is declared with only a name and a parent, so binding it must raise some
// EBindingException, whose text is not checked. kNaoArquivo has a factory, but it produces a
// TEpilogoDouble, which TArquivoTissBase::Create refuses by the class name.
TEST(VersionRoot, ClassesWithoutAShapeOfTheirOwnMakeNothing) {
  static const xml::TXmlBindingClass kSemForma{"t.TSemForma", &kTGuiaTissBase};
  static const xml::TXmlBindingClass kNaoArquivo{"t.TNaoArquivo", &xml::kTXmlBinding, &Factory<TEpilogoDouble>};
  auto xml = Parse(Mensagem(""));
  EXPECT_NE(Raised<xml::EBindingException>([&] { xml::TXmlBinding::Create(kSemForma, xml->DocumentNode()); }),
            "(nothing raised)");
  EXPECT_EQ(Raised<xml::EBindingException>([&] { TArquivoTissBase::Create(kNaoArquivo, kArquivoTodos, xml); }),
            "Binding class \"t.TNaoArquivo\" does not bind a TISS file");
}

TEST(VersionRoot, TextWithFindingsCannotBeDetected) {
  // Parse("<a>") is called outside Raised, so the bad text does not throw there; the EInvalidXml
  // surfaces when detection reads the document.
  auto xml = Parse("<a>");
  EXPECT_EQ(Raised<xml::EInvalidXml>([&] { TArquivoTissBase::GetTipoArquivoTiss(xml); }), "Invalid Xml.");
  EXPECT_EQ(Raised<xml::EEmptyXml>([&] { TArquivoTissBase::GetVersaoTissDetectada(Parse("")); }), "Xml is empty.");
}

// ---- hash -----------------------------------------------------------------------------------------

TEST(RootHash, IsTheEpilogueHashOfEveryKind) {
  // The same epilogue is appended to a message, a monitoring file and a quality file, and every
  // one of them must report its hash.
  const std::string epilogo = "<ans:epilogo><ans:hash>abc123</ans:hash></ans:epilogo>";
  const std::string texts[] = {
      Mensagem(Transacao("ENVIO_LOTE_GUIAS"), epilogo),
      Mensagem(Transacao("MONITORAMENTO"), epilogo, "ans:mensagemEnvioANS"),
      Mensagem(Transacao("QUALIDADE"), epilogo, "ans:mensagemEnvioANS"),
  };
  for (const auto& text : texts) {
    auto arquivo = kArquivoTodos.New(Parse(text));
    EXPECT_EQ(arquivo->Hash().Value(), "abc123") << text;
  }
  // With no epilogue, the hash has no node. Setting the hash creates the epilogue with it, which
  // the dump then shows.
  auto semEpilogo = kArquivoTodos.New(Parse(Mensagem(Transacao("ENVIO_LOTE_GUIAS"))));
  EXPECT_FALSE(semEpilogo->Hash().HasNode());
  semEpilogo->Hash().SetValue("f00");
  EXPECT_NE(Dump(semEpilogo->Xml()->DocumentNode()).find("ans:epilogo( ans:hash=f00)"), std::string::npos);
}

// ---- information groups ---------------------------------------------------------------------------

using Rows = std::vector<std::pair<std::string, std::string>>;

// Flattens a group into (description, value) pairs in group order, so a whole group can be
// compared as one vector.
Rows RowsOf(const std::shared_ptr<IInformationGroup>& group) {
  Rows rows;
  for (const auto& v : group->Values()) rows.emplace_back(v->Description(), v->Value());
  return rows;
}

// Fixes the batch number at 42 and the epilogue hash at "abc"; the forms are inserted verbatim
// inside guiasTISS.
std::string Lote(const std::string& guias) {
  return "<ans:prestadorParaOperadora><ans:loteGuias><ans:numeroLote>42</ans:numeroLote><ans:guiasTISS>" + guias +
         "</ans:guiasTISS></ans:loteGuias></ans:prestadorParaOperadora>"
         "<ans:epilogo><ans:hash>abc</ans:hash></ans:epilogo>";
}

// Each argument is inserted verbatim; the executant's CNPJ and name let a test check which form
// names the provider.
std::string SpSadt(const std::string& numero, const std::string& cnpj, const std::string& nome,
                   const std::string& valor) {
  return "<ans:guiaSP-SADT><ans:numeroGuiaPrestador>" + numero +
         "</ans:numeroGuiaPrestador><ans:dadosExecutante><ans:contratadoExecutante><ans:cnpjContratado>" + cnpj +
         "</ans:cnpjContratado><ans:nomeContratado>" + nome +
         "</ans:nomeContratado></ans:contratadoExecutante></ans:dadosExecutante><ans:valorTotal>" + valor +
         "</ans:valorTotal></ans:guiaSP-SADT>";
}

// The sender's CNPJ, 22333444000155, matches form S2 in the summary test, and 345678 is the
// receiver's registroANS. Padrao is 4.01.00, but the file reports the root's version.
const std::string kCabecalhoLote = Transacao("ENVIO_LOTE_GUIAS") +
                                   "<ans:origem><ans:identificacaoPrestador><ans:CNPJ>22333444000155</ans:CNPJ>"
                                   "</ans:identificacaoPrestador></ans:origem><ans:destino><ans:registroANS>"
                                   "345678</ans:registroANS></ans:destino><ans:Padrao>4.01.00</ans:Padrao>";

// Prestador is "Clínica Boa Vista", the name on the form whose cnpjContratado equals the header
// CNPJ; the earlier form S1 has another CNPJ. The total is 1000 + 234.5 + 0 = 1234.5, shown as "R$
// 1.234,50", with a dot grouping thousands and a comma before the cents. Tipo de Guia is
// "Consulta" although the SP/SADT forms come first in the file.
TEST(Informations, BatchSummaryNamesTheProviderAndTotals) {
  const std::string guias = SpSadt("S1", "11111111000111", "Outra Clínica", "1000") +
                            SpSadt("S2", "22333444000155", "Clínica Boa Vista", "234.5") +
                            "<ans:guiaConsulta><ans:numeroGuiaPrestador>C1</ans:numeroGuiaPrestador>"
                            "<ans:valorTotal>0</ans:valorTotal></ans:guiaConsulta>";
  auto arquivo = kArquivoTodos.New(Parse(Mensagem(kCabecalhoLote, Lote(guias))));
  TInformationGroups groups = arquivo->Informations();
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0]->Name(), "TISS");
  EXPECT_EQ(RowsOf(groups[0]), (Rows{{"Versão", "9.99.99"}, {"Tipo de Transação", "ENVIO_LOTE_GUIAS"}, {"Hash", "abc"}}));
  EXPECT_EQ(groups[1]->Name(), "Lote de Guias");
  EXPECT_EQ(RowsOf(groups[1]), (Rows{{"Prestador", "Clínica Boa Vista"},
                                     {"Operadora", "345678"},
                                     {"Nº do Lote", "42"},
                                     {"Tipo de Guia", "Consulta"},
                                     {"Qtd Guias", "3"},
                                     {"Valor Total Informado", "R$ 1.234,50"}}));
  // A new list at each call.
  EXPECT_NE(arquivo->Informations()[0], groups[0]);
}

// With no forms, no CNPJ can match, so Prestador is empty; the kind, count and total rows are left
// out entirely, not shown empty.
TEST(Informations, BatchWithoutFormsShowsNoKindCountOrTotal) {
  auto arquivo = kArquivoTodos.New(Parse(Mensagem(kCabecalhoLote, Lote(""))));
  TInformationGroups groups = arquivo->Informations();
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(RowsOf(groups[1]), (Rows{{"Prestador", ""}, {"Operadora", "345678"}, {"Nº do Lote", "42"}}));
}

// Only a competence of six characters is rewritten, with its last two characters, a slash, then
// its first four: "202403" becomes "03/2024". "20243" and "2024-03" stay as written. "2024ç3" is
// seven bytes in UTF-8 yet becomes "ç3/2024", so the length is counted in characters. Qtd Guias is
// "Sem Movimento" when semMovimentoInclusao is present; otherwise it counts guiaMonitoramento
// elements, so an empty block gives "0".
TEST(Informations, MonitoringSummaryShowsCompetenceAsMonthAndYear) {
  struct Case {
    std::string competencia;
    std::string operadora;  // content of operadoraParaANS
    std::string shown;
    std::string qtd;
  };
  const std::string guia = "<ans:guiaMonitoramento/>";
  const Case cases[] = {
      {"202403", "<ans:semMovimentoInclusao>1</ans:semMovimentoInclusao>", "03/2024", "Sem Movimento"},
      {"20243", guia + guia, "20243", "2"},
      {"2024-03", guia, "2024-03", "1"},
      {"", "", "", "0"},
      {"2024ç3", "", "ç3/2024", "0"},
  };
  for (const auto& c : cases) {
    const std::string text = Mensagem(
        "<ans:identificacaoTransacao><ans:tipoTransacao>MONITORAMENTO</ans:tipoTransacao><ans:numeroLote>77"
        "</ans:numeroLote><ans:competenciaLote>" +
            c.competencia +
            "</ans:competenciaLote></ans:identificacaoTransacao><ans:registroANS>123456</ans:registroANS>",
        "<ans:Mensagem><ans:operadoraParaANS>" + c.operadora + "</ans:operadoraParaANS></ans:Mensagem>",
        "ans:mensagemEnvioANS");
    TInformationGroups groups = kArquivoTodos.New(Parse(text))->Informations();
    ASSERT_EQ(groups.size(), 2u) << c.competencia;
    EXPECT_EQ(groups[1]->Name(), "Monitoramento");
    EXPECT_EQ(RowsOf(groups[1]),
              (Rows{{"Operadora", "123456"}, {"Competência", c.shown}, {"Nº do Lote", "77"}, {"Qtd Guias", c.qtd}}))
        << c.competencia;
  }
}

// A batch group appears only for ENVIO_LOTE_GUIAS and a monitoring group only for a monitoring
// file, so every other case gets the TISS group alone.
TEST(Informations, OtherTransactionsGiveTheTissGroupAlone) {
  const std::string texts[] = {
      Mensagem(Transacao("VERIFICA_ELEGIBILIDADE")),
      Mensagem(Transacao("QUALIDADE"), "", "ans:mensagemEnvioANS"),
      // A message that names the monitoring transaction has no monitoring block to summarise.
      Mensagem(Transacao("MONITORAMENTO")),
  };
  for (const auto& text : texts) {
    TInformationGroups groups = kArquivoTodos.New(Parse(text))->Informations();
    ASSERT_EQ(groups.size(), 1u) << text;
    EXPECT_EQ(groups[0]->Name(), "TISS");
  }
}

// Both AddValue overloads append, so rows keep insertion order: "b" stays before "a".
TEST(Informations, GroupsKeepTheirRowsInOrder) {
  auto group = TInformationGroup::Create("G");
  group->AddValue("b", "2");
  group->AddValue(TInformationValue::Create("a", "1"));
  EXPECT_EQ(group->Name(), "G");
  EXPECT_EQ(RowsOf(group), (Rows{{"b", "2"}, {"a", "1"}}));
}

// ---- batch ----------------------------------------------------------------------------------------

std::shared_ptr<ILoteGuias> LoteOf(const std::shared_ptr<IArquivoTiss>& arquivo) {
  // Works only for a message file; the path runs from the message through prestadorParaOperadora
  // to the batch.
  return std::dynamic_pointer_cast<IMensagemTiss>(arquivo)->PrestadorParaOperadora()->LoteGuias();
}

// Forms are listed by kind in kTiposGuia order (consultation, SP/SADT, then dental), and by file
// order within a kind. TipoGuia is the kind listed first. The expected total adds in listing
// order, C1, S1, S2, O1; O1 has no valorTotal and adds 0.
TEST(Batch, ListsFormsKindByKindWhateverTheirOrderInTheFile) {
  const std::string guias = SpSadt("S1", "", "", "10.10") + SpSadt("S2", "", "", "0.2") +
                            "<ans:guiaOdonto><ans:numeroGuiaPrestador>O1</ans:numeroGuiaPrestador></ans:guiaOdonto>"
                            "<ans:guiaConsulta><ans:numeroGuiaPrestador>C1</ans:numeroGuiaPrestador>"
                            "<ans:valorTotal>0.1</ans:valorTotal></ans:guiaConsulta>";
  auto lote = LoteOf(kArquivoTodos.New(Parse(Mensagem(kCabecalhoLote, Lote(guias)))));
  std::vector<std::string> numeros;
  for (const auto& guia : lote->Guias()) numeros.push_back(guia->NumeroGuia());
  EXPECT_EQ(numeros, (std::vector<std::string>{"C1", "S1", "S2", "O1"}));
  EXPECT_EQ(lote->TipoGuia(), tgConsulta);
  EXPECT_EQ(lote->QtdGuias(), 4);
  EXPECT_DOUBLE_EQ(lote->ValorTotal(), 0.1 + 10.10 + 0.2 + 0);
  EXPECT_EQ(lote->NumeroLote().Value(), "42");
}

// An empty batch has a count and total of 0, but asking for its kind raises ELoteGuiasNotFound.
TEST(Batch, KindOfAnEmptyBatchIsAnError) {
  auto lote = LoteOf(kArquivoTodos.New(Parse(Mensagem(kCabecalhoLote, Lote("")))));
  EXPECT_EQ(lote->QtdGuias(), 0);
  EXPECT_EQ(lote->ValorTotal(), 0);
  EXPECT_EQ(Raised<ELoteGuiasNotFound>([&] { lote->TipoGuia(); }),
            "Como o tipo da transação foi definida como sendo \"ENVIO_LOTE_GUIAS\", é necessário que o XML contenha "
            "um lote com pelo menos uma guia TISS. Porém, não foram localizadas guias TISS no conteúdo do XML.");
}

TEST(Batch, FormUnderAPositionIsTheOneWhoseSpanHoldsIt) {
  // Line 3: a consultation form on one line, its span from column 1 to 91 (the reader's finish column
  // is the one after the closing ">"); lines 4 to 6: an SP/SADT form from column 3 of line 4 to column
  // 19 of line 6.
  const std::string text = "<ans:mensagemTISS" + kNs +
                           ">\n"
                           "<ans:prestadorParaOperadora><ans:loteGuias><ans:guiasTISS>\n"
                           "<ans:guiaConsulta><ans:numeroGuiaPrestador>C1</ans:numeroGuiaPrestador></ans:guiaConsulta>\n"
                           "  <ans:guiaSP-SADT>\n"
                           "    <ans:numeroGuiaPrestador>S1</ans:numeroGuiaPrestador>\n"
                           "</ans:guiaSP-SADT>\n"
                           "</ans:guiasTISS></ans:loteGuias></ans:prestadorParaOperadora></ans:mensagemTISS>";
  auto lote = LoteOf(kArquivoTodos.New(Parse(text)));
  struct Case {
    int64_t line, column;
    std::string numero;  // empty: none
  };
  // A position matches when it lies between the form's start and finish, compared by line and then
  // column, with both ends included. So (3,91) and (6,19) match but (3,92) and (6,20) do not.
  // (4,2) falls before the start at column 3. Any column on a line inside the span matches, such
  // as (5,999) and (6,1).
  const Case cases[] = {
      {3, 1, "C1"},  {3, 91, "C1"}, {3, 92, ""},   {3, 0, ""},    {2, 5, ""},   {4, 2, ""},   {4, 3, "S1"},
      {4, 500, "S1"}, {5, 1, "S1"}, {5, 999, "S1"}, {6, 19, "S1"}, {6, 20, ""}, {6, 1, "S1"}, {7, 1, ""},
  };
  for (const auto& c : cases) {
    auto guia = lote->GuiaTissByPosition(c.line, c.column);
    // A position that no form spans yields null, compared here as an empty number.
    EXPECT_EQ(guia ? guia->NumeroGuia() : std::string(), c.numero) << c.line << ":" << c.column;
  }
}

// ---- claim forms and the visitor ---------------------------------------------------------------------

TEST(Accept, EachNodeCallsTheVisitOfItsKindOnceAndDoesNotDescend) {
  // The five forms are empty; each is still bound by its element name, one per kind.
  const std::string guias =
      "<ans:guiaConsulta/><ans:guiaSP-SADT/><ans:guiaResumoInternacao/><ans:guiaHonorarios/><ans:guiaOdonto/>";
  auto arquivo = kArquivoTodos.New(Parse(Mensagem(kCabecalhoLote, Lote(guias))));
  // The visitor records one code per visit: 1 for the file, 2 for the batch, 3 plus the kind's
  // ordinal for a form, so 7 for a dental form, 8 for monitoring and 9 for quality.
  TRecordingVisitor visitor;
  arquivo->Accept(visitor);
  // A single code means Accept called only its own visit and did not walk into the batch or its
  // forms.
  EXPECT_EQ(visitor.calls, std::vector<int>{1});
  auto lote = LoteOf(arquivo);
  visitor.calls.clear();
  lote->Accept(visitor);
  EXPECT_EQ(visitor.calls, std::vector<int>{2});
  for (const auto& guia : lote->Guias()) {
    visitor.calls.clear();
    guia->Accept(visitor);
    EXPECT_EQ(visitor.calls, std::vector<int>{3 + static_cast<int>(guia->TipoGuia())});
    // Exactly one of the five kinds.
    const int kinds = !!std::dynamic_pointer_cast<IGuiaConsulta>(guia) + !!std::dynamic_pointer_cast<IGuiaSpSadt>(guia) +
                      !!std::dynamic_pointer_cast<IGuiaResumoInternacao>(guia) +
                      !!std::dynamic_pointer_cast<IGuiaHonorarios>(guia) + !!std::dynamic_pointer_cast<IGuiaOdonto>(guia);
    EXPECT_EQ(kinds, 1);
  }
  // Calls are not cleared between the two files, so the vector lists both visits in call order.
  visitor.calls.clear();
  kArquivoTodos.New(Parse(Mensagem(Transacao("MONITORAMENTO"), "", "ans:mensagemEnvioANS")))->Accept(visitor);
  kArquivoTodos.New(Parse(Mensagem(Transacao("QUALIDADE"), "", "ans:mensagemEnvioANS")))->Accept(visitor);
  EXPECT_EQ(visitor.calls, (std::vector<int>{8, 9}));
}

TEST(Accept, AFormOfNoKnownKindCallsNothing) {
  auto xml = Parse("<ans:guia" + kNs + "/>");
  // kGuiaSemTipo binds a form that none of the five kind interfaces describes, so its Accept calls
  // no visit.
  auto guia = xml::BindingAs<IGuiaTiss>(xml::TXmlBinding::Create(kGuiaSemTipo, xml->DocumentNode()));
  TRecordingVisitor visitor;
  guia->Accept(visitor);
  EXPECT_TRUE(visitor.calls.empty());
}

// ---- procedures and expenses ----------------------------------------------------------------------

std::shared_ptr<IGuiaSpSadt> SpSadtOf(const std::string& content) {
  // Binds a standalone SP/SADT form as the document root, with no file or batch around it.
  auto xml = Parse("<ans:guiaSP-SADT" + kNs + ">" + content + "</ans:guiaSP-SADT>");
  return xml::BindingAs<IGuiaSpSadt>(xml::TXmlBinding::Create(kGuiaSpSadt, xml->DocumentNode()));
}

// An empty valor leaves out valorTotal entirely rather than writing it empty.
std::string Procedimento(const std::string& valor) {
  return "<ans:procedimentoExecutado>" + (valor.empty() ? "" : "<ans:valorTotal>" + valor + "</ans:valorTotal>") +
         "</ans:procedimentoExecutado>";
}

// The count includes the procedure without a total. That procedure adds nothing: 1.005 + 2.001 +
// 0.1 = 3.106, which rounds to 3.11. Reading the totals must not create the missing valorTotal, so
// the dump stays the same. GetProcedimento is zero-based: index 2 is the third procedure, and
// indices 4 and -1 throw.
TEST(Procedures, TotalAddsThePresentTotalsRoundedToCents) {
  auto guia = SpSadtOf("<ans:procedimentosExecutados>" + Procedimento("1.005") + Procedimento("") +
                       Procedimento("2.001") + Procedimento("0.1") + "</ans:procedimentosExecutados>");
  const std::string before = Dump(guia->Node());
  auto procedimentos = guia->ProcedimentosExecutados();
  EXPECT_EQ(procedimentos->Count(), 4);
  EXPECT_DOUBLE_EQ(procedimentos->TotalProcedimentos(), 3.11);
  EXPECT_EQ(Dump(guia->Node()), before);
  EXPECT_EQ(procedimentos->GetProcedimento(2)->ValorTotal().Value(), 2.001);
  EXPECT_THROW(procedimentos->GetProcedimento(4), EListIndexOutOfBounds);
  EXPECT_THROW(procedimentos->GetProcedimento(-1), EListIndexOutOfBounds);
}

// An empty codigo leaves out codigoDespesa, executada false leaves out servicosExecutados, and an
// empty valor leaves out valorTotal.
std::string Despesa(const std::string& codigo, const std::string& valor, bool executada = true) {
  std::string out = "<ans:despesa>";
  if (!codigo.empty()) out += "<ans:codigoDespesa>" + codigo + "</ans:codigoDespesa>";
  if (executada)
    out += "<ans:servicosExecutados>" + (valor.empty() ? "" : "<ans:valorTotal>" + valor + "</ans:valorTotal>") +
           "</ans:servicosExecutados>";
  return out + "</ans:despesa>";
}

// Each total covers the two-digit code and its one-digit form: gases are "01" plus "1", 3 + 4 = 7;
// medications are "02" plus "2", 7.5 + 0.5 = 8; materials are "03" plus "3", 8 + 1 = 9. The taxes
// total of 1.75 is 1 + 0.5 + 0.25, from "07", "4" and "6". An empty code, " 05" and "005" add to
// no total.
TEST(Expenses, EachTotalAddsTheRoundedSumsOfItsCodesInBothSpellings) {
  const std::string despesas = Despesa("05", "10.004") + Despesa("05", "0.001") + Despesa("5", "2.005") +
                               Despesa("5", "") + Despesa("5", "", false) + Despesa("", "99") +
                               Despesa("07", "1") + Despesa("4", "0.5") + Despesa("6", "0.25") +
                               Despesa("01", "3") + Despesa("1", "4") + Despesa("02", "7.5") + Despesa("2", "0.5") +
                               Despesa("03", "8") + Despesa("3", "1") + Despesa("08", "100") + Despesa("8", "50") +
                               Despesa(" 05", "1000") + Despesa("005", "1000");
  auto guia = SpSadtOf("<ans:outrasDespesas>" + despesas + "</ans:outrasDespesas>");
  const std::string before = Dump(guia->Node());
  auto outras = guia->OutrasDespesas();
  // The count includes the expenses without a code, a total or executed services.
  EXPECT_EQ(outras->Count(), 19);
  // "05": 10.005 -> 10.01; "5": 2.005 -> 2.01 (the "5" without a total adds nothing).
  EXPECT_DOUBLE_EQ(outras->TotalDiarias(), 12.02);
  EXPECT_DOUBLE_EQ(outras->TotalTaxasAlugueis(), 1.75);
  EXPECT_DOUBLE_EQ(outras->TotalGasesMedicinais(), 7);
  EXPECT_DOUBLE_EQ(outras->TotalMedicamentos(), 8);
  EXPECT_DOUBLE_EQ(outras->TotalMateriais(), 9);
  // Only the two-digit spelling exists for OPME.
  EXPECT_DOUBLE_EQ(outras->TotalOPME(), 100);
  // Summing inserted nothing, not even below the expense without executed services.
  EXPECT_EQ(Dump(guia->Node()), before);
  // GetDespesa is zero-based, so index 2 is the third expense, coded "5"; index 19, one past the
  // last, throws.
  EXPECT_EQ(outras->GetDespesa(2)->CodigoDespesa().Value(), "5");
  EXPECT_THROW(outras->GetDespesa(19), EListIndexOutOfBounds);
}

TEST(Expenses, PartialSumsAreRoundedBeforeTheyAreAdded) {
  // 0.005 rounds to 0.01 under each spelling: 0.02, where one sum of both would give 0.01.
  auto guia = SpSadtOf("<ans:outrasDespesas>" + Despesa("05", "0.005") + Despesa("5", "0.005") +
                       "</ans:outrasDespesas>");
  EXPECT_DOUBLE_EQ(guia->OutrasDespesas()->TotalDiarias(), 0.02);
}

}  // namespace
}  // namespace vexo::tiss
