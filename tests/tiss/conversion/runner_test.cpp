/*
 * Tests TConversionRunner, which takes a bound TISS file and its text, asks an
 * IConversionQuestions object for a target version and, where the chosen conversion needs them,
 * for fill values, and returns a TConversionResult with a status, message kind, caption, message
 * and the converted XML. ScriptedQuestions takes the place of the dialog: a test sets its answers
 * beforehand, runs the conversion, then reads the counters and the arguments it captured. Convert
 * binds a fixture's text and hands both the file and the text to Run. The checks cover cancelling,
 * files no step converts, a missing file, which questions get asked, fill values reaching every
 * form, failures, and that RunHandedOver matches Run.
 */
#include "tiss/conversion/runner.h"

#include <gtest/gtest.h>

#include "conversion_fixtures.h"

namespace vexo::tiss::conversion {
namespace {

using namespace conversion_test;

// Answers the questions as a test tells it and remembers what it was asked.
class ScriptedQuestions : public IConversionQuestions {
public:
  // The answer to the version choice; left as std::nullopt it cancels the choice, which the first
  // test relies on.
  std::optional<std::string> target;
  // The default answer is a value-initialised TFillAnswer, which fills nothing: with it the new
  // fields stay empty, as NotFillingLeavesTheNewFieldsEmpty shows. Setting std::nullopt instead
  // cancels the conversion, and {true, n} picks item n of the list.
  std::optional<TFillAnswer> regime = TFillAnswer{};
  std::optional<TFillAnswer> carater = TFillAnswer{};

  // The arguments of the last SelectTargetVersion call, so a test can check what the runner
  // offered and which version it reported as current.
  std::vector<std::string> offered;
  std::string currentVersion;
  // How many times each question was asked; the tests compare these with 0 or 1 to show a question
  // was skipped or asked once.
  int targetAsked = 0, regimeAsked = 0, caraterAsked = 0;

