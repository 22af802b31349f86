/*
 * Builds a report's information groups from its file and the bound TISS file, then runs the
 * subclass's setup and the engine once. Run makes one of two outputs: a print source filled record
 * by record, when the template fills by a table that has rows, or a workbook filled whole. Output,
 * ExcelFile and PrintSource all go through Run and derive the rest from whichever output was made.
 */
#include "report/base.h"

#include <filesystem>

#include "report/document.h"
#include "report/exceptions.h"
#include "report/numberformat.h"
#include "report/xlsxexport.h"
#include "tiss/core/interfaces_mensagem.h"

namespace quelvar::report {
namespace {

namespace fs = std::filesystem;

// The size of a file as the information group shows it: "0 KB" when missing, else KB below 1 MB and MB
// from there, with two decimals and a decimal comma.
std::string FileSizeText(const std::string& fileName) {
  std::error_code ec;
  // A missing file, a directory or a size error all show as "0 KB". The error_code overloads
  // report failures in ec instead of throwing.
  if (fileName.empty() || !fs::exists(fileName, ec) || fs::is_directory(fileName, ec)) return "0 KB";
  auto size = fs::file_size(fileName, ec);
  if (ec) return "0 KB";
  double bytes = static_cast<double>(size);
  // 1536 bytes gives "1,50 KB"; 1048576 bytes is the first size shown in MB, as "1,00 MB".
  if (size < 1048576) return FormatNumberBr(bytes / 1024, 2, false) + " KB";
  return FormatNumberBr(bytes / 1024 / 1024, 2, false) + " MB";
}

// Only '/' separates folders, and the folder keeps its trailing slash: "a/b/c.xml" gives "a/b/"
// here and "c.xml" from BaseName. A name without a slash has an empty folder.
std::string Folder(const std::string& fileName) {
  auto slash = fileName.find_last_of('/');
  return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

std::string BaseName(const std::string& fileName) {
  auto slash = fileName.find_last_of('/');
  return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

}  // namespace

void TReportSetupArgs::SetTemplate(const std::string& ATemplateResource) {
  FTemplate = TTemplate::FromResource(ATemplateResource);
}

std::shared_ptr<IReportTable> GruposTable(std::shared_ptr<const std::vector<TGrupo>> AGrupos) {
  auto table = TRowTable<TGrupo>::Create(std::move(AGrupos));
  table->Column("Nome", [](const TGrupo& g) { return TVariant(g.Nome()); });
  table->Detail("Valores", [](const TGrupo& g) {
    auto valores = TRowTable<TValor>::Create(g.Valores());
    valores->Column("Descricao", [](const TValor& v) { return TVariant(v.Descricao()); });
    valores->Column("Valor", [](const TValor& v) { return TVariant(v.Valor()); });
    return std::static_pointer_cast<IReportTable>(valores);
  });
  return table;
}

void AplicarCabecalhoRodape(TWorkbook& AWorkbook, const TTemplate& AHeaderFooter) {
  // Nothing changes when either workbook has no sheet.
  if (AWorkbook.Sheets.empty() || AHeaderFooter.Workbook.Sheets.empty()) return;
  const TPageSetup& from = AHeaderFooter.Workbook.Sheets.front().PageSetup;
  TPageSetup& to = AWorkbook.Sheet(AWorkbook.ActiveSheet).PageSetup;
  to.Header = from.Header;
  to.Footer = from.Footer;
  to.Margins.Top = from.Margins.Top;
  to.Margins.Bottom = from.Margins.Bottom;
}

// FSetupArgs keeps a reference to FReport, which is declared before it and so is already built
// here.
TReportBase::TReportBase(std::string AFileName, const std::shared_ptr<vexo::tiss::IArquivoTiss>& AArquivoTiss,
                         std::shared_ptr<IClock> AClock)
    : FSetupArgs(FReport),
      FFileName(std::move(AFileName)),
      FGrupos(std::make_shared<std::vector<TGrupo>>()),
      FClock(AClock ? std::move(AClock) : TSystemClock::Instance()) {
  TGrupo geral("Informações Gerais");
  geral.Valores().emplace_back("Nome", BaseName(FFileName));
  geral.Valores().emplace_back("Endereço", Folder(FFileName));
  geral.Valores().emplace_back("Tamanho", FileSizeText(FFileName));
  FGrupos->push_back(std::move(geral));
  if (AArquivoTiss) {
    for (const auto& info : AArquivoTiss->Informations()) {
      TGrupo grupo(info->Name());
      for (const auto& value : info->Values()) grupo.Valores().emplace_back(value->Description(), value->Value());
      FGrupos->push_back(std::move(grupo));
    }
  }
}

TReportBase::~TReportBase() = default;

void TReportBase::Run() {
  // After a successful run every later call returns at once. A run that throws leaves FRan false,
  // so the next call runs Setup again.
  if (FRan) return;
  Setup(FSetupArgs);
  const auto& aTemplate = FSetupArgs.Template();
  if (!aTemplate) throw EReportException("O relatório " + Name() + " não escolheu um modelo");
  BeforeRun();
  // Once BeforeRun has been called, AfterRun follows on both the success path and the failure
  // path.
  try {
    const std::string tabela = TabelaPorRegistro();
    const auto registros = tabela.empty() ? nullptr : FReport.Table(tabela);
    // Filling by record needs a named table, rows in it, and a template that fills by it. An empty
    // table gives an ordinary workbook instead.
    if (registros && registros->RowCount() > 0 && TReportEngine::FillsByRecord(*aTemplate, tabela)) {
      auto source = std::make_shared<TPrintSource>(
          FReport, aTemplate, tabela,
          FSetupArgs.ShowPageHeaderAndFooter() ? TTemplate::FromResource(kPageHeaderAndFooterTemplate) : nullptr);
      // A fault of the template's tags shows now, as it would in a run of every record.
      source->Part(0);
      FPrintSource = source;
    } else {
      FOutput = std::make_shared<TWorkbook>(FReport.Run(*aTemplate));
    }
  } catch (...) {
    AfterRun();
    throw;
  }
  AfterRun();
  FRan = true;
}

// The engine's workbook; a report that fills by record fills every record now.
std::shared_ptr<const TWorkbook> TReportBase::Output() {
  Run();
  // For a report that fills by record FOutput is null, so each call fills every record again and
  // nothing is kept.
  if (FOutput) return FOutput;
  return std::make_shared<const TWorkbook>(FReport.Run(*FSetupArgs.Template()));
}

std::shared_ptr<TWorkbook> TReportBase::ExcelFile() {
  // The workbook is copied, so adding the header and footer leaves FOutput untouched;
  // ExportToExcel writes FOutput without them.
  if (FExcelFile) return FExcelFile;
  auto workbook = std::make_shared<TWorkbook>(*Output());
  if (FSetupArgs.ShowPageHeaderAndFooter())
    AplicarCabecalhoRodape(*workbook, *TTemplate::FromResource(kPageHeaderAndFooterTemplate));
  FExcelFile = workbook;
  return FExcelFile;
}

std::shared_ptr<TPrintSource> TReportBase::PrintSource() {
  Run();
  // A report that fills by record already got its source in Run; any other report prints its
  // ExcelFile.
  if (!FPrintSource) FPrintSource = std::make_shared<TPrintSource>(ExcelFile());
  return FPrintSource;
}

void TReportBase::ExportToPDF(const std::string& AFileName) {
  // The time printed on the pages comes from FClock, so a report given its own clock controls it.
  TPrintDocument document(PrintSource(), FClock->Now(), false, BaseName(FFileName));
  document.ExportToPdf(AFileName);
}

// For a report that fills by record, this fills every record now.
void TReportBase::ExportToExcel(const std::string& AFileName) { WriteXlsx(*Output(), AFileName); }

}  // namespace quelvar::report
