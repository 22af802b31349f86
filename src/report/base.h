// The report contract and its base: a report declares its variables and tables, picks its template,
// runs the engine once, and hands its workbook to the preview, the printer and the exports.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "report/clock.h"
#include "report/engine.h"
#include "report/sheet.h"
#include "report/template.h"

namespace vexo::tiss {
class IArquivoTiss;
}

namespace quelvar::report {

class TPrintSource;

class IReport {
public:
  virtual ~IReport() = default;
  // The report's fixed identifier ("report.mensagens"), as the usage log names it.
  virtual std::string Name() = 0;
  // Produces the workbook unless it was produced already.
  virtual void Run() = 0;
  // The produced workbook, with the page header and footer when the report asks for them. The same
  // object at every call: the preview's changes (grid lines, headings) stay for the report's life.
  virtual std::shared_ptr<TWorkbook> ExcelFile() = 0;
  // What the preview shows, the printer prints and the PDF holds: the workbook of ExcelFile(), or, for a
  // report that prints each record of a table on pages of its own (the claim forms), its template filled
  // one record at a time as the pages are drawn. The same object at every call.
  virtual std::shared_ptr<TPrintSource> PrintSource() = 0;
  // The pages of PrintSource() as a PDF file, on the calling thread.
  virtual void ExportToPDF(const std::string& AFileName) = 0;
  // The engine's workbook as a .xlsx file, without the page header and footer.
  virtual void ExportToExcel(const std::string& AFileName) = 0;
  // True when the report has nothing to print (a claim form asked for a guide the lote does not hold):
  // the preview still shows its page, which says so, but keeps printing and the PDF export off.
  virtual bool Vazio() { return false; }
};

// What a report hands the engine before the run: its variables and tables (on Report()) and its
// template.
class TReportSetupArgs {
public:
  explicit TReportSetupArgs(TReportEngine& AReport) : FReport(AReport) {}

  TReportEngine& Report() { return FReport; }
  // The template resource "<name>.json" the program carries; throws EReportResourceNotFound.
  void SetTemplate(const std::string& ATemplateResource);
  void SetTemplate(std::shared_ptr<const TTemplate> ATemplate) { FTemplate = std::move(ATemplate); }
  const std::shared_ptr<const TTemplate>& Template() const { return FTemplate; }

  bool ShowPageHeaderAndFooter() const { return FShowPageHeaderAndFooter; }
  void SetShowPageHeaderAndFooter(bool AValue) { FShowPageHeaderAndFooter = AValue; }

private:
  TReportEngine& FReport;
  std::shared_ptr<const TTemplate> FTemplate;
  bool FShowPageHeaderAndFooter = true;
};

class TValor {
public:
  TValor(std::string ADescricao, std::string AValor) : FDescricao(std::move(ADescricao)), FValor(std::move(AValor)) {}
  const std::string& Descricao() const { return FDescricao; }
  const std::string& Valor() const { return FValor; }

private:
  std::string FDescricao;
  std::string FValor;
};

// An information group: a name and its description/value rows. As a table ("Grupos") it has the column
// Nome and the detail table Valores (columns Descricao and Valor).
class TGrupo {
public:
  explicit TGrupo(std::string ANome) : FNome(std::move(ANome)) {}
  const std::string& Nome() const { return FNome; }
  std::vector<TValor>& Valores() { return FValores; }
  const std::vector<TValor>& Valores() const { return FValores; }

private:
  std::string FNome;
  std::vector<TValor> FValores;
};

// The table "Grupos" over a list of groups.
std::shared_ptr<IReportTable> GruposTable(std::shared_ptr<const std::vector<TGrupo>> AGrupos);

// The page header and footer every list report prints with: the resource template
// "ReportPageHeaderAndFooter".
inline const char* const kPageHeaderAndFooterTemplate = "ReportPageHeaderAndFooter";

// Lays the page header and footer of the header template's first sheet on the workbook's active sheet:
// its header and footer sections (texts and pictures) and its top and bottom margins; the other margins
// stay the report's.
void AplicarCabecalhoRodape(TWorkbook& AWorkbook, const TTemplate& AHeaderFooter);

class TReportBase : public IReport {
public:
  ~TReportBase() override;

  void Run() override;
  std::shared_ptr<TWorkbook> ExcelFile() override;
  std::shared_ptr<TPrintSource> PrintSource() override;
  void ExportToPDF(const std::string& AFileName) override;
  void ExportToExcel(const std::string& AFileName) override;

  const std::string& FileName() const { return FFileName; }
  const std::vector<TGrupo>& Grupos() const { return *FGrupos; }
  const std::shared_ptr<IClock>& Clock() const { return FClock; }

protected:
  // Builds the information groups: "Informações Gerais" (the file's name, folder and size), then one
  // group per information group of the bound file (none when AArquivoTiss is null). A null clock is the
  // system's.
  TReportBase(std::string AFileName, const std::shared_ptr<vexo::tiss::IArquivoTiss>& AArquivoTiss,
              std::shared_ptr<IClock> AClock = nullptr);

  virtual void Setup(TReportSetupArgs& Args) = 0;
  virtual void BeforeRun() = 0;
  virtual void AfterRun() = 0;
  // The table each of whose records prints alone on pages of its own (the claim forms' "Guia"), so that
  // its pages are filled as they are drawn; empty when the workbook is filled whole.
  virtual std::string TabelaPorRegistro() const { return {}; }

  std::shared_ptr<const std::vector<TGrupo>> GruposPtr() const { return FGrupos; }

private:
  std::shared_ptr<const TWorkbook> Output();

  TReportEngine FReport;
  TReportSetupArgs FSetupArgs;
  bool FRan = false;
  // The engine's workbook; null until the run, and null after it when the report fills by record.
  std::shared_ptr<TWorkbook> FOutput;
  std::shared_ptr<TWorkbook> FExcelFile;  // FOutput with the page header and footer
  std::shared_ptr<TPrintSource> FPrintSource;
  std::string FFileName;
  std::shared_ptr<std::vector<TGrupo>> FGrupos;
  std::shared_ptr<IClock> FClock;
};

}  // namespace quelvar::report
