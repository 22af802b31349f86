// The window of one open file: its XML text beside the findings of its last validation.
//
// The window never validates on its own when the user types: it observes its controller's five events and
// reacts to them. Every command that changes the text goes through SubstituirTextoEValidar (replace the
// whole text, mark it modified, tell the controller, validate again); every command that works on the
// document bound by the last validation first asks RevalidarSeTextoDigitado, so that what was typed since
// is never lost.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/core/comandosguias.h"
#include "app/core/dialogs.h"
#include "app/core/interfaces.h"
#include "app/core/listasguias.h"
#include "app/core/mensagens.h"
#include "app/gui/listaguias.h"
#include "app/gui/reportdialogs.h"
#include "tiss/core/information.h"
#include "xml/message.h"

class QDockWidget;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QsciScintilla;
class QTabWidget;
class QTableView;
class QToolButton;

namespace vexo::tiss {
class IArquivoTiss;
}

namespace quelvar::report {
class IReport;
}

namespace quelvar {

class TColoracaoEditor;
class TDialogosDaJanela;
class TFCustomPreview;
class TFXmlEditor;
class TMensagensModel;
class TSearchTextHighlighter;

// A callback of the main window, called with the editor.
using TFormEventProc = std::function<void(TFXmlEditor*)>;

class TFXmlEditor : public QMainWindow {
  Q_OBJECT

public:
  // The editor of the controller's file, owned by AOwner (the main window; none for a window of its own).
  // AOnActivateProc runs when the window is activated, AOnFormCloseProc once it has closed. The questions
  // and messages go through ADialogs (none: the program's own message boxes and dialogs). The window frees
  // itself when it closes; closed while one of its dialogs stands, it closes its file at once and goes once
  // the dialog has returned, its answer dropped (TDialogosDaJanela).
  TFXmlEditor(QWidget* AOwner, std::shared_ptr<IQuelvarController> AQuelvarController,
              TFormEventProc AOnActivateProc = {}, TFormEventProc AOnFormCloseProc = {},
              std::shared_ptr<IDialogs> ADialogs = nullptr);
  ~TFXmlEditor() override;

  const std::shared_ptr<IQuelvarController>& QuelvarController() const { return FQuelvarController; }
  // The information groups of the file bound by the last run that bound one; null before that.
  const vexo::tiss::TInformationGroups* ArquivoTissInformations() const;
  // The file bound by the last validation; null before the first run, after a run on text that is not well
  // formed, and from the moment a command that changes the text starts.
  const std::shared_ptr<vexo::tiss::IArquivoTiss>& ArquivoTiss() const { return FArquivoTiss; }
  // The findings of the last run.
  const vexo::xml::TXmlMessages& ValidationMessages() const { return FValidationMessages; }
  // The findings table behind the grid; the data of the findings list report.
  const TMensagensTable& Mensagens() const { return FMensagens; }
  // The text control's whole text.
  std::string Texto() const;
  // The same read in place, not copied: valid until the text changes.
  std::string_view TextoNoControle() const;
  // The questions of the window's file: also those the main window asks for it.
  IDialogs& Dialogs() const { return *FDialogs; }
  // The controller's file name (full path).
  std::string NomeArquivo() const;

  // ---- commands --------------------------------------------------------------------------------------
  // Opens (only while a file is open and no preview covers the text) or closes the search panel.
  void HabilitarPainelSearch(bool AHabilitar);
  // Re-indents the text and validates it again.
  void FormatarXML();
  // Validates the current text again.
  void ExecutarNovoTeste();
  // Applies a fix of the finding with that identifier and validates again.
  void ExecuteSolver(const std::string& XmlMessageId);
  // Opens the validation settings at the validation of the focused finding.
  void DesativarValidacaoSelecionada();
  // Previews the findings list report.
  void ExportarMensagens();
  // Writes the findings text report to a file the user chooses.
  void ExportarMensagensTXT();
  // Converts the file to another version of the standard.
  void ConverterVersao();
  // Searches the text from the caret, forwards or backwards, and shows the number of occurrences.
  void Localizar(const std::string& Text, bool ABackwards);
  // The window's activation, told to the main window.
  void FormActivate();

  // ---- what the commands share -----------------------------------------------------------------------
  // Replaces the whole text with AXml, marks it modified, tells the controller Modify and validates the new
  // text with the enabled validations, synchronously: when it returns, the findings (and guide) tables
  // hold the new run. AAposValidar runs after the validation, still with painting suspended.
  void SubstituirTextoEValidar(std::string AXml, const std::function<void()>& AAposValidar = {});
  // For a command that is about to change the document bound by the last validation: when the text was
  // typed into since that run, validates the current text instead, tells the user, and returns true; the
  // command must then do nothing (the user runs it again on the fresh findings).
  bool RevalidarSeTextoDigitado();
  // Whether the text was typed into since the last validation started.
  bool TextoDigitadoDesdeValidacao() const { return FDigitadoDesdeValidacao; }

