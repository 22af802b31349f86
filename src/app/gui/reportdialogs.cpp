/*
 * Implements the Qt print and open-file dialogs, and the helpers that pick PDF or spreadsheet
 * export files through an IDialogs. Opcoes builds the save-dialog options, proposing the report's
 * own folder and stem with the export extension. EscolherArquivoExcel then maps the chosen name
 * through report::XlsxFileName and asks before replacing a file only when the mapped name differs
 * from the chosen one and already exists.
 */
#include "app/gui/reportdialogs.h"

#include <QDesktopServices>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>
#include <filesystem>

#include "report/xlsxexport.h"

namespace quelvar {
namespace {

// For "/r/mensal.rep" and "pdf": InitialDir "/r", FileName "mensal.pdf". An empty name leaves both
// options at their defaults.
TFileDialogOptions Opcoes(const std::string& filtro, const std::string& extensao, const std::string& arquivo) {
  TFileDialogOptions opcoes;
  opcoes.Filtro = filtro;
  opcoes.DefaultExt = extensao;
  if (!arquivo.empty()) {
    const std::filesystem::path path(arquivo);
    opcoes.InitialDir = path.parent_path().string();
    opcoes.FileName = path.stem().string() + "." + extensao;
  }
  return opcoes;
}

}  // namespace

std::optional<TEscolhaImpressao> TQtReportDialogs::Imprimir(QPrinter& APrinter, int APaginas) {
  QPrintDialog dialog(&APrinter, FParent.data());
  // std::max keeps a valid 1-to-1 range when the page count is zero or negative; the printer
  // starts on the full range.
  dialog.setMinMax(1, std::max(1, APaginas));
  APrinter.setFromTo(1, std::max(1, APaginas));
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  // A cancelled dialog returns nothing.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  TEscolhaImpressao escolha;
  if (APrinter.printRange() == QPrinter::PageRange) {
    escolha.Intervalo = true;
    escolha.PrimeiraPagina = APrinter.fromPage();
    escolha.UltimaPagina = APrinter.toPage();
  } else {
    // Every page: Intervalo stays false and the range is 1 to APaginas as given.
    escolha.UltimaPagina = APaginas;
  }
  return escolha;
}

void TQtReportDialogs::AbrirArquivo(const std::string& AArquivo) {
  // Passed as a local-file URL, so paths with spaces or accented characters reach the desktop
  // whole.
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(AArquivo)));
}

std::optional<std::string> EscolherArquivoPdf(IDialogs& ADialogs, const std::string& AArquivoRelatorio) {
  return ADialogs.SalvarArquivo(Opcoes(kFiltroPdf, "pdf", AArquivoRelatorio));
}

std::optional<std::string> EscolherArquivoExcel(IDialogs& ADialogs, const std::string& AArquivoRelatorio) {
  std::optional<std::string> escolhido = ADialogs.SalvarArquivo(Opcoes(kFiltroExcel, "xlsx", AArquivoRelatorio));
  if (!escolhido) return std::nullopt;
  const std::string arquivo = report::XlsxFileName(*escolhido);
  // The dialog asked about the name typed; the file written is another one.
  std::error_code ec;
  // The question is asked only when the name changed and the new name exists, with No as the
  // default; declining returns nothing. If the existence check fails, ec is set, the check counts
  // as false, and the name is returned without asking.
  if (arquivo != *escolhido && std::filesystem::exists(arquivo, ec) &&
      !ADialogs.JanelaSimNao(kTituloConfirmacaoRelatorio,
                             "O arquivo \"" + std::filesystem::path(arquivo).filename().string() +
                                 "\" já existe. Deseja substituí-lo?",
                             TBotao::bNao))
    return std::nullopt;
  return arquivo;
}

void OferecerAbrirArquivo(IDialogs& ADialogs, IReportDialogs& AReportDialogs, const std::string& AArquivo) {
  // Yes is the default answer.
  if (ADialogs.JanelaSimNao(kTituloConfirmacaoRelatorio, kPerguntaAbrirArquivo, TBotao::bSim))
    AReportDialogs.AbrirArquivo(AArquivo);
}

}  // namespace quelvar
