// The main window: the workspace of open files. One controller and one editor window per file, a
// gallery of the open files with the state of their last run, an inspector with the active file's facts,
// the window menu, and the menus and tool bar whose state follows the open files.
//
// A file's entries (controller, registry entry, component entry, gallery item, window-menu entry, editor)
// are made together when it opens and dropped together when its editor closes it; an open that fails
// drops whatever it had made. Every name is made canonical first, so one file is one entry however it was
// spelled.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/areatrabalho.h"
#include "app/core/controller.h"
#include "app/core/dialogs.h"
#include "app/gui/aplicacao.h"
#include "app/gui/janelasservicos.h"
#include "app/gui/menujanela.h"
#include "app/gui/xmleditor.h"
#include "app/services/backgroundchecks.h"
#include "tiss/core/information.h"

class QAction;
class QDockWidget;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMimeData;
class QSystemTrayIcon;
class QToolBar;
class QToolButton;
class QTranslator;
class QTreeWidget;

namespace quelvar {

class TFXmlEditor;
class TAreaAbrir;
class TPainelDock;

// What the main window works with; the defaults are the program's own.
struct TAmbientePrincipal {
  std::shared_ptr<IDialogs> Dialogs;  // none: message boxes and file dialogs
  std::shared_ptr<IJanelasServicos> Janelas;  // none: the crash, update and inbox dialogs
  std::string SchemaTissPath;         // empty: TConstantes::SchemaTissDirectory()
  std::string TussDatabasePath;       // empty: TConstantes::TussDatabaseFileName()
};

class TFPrincipal : public QMainWindow {
  Q_OBJECT

public:
  // The window's caption, and before it the file's in the tab's caption mask.
  static constexpr const char* kCaption = "Quelvar TISS";
  // The size the window starts with, made wider when the tool bar needs it.
  static constexpr int kLarguraInicial = 1180;
  static constexpr int kAlturaInicial = 760;
  // The side panels' width at start, and the inspector's columns: the captions' at least, and the least the
  // values keep when the captions are sized to fit.
  static constexpr int kLarguraPaineis = 330;
  static constexpr int kLarguraCaptionInspector = 130;
  static constexpr int kLarguraMinimaValores = 120;

  explicit TFPrincipal(TAmbientePrincipal AAmbiente = {}, QWidget* parent = nullptr);
  ~TFPrincipal() override;

  // ---- files -------------------------------------------------------------------------------------------
  // Opens each file in the given order, then validates every open file not validated yet. The first file
  // that fails to open stops it: nothing of that file stays, the files after it are not opened, nothing
  // is validated, and the failure is raised with a text that names the files not opened.
  void OpenFiles(const std::vector<std::string>& AFileNames);
  // Validates, with the settings read anew for each, every open file that has not been validated yet.
  void ValidateAll();
  void ValidateActive();
  void SaveActive();
  // Saves the active file under a name chosen in the save dialog. The name of a file open in another
  // window is refused before anything is written.
  void SaveActiveAs();
  // Writes every open file, modified or not.
  void SaveAll();
  // Closes every editor, the last first; each may ask and refuse. Nothing while a file is validating.
  void CloseAll();

  // ---- the commands of the menus and the tool bar --------------------------------------------------------
  void Abrir();
  void FecharAtivo();
  void ConfigurarValidacoes();
  void ConfigurarProxy();
  void Localizar();
  void FormatarXML();
  void ConverterVersao();
  void Redimensionar1280x720();

  // ---- the vendor's services ---------------------------------------------------------------------------
  // Each is the one place where the main window meets a service. Until a service host is configured the
  // services are off and nothing of the network is made: without "ApiUrl" the messages button is hidden
  // and no message job runs; without "SiteUrl" the website pane is empty, no update check runs at start,
  // and the manual update check says that no update server is configured.
  bool ServicosDisponiveis() const;
  bool AtualizacoesDisponiveis() const;
  // The local database's schema, brought up to date at start.
  void AtualizarBancoDados();
  // The hourly message synchronisation: started when the window is first shown, stopped when it goes.
  void IniciarJobMensagens();
  void PararJobMensagens();
  // The messages button's caption: the unread-messages text.
  void AtualizarCaptionMensagens();
  // The job found unread messages: the balloon of the notification area where there is one, else the
  // status bar (a click on either opens the inbox).
  void NotificarNovasMensagens(const QString& ATitulo, const QString& ATexto, int AQuantidade, int ATimeoutMs);
  // The automatic update check when the window is first shown.
  void VerificarAtualizacoesAoIniciar();
  // "Verificar se há atualizações...".
  void VerificarAtualizacoes();
  // The messages button: the inbox.
  void AbrirMensagens();
  // The vendor's website, shown in the link pane; empty while none is configured.
  std::string EnderecoSite() const;
  // The link pane: the vendor's website.
  void AbrirSite();
  // The update dialog over a check's result (one at a time). When the user declines a mandatory update
  // the window closes by its normal road, which may still be refused.
  void MostrarAtualizacao(const TVerificacaoPtr& AVerificacao);
  // The application's error display while the window lives: the first time an exception is met its report
  // is kept in "bugreport.txt" and the crash dialog shows it; the same exception again, and a service's
  // refusal of a request (ERequestError), show only their text under "Erro".
  void ExibirErro(const std::string& AMensagem, const TCrashReport& ARelatorio);
  void ExibirErro(const std::string& AMensagem);
  // The report a fatal signal left at the last run, offered in the crash dialog once the window shows.
  const std::optional<TCrashReport>& RelatorioPendente() const { return FRelatorioPendente; }

