#include "app/gui/coloracaoeditor.h"

#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/coloracaoxml.h"
#include "gui_fixture.h"

namespace quelvar {
namespace {

namespace fs = std::filesystem;
using Sci = QsciScintillaBase;

// Packs a colour as 0xBBGGRR, the order Scintilla's colour values use: pure red (255, 0, 0) gives
// 0x0000FF.
long Bgr(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// The text in a control coloured by its own XML lexer, as the editor used to show it: per byte, the colour
// and background of the lexer's style.
struct TCoresDoLexer {
  // One entry per byte of the text, holding that byte's foreground from the lexer's style.
  std::vector<QColor> Cor;
  // One entry per byte, holding that byte's background.
  std::vector<QColor> Fundo;
};

TCoresDoLexer CoresDoLexer(const std::string& texto) {
  // An off-screen control that colours the whole text at once. The lexer gets the control as its
  // parent.
  QsciScintilla memo;
  memo.setUtf8(true);
  auto* lexer = new QsciLexerXML(&memo);
  memo.setLexer(lexer);
  memo.SendScintilla(Sci::SCI_APPENDTEXT, static_cast<unsigned long>(texto.size()), texto.data());
  // Styles from position 0 to the end (-1) before the style of each byte is read.
  memo.SendScintilla(Sci::SCI_COLOURISE, 0UL, -1L);
  TCoresDoLexer cores;
  for (size_t i = 0; i < texto.size(); ++i) {
    const int estilo = static_cast<int>(memo.SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(i)));
    cores.Cor.push_back(lexer->color(estilo));
    cores.Fundo.push_back(lexer->paper(estilo));
  }
  return cores;
}

TEST(ColoracaoEditor, EveryFixtureIsColouredAsTheControlsXmlLexerColouredIt) {
  const QsciLexerXML esquema;
  int arquivos = 0;
  for (const auto& entrada : fs::recursive_directory_iterator(QUELVAR_FIXTURES_DIR)) {
    // Only .xml fixtures of at most 2,000,000 bytes are compared.
    if (entrada.path().extension() != ".xml" || entrada.file_size() > 2'000'000) continue;
    ++arquivos;
    const std::string texto = test::ReadRaw(entrada.path().string());
    const TCoresDoLexer lexer = CoresDoLexer(texto);
    // Coloured a line at a time from the states read from the top, as on screen.
    TEstadosLinhasXml estados;
    estados.Avancar(texto);
    size_t inicio = 0;
    int erros = 0;
    // erros is reset for each file, so a file reports at most three mismatching lines before the
    // test moves on.
    for (size_t linha = 0; linha < estados.Conhecidas() && erros < 3; ++linha) {
      size_t fim = inicio;
      while (fim < texto.size() && texto[fim] != '\n' && !(texto[fim] == '\r' && texto[fim + 1] != '\n')) ++fim;
      // The terminator belongs to the line, as it does in the states being compared.
      fim = std::min(fim + 1, texto.size());
      std::vector<TTrechoXml> trechos;
      // Colours the line from the state known at its start, just as an on-screen line is coloured.
      ColorirXml(std::string_view(texto).substr(inicio, fim - inicio), estados.Estado(linha), &trechos, nullptr);
      // Span offsets are relative to the line, so inicio turns them into positions in the whole
      // text. The break reports each span once, at its first wrong byte.
      for (const auto& t : trechos)
        for (size_t k = inicio + t.Inicio; k < inicio + t.Inicio + t.Tamanho; ++k)
          if (esquema.color(t.Estilo) != lexer.Cor[k] || esquema.paper(t.Estilo) != lexer.Fundo[k]) {
            ADD_FAILURE() << entrada.path() << " byte " << k << " line " << linha + 1;
            ++erros;
            break;
          }
      inicio = fim;
    }
  }
  // Guards against the fixture folder being empty or the filter skipping nearly everything.
  EXPECT_GT(arquivos, 50);
}

class Coloracao : public ::testing::Test {
protected:
  void SetUp() override {
    memo_ = new QsciScintilla();
    coloracao_ = new TColoracaoEditor(memo_);
    memo_->setUtf8(true);
    memo_->resize(600, 300);
    memo_->show();
    // The control must be exposed on screen so that repaint actually paints lines.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(memo_));
  }
  void TearDown() override { delete memo_; }

