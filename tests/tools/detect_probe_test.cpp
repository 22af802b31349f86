// tissprobe detect, run as a program on the fixtures of the TISS core.
#include <gtest/gtest.h>

#include "probe_run.h"


#include <cstdio>
#include <fstream>
#include <string>


namespace {

// Runs tissprobe detect on fixtures and checks its stdout and exit status. A recognised file
// prints kind, transaction and version separated by tabs and exits 0. A file it cannot classify
// prints the exception name and message on stdout and exits 1. A path it cannot open exits 2.
probe_test::ProbeRun Detect(const std::string& path) { return probe_test::RunProbe("detect " + path); }

std::string Fixture(const std::string& name) { return std::string(QUELVAR_FIXTURES_DIR "/tiss/") + name; }

TEST(DetectProbe, PrintsKindTransactionAndVersionOrTheReasonItCannot) {
  struct Case {
    std::string file;
    int status;
    std::string out;
  };
  const Case cases[] = {
      {"verifica_elegibilidade_4_01_00.xml", 0, "taMensagemTISS\ttmVerificaElegibilidade\t4.01.00\n"},
      {"monitoramento_transacao_minuscula.xml", 1,
       "EInvalidTissFile: O elemento raíz <mensagemEnvioANS> não é reconhecido como sendo de um tipo de arquivo "
       "TISS válido.\n"},
      {"padrao_vazio_com_versao_padrao.xml", 1,
       "ETissVersionNotFound: Versão do TISS não encontrada no arquivo XML.\n"},
  };
  for (const auto& c : cases) {
    probe_test::ProbeRun run = Detect(Fixture(c.file));
    EXPECT_EQ(run.status, c.status) << c.file;
    EXPECT_EQ(run.out, c.out) << c.file;
  }
}

TEST(DetectProbe, TextThatIsNotWellFormedReportsItsFirstFinding) {
  std::string path = ::testing::TempDir() + "detect_bad.xml";
  // The root element is never closed, so the text is not well-formed.
  std::ofstream(path, std::ios::binary) << "<ans:mensagemTISS>";
  probe_test::ProbeRun run = Detect(path);
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(run.out.empty());
  // The message itself is not fixed: the test only requires one line, whose single newline is its
  // last character.
  EXPECT_EQ(run.out.find('\n'), run.out.size() - 1);
  EXPECT_EQ(Detect("/nonexistent/file.xml").status, 2);
}

}  // namespace
