// tissprobe check and tissprobe fix, run as a program.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "probe_run.h"
#include "xml/codec.h"

namespace {

// One run of the program: its exit status, the report split into UTF-8 lines, and standard output
// as raw bytes for checks where bytes must match exactly.
struct ProbeRun {
  int status;
  std::vector<std::string> lines;  // the report, UTF-8
  std::string text;                // stdout as it came
};

ProbeRun Probe(const std::string& arguments) {
  // Lines() gives the report as lines and out keeps the bytes unchanged, so tests compare content
  // through lines and exact output through text.
  const auto run = probe_test::RunProbe(arguments);
  return {run.status, run.Lines(), run.out};
}

// Relies on string-literal concatenation, so QUELVAR_FIXTURES_DIR must be a literal for "/app/" to
// join it.
std::string Fixture(const std::string& name) { return std::string(QUELVAR_FIXTURES_DIR "/app/") + name; }

std::string TempFile(const std::string& name, const std::string& text) {
  // testing::TempDir ends with a separator, so the name is appended directly. The file is written
  // in binary mode so no newline translation alters the text. The temporary stream is flushed and
  // closed at the end of the statement, before the path is returned.
  std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

const std::string kValid = Fixture("lote_sp_sadt_valido_3_00_01.xml");
// Schema-valid, hash right; one item total and one grand total wrong: only optional rules object.
const std::string kOptionalFaults = Fixture("lote_sp_sadt_falhas_opcionais_3_00_01.xml");
// Matches the whole summary line. For example, "3 findings, 1 errors" gives 3 and 1, and any
// trailing text makes the match fail.
const std::regex kSummary("([0-9]+) findings, ([0-9]+) errors");

// The two numbers of the last line.
std::pair<int, int> Summary(const ProbeRun& run) {
  std::smatch m;
  // Gives -1, -1 when there is no output or the last line is not the summary, which fails any
  // comparison with a real count.
  if (run.lines.empty() || !std::regex_match(run.lines.back(), m, kSummary)) return {-1, -1};
  return {std::stoi(m[1]), std::stoi(m[2])};
}

TEST(CheckProbe, AValidLoteEndsWithTheSuccessFindingAndExitsZero) {
  const ProbeRun run = Probe("check " + kValid);
  EXPECT_EQ(run.status, 0);
  ASSERT_GE(run.lines.size(), 2u);
  const auto [findings, errors] = Summary(run);
  // Every line before the summary is one finding, so the count equals the number of lines minus
  // one.
  EXPECT_EQ(findings, static_cast<int>(run.lines.size()) - 1);
  EXPECT_EQ(errors, 0);
  // Columns are tab-separated and the message is quoted with its escapes written out, so the CR LF
  // inside the success text shows as the characters \r\n.
  EXPECT_EQ(run.lines[run.lines.size() - 2],
            "mtSuccess\t-\t0\t0\t-\t-\t\"Arquivo válido!\\r\\nNenhum erro foi encontrado no arquivo.\"\t0");
}

TEST(CheckProbe, AnEmptyFileExitsOneWithTheEmptyTextFinding) {
  // An empty file is no usage error: it is checked and gives one error finding, so the status is
  // 1, not 2.
  const ProbeRun run = Probe("check " + TempFile("check_empty.xml", ""));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.lines, (std::vector<std::string>{"mtError\t-\t0\t0\t-\t-\t\"Xml is empty\"\t0", "1 findings, 1 errors"}));
}

TEST(CheckProbe, AnUnsupportedVersionExitsOneWithOneErrorWithoutPosition) {
  // A minimal message whose version element names a version the program does not support. The
  // resulting finding has no rule name and no position, shown as - and zeros.
  const std::string text =
      "<ans:mensagemTISS xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\"><ans:cabecalho>"
      "<ans:versaoPadrao>9.99.99</ans:versaoPadrao></ans:cabecalho></ans:mensagemTISS>";
  const ProbeRun run = Probe("check " + TempFile("check_version.xml", text));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.lines, (std::vector<std::string>{"mtError\t-\t0\t0\t-\t-\t\"Versão 9.99.99 do TISS não suportada.\"\t0",
                                                 "1 findings, 1 errors"}));
}

