// tissprobe convert, run as a program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "probe_run.h"
#include "xml/codec.h"
#include "xml/schema.h"

namespace {

// Runs the tissprobe convert subcommand through the shell and checks what it printed, its exit
// status and its stderr. Convert drains stdout through a pipe, waits for the program to end, and
// only then reads the stderr file the shell redirected into. A successful run is checked by
// converting the ANSI output to UTF-8, validating it against the target XSD through SchemaErrors,
// and running the probe's check on the written bytes. Refusals must exit 1 with only a reason on
// stderr, and usage errors must exit 2.
std::string Fixture(const std::string& name) { return std::string(QUELVAR_FIXTURES_DIR "/") + name; }

struct ConvertRun {
  int status;
  std::string out;  // the converted text, ANSI code page
  std::string err;  // UTF-8
};

// As probe_test::RunProbe, keeping stderr.
ConvertRun Convert(const std::string& arguments) {
  // One file per call: the tests of this program run as processes of their own, side by side.
  static int calls = 0;
  // The pid keeps separate test processes apart, and the counter keeps the calls of one process
  // apart: the second call in pid 4321 writes convert_probe_stderr_4321_2.txt.
  const std::string errFile = ::testing::TempDir() + "convert_probe_stderr_" + std::to_string(getpid()) + "_" +
                              std::to_string(++calls) + ".txt";
  // The arguments are not quoted, so the shell splits them into words. Only stdout reaches the
  // pipe because stderr is redirected to the file.
  const std::string command =
      std::string(QUELVAR_BUILD_DIR "/tools/tissprobe/tissprobe convert ") + arguments + " 2>" + errFile;
  // If popen fails, the status stays -1 and both texts stay empty.
  ConvertRun run{-1, "", ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  const int status = pclose(pipe);
  // A run ended by a signal gives -1, which no test accepts as 0, 1 or 2.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The file is read only after pclose, when the program has finished writing to it.
  std::ifstream in(errFile, std::ios::binary);
  std::ostringstream err;
  err << in.rdbuf();
  run.err = err.str();
  std::remove(errFile.c_str());
  return run;
}

// Validates against one schema under the shared tiss-schemas folder and returns each error's
// Reason. An empty vector means the text is valid, and comparing against one makes gtest print any
// reasons it got.
std::vector<std::string> SchemaErrors(const std::string& utf8, const std::string& schema) {
  auto schemas = vexo::xml::TXmlSchemaCollection::Create();
  schemas->Add(std::string(QUELVAR_SHARED_DIR "/tiss-schemas/") + schema);
  std::vector<std::string> reasons;
  for (const auto& error : schemas->Validate(utf8)) reasons.push_back(error.Reason);
  return reasons;
}

// The flags answer the conversion's questions about regime and carater. The test expects the
// answer to regime to appear in the output as 01.
TEST(ConvertProbe, A3_05_00LoteWithTheAnswersGivenBecomesAValid4_03_00FileWithAValidHash) {
  const ConvertRun run = Convert(Fixture("conversion/lote_sp_sadt_3_05_00.xml") + " 4.03.00 --regime 01 --carater 1");
  ASSERT_EQ(run.status, 0) << run.err;
  // The output is in the ANSI code page, so it is converted before it is validated or searched as
  // UTF-8.
  const std::string text = vexo::xml::AnsiToUtf8(run.out);
  EXPECT_EQ(SchemaErrors(text, "tissV4_03_00.xsd"), std::vector<std::string>{});
  EXPECT_NE(text.find("<ans:Padrao>4.03.00</ans:Padrao>"), std::string::npos);
  EXPECT_NE(text.find("<ans:regimeAtendimento>01</ans:regimeAtendimento>"), std::string::npos);

  // The raw ANSI bytes are written unchanged, so check reads exactly what convert printed.
  const std::string converted = ::testing::TempDir() + "convertido_4_03_00_" + std::to_string(getpid()) + ".xml";
  std::ofstream(converted, std::ios::binary) << run.out;
  const auto check = probe_test::RunProbe("check " + converted);
  bool hashValid = false;
  for (const auto& line : check.Lines())
    if (line.find("tiss.mensagem.hash") != std::string::npos)
      hashValid = line.find("está válido") != std::string::npos && line.rfind("mtError", 0) != 0;
  EXPECT_TRUE(hashValid) << check.out;
}

// No --regime is given, so the element is expected to be present but empty, with no value starting
// with 0.
TEST(ConvertProbe, AQuestionWithoutItsOptionIsAnsweredDoNotFill) {
  const ConvertRun run = Convert(Fixture("conversion/lote_consulta_3_05_00.xml") + " 4.00.00");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string text = vexo::xml::AnsiToUtf8(run.out);
  EXPECT_NE(text.find("<ans:regimeAtendimento></ans:regimeAtendimento>"), std::string::npos);
  EXPECT_EQ(text.find("<ans:regimeAtendimento>0"), std::string::npos);
}

TEST(ConvertProbe, AConversionItCannotMakeExitsOneWithTheReason) {
  struct Case {
    std::string arguments;
    std::string reason;
  };
  // The cases are a downgrade, an upgrade the probe does not support, and a transaction type with
  // no conversions at all. In each, stderr must match exactly, including the trailing newline.
  const Case cases[] = {
      {Fixture("tiss/v3_04_00/lote_sp_sadt.xml") + " 3.03.03",
       "Conversão não suportada da versão 3.04.00 para a versão 3.03.03.\n"},
      {Fixture("tiss/v4_03_00/lote_honorarios.xml") + " 4.04.00",
       "Conversão não suportada da versão 4.03.00 para a versão 4.04.00.\n"},
      {Fixture("tiss/verifica_elegibilidade_4_01_00.xml") + " 4.02.00",
       "Não há conversões disponíveis na versão 4.01.00 para esse tipo de transação.\n"},
  };
  for (const auto& c : cases) {
    const ConvertRun run = Convert(c.arguments);
    EXPECT_EQ(run.status, 1) << c.arguments;
    EXPECT_EQ(run.err, c.reason);
    EXPECT_EQ(run.out, "");
  }
}

// These cases exit 2: a regime code of 06, a two-digit carater, a missing target version and a
// file that does not exist.
TEST(ConvertProbe, UnknownCodesAndMissingArgumentsAreUsageErrors) {
  for (const std::string& arguments :
       {Fixture("conversion/lote_consulta_3_05_00.xml") + " 4.00.00 --regime 06",
        Fixture("conversion/lote_consulta_3_05_00.xml") + " 4.00.00 --carater 01",
        Fixture("conversion/lote_consulta_3_05_00.xml"), std::string("/nao/existe.xml 4.00.00")})
    EXPECT_EQ(Convert(arguments).status, 2) << arguments;
}

}  // namespace
