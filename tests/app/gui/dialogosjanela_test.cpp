// A file closed while one of its dialogs stands (a screen reader or automation reaches "Fechar todos" past
// a modal dialog): the window goes once the dialog has returned, and what the dialog answers then goes
// nowhere.
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QEventLoop>
#include <QTableView>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/core/mensagens.h"
#include "app/gui/custompreview.h"
#include "app/gui/dialogosjanela.h"
#include "app/gui/listaguias.h"
#include "app/gui/mensagensmodel.h"
#include "principal_fixture.h"

namespace quelvar::test {
namespace {

namespace fs = std::filesystem;

const char* const kValido = "app/lote_sp_sadt_valido_3_00_01.xml";
const char* const kTresGuias = "app/lote_sp_sadt_tres_guias_4_01_00.xml";
const char* const kFalhas = "app/lote_sp_sadt_falhas_opcionais_3_00_01.xml";
const char* const kAcentos = "validation/lote_spsadt_acentos_3_00_01.xml";
const char* const kRegime = "conversion/lote_sp_sadt_3_05_00.xml";

// The event loop a modal dialog runs while it stands, with ADurante done inside it. A window closed there
// is freed before the loop returns, as the dialog's own loop frees it.
void DialogoDePe(const std::function<void()>& ADurante) {
  QEventLoop laco;
  QTimer::singleShot(0, &laco, [&] {
    ADurante();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    laco.quit();
  });
  laco.exec();
}

class FakeReportDialogs : public IReportDialogs {
public:
  std::function<void(const std::string& dialogo)> aoAbrir;
  int impressoes = 0;

  std::optional<TEscolhaImpressao> Imprimir(QPrinter&, int) override {
    if (aoAbrir) aoAbrir("Imprimir");
    ++impressoes;
    return TEscolhaImpressao{};
  }
  void AbrirArquivo(const std::string&) override { ADD_FAILURE() << "a file was opened"; }
};

TEST(TDialogosDaJanela, AWindowClosedUnderNestedDialogsGoesOnceTheOutermostHasReturnedAndAsksNothingMore) {
  auto fake = std::make_shared<FakeDialogs>();
  TDialogosDaJanela dialogos(fake, nullptr);
  std::vector<std::string> passos;
  fake->salvar.push_back("saida.txt");
  fake->simNao.push_back(true);
  fake->aoAbrir = [&](const std::string& dialogo) {
    if (dialogo == "SalvarArquivo") {
      // A question asked over the save dialog, under which the window closes.
      EXPECT_THROW(dialogos.JanelaSimNao("Confirmação", "?", TBotao::bSim), EJanelaFechada);
      passos.push_back("pergunta devolvida");
    } else {
      EXPECT_TRUE(dialogos.DialogoAberto());
      EXPECT_TRUE(dialogos.Fechar([&] { passos.push_back("janela vai"); }));
    }
  };
  EXPECT_THROW(dialogos.SalvarArquivo({}), EJanelaFechada);
  EXPECT_EQ(passos, (std::vector<std::string>{"pergunta devolvida", "janela vai"}));
  EXPECT_FALSE(dialogos.DialogoAberto());
  // Closed, the window asks nothing more.
  fake->aoAbrir = nullptr;
  fake->simNao.push_back(true);
  EXPECT_THROW(dialogos.JanelaSimNao("Confirmação", "?", TBotao::bSim), EJanelaFechada);
  EXPECT_EQ(fake->simNao.size(), 1u);

  // Closed while nothing stands, it goes at once, by its caller's hand.
  TDialogosDaJanela outra(fake, nullptr);
  bool foi = false;
  EXPECT_FALSE(outra.Fechar([&] { foi = true; }));
  EXPECT_FALSE(foi);
}

class FecharSobDialogo : public PrincipalTest {
protected:
  // Opens a copy of a fixture: its editor, with the report dialogs answered in code.
  TFXmlEditor* Abrir(const char* fixture, const std::string& nome) {
    const std::string path = CopyFixture(fixture, nome);
    principal_->OpenFiles({path});
    TFXmlEditor* editor = principal_->EditorByFileName(path);
    EXPECT_NE(editor, nullptr) << nome;
    if (editor) editor->DefinirDialogosRelatorio(reportDialogs_);
    return editor;
  }

