// The editor's report entries: the findings list in the preview over the editor, and a list report saved
// straight to a PDF or spreadsheet file.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "../web_fixture.h"
#include "app/gui/custompreview.h"
#include "app/gui/listaguias.h"
#include "report/document.h"
#include "gui_fixture.h"
#include "report/listagemguiastiss.h"

namespace quelvar::test {
namespace {

namespace fs = std::filesystem;

// A report-dialog double: Imprimir always answers with no choice, and each path passed to
// AbrirArquivo is appended to abertos in call order, so a test can check which exported file the
// editor offered to open.
class RecordingReportDialogs : public IReportDialogs {
public:
  std::optional<TEscolhaImpressao> Imprimir(QPrinter&, int) override { return std::nullopt; }
  void AbrirArquivo(const std::string& arquivo) override { abertos.push_back(arquivo); }
  std::vector<std::string> abertos;
};

// An editor whose usage events are recorded.
class EditorReportTest : public EditorTest {
protected:
  // The product folder and the ini holding the service URLs are written before the HTTP factory is
  // swapped for the recording one, so the editor's usage events land in http_. The recording
  // report dialogs are handed to the editor only after the base fixture has built it.
  void SetUp() override {
    EditorTest::SetUp();
    fs::create_directories(ProductFolder());
    WriteRaw(IniPath(), "[Servicos]\nApiUrl=https://api.test/\nSiteUrl=https://site.test\n");
    THttpClients::SetFactory(http_.Factory());
    reportDialogs_ = std::make_shared<RecordingReportDialogs>();
    editor_->DefinirDialogosRelatorio(reportDialogs_);
  }
  void TearDown() override {
    // Queued background work is drained before the recording factory is removed, so no pending
    // request is sent after it is gone. A wait longer than five minutes fails the test here.
    ASSERT_TRUE(TBackgroundQueue::Shared().WaitIdle(std::chrono::minutes(5)));
    THttpClients::SetFactory(nullptr);
    EditorTest::TearDown();
  }
  // Events are sent from the background queue, so the queue is drained first. Bodies that don't
  // parse come back as a discarded value (parse is called without exceptions) and are skipped, as
  // are objects whose Tipo is not "REPORT". Each kept event reads "Subtipo|Historico", e.g.
  // "VISUALIZAR|ReportName: report.mensagens".
  std::vector<std::string> Eventos() {
    EXPECT_TRUE(TBackgroundQueue::Shared().WaitIdle(std::chrono::minutes(5)));
    std::vector<std::string> eventos;
    for (const auto& sent : http_.Requests()) {
      const auto body = nlohmann::json::parse(sent.request.Body, nullptr, false);
      if (body.is_object() && body.value("Tipo", "") == "REPORT")
        eventos.push_back(body.value("Subtipo", "") + "|" + body.value("Historico", ""));
    }
    return eventos;
  }

  RecordingHttp http_;
  std::shared_ptr<RecordingReportDialogs> reportDialogs_;
};

TEST_F(EditorReportTest, ImprimirMensagensShowsTheFindingsListOverTheEditorUntilEscape) {
  OpenFixture("app/lote_sp_sadt_tres_guias_4_01_00.xml");
  // The three-guide fixture must give more than three findings, so Msg(1) exists and the list is
  // not trivially short.
  ASSERT_GT(editor_->Mensagens().RowCount(), 3);
  auto* botao = editor_->PainelMensagens()->findChild<QToolButton*>(QStringLiteral("btnImprimir"));
  ASSERT_NE(botao, nullptr);
  EXPECT_TRUE(botao->isEnabled());
  botao->click();
  // Processing events lets the preview appear and lay itself out before its geometry is compared.
  QApplication::processEvents();
  TFCustomPreview* preview = editor_->Preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isVisible());
  // The preview is a child of the editor covering exactly its rect, not a separate window.
  EXPECT_EQ(preview->parentWidget(), editor_.data());
  EXPECT_EQ(preview->geometry(), editor_->rect());
  EXPECT_EQ(preview->Report()->Name(), "report.mensagens");
  // The list holds the findings of the run and the file's information groups.
  const auto& sheet = preview->Report()->ExcelFile()->Sheets[0];
  // Column 0 of the sheet holds the group titles and column 1 the message texts; one match of each
  // is enough.
  bool achouGrupo = false, achouMensagem = false;
  for (int r = 0; r < sheet.RowCount(); ++r) {
    if (sheet.Value(r, 0) == report::TVariant("Lote de Guias")) achouGrupo = true;
    if (sheet.Value(r, 1) == report::TVariant(editor_->Mensagens().Msg(1))) achouMensagem = true;
  }
  EXPECT_TRUE(achouGrupo);
  EXPECT_TRUE(achouMensagem);
  // Opening the preview counts as exactly one VISUALIZAR event carrying the report name.
  EXPECT_EQ(Eventos(), std::vector<std::string>{"VISUALIZAR|ReportName: report.mensagens"});