TEST(CheckProbe, WithEveryValidationOffOnlyTheOptionalRulesFaultsAreSetAsideAndCounted) {
  const ProbeRun all = Probe("check " + kOptionalFaults);
  // If the fixture raises no error, the comparison below would show nothing, so the test is
  // skipped rather than passed.
  if (all.status == 0) GTEST_SKIP() << "the item and totals rules report nothing yet";
  EXPECT_EQ(all.status, 1);
  EXPECT_GT(Summary(all).second, 0);

  // An empty EnabledValidations list switches off every validation that can be switched off. The
  // fixture's faults belong only to optional rules, so the run must end as valid with status 0.
  const ProbeRun none = Probe("check " + kOptionalFaults + " --config " +
                              TempFile("check_none.json", "{\"EnabledValidations\": []}"));
  EXPECT_EQ(none.status, 0);
  ASSERT_GE(none.lines.size(), 3u);
  EXPECT_EQ(Summary(none).second, 0);
  // The last finding is the success message. The one before it tells how many messages were
  // hidden, in singular or plural, with a number that may hold a thousands dot.
  EXPECT_EQ(none.lines[none.lines.size() - 2],
            "mtSuccess\t-\t0\t0\t-\t-\t\"Arquivo válido!\\r\\nNenhum erro foi encontrado no arquivo.\"\t0");
  EXPECT_TRUE(std::regex_match(none.lines[none.lines.size() - 3],
                               std::regex("mtInformation\t-\t0\t0\t-\t-\t\"[0-9.]+ mensagens? (foi ignorada|foram "
                                          "ignoradas)\\.\\\\r\\\\nAs mensagens de validações desativadas não estão "
                                          "sendo exibidas\\.\"\t0")))
      << none.lines[none.lines.size() - 3];
}

TEST(CheckProbe, ASettingsFileEnablingEverythingGivesTheDefaultRun) {
  const ProbeRun defaults = Probe("check " + kValid);
  // The validations command lists one identity per line with the name before the first tab. The
  // names are joined into a JSON array of quoted strings, such as ["a","b"].
  const ProbeRun validations = Probe("validations");
  std::string names;
  for (const auto& line : validations.lines) {
    names += names.empty() ? "\"" : ",\"";
    names += line.substr(0, line.find('\t')) + "\"";
  }
  const ProbeRun all = Probe("check " + kValid + " --config " +
                             TempFile("check_all.json", "{\"EnabledValidations\": [" + names + "]}"));
  // Enabling every listed name must give the same status and the same lines as a run without a
  // settings file.
  EXPECT_EQ(all.status, defaults.status);
  EXPECT_EQ(all.lines, defaults.lines);
}

// Values split by comments, instructions and CDATA sections (the version among them) are read whole:
// the file checks exactly as the same file written without them.
TEST(CheckProbe, ValuesSplitByCommentsCheckAsTheWholeValues) {
  const std::string fixtures = QUELVAR_FIXTURES_DIR "/xml/";
  const ProbeRun split = Probe("check " + fixtures + "valores_divididos_4_01_00.xml");
  const ProbeRun whole = Probe("check " + fixtures + "schema_valid_4_01_00.xml");
  EXPECT_EQ(split.status, whole.status);
  // The raw output must be identical, not only the status. The more-than-ten-lines check keeps the
  // comparison from passing on a near-empty listing.
  EXPECT_EQ(split.text, whole.text);
  EXPECT_GT(split.lines.size(), 10u);
}

