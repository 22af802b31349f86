// The probe's info command on monitoring and quality-monitoring files.
#include <gtest/gtest.h>

#include "probe_run.h"

#include <cstdio>
#include <string>
#include <vector>

#include "xml/codec.h"

namespace {

// Runs the probe's info and classes commands on monitoring and quality-monitoring fixtures and
// compares stdout exactly or line by line. The first line of info holds version, kind, transaction
// and root class separated by tabs, followed by one monitoring-guide line per guide. For a version
// the probe does not implement, info prints the exception on stdout and exits 1. classes prints
// one path and bound class per line.
probe_test::ProbeRun Probe(const std::string& args) { return probe_test::RunProbe(args); }

std::string Fixture(const std::string& name) {
  return std::string(QUELVAR_FIXTURES_DIR) + "/tiss/monitoramento/" + name;
}

TEST(MonitoringProbe, InfoListsTheMonitoringGuidesOfAStandardFile) {
  probe_test::ProbeRun run = Probe("info " + Fixture("guias_1_05_00.xml"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "1.05.00\ttaMonitoramento\ttmMonitoramento\tTArquivoTissV1_05_00\n"
            "monitoring-guide\tOP-1\t16:7\n"
            "monitoring-guide\tOP-2\t97:7\n");
}

TEST(MonitoringProbe, InfoShowsTheKindOfAQualityFileOrRefusesItBefore3_03_00) {
  probe_test::ProbeRun run = Probe("info " + Fixture("smoke/qualidade_3_03_00.xml"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "3.03.00\ttaMonitoramentoQualidade\ttmMonitoramentoQualidade\tTArquivoTissV3_03_00\n");

  // The 3.02.02 file is made from a copy of the 3.03.00 fixture, and only the version element is
  // changed. It is read and written in the ANSI code page, so every other byte stays as it was.
  std::string text = vexo::xml::ReadAnsiFile(Fixture("smoke/qualidade_3_03_00.xml"));
  const std::string from = "<ans:versaoPadrao>3.03.00<";
  text.replace(text.find(from), from.size(), "<ans:versaoPadrao>3.02.02<");
  const std::string path = ::testing::TempDir() + "qualidade_3_02_02.xml";
  vexo::xml::WriteAnsiFile(path, text);
  run = Probe("info " + path);
  EXPECT_EQ(run.status, 1);
  // The refusal comes on stdout, not stderr, with exit status 1.
  EXPECT_EQ(run.out, "ETissMessageNotImplemented: Tipo de arquivo TISS não implementado na versão 3.02.02 do TISS.\n");
}

TEST(MonitoringProbe, InfoListsTheMonitoringGuidesOfATissFile) {
  probe_test::ProbeRun run = Probe("info " + Fixture("smoke/monitoramento_3_02_01.xml"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "3.02.01\ttaMonitoramento\ttmMonitoramento\tTArquivoTissV3_02_01\n"
            "monitoring-guide\tOP-3.02.01\t16:7\n");
}

// The classes of a monitoring file follow its content model; a quality file binds only its epilogue.
TEST(MonitoringProbe, ClassesListsTheBoundClassOfEachElement) {
  // Paths carry 1-based indexes such as [1] for repeated elements. Ten lines are looked for
  // anywhere in the output, and the total of 29 lines covers the rest.
  probe_test::ProbeRun run = Probe("classes " + Fixture("guias_1_05_00.xml"));
  EXPECT_EQ(run.status, 0);
  const std::string guia = "mensagemEnvioANS/Mensagem/operadoraParaANS/guiaMonitoramento[1]";
  for (const std::string& line : std::vector<std::string>{
           "mensagemEnvioANS\tv1_05_00.TMonitoramento\n",
           "mensagemEnvioANS/cabecalho/identificacaoTransacao\tv1_05_00.TIdentificacaoTransacaoMonitoramento\n",
           "mensagemEnvioANS/Mensagem\tv1_05_00.TMensagemMonitoramento\n",
           guia + "\tv1_05_00.TGuiaMonitoramento\n",
           guia + "/dadosBeneficiario/identBeneficiario\tv1_05_00.TIdentificacaoBeneficiarioMonitoramento\n",
           guia + "/diagnosticosCID10[1]/diagnosticoCID[3]\tv1_05_00.TDiagnosticoCID\n",
           guia + "/procedimentos[1]/identProcedimento/Procedimento\tv1_05_00.TCodigoProcedimentoMonitoramento\n",
           guia + "/procedimentos[1]/detalhePacote[2]\tv1_05_00.TDetalhePacoteMonitoramento\n",
           "mensagemEnvioANS/Mensagem/operadoraParaANS/guiaMonitoramento[2]/procedimentos[1]/denteRegiao"
           "\tv1_05_00.TDenteRegiaoMonitoramento\n",
           "mensagemEnvioANS/epilogo\tv1_05_00.TEpilogo\n"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  EXPECT_EQ(run.Lines().size(), 29u) << run.out;

  // The quality file gives exactly two lines: the root element and its epilogue.
  run = Probe("classes " + Fixture("smoke/qualidade_3_03_00.xml"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "mensagemEnvioANS\tv3_03_00.TMonitoramentoQualidade\n"
            "mensagemEnvioANS/epilogo\tv3_03_00.TEpilogo\n");
}

}  // namespace
