// The inbox over a real local database: the grid, the panel, the marking of read messages, the links.
#include "app/gui/caixaentradadialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include <algorithm>

#include <string>
#include <vector>

#include "../web_fixture.h"
#include "app/core/dataservice.h"
#include "app/core/logmanager.h"

namespace quelvar {
namespace {

// A published message of category "Mensagem" and priority "Normal". An empty link label with a URL
// still gets a button, labelled "Saiba mais...".
TMensagemDTO Dto(const std::string& id, const std::string& dataHora, const std::string& assunto,
                 const std::string& remetente, const std::string& tipo, const std::string& conteudo,
                 const std::string& linkLabel = {}, const std::string& linkUrl = {}) {
  TMensagemDTO m;
  m.Id = id;
  m.Publicada = true;
  m.Categoria = "Mensagem";
  m.Prioridade = "Normal";
  m.Remetente = remetente;
  m.DataHora = dataHora;
  m.Assunto = assunto;
  m.TipoConteudo = tipo;
  m.Conteudo = conteudo;
  m.LinkLabel = linkLabel;
  m.LinkUrl = linkUrl;
  return m;
}

// Runs on the web fixture, which gives a real local database plus a record of the HTTP requests
// sent.
class InboxWindow : public test::WebTest {
protected:
  void SetUp() override {
    WebTest::SetUp();
    // The schema update must succeed before messages can be stored.
    ASSERT_TRUE(TDatabase::Update().Ok);
  }
  void TearDown() override {
    delete dialog_;
    WebTest::TearDown();
  }

  // Stores three messages whose dates put them newest first as m2, m3, m1. m1 is plain text, m2 is
  // RTF with a URL but no label, and m3 is HTML whose button points at a non-web address.
  void Store() {
    TDataService::SincronizarMensagens(
        {Dto("m1", "2024-03-01T10:00:00", "Antiga", "Suporte", "Text", "Linha 1\r\nVeja https://site.test/novidades."),
         Dto("m2", "2024-05-02T09:30:00", "Nova versão", "Comercial", "RichText",
             "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}Texto \\b forte\\b0 , javascript:alert(1) e "
             "mailto:suporte@site.test\\par fim}",
             "", "https://site.test/v2"),
         Dto("m3", "2024-04-15T08:00:00", "Aviso", "Suporte", "Html", "<b>olá</b>", "Ver aviso", "javascript:alert(1)")},
        {});
  }

  void Open() {
    // Records each URL the dialog asks to open, instead of launching it.
    dialog_ = new TFMensagens([this](const QUrl& url) { opened_.push_back(url.toString().toStdString()); });
    dialog_->show();
    QApplication::processEvents();
  }

  QString Cell(int row, int column) const {
    return dialog_->Grade()->model()->index(row, column).data().toString();
  }
  bool Bold(int row) const {
    // The subject column's font is bold for an unread row.
    return dialog_->Grade()->model()->index(row, TCaixaEntradaModel::colAssunto).data(Qt::FontRole).value<QFont>().bold();
  }
  bool Envelope(int row) const {
    // The read column carries an envelope picture only for unread rows, so a non-null decoration
    // means unread.
    return !dialog_->Grade()->model()->index(row, TCaixaEntradaModel::colLida).data(Qt::DecorationRole).isNull();
  }
  void Select(int row) {
    // Setting the current row and then processing events is what makes the dialog show that
    // message, mark it read and report it.
    dialog_->Grade()->setCurrentIndex(dialog_->Grade()->model()->index(row, TCaixaEntradaModel::colAssunto));
    QApplication::processEvents();
  }
  // The anchors of the content, in document order.
  std::vector<std::string> Anchors() const {
    std::vector<std::string> hrefs;
    // Walks each text block and each fragment in it, keeping the href of every fragment formatted
    // as an anchor.
    for (QTextBlock b = dialog_->Conteudo()->document()->begin(); b.isValid(); b = b.next())
      for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isAnchor())
          hrefs.push_back(it.fragment().charFormat().anchorHref().toStdString());
    return hrefs;
  }
  // The history texts of the events sent of one sub-type, sorted (two workers send them).
  std::vector<std::string> Events(const std::string& subtipo) {
    // Waits until every posted event has been sent, so that the request list is complete.
    WaitIdle();
    std::vector<std::string> historicos;
    for (const auto& sent : http_.Requests()) {
      const auto body = nlohmann::json::parse(sent.request.Body);
      if (body.value("Tipo", "") == "MENSAGEM" && body.value("Subtipo", "") == subtipo)
        historicos.push_back(body.value("Historico", ""));
    }
    // Sorting makes the result independent of which worker sent first.
    std::sort(historicos.begin(), historicos.end());
    return historicos;
  }