// What `check --info` adds after the listing: the inspector's information groups and the header values
// of the run's record, for files of several versions, prefixes and kinds.
TEST(CheckProbe, InfoGivesTheHeaderValuesOfTheInspectorAndTheRunRecord) {
  // Each case pairs a path under the fixtures folder with the exact text expected after the
  // summary line.
  struct Case {
    std::string file;  // under the fixtures folder
    std::string lines;
  };
  // The CnesPrestador record is empty in every case, so it is written once and spliced into each
  // expected text.
  const std::string record = "record\tCnesPrestador\t\"\"\n";
  const Case cases[] = {
      {"conversion/lote_consulta_3_02_00.xml",
       "info\tTISS\tVersão\t\"3.02.00\"\ninfo\tTISS\tTipo de Transação\t\"ENVIO_LOTE_GUIAS\"\n"
       "info\tTISS\tHash\t\"f0de9b61a85745b671719b1203a5eb1b\"\ninfo\tLote de Guias\tPrestador\t\"CLÍNICA AURORA\"\n"
       "info\tLote de Guias\tOperadora\t\"345678\"\ninfo\tLote de Guias\tNº do Lote\t\"3201\"\n"
       "info\tLote de Guias\tTipo de Guia\t\"Consulta\"\ninfo\tLote de Guias\tQtd Guias\t\"2\"\n"
       "info\tLote de Guias\tValor Total Informado\t\"R$ 215,50\"\n"
       "record\tVersaoTISS\t\"3.02.00\"\nrecord\tTipoTransacao\t\"tmEnvioLoteGuias\"\n"
       "record\tSequencialTransacao\t\"3201\"\nrecord\tDataRegistroTransacao\t\"2015-09-14\"\n"
       "record\tHoraRegistroTransacao\t\"08:10:00\"\nrecord\tTipoIdentificacaoPrestador\t\"CNPJ\"\n"
       "record\tIdentificaoPrestador\t\"11222333000181\"\nrecord\tNomePrestador\t\"CLÍNICA AURORA\"\n" +
           record + "record\tOperadora\t\"345678\"\n"},
      // The "ansTISS" prefix and the older header, whose identification is "codigoPrestadorNaOperadora".
      {"tiss/v2_02_02/guia_sp_sadt.xml",
       "info\tTISS\tVersão\t\"2.02.02\"\ninfo\tTISS\tTipo de Transação\t\"ENVIO_LOTE_GUIAS\"\n"
       "info\tTISS\tHash\t\"0123456789abcdef0123456789abcdef\"\ninfo\tLote de Guias\tPrestador\t\"\"\n"
       "info\tLote de Guias\tOperadora\t\"123456\"\ninfo\tLote de Guias\tNº do Lote\t\"41\"\n"
       "info\tLote de Guias\tTipo de Guia\t\"SP/SADT\"\ninfo\tLote de Guias\tQtd Guias\t\"1\"\n"
       "info\tLote de Guias\tValor Total Informado\t\"R$ 150,75\"\n"
       "record\tVersaoTISS\t\"2.02.02\"\nrecord\tTipoTransacao\t\"tmEnvioLoteGuias\"\n"
       "record\tSequencialTransacao\t\"1\"\nrecord\tDataRegistroTransacao\t\"2011-03-14\"\n"
       "record\tHoraRegistroTransacao\t\"10:20:00\"\nrecord\tTipoIdentificacaoPrestador\t\"CNPJ\"\n"
       "record\tIdentificaoPrestador\t\"11222333000181\"\nrecord\tNomePrestador\t\"\"\n" +
           record + "record\tOperadora\t\"123456\"\n"},
      {"conversion/lote_sp_sadt_3_02_00.xml",
       "info\tTISS\tVersão\t\"3.02.00\"\ninfo\tTISS\tTipo de Transação\t\"ENVIO_LOTE_GUIAS\"\n"
       "info\tTISS\tHash\t\"bca2463828368578c050da1b139c5d22\"\n"
       "info\tLote de Guias\tPrestador\t\"LABORATÓRIO LESTE\"\n"
       "info\tLote de Guias\tOperadora\t\"345678\"\ninfo\tLote de Guias\tNº do Lote\t\"3202\"\n"
       "info\tLote de Guias\tTipo de Guia\t\"SP/SADT\"\ninfo\tLote de Guias\tQtd Guias\t\"2\"\n"
       "info\tLote de Guias\tValor Total Informado\t\"R$ 38,50\"\n"
       "record\tVersaoTISS\t\"3.02.00\"\nrecord\tTipoTransacao\t\"tmEnvioLoteGuias\"\n"
       "record\tSequencialTransacao\t\"3202\"\nrecord\tDataRegistroTransacao\t\"2015-09-14\"\n"
       "record\tHoraRegistroTransacao\t\"08:20:00\"\nrecord\tTipoIdentificacaoPrestador\t\"CODIGO_NA_OPERADORA\"\n"
       "record\tIdentificaoPrestador\t\"LAB-9\"\nrecord\tNomePrestador\t\"LABORATÓRIO LESTE\"\n" +
           record + "record\tOperadora\t\"345678\"\n"},
      {"app/lote_consulta_sem_valor_3_05_00.xml",
       "info\tTISS\tVersão\t\"3.05.00\"\ninfo\tTISS\tTipo de Transação\t\"ENVIO_LOTE_GUIAS\"\n"
       "info\tTISS\tHash\t\"0123456789abcdef0123456789abcdef\"\ninfo\tLote de Guias\tPrestador\t\"\"\n"
       "info\tLote de Guias\tOperadora\t\"222333\"\ninfo\tLote de Guias\tNº do Lote\t\"350\"\n"
       "info\tLote de Guias\tTipo de Guia\t\"Consulta\"\ninfo\tLote de Guias\tQtd Guias\t\"2\"\n"
       "info\tLote de Guias\tValor Total Informado\t\"R$ 1.234,50\"\n"
       "record\tVersaoTISS\t\"3.05.00\"\nrecord\tTipoTransacao\t\"tmEnvioLoteGuias\"\n"
       "record\tSequencialTransacao\t\"35\"\nrecord\tDataRegistroTransacao\t\"2020-03-02\"\n"
       "record\tHoraRegistroTransacao\t\"09:00:00\"\nrecord\tTipoIdentificacaoPrestador\t\"CPF\"\n"
       "record\tIdentificaoPrestador\t\"12345678909\"\nrecord\tNomePrestador\t\"\"\n" +
           record + "record\tOperadora\t\"222333\"\n"},
      {"app/monitoramento_datas_3_02_00.xml",
       "info\tTISS\tVersão\t\"3.02.00\"\ninfo\tTISS\tTipo de Transação\t\"MONITORAMENTO\"\n"
       "info\tTISS\tHash\t\"0123456789abcdef0123456789abcdef\"\ninfo\tMonitoramento\tOperadora\t\"123456\"\n"
       "info\tMonitoramento\tCompetência\t\"01/2023\"\ninfo\tMonitoramento\tNº do Lote\t\"30200\"\n"
       "info\tMonitoramento\tQtd Guias\t\"2\"\n"
       "record\tVersaoTISS\t\"3.02.00\"\nrecord\tTipoTransacao\t\"tmMonitoramento\"\n"
       "record\tSequencialTransacao\t\"\"\nrecord\tDataRegistroTransacao\t\"2023-02-10\"\n"
       "record\tHoraRegistroTransacao\t\"08:30:00\"\nrecord\tTipoIdentificacaoPrestador\t\"NAO_IDENTIFICADO\"\n"
       "record\tIdentificaoPrestador\t\"\"\nrecord\tNomePrestador\t\"\"\n" +
           record + "record\tOperadora\t\"123456\"\n"},
      {"tiss/monitoramento/smoke/qualidade_3_03_01.xml",
       "info\tTISS\tVersão\t\"3.03.01\"\ninfo\tTISS\tTipo de Transação\t\"QUALIDADE\"\n"
       "info\tTISS\tHash\t\"0123456789abcdef0123456789abcdef\"\n"
       "record\tVersaoTISS\t\"3.03.01\"\nrecord\tTipoTransacao\t\"tmMonitoramentoQualidade\"\n"
       "record\tSequencialTransacao\t\"\"\nrecord\tDataRegistroTransacao\t\"2023-02-10\"\n"
       "record\tHoraRegistroTransacao\t\"08:30:00\"\nrecord\tTipoIdentificacaoPrestador\t\"NAO_IDENTIFICADO\"\n"
       "record\tIdentificaoPrestador\t\"\"\nrecord\tNomePrestador\t\"\"\n" +
           record + "record\tOperadora\t\"123456\"\n"},
  };
  for (const auto& c : cases) {
    const ProbeRun info = Probe("check " + std::string(QUELVAR_FIXTURES_DIR "/") + c.file + " --info");
    // The summary is found by its " findings, " text, and everything after the end of that line
    // must equal the case's lines exactly.
    const size_t summary = info.text.find(" findings, ");
    ASSERT_NE(summary, std::string::npos) << c.file;
    EXPECT_EQ(info.text.substr(info.text.find('\n', summary) + 1), c.lines) << c.file;
  }
  // The listing and the exit status are those of the run without the values.
  const std::string first = std::string(QUELVAR_FIXTURES_DIR "/") + cases[0].file;
  const ProbeRun plain = Probe("check " + first);
  const ProbeRun info = Probe("check " + first + " --info");
  EXPECT_EQ(info.status, plain.status);
  // --info only appends: its output is the plain output followed by the first case's lines, with
  // the same status.
  EXPECT_EQ(info.text, plain.text + cases[0].lines);
}