  // While the dialog ADialogo stands (the first time it opens), "Fechar todos" runs.
  void FecharTodosSob(const std::string& ADialogo) {
    fechou_ = false;
    auto fechar = [this, ADialogo](const std::string& dialogo) {
      if (fechou_ || dialogo != ADialogo) return;
      fechou_ = true;
      DialogoDePe([this] { principal_->CloseAll(); });
    };
    dialogs_->aoAbrir = fechar;
    reportDialogs_->aoAbrir = fechar;
  }

  // The first findings row whose text starts with the prefix and whose type is the given one.
  static int Linha(TFXmlEditor& editor, const std::string& prefixo, int tipo) {
    const TMensagensTable& tabela = editor.Mensagens();
    for (int i = 0; i < tabela.RowCount(); ++i)
      if (tabela.MsgType(i) == tipo && tabela.Msg(i).rfind(prefixo, 0) == 0) return i;
    return -1;
  }
  // Puts a text at the start of the third line, as typing would; U+0117 is not in Windows-1252.
  static void Inserir(TFXmlEditor* editor, const char* texto) {
    editor->MemoXml()->setCursorPosition(2, 0);
    editor->MemoXml()->insert(QString::fromUtf8(texto));
  }
  static void Selecionar(TFXmlEditor& editor, int linha) {
    QTableView* grade = editor.GridMensagens();
    grade->setCurrentIndex(grade->model()->index(linha, TMensagensModel::colMsg));
  }

