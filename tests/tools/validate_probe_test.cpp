// tissprobe validations and tissprobe validate, run as a program.
#include <gtest/gtest.h>

#include "probe_run.h"


#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "xml/codec.h"

namespace {

// A run's status together with its output, already split into lines by ProbeRun::Lines.
struct ProbeLines {
  int status;
  std::vector<std::string> lines;
};

ProbeLines Probe(const std::string& arguments) {
  auto run = probe_test::RunProbe(arguments);
  return {run.status, run.Lines()};
}

// Paths under the tiss fixtures folder; ValidationFixture below uses the validation folder
// instead.
std::string Fixture(const std::string& name) { return std::string(QUELVAR_FIXTURES_DIR "/tiss/") + name; }

// Binary write: the text's bytes reach the file unchanged, so callers pass code-page bytes
// wherever the probe expects them.
std::string TempFile(const std::string& name, const std::string& text) {
  std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// A schema folder whose only schema, under the given name, takes any content: for runs that look at
// the rules, not at the schema of a version that was never published.
std::string PermissiveSchemas(const std::string& name) {
  std::string folder = ::testing::TempDir() + "permissive_schemas/";
  // create_directories does nothing when the folder already exists, and overwrite_existing lets a
  // rerun replace the earlier copy instead of failing.
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(std::string(QUELVAR_FIXTURES_DIR) + "/validation/qualquer_conteudo.xsd", folder + name,
                             std::filesystem::copy_options::overwrite_existing);
  // The folder, not the file, is returned, for use as the --schemas argument.
  return folder;
}

TEST(ValidationsProbe, ListsEveryValidationOrTheRootsWithTheirChildren) {
  // Each line holds, tab-separated, a validation id, a one-letter column and a title, with 133
  // lines in all.
  ProbeLines all = Probe("validations");
  EXPECT_EQ(all.status, 0);
  ASSERT_EQ(all.lines.size(), 133u);
  EXPECT_EQ(all.lines.front(), "tiss.mensagem\tR\tMensagem TISS");
  EXPECT_EQ(all.lines[1], "tiss.mensagem.namespace\tR\tNamespace");
  EXPECT_EQ(all.lines.back(), "tiss.qualidade.hash\tR\tHash MD5");

  // --direct gives a shorter list of 14 lines, of which the fourth and sixth are checked.
  ProbeLines direct = Probe("validations --direct");
  EXPECT_EQ(direct.status, 0);
  ASSERT_EQ(direct.lines.size(), 14u);
  EXPECT_EQ(direct.lines[3], "tiss.mensagem.loteguias\tR\tLote de Guias");
  EXPECT_EQ(direct.lines[5], "tiss.monitoramento\tR\tMonitoramento TISS");

  // An extra argument and an unknown option both exit 2.
  EXPECT_EQ(Probe("validations extra").status, 2);
  EXPECT_EQ(Probe("validations --all").status, 2);
}

// The schemas in the shared folder. The tests below rely on it holding the 3.00.01 schema but not
// the 3.00.00 one.
const std::string kSchemas = std::string(QUELVAR_SHARED_DIR) + "/tiss-schemas";

std::string ValidationFixture(const std::string& name) { return std::string(QUELVAR_FIXTURES_DIR "/validation/") + name; }

TEST(ValidateProbe, PrintsTheFindingsOfABoundLote) {
  ProbeLines valid = Probe("validate " + ValidationFixture("lote_spsadt_3_00_01.xml") + " --schemas " + kSchemas);
  EXPECT_EQ(valid.status, 0);
  // Each finding line holds the type, rule id, line, column, guide number or '-', a further '-'
  // column, the quoted message with inner quotes escaped by a backslash, and a final number. That
  // number is 1 only on the procedures-total findings, which carry a fix. Success findings are
  // listed as well as errors.
  EXPECT_EQ(valid.lines, (std::vector<std::string>{
      "mtSuccess\ttiss.mensagem.namespace\t0\t0\t-\t-\t\"O namespace do XML é válido, conforme estabelecido nos schemas XSD do componente de comunicação.\"\t0",
      "mtSuccess\ttiss.mensagem.schema\t0\t0\t-\t-\t\"O XML está de acordo com o schema XSD da versão 3.00.01 do componente de comunicação.\"\t0",
      "mtSuccess\ttiss.mensagem.loteguias.lotesemguias\t0\t0\t-\t-\t\"O lote atende o limite mínimo exigido de 1 guia.\"\t0",
      "mtSuccess\ttiss.mensagem.loteguias.lotecomguiasdetiposdiferentes\t0\t0\t-\t-\t\"Todas as guias do lote são do mesmo tipo.\"\t0",
      "mtSuccess\ttiss.mensagem.loteguias.lotecommaisdecemguias\t0\t0\t-\t-\t\"O lote não excede o limite máximo permitido de 100 guias.\"\t0",
      "mtSuccess\ttiss.mensagem.loteguias.spsadt.procedimento.quantidade\t65\t15\tS-1\t-\t\"[Linha: 65] [Guia: S-1] A quantidade informada de procedimentos está válida.\"\t0",
      "mtSuccess\ttiss.mensagem.loteguias.spsadt.procedimento.valorunitario\t66\t15\tS-1\t-\t\"[Linha: 66] [Guia: S-1] O valor unitário do procedimento está válido.\"\t0",
      "mtSuccess\ttiss.mensagem.loteguias.spsadt.procedimento.valortotal\t67\t15\tS-1\t-\t\"[Linha: 67] [Guia: S-1] O valor total do procedimento está válido.\"\t0",
      "mtSuccess\ttiss.mensagem.loteguias.spsadt.valortotal.procedimentos\t80\t13\tS-1\t-\t\"[Linha: 80] [Guia: S-1] O valor total de procedimentos informado na guia está correto.\"\t1",
      "mtSuccess\ttiss.mensagem.loteguias.spsadt.valortotal.totalgeral\t81\t13\tS-1\t-\t\"[Linha: 81] [Guia: S-1] O valor total geral informado na guia está correto.\"\t0",
      "mtSuccess\ttiss.mensagem.loteguias.spsadt.procedimento.quantidade\t131\t15\tS-2\t-\t\"[Linha: 131] [Guia: S-2] A quantidade informada de procedimentos está válida.\"\t0",
      "mtSuccess\ttiss.mensagem.loteguias.spsadt.procedimento.valorunitario\t132\t15\tS-2\t-\t\"[Linha: 132] [Guia: S-2] O valor unitário do procedimento está válido.\"\t0",
      "mtSuccess\ttiss.mensagem.loteguias.spsadt.procedimento.valortotal\t133\t15\tS-2\t-\t\"[Linha: 133] [Guia: S-2] O valor total do procedimento está válido.\"\t0",
      "mtSuccess\ttiss.mensagem.loteguias.spsadt.valortotal.procedimentos\t146\t13\tS-2\t-\t\"[Linha: 146] [Guia: S-2] O valor total de procedimentos informado na guia está correto.\"\t1",
      "mtSuccess\ttiss.mensagem.loteguias.spsadt.valortotal.totalgeral\t147\t13\tS-2\t-\t\"[Linha: 147] [Guia: S-2] O valor total geral informado na guia está correto.\"\t0",
      "mtSuccess\ttiss.mensagem.hash\t153\t16\t-\t-\t\"[Linha: 153] O hash \\\"e9afbc189650b12d29642ce6eb9e9347\\\" informado no arquivo está válido.\"\t0"}));

  // The five kinds of form in one batch, relabelled to the version whose schema is published.
  std::string mixedText = vexo::xml::ReadAnsiFile(Fixture("v3_00_00/lote_cinco_tipos.xml"));
  const std::string padrao = "<ans:versaoPadrao>3.00.00</ans:versaoPadrao>";
  // The lote is relabelled to 3.00.01 because the shared folder has no 3.00.00 schema, and that
  // case stops validation with a single error.
  mixedText.replace(mixedText.find(padrao), padrao.size(), "<ans:versaoPadrao>3.00.01</ans:versaoPadrao>");
  // The text is turned back to the code page before it is written, since TempFile writes its bytes
  // as given. --tuss names a database path that does not exist.
  ProbeLines mixed = Probe("validate " + TempFile("validate_mixed.xml", vexo::xml::Utf8ToAnsi(mixedText)) +
                         " --schemas " + kSchemas + " --tuss /none.db");
  EXPECT_EQ(mixed.status, 1);
  const std::string rule = "mtError\ttiss.mensagem.loteguias.lotecomguiasdetiposdiferentes\t";
  // Only the first line that starts with the rule's error prefix is checked. Its message counts
  // one form of each of the five kinds.
  auto line = std::find_if(mixed.lines.begin(), mixed.lines.end(),
                           [&](const std::string& l) { return l.rfind(rule, 0) == 0; });
  ASSERT_NE(line, mixed.lines.end());
  EXPECT_EQ(*line,
            "mtError\ttiss.mensagem.loteguias.lotecomguiasdetiposdiferentes\t22\t9\t-\t-\t\"[Linha: 22] Um lote só pode "
            "conter guias de um mesmo tipo. Porém, foram encontradas tipos diferentes de guias dentro do lote (1 de "
            "Consulta, 1 de SP-SADT, 1 de Resumo de Internação, 1 de Honorários, 1 de Odonto).\"\t0");
}

TEST(ValidateProbe, SchemaErrorsOfTheSecondFormCarryItsNumber) {
  ProbeLines run = Probe("validate " + ValidationFixture("lote_spsadt_dois_erros_3_00_01.xml") + " --schemas " + kSchemas);
  EXPECT_EQ(run.status, 1);
  // There are exactly two schema errors, both in the second form, S-2, and they are the second and
  // third lines of the output.
  EXPECT_EQ(std::count_if(run.lines.begin(), run.lines.end(),
                          [](const std::string& l) { return l.rfind("mtError\ttiss.mensagem.schema\t", 0) == 0; }),
            2);
  EXPECT_EQ(run.lines[1], "mtError\ttiss.mensagem.schema\t96\t13\tS-2\t-\t\"[Linha: 96] [Guia: S-2] Element "
                          "'atendimentoRN': [facet 'enumeration'] The value 'X' is not an element of the set {'S', "
                          "'N'}.\"\t0");
  EXPECT_EQ(run.lines[2], "mtError\ttiss.mensagem.schema\t132\t15\tS-2\t-\t\"[Linha: 132] [Guia: S-2] Element "
                          "'valorUnitario': 'abc' is not a valid value of the atomic type 'st_decimal8-2'.\"\t0");
}

TEST(ValidateProbe, AFolderWithoutTheVersionsSchemaGivesOneError) {
  ProbeLines run = Probe("validate " + Fixture("v3_00_00/lote_cinco_tipos.xml") + " --schemas " + kSchemas);
  EXPECT_EQ(run.status, 1);
  // Without tissV3_00_00.xsd in the folder, validation gives a single error with no rule id and
  // position 0 0.
  EXPECT_EQ(run.lines, std::vector<std::string>{"mtError\t-\t0\t0\t-\t-\t\"Schema file " + kSchemas +
                                                "/tissV3_00_00.xsd not found\"\t0"});
}

// The claim-form rules' findings carry their fixes: one that writes the procedures' sum.
TEST(ValidateProbe, WrongProceduresTotalIsAnErrorWithOneFix) {
  // The permissive schema, under the 3.00.00 name, lets the text through the schema stage, so the
  // rule on the procedures' total is what fails: 150.00 is given where the procedures sum to
  // 130.25.
  ProbeLines run =
      Probe("validate " + std::string(QUELVAR_FIXTURES_DIR "/validation/spsadt_valor_procedimentos_errado.xml") +
            " --schemas " + PermissiveSchemas("tissV3_00_00.xsd"));
  EXPECT_EQ(run.status, 1);
  const std::string expected =
      "mtError\ttiss.mensagem.loteguias.spsadt.valortotal.procedimentos\t92\t13\tS-1\t-\t\"[Linha: 92] [Guia: S-1] O "
      "valor total de procedimentos deve ser igual a soma do valor dos procedimentos da guia. O valor 150.00 foi "
      "encontrado, porém o esperado é 130.25.\"\t1";
  EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), expected), run.lines.end());
}

