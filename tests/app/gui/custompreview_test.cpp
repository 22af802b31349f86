// The preview window over list reports and a claim form, off screen: zoom and pages, the print and PDF jobs
// on their worker threads with progress and cancel, the spreadsheet export, and closing during a job.
#include "app/gui/custompreview.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <deque>
#include <filesystem>
#include <thread>

#include "../web_fixture.h"
#include "gui_fixture.h"
#include "report/formularios.h"
#include "report/listagemguiastiss.h"
#include "tiss/binding/factory.h"
#include "xml/xml.h"

namespace quelvar::test {
namespace {

namespace fs = std::filesystem;
using B = TFCustomPreview;

// A fixed instant is fed to TFixedClock, so every rendering of a report carries the same
// timestamp. That lets printed, threaded and direct exports be compared as text.
const vexo::xml::TDateTime kAgora = vexo::xml::EncodeDate(2024, 3, 15) + vexo::xml::EncodeTime(9, 5, 0, 0);

// Answers the print dialog with a PDF printer (or cancels), and records the files opened.
class FakeReportDialogs : public IReportDialogs {
public:
  // Each Impressao is one scripted answer to one print dialog.
  struct Impressao {
    std::string pdf;  // empty: cancel
    // When this is unset, a default choice whose UltimaPagina is the offered page count is
    // returned.
    std::optional<TEscolhaImpressao> escolha;
  };
  // Scripted answers are consumed front first, one per Imprimir call.
  std::deque<Impressao> impressoes;
  // The page count offered is recorded on every call, including cancels and unscripted calls.
  std::vector<int> paginasOferecidas;
  std::vector<std::string> abertos;