  std::shared_ptr<FakeReportDialogs> reportDialogs_ = std::make_shared<FakeReportDialogs>();
  bool fechou_ = false;
};

TEST_F(FecharSobDialogo, EveryDialogOfAFileAnsweredAfterTheFileClosedUnderItChangesNothing) {
  struct Caso {
    const char* oque;
    const char* dialogo;  // the dialog standing when "Fechar todos" runs
    const char* fixture;
    const char* saida;    // the file its answer names; never written
    std::function<void(FakeDialogs&, const std::string& saida)> responder;
    std::function<void(TFPrincipal&, TFXmlEditor&)> comando;
    int mensagens = 0;    // boxes the command itself showed
  };
  const auto salvarEm = [](FakeDialogs& d, const std::string& saida) { d.salvar.push_back(saida); };
  const Caso casos[] = {
      {"Exportar Mensagens para TXT", "SalvarArquivo", kValido, "saida.txt", salvarEm,
       [](TFPrincipal&, TFXmlEditor& e) { e.ExportarMensagensTXT(); }},
      {"Salvar como...", "SalvarArquivo", kValido, "outro.xml", salvarEm,
       [](TFPrincipal& p, TFXmlEditor&) { p.findChild<QAction*>(QStringLiteral("actSalvarComo"))->trigger(); }},
      {"guide list to PDF", "SalvarArquivo", kValido, "lista.pdf", salvarEm,
       [](TFPrincipal&, TFXmlEditor& e) { e.ComandoListagem(clExportarPDF); }},
      {"guide list to a spreadsheet", "SalvarArquivo", kValido, "lista.xlsx", salvarEm,
       [](TFPrincipal&, TFXmlEditor& e) { e.ComandoListagem(clExportarExcel); }},
      {"preview to PDF", "SalvarArquivo", kValido, "previa.pdf", salvarEm,
       [](TFPrincipal&, TFXmlEditor& e) {
         e.ExportarMensagens();
         e.Preview()->ExportarParaPDF();
       }},
      {"preview to a spreadsheet", "SalvarArquivo", kValido, "previa.xlsx", salvarEm,
       [](TFPrincipal&, TFXmlEditor& e) {
         e.ExportarMensagens();
         e.Preview()->ExportarParaExcel();
       }},
      {"preview printed", "Imprimir", kValido, nullptr, nullptr,
       [](TFPrincipal&, TFXmlEditor& e) {
         e.ExportarMensagens();
         e.Preview()->Imprimir();
       }},
      {"guide edited", "EditarGuia", kTresGuias, nullptr,
       [](FakeDialogs& d, const std::string&) {
         d.editarGuia = [](TGuiaTissModel& modelo) {
           TValoresGuiaTiss valores = modelo.Ler();
           valores.NumeroGuia = "EDITADA";
           return std::optional<TValoresGuiaTiss>(valores);
         };
       },
       [](TFPrincipal&, TFXmlEditor& e) { e.EditarGuia(); }},
      {"guide deletion question", "JanelaSimNao", kTresGuias, nullptr,
       [](FakeDialogs& d, const std::string&) { d.simNao.push_back(true); },
       [](TFPrincipal&, TFXmlEditor& e) { e.ExcluirGuias({e.GuiaSelecionada()}); }},
      {"target version", "SelectTargetVersion", kTresGuias, nullptr,
       [](FakeDialogs& d, const std::string&) { d.versoes.push_back("4.03.00"); },
       [](TFPrincipal&, TFXmlEditor& e) { e.ConverterVersao(); }},
      {"regime question", "RegimeAtendimento", kRegime, nullptr,
       [](FakeDialogs& d, const std::string&) {
         d.versoes.push_back("4.03.00");
         d.regimes.push_back(vexo::tiss::conversion::TFillAnswer{true, 0});
       },
       [](TFPrincipal&, TFXmlEditor& e) { e.ConverterVersao(); }},
      {"fix chooser", "EscolherSolver", kAcentos, nullptr,
       [](FakeDialogs& d, const std::string&) {
         d.escolher = [](const vexo::xml::TSolvers& solvers) { return solvers.back(); };
       },
       [](TFPrincipal&, TFXmlEditor& e) {
         const int linha = Linha(e, "[Linha: 153]", vexo::xml::mtInformation);
         ASSERT_GE(linha, 0);
         e.ExecuteSolver(e.Mensagens().MsgId(linha));
       }},
      {"validation settings from a finding", "ConfiguracaoValidacoes", kFalhas, nullptr, nullptr,
       [](TFPrincipal&, TFXmlEditor& e) {
         const int linha = Linha(e, "[Linha: 70]", vexo::xml::mtError);
         ASSERT_GE(linha, 0);
         Selecionar(e, linha);
         e.DesativarValidacaoSelecionada();
       }},
      {"a failure shown", "ShowMessage", kValido, "sem-pasta/saida.txt", salvarEm,
       [](TFPrincipal&, TFXmlEditor& e) { e.ExportarMensagensTXT(); }, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.oque);
    const std::string nome = std::string("arquivo-") + std::to_string(&c - casos) + ".xml";
    QPointer<TFXmlEditor> editor = Abrir(c.fixture, nome);
    ASSERT_TRUE(editor);
    const std::string saida = c.saida ? (files_ / c.saida).string() : std::string();
    if (c.responder) c.responder(*dialogs_, saida);
    dialogs_->messages.clear();
    FecharTodosSob(c.dialogo);

    c.comando(*principal_, *editor);
    Settle();

    EXPECT_TRUE(fechou_);
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(Abertos(), 0);
    EXPECT_EQ(SubJanelas(), 0);
    if (c.saida) {
      EXPECT_FALSE(fs::exists(saida));
    }
    EXPECT_EQ(ReadRaw(files_ / nome), ReadRaw(Fixture(c.fixture)));
    EXPECT_EQ(dialogs_->messages.size(), static_cast<size_t>(c.mensagens));
    EXPECT_TRUE(janelas_->erros.empty());
    dialogs_->aoAbrir = nullptr;
    reportDialogs_->aoAbrir = nullptr;
  }
  EXPECT_EQ(reportDialogs_->impressoes, 1);
}

TEST_F(FecharSobDialogo, AFileClosedUnderItsSaveQuestionIsStillAskedAboutAndSavedAsAnswered) {
  // "Fechar todos" again while the close asks whether to save: the question that stands answers both.
  QPointer<TFXmlEditor> editor = Abrir(kValido, "a.xml");
  ASSERT_TRUE(editor);
  Digitar(editor, QStringLiteral("<!-- x -->"));
  dialogs_->simNaoCancelar.push_back(TResposta::rSim);
  FecharTodosSob("JanelaSimNaoCancelar");
  principal_->CloseAll();
  Settle();
  EXPECT_TRUE(fechou_);
  EXPECT_EQ(dialogs_->questions, std::vector<std::string>{"Salvar|Salvar arquivo \"a.xml\"?"});
  EXPECT_NE(ReadRaw(files_ / "a.xml").find("<!-- x -->"), std::string::npos);
  EXPECT_TRUE(editor.isNull());
  EXPECT_EQ(Abertos(), 0);

  // A close asked under the unmappable-character question of a save asks about saving as any close does,
  // and "Não" there drops the edits, as it always does; the save that asked first is dropped.
  editor = Abrir(kValido, "b.xml");
  ASSERT_TRUE(editor);
  Inserir(editor, "<!-- \xC4\x97 -->");
  dialogs_->questions.clear();
  dialogs_->simNao.push_back(true);
  dialogs_->simNaoCancelar.push_back(TResposta::rNao);
  FecharTodosSob("JanelaSimNao");
  Acao("actSalvar")->trigger();
  Settle();
  EXPECT_TRUE(fechou_);
  // Recorded as answered: the close's question first, under the one that stood.
  ASSERT_EQ(dialogs_->questions.size(), 2u);
  EXPECT_EQ(dialogs_->questions[0], "Salvar|Salvar arquivo \"b.xml\"?");
  EXPECT_NE(dialogs_->questions[1].find("Windows-1252"), std::string::npos);
  EXPECT_EQ(ReadRaw(files_ / "b.xml"), ReadRaw(Fixture(kValido)));
  EXPECT_TRUE(editor.isNull());
  EXPECT_TRUE(dialogs_->messages.empty());
}

TEST_F(FecharSobDialogo, SaveAllGoesOnWithTheOtherFilesAfterOneClosedUnderItsQuestion) {
  QPointer<TFXmlEditor> a = Abrir(kValido, "a.xml");
  QPointer<TFXmlEditor> b = Abrir(kValido, "b.xml");
  ASSERT_TRUE(a && b);
  Inserir(a, "<!-- \xC4\x97 -->");
  Digitar(b, QStringLiteral("<!-- b -->"));
  dialogs_->simNao.push_back(true);
  dialogs_->aoAbrir = [&](const std::string& dialogo) {
    if (dialogo != "JanelaSimNao" || fechou_) return;
    fechou_ = true;
    DialogoDePe([&] {
      dialogs_->simNaoCancelar.push_back(TResposta::rNao);
      for (QMdiSubWindow* sub : principal_->AreaMdi()->subWindowList())
        if (sub->widget() == a.data()) sub->close();
    });
  };
  Acao("actSalvarTodos")->trigger();
  Settle();
  EXPECT_TRUE(fechou_);
  EXPECT_TRUE(a.isNull());
  EXPECT_EQ(ReadRaw(files_ / "a.xml"), ReadRaw(Fixture(kValido)));
  ASSERT_TRUE(b);
  EXPECT_NE(ReadRaw(files_ / "b.xml").find("<!-- b -->"), std::string::npos);
  EXPECT_TRUE(dialogs_->messages.empty());
}

TEST_F(FecharSobDialogo, APreviewClosedUnderItsSaveDialogGoesAndItsAnswerIsDropped) {
  QPointer<TFXmlEditor> editor = Abrir(kValido, "a.xml");
  ASSERT_TRUE(editor);
  editor->ExportarMensagens();
  QPointer<TFCustomPreview> preview = editor->Preview();
  ASSERT_TRUE(preview);
  const std::string pdf = (files_ / "previa.pdf").string();
  dialogs_->salvar.push_back(pdf);
  dialogs_->aoAbrir = [&](const std::string&) {
    dialogs_->aoAbrir = nullptr;
    DialogoDePe([&] { preview->close(); });
  };
  preview->ExportarParaPDF();
  Settle();
  EXPECT_TRUE(preview.isNull());
  EXPECT_FALSE(fs::exists(pdf));
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->Preview(), nullptr);
  EXPECT_TRUE(dialogs_->messages.empty());
  EXPECT_EQ(Abertos(), 1);
}

}  // namespace
}  // namespace quelvar::test