  TFMensagens* dialog_ = nullptr;
  std::vector<std::string> opened_;
};

TEST_F(InboxWindow, ShowsTheMessagesNewestFirstAndTheNewestInThePanelMarkedRead) {
  Store();
  // All three messages start unread.
  ASSERT_EQ(TDataService::QtdMensagensNaoLidas(), 3);
  Open();

  QAbstractItemModel* model = dialog_->Grade()->model();
  ASSERT_EQ(model->rowCount(), 3);
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "");
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Remetente");
  EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "Assunto");
  EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), "Data");
  EXPECT_EQ(Cell(0, 2), "Nova versão");
  EXPECT_EQ(Cell(1, 2), "Aviso");
  EXPECT_EQ(Cell(2, 2), "Antiga");
  EXPECT_EQ(Cell(0, 1), "Comercial");
  // The ISO timestamp is shown as dd/MM/yyyy HH:mm: 2024-05-02T09:30:00 becomes 02/05/2024 09:30.
  EXPECT_EQ(Cell(0, 3), "02/05/2024 09:30");

  // The newest is shown and marked read: no picture, no bold; the others are unread.
  EXPECT_EQ(dialog_->windowTitle(), "Nova versão - Mensagem");
  EXPECT_EQ(dialog_->Assunto()->text(), "Nova versão");
  EXPECT_EQ(dialog_->Remetente()->text(), "Comercial");
  EXPECT_EQ(dialog_->DataHora()->text(), "02/05/2024 09:30");
  EXPECT_EQ(dialog_->Navegador()->text(), "Registro 1 de 3");
  EXPECT_FALSE(Bold(0));
  EXPECT_FALSE(Envelope(0));
  EXPECT_TRUE(Bold(1));
  EXPECT_TRUE(Envelope(1));
  EXPECT_EQ(model->index(1, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
  // Opening shows the newest message and marks it read, which takes the unread count from 3 to 2.
  EXPECT_EQ(TDataService::QtdMensagensNaoLidas(), 2);
  EXPECT_TRUE(dialog_->Painel()->isVisible());
  EXPECT_TRUE(dialog_->Grade()->hasFocus());

  // Rich text: its text with the bold run, and only the web and mail addresses as links.
  const QString texto = dialog_->Conteudo()->toPlainText();
  // The RTF control words are dropped and \par becomes a line break.
  EXPECT_EQ(texto.toStdString(), "Texto forte, javascript:alert(1) e mailto:suporte@site.test\nfim");
  QTextCursor cursor(dialog_->Conteudo()->document());
  cursor.setPosition(static_cast<int>(texto.indexOf("forte")) + 1);
  EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
  // The javascript: text is not turned into a link; only the mail address is.
  EXPECT_EQ(Anchors(), (std::vector<std::string>{"mailto:suporte@site.test"}));
  EXPECT_TRUE(dialog_->BotaoLink()->isVisible());
  // m2 has a URL but an empty label, so the button falls back to "Saiba mais...".
  EXPECT_EQ(dialog_->BotaoLink()->text(), "Saiba mais...");
  EXPECT_TRUE(dialog_->Conteudo()->isReadOnly());
  EXPECT_FALSE(dialog_->Conteudo()->textInteractionFlags() & Qt::TextSelectableByKeyboard);  // no caret

  EXPECT_EQ(Events("LEITURA"), (std::vector<std::string>{"m2: Nova versão"}));
}

TEST_F(InboxWindow, EachRowChosenIsShownMarkedAndReportedAndLinksOpenOnlyWebAndMailAddresses) {
  Store();
  Open();

  // Row 2 is m1, the oldest message.
  Select(2);
  EXPECT_EQ(dialog_->windowTitle(), "Antiga - Mensagem");
  EXPECT_EQ(dialog_->Navegador()->text(), "Registro 3 de 3");
  EXPECT_FALSE(Bold(2));
  // m1 joins m2 as read, which leaves only m3 unread.
  EXPECT_EQ(TDataService::QtdMensagensNaoLidas(), 1);
  // The stored CRLF is shown as a single line break.
  EXPECT_EQ(dialog_->Conteudo()->toPlainText(), "Linha 1\nVeja https://site.test/novidades.");
  EXPECT_FALSE(dialog_->BotaoLink()->isVisible());
  // The sentence's full stop is not part of the address.
  ASSERT_EQ(Anchors(), (std::vector<std::string>{"https://site.test/novidades"}));

  // A click on the link selects its text and opens it.
  const QString texto = dialog_->Conteudo()->toPlainText();
  QTextCursor sobre(dialog_->Conteudo()->document());
  sobre.setPosition(static_cast<int>(texto.indexOf("site.test")));
  // A point just to the right of the start of "site.test", inside the link's text.
  const QPoint ponto = dialog_->Conteudo()->cursorRect(sobre).center() + QPoint(2, 0);
  QTest::mouseClick(dialog_->Conteudo()->viewport(), Qt::LeftButton, {}, ponto);
  QApplication::processEvents();
  EXPECT_EQ(opened_, (std::vector<std::string>{"https://site.test/novidades"}));
  EXPECT_EQ(dialog_->Conteudo()->textCursor().selectedText(), "https://site.test/novidades");

  // HTML is shown as the text it is; a link button to an address that is not a web page opens nothing.
  Select(1);
  EXPECT_EQ(dialog_->Conteudo()->toPlainText(), "<b>olá</b>");
  EXPECT_TRUE(dialog_->BotaoLink()->isVisible());
  EXPECT_EQ(dialog_->BotaoLink()->text(), "Ver aviso");
  QTest::mouseClick(dialog_->BotaoLink(), Qt::LeftButton);
  // The button points at a non-web address, so nothing new is opened.
  EXPECT_EQ(opened_.size(), 1u);

  Select(0);
  QTest::mouseClick(dialog_->BotaoLink(), Qt::LeftButton);
  EXPECT_EQ(opened_.back(), "https://site.test/v2");
  // Called directly, as a click on the mail anchor would call it.
  dialog_->ClicarLinkConteudo("mailto:suporte@site.test");
  EXPECT_EQ(opened_.back(), "mailto:suporte@site.test");

  // All three messages have now been shown, so none is unread.
  EXPECT_EQ(TDataService::QtdMensagensNaoLidas(), 0);
  QTest::keyClick(dialog_, Qt::Key_Escape);
  EXPECT_FALSE(dialog_->isVisible());

  // Read each time it was shown (the newest twice), clicked only where something opened.
  EXPECT_EQ(Events("LEITURA"), (std::vector<std::string>{"m1: Antiga", "m2: Nova versão", "m2: Nova versão",
                                                         "m3: Aviso"}));
  // Each entry pairs a message id with the URL actually opened; the refused javascript: button
  // sent nothing.
  EXPECT_EQ(Events("CLIQUE"), (std::vector<std::string>{"m1: https://site.test/novidades", "m2: https://site.test/v2",
                                                        "m2: mailto:suporte@site.test"}));
}

TEST_F(InboxWindow, WithoutMessagesOnlyTheGridShowsShrunk) {
  Open();
  EXPECT_EQ(dialog_->Grade()->model()->rowCount(), 0);
  EXPECT_EQ(dialog_->windowTitle(), "Mensagens");
  EXPECT_FALSE(dialog_->Painel()->isVisible());
  // Without messages the window shrinks to the grid's height constant plus 70.
  EXPECT_EQ(dialog_->height(), TFMensagens::kAlturaGrade + 70);
  EXPECT_TRUE(dialog_->Grade()->isVisible());
  EXPECT_EQ(dialog_->Navegador()->text(), "Registro 0 de 0");
  EXPECT_TRUE(Events("LEITURA").empty());
}

}  // namespace
}  // namespace quelvar