  // ---- what the window shows -------------------------------------------------------------------------
  // The editor of the tabbed area's current page; null without one.
  TFXmlEditor* ActiveEditor() const;
  std::shared_ptr<IQuelvarController> ActiveController() const;
  TControllerManager& Controllers() { return *FControllers; }
  TMainMenuController& MenuController() { return FMenuController; }
  // By exact name, the first in the component map's order; null when none.
  std::shared_ptr<IQuelvarController> ControllerByFileName(const std::string& AFileName) const;
  TFXmlEditor* EditorByFileName(const std::string& AFileName) const;
  QListWidgetItem* GalleryItemByFileName(const std::string& AFileName) const;
  // The editors in the component map's order (the order they were opened).
  std::vector<TFXmlEditor*> Editores() const;

  QMdiArea* AreaMdi() const { return FMdiArea; }
  QListWidget* Galeria() const { return FGaleria; }
  QTreeWidget* Inspector() const { return FInspector; }
  QMenu* MenuJanela() const { return FMenuJanela; }
  QDockWidget* PainelArquivosAbertos() const;
  QDockWidget* PainelArquivoTiss() const;
  QWidget* AreaAbrir() const;
  // The status bar's panes: notice, website link, version.
  QLabel* PainelAviso() const { return FPainelAviso; }
  QLabel* PainelSite() const { return FPainelSite; }
  QLabel* PainelVersao() const { return FPainelVersao; }
  QToolButton* BotaoMensagens() const { return FBotaoMensagens; }
  // The services' background work; null while it is off.
  TMensagensJobRunner* JobMensagens() const { return FJobRunnerMensagens; }
  TVerificadorAtualizacao* VerificadorInicio() const { return FVerificadorInicio; }

  // The data roles of a gallery item.
  static constexpr int kRoleDescricao = Qt::UserRole + 1;
  static constexpr int kRoleCodigoEstado = Qt::UserRole + 2;  // -1 while no picture was set
  static constexpr int kRoleArquivo = Qt::UserRole + 3;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct RControllerComponents {
    QListWidgetItem* FGalleryItem = nullptr;
    QPointer<TFXmlEditor> FEditor;
  };
  using TComponentes = std::vector<std::pair<std::shared_ptr<IQuelvarController>, RControllerComponents>>;

  // ---- building ----------------------------------------------------------------------------------------
  void CriarAcoes();
  void CriarMenus();
  void CriarBarraFerramentas();
  void CriarPaineis();
  void CriarBarraStatus();
  void FormCreate();
  void DefinirTamanhoInicial();
  // The tool bar's captions, beside the pictures while the whole bar fits.
  void AjustarBarraFerramentas();
  void FormShow();
  void ExtractSchemas();
  void LoadLocalizer();

  // ---- files -------------------------------------------------------------------------------------------
  void OpenFile(const std::string& AFileName);
  // Drops everything an open that failed had made for the controller and its editor, and puts back the tab
  // that was on show (AAnterior, null when none).
  void DesfazerAbertura(const std::string& ANome, const std::shared_ptr<IQuelvarController>& AController,
                        TFXmlEditor* AEditor, QMdiSubWindow* AAnterior);
  void SaveController(const std::shared_ptr<IQuelvarController>& AController);
  void TrazerParaFrente(QWidget* AForm);
  QMdiSubWindow* SubJanelaDe(QWidget* AEditor) const;
  TComponentes::iterator ComponentesDe(const std::shared_ptr<IQuelvarController>& AController);
  // Files dropped on the window, opened once the drop is over.
  void ArquivosSoltos(const QMimeData* AMimeData);

