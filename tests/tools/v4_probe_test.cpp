// The probe on lotes of TISS 4.01.00 to 4.03.00: info reads every kind of form of a 4.01.00 lote, and
// the classes of one fees lote differ between 4.02.00 and 4.03.00 only where 4.03.00 re-points.
#include <gtest/gtest.h>

#include "probe_run.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>


namespace {

probe_test::ProbeRun Probe(const std::string& args) { return probe_test::RunProbe(args); }

std::string Fixture(const std::string& name) { return std::string(QUELVAR_FIXTURES_DIR) + "/tiss/" + name; }

// The lines of a classes listing with the unit's name replaced by "vX".
std::vector<std::string> Lines(const std::string& text, const std::string& unit) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    for (size_t at = line.find(unit); at != std::string::npos; at = line.find(unit, at)) line.replace(at, unit.size(), "vX");
    lines.push_back(line);
  }
  return lines;
}

TEST(V4Probe, InfoReadsTheNumberAndTotalOfEachKindOfFormOfA4_01_00Lote) {
  struct Case {
    const char* lote;
    const char* guide;
  } cases[] = {
      {"lote_consulta", "guide\ttgConsulta\tC-401\t150.00\t18:9\n"},
      {"lote_sp_sadt", "guide\ttgSPSADT\tS-402\t230.50\t18:9\n"},
      {"lote_resumo_internacao", "guide\ttgResumoInternacao\tR-403\t1250.75\t18:9\n"},
      {"lote_honorarios", "guide\ttgHonorarios\tH-404\t480.00\t18:9\n"},
      {"lote_odonto", "guide\ttgOdonto\tO-405\t95.00\t18:9\n"},
  };
  for (const Case& c : cases) {
    probe_test::ProbeRun run = Probe("info " + Fixture(std::string("v4_01_00/") + c.lote + ".xml"));
    EXPECT_EQ(run.status, 0) << c.lote;
    EXPECT_EQ(run.out, std::string("4.01.00\ttaMensagemTISS\ttmEnvioLoteGuias\tTArquivoTissV4_01_00\n") + c.guide)
        << c.lote;
  }
}

TEST(V4Probe, ClassesOfOneFeesLoteDifferBetween4_02_00And4_03_00OnlyInTheHospitalisationData) {
  probe_test::ProbeRun r402 = Probe("classes " + Fixture("v4_02_00/lote_honorarios.xml"));
  probe_test::ProbeRun r403 = Probe("classes " + Fixture("v4_03_00/lote_honorarios.xml"));
  ASSERT_EQ(r402.status, 0);
  ASSERT_EQ(r403.status, 0);
  std::vector<std::string> a = Lines(r402.out, "v4_02_00"), b = Lines(r403.out, "v4_03_00");
  ASSERT_EQ(a.size(), b.size());
  ASSERT_GT(a.size(), 15u);
  std::string differences;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) differences += "< " + a[i] + "\n> " + b[i] + "\n";
  const std::string path = "mensagemTISS/prestadorParaOperadora/loteGuias/guiasTISS/guiaHonorarios[1]/dadosInternacao";
  EXPECT_EQ(differences, "< " + path + "\tv3_01_00.TDadosInternacaoHonorarios\n> " + path +
                             "\tvX.TDadosInternacaoHonorarios\n");
  // Everything else is bound by the version's own unit where the unit declares the class.
  EXPECT_NE(r402.out.find("guiaHonorarios[1]\tv4_02_00.TGuiaHonorarios\n"), std::string::npos);
  EXPECT_NE(r403.out.find("guiaHonorarios[1]/beneficiario\tv4_03_00.TDadosBeneficiarioHonorarios\n"), std::string::npos);
}

}  // namespace
