// tissprobe form, run as a program: the claim form of a guide of every kind, as the menu asks for it.
#include <filesystem>

#include "../tools/probe_run.h"
#include "report_fixture.h"

namespace quelvar::report::test {
namespace {

probe_test::ProbeRun Probe(const std::string& args) { return probe_test::RunProbe("form " + args); }

std::string Fixture(const std::string& relative) { return std::string(QUELVAR_FIXTURES_DIR "/") + relative; }

TEST(FormProbe, EachGuideKindPrintsItsNumberCardAndItemCodes) {
  struct Caso {
    const char* Fixture;
    const char* Guia;
    const char* Opcao;
    const char* Carteira;
    std::vector<const char*> Codigos;
  } casos[] = {
      {"tiss/v3_00_00/guia_consulta.xml", "C-1", "", "0001", {"10101012"}},
      {"tiss/v4_01_00/lote_consulta.xml", "C-401", "", "0401", {"10101012"}},
      {"tiss/v3_00_00/guia_sp_sadt.xml", "S-1", "", "0002", {"40301010"}},
      {"tiss/v4_01_00/lote_sp_sadt.xml", "S-402", "", "0402", {"40301010"}},
      {"tiss/v4_01_00/lote_sp_sadt.xml", "S-402", "--anexo", "", {"M-1"}},
      {"tiss/v3_00_00/guia_resumo_internacao.xml", "R-1", "", "0003", {"30101010"}},
      {"tiss/v3_00_00/guia_resumo_internacao.xml", "R-1", "--anexo", "", {"60000001"}},
      {"tiss/v4_01_00/lote_resumo_internacao.xml", "R-403", "", "0403", {"31003079"}},
      {"tiss/v3_00_00/guia_honorarios.xml", "H-1", "", "0004", {"30101010"}},
      {"tiss/v4_01_00/lote_honorarios.xml", "H-404", "", "0404", {"31003079"}},
      {"tiss/v3_00_00/guia_odonto.xml", "O-1", "", "0005", {"81000065"}},
      {"tiss/v4_01_00/lote_odonto.xml", "O-405", "", "0405", {"81000065"}},
      {"app/lote_sp_sadt_tres_guias_4_01_00.xml", "S-3", "", "0402", {"40301010"}},
  };
  const std::string dir = TempDir("form_probe");
  int i = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Fixture) + " " + c.Opcao);
    const std::string pdf = dir + "/" + std::to_string(++i) + ".pdf";
    const auto run = Probe(Fixture(c.Fixture) + " --guide " + c.Guia + " " + c.Opcao + " --pdf " + pdf);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("1 page(s)"), std::string::npos) << run.out;
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find(c.Guia), std::string::npos) << text;
    EXPECT_NE(text.find(c.Carteira), std::string::npos) << text;
    for (const char* codigo : c.Codigos) EXPECT_NE(text.find(codigo), std::string::npos) << codigo;
  }
}

TEST(FormProbe, AWholeLoteAsPagePicturesAndTheRefusals) {
  const std::string dir = TempDir("form_probe_pages");
  const std::string tres = Fixture("app/lote_sp_sadt_tres_guias_4_01_00.xml");
  const auto pages = Probe(tres + " --all --pages " + dir);
  EXPECT_EQ(pages.status, 0);
  EXPECT_EQ(pages.out, "report.formulario.spsadt: 3 page(s)\n");
  for (const char* png : {"/page-001.png", "/page-002.png", "/page-003.png"})
    EXPECT_TRUE(std::filesystem::exists(dir + png)) << png;
  EXPECT_FALSE(std::filesystem::exists(dir + "/page-004.png"));
  // A guide number the lote lacks, an annex for a lote of another kind, a file with no lote: exit 1.
  EXPECT_EQ(Probe(tres + " --guide S-9 --pdf " + dir + "/x.pdf").status, 1);
  EXPECT_EQ(Probe(Fixture("tiss/v4_01_00/lote_odonto.xml") + " --all --anexo --pdf " + dir + "/x.pdf").status, 1);
  EXPECT_EQ(Probe(Fixture("app/monitoramento_datas_3_02_00.xml") + " --all --pdf " + dir + "/x.pdf").status, 1);
  EXPECT_FALSE(std::filesystem::exists(dir + "/x.pdf"));
  // Usage errors: exit 2.
  EXPECT_EQ(Probe(tres + " --all --guide S-1 --pdf " + dir + "/x.pdf").status, 2);
  EXPECT_EQ(Probe(tres + " --all").status, 2);
}

}  // namespace
}  // namespace quelvar::report::test
