/*
 * Drives the application's main window, TFPrincipal, through its menu and toolbar actions,
 * OpenFiles, CloseAll, close, drag and drop, and clicks on the gallery and inspector, then checks
 * what the window shows. Each test copies fixture files into files_ so that ReadRaw can later
 * compare them with the fixture and tell whether anything was written. dialogs_ is scripted: a
 * test pushes the answers first (file lists for the open dialog, names for save, yes/no/cancel
 * replies), then triggers the action, and then reads what was asked or shown. Closes and drops
 * finish only once events run, so many checks come after Settle or processEvents.
 */
#include "app/gui/principal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDate>
#include <QDockWidget>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/config.h"
#include "app/core/constantes.h"
#include "app/core/exceptions.h"
#include "app/core/funcoes.h"
#include "principal_fixture.h"

namespace quelvar {
namespace {

namespace fs = std::filesystem;
using test::Fixture;
using test::ReadRaw;

// Fixture paths used through Fixture and CopyFixture. The gallery test pairs kValido with
// ceValido, kDoisErros with ceErros and kAdvertencia with ceAdvertencias after the validation that
// runs on open.
const char* const kValido = "app/lote_sp_sadt_valido_3_00_01.xml";
const char* const kDoisErros = "validation/lote_spsadt_dois_erros_3_00_01.xml";
const char* const kAdvertencia = "app/lote_consulta_hash_utf8_3_05_00.xml";
// Four lines, so it is shown as it is; not well formed.
const char* const kMalFormado = "<?xml version=\"1.0\"?>\n<ans:mensagemTISS>\n<ans:cabecalho>\n</ans:mensagemTISS>\n";

// Adds small readers over the window held in principal_, so each test can compare what is on
// screen as plain strings and codes.
class Principal : public test::PrincipalTest {
protected:
  // Turns actions into a vector of texts, with "-" for each separator, so a whole menu or toolbar
  // layout compares in one EXPECT_EQ. For example, the Arquivo menu ends with "-", "Sair".
  std::vector<std::string> Captions(const QList<QAction*>& acoes) const {
    std::vector<std::string> captions;
    for (QAction* acao : acoes) captions.push_back(acao->isSeparator() ? "-" : acao->text().toStdString());
    return captions;
  }
  // A drag that enters the widget and drops there.
  static void Soltar(QWidget* alvo, const QMimeData* dados) {
    // The same point is used for both events, so the drop lands where the enter was offered.
    const QPoint ponto(20, 20);
    // The enter is sent before the drop, as in a real drag, so a widget that decides in
    // dragEnterEvent whether to take the data sees that event first.
    QDragEnterEvent entrar(ponto, Qt::CopyAction, dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(alvo, &entrar);
    QDropEvent soltar(QPointF(ponto), Qt::CopyAction, dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(alvo, &soltar);
  }
  // Reads the state code stored on the gallery item under kRoleCodigoEstado. If no item has that
  // path it returns -99, so a comparison with any real state code fails instead of dereferencing
  // null.
  int Codigo(const std::string& path) const {
    QListWidgetItem* item = principal_->GalleryItemByFileName(path);
    return item ? item->data(TFPrincipal::kRoleCodigoEstado).toInt() : -99;
  }
  // Reads the value column (1) of row linha under top-level group grupo. No bounds are checked, so
  // callers must make sure the rows exist, as the test that asserts three children does.
  std::string Inspector(int grupo, int linha) const {
    return principal_->Inspector()->topLevelItem(grupo)->child(linha)->text(1).toStdString();
  }
};

// ---- the empty window ----------------------------------------------------------------------------------

TEST_F(Principal, StartsEmptyWithTheDropZoneAndTheMenusInTheirOrder) {
  // With nothing open the title has no "[file]" part; later tests compare it with forms like
  // "Quelvar TISS - [b.xml]".
  EXPECT_EQ(Titulo(), "Quelvar TISS");
  ASSERT_NE(principal_->AreaAbrir(), nullptr);
  EXPECT_TRUE(principal_->AreaAbrir()->isVisible());
  // Labels with empty text are skipped, so the picture label of the drop zone does not add an
  // entry and only the two texts remain.
  std::vector<std::string> textos;
  for (QLabel* label : principal_->AreaAbrir()->findChildren<QLabel*>())
    if (!label->text().isEmpty()) textos.push_back(label->text().toStdString());
  EXPECT_EQ(textos, (std::vector<std::string>{
                        "Clique aqui ou arraste os arquivos nessa área para abri-los.",
                        "Para carregar um ou vários arquivos XML, basta clicar aqui ou arrasta-los para essa área. "
                        "Você também pode usar o menu principal (Arquivo->Abrir) ou o botão correspondente na barra "
                        "de ferramentas."}));
  // Both docks stay hidden until a file opens. Only the open-files dock may be closed by the user;
  // the TISS file dock has no close button.
  EXPECT_FALSE(principal_->PainelArquivosAbertos()->isVisible());
  EXPECT_FALSE(principal_->PainelArquivoTiss()->isVisible());
  EXPECT_EQ(principal_->PainelArquivosAbertos()->windowTitle(), "Arquivos Abertos");
  EXPECT_EQ(principal_->PainelArquivoTiss()->windowTitle(), "Arquivo TISS");
  EXPECT_TRUE(principal_->PainelArquivosAbertos()->features().testFlag(QDockWidget::DockWidgetClosable));
  EXPECT_FALSE(principal_->PainelArquivoTiss()->features().testFlag(QDockWidget::DockWidgetClosable));

  // Names and visibility are collected in parallel, so position i in both vectors is the same
  // menu. Localizar, Visualizar and Janela are hidden while no file is open.
  std::vector<std::string> menus;
  std::vector<bool> visiveis;
  for (QAction* menu : principal_->menuBar()->actions()) {
    menus.push_back(menu->text().toStdString());
    visiveis.push_back(menu->isVisible());
  }
  EXPECT_EQ(menus, (std::vector<std::string>{"&Arquivo", "Configurações", "Localizar", "Visualizar", "Janela", "&Ajuda"}));
  EXPECT_EQ(visiveis, (std::vector<bool>{true, true, false, false, false, true}));
  EXPECT_EQ(Captions(Menu("mnuArquivo")->actions()),
            (std::vector<std::string>{"Abrir...", "Salvar", "Salvar como...", "Salvar todos", "Fechar", "Fechar todos",
                                      "-", "Sair"}));
  EXPECT_EQ(Captions(Menu("mnuConfiguracoes")->actions()), (std::vector<std::string>{"Validações...", "Proxy..."}));
  EXPECT_EQ(Captions(Menu("mnuLocalizar")->actions()), (std::vector<std::string>{"Localizar..."}));
  EXPECT_EQ(Captions(Menu("mnuVisualizar")->actions()), (std::vector<std::string>{"Arquivos Abertos"}));
  EXPECT_TRUE(Menu("mnuJanela")->actions().isEmpty());
  EXPECT_EQ(Captions(Menu("mnuAjuda")->actions()),
            (std::vector<std::string>{"Verificar se há atualizações...", "1280x720"}));
  // The size item sits in the help menu but is hidden; the settings test triggers it and checks
  // the resulting window size.
  EXPECT_FALSE(Acao("act1280x720")->isVisible());
  EXPECT_TRUE(Acao("actArquivosAbertos")->isCheckable());
  EXPECT_TRUE(Acao("actArquivosAbertos")->isChecked());
  EXPECT_EQ(Acao("actSalvar")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  EXPECT_EQ(Acao("actLocalizar")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
  // Every action that needs an open file is disabled at start, while the actions that work without
  // one stay enabled.
  for (const char* name : {"actSalvar", "actSalvarComo", "actSalvarTodos", "actFechar", "actFecharTodos"})
    EXPECT_FALSE(Acao(name)->isEnabled()) << name;
  for (const char* name : {"actAbrir", "actSair", "actValidacoes", "actProxy", "actAtualizacoes"})
    EXPECT_TRUE(Acao(name)->isEnabled()) << name;

  auto* barra = principal_->findChild<QToolBar*>(QStringLiteral("tbPrincipal"));
  ASSERT_NE(barra, nullptr);
  const QList<QAction*> botoes = barra->actions();
  // Counting from 0, the entries are Abrir at 0 through Localizar at 5, then a separator at 6, the
  // three XML tools at 7 to 9, a separator at 10, updates at 11, a separator at 12, and a last
  // button with empty text at 13.
  EXPECT_EQ(Captions(botoes), (std::vector<std::string>{"Abrir", "Salvar", "Salvar todos", "Fechar", "Fechar todos",
                                                        "Localizar...", "-", "Validar XML", "Formatar XML",
                                                        "Converter Versão", "-", "Verificar se há atualizações", "-",
                                                        ""}));
  // Every button with text uses that text as its tooltip. Separators and the text-less last button
  // are skipped because they have no text to compare.
  for (QAction* botao : botoes) {
    if (botao->isSeparator() || botao->text().isEmpty()) continue;
    EXPECT_EQ(botao->toolTip(), botao->text());
  }
  EXPECT_FALSE(Acao("tbFecharTodos")->isVisible());
  EXPECT_FALSE(Acao("tbLocalizar")->isVisible());
  EXPECT_FALSE(Acao("tbMensagens")->isVisible());  // no service host, and no separator before it
  // Index 12 is the separator just before the last button, so it is hidden together with
  // tbMensagens.
  EXPECT_FALSE(botoes.at(12)->isVisible());
  for (const char* name : {"tbSalvar", "tbSalvarTodos", "tbFechar", "tbValidar", "tbFormatar", "tbConverter"})
    EXPECT_FALSE(Acao(name)->isEnabled()) << name;

  // The version label must be exactly "Versão: " followed by three dot-separated numbers, anchored
  // at both ends.
  EXPECT_TRUE(principal_->PainelVersao()->text().contains(QRegularExpression(QStringLiteral("^Versão: \\d+\\.\\d+\\.\\d+$"))));
  // The expected year is taken from the clock when the test runs, so this check keeps passing as
  // years change.
  EXPECT_TRUE(principal_->PainelAviso()->text().contains(QString::number(QDate::currentDate().year())));
  EXPECT_TRUE(principal_->PainelSite()->text().isEmpty());
}

TEST_F(Principal, StartingWritesTheSettingsExtractsTheSchemasAndSetsUpTheLocalDatabase) {
  // After start-up the default settings enable more than a hundred validations. ConfigPath must
  // also exist, which shows the settings were written to disk.
  const std::vector<std::string> enabled = TConfig::GetEnabledValidations();
  EXPECT_GT(enabled.size(), 100u);
  EXPECT_TRUE(fs::exists(ConfigPath()));
  // One schema file stands for the extracted set; its presence shows that the extraction ran at
  // start.
  EXPECT_TRUE(fs::exists(fs::path(TConstantes::SchemaTissDirectory()) / "tissV3_00_01.xsd"));
  EXPECT_TRUE(fs::exists(TConstantes::LocalDatabaseFileName()));
}

// ---- opening and closing -------------------------------------------------------------------------------

TEST_F(Principal, AStartWithoutADataFolderSaysWhichFolderCouldNotBeMadeAndWhy) {
  // The window the fixture built is destroyed first, so that Criar runs the whole start-up again.
  // Settle lets any deferred deletions finish before the folder is replaced.
  delete principal_.data();
  Settle();
  fs::remove_all(root_ / "BrevinorTISS");
  // A file where the program's folder should go: the folder cannot be made.
  const fs::path pasta = root_ / "BrevinorTISS";
  // A plain file takes the name the data folder needs, so creating QuelvarTISS beneath it must
  // fail.
  test::WriteRaw(pasta, "x");
  ASSERT_TRUE(fs::is_regular_file(pasta));
  try {
    // Criar must throw here; reaching the next line means start-up succeeded, and that is reported
    // as a failure.
    Criar();
    ADD_FAILURE() << "started";
  } catch (const std::exception& e) {
    // The message names the config file it could not write, then the folder that could not be
    // made, then the cause: its parent is not a folder.
    const std::string config = (pasta / "QuelvarTISS" / "config.json").string();
    EXPECT_EQ(std::string(e.what()), "Não foi possível gravar o arquivo \"" + config + "\": a pasta \"" +
                                         (pasta / "QuelvarTISS").string() + "\" não pôde ser criada, pois \"" +
                                         pasta.string() + "\" não é uma pasta.");
  }
}

TEST_F(Principal, MenusToolbarAndDocksFollowTheFilesAsTheyOpenAndClose) {
  const std::string a = CopyFixture(kValido, "a.xml");
  const std::string b = CopyFixture(kValido, "b.xml");
  // One queued answer for the open dialog: both files, picked together.
  dialogs_->abrir.push_back({a, b});
  Acao("actAbrir")->trigger();
  ASSERT_EQ(dialogs_->abrirPedidos.size(), 1u);
  // The dialog filter takes three extensions, in the form "description|patterns" with the patterns
  // separated by semicolons.
  EXPECT_EQ(dialogs_->abrirPedidos[0].Filtro, "Arquivos TISS|*.xml;*.xte;*.xtr");
  ASSERT_EQ(Abertos(), 2);
  EXPECT_TRUE(dialogs_->Texts(TMsgDlgType::mtError).empty());
  // Every file opened this way is validated right after it opens, so each controller carries
  // sfValidado.
  for (TFXmlEditor* editor : principal_->Editores())
    EXPECT_TRUE(editor->QuelvarController()->FileStateFlags().Contains(sfValidado));

  EXPECT_FALSE(principal_->AreaAbrir()->isVisible());
  EXPECT_TRUE(principal_->PainelArquivosAbertos()->isVisible());
  EXPECT_TRUE(principal_->PainelArquivoTiss()->isVisible());
  EXPECT_TRUE(Menu("mnuJanela")->menuAction()->isVisible());
  // Entries are numbered in order of opening, and only the active one is checked; the last file
  // opened becomes active.
  EXPECT_EQ(JanelaCaptions(), (std::vector<std::string>{"1. a.xml", "2. b.xml"}));
  EXPECT_EQ(JanelaMarcadas(), (std::vector<std::string>{"2. b.xml"}));
  EXPECT_EQ(Titulo(), "Quelvar TISS - [b.xml]");
  // Nothing is modified yet, so both save actions are off, while save-as, close and the tools are
  // on.
  EXPECT_FALSE(Acao("actSalvar")->isEnabled());
  EXPECT_FALSE(Acao("actSalvarTodos")->isEnabled());
  for (const char* name :
       {"actSalvarComo", "actFechar", "actFecharTodos", "tbFechar", "tbValidar", "tbFormatar", "tbConverter"})
    EXPECT_TRUE(Acao(name)->isEnabled()) << name;
  EXPECT_TRUE(Menu("mnuLocalizar")->menuAction()->isVisible());
  EXPECT_TRUE(Menu("mnuVisualizar")->menuAction()->isVisible());
  EXPECT_TRUE(Acao("tbLocalizar")->isVisible());
  // Each subwindow must carry an icon, which is never null.
  for (QMdiSubWindow* sub : principal_->AreaMdi()->subWindowList()) EXPECT_FALSE(sub->windowIcon().isNull());

  // Typing into the active file enables saving it; the caption carries the mark.
  TFXmlEditor* editorA = principal_->EditorByFileName(a);
  TFXmlEditor* editorB = principal_->EditorByFileName(b);
  ASSERT_EQ(principal_->ActiveEditor(), editorB);
  // Typing a single space is enough to mark b as modified. That enables Salvar on the menu and the
  // toolbar, and adds "*" to the title.
  Digitar(editorB, QStringLiteral(" "));
  EXPECT_TRUE(Acao("actSalvar")->isEnabled());
  EXPECT_TRUE(Acao("tbSalvar")->isEnabled());
  EXPECT_TRUE(Acao("actSalvarTodos")->isEnabled());
  EXPECT_EQ(Titulo(), "Quelvar TISS - [b.xml*]");

  // The other tab: its file is not modified, but one file still is.
  Ativar(editorA);
  EXPECT_EQ(principal_->ActiveEditor(), editorA);
  EXPECT_EQ(JanelaMarcadas(), (std::vector<std::string>{"1. a.xml"}));
  EXPECT_FALSE(Acao("actSalvar")->isEnabled());
  EXPECT_TRUE(Acao("actSalvarTodos")->isEnabled());
  EXPECT_EQ(Titulo(), "Quelvar TISS - [a.xml]");

  // "Fechar" closes the active one without a question; the other is renumbered.
  Acao("actFechar")->trigger();
  Settle();
  EXPECT_EQ(Abertos(), 1);
  EXPECT_EQ(principal_->Galeria()->count(), 1);
  EXPECT_EQ(JanelaCaptions(), (std::vector<std::string>{"1. b.xml"}));
  EXPECT_TRUE(dialogs_->questions.empty());

  // "Fechar todos" asks about the modified one.
  dialogs_->simNaoCancelar.push_back(TResposta::rNao);
  Acao("actFecharTodos")->trigger();
  Settle();
  EXPECT_EQ(dialogs_->questions, (std::vector<std::string>{"Salvar|Salvar arquivo \"b.xml\"?"}));
  // Once the last file is gone, the window returns to its empty state: drop zone shown, docks and
  // the window menu hidden, file actions off.
  EXPECT_EQ(Abertos(), 0);
  EXPECT_EQ(SubJanelas(), 0);
  EXPECT_EQ(principal_->Galeria()->count(), 0);
  EXPECT_FALSE(Menu("mnuJanela")->menuAction()->isVisible());
  EXPECT_FALSE(principal_->PainelArquivosAbertos()->isVisible());
  EXPECT_FALSE(principal_->PainelArquivoTiss()->isVisible());
  EXPECT_TRUE(principal_->AreaAbrir()->isVisible());
  EXPECT_EQ(Titulo(), "Quelvar TISS");
  for (const char* name :
       {"actSalvar", "actSalvarComo", "actSalvarTodos", "actFechar", "actFecharTodos", "tbValidar", "tbConverter"})
    EXPECT_FALSE(Acao(name)->isEnabled()) << name;
  EXPECT_FALSE(Menu("mnuLocalizar")->menuAction()->isVisible());
  // Answering "no" discards the typed space, so b on disk still matches the fixture byte for byte.
  EXPECT_EQ(ReadRaw(b), ReadRaw(Fixture(kValido)));
}

TEST_F(Principal, WindowMenuRenumbersAfterARemovalAndNeverReusesATag) {
  const std::string a = CopyFixture(kValido, "a.xml");
  const std::string b = CopyFixture(kValido, "b.xml");
  const std::string c = CopyFixture(kValido, "c.xml");
  // OpenFiles bypasses the dialog; files open in the order given.
  principal_->OpenFiles({a, b, c});
  TMainMenuController& menu = principal_->MenuController();
  // Tags follow the order of opening: 5646, 5647, 5648.
  EXPECT_EQ(menu.TagDe(principal_->EditorByFileName(a)), 5646);
  EXPECT_EQ(menu.TagDe(principal_->EditorByFileName(b)), 5647);
  EXPECT_EQ(menu.TagDe(principal_->EditorByFileName(c)), 5648);

  Ativar(principal_->EditorByFileName(b));
  Acao("actFechar")->trigger();
  Settle();
  // After b closes, captions are renumbered by position (c goes from 3 to 2), but the tags remain
  // unchanged.
  EXPECT_EQ(JanelaCaptions(), (std::vector<std::string>{"1. a.xml", "2. c.xml"}));

  const std::string d = CopyFixture(kValido, "d.xml");
  principal_->OpenFiles({d});
  EXPECT_EQ(JanelaCaptions(), (std::vector<std::string>{"1. a.xml", "2. c.xml", "3. d.xml"}));
  // d gets 5649, the next new tag, and not 5647 that b left free, so a tag is not the same as a
  // position in the menu.
  EXPECT_EQ(menu.TagDe(principal_->EditorByFileName(d)), 5649);
  EXPECT_EQ(JanelaMarcadas(), (std::vector<std::string>{"3. d.xml"}));

  // An entry brings its file to the front.
  principal_->MenuJanela()->actions().at(0)->trigger();
  QApplication::processEvents();
  EXPECT_EQ(principal_->ActiveEditor(), principal_->EditorByFileName(a));
  EXPECT_EQ(JanelaMarcadas(), (std::vector<std::string>{"1. a.xml"}));
  // FormBringToFront takes a file name and makes that file's editor active.
  menu.FormBringToFront(c);
  QApplication::processEvents();
  EXPECT_EQ(principal_->ActiveEditor(), principal_->EditorByFileName(c));
}

TEST_F(Principal, TheGalleryShowsEachFileWithThePictureOfItsLastRun) {
  struct Case {
    std::string path;
    int codigo;
  };
  // Each case pairs a file with the state code its gallery item should show after the validation
  // on open. The malformed file is written from the inline text instead of a fixture.
  const Case cases[] = {
      {CopyFixture(kValido, "valido.xml"), ceValido},
      {CopyFixture(kDoisErros, "erros.xml"), ceErros},
      {Write("malformado.xml", kMalFormado), ceMalFormado},
      {CopyFixture(kAdvertencia, "advertencia.xml"), ceAdvertencias},
  };
  std::vector<std::string> nomes;
  for (const auto& c : cases) nomes.push_back(c.path);
  principal_->OpenFiles(nomes);
  ASSERT_EQ(principal_->Galeria()->count(), 4);
  for (const auto& c : cases) {
    EXPECT_EQ(Codigo(c.path), c.codigo) << c.path;
    QListWidgetItem* item = principal_->GalleryItemByFileName(c.path);
    // The item text is the bare file name, the tooltip is the full path, and the description role
    // must match DescricaoGaleria for that path.
    EXPECT_EQ(item->text().toStdString(), fs::path(c.path).filename().string());
    EXPECT_EQ(item->toolTip().toStdString(), c.path);
    EXPECT_EQ(item->data(TFPrincipal::kRoleDescricao).toString().toStdString(), DescricaoGaleria(c.path));
    EXPECT_FALSE(item->icon().isNull());
  }

  // While a run is under way the file shows the picture of a file being validated.
  const std::string valido = cases[0].path;
  TFXmlEditor* editor = principal_->EditorByFileName(valido);
  std::vector<int> durante;
  // The handler records the item's code each time the flags include sfValidando. A vector holding
  // exactly one ceValidando means one such change, and at that moment the picture showed
  // validation under way.
  editor->QuelvarController()->Events().OnStateChange().Attach([&](TStateChangeArgs& args) {
    if (args.FileStateFlags().Contains(sfValidando)) durante.push_back(Codigo(valido));
  });
  // tbValidar works on the active editor, so the valid file is activated first.
  Ativar(editor);
  Acao("tbValidar")->trigger();
  EXPECT_EQ(durante, (std::vector<int>{ceValidando}));
  // Once the run ends, the item goes back to the code of its result.
  EXPECT_EQ(Codigo(valido), ceValido);

  // A click on an item brings its editor to the front.
  QListWidgetItem* erros = principal_->GalleryItemByFileName(cases[1].path);
  // The click is made at the centre of the item's rectangle in viewport coordinates, which is why
  // it goes to the viewport and not to the list.
  const QRect area = principal_->Galeria()->visualItemRect(erros);
  QTest::mouseClick(principal_->Galeria()->viewport(), Qt::LeftButton, {}, area.center());
  EXPECT_EQ(principal_->ActiveEditor(), principal_->EditorByFileName(cases[1].path));
}

TEST_F(Principal, TheGalleryMarksTheFileOnShowAndHasRoomForEveryFile) {
  std::vector<std::string> nomes;
  // Long names would overflow a narrow list if the items were not fitted to its width.
  for (const char* nome : {"a.xml", "b.xml", "c.xml", "d.xml", "e.xml", "f.xml"})
    nomes.push_back(CopyFixture(kValido, std::string("um nome de arquivo bem comprido ") + nome));
  principal_->OpenFiles(nomes);
  QApplication::processEvents();
  QListWidget* galeria = principal_->Galeria();
  ASSERT_EQ(galeria->count(), 6);
  // The file on show is the one marked, whichever way it came to the front.
  EXPECT_EQ(galeria->selectedItems(), QList<QListWidgetItem*>{principal_->GalleryItemByFileName(nomes[5])});
  // Activation in an order that is not sequential shows that the selection follows whichever
  // editor comes to the front, not the order of opening.
  for (const std::string& nome : {nomes[2], nomes[0], nomes[4]}) {
    Ativar(principal_->EditorByFileName(nome));
    EXPECT_EQ(galeria->currentItem(), principal_->GalleryItemByFileName(nome)) << nome;
    EXPECT_EQ(galeria->selectedItems(), QList<QListWidgetItem*>{principal_->GalleryItemByFileName(nome)}) << nome;
  }
  // Nothing is wider than the list, and every file is in sight without scrolling.
  EXPECT_FALSE(galeria->horizontalScrollBar()->isVisible());
  EXPECT_EQ(galeria->horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(galeria->verticalScrollBar()->maximum(), 0);
  for (int i = 0; i < galeria->count(); ++i) {
    const QRect area = galeria->visualItemRect(galeria->item(i));
    EXPECT_LE(area.right(), galeria->viewport()->width()) << i;
    EXPECT_LE(area.bottom(), galeria->viewport()->height()) << i;
  }
  // The inspector keeps the rest of the side.
  EXPECT_GT(principal_->Inspector()->height(), galeria->height() / 2);
}

TEST_F(Principal, TheInspectorShowsTheActiveFilesFactsAndItsInformationGroups) {
  const std::string a = CopyFixture(kValido, "a.xml");
  const std::string b = CopyFixture(kAdvertencia, "b.xml");
  principal_->OpenFiles({a, b});
  QTreeWidget* inspector = principal_->Inspector();
  ASSERT_GE(inspector->topLevelItemCount(), 2);
  // Group 0 is always the general facts, with three fixed rows; the remaining top-level items are
  // the active file's own groups.
  QTreeWidgetItem* gerais = inspector->topLevelItem(0);
  EXPECT_EQ(gerais->text(0), "Informações Gerais");
  ASSERT_EQ(gerais->childCount(), 3);
  EXPECT_EQ(gerais->child(0)->text(0), "Nome");
  EXPECT_EQ(gerais->child(1)->text(0), "Endereço");
  EXPECT_EQ(gerais->child(2)->text(0), "Tamanho");
  EXPECT_EQ(Inspector(0, 0), "b.xml");
  // Endereço is the file's folder with a trailing "/".
  EXPECT_EQ(Inspector(0, 1), files_.string() + "/");
  // The size is compared with the string TFuncoes::GetTamanhoArquivo returns for the same file.
  EXPECT_EQ(Inspector(0, 2), TFuncoes::GetTamanhoArquivo(b));

  // Names of the editor's information groups, in the order the editor holds them.
  const auto grupos = [&](TFXmlEditor* editor) {
    std::vector<std::string> nomes;
    for (const auto& grupo : *editor->ArquivoTissInformations()) nomes.push_back(grupo->Name());
    return nomes;
  };
  // Starts at 1 to skip the general group, so the result lines up with the output of the grupos
  // lambda.
  const auto noInspector = [&] {
    std::vector<std::string> nomes;
    for (int i = 1; i < inspector->topLevelItemCount(); ++i) nomes.push_back(inspector->topLevelItem(i)->text(0).toStdString());
    return nomes;
  };
  TFXmlEditor* editorA = principal_->EditorByFileName(a);
  TFXmlEditor* editorB = principal_->EditorByFileName(b);
  // b was opened last, so it is active and the inspector shows its groups.
  EXPECT_EQ(noInspector(), grupos(editorB));
  const auto& primeiro = editorB->ArquivoTissInformations()->front();
  ASSERT_FALSE(primeiro->Values().empty());
  // Rows of a group show a value's Description in column 0 and its Value in column 1.
  EXPECT_EQ(inspector->topLevelItem(1)->child(0)->text(0).toStdString(), primeiro->Values().front()->Description());
  EXPECT_EQ(inspector->topLevelItem(1)->child(0)->text(1).toStdString(), primeiro->Values().front()->Value());

  Ativar(editorA);
  EXPECT_EQ(Inspector(0, 0), "a.xml");
  EXPECT_EQ(noInspector(), grupos(editorA));

  // Read only: keys do nothing.
  inspector->setCurrentItem(gerais->child(0));
  QTest::keyClick(inspector, Qt::Key_Down);
  EXPECT_EQ(inspector->currentItem(), gerais->child(0));
}

TEST_F(Principal, AnAmpersandInAFileNameShowsAsItIsInItsTabAndCaptions) {
  // The name mixes "&" with accented letters, so the test also covers non-ASCII text in tabs and
  // captions.
  const std::string a = CopyFixture(kValido, "A&B março ção.xml");
  const std::string b = CopyFixture(kValido, "b.xml");
  principal_->OpenFiles({a, b});
  // Only a direct child of the MDI area is taken, so a tab bar deeper in the widget tree is not
  // picked up by mistake.
  auto* abas = principal_->AreaMdi()->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_NE(abas, nullptr);
  ASSERT_EQ(abas->count(), 2);
  // A tab takes "&" for the mark of a shortcut key: "&&" is how it shows one.
  EXPECT_EQ(abas->tabText(0).toStdString(), "A&&B março ção.xml");
  EXPECT_EQ(abas->tabText(1).toStdString(), "b.xml");
  EXPECT_EQ(JanelaCaptions(), (std::vector<std::string>{"1. A&&B março ção.xml", "2. b.xml"}));
  Ativar(principal_->EditorByFileName(a));
  // Title and gallery do not treat "&" as a shortcut mark, so there the name appears with a single
  // "&".
  EXPECT_EQ(Titulo(), "Quelvar TISS - [A&B março ção.xml]");
  EXPECT_EQ(principal_->GalleryItemByFileName(a)->text().toStdString(), "A&B março ção.xml");
  // The caption of a modified file too.
  Digitar(principal_->EditorByFileName(a), QStringLiteral(" "));
  EXPECT_EQ(abas->tabText(0).toStdString(), "A&&B março ção.xml*");
  EXPECT_EQ(Titulo(), "Quelvar TISS - [A&B março ção.xml*]");
  Ativar(principal_->EditorByFileName(b));
  // The tab of a modified file keeps both the doubled "&" and the "*" after another file becomes
  // active.
  EXPECT_EQ(abas->tabText(0).toStdString(), "A&&B março ção.xml*");
}

TEST_F(Principal, CloseAllAsksEachModifiedFileFromTheLastAndStopsWhereTheUserCancels) {
  struct Case {
    const char* what;
    // Answers are consumed in the order of the questions, and b, opened last, is asked first.
    TResposta b;  // asked first: the last one opened
    TResposta a;
    std::vector<std::string> ficam;
    bool bGravado;
  };
  // In each case the answers go to b and then a. A "cancel" keeps that file open, a "no" closes it
  // unsaved, and a "yes" writes it and closes it.
  const Case cases[] = {
      {"cancel the last", TResposta::rCancelar, TResposta::rNao, {"b.xml"}, false},
      {"save the last, drop the first", TResposta::rSim, TResposta::rNao, {}, true},
      {"drop the last, cancel the first", TResposta::rNao, TResposta::rCancelar, {"a.xml"}, false},
  };
  for (const auto& c : cases) {
    const std::string a = CopyFixture(kValido, "a.xml");
    const std::string b = CopyFixture(kValido, "b.xml");
    principal_->OpenFiles({a, b});
    // Both files are modified, so CloseAll has a question for each.
    for (TFXmlEditor* editor : principal_->Editores()) Digitar(editor, QStringLiteral("<!-- x -->"));
    dialogs_->questions.clear();
    dialogs_->simNaoCancelar = {c.b, c.a};
    principal_->CloseAll();
    Settle();
    // Both questions are expected in every case, even after a "cancel". For example, in the first
    // case b is cancelled and stays open, and a, answered "no", still closes.
    EXPECT_EQ(dialogs_->questions, (std::vector<std::string>{"Salvar|Salvar arquivo \"b.xml\"?",
                                                             "Salvar|Salvar arquivo \"a.xml\"?"}))
        << c.what;
    std::vector<std::string> ficam;
    for (TFXmlEditor* editor : principal_->Editores()) ficam.push_back(NomeSemPasta(editor->NomeArquivo()));
    EXPECT_EQ(ficam, c.ficam) << c.what;
    EXPECT_EQ(Abertos(), static_cast<int>(c.ficam.size())) << c.what;
    EXPECT_EQ(SubJanelas(), static_cast<int>(c.ficam.size())) << c.what;
    // b on disk differs from the fixture only when it was answered "yes".
    EXPECT_EQ(ReadRaw(b) != ReadRaw(Fixture(kValido)), c.bGravado) << c.what;
    EXPECT_EQ(ReadRaw(a), ReadRaw(Fixture(kValido))) << c.what;
    // What is left is closed without its changes.
    dialogs_->simNaoCancelar = {TResposta::rNao};
    principal_->CloseAll();
    Settle();
    ASSERT_EQ(Abertos(), 0) << c.what;
  }
}

TEST_F(Principal, TheWindowStaysOpenWhileAnEditorRefusesToCloseOrAFileIsValidating) {
  const std::string a = CopyFixture(kValido, "a.xml");
  principal_->OpenFiles({a});
  TFXmlEditor* editor = principal_->EditorByFileName(a);
  Digitar(editor, QStringLiteral(" "));
  // The "cancel" answer to the save question makes close() return false and leaves the window
  // visible with the file open.
  dialogs_->simNaoCancelar.push_back(TResposta::rCancelar);
  EXPECT_FALSE(principal_->close());
  Settle();
  EXPECT_TRUE(principal_->isVisible());
  EXPECT_EQ(Abertos(), 1);

  // Closing while the file validates does nothing and asks nothing.
  bool fechou = true;
  const size_t perguntas = dialogs_->questions.size();
  editor->QuelvarController()->Events().OnStateChange().Attach([&](TStateChangeArgs& args) {
    // close() is called from inside the state-change handler while sfValidando is set, which means
    // the validation is still running.
    if (args.FileStateFlags().Contains(sfValidando)) fechou = principal_->close();
  });
  principal_->ValidateActive();
  Settle();
  EXPECT_FALSE(fechou);
  // The refused close asks nothing; the number of questions is the same as before the validation.
  EXPECT_EQ(dialogs_->questions.size(), perguntas);
  EXPECT_EQ(Abertos(), 1);

  // Validation is over now; a "no" lets the close go through and discards the typed space.
  dialogs_->simNaoCancelar.push_back(TResposta::rNao);
  EXPECT_TRUE(principal_->close());
  Settle();
  EXPECT_EQ(Abertos(), 0);
}

TEST_F(Principal, AFailedOpenLeavesNothingBehindAndNamesTheFilesNotOpened) {
  const std::string a = CopyFixture(kValido, "a.xml");
  // Two bad entries: a path that does not exist and a folder named like an XML file.
  const std::string faltando = (files_ / "faltando.xml").string();
  const std::string pasta = (files_ / "pasta.xml").string();
  fs::create_directory(pasta);
  const std::string c = CopyFixture(kValido, "c.xml");

  // Each bad entry sits between the good files a and c in one dialog answer, so the open meets a
  // success, then a failure, then a file it never reaches.
  for (const std::string& ruim : {faltando, pasta}) {
    dialogs_->messages.clear();
    // Errors from the previous round are cleared, so only this round's message is counted.
    janelas_->erros.clear();
    dialogs_->abrir.push_back({a, ruim, c});
    Acao("actAbrir")->trigger();
    Settle();
    const auto erros = ErrosExibidos();
    ASSERT_EQ(erros.size(), 1u) << ruim;
    // The failure's own text, then the files not opened: the failed one and the one after it.
    const std::string lista = "\r\n\r\nOs arquivos a seguir não foram abertos:\r\n" + ruim + "\r\n" + c;
    ASSERT_GT(erros[0].size(), lista.size());
    EXPECT_EQ(erros[0].substr(erros[0].size() - lista.size()), lista);
    // The text before the list is the failure's own message, and it names the bad path in quotes.
    EXPECT_NE(erros[0].substr(0, erros[0].size() - lista.size()).find("\"" + ruim + "\""), std::string::npos);
    // Only the first file is there, whole; nothing of the failed one; the open stopped before validating.
    EXPECT_EQ(Abertos(), 1) << ruim;
    EXPECT_EQ(SubJanelas(), 1) << ruim;
    EXPECT_EQ(principal_->Galeria()->count(), 1) << ruim;
    EXPECT_EQ(JanelaCaptions(), (std::vector<std::string>{"1. a.xml"})) << ruim;
    EXPECT_EQ(principal_->Editores().size(), 1u) << ruim;
    EXPECT_TRUE(principal_->Controllers().Contains(a));
    EXPECT_FALSE(principal_->Controllers().Contains(ruim));
    EXPECT_FALSE(principal_->Controllers().Contains(c));
  }
  // The failure stopped the open before validating, so a carries no sfValidado.
  EXPECT_FALSE(principal_->EditorByFileName(a)->QuelvarController()->FileStateFlags().Contains(sfValidado));

  // The next open goes on normally and validates what was left unvalidated.
  principal_->OpenFiles({c});
  EXPECT_EQ(Abertos(), 2);
  EXPECT_EQ(JanelaCaptions(), (std::vector<std::string>{"1. a.xml", "2. c.xml"}));
  for (TFXmlEditor* editor : principal_->Editores())
    EXPECT_TRUE(editor->QuelvarController()->FileStateFlags().Contains(sfValidado));
}

// Each file has its tab, and the file on show fills the area, with no frame of its own.
void EsperarAbasInteiras(QMdiArea* area, int abertos) {
  // ASSERT_* here returns from this helper only; the calling test then goes on with its next line.
  ASSERT_EQ(area->subWindowList().size(), abertos);
  EXPECT_EQ(area->viewMode(), QMdiArea::TabbedView);
  auto* abas = area->findChild<QTabBar*>();
  ASSERT_NE(abas, nullptr);
  EXPECT_EQ(abas->count(), abertos);
  QMdiSubWindow* ativa = area->activeSubWindow();
  ASSERT_NE(ativa, nullptr);
  // The active subwindow is maximized, and both it and its widget take the exact size of the
  // viewport.
  EXPECT_TRUE(ativa->isMaximized()) << ativa->windowTitle().toStdString();
  EXPECT_EQ(ativa->geometry(), area->viewport()->rect()) << ativa->windowTitle().toStdString();
  EXPECT_EQ(ativa->widget()->size(), area->viewport()->size()) << ativa->windowTitle().toStdString();
}

TEST_F(Principal, AFailedOpenKeepsTheTabbedWorkspaceAsItWas) {
  const std::string a = CopyFixture(kValido, "a.xml");
  const std::string b = CopyFixture(kValido, "b.xml");
  const std::string c = CopyFixture(kDoisErros, "c.xml");
  const std::string d = CopyFixture(kValido, "d.xml");
  const std::string fifo = (files_ / "fila.xml").string();
  // A named pipe with owner read and write, created where the program expects a file. ASSERT_EQ
  // stops the test if the pipe cannot be made.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string faltando = (files_ / "faltando.xml").string();

  principal_->OpenFiles({a});
  EsperarAbasInteiras(principal_->AreaMdi(), 1);
  // By the open dialog: a good file, then a pipe.
  dialogs_->abrir.push_back({b, fifo});
  Acao("actAbrir")->trigger();
  Settle();
  ASSERT_EQ(ErrosExibidos().size(), 1u);
  // Opening the pipe fails with a message that mentions "pipe", and b, chosen before it, stays
  // open as a full tab.
  EXPECT_NE(ErrosExibidos()[0].find("pipe"), std::string::npos);
  EsperarAbasInteiras(principal_->AreaMdi(), 2);
  EXPECT_EQ(principal_->ActiveEditor(), principal_->EditorByFileName(b));

  // Dropped: a missing file with a good one.
  QMimeData dados;
  // Dropped in this order: c is valid and opens, the missing file fails after it.
  dados.setUrls(
      {QUrl::fromLocalFile(QString::fromStdString(c)), QUrl::fromLocalFile(QString::fromStdString(faltando))});
  Soltar(principal_, &dados);
  Settle();
  EsperarAbasInteiras(principal_->AreaMdi(), 3);
  EXPECT_EQ(principal_->ActiveEditor(), principal_->EditorByFileName(c));

  // What opens afterwards comes up as a tab too, and every tab still switches.
  principal_->OpenFiles({d});
  EsperarAbasInteiras(principal_->AreaMdi(), 4);
  for (const std::string& nome : {a, b, c, d}) {
    Ativar(principal_->EditorByFileName(nome));
    EXPECT_EQ(principal_->ActiveEditor(), principal_->EditorByFileName(nome));
    EsperarAbasInteiras(principal_->AreaMdi(), 4);
  }
}

TEST_F(Principal, OneFileUnderSeveralSpellingsIsOpenedOnce) {
  const std::string a = CopyFixture(kValido, "a.xml");
  const std::string b = CopyFixture(kValido, "b.xml");
  // A symbolic link is a further spelling of a.
  fs::create_symlink(a, files_ / "atalho.xml");
  const fs::path antes = fs::current_path();
  // Changing the working folder lets the relative name "a.xml" resolve to the copy in files_.
  fs::current_path(files_);
  principal_->OpenFiles({"a.xml", b});
  ASSERT_EQ(Abertos(), 2);
  // The relative name is registered under the full path a.
  EXPECT_TRUE(principal_->Controllers().Contains(a));
  EXPECT_EQ(principal_->ActiveEditor(), principal_->EditorByFileName(b));
  // Four spellings of a: relative with "./", through the link, through ".." and the folder
  // "arquivos", and the full path. Each one reactivates the open a instead of opening it again.
  for (const std::string& grafia : {std::string("./a.xml"), (files_ / "atalho.xml").string(),
                                    (files_ / ".." / "arquivos" / "a.xml").string(), a}) {
    // b is made active first, so the switch to a can be seen after each open.
    Ativar(principal_->EditorByFileName(b));
    principal_->OpenFiles({grafia});
    EXPECT_EQ(Abertos(), 2) << grafia;
    EXPECT_EQ(principal_->Galeria()->count(), 2) << grafia;
    EXPECT_EQ(principal_->ActiveEditor(), principal_->EditorByFileName(a)) << grafia;
  }
  fs::current_path(antes);
}

TEST_F(Principal, SaveAsOntoTheNameOfAnOpenFileIsRefusedBeforeAnythingIsWritten) {
  const std::string a = CopyFixture(kValido, "a.xml");
  const std::string b = CopyFixture(kDoisErros, "b.xml");
  // The link gives a second way of spelling a as a save target.
  fs::create_symlink(a, files_ / "atalho.xml");
  principal_->OpenFiles({a, b});
  TFXmlEditor* editorB = principal_->EditorByFileName(b);
  ASSERT_EQ(principal_->ActiveEditor(), editorB);
  // b is modified before each save-as, so the refusals can be shown to leave it modified.
  Digitar(editorB, QStringLiteral("<!-- b -->"));

  // Three spellings of a: the plain path, a path with ".", and the link. Each one is refused.
  for (const std::string& outro : {a, (files_ / "." / "a.xml").string(), (files_ / "atalho.xml").string()}) {
    dialogs_->messages.clear();
    dialogs_->salvar.push_back(outro);
    Acao("actSalvarComo")->trigger();
    // Save-as offers only .xml, with "xml" as the default extension, and starts in the folder of
    // the current file.
    ASSERT_EQ(dialogs_->salvarPedidos.back().Filtro, "Arquivo XML|*.xml");
    EXPECT_EQ(dialogs_->salvarPedidos.back().DefaultExt, "xml");
    EXPECT_EQ(dialogs_->salvarPedidos.back().InitialDir, files_.string());
    // Whichever spelling was chosen, the warning names a by its full path.
    EXPECT_EQ(dialogs_->Texts(TMsgDlgType::mtWarning),
              (std::vector<std::string>{"O arquivo \"" + a +
                                        "\" está aberto em outra janela. Feche-o antes de salvar com esse nome ou "
                                        "escolha outro nome."}))
        << outro;
    // Nothing was written: a matches the fixture, the link is still a link, b keeps its name, and
    // it is still modified.
    EXPECT_EQ(ReadRaw(a), ReadRaw(Fixture(kValido))) << outro;
    EXPECT_TRUE(fs::is_symlink(files_ / "atalho.xml"));
    EXPECT_EQ(editorB->NomeArquivo(), b);
    EXPECT_TRUE(principal_->Controllers().Contains(a));
    EXPECT_TRUE(principal_->Controllers().Contains(b));
    EXPECT_TRUE(editorB->QuelvarController()->Modified());
  }
  EXPECT_TRUE(dialogs_->Texts(TMsgDlgType::mtError).empty());

  // Under a free name: written there, and the workspace knows the file by it; the window menu keeps its caption.
  const std::string c = (files_ / "c.xml").string();
  dialogs_->salvar.push_back(c);
  Acao("actSalvarComo")->trigger();
  EXPECT_EQ(editorB->NomeArquivo(), c);
  EXPECT_FALSE(editorB->QuelvarController()->Modified());
  // rfind with position 0 returns 0 only if the file starts with the typed comment.
  EXPECT_EQ(ReadRaw(c).rfind("<!-- b -->", 0), 0u);
  // The old file b is left untouched, and the workspace now knows the file only as c.
  EXPECT_EQ(ReadRaw(b), ReadRaw(Fixture(kDoisErros)));
  EXPECT_TRUE(principal_->Controllers().Contains(c));
  EXPECT_FALSE(principal_->Controllers().Contains(b));
  QListWidgetItem* item = principal_->GalleryItemByFileName(c);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(), "c.xml");
  EXPECT_EQ(item->toolTip().toStdString(), c);
  // The window menu keeps the caption "2. b.xml", while the title, gallery and inspector show
  // c.xml.
  EXPECT_EQ(JanelaCaptions(), (std::vector<std::string>{"1. a.xml", "2. b.xml"}));
  EXPECT_EQ(Titulo(), "Quelvar TISS - [c.xml]");
  EXPECT_EQ(Inspector(0, 0), "c.xml");
}

TEST_F(Principal, SaveWritesTheActiveFileAndSaveAllWritesEveryFile) {
  const std::string a = CopyFixture(kValido, "a.xml");
  const std::string b = CopyFixture(kValido, "b.xml");
  principal_->OpenFiles({a, b});
  TFXmlEditor* editorA = principal_->EditorByFileName(a);
  TFXmlEditor* editorB = principal_->EditorByFileName(b);
  Digitar(editorB, QStringLiteral("<!-- b -->"));
  Acao("actSalvar")->trigger();
  // Salvar writes the active b, and the save action turns off again.
  EXPECT_EQ(ReadRaw(b).rfind("<!-- b -->", 0), 0u);
  EXPECT_FALSE(Acao("actSalvar")->isEnabled());
  EXPECT_EQ(Titulo(), "Quelvar TISS - [b.xml]");

  Digitar(editorA, QStringLiteral("<!-- a -->"));
  fs::remove(b);  // written again by "Salvar todos", modified or not
  Acao("actSalvarTodos")->trigger();
  EXPECT_EQ(ReadRaw(a).rfind("<!-- a -->", 0), 0u);
  // b comes back with exactly the editor's text.
  EXPECT_EQ(ReadRaw(b), editorB->Texto());
  EXPECT_FALSE(Acao("actSalvarTodos")->isEnabled());
  EXPECT_TRUE(dialogs_->Texts(TMsgDlgType::mtError).empty());
}

TEST_F(Principal, AFileMadeBySavingGetsTheUsualPermissionsAndAnExistingOneKeepsItsOwn) {
  const std::string a = CopyFixture(kValido, "a.xml");
  principal_->OpenFiles({a});
  TFXmlEditor* editor = principal_->ActiveEditor();
  ASSERT_NE(editor, nullptr);
  // Keeps the lower twelve bits of st_mode: the permission bits together with setuid, setgid and
  // sticky.
  const auto modo = [](const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
  };
  struct Case {
    mode_t umask;
    mode_t esperado;
  } cases[] = {{022, 0644}, {002, 0664}, {077, 0600}};
  int n = 0;
  for (const auto& c : cases) {
    // umask returns the previous mask, which is put back at the end of each case.
    const mode_t antes = ::umask(c.umask);
    // "Salvar como..." onto a new name, and a save that makes again a file deleted meanwhile.
    const std::string novo = (files_ / ("novo" + std::to_string(++n) + ".xml")).string();
    dialogs_->salvar.push_back(novo);
    Acao("actSalvarComo")->trigger();
    EXPECT_EQ(modo(novo), c.esperado) << std::oct << c.umask;
    // The file is removed and the editor saved again, so Salvar recreates the file and must give
    // it the same mode.
    fs::remove(novo);
    Digitar(editor, QStringLiteral(" "));
    Acao("actSalvar")->trigger();
    EXPECT_EQ(modo(novo), c.esperado) << std::oct << c.umask;
    ::umask(antes);
  }
  // A file that was there keeps its permissions, whatever the umask.
  const std::string atual = editor->QuelvarController()->FileName();
  ::chmod(atual.c_str(), 0640);
  Digitar(editor, QStringLiteral(" "));
  Acao("actSalvar")->trigger();
  // Saving over a file that already exists keeps its 0640.
  EXPECT_EQ(modo(atual), 0640u);
  EXPECT_TRUE(ErrosExibidos().empty());
}

TEST_F(Principal, AFailedSaveSaysInPortugueseWhichFileAndWhy) {
  const std::string a = CopyFixture(kValido, "a.xml");
  // A plain file named "arquivo", used in the second case as though it were a folder.
  Write("arquivo", "x");
  principal_->OpenFiles({a});
  // The three causes are: a parent folder that does not exist, a parent that is a file, and a
  // target that is itself a folder.
  struct Case {
    std::string destino;
    std::string causa;
  } cases[] = {
      {(files_ / "nova" / "a.xml").string(), "a pasta \"" + (files_ / "nova").string() + "\" não existe"},
      {(files_ / "arquivo" / "a.xml").string(), "\"" + (files_ / "arquivo").string() + "\" não é uma pasta"},
      {files_.string(), "o nome é de uma pasta"},
  };
  for (const auto& c : cases) {
    dialogs_->messages.clear();
    dialogs_->salvar.push_back(c.destino);
    Acao("actSalvarComo")->trigger();
    // Each failure shows exactly one error, of the form: Não foi possível gravar o arquivo
    // "<target>": <cause>.
    EXPECT_EQ(ErrosExibidos(),
              std::vector<std::string>{"Não foi possível gravar o arquivo \"" + c.destino + "\": " + c.causa + "."});
    // After each failure a is still open under its own name.
    EXPECT_TRUE(principal_->Controllers().Contains(a));
  }
}

TEST_F(Principal, DroppedFilesOpenOnceTheDropIsOver) {
  const std::string a = CopyFixture(kValido, "a.xml");
  // A .txt name is opened too: dropped names are not checked against the dialog filter.
  const std::string b = Write("b.txt", ReadRaw(Fixture(kValido)));  // dropped names are not filtered
  QMimeData arquivos;
  arquivos.setUrls({QUrl::fromLocalFile(QString::fromStdString(a)), QUrl::fromLocalFile(QString::fromStdString(b))});
  Soltar(principal_, &arquivos);
  // Nothing opens while the drop is being handled; the files open only once processEvents runs the
  // event loop.
  EXPECT_EQ(Abertos(), 0);
  QApplication::processEvents();
  EXPECT_EQ(Abertos(), 2);
  EXPECT_TRUE(principal_->Controllers().Contains(b));

  // On an editor's text too, which takes no text from it.
  const std::string c = CopyFixture(kValido, "c.xml");
  QMimeData outro;
  outro.setUrls({QUrl::fromLocalFile(QString::fromStdString(c))});
  TFXmlEditor* editor = principal_->EditorByFileName(a);
  ASSERT_NE(editor, nullptr);
  const std::string texto = editor->Texto();
  // The drop goes to the editor's text viewport. The file opens and the editor's text is
  // unchanged.
  Soltar(editor->MemoXml()->viewport(), &outro);
  QApplication::processEvents();
  EXPECT_EQ(Abertos(), 3);
  EXPECT_EQ(editor->Texto(), texto);

  QMimeData nenhum;
  // A remote URL has no local file, so the drop opens nothing and shows the "Nenhum arquivo."
  // notice.
  nenhum.setUrls({QUrl(QStringLiteral("https://exemplo.com.br/a.xml"))});
  Soltar(principal_, &nenhum);
  QApplication::processEvents();
  EXPECT_EQ(dialogs_->Texts(TMsgDlgType::mtInformation), (std::vector<std::string>{"Nenhum arquivo."}));
  EXPECT_EQ(Abertos(), 3);
}

TEST_F(Principal, AClickOnTheDropZoneOpensTheOpenDialog) {
  // The picture and both texts of the drop zone each open the dialog. An empty answer is a dialog
  // closed without files, so nothing opens.
  for (const char* nome : {"imgAbrir", "lblAbrirTitulo", "lblAbrirTexto"}) {
    auto* label = principal_->AreaAbrir()->findChild<QLabel*>(QLatin1String(nome));
    ASSERT_NE(label, nullptr) << nome;
    dialogs_->abrir.push_back({});
    QTest::mouseClick(label, Qt::LeftButton);
    QApplication::processEvents();
  }
  EXPECT_EQ(dialogs_->abrirPedidos.size(), 3u);
  EXPECT_EQ(Abertos(), 0);
}

TEST_F(Principal, TheOpenFilesPanelFollowsItsCheckItem) {
  principal_->OpenFiles({CopyFixture(kValido, "a.xml")});
  QAction* item = Acao("actArquivosAbertos");
  QDockWidget* painel = principal_->PainelArquivosAbertos();
  ASSERT_TRUE(painel->isVisible());
  // Each trigger flips the check state, and the dock follows it.
  item->trigger();
  EXPECT_FALSE(item->isChecked());
  EXPECT_FALSE(painel->isVisible());
  item->trigger();
  EXPECT_TRUE(painel->isVisible());
  // Closing the dock from its own button clears the check, and the TISS file dock stays shown.
  painel->close();
  EXPECT_FALSE(item->isChecked());
  EXPECT_TRUE(principal_->PainelArquivoTiss()->isVisible());
  // Still closed when the next file opens; back with its item.
  principal_->OpenFiles({CopyFixture(kValido, "b.xml")});
  EXPECT_FALSE(painel->isVisible());
  item->trigger();
  EXPECT_TRUE(painel->isVisible());
}

TEST_F(Principal, SettingsUpdatesAndTheHiddenSizeItemReachTheirPlaces) {
  Acao("actValidacoes")->trigger();
  // The validations dialog is called once, with an empty argument.
  EXPECT_EQ(dialogs_->configuracoes, (std::vector<std::string>{""}));
  Acao("actProxy")->trigger();
  EXPECT_EQ(dialogs_->proxy, 1);
  Acao("actAtualizacoes")->trigger();
  Acao("tbAtualizacoes")->trigger();
  // Both the menu item and the toolbar button report that no update server is configured, one
  // notice each.
  EXPECT_EQ(dialogs_->Texts(TMsgDlgType::mtInformation),
            (std::vector<std::string>(2, "Nenhum servidor de atualizações está configurado.")));
  Acao("act1280x720")->trigger();
  // The hidden item sets the window to exactly 1280 by 720.
  EXPECT_EQ(principal_->size(), QSize(1280, 720));
}

TEST_F(Principal, ConverterVersaoRunsTheActiveEditorsConversion) {
  const std::string a = CopyFixture("conversion/lote_consulta_3_05_00.xml", "a.xml");
  principal_->OpenFiles({a});
  // std::nullopt stands for the user closing the version choice, so after the offer nothing is
  // converted, nothing is written, and no error is shown.
  dialogs_->versoes.push_back(std::nullopt);  // the user gives up at the choice of version
  Acao("tbConverter")->trigger();
  ASSERT_EQ(dialogs_->versoesOferecidas.size(), 1u);
  EXPECT_EQ(ReadRaw(a), ReadRaw(Fixture("conversion/lote_consulta_3_05_00.xml")));
  EXPECT_TRUE(dialogs_->Texts(TMsgDlgType::mtError).empty());
}

TEST_F(Principal, LocalizarAndFormatarWorkOnTheActiveEditor) {
  const std::string a = CopyFixture(kValido, "a.xml");
  principal_->OpenFiles({a});
  TFXmlEditor* editor = principal_->EditorByFileName(a);
  Acao("actLocalizar")->trigger();
  // Localizar shows the search panel of the active editor.
  EXPECT_TRUE(editor->PainelSearch()->isVisible());
  // Blank lines typed inside the text go with the re-indent, which validates again.
  editor->MemoXml()->setCursorPosition(1, 0);
  for (int i = 0; i < 3; ++i) QTest::keyClick(editor->MemoXml(), Qt::Key_Return);
  const std::string digitado = editor->Texto();
  Acao("tbFormatar")->trigger();
  EXPECT_TRUE(dialogs_->messages.empty());
  EXPECT_NE(editor->Texto(), digitado);
  EXPECT_TRUE(editor->QuelvarController()->FileStateFlags().Contains(sfValidado));
  EXPECT_TRUE(editor->QuelvarController()->Modified());
}

// ---- the application's error display -------------------------------------------------------------------

// Throws from its handler of the first event kind; counts the others.
class Lancador : public QObject {
public:
  // Two event types at QEvent::User and the value after it; one makes the handler throw, the other
  // is counted.
  static constexpr QEvent::Type kFalha = QEvent::User;
  static constexpr QEvent::Type kNormal = static_cast<QEvent::Type>(QEvent::User + 1);
  int normais = 0;

protected:
  bool event(QEvent* event) override {
    if (event->type() == kFalha) throw EQuelvarException("Falha no tratamento do evento.");
    if (event->type() == kNormal) {
      ++normais;
      return true;
    }
    // Every other event goes to QObject, as usual.
    return QObject::event(event);
  }
};

TEST_F(Principal, AnExceptionEscapingAnEventHandlerIsShownInTheCrashDialogAndTheProgramGoesOn) {
  Lancador lancador;
  QEvent falha(Lancador::kFalha);
  // The exception thrown in the handler does not reach the caller of sendEvent.
  EXPECT_NO_THROW(QApplication::sendEvent(&lancador, &falha));
  // A failing event is posted before a normal one, so the normal one is handled only if delivery
  // goes on after the failure.
  QApplication::postEvent(&lancador, new QEvent(Lancador::kFalha));
  QApplication::postEvent(&lancador, new QEvent(Lancador::kNormal));
  QApplication::processEvents();
  // Met at two places: each shown with the exception's own text, in the crash dialog with its report (the
  // first time this run met it there; again, in an error box).
  EXPECT_EQ(ErrosExibidos(), (std::vector<std::string>(2, "Falha no tratamento do evento.")));
  // Each report carries the exception's class name and its message.
  for (const auto& erro : janelas_->erros) {
    EXPECT_EQ(erro.relatorio.ClassName(), "EQuelvarException");
    EXPECT_EQ(erro.relatorio.Mensagem(), "Falha no tratamento do evento.");
  }
  // The normal event was delivered once, after the failure.
  EXPECT_EQ(lancador.normais, 1);

  // The window itself still works.
  principal_->OpenFiles({CopyFixture(kValido, "a.xml")});
  EXPECT_EQ(Abertos(), 1);
}

}  // namespace
}  // namespace quelvar