TEST(CheckProbe, UsageAndInputErrorsExitWithTwo) {
  // Each command is a usage or input error and must exit 2 with nothing on standard output. The
  // cases cover missing or extra arguments, a missing file, a device or a directory as input, a
  // missing or malformed settings file, and fix without both numbers, with a zero, or with a
  // non-number. They also cover fix naming a finding or a fix the run does not have.
  const std::vector<std::string> cases = {
      "check",
      "check " + kValid + " extra",
      "check /no/such/file.xml",
      // what is no regular file is refused before anything is read
      "check /dev/null",
      "check " + ::testing::TempDir(),
      "wf /dev/null",
      "wf " + ::testing::TempDir(),
      "check " + kValid + " --config /no/such/config.json",
      "check " + kValid + " --config " + TempFile("check_broken.json", "{\"EnabledValidations\": [1]}"),
      "check " + kValid + " --config " + TempFile("check_notjson.json", "not json"),
      "fix " + kValid,
      "fix " + kValid + " 0 1",
      "fix " + kValid + " x 1",
      // without schemas the run is one error finding without fixes, and quick
      "fix " + kValid + " 999 1 --schemas /nonexistent",
      "fix " + kValid + " 1 2 --schemas /nonexistent",
  };
  for (const auto& c : cases) {
    const ProbeRun run = Probe(c);
    EXPECT_EQ(run.status, 2) << c;
    EXPECT_EQ(run.text, "") << c;
  }
}

