// The editor's reports: the findings list, and showing or exporting any report of the editor (the guide
// lists and the claim forms use the same entries).
#include <filesystem>

#include "app/core/logmanager.h"
#include "app/gui/custompreview.h"
#include "app/gui/dialogosjanela.h"
#include "app/gui/xmleditor.h"
#include "report/mensagens.h"

namespace quelvar {

void TFXmlEditor::ExportarMensagens() {
  Protegido([this] {
    ExibirRelatorio(std::make_shared<report::TMensagensReport>(NomeArquivo(), FArquivoTiss, FMensagens));
  });
}

void TFXmlEditor::ExibirRelatorio(const std::shared_ptr<report::IReport>& AReport) {
  Protegido([&] {
    TLogManager::ReportVisualizar(AReport->Name());
    // One preview at a time over the editor.
    if (FPreview) FPreview->close();
    FPreview = TFCustomPreview::Display(AReport, this, FDialogs, FReportDialogs);
  });
}

void TFXmlEditor::ExportarListagemPDF(const std::shared_ptr<report::IReport>& AReport) {
  Protegido([&] {
    const std::optional<std::string> arquivo = EscolherArquivoPdf(*FDialogs, NomeArquivo());
    if (!arquivo) return;
    TLogManager::ReportExportarParaPDF(AReport->Name());
    AReport->ExportToPDF(*arquivo);
    OferecerAbrirArquivo(*FDialogs, *FReportDialogs, *arquivo);
  });
}

void TFXmlEditor::ExportarListagemExcel(const std::shared_ptr<report::IReport>& AReport) {
  Protegido([&] {
    const std::optional<std::string> arquivo = EscolherArquivoExcel(*FDialogs, NomeArquivo());
    if (!arquivo) return;
    TLogManager::ReportExportarParaExcel(AReport->Name());
    AReport->ExportToExcel(*arquivo);
    OferecerAbrirArquivo(*FDialogs, *FReportDialogs, *arquivo);
  });
}

TFCustomPreview* TFXmlEditor::Preview() const { return FPreview.data(); }

void TFXmlEditor::DefinirDialogosRelatorio(std::shared_ptr<IReportDialogs> ADialogos) {
  if (!ADialogos) ADialogos = std::make_shared<TQtReportDialogs>(this);
  FDialogosJanela->DefinirDialogosRelatorio(std::move(ADialogos));
}

}  // namespace quelvar