  // Moves the text to a 1-based line and centres it; line 0 (no position) does nothing.
  void IrParaLinha(int32_t ALinha);
  void AtualizarEstado(TFileStateFlags Flags);
  // For a modified file, asks whether to save it: true when the window may close.
  bool PerguntarSalvar();
  // Saves the text under the file's name: true when it was written. A character the code page cannot hold
  // is asked about; any other failure is shown.
  bool Salvar();
  // Saves the text under a new name, which the file then carries, with the same handling.
  bool SalvarComo(const std::string& AFileName);

  // ---- the findings panel ----------------------------------------------------------------------------
  void PreencherMensagens(const vexo::xml::TXmlMessages& L);
  void ExibirAvisoValidando();
  void ExibirAvisoConvertendo();

  // ---- the guide tabs and the claim-form menu --------------------------------------------------------
  // Fills and shows the guide tab that fits the bound file.
  void ExibirGuias(const std::shared_ptr<vexo::tiss::IArquivoTiss>& AArquivoTiss);
  // Sets up the claim-form menu for the bound file.
  void AtualizarMenuFormularios(const std::shared_ptr<vexo::tiss::IArquivoTiss>& AArquivoTiss);
  // The page control and its three pages: "Editor XML", "Guias TISS", "Guias de Monitoramento".
  QTabWidget* PaginasArquivo() const { return FPaginas; }
  QWidget* AbaEditorXml() const { return FAbaEditor; }
  QWidget* AbaGuiasTiss() const { return FAbaGuiasTiss; }
  QWidget* AbaGuiasMonitoramento() const { return FAbaGuiasMonitoramento; }
  TPaginaGuiasTiss* PaginaGuiasTiss() const { return FPaginaGuiasTiss; }
  TPaginaGuiasMonitoramento* PaginaGuiasMonitoramento() const { return FPaginaGuiasMonitoramento; }
  // The active page becomes "Editor XML" and both guide pages are hidden.
  void OcultarAbasGuias();
  // The two guide tables, as the last run that bound a lote de guias or a monitoring file left them: the
  // data of the guide list reports.
  const TListasGuias& ListasGuias() const { return FListasGuias; }
  // The guide tab on show; none while both are hidden.
  TAbaGuias AbaGuiasVisivel() const;

  // The guide of the focused claim-form row; null without one.
  std::shared_ptr<vexo::tiss::IGuiaTiss> GuiaSelecionada() const;
  // Edits the focused guide in the guide dialog, writes the values into the document, puts the document
  // written anew in place of the text and validates it; the same row is focused again afterwards.
  void EditarGuia();
  // Enters or leaves the selection of guides for deletion.
  void ModoSelecaoGuias(bool ASelecionando);
  // "Confirmar": deletes the selected rows' guides (after the question) and leaves the selection mode.
  void ConfirmarExclusaoGuias();
  // Deletes the guides after the question; deleting every guide is refused.
  void ExcluirGuias(const std::vector<std::shared_ptr<vexo::tiss::IGuiaTiss>>& AGuias);
  // An entry of the claim-form menu: the form of the focused guide or of the whole lote, by the lote's kind.
  void ImprimirFormulario(TItemMenuFormularios AItem);
  // Shows one claim-form report (the guide's NodeId, or -1 for every guide of the lote) in the preview over
  // the editor.
  void ExibirFormulario(const TPedidoFormulario& APedido);
  // An entry of the list menu: previewing, or exporting to PDF or to a spreadsheet, the list of the guide
  // tab on show (AbaGuiasVisivel; ListasGuias holds its table), nothing while neither shows.
  void ComandoListagem(TComandoListagem AComando);

  // ---- reports ----------------------------------------------------------------------------------------
  // Reports the preview to the usage log and shows the report in the preview, over the whole editor.
  void ExibirRelatorio(const std::shared_ptr<report::IReport>& AReport);
  // Saves a list report to a PDF or spreadsheet file the user picks (on this thread), then offers to open it.
  void ExportarListagemPDF(const std::shared_ptr<report::IReport>& AReport);
  void ExportarListagemExcel(const std::shared_ptr<report::IReport>& AReport);
  // The preview on show over the editor; null when none.
  TFCustomPreview* Preview() const;
  // Whether a preview covers the text.
  bool TextoCoberto() const;
  // The print dialog and the opening of written files (none: the program's own).
  void DefinirDialogosRelatorio(std::shared_ptr<IReportDialogs> ADialogos);

  // ---- parts of the window -----------------------------------------------------------------------------
  QsciScintilla* MemoXml() const { return FMemo; }
  QTableView* GridMensagens() const { return FGrid; }
  QDockWidget* PainelMensagens() const { return FPainelMensagens; }
  QWidget* PainelSearch() const { return FPainelSearch; }
  QLineEdit* EditSearch() const { return FEditSearch; }
  QLabel* LabelOcorrencias() const { return FLabelOcorrencias; }
  // The hit painting of the open search panel; null while it is closed.
  TSearchTextHighlighter* SearchHighlighter() const { return FSearchHighlighter.get(); }
  TColoracaoEditor* Coloracao() const { return FColoracao; }

