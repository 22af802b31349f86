// tissprobe form, run as a program: the claim form of a guide of every kind, as the menu asks for it.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../tools/probe_run.h"
#include "app/core/errosarquivo.h"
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

// A write that fails (here a file-size limit, as a full disk) is an error: exit 1 with the reason, no
// page count, the file that was there as it was, and nothing left beside it.
TEST(FormProbe, AnOutputThatCannotBeWrittenIsAnErrorAndLeavesTheOldFile) {
  const std::string dir = TempDir("form_probe_full");
  const std::string lote = Fixture("app/lote_sp_sadt_tres_guias_4_01_00.xml");
  const std::string pdf = dir + "/formulario.pdf";
  const std::string pages = dir + "/paginas";
  std::filesystem::create_directories(pages);
  WriteFile(pdf, "anterior");
  WriteFile(pages + "/page-001.png", "anterior");
  for (const std::string& output : {"--pdf " + pdf, "--pages " + pages}) {
    SCOPED_TRACE(output);
    const auto run = probe_test::RunProbeWithFileSizeLimit("form " + lote + " --all " + output, 8);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(quelvar::CausaErroArquivo(EFBIG)), std::string::npos) << run.err;
  }
  EXPECT_EQ(ReadFile(pdf), "anterior");
  EXPECT_EQ(ReadFile(pages + "/page-001.png"), "anterior");
  EXPECT_EQ(DirEntries(dir), (std::vector<std::string>{"formulario.pdf", "paginas"}));
  EXPECT_EQ(DirEntries(pages), (std::vector<std::string>{"page-001.png"}));
}

// The command as a user types it under `ulimit -f`: the write past the limit fails with its cause instead of
// ending the probe, and nothing is left beside the outputs.
TEST(FormProbe, AWritePastTheFileSizeLimitFailsInsteadOfEndingTheProbe) {
  const std::string dir = TempDir("form_probe_ulimit");
  const std::string lote = Fixture("app/lote_sp_sadt_tres_guias_4_01_00.xml");
  const std::string pages = dir + "/paginas";
  std::filesystem::create_directories(pages);
  WriteFile(dir + "/formulario.pdf", "anterior");
  for (const auto& [output, file] : {std::pair{"--pdf " + dir + "/formulario.pdf", dir + "/formulario.pdf"},
                                     std::pair{"--pages " + pages, pages + "/page-001.png"}}) {
    SCOPED_TRACE(output);
    const auto run = probe_test::RunProbeUnderFileSizeLimit("form " + lote + " --all " + output, 8);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Não foi possível gravar o arquivo \"" + file + "\": " +
                           quelvar::CausaErroArquivo(EFBIG) + "."),
              std::string::npos)
        << run.err;
  }
  EXPECT_EQ(ReadFile(dir + "/formulario.pdf"), "anterior");
  EXPECT_EQ(DirEntries(dir), (std::vector<std::string>{"formulario.pdf", "paginas"}));
  EXPECT_EQ(DirEntries(pages), std::vector<std::string>{});
}

// A folder, with or without a slash at its end, and a link to one are refused as folders, before anything
// is written: the folder gets nothing and the link stays.
TEST(FormProbe, AFolderOrALinkToOneIsRefusedAsAFolder) {
  const std::string dir = TempDir("form_probe_folders");
  const std::string lote = Fixture("tiss/v4_01_00/lote_sp_sadt.xml");
  std::filesystem::create_directories(dir + "/pasta.d");
  std::filesystem::create_symlink("pasta.d", dir + "/saida");
  for (const std::string& output : {dir + "/pasta.d", dir + "/pasta.d/", std::string("/"), dir + "/saida"}) {
    SCOPED_TRACE(output);
    const auto run = Probe(lote + " --guide S-402 --pdf " + output);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("EReportOutputError: Não foi possível gravar o arquivo \"" + output +
                           "\": o nome é de uma pasta.\n"),
              std::string::npos)
        << run.err;
  }
  EXPECT_EQ(DirEntries(dir), (std::vector<std::string>{"pasta.d", "saida"}));
  EXPECT_EQ(DirEntries(dir + "/pasta.d"), std::vector<std::string>{});
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "/saida"));
}

// The file beside the target is made of the target's name as bytes and stays within the folder's limit
// on names: a name that is not UTF-8, or is as long as a name may be, is written like any other.
TEST(FormProbe, ANameThatIsNotUtf8OrAsLongAsANameMayBeIsWritten) {
  const std::string dir = TempDir("form_probe_names");
  const std::string lote = Fixture("tiss/v4_01_00/lote_sp_sadt.xml");
  const long nameMax = ::pathconf(dir.c_str(), _PC_NAME_MAX);
  const std::string names[] = {"rel\xe7\xe3o.pdf", std::string(static_cast<size_t>(nameMax) - 4, 'r') + ".pdf",
                               std::string(static_cast<size_t>(nameMax) - 13, 'r') + ".pdf"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name.size());
    const std::string pdf = dir + "/" + name;
    WriteFile(pdf, "anterior");
    const auto run = Probe(lote + " --guide S-402 --pdf '" + pdf + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(PdfText(pdf).find("S-402"), std::string::npos);
    EXPECT_EQ(DirEntries(dir), (std::vector<std::string>{name}));
    std::filesystem::remove(pdf);
  }
}

}  // namespace
}  // namespace quelvar::report::test
