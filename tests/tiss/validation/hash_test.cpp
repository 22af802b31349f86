/*
 * Tests the message hash: THashCalculator's digest of leaf values before the epilogue, and
 * JudgeHash's choice of outcome from the stored, ANSI and UTF-8 digests. It also covers the
 * solvers that rewrite the stored hash and THashValidation run on bound files. Expected digests
 * come from TCryptography::MD5 applied to an expected joined text, so each calculator test comes
 * down to which text is joined. Solver tests bind a message, take SolvedXml, bind that output
 * again and read or judge its stored hash. Validation tests run the check through Accept and
 * inspect the single finding it records.
 */
#include "tiss/validation/hash.h"

#include <gtest/gtest.h>

#include "../core/tiss_model.h"
#include "tiss/binding/factory.h"
#include "xml/codec.h"
#include "xml/builder.h"
#include "xml/cryptography.h"

namespace vexo::tiss::validation {
namespace {

using xml::TCryptography;
using xml::TTextEncoding;

// Builds a tree from the text with TXmlMappingBuilder and digests it in one encoding, ANSI unless
// another is given.
std::string HashOf(const std::string& text, TTextEncoding encoding = TTextEncoding::Ansi) {
  return THashCalculator::Calculate(xml::TXmlMappingBuilder().GetXml(text), encoding);
}

// Digests the content directly, producing the value HashOf must equal when the calculator joins
// exactly that content.
std::string Md5(const std::string& content, TTextEncoding encoding = TTextEncoding::Ansi) {
  return TCryptography::MD5(content, encoding);
}

// Each case pairs a tree with the joined leaf text the calculator must digest. Attributes, names
// and comments are left out, whitespace is kept, and CDATA and entities count as their text. The
// walk stops at the first element whose local name is exactly epilogo, with any prefix.
TEST(HashCalculator, DigestsTheLeafValuesBeforeTheEpilogueInDocumentOrder) {
  struct Case {
    const char* name;
    const char* text;
    const char* content;
  };
  const Case cases[] = {
      {"leaf values joined", "<a><b>1</b><c><d>2</d><e>3</e></c></a>", "123"},
      {"epilogue stops the walk", "<a><b>1</b><ans:epilogo><ans:hash>x</ans:hash></ans:epilogo><z>9</z></a>", "1"},
      {"any prefix of epilogo", "<a><b>1</b><epilogo/><z>9</z></a>", "1"},
      {"attributes, names and comments", "<a k=\"v\"><!-- c --><b q=\"w\">1</b></a>", "1"},
      {"text is not trimmed", "<a><b> 1 </b><c>\n2</c></a>", " 1 \n2"},
      {"empty and self-closing elements", "<a><b></b><c/><d>x</d></a>", "x"},
      {"whole CDATA content", "<a><b><![CDATA[<1>]]></b></a>", "<1>"},
      {"entities decoded", "<a><b>&lt;&amp;&gt;</b></a>", "<&>"},
      {"no leaf value", "<a><b/></a>", ""},
      {"case of the local name matters", "<a><EPILOGO>1</EPILOGO><b>2</b></a>", "12"},
  };
  for (const auto& c : cases) EXPECT_EQ(HashOf(c.text), Md5(c.content)) << c.name;
}

// Only the concatenation is digested, so element boundaries leave no mark: ab plus c and a plus bc
// both digest abc.
TEST(HashCalculator, ValuesSplitDifferentlyHashTheSame) {
  EXPECT_EQ(HashOf("<a><b>ab</b><c>c</c></a>"), HashOf("<a><b>a</b><c>bc</c></a>"));
  // A value split by a comment, an instruction or a CDATA section counts whole, as the schema reads it.
  for (const char* split : {"<a><v>250<!--x-->.00</v></a>", "<a><v>2<?p?>50.<![CDATA[00]]></v></a>",
                            "<a><v><![CDATA[250]]>.00</v></a>"})
    EXPECT_EQ(HashOf(split), Md5("250.00")) << split;
}

// The two texts differ in declaration, comments, layout, an attribute, an element name, the hash
// text and a value after the epilogue, none of which reaches the digest. In both, the only leaf
// before the epilogue is v.
TEST(HashCalculator, LayoutOutsideTheValuesDoesNotChangeTheHash) {
  const std::string base = "<a><b x=\"1\">v</b><ans:epilogo><ans:hash>h</ans:hash></ans:epilogo><t>1</t></a>";
  const std::string changed =
      "<?xml version=\"1.0\"?>\n<a>\n  <!-- note -->\n  <c x=\"2\">v</c>\n"
      "<ans:epilogo><ans:hash>other</ans:hash></ans:epilogo><t>2</t></a>";
  EXPECT_EQ(HashOf(base), HashOf(changed));
}

// Accented text gives two different digests; these constants reappear in the judgement test as its
// ANSI and UTF-8 inputs.
TEST(HashCalculator, AccentedValuesDifferBetweenTheTwoEncodings) {
  const std::string text = "<a><b>José </b><c>Conceição</c></a>";
  EXPECT_EQ(HashOf(text, TTextEncoding::Ansi), "92273c4cada5bec2bde9758560df0440");
  EXPECT_EQ(HashOf(text, TTextEncoding::Utf8), "d284ffb8a4403442034d03696bf9cc55");
}

// Both digests come from one walk that feeds the texts in blocks: accented texts across many blocks,
// and a character whose bytes two element texts share, digest as their joined text does.
TEST(HashCalculator, BothEncodingsDigestTheJoinedTextOfALargeTree) {
  // Builds 6000 sibling values, with every i where i % 7 == 3 accented; for example, i = 3 gives
  // "Conceição 3". Their concatenation is kept as the expected digest input.
  std::string text = "<a>", content;
  for (int i = 0; i < 6000; ++i) {
    const std::string value = i % 7 == 3 ? "Conceição " + std::to_string(i) : "valor " + std::to_string(i);
    text += "<b>" + value + "</b>";
    content += value;
  }
  text += "</a>";
  const auto tree = xml::TXmlMappingBuilder().GetXml(text);
  std::string ansi, utf8;
  // The two-output overload fills both digests in one walk, and each single-encoding call on the
  // same tree must return the same value.
  THashCalculator::Calculate(tree, ansi, utf8);
  EXPECT_EQ(ansi, Md5(content, TTextEncoding::Ansi));
  EXPECT_EQ(utf8, Md5(content, TTextEncoding::Utf8));
  EXPECT_EQ(THashCalculator::Calculate(tree, TTextEncoding::Ansi), ansi);
  EXPECT_EQ(THashCalculator::Calculate(tree, TTextEncoding::Utf8), utf8);
}

// Sets the texts directly so one multi-byte character is split across two elements. Each digest
// must still equal the digest of the joined bytes in that encoding.
TEST(HashCalculator, ACharacterSplitBetweenTwoTextsIsReadAsInTheJoinedText) {
  const auto tree = xml::TXmlMappingBuilder().GetXml("<a><b>x</b><c>y</c></a>");
  const auto root = tree->AsDocumentNode()->DocumentElement();
  root->ChildNodes().Get(0)->SetText("ok \xC3");
  root->ChildNodes().Get(1)->SetText("\xA3o \xE3");
  const std::string joined = "ok \xC3\xA3o \xE3";
  std::string ansi, utf8;
  THashCalculator::Calculate(tree, ansi, utf8);
  EXPECT_EQ(ansi, Md5(joined, TTextEncoding::Ansi));
  EXPECT_EQ(utf8, Md5(joined, TTextEncoding::Utf8));
}

// Each case gives stored (S), ANSI (A) and UTF-8 (U) digests. S matching both, in any letter case,
// gives no finding. With A equal to U, a mismatch is an error offering only ISO-8859-1, and a
// leading blank counts as a mismatch. With A and U different, matching A gives information and
// matching U gives a warning. Matching neither is an error offering all three solvers.
TEST(HashJudgement, ChoosesOneOfFiveOutcomes) {
  const std::string same = "0cc175b9c0f1b6a831c399e269772661";
  const std::string ansi = "92273c4cada5bec2bde9758560df0440";
  const std::string utf8 = "d284ffb8a4403442034d03696bf9cc55";
  struct Case {
    const char* name;
    std::string S, A, U;
    bool finding;
    xml::TMessageType type;
    std::vector<THashFix> fixes;
    std::string reason;
  };
  const Case cases[] = {
      {"1: equal to both", same, same, same, false, xml::mtSuccess, {}, ""},
      {"1: upper case", "0CC175B9C0F1B6A831C399E269772661", same, same, false, xml::mtSuccess, {}, ""},
      {"2: wrong, one encoding", "abc", same, same, true, xml::mtError, {THashFix::Iso88591},
       "O hash \"abc\" informado no arquivo está inválido. O esperado é \"" + same + "\"."},
      {"2: blank around the digits", " " + same, same, same, true, xml::mtError, {THashFix::Iso88591},
       "O hash \" " + same + "\" informado no arquivo está inválido. O esperado é \"" + same + "\"."},
      {"2: no hash", "", same, same, true, xml::mtError, {THashFix::Iso88591},
       "O hash \"\" informado no arquivo está inválido. O esperado é \"" + same + "\"."},
      {"3: the ANSI one", ansi, ansi, utf8, true, xml::mtInformation, {THashFix::Utf8, THashFix::Sanitize},
       "O hash informado no arquivo está válido e de acordo com a codificação padronizada pelo TISS/ANS "
       "(ISO-8859-1). Entretanto, algumas operadoras podem calculá-lo utilizando uma outra codificação (UTF-8) e "
       "recusar o seu arquivo. Caso isso ocorra, altere o hash do arquivo para \"" +
           utf8 + "\" ou então faça a sanitização do XML para diminuir as possibilidades de divergência."},
      {"4: the UTF-8 one, upper case", "D284FFB8A4403442034D03696BF9CC55", ansi, utf8, true, xml::mtWarning,
       {THashFix::Iso88591, THashFix::Sanitize},
       "O hash informado no arquivo está válido, porém utilizando a codificação UTF-8. O padrão TISS orienta que o "
       "cálculo seja feito utilizando-se a codificação ISO-8859-1. Portanto, caso a operadora recuse o seu "
       "arquivo, altere o Hash para \"" +
           ansi + "\" ou então faça a sanitização do XML para diminuir as possibilidades de divergência."},
      {"5: neither", "ABC", ansi, utf8, true, xml::mtError,
       {THashFix::Iso88591, THashFix::Utf8, THashFix::Sanitize},
       "O hash \"ABC\" informado no arquivo está inválido. O esperado é \"" + ansi + "\" (recomendado) ou \"" + utf8 +
           "\" (UTF-8)."},
  };
  for (const auto& c : cases) {
    THashJudgement j = JudgeHash(c.S, c.A, c.U);
    EXPECT_EQ(j.HasFinding, c.finding) << c.name;
    // A case without a finding has no message type, solvers or reason to compare.
    if (!c.finding) continue;
    EXPECT_EQ(j.MsgType, c.type) << c.name;
    EXPECT_EQ(j.Fixes, c.fixes) << c.name;
    EXPECT_EQ(j.Reason, c.reason) << c.name;
  }
}

// The success reason quotes the stored hash in its own letter case, not the computed lower case.
TEST(HashJudgement, SuccessQuotesTheStoredHashAsWritten) {
  EXPECT_EQ(HashValidoText("0CC175B9"), "O hash \"0CC175B9\" informado no arquivo está válido.");
}

// ---- fixes ---------------------------------------------------------------------------------------

using testmodel::kArquivoTodos;
using testmodel::Parse;

// Builds a whole message with header version 9.99.99 plus the given body and epilogue. Since the
// version is a leaf before the epilogue, it begins every digested content, for example
// 9.99.99José.
std::string Message(const std::string& corpo, const std::string& epilogo) {
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
         "<ans:mensagemTISS xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\">"
         "<ans:cabecalho><ans:Padrao>9.99.99</ans:Padrao></ans:cabecalho>" +
         corpo + epilogo + "</ans:mensagemTISS>";
}

// Binds parsed text with kArquivoTodos so solvers and Hash() work on a bound file.
std::shared_ptr<IArquivoTiss> Bind(const std::string& text) { return kArquivoTodos.New(Parse(text)); }

// Reads a text's stored hash by binding it again; ValueOrDefault supplies its default when the
// file has no hash value.
std::string StoredHash(const std::string& text) { return Bind(text)->Hash().ValueOrDefault(); }

// Each THashFix value goes through CreateHashSolver to a solver whose class name and description
// are checked, and every Id is 38 characters long.
TEST(HashSolver, OffersItsFixUnderItsDescriptionAndClassName) {
  auto arquivo = Bind(Message("", "<ans:epilogo><ans:hash>x</ans:hash></ans:epilogo>"));
  struct Case {
    THashFix fix;
    const char* name;
    const char* description;
  };
  const Case cases[] = {
      {THashFix::Iso88591, "THashSolver_ISO88591", "Corrigir Hash com codificação ISO-8859-1 (recomendado)"},
      {THashFix::Utf8, "THashSolver_UTF8", "Corrigir Hash com codificação UTF-8"},
      {THashFix::Sanitize, "TSanitizeHashSolver",
       "Sanitizar o XML e corrigir Hash. \r\nO processo de sanitização irá remover espaços em branco no início e "
       "fim do conteúdo das tags, caracteres invisíveis (CR, LF, tabs, etc) e os acentos dos caracteres."},
  };
  for (const auto& c : cases) {
    auto solver = CreateHashSolver(c.fix, arquivo);
    EXPECT_EQ(solver->Name(), c.name);
    EXPECT_EQ(solver->Description(), c.description);
    EXPECT_EQ(solver->Id().size(), 38u);
  }
}

// Each encoding's solver must store the digest of 9.99.99José in that encoding, as read back from
// its solved text.
TEST(HashSolver, WritesTheHashOfTheChosenEncoding) {
  const std::string corpo = "<ans:prestadorParaOperadora><ans:loteGuias><ans:numeroLote>José</ans:numeroLote>"
                            "</ans:loteGuias></ans:prestadorParaOperadora>";
  const std::string text = Message(corpo, "<ans:epilogo><ans:hash>wrong</ans:hash></ans:epilogo>");
  const std::string content = "9.99.99José";
  EXPECT_EQ(StoredHash(THashSolver_ISO88591::Create(Bind(text))->SolvedXml()), Md5(content, TTextEncoding::Ansi));
  EXPECT_EQ(StoredHash(THashSolver_UTF8::Create(Bind(text))->SolvedXml()), Md5(content, TTextEncoding::Utf8));
}

// With no epilogue, or an empty one, the bound file has no hash node and creating the solver adds
// none. SolvedXml must write both, holding the digest of the only leaf value, 9.99.99.
TEST(HashSolver, CreatesTheMissingEpilogueOrHashOnlyWhenApplied) {
  const std::string texts[] = {
      Message("", ""),
      Message("", "<ans:epilogo/>"),
  };
  for (const auto& text : texts) {
    auto arquivo = Bind(text);
    auto solver = THashSolver_ISO88591::Create(arquivo);
    EXPECT_FALSE(arquivo->Hash().HasNode()) << text;
    const std::string solved = solver->SolvedXml();
    EXPECT_NE(solved.find("<ans:epilogo>"), std::string::npos) << solved;
    EXPECT_EQ(StoredHash(solved), Md5("9.99.99")) << solved;
  }
}

// Sanitising turns " Ação\r\nfinal\t" into "Acao final": outer blanks are trimmed, the inner CRLF
// becomes one space and accents are removed. After binding the result again, JudgeHash must raise
// no finding, so both digests match the stored one.
TEST(HashSolver, SanitisingStripsAccentsAndLineBreaksThenHashesTheResult) {
  const std::string corpo =
      "<ans:prestadorParaOperadora><ans:loteGuias><ans:numeroLote> Ação\r\nfinal\t</ans:numeroLote>"
      "</ans:loteGuias></ans:prestadorParaOperadora>";
  const std::string text = Message(corpo, "<ans:epilogo><ans:hash>x</ans:hash></ans:epilogo>");
  const std::string solved = TSanitizeHashSolver::Create(Bind(text))->SolvedXml();
  EXPECT_NE(solved.find("<ans:numeroLote>Acao final</ans:numeroLote>"), std::string::npos) << solved;
  auto again = Bind(solved);
  const std::string stored = again->Hash().ValueOrDefault();
  auto tree = again->Xml()->DocumentNode();
  EXPECT_FALSE(JudgeHash(stored, THashCalculator::Calculate(tree, TTextEncoding::Ansi),
                         THashCalculator::Calculate(tree, TTextEncoding::Utf8))
                   .HasFinding);
}

// For all three THashFix values, a second SolvedXml call on the same solver returns the same text
// as the first.
TEST(HashSolver, ApplyingTwiceGivesTheSameText) {
  const std::string corpo = "<ans:prestadorParaOperadora><ans:loteGuias><ans:numeroLote> ç </ans:numeroLote>"
                            "</ans:loteGuias></ans:prestadorParaOperadora>";
  for (THashFix fix : {THashFix::Iso88591, THashFix::Utf8, THashFix::Sanitize}) {
    auto solver = CreateHashSolver(fix, Bind(Message(corpo, "<ans:epilogo><ans:hash/></ans:epilogo>")));
    const std::string first = solver->SolvedXml();
    EXPECT_EQ(solver->SolvedXml(), first);
  }
}

TEST(HashSolver, AnAnsiFixIsFoundValidAfterTheFileIsWrittenAndReadAgain) {
  // A character the code page lacks is stored as "?" by the writer; the hash must agree with that.
  const std::string corpo = "<ans:prestadorParaOperadora><ans:loteGuias><ans:numeroLote>a\xE2\x88\x9A</ans:numeroLote>"
                            "</ans:loteGuias></ans:prestadorParaOperadora>";
  // The value ends with a character outside ISO-8859-1. Once the solved text is bound again, its
  // stored hash must equal the ANSI digest of the reread tree.
  const std::string solved =
      THashSolver_ISO88591::Create(Bind(Message(corpo, "<ans:epilogo><ans:hash/></ans:epilogo>")))->SolvedXml();
  auto again = Bind(solved);
  auto tree = again->Xml()->DocumentNode();
  EXPECT_EQ(again->Hash().ValueOrDefault(), THashCalculator::Calculate(tree, TTextEncoding::Ansi));
}

// ---- the check --------------------------------------------------------------------------------------

const std::string kFixtures = std::string(QUELVAR_FIXTURES_DIR) + "/validation/";
const std::string kValidHash = "e9afbc189650b12d29642ce6eb9e9347";  // of lote_spsadt_3_00_01.xml
const std::string kAnsiHash = "b7ec144333f7e0ae2167e57e5c3f7cc0";   // of lote_spsadt_acentos_3_00_01.xml,
const std::string kUtf8Hash = "872ff3be79ce2181be0b670fe09be88e";   // in its two encodings

// The third field is true here; IsRequiredWhateverItsRowSays passes false for it and still expects
// Required.
constexpr TRuleRow kHashRow{"tiss.mensagem.hash", "Hash MD5", true};

// Fixtures are read with ReadAnsiFile from the validation directory under QUELVAR_FIXTURES_DIR.
std::string Fixture(const std::string& name) { return xml::ReadAnsiFile(kFixtures + name); }

// Replaces only the first occurrence of from. If from is absent, the EXPECT fails the test and the
// text is returned unchanged so the case still runs.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Binds through TArquivoTissFactory rather than kArquivoTodos, as every fixture-based validation
// test does.
std::shared_ptr<IArquivoTiss> BindReal(const std::string& text) {
  return TArquivoTissFactory().GetNewArquivoTiss(Parse(text));
}

// Creates a THashValidation for kHashRow with an empty rule context and has the bound file visit
// it through Accept. The findings are then read from the returned validation.
std::shared_ptr<THashValidation> RunHash(const std::shared_ptr<IArquivoTiss>& arquivo) {
  auto validation = TValidation::Create<THashValidation>(kHashRow, TRuleContext{});
  arquivo->Accept(*validation);
  return validation;
}

// Keeps solver names in the order they are offered so tests can compare them as a list.
std::vector<std::string> SolverNames(const xml::IXmlMessage& finding) {
  std::vector<std::string> names;
  for (const auto& solver : finding.Solvers()) names.push_back(solver->Name());
  return names;
}

// Each fixture variant yields exactly one finding, with type, reason and solvers as JudgeHash
// decides. It points at the same fixed line and column in the fixture, has file position 0, and
// its source text starts with <ans:hash>.
TEST(HashValidation, EachStoredHashGivesItsOutcome) {
  const std::string ascii = Fixture("lote_spsadt_3_00_01.xml");
  const std::string accented = Fixture("lote_spsadt_acentos_3_00_01.xml");
  const std::string upper = "E9AFBC189650B12D29642CE6EB9E9347";
  struct Case {
    const char* name;
    std::string text;
    xml::TMessageType type;
    std::vector<std::string> solvers;
    std::string reason;
  };
  // The accented cases take their reasons from JudgeHash itself, so the check must pass that
  // outcome through unchanged.
  const Case cases[] = {
      {"ANSI hash of plain text", ascii, xml::mtSuccess, {},
       "O hash \"" + kValidHash + "\" informado no arquivo está válido."},
      {"upper case", Replaced(ascii, kValidHash, upper), xml::mtSuccess, {},
       "O hash \"" + upper + "\" informado no arquivo está válido."},
      {"wrong hash of plain text", Replaced(ascii, kValidHash, "123"), xml::mtError, {"THashSolver_ISO88591"},
       "O hash \"123\" informado no arquivo está inválido. O esperado é \"" + kValidHash + "\"."},
      {"ANSI hash of accented text", accented, xml::mtInformation, {"THashSolver_UTF8", "TSanitizeHashSolver"},
       JudgeHash(kAnsiHash, kAnsiHash, kUtf8Hash).Reason},
      {"UTF-8 hash", Replaced(accented, kAnsiHash, kUtf8Hash), xml::mtWarning,
       {"THashSolver_ISO88591", "TSanitizeHashSolver"}, JudgeHash(kUtf8Hash, kAnsiHash, kUtf8Hash).Reason},
      {"wrong hash of accented text", Replaced(accented, kAnsiHash, "abc"), xml::mtError,
       {"THashSolver_ISO88591", "THashSolver_UTF8", "TSanitizeHashSolver"},
       "O hash \"abc\" informado no arquivo está inválido. O esperado é \"" + kAnsiHash + "\" (recomendado) ou \"" +
           kUtf8Hash + "\" (UTF-8)."},
  };
  for (const auto& c : cases) {
    auto validation = RunHash(BindReal(c.text));
    const auto& findings = *validation->ValidationMessages();
    ASSERT_EQ(findings.Count(), 1) << c.name;
    const auto& f = *findings[0];
    EXPECT_EQ(f.MsgType(), c.type) << c.name;
    EXPECT_EQ(f.Reason(), c.reason) << c.name;
    EXPECT_EQ(SolverNames(f), c.solvers) << c.name;
    EXPECT_EQ(f.Validation()->Name(), "tiss.mensagem.hash");
    EXPECT_EQ(f.Line(), 153) << c.name;
    EXPECT_EQ(f.LinePos(), 16) << c.name;
    EXPECT_EQ(f.FilePos(), 0) << c.name;
    EXPECT_EQ(f.SrcText().rfind("<ans:hash>", 0), 0u) << f.SrcText();
  }
}

TEST(HashValidation, AMissingHashOrEpilogueIsReportedWithoutCreatingIt) {
  const std::string accented = Fixture("lote_spsadt_acentos_3_00_01.xml");
  const std::string epilogo = "<ans:epilogo><ans:hash>" + kAnsiHash + "</ans:hash></ans:epilogo>";
  const std::string texts[] = {Replaced(accented, epilogo, "<ans:epilogo></ans:epilogo>"),
                               Replaced(accented, epilogo, "")};
  for (const auto& text : texts) {
    auto arquivo = BindReal(text);
    auto document = arquivo->Xml()->DocumentNode();
    const std::string before = testmodel::Dump(document);
    auto validation = RunHash(arquivo);
    EXPECT_EQ(testmodel::Dump(document), before) << "the check changed the tree";
    const auto& findings = *validation->ValidationMessages();
    ASSERT_EQ(findings.Count(), 1);
    EXPECT_EQ(findings[0]->MsgType(), xml::mtError);
    EXPECT_EQ(findings[0]->Msg(), "O hash \"\" informado no arquivo está inválido. O esperado é \"" + kAnsiHash +
                                      "\" (recomendado) ou \"" + kUtf8Hash + "\" (UTF-8).");
    EXPECT_EQ(findings[0]->Line(), 0);
    EXPECT_EQ(findings[0]->SrcText(), "");

    // Only the applied fix creates the elements; the next run finds the hash valid.
    const std::string solved = findings[0]->Solvers()[0]->SolvedXml();
    auto again = RunHash(BindReal(solved));
    ASSERT_EQ(again->ValidationMessages()->Count(), 1);
    EXPECT_EQ((*again->ValidationMessages())[0]->MsgType(), xml::mtInformation) << solved;
  }
}

// On the accented fixture the last solver offered sanitises. Its output contains Maria Conceicao
// without accents, and the next run is plain success.
TEST(HashValidation, TheSanitisingFixLeadsToPlainSuccess) {
  auto first = RunHash(BindReal(Fixture("lote_spsadt_acentos_3_00_01.xml")));
  const auto& info = *(*first->ValidationMessages())[0];
  ASSERT_EQ(SolverNames(info).back(), "TSanitizeHashSolver");
  const std::string solved = info.Solvers().back()->SolvedXml();
  EXPECT_NE(solved.find("Maria Conceicao"), std::string::npos);
  auto second = RunHash(BindReal(solved));
  ASSERT_EQ(second->ValidationMessages()->Count(), 1);
  EXPECT_EQ((*second->ValidationMessages())[0]->MsgType(), xml::mtSuccess);
}

// Runs the check on a header-only mensagemTISS and on mensagemEnvioANS files of two transaction
// types. Each gives one error for the hash x, and a second Accept on the same validation keeps the
// count at one, with Validated already true.
TEST(HashValidation, RunsOnEveryKindOfFileAndAgainWithTheSameFindings) {
  const std::string epilogo = "<ans:epilogo><ans:hash>x</ans:hash></ans:epilogo>";
  const std::string texts[] = {
      testmodel::Mensagem("<ans:Padrao>1</ans:Padrao>", epilogo),
      testmodel::Mensagem(testmodel::Transacao("MONITORAMENTO"), epilogo, "ans:mensagemEnvioANS"),
      testmodel::Mensagem(testmodel::Transacao("QUALIDADE"), epilogo, "ans:mensagemEnvioANS"),
  };
  for (const auto& text : texts) {
    auto arquivo = kArquivoTodos.New(Parse(text));
    auto validation = RunHash(arquivo);
    ASSERT_EQ(validation->ValidationMessages()->Count(), 1) << text;
    EXPECT_EQ((*validation->ValidationMessages())[0]->MsgType(), xml::mtError);
    EXPECT_TRUE(validation->Validated());
    arquivo->Accept(*validation);
    EXPECT_EQ(validation->ValidationMessages()->Count(), 1);
  }
}

// Required is true even though the row's third field is false.
TEST(HashValidation, IsRequiredWhateverItsRowSays) {
  constexpr TRuleRow row{"x.hash", "Hash MD5", false};
  EXPECT_TRUE(TValidation::Create<THashValidation>(row, TRuleContext{})->Required());
}

}  // namespace
}  // namespace vexo::tiss::validation