  // Occurrences of Sub in Text, any case, not overlapping; 0 for an empty Sub.
  static int ContarOcorrencias(const QString& Sub, const QString& Text);

protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The keys the window previews, whichever of its parts has the focus: Ctrl+F and Ctrl+L open the search
  // panel, Esc closes it. True when the key was taken.
  bool PreverTecla(QObject* AAlvo, const QKeyEvent& AKey);
  void CriarEditor();
  void CriarPainelSearch(QWidget* parent);
  void CriarPainelMensagens();
  void CriarAbasGuias();
  void AnexarObservadores();
  void DesanexarObservadores();

  void AoMudarEstado(const TStateChangeArgs& Args);
  void AoAbrirArquivo(const TFileOpenArgs& Args);
  void AoFecharArquivo(const TFileCloseArgs& Args);
  void AoValidar(const TValidateArgs& Args);
  void AoAlterarTexto();
  void AoClicarSolver(const QModelIndex& AIndex);
  void AtualizarTitulo(TFileStateFlags Flags);
  void ArmazenarInformacoes(const std::shared_ptr<vexo::tiss::IArquivoTiss>& AArquivoTiss);
  void RegistrarValidacao();
  // Validates the text control's text with the enabled validations.
  void Validar();
  // Puts a text into the text control without counting it as typing.
  void DefinirTexto(const std::string& AXml);
  // Makes the line-number margin as wide as the text's longest line number.
  void AjustarMargemNumeros();
  void FecharArquivo();
  // The focused row's finding identifier; empty without one.
  std::string MsgIdAtual() const;
  int32_t LinhaAtual() const;
  void SelecionarPrimeiraLinha();
  void AjustarAlturasVisiveis();
  // The notice row of a run that is about to hold the main thread (validating, converting), shown at once.
  void ExibirAviso(TAviso AAviso);
  // Runs a command of the window, showing a failure the command did not expect instead of letting it leave
  // the event loop.
  void Protegido(const std::function<void()>& ACommand);
  // Writes the text through AGravar (Save or SaveAs), asking about characters the code page cannot hold.
  bool Gravar(const std::function<void(const std::string&, TUnmappableCharacters)>& AGravar);
  // The window as the desktop knows it: the main window's sub-window around the editor, or the editor.
  QWidget* Moldura();

  std::shared_ptr<IQuelvarController> FQuelvarController;
  // Every question of the window goes through it (FDialogs, FReportDialogs and the preview's).
  std::shared_ptr<TDialogosDaJanela> FDialogosJanela;
  std::shared_ptr<IDialogs> FDialogs;
  std::shared_ptr<IReportDialogs> FReportDialogs;
  QPointer<TFCustomPreview> FPreview;
  std::unique_ptr<vexo::tiss::TInformationGroups> FArquivoTissInformations;
  std::shared_ptr<vexo::tiss::IArquivoTiss> FArquivoTiss;
  vexo::xml::TXmlMessages FValidationMessages;
  TMensagensTable FMensagens;
  std::string FLastTextSearch;
  int FSearchCount = 0;
  // The search text of the last search: what the hit painting paints.
  std::string FSearchPattern;
  std::unique_ptr<TSearchTextHighlighter> FSearchHighlighter;
  std::chrono::steady_clock::time_point FInicioValidacao;
  int FElapsedTime = 0;
  bool FExecutingSolver = false;
  TFormEventProc FOnActivateProc;
  TFormEventProc FOnFormCloseProc;
  TObserverId FStateChangeProc = 0;
  TObserverId FFileOpenProc = 0;
  TObserverId FFileSaveProc = 0;
  TObserverId FFileCloseProc = 0;
  TObserverId FValidateProc = 0;
  bool FObservando = false;

  // The text control's own modified mark.
  bool FModificado = false;
  // Set while the window itself puts a text in, which is not typing.
  bool FDefinindoTexto = false;
  bool FDigitadoDesdeValidacao = false;
  bool FFechado = false;
  // Set while the close asks whether to save.
  bool FFechando = false;
  bool FAjustandoAlturas = false;
  int FDigitosMargem = 0;

  QTabWidget* FPaginas = nullptr;
  QWidget* FAbaEditor = nullptr;
  QWidget* FAbaGuiasTiss = nullptr;
  QWidget* FAbaGuiasMonitoramento = nullptr;
  TListasGuias FListasGuias;
  TPaginaGuiasTiss* FPaginaGuiasTiss = nullptr;
  TPaginaGuiasMonitoramento* FPaginaGuiasMonitoramento = nullptr;
  QsciScintilla* FMemo = nullptr;
  TColoracaoEditor* FColoracao = nullptr;
  QWidget* FPainelSearch = nullptr;
  QLineEdit* FEditSearch = nullptr;
  QLabel* FLabelOcorrencias = nullptr;
  QDockWidget* FPainelMensagens = nullptr;
  QTableView* FGrid = nullptr;
  TMensagensModel* FModel = nullptr;
};

}  // namespace quelvar
