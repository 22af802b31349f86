// The print preview of every report: its pages with thumbnails, zoom and page navigation, printing and
// PDF export on worker threads with their progress and a cancel, and the spreadsheet export.
#pragma once

#include <QAbstractListModel>
#include <QAbstractScrollArea>
#include <QPixmap>
#include <QWidget>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/dialogs.h"
#include "app/gui/reportdialogs.h"
#include "report/base.h"
#include "report/document.h"
#include "xml/datetime.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QProgressBar;
class QPushButton;
class QSplitter;
class QToolBar;

namespace quelvar::report {
class TPdfThread;
class TPrintingThread;
}  // namespace quelvar::report

namespace quelvar {

class TDialogosDaJanela;

// The zoom steps of Ampliar and Reduzir, and their limits.
inline constexpr double kZoomMinimo = 0.25;
inline constexpr double kZoomMaximo = 2.0;
inline constexpr double kPassoZoom = 0.25;
// Ampliar: a step up, at most kZoomMaximo. Reduzir: a step down, at least kZoomMinimo.
double ZoomAmpliado(double AZoom);
double ZoomReduzido(double AZoom);

// The automatic zooms, recomputed as the window changes size.
enum class TAjustePagina { Nenhum, Largura, Altura, PaginaInteira };

// The pages of a print document one below the other on a grey desk, drawn at a zoom (1 = the paper's own
// size on the screen). Only the pages in sight are drawn, and only the last few pictures kept, so a report
// of thousands of pages pages through as one of a few.
class TPreviewer : public QAbstractScrollArea {
  Q_OBJECT

public:
  explicit TPreviewer(QWidget* AParent = nullptr);

  void SetDocument(std::shared_ptr<const report::TPrintDocument> ADocument);
  int PageCount() const;
  double Zoom() const { return FZoom; }
  void SetZoom(double AZoom);
  TAjustePagina Ajuste() const { return FAjuste; }
  void SetAjuste(TAjustePagina AAjuste);
  // The first page in sight, 1-based; 0 without pages.
  int CurrentPage() const;
  // Scrolls the page (1-based, clamped to the document) to the top.
  void GoToPage(int APage);
  // Draws every page again.
  void Refresh();
  // How many page pictures it keeps now.
  int PicturesKept() const { return static_cast<int>(FCache.size()); }

signals:
  void ZoomChanged(double AZoom);
  void CurrentPageChanged(int APage);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

private:
  double PixelsPerPoint() const;
  QSizeF PagePixels(int AIndex) const;
  void Layout();
  void AplicarAjuste();
  void NotifyPage();
  QImage Picture(int AIndex);

  std::shared_ptr<const report::TPrintDocument> FDocument;
  double FZoom = 1;
  TAjustePagina FAjuste = TAjustePagina::Largura;
  std::vector<int> FTops;     // each page's top, in pixels from the top of the desk
  std::vector<int> FBottoms;  // and its foot
  int FWidth = 0, FHeight = 0;
  int FLastPage = 0;
  QSize FEspacoAjustado;
  std::map<int, QImage> FCache;
  std::vector<int> FCacheOrder;
  double FCacheDpr = 0;
};

// The thumbnails: one small picture per page, drawn when shown; those shown last are kept.
class TMiniaturasModel : public QAbstractListModel {
  Q_OBJECT

public:
  explicit TMiniaturasModel(QObject* AParent = nullptr) : QAbstractListModel(AParent) {}
  void SetDocument(std::shared_ptr<const report::TPrintDocument> ADocument);
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // How many thumbnails it keeps now.
  int PicturesKept() const { return static_cast<int>(FCache.size()); }

  static constexpr int kLargura = 110;

private:
  std::shared_ptr<const report::TPrintDocument> FDocument;
  mutable std::map<int, QPixmap> FCache;
  mutable std::deque<int> FCacheOrder;  // the pages of FCache, the oldest first
};

class TFCustomPreview : public QWidget {
  Q_OBJECT

public:
  // Shows a report: with a parent, placed over it, filling it, and left there until closed (it then goes);
  // without one, as a window of its own until closed. Running the report may fail: the exception reaches
  // the caller and no window is shown.
  static TFCustomPreview* Display(std::shared_ptr<report::IReport> AReport, QWidget* AParent,
                                  std::shared_ptr<IDialogs> ADialogs = nullptr,
                                  std::shared_ptr<IReportDialogs> AReportDialogs = nullptr);

  // Asks the report for its print source (running it when needed). Null dialogs: the program's own.
  TFCustomPreview(std::shared_ptr<report::IReport> AReport, QWidget* AParent = nullptr,
                  std::shared_ptr<IDialogs> ADialogs = nullptr,
                  std::shared_ptr<IReportDialogs> AReportDialogs = nullptr);
  // Cancels a running job and waits for its end before anything goes.
  ~TFCustomPreview() override;

  const std::shared_ptr<report::IReport>& Report() const { return FReport; }
  TPreviewer* Previewer() const { return FPreviewer; }
  QListView* Miniaturas() const { return FMiniaturas; }
  QWidget* PainelLateral() const { return FPainelLateral; }
  QComboBox* CaixaZoom() const { return FCaixaZoom; }
  QLineEdit* CaixaPagina() const { return FCaixaPagina; }
  QLabel* RotuloPaginas() const { return FRotuloPaginas; }
  int DisabledCount() const { return FDisabledCount; }