  // Resizing the editor keeps the preview over all of it; Escape takes it away.
  editor_->resize(900, 640);
  QApplication::processEvents();
  EXPECT_EQ(preview->geometry(), editor_->rect());
  // The preview goes away through a deferred delete, so deferred deletes are flushed before
  // Preview() is expected to be null.
  QTest::keyClick(preview->Previewer(), Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(editor_->Preview(), nullptr);
  EXPECT_TRUE(editor_->isVisible());
}

TEST_F(EditorReportTest, AListReportIsSavedStraightToPdfOrSpreadsheetAndOfferedToOpen) {
  OpenFixture("app/lote_sp_sadt_tres_guias_4_01_00.xml");
  // Two hand-made rows ("S-1", "S-2") feed the report directly, apart from the guides of the
  // opened file.
  std::vector<TGuiaTissLinha> guias(2);
  guias[0].Ordem = 1;
  guias[0].NumeroGuiaPrestador = "S-1";
  guias[1].Ordem = 2;
  guias[1].NumeroGuiaPrestador = "S-2";
  auto report =
      std::make_shared<report::TListagemGuiasTissReport>(editor_->NomeArquivo(), editor_->ArquivoTiss(), guias);
  const fs::path dir = root_ / "saida";
  fs::create_directories(dir);

  // Scripted answers are consumed in order: a path for the save dialog, then true for the "open
  // now?" question. With these, the PDF must be written and its path passed to AbrirArquivo.
  dialogs_->salvar.push_back((dir / "guias.pdf").string());
  dialogs_->simNao.push_back(true);
  editor_->ExportarListagemPDF(report);
  ASSERT_EQ(dialogs_->salvarPedidos.size(), 1u);
  EXPECT_EQ(dialogs_->salvarPedidos[0].Filtro, "Arquivos PDF|*.pdf");
  // The save dialog starts in the folder of the open XML file.
  EXPECT_EQ(dialogs_->salvarPedidos[0].InitialDir, fs::path(editor_->NomeArquivo()).parent_path().string());
  EXPECT_TRUE(fs::exists(dir / "guias.pdf"));
  EXPECT_EQ(reportDialogs_->abertos, std::vector<std::string>{(dir / "guias.pdf").string()});

  // The answer ends in .xls, yet the filter is xlsx and the file is expected as guias.xlsx, so the
  // export replaces the extension. Declining the question leaves abertos at one entry.
  dialogs_->salvar.push_back((dir / "guias.xls").string());
  dialogs_->simNao.push_back(false);
  editor_->ExportarListagemExcel(report);
  EXPECT_EQ(dialogs_->salvarPedidos[1].Filtro, "Excel|*.xlsx");
  EXPECT_TRUE(fs::exists(dir / "guias.xlsx"));
  EXPECT_EQ(dialogs_->questions.back(), "Confirmação|Você deseja abrir agora o arquivo gerado?");
  EXPECT_EQ(reportDialogs_->abertos.size(), 1u);

  // A cancelled dialog writes and reports nothing.
  dialogs_->salvar.push_back(std::nullopt);
  editor_->ExportarListagemPDF(report);
  EXPECT_EQ(Eventos(), (std::vector<std::string>{"EXPORTAR PARA PDF|ReportName: report.guiastiss",
                                                 "EXPORTAR PARA EXCEL|ReportName: report.guiastiss"}));
}

// The texts of the first column and of a column of the report's sheet.
std::vector<std::string> Coluna(const report::TSheet& sheet, int coluna) {
  // One text per row, in row order, taken with TVariant::ToString. A sheet with no rows gives an
  // empty vector.
  std::vector<std::string> textos;
  for (int r = 0; r < sheet.RowCount(); ++r) textos.push_back(sheet.Value(r, coluna).ToString());
  return textos;
}

bool Contem(const std::vector<std::string>& textos, const std::string& texto) {
  // Exact whole-string match over the list, not a substring search.
  return std::find(textos.begin(), textos.end(), texto) != textos.end();
}

TEST_F(EditorReportTest, TheListMenuPreviewsOrExportsTheListOfTheTabOnShow) {
  OpenFixture("app/lote_sp_sadt_tres_guias_4_01_00.xml");
  // Previewing the list of the TISS tab yields report.guiastiss, whose column 2 must hold the
  // provider numbers of all three guides.
  editor_->PaginaGuiasTiss()->AcaoListagem(clVisualizarImpressao)->trigger();
  ASSERT_NE(editor_->Preview(), nullptr);
  auto relatorio = editor_->Preview()->Report();
  EXPECT_EQ(relatorio->Name(), "report.guiastiss");
  const auto numeros = Coluna(relatorio->ExcelFile()->Sheets[0], 2);
  for (const char* numero : {"S-1", "S-2", "S-3"}) EXPECT_TRUE(Contem(numeros, numero)) << numero;
  // close() also ends in a deferred delete, which is flushed so that the next action starts
  // without a preview.
  editor_->Preview()->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  const fs::path dir = root_ / "saida";
  fs::create_directories(dir);
  dialogs_->salvar.push_back((dir / "guias.pdf").string());
  dialogs_->simNao.push_back(false);
  editor_->PaginaGuiasTiss()->AcaoListagem(clExportarPDF)->trigger();
  EXPECT_TRUE(fs::exists(dir / "guias.pdf"));

  // After the file is closed and a monitoring file opened, the monitoring tab's actions export and
  // preview report.guiasmonitoramento. Here the .xlsx path is given in full.
  controller_->CloseFile();
  OpenFixture("app/monitoramento_datas_3_02_00.xml");
  dialogs_->salvar.push_back((dir / "monitoramento.xlsx").string());
  dialogs_->simNao.push_back(false);
  editor_->PaginaGuiasMonitoramento()->AcaoListagem(clExportarExcel)->trigger();
  EXPECT_TRUE(fs::exists(dir / "monitoramento.xlsx"));
  editor_->PaginaGuiasMonitoramento()->AcaoListagem(clVisualizarImpressao)->trigger();
  ASSERT_NE(editor_->Preview(), nullptr);
  EXPECT_EQ(editor_->Preview()->Report()->Name(), "report.guiasmonitoramento");
  // Events keep the order of the actions across both files: the first file's preview and PDF, then
  // the second's spreadsheet and preview.
  EXPECT_EQ(Eventos(), (std::vector<std::string>{"VISUALIZAR|ReportName: report.guiastiss",
                                                 "EXPORTAR PARA PDF|ReportName: report.guiastiss",
                                                 "EXPORTAR PARA EXCEL|ReportName: report.guiasmonitoramento",
                                                 "VISUALIZAR|ReportName: report.guiasmonitoramento"}));
}

TEST_F(EditorReportTest, TheClaimFormMenuShowsTheFormOfTheFocusedGuideOrOfTheLote) {
  OpenFixture("app/lote_sp_sadt_tres_guias_4_01_00.xml");
  TPaginaGuiasTiss* pagina = editor_->PaginaGuiasTiss();
  // Row 1 is focused, so the single-guide form must print the second guide, "S-2".
  pagina->Grade()->FocarLinha(1);
  // Each case gives a menu item, the expected report name and a page count. The lote form uses the
  // SP/SADT report and spans three pages for this three-guide fixture.
  struct Caso {
    TItemMenuFormularios item;
    const char* nome;
    int paginas;
  } casos[] = {{mfGuiaSpSadt, "report.formulario.spsadt", 1},
               {mfLoteGuias, "report.formulario.spsadt", 3},
               {mfAnexoOutrasDespesas, "report.formulario.anexooutrasdespesas", 1}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.item);
    QAction* acao = pagina->AcaoFormulario(c.item);
    ASSERT_TRUE(acao->isVisible());
    ASSERT_TRUE(acao->isEnabled());
    acao->trigger();
    TFCustomPreview* preview = editor_->Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->Report()->Name(), c.nome);
    // The page count is checked only when the report is not empty.
    if (!preview->Report()->Vazio()) {
      EXPECT_EQ(preview->Previewer()->PageCount(), c.paginas);
    }
    preview->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The SP/SADT form of the focused guide prints that guide's number.
  pagina->AcaoFormulario(mfGuiaSpSadt)->trigger();
  const auto& sheet = editor_->Preview()->Report()->ExcelFile()->Sheets[0];
  bool achou = false;
  // Every cell up to LastColumn, inclusive, is scanned, stopping at the first whose text contains
  // "S-2".
  for (int r = 0; r < sheet.RowCount() && !achou; ++r)
    for (int c = 0; c <= sheet.LastColumn() && !achou; ++c)
      achou = sheet.Value(r, c).ToString().find("S-2") != std::string::npos;
  EXPECT_TRUE(achou);
}

}  // namespace
}  // namespace quelvar::test