  // ---- observers ---------------------------------------------------------------------------------------
  void OnControllersChanged(bool ARemoved, const std::shared_ptr<IQuelvarController>& AController);
  void OnStateChange(const TStateChangeArgs& AArgs);
  void OnFileOpen(const TFileOpenArgs& AArgs);
  void OnFileClose(TFileCloseArgs& AArgs);
  void OnValidate(const TValidateArgs& AArgs);
  void OnEditorActivate(TFXmlEditor* AEditor);
  void OnEditorClose(TFXmlEditor* AEditor);
  void UpdateMenuState();
  // The window's caption, and the files' captions in their tabs.
  void AtualizarTitulo();
  void AtualizarTextosAbas();
  void AtualizarAreaAbrir();
  void ExibirPaineis(bool AExibir);
  // Shares the side between the gallery and the inspector, so that the gallery shows every open file.
  void DividirPaineis();

  // ---- gallery and inspector ---------------------------------------------------------------------------
  QListWidgetItem* AddGalleryItem(const std::string& AFileName);
  void RenameGalleryItem(const std::string& AOldName, const std::string& ANewName);
  void RemoveGalleryItem(QListWidgetItem* AItem);
  void SetGalleryIcon(QListWidgetItem* AItem, TCodigoEstadoArquivo ACodigo);
  void ShowFileInfo(const std::string& AFileName);
  void ShowTissInformations(const vexo::tiss::TInformationGroups* AGroups);
  void AjustarColunasInspector();

  // Runs a command, showing what it raises through the application's error display.
  void Executar(const std::function<void()>& ACommand);
  // What the user chose in the crash dialog: closing (and restarting) go by the window's normal close,
  // once the handler that met the exception is over.
  void TratarEscolhaErro(TEscolhaErro AEscolha);
  void OferecerRelatorioPendente();

  TAmbientePrincipal FAmbiente;
  std::shared_ptr<IDialogs> FDialogs;
  std::shared_ptr<IJanelasServicos> FJanelas;
  std::unique_ptr<TControllerManager> FControllers;
  TComponentes FControllerComponents;
  // The ids of the window's five observers on each registered controller.
  std::map<IQuelvarController*, std::array<TObserverId, 5>> FObservadores;
  TObserverId FControllersProc = 0;
  TFormEventProc FXmlEditorOnActivateProc;
  TFormEventProc FXmlEditorOnFormCloseProc;
  TMainMenuController FMenuController;
  TExibirErro FExibirErroAnterior;
  std::unique_ptr<QTranslator> FTranslator;
  bool FMostrado = false;
  bool FDestruindo = false;
  QPointer<TMensagensJobRunner> FJobRunnerMensagens;
  QPointer<TVerificadorAtualizacao> FVerificadorInicio;
  QPointer<TVerificadorAtualizacao> FVerificadorManual;
  QSystemTrayIcon* FTrayIcon = nullptr;
  QString FAvisoMensagens;  // the notice the status bar shows, while it does
  bool FAtualizacaoAberta = false;
  std::optional<TCrashReport> FRelatorioPendente;

  QMdiArea* FMdiArea = nullptr;
  TAreaAbrir* FAreaAbrir = nullptr;
  TPainelDock* FPainelArquivos = nullptr;
  TPainelDock* FPainelTiss = nullptr;
  QListWidget* FGaleria = nullptr;
  QTreeWidget* FInspector = nullptr;
  QMenu* FMenuArquivo = nullptr;
  QMenu* FMenuConfiguracoes = nullptr;
  QMenu* FMenuLocalizar = nullptr;
  QMenu* FMenuVisualizar = nullptr;
  QMenu* FMenuJanela = nullptr;
  QMenu* FMenuAjuda = nullptr;
  QToolBar* FBarraFerramentas = nullptr;
  QToolButton* FBotaoMensagens = nullptr;
  QLabel* FPainelAviso = nullptr;
  QLabel* FPainelSite = nullptr;
  QLabel* FPainelVersao = nullptr;

  QAction* FActAbrir = nullptr;
  QAction* FActSalvar = nullptr;
  QAction* FActSalvarComo = nullptr;
  QAction* FActSalvarTodos = nullptr;
  QAction* FActFechar = nullptr;
  QAction* FActFecharTodos = nullptr;
  QAction* FActSair = nullptr;
  QAction* FActValidacoes = nullptr;
  QAction* FActProxy = nullptr;
  QAction* FActLocalizar = nullptr;
  QAction* FActArquivosAbertos = nullptr;
  QAction* FActAtualizacoes = nullptr;
  QAction* FAct1280x720 = nullptr;
  QAction* FTbAbrir = nullptr;
  QAction* FTbSalvar = nullptr;
  QAction* FTbSalvarTodos = nullptr;
  QAction* FTbFechar = nullptr;
  QAction* FTbFecharTodos = nullptr;
  QAction* FTbLocalizar = nullptr;
  QAction* FTbValidar = nullptr;
  QAction* FTbFormatar = nullptr;
  QAction* FTbConverter = nullptr;
  QAction* FTbAtualizacoes = nullptr;
  QAction* FTbMensagens = nullptr;
  QAction* FSeparadorMensagens = nullptr;
};

}  // namespace quelvar