  // An empty pdf path means the user cancelled. Otherwise the printer is redirected to a PDF file,
  // so the print job's output can be read back with pdftotext.
  std::optional<TEscolhaImpressao> Imprimir(QPrinter& printer, int paginas) override {
    paginasOferecidas.push_back(paginas);
    if (impressoes.empty()) {
      ADD_FAILURE() << "unexpected print dialog";
      return std::nullopt;
    }
    Impressao impressao = impressoes.front();
    impressoes.pop_front();
    if (impressao.pdf.empty()) return std::nullopt;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(impressao.pdf));
    if (impressao.escolha) return impressao.escolha;
    TEscolhaImpressao todas;
    todas.UltimaPagina = paginas;
    return todas;
  }
  // Files are recorded rather than opened, so tests can check which file the preview asked to
  // open.
  void AbrirArquivo(const std::string& arquivo) override { abertos.push_back(arquivo); }
};

// This builds rows numbered 1..quantas. For example, i = 3 gives "S-3", a total of 30.0 and card
// "CART3". A count of zero or less gives an empty list.
std::vector<TGuiaTissLinha> Guias(int quantas) {
  std::vector<TGuiaTissLinha> guias;
  for (int i = 1; i <= quantas; ++i) {
    TGuiaTissLinha g;
    g.Ordem = i;
    g.TipoGuia = "SP/SADT";
    g.NumeroGuiaPrestador = "S-" + std::to_string(i);
    g.ValorTotal = 10.0 * i;
    g.BeneficiarioNumeroCarteira = "CART" + std::to_string(i);
    g.BeneficiarioNome = "Beneficiário " + std::to_string(i);
    guias.push_back(g);
  }
  return guias;
}

// Runs the event loop until the condition holds; false when it never did (the limit is only for a
// condition that never will, long enough for the busiest machine).
bool Esperar(const std::function<bool()>& condicao, int ms = 300000) {
  // Each loop runs events for up to 20 ms, so signals queued from worker threads reach the GUI
  // thread, then sleeps 2 ms. It returns false once the elapsed time passes ms.
  QElapsedTimer timer;
  timer.start();
  while (!condicao()) {
    if (timer.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

std::string PdfText(const std::string& pdf) {
  std::string out;
  // This runs pdftotext with layout kept and output to stdout ("-"). The result is empty when the
  // pipe cannot open or the tool prints nothing.
  FILE* pipe = popen(("pdftotext -layout '" + pdf + "' -").c_str(), "r");
  if (!pipe) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  pclose(pipe);
  return out;
}

// The start at 1 and the final minus 1 cancel out, so the result is the number of form feeds.
// Three pages give three form feeds and return 3, and empty text returns 0.
int PdfPages(const std::string& pdf) {
  const std::string text = PdfText(pdf);
  int pages = text.empty() ? 0 : 1;
  for (char c : text)
    if (c == '\f') ++pages;
  // pdftotext ends every page with a form feed.
  return text.empty() ? 0 : pages - 1;
}

// This counts every entry directly in dir, files and subdirectories alike, without recursing.
size_t Arquivos(const fs::path& dir) { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {})); }

class PreviewTest : public WebTest {
protected:
  // Each test gets its own output directory under WebTest's root and fresh fakes, so queued
  // answers and records never leak between tests.
  void SetUp() override {
    WebTest::SetUp();
    dir_ = root_ / "saida";
    fs::create_directories(dir_);
    dialogs_ = std::make_shared<FakeDialogs>();
    reportDialogs_ = std::make_shared<FakeReportDialogs>();
  }
  // QPointer::data() is null for widgets already destroyed, so deleting it then does nothing.
  // processEvents flushes pending work before WebTest tears down.
  void TearDown() override {
    delete preview_.data();
    delete owner_.data();
    QApplication::processEvents();
    WebTest::TearDown();
  }

  std::shared_ptr<report::IReport> Lista(int guias) {
    // The report's file is lote.xml in dir_. That name gives the default export name "lote.pdf",
    // and the fixed clock keeps output stable.
    return std::make_shared<report::TListagemGuiasTissReport>((dir_ / "lote.xml").string(), nullptr, Guias(guias),
                                                              std::make_shared<report::TFixedClock>(kAgora));
  }

  // The preview embedded over an owner window, shown, as the editor shows it.
  TFCustomPreview* Mostrar(std::shared_ptr<report::IReport> report) {
    // The owner is shown at 1000x700 first, so the embedded preview has a real geometry to fill.
    owner_ = new QWidget;
    owner_->resize(1000, 700);
    owner_->show();
    preview_ = TFCustomPreview::Display(std::move(report), owner_, dialogs_, reportDialogs_);
    QApplication::processEvents();
    return preview_;
  }

  bool Habilitada(const char* caption) const {
    QAction* action = preview_->Acao(QString::fromUtf8(caption));
    // A missing action fails the test but returns false, so the caller's own expectation still
    // runs.
    EXPECT_NE(action, nullptr) << caption;
    return action && action->isEnabled();
  }
  void Acionar(const char* caption) {
    QAction* action = preview_->Acao(QString::fromUtf8(caption));
    ASSERT_NE(action, nullptr) << caption;
    // trigger() runs the action's handler synchronously, as a toolbar click would.
    action->trigger();
  }
  // The usage events sent, as "TIPO|SUBTIPO|historico".
  std::vector<std::string> Eventos() {
    // WaitIdle lets usage events sent in the background reach the fake HTTP server before its
    // requests are read.
    WaitIdle();
    std::vector<std::string> eventos;
    for (const auto& sent : http_.Requests()) {
      // Parsing without exceptions yields a discarded value for bodies that are not JSON, which
      // the is_object check skips.
      const auto body = nlohmann::json::parse(sent.request.Body, nullptr, false);
      if (body.is_object() && body.contains("Tipo"))
        eventos.push_back(body.value("Tipo", "") + "|" + body.value("Subtipo", "") + "|" + body.value("Historico", ""));
    }
    return eventos;
  }

  fs::path dir_;
  std::shared_ptr<FakeDialogs> dialogs_;
  std::shared_ptr<FakeReportDialogs> reportDialogs_;
  QPointer<QWidget> owner_;
  QPointer<TFCustomPreview> preview_;
};

TEST(PreviewZoom, StepsOfAQuarterBetweenAQuarterAndTwice) {
  struct Caso {
    double zoom, ampliado, reduzido;
  } casos[] = {{1, 1.25, 0.75}, {1.9, 2, 1.65}, {2, 2, 1.75}, {0.4, 0.65, 0.25}, {0.25, 0.5, 0.25}, {0.3, 0.55, 0.25}};
  for (const auto& c : casos) {
    EXPECT_DOUBLE_EQ(ZoomAmpliado(c.zoom), c.ampliado) << c.zoom;
    EXPECT_DOUBLE_EQ(ZoomReduzido(c.zoom), c.reduzido) << c.zoom;
  }
}

TEST_F(PreviewTest, ZoomActionsAndTheZoomBoxStopAtTheirLimits) {
  TFCustomPreview* p = Mostrar(Lista(3));
  EXPECT_EQ(p->windowTitle(), QStringLiteral("Pré-Visualizar"));
  // The embedded preview covers the owner's whole client area.
  EXPECT_EQ(p->geometry(), owner_->rect());
  Acionar("Zoom 100%");
  EXPECT_EQ(p->CaixaZoom()->currentText(), QStringLiteral("100%"));
  // From 1.0, four steps reach 2.0. The extra two check that Ampliar stops at the upper limit.
  for (int i = 0; i < 6; ++i) Acionar("Ampliar");
  EXPECT_DOUBLE_EQ(p->Previewer()->Zoom(), 2.0);
  EXPECT_EQ(p->CaixaZoom()->currentText(), QStringLiteral("200%"));
  // From 2.0, seven steps reach 0.25. The rest check that Reduzir stops at the lower limit.
  for (int i = 0; i < 10; ++i) Acionar("Reduzir");
  EXPECT_DOUBLE_EQ(p->Previewer()->Zoom(), 0.25);
  EXPECT_EQ(p->CaixaZoom()->currentText(), QStringLiteral("25%"));

  struct Item {
    const char* texto;
    double zoom;  // 0: an automatic fit
  } itens[] = {{"50%", 0.5}, {"150%", 1.5}, {"Ajustar à Largura", 0}, {"Página Inteira", 0}, {"75%", 0.75}};
  for (const auto& item : itens) {
    const int index = p->CaixaZoom()->findText(QString::fromUtf8(item.texto));
    ASSERT_GE(index, 0) << item.texto;
    emit p->CaixaZoom()->activated(index);
    if (item.zoom > 0) {
      EXPECT_DOUBLE_EQ(p->Previewer()->Zoom(), item.zoom) << item.texto;
    }
    // The box shows the zoom rounded to a whole percent: 0.75 shows "75%".
    EXPECT_EQ(p->CaixaZoom()->currentText(), QStringLiteral("%1%").arg(std::lround(p->Previewer()->Zoom() * 100)));
  }
  // Fitting the width puts a landscape page across the window, without a horizontal scroll bar and without
  // the vertical one's coming changing the fit again; the whole page is smaller still.
  Acionar("Ajustar à Largura da Página");
  const double largura = p->Previewer()->Zoom();
  // Processing events lets the vertical scroll bar appear. The zoom must not change when it does.
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(p->Previewer()->Zoom(), largura);
  EXPECT_EQ(p->Previewer()->horizontalScrollBar()->maximum(), 0);
  // Shrinking the owner resizes the preview, and the width fit is recomputed to a smaller zoom.
  owner_->resize(800, 600);
  QApplication::processEvents();
  EXPECT_LT(p->Previewer()->Zoom(), largura);
  EXPECT_EQ(p->Previewer()->horizontalScrollBar()->maximum(), 0);
  Acionar("Ver Página Inteira");
  EXPECT_LT(p->Previewer()->Zoom(), largura);
  EXPECT_EQ(p->Previewer()->Ajuste(), TAjustePagina::PaginaInteira);
}

TEST_F(PreviewTest, PagesAreReachedByTheButtonsAndTheTypedNumber) {
  // 120 rows give at least three pages, enough for every navigation state.
  TFCustomPreview* p = Mostrar(Lista(120));
  const int paginas = p->Previewer()->PageCount();
  ASSERT_GE(paginas, 3);
  Acionar("Zoom 100%");
  EXPECT_EQ(p->CaixaPagina()->text(), QStringLiteral("1"));
  EXPECT_EQ(p->RotuloPaginas()->text(), QStringLiteral("de %1").arg(paginas));
  EXPECT_FALSE(Habilitada("Primeira Página"));
  EXPECT_FALSE(Habilitada("Página Anterior"));
  EXPECT_TRUE(Habilitada("Próxima Página"));
  Acionar("Próxima Página");
  EXPECT_EQ(p->Previewer()->CurrentPage(), 2);
  EXPECT_EQ(p->CaixaPagina()->text(), QStringLiteral("2"));
  EXPECT_TRUE(Habilitada("Página Anterior"));

  struct Digitado {
    const char* texto;
    int tecla;
    int pagina;  // where the previewer is afterwards
  } digitados[] = {
      {"abc", Qt::Key_Return, 2}, {" 3 ", Qt::Key_Return, 3}, {"1", Qt::Key_Escape, 3}, {"2", Qt::Key_Enter, 2}};
  for (const auto& d : digitados) {
    p->CaixaPagina()->setText(QString::fromUtf8(d.texto));
    QTest::keyClick(p->CaixaPagina(), static_cast<Qt::Key>(d.tecla));
    EXPECT_EQ(p->Previewer()->CurrentPage(), d.pagina) << d.texto;
    EXPECT_EQ(p->CaixaPagina()->text(), QString::number(d.pagina)) << d.texto;
  }
  // Escape in the page box only restores it: the window stays.
  EXPECT_TRUE(preview_);

  Acionar("Última Página");
  EXPECT_EQ(p->Previewer()->CurrentPage(), paginas);
  EXPECT_FALSE(Habilitada("Próxima Página"));
  EXPECT_FALSE(Habilitada("Última Página"));
  Acionar("Primeira Página");
  EXPECT_EQ(p->Previewer()->CurrentPage(), 1);

  Acionar("Exibir/Ocultar Miniaturas");
  EXPECT_TRUE(p->PainelLateral()->isVisible());
  EXPECT_EQ(p->Miniaturas()->model()->rowCount(), paginas);
  Acionar("Exibir/Ocultar Miniaturas");
  EXPECT_FALSE(p->PainelLateral()->isVisible());
}

TEST_F(PreviewTest, GridLinesAndHeadingsAreSetOnTheWorkbookAndRecalculatingKeepsThePage) {
  TFCustomPreview* p = Mostrar(Lista(120));
  // The workbook pointer is taken before the toggles, showing that the actions change this same
  // object's first-sheet page setup.
  auto workbook = p->Report()->ExcelFile();
  Acionar("Exibir/Ocultar Linhas do Grid");
  Acionar("Exibir/Ocultar Títulos");
  EXPECT_TRUE(workbook->Sheets[0].PageSetup.PrintGridLines);
  EXPECT_TRUE(workbook->Sheets[0].PageSetup.PrintHeadings);
  EXPECT_TRUE(p->Acao(QStringLiteral("Exibir/Ocultar Títulos"))->isChecked());
  Acionar("Exibir/Ocultar Títulos");
  EXPECT_FALSE(workbook->Sheets[0].PageSetup.PrintHeadings);
  // Recalcular rebuilds the pages but must return to page 2, not the first page.
  p->Previewer()->GoToPage(2);
  Acionar("Recalcular");
  EXPECT_EQ(p->Previewer()->CurrentPage(), 2);
}

TEST_F(PreviewTest, PdfExportRunsOnItsThreadWithTheActionsOffAndWritesTheFile) {
  auto report = Lista(100);
  TFCustomPreview* p = Mostrar(report);
  // 100 rows give exactly three pages, which the progress text below depends on.
  ASSERT_EQ(p->Previewer()->PageCount(), 3);
  const std::string pdf = (dir_ / "guias.pdf").string();
  // This queues the path the fake save dialog returns.
  dialogs_->salvar.push_back(pdf);
  Acionar("Exportar para PDF");
  ASSERT_EQ(dialogs_->salvarPedidos.size(), 1u);
  EXPECT_EQ(dialogs_->salvarPedidos[0].Filtro, "Arquivos PDF|*.pdf");
  EXPECT_EQ(dialogs_->salvarPedidos[0].DefaultExt, "pdf");
  // The default file name is the report file's name with a pdf extension.
  EXPECT_EQ(dialogs_->salvarPedidos[0].FileName, "lote.pdf");
  // While the job runs, nothing that reads or changes the workbook can start.
  EXPECT_TRUE(p->Banda(B::bdExportandoPdf)->isVisible());
  for (const char* acao : {"Imprimir", "Exportar para PDF", "Exportar para Excel", "Ampliar", "Reduzir", "Zoom 100%",
                           "Recalcular", "Próxima Página", "Exibir/Ocultar Linhas do Grid"})
    EXPECT_FALSE(Habilitada(acao)) << acao;
  // The running job holds the actions off as a single disable, which drops back to 0 when the job
  // ends.
  EXPECT_EQ(p->DisabledCount(), 1);

  ASSERT_TRUE(Esperar([&] { return p->Banda(B::bdPdfOk)->isVisible(); }));
  EXPECT_FALSE(p->Banda(B::bdExportandoPdf)->isVisible());
  EXPECT_EQ(p->TextoBanda(B::bdPdfOk), QStringLiteral("Arquivo PDF criado com sucesso"));
  // The final progress is 100 and the page text names the last page.
  EXPECT_EQ(p->ProgressoBanda(B::bdExportandoPdf), 100);
  EXPECT_EQ(p->PaginaBanda(B::bdExportandoPdf), QStringLiteral("Page 3 of 3"));
  for (const char* acao :
       {"Imprimir", "Exportar para PDF", "Exportar para Excel", "Ampliar", "Recalcular", "Próxima Página"})
    EXPECT_TRUE(Habilitada(acao)) << acao;
  EXPECT_EQ(p->DisabledCount(), 0);

  EXPECT_EQ(PdfPages(pdf), 3);
  const std::string direto = (dir_ / "direto.pdf").string();
  report->ExportToPDF(direto);
  // The threaded export must render the same text as a direct synchronous export of the same
  // report.
  EXPECT_EQ(PdfText(pdf), PdfText(direto));
  // Exactly the two PDFs exist, so the job left no temporary file behind.
  EXPECT_EQ(Arquivos(dir_), 2u);

  // The open button passes the exported path to the report dialogs.
  p->BotaoAbrirArquivo()->click();
  EXPECT_EQ(reportDialogs_->abertos, std::vector<std::string>{pdf});
  p->BotaoFechar(B::bdPdfOk)->click();
  EXPECT_FALSE(p->Banda(B::bdPdfOk)->isVisible());
  const auto eventos = Eventos();
  EXPECT_NE(std::find(eventos.begin(), eventos.end(), "REPORT|EXPORTAR PARA PDF|ReportName: report.guiastiss"),
            eventos.end());
}

TEST_F(PreviewTest, CancelInTheMiddleShowsTheRedBandAndLeavesTheOldFileAsItWas) {
  // 1500 rows give at least 30 pages, so the job is still running when cancel is clicked.
  TFCustomPreview* p = Mostrar(Lista(1500));
  ASSERT_GE(p->Previewer()->PageCount(), 30);
  const std::string pdf = (dir_ / "guias.pdf").string();
  // Earlier content in the target file shows whether a cancelled job touched it.
  WriteRaw(pdf, "anterior");
  dialogs_->salvar.push_back(pdf);
  Acionar("Exportar para PDF");
  // Waiting for some progress makes the cancel land mid-job rather than before it starts.
  ASSERT_TRUE(Esperar([&] { return p->ProgressoBanda(B::bdExportandoPdf) > 0; }));
  p->BotaoCancelar(B::bdExportandoPdf)->click();
  // Until the worker stops, the cancel button is disabled and relabelled, so it cannot be pressed
  // twice.
  EXPECT_FALSE(p->BotaoCancelar(B::bdExportandoPdf)->isEnabled());
  EXPECT_EQ(p->BotaoCancelar(B::bdExportandoPdf)->text(), QStringLiteral("Cancelando..."));
  ASSERT_TRUE(Esperar([&] { return p->Banda(B::bdErroPdf)->isVisible(); }));
  EXPECT_FALSE(p->ExportandoPdf());
  EXPECT_EQ(p->TextoBanda(B::bdErroPdf), QStringLiteral("Erro ao exportar para PDF: Operation canceled by the user."));
  EXPECT_FALSE(p->Banda(B::bdExportandoPdf)->isVisible());
  // The old file keeps its content and no other file exists, so a cancelled job replaces nothing
  // and leaves nothing.
  EXPECT_EQ(ReadRaw(pdf), "anterior");
  EXPECT_EQ(Arquivos(dir_), 1u);
  EXPECT_TRUE(Habilitada("Imprimir"));
  EXPECT_TRUE(Habilitada("Exportar para PDF"));
  p->BotaoFechar(B::bdErroPdf)->click();
  EXPECT_FALSE(p->Banda(B::bdErroPdf)->isVisible());
}

TEST_F(PreviewTest, ClosingTheWindowDuringAnExportNeitherHangsNorLeavesAPartialFile) {
  auto report = Lista(600);
  // i % 3 picks when to close: at once, after 5% progress, or after 10%. i % 2 picks closing the
  // preview or deleting its owner. For example, i = 4 waits for 5% and deletes the owner.
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    TFCustomPreview* p = Mostrar(report);
    const std::string pdf = (dir_ / ("guias" + std::to_string(i) + ".pdf")).string();
    dialogs_->salvar.push_back(pdf);
    Acionar("Exportar para PDF");
    ASSERT_TRUE(p->ExportandoPdf());
    // Close at once, after a page, or after a few.
    if (i % 3) Esperar([&] { return p->ProgressoBanda(B::bdExportandoPdf) >= (i % 3) * 5; });
    QElapsedTimer timer;
    timer.start();
    if (i % 2) {
      p->close();
    } else {
      // The preview is a child of the owner, so deleting the owner destroys it mid-job.
      delete owner_.data();  // the owner goes, and the preview with it
    }
    // The close cancels the export, which stops at its next page: far less than this, which is still
    // far less than the whole export.
    EXPECT_LT(timer.elapsed(), 30000);
    QApplication::processEvents();
    // Flushing deferred deletes makes a preview released with deleteLater actually go, so the
    // QPointer turns null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(preview_) << "the closed preview was released";
    // If the owner still exists it is deleted here, so the next iteration's Mostrar starts from a
    // fresh owner.
    delete owner_.data();
    // Nothing half written: either no file or a whole one, and nothing beside it.
    if (fs::exists(pdf)) {
      // A complete export of 600 rows has more than ten pages, so a shorter file would be a
      // partial one.
      EXPECT_GT(PdfPages(pdf), 10);
    }
    // No entry may start with a dot, so no hidden temporary file is left beside the outputs.
    for (const auto& entry : fs::directory_iterator(dir_))
      EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }
}

TEST_F(PreviewTest, PrintingARangeCountsItsOwnPages) {
  TFCustomPreview* p = Mostrar(Lista(400));
  ASSERT_GE(p->Previewer()->PageCount(), 5);
  const std::string pdf = (dir_ / "impresso.pdf").string();
  TEscolhaImpressao intervalo;
  // Pages 3 to 5 make three printed pages.
  intervalo.Intervalo = true;
  intervalo.PrimeiraPagina = 3;
  intervalo.UltimaPagina = 5;
  reportDialogs_->impressoes.push_back({pdf, intervalo});
  Acionar("Imprimir");
  // The dialog was offered the preview's full page count, exactly once.
  EXPECT_EQ(reportDialogs_->paginasOferecidas, std::vector<int>{p->Previewer()->PageCount()});
  EXPECT_TRUE(p->Banda(B::bdImprimindo)->isVisible());
  EXPECT_FALSE(Habilitada("Imprimir"));
  EXPECT_FALSE(Habilitada("Exportar para PDF"));
  ASSERT_TRUE(Esperar([&] { return p->Banda(B::bdImpressaoOk)->isVisible(); }));
  EXPECT_EQ(p->TextoBanda(B::bdImpressaoOk), QStringLiteral("Impressão finalizada com sucesso"));
  // Progress counts the pages of the range, "3 of 3", not positions in the whole report.
  EXPECT_EQ(p->PaginaBanda(B::bdImprimindo), QStringLiteral("Page 3 of 3"));
  EXPECT_EQ(PdfPages(pdf), 3);
  const std::string text = PdfText(pdf);
  // Printed pages keep their own page numbers: page 3 is present and page 2, outside the range, is
  // absent.
  EXPECT_NE(text.find("Página 3 de"), std::string::npos);
  EXPECT_EQ(text.find("Página 2 de"), std::string::npos);
  EXPECT_TRUE(Habilitada("Imprimir"));

  // A cancelled print dialog starts nothing and reports nothing.
  reportDialogs_->impressoes.push_back({});
  Acionar("Imprimir");
  EXPECT_FALSE(p->Banda(B::bdImprimindo)->isVisible());
  const auto eventos = Eventos();
  // Only one print event was sent, so the cancelled dialog reported nothing.
  EXPECT_EQ(std::count(eventos.begin(), eventos.end(), "REPORT|IMPRIMIR|ReportName: report.guiastiss"), 1);
}

TEST_F(PreviewTest, AClaimFormPrintedToAPdfPrinterReadsAsItsDirectExport) {
  auto xml = vexo::xml::TXml::Create(vexo::xml::ReadAnsiFile(Fixture("tiss/v4_01_00/lote_sp_sadt.xml")));
  auto arquivo = vexo::tiss::TArquivoTissFactory().GetNewArquivoTiss(xml);
  auto formulario = report::CriarFormulario((dir_ / "lote_sp_sadt.xml").string(), arquivo, TFormulario::SpSadt, -1,
                                            std::make_shared<report::TFixedClock>(kAgora));
  TFCustomPreview* p = Mostrar(formulario);
  const std::string impresso = (dir_ / "impresso.pdf").string();
  reportDialogs_->impressoes.push_back({impresso, std::nullopt});
  Acionar("Imprimir");
  ASSERT_TRUE(Esperar([&] { return p->Banda(B::bdImpressaoOk)->isVisible(); }));
  const std::string direto = (dir_ / "direto.pdf").string();
  formulario->ExportToPDF(direto);
  const std::string texto = PdfText(direto);
  // The text must contain the claim number, so the comparison below cannot pass on two empty
  // texts.
  EXPECT_NE(texto.find("S-402"), std::string::npos);
  EXPECT_EQ(PdfText(impresso), texto);
}

TEST_F(PreviewTest, AClaimFormWithNothingToPrintKeepsPrintingAndPdfOff) {
  auto xml = vexo::xml::TXml::Create(vexo::xml::ReadAnsiFile(Fixture("tiss/v4_01_00/lote_sp_sadt.xml")));
  auto arquivo = vexo::tiss::TArquivoTissFactory().GetNewArquivoTiss(xml);
  auto vazio = report::CriarFormulario("lote.xml", arquivo, TFormulario::SpSadt, 987654321);
  // With this argument the form has nothing to print, as Vazio confirms.
  ASSERT_TRUE(vazio->Vazio());
  TFCustomPreview* p = Mostrar(vazio);
  EXPECT_FALSE(Habilitada("Imprimir"));
  EXPECT_FALSE(Habilitada("Exportar para PDF"));
  EXPECT_TRUE(Habilitada("Ampliar"));
  // Calling the slots directly must also do nothing: no print dialog and no save dialog.
  p->Imprimir();
  p->ExportarParaPDF();
  EXPECT_TRUE(reportDialogs_->paginasOferecidas.empty());
  EXPECT_TRUE(dialogs_->salvarPedidos.empty());
}

TEST_F(PreviewTest, SpreadsheetExportOffersXlsxOnlyAndSavesAnXlsNameAsXlsx) {
  TFCustomPreview* p = Mostrar(Lista(3));
  dialogs_->salvar.push_back((dir_ / "guias.xls").string());
  // This queues the answer "yes" to the question about opening the generated file.
  dialogs_->simNao.push_back(true);
  Acionar("Exportar para Excel");
  ASSERT_EQ(dialogs_->salvarPedidos.size(), 1u);
  EXPECT_EQ(dialogs_->salvarPedidos[0].Filtro, "Excel|*.xlsx");
  EXPECT_EQ(dialogs_->salvarPedidos[0].DefaultExt, "xlsx");
  const std::string xlsx = (dir_ / "guias.xlsx").string();
  // A typed .xls name is saved as .xlsx, and no .xls file is created.
  EXPECT_TRUE(fs::exists(xlsx));
  EXPECT_FALSE(fs::exists(dir_ / "guias.xls"));
  EXPECT_EQ(dialogs_->questions.back(), "Confirmação|Você deseja abrir agora o arquivo gerado?");
  EXPECT_EQ(reportDialogs_->abertos, std::vector<std::string>{xlsx});

  // The .xlsx a typed .xls stands for is not replaced without asking.
  dialogs_->salvar.push_back((dir_ / "guias.xls").string());
  dialogs_->simNao.push_back(false);
  // An existing .xlsx and the answer "no" to the overwrite question must leave the file untouched.
  WriteRaw(xlsx, "anterior");
  Acionar("Exportar para Excel");
  EXPECT_EQ(ReadRaw(xlsx), "anterior");
  EXPECT_NE(dialogs_->questions.back().find("já existe"), std::string::npos);

  // A file that cannot be written is an error; nothing is opened.
  dialogs_->salvar.push_back((dir_ / "nao" / "existe.xlsx").string());
  Acionar("Exportar para Excel");
  EXPECT_EQ(dialogs_->Texts(TMsgDlgType::mtError).size(), 1u);
  EXPECT_EQ(reportDialogs_->abertos.size(), 1u);
  EXPECT_TRUE(p->isVisible());
}

TEST_F(PreviewTest, EscapeClosesThePreviewAndTheOwnerShowsAgain) {
  TFCustomPreview* p = Mostrar(Lista(3));
  ASSERT_TRUE(p->isVisible());
  QTest::keyClick(p->Previewer(), Qt::Key_Escape);
  QApplication::processEvents();
  // Escape closes the preview, which is then released with deleteLater. Flushing deferred deletes
  // makes that visible through the QPointer.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(preview_);
  EXPECT_TRUE(owner_->isVisible());
}

TEST_F(PreviewTest, WithoutAnOwnerThePreviewIsAWindowOfItsOwnUntilClosed) {
  QPointer<TFCustomPreview> aberto;
  // With no owner, Display blocks in its own modal loop. This zero-delay callback finds the window
  // among the top-level widgets, checks it and closes it so Display can return.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<TFCustomPreview*>(w)) aberto = p;
    ASSERT_TRUE(aberto);
    EXPECT_TRUE(aberto->isWindow());
    EXPECT_TRUE(aberto->isModal());
    EXPECT_EQ(aberto->windowTitle(), QStringLiteral("Pré-Visualizar"));
    aberto->close();
  });
  // Display returns nullptr when it ran modally with no owner.
  EXPECT_EQ(TFCustomPreview::Display(Lista(3), nullptr, dialogs_, reportDialogs_), nullptr);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The closed preview was released once deferred deletes were flushed.
  EXPECT_FALSE(aberto);
}

}  // namespace
}  // namespace quelvar::test