  // Counts the call, keeps both arguments and returns the scripted target, so a target of
  // std::nullopt cancels.
  std::optional<std::string> SelectTargetVersion(const std::string& VersaoAtual,
                                                 const std::vector<std::string>& Versoes) override {
    ++targetAsked;
    currentVersion = VersaoAtual;
    offered = Versoes;
    return target;
  }
  std::optional<TFillAnswer> RegimeAtendimento() override {
    ++regimeAsked;
    return regime;
  }
  std::optional<TFillAnswer> CaraterAtendimento() override {
    ++caraterAsked;
    return carater;
  }
};

// Run takes the bound file and the text it came from; WithoutABoundFileItRefusesAndSaysWhy passes
// a null file with a text.
TConversionResult Convert(IConversionQuestions& questions, const std::string& text) {
  return TConversionRunner(questions).Run(Bind(text), text);
}

// The offered list puts the versions above the file's, newest first, ahead of those below it, also
// newest first. The 3.03.01 row crosses into the 4.x versions going up but stops at 3.02.00 going
// down; the 3.04.00 row offers nothing below, and the 4.03.00 row offers nothing above.
TEST(ConversionRunner, OffersTheReachableVersionsNewestFirst) {
  using V = std::vector<std::string>;
  struct Case {
    std::string fixture;
    V offered;
  };
  const Case cases[] = {
      {"conversion/lote_consulta_3_03_01.xml",
       {"4.03.00", "4.02.00", "4.01.00", "4.00.01", "4.00.00", "3.05.00", "3.04.01", "3.04.00", "3.03.03", "3.03.02",
        "3.03.00", "3.02.02", "3.02.01", "3.02.00"}},
      {"conversion/lote_consulta_4_00_00.xml", {"4.03.00", "4.02.00", "4.01.00", "4.00.01"}},
      {"tiss/v4_03_00/lote_honorarios.xml", {"4.02.00", "4.01.00", "4.00.01", "4.00.00"}},
      {"tiss/v3_04_00/lote_sp_sadt.xml", {"4.03.00", "4.02.00", "4.01.00", "4.00.01", "4.00.00", "3.05.00", "3.04.01"}},
  };
  for (const auto& c : cases) {
    // The target is left as std::nullopt, so the runner must stop at the version choice without
    // asking any fill question.
    ScriptedQuestions questions;  // cancels the choice
    const TConversionResult result = Convert(questions, Fixture(c.fixture));
    EXPECT_EQ(questions.offered, c.offered) << c.fixture;
    // The current version passed to the question is the version the bound file reports.
    EXPECT_EQ(questions.currentVersion, Bind(Fixture(c.fixture))->Versao());
    EXPECT_EQ(result.Status, TConversionStatus::Cancelled);
    EXPECT_EQ(result.MessageKind, TConversionMessageKind::None);
    EXPECT_EQ(result.Xml, "");
    EXPECT_EQ(questions.regimeAsked + questions.caraterAsked, 0);
  }
  // TargetVersions reverses the first list and appends the second one unchanged: {1, 2, 3} and {0,
  // -1} give 3, 2, 1, 0, -1, the same shape as the 3.03.01 row above.
  EXPECT_EQ(TargetVersions({"1", "2", "3"}, {"0", "-1"}), (std::vector<std::string>{"3", "2", "1", "0", "-1"}));
}

// Versions with no step (2.02.01, 3.01.00) and transactions other than a batch of forms get
// NotAvailable with an information message that names the version, and the version question is
// never asked.
TEST(ConversionRunner, AFileNoStepConvertsIsToldSoWithItsVersion) {
  struct Case {
    std::string fixture;
    std::string versao;
  };
  const Case cases[] = {
      {"tiss/v2_02_01/guia_consulta.xml", "2.02.01"},
      {"tiss/v3_01_00/lote_honorarios.xml", "3.01.00"},
      {"tiss/monitoramento/smoke/monitoramento_3_03_01.xml", "3.03.01"},
      {"tiss/verifica_elegibilidade_4_01_00.xml", "4.01.00"},
  };
  for (const auto& c : cases) {
    ScriptedQuestions questions;
    const TConversionResult result = Convert(questions, Fixture(c.fixture));
    EXPECT_EQ(result.Status, TConversionStatus::NotAvailable) << c.fixture;
    EXPECT_EQ(result.MessageKind, TConversionMessageKind::Information);
    EXPECT_EQ(result.Caption, "Informação");
    EXPECT_EQ(result.Message, "Não há conversões disponíveis na versão " + c.versao + " para esse tipo de transação.");
    EXPECT_EQ(result.FromVersion, c.versao);
    EXPECT_EQ(questions.targetAsked, 0);
  }
}

TEST(ConversionRunner, WithoutABoundFileItRefusesAndSaysWhy) {
  ScriptedQuestions questions;
  // A null file with a text still gives NoBoundFile, a warning, and no question asked.
  const TConversionResult result = TConversionRunner(questions).Run(nullptr, "<a>texto</a>");
  EXPECT_EQ(result.Status, TConversionStatus::NoBoundFile);
  EXPECT_EQ(result.MessageKind, TConversionMessageKind::Warning);
  EXPECT_EQ(result.Caption, "Atenção");
  EXPECT_EQ(result.Message, kSemArquivoTiss);
  EXPECT_EQ(questions.targetAsked, 0);
}

// The regime is asked once when the chain passes into 4.00.00 with consultation or SP/SADT forms,
// and the character of attendance once when it passes into 4.03.00 with fees forms. A fees batch
// from 3.03.02 also passes 4.00.00 but is asked no regime. Odontology, hospitalisation summaries,
// downward conversions and 3.05.00 fees taken only to 4.02.00 are asked nothing.
TEST(ConversionRunner, AsksForTheRegimeAndTheCharacterOnlyWhereTheConversionNeedsThem) {
  struct Case {
    std::string fixture;
    std::string target;
    int regime;
    int carater;
  };
  const Case cases[] = {
      {"conversion/lote_consulta_3_05_00.xml", "4.03.00", 1, 0},
      {"conversion/lote_sp_sadt_3_02_00.xml", "4.00.00", 1, 0},
      {"conversion/lote_sp_sadt_3_02_00.xml", "3.05.00", 0, 0},
      {"tiss/v3_03_02/lote_honorarios.xml", "4.03.00", 0, 1},
      {"tiss/v3_05_00/lote_honorarios.xml", "4.02.00", 0, 0},
      {"tiss/v4_01_00/lote_honorarios.xml", "4.03.00", 0, 1},
      {"conversion/lote_odonto_3_05_00.xml", "4.03.00", 0, 0},
      {"conversion/lote_resumo_internacao_3_05_00.xml", "4.03.00", 0, 0},
      {"tiss/v4_03_00/lote_honorarios.xml", "4.00.00", 0, 0},
      {"conversion/lote_sp_sadt_4_03_00.xml", "4.00.00", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture + " -> " + c.target);
    ScriptedQuestions questions;
    questions.target = c.target;
    const TConversionResult result = Convert(questions, Fixture(c.fixture));
    EXPECT_EQ(questions.regimeAsked, c.regime);
    EXPECT_EQ(questions.caraterAsked, c.carater);
    ASSERT_EQ(result.Status, TConversionStatus::Converted) << result.Message;
    EXPECT_EQ(result.TargetVersion, c.target);
    // The converted text binds again in the chosen version and carries a hash recomputed for its
    // new content.
    EXPECT_EQ(Bind(result.Xml)->Versao(), c.target);
    EXPECT_TRUE(HashMatches(result.Xml));
  }
}

// A fill answer picks a zero-based item: 0 gives "01" and 4 gives "05" for the regime, and 1 gives
// "2" for the character. Every form of the batch gets the same value, hence two entries for two
// forms.
TEST(ConversionRunner, TheChosenValuesFillTheNewFieldsOfEveryForm) {
  ScriptedQuestions questions;
  questions.target = "4.03.00";
  questions.regime = TFillAnswer{true, 0};  // "01 - Ambulatorial"
  TConversionResult result = Convert(questions, Fixture("conversion/lote_consulta_3_05_00.xml"));
  ASSERT_EQ(result.Status, TConversionStatus::Converted);
  EXPECT_EQ(Lote(result.Xml, "guiaConsulta/dadosAtendimento/regimeAtendimento"), (std::vector<std::string>{"01", "01"}));
  EXPECT_EQ(SchemaErrors(result.Xml, "4.03.00"), std::vector<std::string>{});

  // The same question object is reused; only the regime answer changes, so the target stays
  // 4.03.00.
  questions.regime = TFillAnswer{true, 4};  // "05 - Telessaúde"
  result = Convert(questions, Fixture("conversion/lote_sp_sadt_3_02_00.xml"));
  EXPECT_EQ(Lote(result.Xml, "guiaSP-SADT/dadosAtendimento/regimeAtendimento"), (std::vector<std::string>{"05", "05"}));

  // The regime answer from the line above is still set; the fees batch is not asked for it, so
  // only the character fills.
  questions.carater = TFillAnswer{true, 1};  // "2 - Urgência/Emergência"
  result = Convert(questions, Fixture("tiss/v3_03_02/lote_honorarios.xml"));
  ASSERT_EQ(result.Status, TConversionStatus::Converted);
  EXPECT_EQ(Lote(result.Xml, "guiaHonorarios/dadosInternacao/caraterAtendimento"), std::vector<std::string>{"2"});
  EXPECT_EQ(SchemaErrors(result.Xml, "4.03.00"), std::vector<std::string>{});
  EXPECT_TRUE(HashMatches(result.Xml));
}

TEST(ConversionRunner, NotFillingLeavesTheNewFieldsEmptyForTheValidationToReport) {
  ScriptedQuestions questions;
  questions.target = "4.03.00";
  TConversionResult result = Convert(questions, Fixture("conversion/lote_sp_sadt_3_05_00.xml"));
  ASSERT_EQ(result.Status, TConversionStatus::Converted);
  EXPECT_EQ(Lote(result.Xml, "guiaSP-SADT/dadosAtendimento/regimeAtendimento"), (std::vector<std::string>{"", ""}));
  EXPECT_FALSE(SchemaErrors(result.Xml, "4.03.00").empty());

  // A 4.02.00 fees batch going to 4.03.00 gets an empty character of attendance element.
  result = Convert(questions, Fixture("tiss/v4_02_00/lote_honorarios.xml"));
  EXPECT_EQ(Lote(result.Xml, "guiaHonorarios/dadosInternacao/caraterAtendimento"), std::vector<std::string>{""});
}

// Cancelling either fill question ends in NotDone with an error and no text, for a regime on a
// consultation batch and for a character on a fees batch.
TEST(ConversionRunner, ACancelledFillQuestionConvertsNothing) {
  struct Case {
    std::string fixture;
    bool regime;
  };
  for (const Case& c : {Case{"conversion/lote_consulta_3_05_00.xml", true}, Case{"tiss/v4_02_00/lote_honorarios.xml", false}}) {
    ScriptedQuestions questions;
    questions.target = "4.03.00";
    (c.regime ? questions.regime : questions.carater) = std::nullopt;
    const TConversionResult result = Convert(questions, Fixture(c.fixture));
    EXPECT_EQ(result.Status, TConversionStatus::NotDone) << c.fixture;
    EXPECT_EQ(result.MessageKind, TConversionMessageKind::Error);
    EXPECT_EQ(result.Caption, "Erro");
    EXPECT_EQ(result.Message, "Conversão não realizada.");
    EXPECT_EQ(result.Xml, "");
  }
  // Filling chosen without an item is no answer either.
  ScriptedQuestions questions;
  questions.target = "4.00.00";
  // Filling chosen with item -1 names no value, so the conversion is refused the same way as a
  // cancel.
  questions.regime = TFillAnswer{true, -1};
  EXPECT_EQ(Convert(questions, Fixture("conversion/lote_consulta_3_05_00.xml")).Status, TConversionStatus::NotDone);
}

// The start callback runs after the last question is answered and before the conversion: at that
// moment the regime has already been asked once. A cancelled target or a cancelled regime means it
// is never called.
TEST(ConversionRunner, TellsWhenTheConversionStartsOnlyOnceEveryQuestionIsAnswered) {
  struct Case {
    std::optional<std::string> target;
    bool answerRegime;
    int starts;
  };
  const Case cases[] = {{std::nullopt, true, 0}, {"4.00.00", false, 0}, {"4.00.00", true, 1}};
  for (const auto& c : cases) {
    ScriptedQuestions questions;
    questions.target = c.target;
    if (!c.answerRegime) questions.regime = std::nullopt;
    int starts = 0;
    const std::string text = Fixture("conversion/lote_consulta_3_05_00.xml");
    TConversionRunner(questions).Run(Bind(text), text, [&] {
      ++starts;
      EXPECT_EQ(questions.regimeAsked, 1);
    });
    EXPECT_EQ(starts, c.starts);
  }
}

// Swapping one numeric council code for letters makes the downward step from 3.03.00 fail to read
// it as a whole number; the status is Failed and the message quotes the bad value.
TEST(ConversionRunner, AFailedConversionGivesTheReasonAndNoText) {
  const std::string letters = [] {
    std::string text = Fixture("conversion/lote_sp_sadt_3_03_00.xml");
    const std::string code = "<ans:conselho>06</ans:conselho>";
    // Only the first occurrence of the code is replaced, so a single council element carries the
    // letters.
    text.replace(text.find(code), code.size(), "<ans:conselho>CRM</ans:conselho>");
    return text;
  }();
  ScriptedQuestions questions;
  questions.target = "3.02.02";
  TConversionResult result = Convert(questions, letters);
  EXPECT_EQ(result.Status, TConversionStatus::Failed);
  EXPECT_EQ(result.MessageKind, TConversionMessageKind::Error);
  EXPECT_EQ(result.Caption, "Erro");
  EXPECT_NE(result.Message.find("CRM"), std::string::npos) << result.Message;
  EXPECT_EQ(result.Xml, "");

  // A version the file cannot reach (a caller other than the dialog).
  questions.target = "3.03.03";
  // 3.04.00 has no step below it, so 3.03.03 cannot be reached; the runner does not check the
  // offered list and reports the refusal of the converter.
  result = Convert(questions, Fixture("tiss/v3_04_00/lote_sp_sadt.xml"));
  EXPECT_EQ(result.Status, TConversionStatus::Failed);
  EXPECT_EQ(result.Message, "Conversão não suportada da versão 3.04.00 para a versão 3.03.03.");
}

// Everything from the first consultation form to the end of the last one is removed, leaving a
// batch with no forms, which needs no regime answer.
TEST(ConversionRunner, ABatchWithoutFormsConvertsWithoutQuestions) {
  std::string text = Fixture("conversion/lote_consulta_3_05_00.xml");
  const size_t start = text.find("<ans:guiaConsulta>");
  const size_t end = text.rfind("</ans:guiaConsulta>") + std::string("</ans:guiaConsulta>").size();
  text.erase(start, end - start);
  ScriptedQuestions questions;
  questions.target = "4.03.00";
  const TConversionResult result = Convert(questions, text);
  EXPECT_EQ(result.Status, TConversionStatus::Converted) << result.Message;
  EXPECT_EQ(questions.regimeAsked, 0);
  EXPECT_EQ(Bind(result.Xml)->Versao(), "4.03.00");
  EXPECT_TRUE(HashMatches(result.Xml));
}

// The 3.02.00 to 3.03.00 step pads council codes to two characters, giving 06 and 10 here, and the
// hash is recomputed over the changed content.
TEST(ConversionRunner, The3_02_00To3_03_00ConversionPadsTheCodesUnderANewHash) {
  ScriptedQuestions questions;
  questions.target = "3.03.00";
  const std::string source = Fixture("conversion/lote_consulta_3_02_00.xml");
  const TConversionResult result = Convert(questions, source);
  ASSERT_EQ(result.Status, TConversionStatus::Converted);
  EXPECT_EQ(result.FromVersion, "3.02.00");
  EXPECT_EQ(result.TipoTransacao, tmEnvioLoteGuias);
  EXPECT_EQ(Lote(result.Xml, "guiaConsulta/profissionalExecutante/conselhoProfissional"),
            (std::vector<std::string>{"06", "10"}));
  EXPECT_TRUE(HashMatches(result.Xml));
}

// RunHandedOver takes only the bound file and must give the same text as Run given the text. Both
// fill answers are set so that every case, whichever questions it triggers, can finish; the first
// fixture has LF line ends and comments.
TEST(ConversionRunner, AFileHandedOverConvertsAsItsText) {
  struct Case {
    const char* fixture;
    const char* target;
  };
  const Case cases[] = {{"conversion/lote_sp_sadt_lf_comentarios_3_02_00.xml", "4.03.00"},
                        {"conversion/lote_consulta_3_05_00.xml", "4.00.00"},
                        {"conversion/lote_sp_sadt_4_03_00.xml", "4.00.00"},
                        {"tiss/v3_02_00/lote_honorarios.xml", "4.03.00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    const std::string text = Fixture(c.fixture);
    ScriptedQuestions questions;
    questions.target = c.target;
    questions.regime = TFillAnswer{true, 2};
    questions.carater = TFillAnswer{true, 0};
    const TConversionResult fromText = Convert(questions, text);
    ASSERT_EQ(fromText.Status, TConversionStatus::Converted) << fromText.Message;
    const TConversionResult handedOver = TConversionRunner(questions).RunHandedOver(Bind(text));
    EXPECT_EQ(handedOver.Status, TConversionStatus::Converted);
    EXPECT_EQ(handedOver.Xml, fromText.Xml);
    EXPECT_TRUE(HashMatches(handedOver.Xml));
  }
  // A file that cannot be converted is refused the same way.
  ScriptedQuestions questions;
  questions.target = "3.03.03";
  const std::string text = Fixture("tiss/v3_04_00/lote_sp_sadt.xml");
  // A target the file cannot reach gives RunHandedOver the same message as Run.
  EXPECT_EQ(TConversionRunner(questions).RunHandedOver(Bind(text)).Message, Convert(questions, text).Message);
}

// Converting a signed 4.01.00 file keeps its xmldsig namespace declaration, adds no other prefix
// declaration, stays valid against the 4.03.00 schema and gets a matching hash.
TEST(ConversionRunner, ASignedFileKeepsItsSignatureNamespace) {
  ScriptedQuestions questions;
  questions.target = "4.03.00";
  const TConversionResult result = Convert(questions, Fixture("conversion/lote_consulta_assinado_4_01_00.xml"));
  ASSERT_EQ(result.Status, TConversionStatus::Converted);
  EXPECT_NE(result.Xml.find("xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\""), std::string::npos);
  EXPECT_EQ(result.Xml.find("xmlns:sem"), std::string::npos);
  EXPECT_EQ(SchemaErrors(result.Xml, "4.03.00"), std::vector<std::string>{});
  EXPECT_TRUE(HashMatches(result.Xml));
}

}  // namespace
}  // namespace vexo::tiss::conversion
