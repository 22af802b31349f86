// The probe on lotes of TISS 3.02.00 to 3.03.02: the class that binds each element, and the version as
// detect and info read it from either header element.
#include <gtest/gtest.h>

#include "probe_run.h"

#include <cstdio>
#include <string>

#include "xml/codec.h"

namespace {

probe_test::ProbeRun Probe(const std::string& args) { return probe_test::RunProbe(args); }

std::string Fixture(const std::string& name) { return std::string(QUELVAR_FIXTURES_DIR) + "/tiss/" + name; }

// The expected lines follow the binding classes reached from the message root, version by version.
TEST(V3Probe, ClassesOfAFeesLoteNameTheUnitThatBindsEachElement) {
  for (const std::string lote : {"v3_02_00/lote_honorarios", "v3_03_02/lote_honorarios"}) {
    probe_test::ProbeRun run = Probe("classes " + Fixture(lote + ".xml"));
    EXPECT_EQ(run.status, 0) << lote;
    EXPECT_EQ(run.out, vexo::xml::ReadAnsiFile(Fixture(lote + ".classes.txt"))) << lote;
  }
}

TEST(V3Probe, DetectAndInfoReadVersaoPadraoIn3_02_01AndPadraoIn3_02_02) {
  struct Case {
    std::string command, expected;
  } cases[] = {
      {"detect " + Fixture("v3_02_01/lote_consulta.xml"), "taMensagemTISS\ttmEnvioLoteGuias\t3.02.01\n"},
      {"detect " + Fixture("v3_02_02/lote_resumo_internacao.xml"), "taMensagemTISS\ttmEnvioLoteGuias\t3.02.02\n"},
      {"info " + Fixture("v3_02_01/lote_consulta.xml"),
       "3.02.01\ttaMensagemTISS\ttmEnvioLoteGuias\tTArquivoTissV3_02_01\n"
       "guide\ttgConsulta\tC-21\t80.00\t14:9\n"},
      {"info " + Fixture("v3_02_02/lote_resumo_internacao.xml"),
       "3.02.02\ttaMensagemTISS\ttmEnvioLoteGuias\tTArquivoTissV3_02_02\n"
       "guide\ttgResumoInternacao\tR-22\t900.00\t14:9\n"},
  };
  for (const Case& c : cases) {
    probe_test::ProbeRun run = Probe(c.command);
    EXPECT_EQ(run.status, 0) << c.command;
    EXPECT_EQ(run.out, c.expected) << c.command;
  }
}

}  // namespace
