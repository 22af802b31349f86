// tissprobe validations and tissprobe validate, run as a program.
#include <gtest/gtest.h>

#include "probe_run.h"

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "xml/codec.h"

namespace {

struct ProbeLines {
  int status;
  std::vector<std::string> lines;
};

ProbeLines Probe(const std::string& arguments) {
  auto run = probe_test::RunProbe(arguments);
  return {run.status, run.Lines()};
}

std::string Fixture(const std::string& name) { return std::string(QUELVAR_FIXTURES_DIR "/tiss/") + name; }

std::string TempFile(const std::string& name, const std::string& text) {
  std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(ValidationsProbe, ListsEveryValidationOrTheRootsWithTheirChildren) {
  ProbeLines all = Probe("validations");
  EXPECT_EQ(all.status, 0);
  ASSERT_EQ(all.lines.size(), 133u);
  EXPECT_EQ(all.lines.front(), "tiss.mensagem\tR\tMensagem TISS");
  EXPECT_EQ(all.lines[1], "tiss.mensagem.namespace\tR\tNamespace");
  EXPECT_EQ(all.lines.back(), "tiss.qualidade.hash\tR\tHash MD5");

  ProbeLines direct = Probe("validations --direct");
  EXPECT_EQ(direct.status, 0);
  ASSERT_EQ(direct.lines.size(), 14u);
  EXPECT_EQ(direct.lines[3], "tiss.mensagem.loteguias\tR\tLote de Guias");
  EXPECT_EQ(direct.lines[5], "tiss.monitoramento\tR\tMonitoramento TISS");

  EXPECT_EQ(Probe("validations extra").status, 2);
  EXPECT_EQ(Probe("validations --all").status, 2);
}

TEST(ValidateProbe, PrintsTheFindingsOfABoundLote) {
  ProbeLines valid = Probe("validate " + Fixture("v3_00_00/guia_consulta.xml"));
  EXPECT_EQ(valid.status, 0);
  EXPECT_EQ(valid.lines, (std::vector<std::string>{
                             "mtSuccess\ttiss.mensagem.loteguias.lotesemguias\t0\t0\t-\t-\t\"O lote atende o limite "
                             "mínimo exigido de 1 guia.\"\t0",
                             "mtSuccess\ttiss.mensagem.loteguias.lotecomguiasdetiposdiferentes\t0\t0\t-\t-\t\"Todas as "
                             "guias do lote são do mesmo tipo.\"\t0",
                             "mtSuccess\ttiss.mensagem.loteguias.lotecommaisdecemguias\t0\t0\t-\t-\t\"O lote não excede "
                             "o limite máximo permitido de 100 guias.\"\t0",
                             "mtSuccess\ttiss.mensagem.loteguias.consulta.procedimento.codigo\t49\t15\tC-1\t-\t\"[Linha: "
                             "49] [Guia: C-1] O código do procedimento está válido. \"\t0",
                             "mtSuccess\ttiss.mensagem.loteguias.consulta.procedimento.valor\t50\t15\tC-1\t-\t\"[Linha: "
                             "50] [Guia: C-1] O valor do procedimento está válido.\"\t0"}));

  ProbeLines mixed = Probe("validate " + Fixture("v3_00_00/lote_cinco_tipos.xml") + " --schemas /nowhere --tuss /none.db");
  EXPECT_EQ(mixed.status, 1);
  // The three lote findings, then the claim-form rules guide by guide.
  ASSERT_EQ(mixed.lines.size(), 6u);
  EXPECT_EQ(mixed.lines[1],
            "mtError\ttiss.mensagem.loteguias.lotecomguiasdetiposdiferentes\t22\t9\t-\t-\t\"[Linha: 22] Um lote só pode "
            "conter guias de um mesmo tipo. Porém, foram encontradas tipos diferentes de guias dentro do lote (1 de "
            "Consulta, 1 de SP-SADT, 1 de Resumo de Internação, 1 de Honorários, 1 de Odonto).\"\t0");
}

// The claim-form rules' findings carry their fixes: one that writes the procedures' sum.
TEST(ValidateProbe, WrongProceduresTotalIsAnErrorWithOneFix) {
  ProbeLines run =
      Probe("validate " + std::string(QUELVAR_FIXTURES_DIR "/validation/spsadt_valor_procedimentos_errado.xml"));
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
  EXPECT_EQ(run.lines[0].rfind("mtError\t-\t", 0), 0u) << run.lines[0];
  EXPECT_NE(run.lines[0].find("\t-\t-\t\""), std::string::npos) << run.lines[0];
}

TEST(ValidateProbe, FileTheFactoryRefusesGivesOneErrorWithoutPosition) {
  const std::string text =
      "<ans:mensagemTISS xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\"><ans:cabecalho>"
      "<ans:versaoPadrao>9.99.99</ans:versaoPadrao></ans:cabecalho></ans:mensagemTISS>";
  ProbeLines run = Probe("validate " + TempFile("validate_version.xml", text));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.lines,
            std::vector<std::string>{"mtError\t-\t0\t0\t-\t-\t\"Versão 9.99.99 do TISS não suportada.\"\t0"});
}

TEST(ValidateProbe, UsageAndInputErrorsExitWithTwo) {
  EXPECT_EQ(Probe("validate").status, 2);
  EXPECT_EQ(Probe("validate " + Fixture("v3_00_00/guia_consulta.xml") + " --schemas").status, 2);
  EXPECT_EQ(Probe("validate /no/such/file.xml").status, 2);
}

}  // namespace