  void Definir(const std::string& texto) {
    memo_->SendScintilla(Sci::SCI_CLEARALL);
    memo_->SendScintilla(Sci::SCI_APPENDTEXT, static_cast<unsigned long>(texto.size()), texto.data());
    // Tells the colouring that the text was replaced as a whole, which restarts its reading from
    // the top.
    coloracao_->TextoDefinido();
  }
  // Lets the reading run and the control paint.
  void Assentar() {
    // Bounded only so that a reading that never ends fails instead of hanging.
    const QDeadlineTimer limite(120'000);
    // Processes events until the colouring has read every line of the control.
    while (coloracao_->LinhasConhecidas() < static_cast<size_t>(memo_->lines()) && !limite.hasExpired())
      QApplication::processEvents();
    ASSERT_EQ(coloracao_->LinhasConhecidas(), static_cast<size_t>(memo_->lines()));
    // The indicators are set for lines as they are painted, so the test forces a paint after the
    // reading finishes.
    memo_->repaint();
  }
  long Cor(long posicao) const {
    const long valor = memo_->SendScintilla(Sci::SCI_INDICATORVALUEAT, TColoracaoEditor::kIndicadorCor, posicao);
    // An indicator value of 0 means nothing was set there, which counts as plain text. Otherwise
    // the low 24 bits carry the BGR colour.
    return valor == 0 ? Bgr(esquema_.color(exTexto)) : valor & 0xFFFFFF;
  }
  long Fundo(long posicao) const {
    const long valor = memo_->SendScintilla(Sci::SCI_INDICATORVALUEAT, TColoracaoEditor::kIndicadorFundo, posicao);
    return valor == 0 ? Bgr(esquema_.paper(exTexto)) : valor & 0xFFFFFF;
  }
  long Posicao(const std::string& trecho) const {
    // Searches the control's own buffer, so the position is a byte offset into the document
    // exactly as stored.
    const auto* texto = static_cast<const char*>(memo_->SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
    const std::string_view tudo(texto, static_cast<size_t>(memo_->SendScintilla(Sci::SCI_GETLENGTH)));
    const size_t onde = tudo.find(trecho);
    EXPECT_NE(onde, std::string_view::npos) << trecho;
    return static_cast<long>(onde);
  }

  QsciScintilla* memo_ = nullptr;
  TColoracaoEditor* coloracao_ = nullptr;
  const QsciLexerXML esquema_;
};

TEST_F(Coloracao, TheControlKeepsNoColourPerCharacterAndShowsTheLinesOnScreenInTheSchemesColours) {
  // The document was created without per-character style storage; colours come only from the
  // indicators.
  EXPECT_EQ(memo_->SendScintilla(Sci::SCI_GETDOCUMENTOPTIONS) & Sci::SC_DOCUMENTOPTION_STYLES_NONE,
            Sci::SC_DOCUMENTOPTION_STYLES_NONE);
  Definir("<?xml version=\"1.0\"?>\n<a b=\"1\">texto &amp; <![CDATA[x]]></a>\n<!-- nota -->\n");
  Assentar();
  // "xml" inside the declaration takes the tag colour.
  EXPECT_EQ(Cor(Posicao("xml")), Bgr(esquema_.color(exTag)));
  EXPECT_EQ(Cor(Posicao("b=")), Bgr(esquema_.color(exAtributo)));
  EXPECT_EQ(Cor(Posicao("\"1\"")), Bgr(esquema_.color(exAspas)));
  EXPECT_EQ(Cor(Posicao("texto")), Bgr(esquema_.color(exTexto)));
  EXPECT_EQ(Cor(Posicao("&amp;")), Bgr(esquema_.color(exEntidade)));
  EXPECT_EQ(Fundo(Posicao("<![CDATA[")), Bgr(esquema_.paper(exCData)));
  EXPECT_EQ(Fundo(Posicao("texto")), Bgr(esquema_.paper(exTexto)));
  EXPECT_EQ(Cor(Posicao("nota")), Bgr(esquema_.color(exComentario)));
}

TEST_F(Coloracao, AChangeColoursAgainTheLinesAfterItAndUndoingItPutsTheColoursBack) {
  std::string texto;
  // Ten lines of the form <a b="i">t</a>, with i from 0 to 9.
  for (int i = 0; i < 10; ++i) texto += "<a b=\"" + std::to_string(i) + "\">t</a>\n";
  Definir(texto);
  Assentar();
  const long ultima = Posicao("\"9\"");
  EXPECT_EQ(Cor(ultima), Bgr(esquema_.color(exAspas)));

  // A comment opened on the second line takes in every line after it.
  memo_->SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(Posicao("<a b=\"1\"")), "<!--");
  Assentar();
  // The insertion moved the last quote 4 bytes forward.
  EXPECT_EQ(Cor(ultima + 4), Bgr(esquema_.color(exComentario)));
  // The line before the insertion keeps its colours.
  EXPECT_EQ(Cor(Posicao("\"0\"")), Bgr(esquema_.color(exAspas)));

  memo_->undo();
  Assentar();
  EXPECT_EQ(Cor(ultima), Bgr(esquema_.color(exAspas)));
}

TEST_F(Coloracao, AJumpFarIntoALargeTextShowsItAtOnceAndColoursItOnceItsLinesAreRead) {
  std::string texto = "<a>\n";
  while (texto.size() < 8'000'000) texto += "  <b c=\"1\">texto</b>\n";
  texto += "  <fim d=\"2\"/>\n</a>\n";
  Definir(texto);
  // Jumps to the end, far past the lines read so far.
  memo_->SendScintilla(Sci::SCI_DOCUMENTEND);
  // Shown before the lines above it are read: the reading goes on a slice at a time while the window is idle.
  memo_->repaint();
  // The end was painted before its preceding lines were all known.
  EXPECT_LT(coloracao_->LinhasConhecidas(), static_cast<size_t>(memo_->lines()));
  Assentar();
  EXPECT_EQ(coloracao_->LinhasConhecidas(), static_cast<size_t>(memo_->lines()));
  EXPECT_EQ(Cor(Posicao("\"2\"")), Bgr(esquema_.color(exAspas)));
  EXPECT_EQ(Cor(Posicao("fim")), Bgr(esquema_.color(exTag)));
}

}  // namespace
}  // namespace quelvar
