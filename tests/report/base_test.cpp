/*
 * Tests TDatasetReport through a list report over plain row structs. It checks the information
 * groups built from the file on disk and from the bound TISS file, and that Setup runs once
 * however many outputs are asked for. It also checks that the page header template fills the
 * printed sheet but stays out of the Excel export, and how a missing template resource fails.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "report/dataset.h"
#include "report/exceptions.h"
#include "report_fixture.h"
#include "tiss/core/interfaces_mensagem.h"

namespace quelvar::report {
namespace {

using test::FixtureTemplate;
using test::PdfText;
using test::TempDir;
using test::ZipEntry;

// A bound file that only tells its information groups.
class FakeArquivo : public vexo::tiss::IArquivoTiss {
public:
  explicit FakeArquivo(vexo::tiss::TInformationGroups groups) : FGroups(std::move(groups)) {}
  // Every member except Informations and Versao returns null, false or a default value, so a
  // report can read only the groups from this file.
  std::shared_ptr<vexo::xml::IXmlNode> Node() override { return nullptr; }
  bool HasNode() const override { return false; }
  void Accept(vexo::tiss::IArquivoTissVisitor&) override {}
  std::shared_ptr<vexo::xml::IXml> Xml() override { return nullptr; }
  vexo::tiss::TEnumTipoArquivoTiss TipoArquivo() override { return vexo::tiss::TEnumTipoArquivoTiss{}; }
  vexo::tiss::TEnumTipoTransacaoTiss TipoTransacao() override { return vexo::tiss::TEnumTipoTransacaoTiss{}; }
  vexo::tiss::TInformationGroups Informations() override { return FGroups; }
  std::string Versao() override { return "4.01.00"; }
  vexo::xml::Node<std::string> Hash() override { return {}; }

private:
  vexo::tiss::TInformationGroups FGroups;
};

// The groups are TISS then Lote de Guias; the report lists them in this order after its own
// general group, as the first test checks.
std::shared_ptr<vexo::tiss::IArquivoTiss> ArquivoComLote() {
  auto lote = vexo::tiss::TInformationGroup::Create("Lote de Guias");
  lote->AddValue("Nº do Lote", "42");
  lote->AddValue("Valor Total Informado", "R$ 1.234,50");
  auto tiss = vexo::tiss::TInformationGroup::Create("TISS");
  tiss->AddValue("Versão", "4.01.00");
  return std::make_shared<FakeArquivo>(vexo::tiss::TInformationGroups{tiss, lote});
}

struct Linha {
  int Ordem;
  std::string Nome;
};

// A fixed clock time of 15 March 2024 09:05, so the "Gerado em" line in the PDF can be matched
// exactly.
const vexo::xml::TDateTime kNow = vexo::xml::EncodeDate(2024, 3, 15) + vexo::xml::EncodeTime(9, 5, 0, 0);

// A list report over row structs, on the tests' list template.
class TListaTeste : public TDatasetReport {
public:
  // The base receives a clock fixed at kNow. The resource defaults to the page header template,
  // and a test can name another one to make the run fail.
  TListaTeste(std::string fileName, std::shared_ptr<vexo::tiss::IArquivoTiss> arquivo, std::vector<Linha> linhas,
              std::string resource = kPageHeaderAndFooterTemplate)
      : TDatasetReport(std::move(fileName), arquivo, Table(std::move(linhas)), std::make_shared<TFixedClock>(kNow)),
        FResource(std::move(resource)) {}
  std::string Name() override { return "report.teste"; }
  // Setups counts calls to Setup, so a test can show that several exports share one run.
  // ClaimFormStyle makes Setup turn the page header and footer off.
  int Setups = 0;
  bool ClaimFormStyle = false;

protected:
  std::string TemplateResourceName() override { return FResource; }
  // Runs the base Setup and then sets the list fixture as the template. With ClaimFormStyle set,
  // this report also drops the page header and footer.
  void Setup(TReportSetupArgs& Args) override {
    ++Setups;
    TDatasetReport::Setup(Args);
    Args.SetTemplate(FixtureTemplate("lista.json"));
    if (ClaimFormStyle) Args.SetShowPageHeaderAndFooter(false);
  }

private:
  std::string FResource;
  static std::shared_ptr<IReportTable> Table(std::vector<Linha> linhas) {
    auto t = TRowTable<Linha>::Create(std::move(linhas));
    t->Column("Ordem", &Linha::Ordem).Column("Nome", &Linha::Nome);
    t->Column("Data", [](const Linha&) { return TVariant(); }).Column("Valor", [](const Linha&) { return TVariant(0.0); });
    return t;
  }
};

class ReportBase : public test::ReportTest {};

// Sizes show in KB with two decimals and a decimal comma below 1048576 bytes, and in MB from there
// on. For example, 1536 / 1024 gives "1,50 KB", 1048575 rounds to "1024,00 KB", and 1572864 gives
// "1,50 MB".
TEST_F(ReportBase, InformationGroupsStartWithTheFileThenTheBoundDocument) {
  std::string dir = TempDir("groups");
  struct Case {
    size_t bytes;
    std::string shown;
  } cases[] = {{0, "0,00 KB"}, {1536, "1,50 KB"}, {1048575, "1024,00 KB"}, {1048576, "1,00 MB"}, {3 * 1048576 / 2, "1,50 MB"}};
  for (const auto& c : cases) {
    std::string file = dir + "/lote.xml";
    std::ofstream(file, std::ios::binary) << std::string(c.bytes, 'x');
    // With no bound file, only the general group appears, holding the name, the folder with a
    // trailing slash, and the size.
    TListaTeste report(file, nullptr, {});
    ASSERT_EQ(report.Grupos().size(), 1u);
    const TGrupo& geral = report.Grupos()[0];
    EXPECT_EQ(geral.Nome(), "Informações Gerais");
    ASSERT_EQ(geral.Valores().size(), 3u);
    EXPECT_EQ(geral.Valores()[0].Descricao(), "Nome");
    EXPECT_EQ(geral.Valores()[0].Valor(), "lote.xml");
    EXPECT_EQ(geral.Valores()[1].Descricao(), "Endereço");
    EXPECT_EQ(geral.Valores()[1].Valor(), dir + "/");
    EXPECT_EQ(geral.Valores()[2].Descricao(), "Tamanho");
    EXPECT_EQ(geral.Valores()[2].Valor(), c.shown) << c.bytes;
  }
  // A file that does not exist shows its size as "0 KB" without decimals, and the bound file's
  // groups follow in their own order.
  TListaTeste missing(dir + "/nao_existe.xml", ArquivoComLote(), {});
  ASSERT_EQ(missing.Grupos().size(), 3u);
  EXPECT_EQ(missing.Grupos()[0].Valores()[2].Valor(), "0 KB");
  EXPECT_EQ(missing.Grupos()[1].Nome(), "TISS");
  EXPECT_EQ(missing.Grupos()[2].Nome(), "Lote de Guias");
  EXPECT_EQ(missing.Grupos()[2].Valores()[1].Descricao(), "Valor Total Informado");
  EXPECT_EQ(missing.Grupos()[2].Valores()[1].Valor(), "R$ 1.234,50");
}

TEST_F(ReportBase, RunsOnceAndPrintsWithThePageHeaderButExportsTheSheetWithout) {
  std::string dir = TempDir("report_once");
  TListaTeste report(dir + "/lote.xml", ArquivoComLote(), {{1, "Conceição"}, {2, "Filho"}});
  // ExcelFile returns the same pointer on a second call, and both exports reuse that result, so
  // Setups stays at 1.
  auto first = report.ExcelFile();
  EXPECT_EQ(report.ExcelFile(), first);
  report.ExportToPDF(dir + "/lista.pdf");
  report.ExportToExcel(dir + "/lista.xlsx");
  EXPECT_EQ(report.Setups, 1);

  // The groups band printed the bound document's groups.
  const TSheet& s = first->Sheets[0];
  // Row 2 holds the general group's title and rows 6 and 8 the bound groups' titles, with the lote
  // number one column to the right on row 9.
  EXPECT_EQ(s.Value(2, 0), TVariant("Informações Gerais"));
  EXPECT_EQ(s.Value(6, 0), TVariant("TISS"));
  EXPECT_EQ(s.Value(8, 0), TVariant("Lote de Guias"));
  EXPECT_EQ(s.Value(9, 1), TVariant("42"));
  // The header template's top and bottom margins; the report's own left margin.
  EXPECT_DOUBLE_EQ(s.PageSetup.Margins.Top, 1.03125);
  EXPECT_DOUBLE_EQ(s.PageSetup.Margins.Bottom, 0.7874);
  EXPECT_DOUBLE_EQ(s.PageSetup.Margins.Left, 0.5118);
  EXPECT_EQ(s.PageSetup.Header[2].Text, "Gerado em &D às &T\nPágina &P de &N");
  EXPECT_FALSE(s.PageSetup.Header[0].Image.empty());

  std::string text = PdfText(dir + "/lista.pdf");
  EXPECT_NE(text.find("Gerado em 15/03/2024 às 09:05"), std::string::npos) << text;
  EXPECT_NE(text.find("Página 1 de 1"), std::string::npos);
  EXPECT_NE(text.find("Conceição"), std::string::npos);
  std::string sheet = ZipEntry(dir + "/lista.xlsx", "xl/worksheets/sheet1.xml");
  // The exported sheet's top margin differs from the printed 1.03125, and neither the &P code nor
  // the "Gerado em" text reaches the file, so the header exists only on paper.
  EXPECT_NE(sheet.find("top=\"0.6771\""), std::string::npos);
  EXPECT_EQ(sheet.find("&amp;P"), std::string::npos);
  EXPECT_EQ(ZipEntry(dir + "/lista.xlsx", "xl/sharedStrings.xml").find("Gerado em"), std::string::npos);
}

TEST_F(ReportBase, AReportWithoutPageHeaderPrintsNone) {
  std::string dir = TempDir("no_header");
  TListaTeste report(dir + "/lote.xml", nullptr, {{1, "Ana"}});
  report.ClaimFormStyle = true;
  report.ExportToPDF(dir + "/formulario.pdf");
  std::string text = PdfText(dir + "/formulario.pdf");
  EXPECT_NE(text.find("Ana"), std::string::npos);
  EXPECT_EQ(text.find("Página"), std::string::npos);
  // With the header turned off, the page setup has no header or footer at all, so no "Página" line
  // prints.
  EXPECT_FALSE(report.ExcelFile()->Sheets[0].PageSetup.HasHeaderOrFooter());
}

TEST_F(ReportBase, AMissingTemplateResourceFailsTheRun) {
  TListaTeste report("lote.xml", nullptr, {}, "ReportQueNaoExisteTemplate");
  // The missing resource throws on Run and again on ExcelFile. The shipped header template's name
  // loads without error.
  EXPECT_THROW(report.Run(), EReportResourceNotFound);
  EXPECT_THROW(report.ExcelFile(), EReportResourceNotFound);
  EXPECT_THROW(TTemplate::FromResource("ReportQueNaoExisteTemplate"), EReportResourceNotFound);
  EXPECT_NO_THROW(TTemplate::FromResource(kPageHeaderAndFooterTemplate));
}

}  // namespace
}  // namespace quelvar::report