  // The toolbar's actions, by their caption ("Imprimir", "Ampliar", ...); null for another text.
  QAction* Acao(const QString& ACaption) const;

  // The six bands under the toolbar.
  enum TBanda { bdImprimindo, bdExportandoPdf, bdErroPdf, bdErroImpressao, bdImpressaoOk, bdPdfOk, bdCount };
  QFrame* Banda(TBanda ABanda) const { return FBandas[ABanda].Frame; }
  QString TextoBanda(TBanda ABanda) const;
  QString PaginaBanda(TBanda ABanda) const;
  int ProgressoBanda(TBanda ABanda) const;
  QPushButton* BotaoCancelar(TBanda ABanda) const { return FBandas[ABanda].Cancelar; }
  QPushButton* BotaoFechar(TBanda ABanda) const { return FBandas[ABanda].Fechar; }
  QPushButton* BotaoAbrirArquivo() const { return FBandas[bdPdfOk].Abrir; }
  // Whether a print or PDF job is running.
  bool Imprimindo() const;
  bool ExportandoPdf() const;

  // ---- commands ----------------------------------------------------------------------------------------
  void Imprimir();
  void ExportarParaPDF();
  void ExportarParaExcel();
  void Recalcular();

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct TPainelBanda {
    QFrame* Frame = nullptr;
    QLabel* Texto = nullptr;
    QLabel* Pagina = nullptr;
    QProgressBar* Barra = nullptr;
    QPushButton* Cancelar = nullptr;
    QPushButton* Fechar = nullptr;
    QPushButton* Abrir = nullptr;
  };

  void CriarJanela();
  QAction* NovaAcao(const QString& ACaption, bool ACheckable = false);
  void CriarBanda(TBanda ABanda, const QString& ATexto, const char* ACor, bool AProgresso, bool AAbrir = false);
  void NovoDocumento();
  // Disabling counts up and enabling down; the actions come back only when the count is back at 0.
  void HabilitarAcoes(bool AHabilitar);
  void AtualizarNavegacao();
  void AtualizarImprimirEPdf();
  void MostrarZoom(double AZoom);
  void MostrarPagina(int APagina);
  void IrParaPaginaDigitada();
  void AplicarOpcaoPlanilha(bool report::TPageSetup::*AOpcao, bool AValor);
  void CancelarJob(TBanda ABanda);
  void IniciarJob(TBanda ABanda, const std::string& AArquivo, std::unique_ptr<QPrinter> APrinter, int APrimeira,
                  int AQuantas);
  void FimDoJob(TBanda ABanda, bool ASucesso, const QString& AMensagem);
  void EncerrarJobs();
  // A command of the window; a failure it did not expect is shown instead of leaving the event loop.
  void Protegido(const std::function<void()>& ACommand);
  std::string NomeArquivoRelatorio() const;
  vexo::xml::TDateTime Agora() const;

  std::shared_ptr<report::IReport> FReport;
  std::shared_ptr<report::TPrintSource> FSource;
  std::shared_ptr<const report::TPrintDocument> FDocument;
  std::unique_ptr<report::TPrintingThread> FPrintingThread;
  std::unique_ptr<report::TPdfThread> FPdfThread;
  int FDisabledCount = 0;
  bool FShown = false;
  bool FVazio = false;
  bool FMostrandoZoom = false;
  std::string FArquivoPdf;
  // The window's questions (FDialogs, FReportDialogs) pass through it: the window closed while one of
  // them stands goes once it has returned.
  std::shared_ptr<TDialogosDaJanela> FDialogosJanela;
  std::shared_ptr<IDialogs> FDialogs;
  std::shared_ptr<IReportDialogs> FReportDialogs;

  QToolBar* FToolBar = nullptr;
  std::vector<QAction*> FAcoes;
  QAction* FImprimir = nullptr;
  QAction* FExportarPdf = nullptr;
  QAction* FExportarExcel = nullptr;
  QAction* FAmpliar = nullptr;
  QAction* FReduzir = nullptr;
  QAction* FZoom100 = nullptr;
  QAction* FPaginaInteira = nullptr;
  QAction* FAjustarLargura = nullptr;
  QAction* FMiniaturasAcao = nullptr;
  QAction* FLinhasGrid = nullptr;
  QAction* FTitulos = nullptr;
  QAction* FRecalcular = nullptr;
  QAction* FPrimeira = nullptr;
  QAction* FAnterior = nullptr;
  QAction* FProxima = nullptr;
  QAction* FUltima = nullptr;
  QAction* FFechar = nullptr;
  QComboBox* FCaixaZoom = nullptr;
  QLineEdit* FCaixaPagina = nullptr;
  QLabel* FRotuloPaginas = nullptr;
  TPainelBanda FBandas[bdCount];
  QWidget* FPainelLateral = nullptr;
  QListView* FMiniaturas = nullptr;
  TMiniaturasModel* FMiniaturasModel = nullptr;
  QSplitter* FSplitter = nullptr;
  TPreviewer* FPreviewer = nullptr;
};

}  // namespace quelvar
