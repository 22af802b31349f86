// What the report windows ask of the desktop beyond questions and file names (IDialogs): the print dialog,
// and opening a file the program wrote with the desktop's program for it. Tests answer them in code.
#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>

#include "app/core/dialogs.h"

class QPrinter;

namespace quelvar {

// The pages the print dialog chose, 1-based.
struct TEscolhaImpressao {
  bool Intervalo = false;  // a range was chosen; otherwise every page
  int PrimeiraPagina = 1;
  int UltimaPagina = 1;
};

class IReportDialogs {
public:
  virtual ~IReportDialogs() = default;
  // The print dialog over APrinter, for pages 1 to APaginas, with a page range allowed: the choice (the
  // printer set up as chosen), nothing when cancelled.
  virtual std::optional<TEscolhaImpressao> Imprimir(QPrinter& APrinter, int APaginas) = 0;
  // Opens a file with the program the desktop has for it.
  virtual void AbrirArquivo(const std::string& AArquivo) = 0;
};

class TQtReportDialogs : public IReportDialogs {
public:
  explicit TQtReportDialogs(QWidget* AParent = nullptr) : FParent(AParent) {}
  std::optional<TEscolhaImpressao> Imprimir(QPrinter& APrinter, int APaginas) override;
  void AbrirArquivo(const std::string& AArquivo) override;

private:
  QPointer<QWidget> FParent;
};

// The save dialogs of the reports: PDF, and the spreadsheet in the .xlsx format only.
inline constexpr const char* kFiltroPdf = "Arquivos PDF|*.pdf";
inline constexpr const char* kFiltroExcel = "Excel|*.xlsx";
inline constexpr const char* kTituloConfirmacaoRelatorio = "Confirmação";
inline constexpr const char* kPerguntaAbrirArquivo = "Você deseja abrir agora o arquivo gerado?";

// The PDF file the user picks (proposing the report's file name with ".pdf" in its folder); nothing when
// cancelled.
std::optional<std::string> EscolherArquivoPdf(IDialogs& ADialogs, const std::string& AArquivoRelatorio);
// The spreadsheet file the user picks: a name typed with ".xls" is saved as ".xlsx", and when that other
// name is a file already the user is asked before it is replaced. Nothing when cancelled or not confirmed.
std::optional<std::string> EscolherArquivoExcel(IDialogs& ADialogs, const std::string& AArquivoRelatorio);

// Asks whether to open the file a report was just exported to, and opens it when the answer is yes.
void OferecerAbrirArquivo(IDialogs& ADialogs, IReportDialogs& AReportDialogs, const std::string& AArquivo);

}  // namespace quelvar