TEST(ValidateProbe, TextThatIsNotWellFormedGivesItsFindings) {
  ProbeLines run = Probe("validate " + TempFile("validate_bad.xml", "<ans:mensagemTISS>\n<a></b>"));
  EXPECT_EQ(run.status, 1);
  ASSERT_FALSE(run.lines.empty());
  // A well-formedness error is the first line and has no rule id and no guide.
  EXPECT_EQ(run.lines[0].rfind("mtError\t-\t", 0), 0u) << run.lines[0];
  EXPECT_NE(run.lines[0].find("\t-\t-\t\""), std::string::npos) << run.lines[0];
}

TEST(ValidateProbe, FileTheFactoryRefusesGivesOneErrorWithoutPosition) {
  const std::string text =
      "<ans:mensagemTISS xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\"><ans:cabecalho>"
      "<ans:versaoPadrao>9.99.99</ans:versaoPadrao></ans:cabecalho></ans:mensagemTISS>";
  ProbeLines run = Probe("validate " + TempFile("validate_version.xml", text));
  EXPECT_EQ(run.status, 1);
  // A version the factory refuses gives one line with no position, holding the refusal's message
  // without the exception class name that info prints.
  EXPECT_EQ(run.lines,
            std::vector<std::string>{"mtError\t-\t0\t0\t-\t-\t\"Versão 9.99.99 do TISS não suportada.\"\t0"});
}

TEST(ValidateProbe, UsageAndInputErrorsExitWithTwo) {
  // Each of these exits 2: no file, a --schemas option with no folder after it, and a file that
  // does not exist.
  EXPECT_EQ(Probe("validate").status, 2);
  EXPECT_EQ(Probe("validate " + Fixture("v3_00_00/guia_consulta.xml") + " --schemas").status, 2);
  EXPECT_EQ(Probe("validate /no/such/file.xml").status, 2);
}

}  // namespace