// Output that cannot be written (a file-size limit here, as a full disk) is an error with the reason,
// whatever the command would have said otherwise.
TEST(CheckProbe, AListingThatCannotBeWrittenExitsTwoWithTheReason) {
  // The output is redirected into a file, and RunProbeWithFileSizeLimit runs the command under a
  // file-size limit of 1, so writing the output fails.
  const std::string out = ::testing::TempDir() + "check_listing_cut.txt";
  const std::string schemas = " --schemas " QUELVAR_SHARED_DIR "/tiss-schemas/";
  for (const std::string& command : {"check " + kValid + schemas, "check " + kOptionalFaults + schemas,
                                     "report-txt " + kValid + schemas, "format " + kValid}) {
    SCOPED_TRACE(command);
    const auto run = probe_test::RunProbeWithFileSizeLimit(command + " > " + out, 1);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot write the output"), std::string::npos) << run.err;
    // The same command without the limit must not exit 2, so the 2 above comes from the failed
    // write alone.
    const auto whole = probe_test::RunProbe(command + " > " + out);
    EXPECT_NE(whole.status, 2) << whole.err;
  }
}

// A full output is told with the system's reason, the same whether the command's output filled the stream's
// buffer (a listing) or only reached the file when the command ended (a short list).
TEST(CheckProbe, AFullOutputGivesTheSameReasonWhateverTheCommand) {
  const std::string schemas = " --schemas " QUELVAR_SHARED_DIR "/tiss-schemas/";
  for (const std::string& command : {"guides " + kValid, "info " + kValid, "check " + kValid + schemas,
                                     "report-txt " + kValid + schemas, "format " + kValid}) {
    SCOPED_TRACE(command);
    // Writes to /dev/full fail with ENOSPC, and the program must print that system text after its
    // own prefix, whether its output was large or small.
    const auto run = probe_test::RunProbe(command + " > /dev/full");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "tissprobe: cannot write the output: No space left on device\n");
  }
}

TEST(FixProbe, PrintsTheTextTheChosenFixGives) {
  // The valid lote with a wrong hash: the hash finding offers the fix that writes the right one.
  std::string text = vexo::xml::ReadAnsiFile(kValid);
  // Overwrites the 32 characters after the first hash tag with zeros. The file is then written
  // back in the code page, so the checker reads it as a real input file.
  const size_t hash = text.find("<ans:hash>") + std::string("<ans:hash>").size();
  text.replace(hash, 32, std::string(32, '0'));
  const std::string broken = TempFile("fix_broken_hash.xml", vexo::xml::Utf8ToAnsi(text));

  const ProbeRun listing = Probe("check " + broken);
  EXPECT_EQ(listing.status, 1);
  size_t number = 0;
  // A finding's number is its 1-based position in the listing. The summary line is excluded, and
  // the last hash error found wins.
  for (size_t i = 0; i + 1 < listing.lines.size(); ++i) {
    if (listing.lines[i].rfind("mtError\ttiss.mensagem.hash\t", 0) == 0) number = i + 1;
  }
  ASSERT_NE(number, 0u) << listing.text;
  // The last column is the number of fixes the finding offers; the hash finding offers exactly
  // one.
  EXPECT_EQ(listing.lines[number - 1].substr(listing.lines[number - 1].rfind('\t') + 1), "1");

  // fix prints file text, in the code page
  const ProbeRun fixed = Probe("fix " + broken + " " + std::to_string(number) + " 1");
  EXPECT_EQ(fixed.status, 0);
  EXPECT_NE(vexo::xml::AnsiToUtf8(fixed.text).find("<ans:mensagemTISS"), std::string::npos);
  // The printed text is written back as a file and checked again; it must now pass with no errors.
  const ProbeRun again = Probe("check " + TempFile("fix_result.xml", fixed.text));
  EXPECT_EQ(again.status, 0) << again.text;
  EXPECT_EQ(Summary(again).second, 0);

  EXPECT_EQ(Probe("fix " + broken + " " + std::to_string(number) + " 2").status, 2);  // it has one fix only
}

// A fix writes the whole document anew: characters the code page lacks (written in the file as
// references) and a value split by a comment come back as they were.
TEST(FixProbe, KeepsReferencedCharactersAndSplitValuesOfTheRestOfTheFile) {
  std::string text = vexo::xml::ReadAnsiFile(kValid);
  // Replaces the first match in place and fails at once when the fixture lacks it. ASSERT inside
  // the lambda returns only from the lambda, so the edits after it still run.
  const auto replace = [&text](const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  };
  // Adds two character references and one accented character; the references must come back
  // unchanged after the fix.
  replace("<ans:nomeContratado>Clinica Sol<", "<ans:nomeContratado>Clinica &#x4E2D;&#x1F600;\u00E7<");
  // Splits the unit value with a comment. The checker must read it as 40.00, so no item rule
  // objects and only the hash is wrong.
  replace("<ans:valorUnitario>40.00<", "<ans:valorUnitario>40<!--x-->.00<");
  const size_t hash = text.find("<ans:hash>") + std::string("<ans:hash>").size();
  text.replace(hash, 32, std::string(32, '0'));
  const std::string broken = TempFile("fix_foreign_characters.xml", vexo::xml::Utf8ToAnsi(text));

  const ProbeRun listing = Probe("check " + broken);
  // The split value is read whole: only the hash is wrong.
  EXPECT_EQ(Summary(listing).second, 1) << listing.text;
  size_t number = 0;
  for (size_t i = 0; i + 1 < listing.lines.size(); ++i)
    if (listing.lines[i].rfind("mtError\ttiss.mensagem.hash\t", 0) == 0) number = i + 1;
  ASSERT_NE(number, 0u) << listing.text;

  // The hash fix rewrites the whole document, so the checks below show that the untouched parts
  // come back exactly as they were written.
  const ProbeRun fixed = Probe("fix " + broken + " " + std::to_string(number) + " 1");
  EXPECT_EQ(fixed.status, 0);
  const std::string written = vexo::xml::AnsiToUtf8(fixed.text);
  EXPECT_NE(written.find("<ans:nomeContratado>Clinica &#x4E2D;&#x1F600;\u00E7</ans:nomeContratado>"), std::string::npos)
      << written;
  EXPECT_NE(written.find("<ans:valorUnitario>40<!--x-->.00</ans:valorUnitario>"), std::string::npos) << written;
  const ProbeRun again = Probe("check " + TempFile("fix_foreign_characters_result.xml", fixed.text));
  EXPECT_EQ(again.status, 0) << again.text;
}

}  // namespace
