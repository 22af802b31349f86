#include <gtest/gtest.h>

#include <QFontInfo>

#include "report/textlayout.h"
#include "report_fixture.h"

// Fontconfig keeps its caches until the process ends; that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace quelvar::report {
namespace {

class Fonts : public test::ReportTest {};

TEST_F(Fonts, ReportsPrintInLiberationSans) {
  TFontSpec fontSpec;
  EXPECT_EQ(QFontInfo(MakeFont(fontSpec)).family(), "Liberation Sans");
  fontSpec.Name = "Arial";  // templates may name the metric twin
  EXPECT_EQ(QFontInfo(MakeFont(fontSpec)).family(), "Liberation Sans");
}

TEST_F(Fonts, TextWrapsAtWordsInsideTheWidthAndBreaksAtNewLines) {
  TFontSpec fontSpec;
  TTextBlock one = LayoutText("Atenção", {}, fontSpec, false, 10, THAlign::Left);
  EXPECT_EQ(one.Layout->lineCount(), 1);
  EXPECT_GT(one.Width, 30);
  TTextBlock wrapped = LayoutText("uma frase com várias palavras", {}, fontSpec, true, 60, THAlign::Left);
  EXPECT_GE(wrapped.Layout->lineCount(), 3);
  EXPECT_LE(wrapped.Width, 60.5);
  TTextBlock lines = LayoutText("rótulo\nvalor", {}, fontSpec, true, 500, THAlign::Left);
  EXPECT_EQ(lines.Layout->lineCount(), 2);
  // Without wrapping a line break does not break the line.
  EXPECT_EQ(LayoutText("rótulo\nvalor", {}, fontSpec, false, 500, THAlign::Left).Layout->lineCount(), 1);
}

// A box of a form: a small label on its own line and a larger value under it.
std::vector<TTextRun> Caixa(const std::string& valor) {
  TFontSpec rotulo, campo;
  rotulo.Size = 9;
  campo.Size = 12;
  return {{"58-Observação / Justificativa\n", rotulo}, {valor, campo}};
}

std::string Nota(size_t n) {
  std::string s;
  while (s.size() < n) s += "consulta de retorno com exames ";
  s.resize(n);
  return s;
}

// The text the lines of a block show, one line after the other.
QString Mostrado(const TTextBlock& block) {
  QString text;
  for (int i = 0; i < block.Layout->lineCount(); ++i) {
    const QTextLine line = block.Layout->lineAt(i);
    text += block.Layout->text().mid(line.textStart(), line.textLength());
  }
  return text;
}

TEST_F(Fonts, ATextThatFitsItsBoxIsLaidOutAsItIs) {
  const auto runs = Caixa(Nota(200));
  const TTextBlock livre = LayoutText({}, runs, TFontSpec(), true, 400, THAlign::Left);
  const TTextBlock caixa = LayoutInBox({}, runs, TFontSpec(), 400, livre.Height + 1, THAlign::Left, 8);
  EXPECT_FALSE(caixa.Elided);
  EXPECT_EQ(caixa.LargestSize, 12);
  EXPECT_EQ(caixa.Layout->lineCount(), livre.Layout->lineCount());
  EXPECT_EQ(caixa.Height, livre.Height);
  EXPECT_EQ(Mostrado(caixa), Mostrado(livre));
  // Right-aligned lines end at the box's right edge, as LayoutText puts them.
  const TTextBlock numero = LayoutInBox("1.234,50", {}, TFontSpec(), 100, 20, THAlign::Right, 8);
  EXPECT_NEAR(numero.Layout->lineAt(0).x() + numero.Layout->lineAt(0).naturalTextWidth(), 100, 0.01);
}

TEST_F(Fonts, ATooLongTextShrinksToTheMinimumAndThenEndsWithAnEllipsis) {
  struct Caso {
    size_t Caracteres;
    bool Reduzido, Cortado;
  } casos[] = {{300, true, false}, {450, true, false}, {3000, true, true}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.Caracteres);
    const auto runs = Caixa(Nota(caso.Caracteres));
    // The value comes down to the label's size at most.
    const TTextBlock b = LayoutInBox({}, runs, TFontSpec(), 400, 80, THAlign::Left, 9);
    EXPECT_EQ(b.Elided, caso.Cortado);
    EXPECT_EQ(b.LargestSize < 12, caso.Reduzido);
    EXPECT_GE(b.LargestSize, 9);
    EXPECT_LE(b.Height, 80);
    // The label keeps its size.
    EXPECT_EQ(b.Layout->lineAt(0).height(),
              LayoutText({}, {runs[0]}, TFontSpec(), true, 400, THAlign::Left).Layout->lineAt(0).height());
    const QString shown = Mostrado(b);
    const QString all = QString::fromStdString(runs[0].Text + runs[1].Text).replace('\n', QChar::LineSeparator);
    if (caso.Cortado) {
      EXPECT_EQ(b.LargestSize, 9);
      // Whole lines, the last ending with "…" where the text goes on.
      EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
      EXPECT_TRUE(all.startsWith(shown.chopped(1).trimmed()));
      EXPECT_LE(b.Layout->lineAt(b.Layout->lineCount() - 1).naturalTextWidth(), 400);
    } else {
      EXPECT_EQ(shown, all);
    }
  }
}

TEST_F(Fonts, OnlyWhatTheBoxShowsIsLaidOut) {
  // A megabyte without a break in a box, on one line to its right, to its left and around its middle.
  const std::string longo(1 << 20, '7');
  const TTextBlock b = LayoutInBox(longo, {}, TFontSpec(), 200, 40, THAlign::Left, 8);
  EXPECT_TRUE(b.Elided);
  EXPECT_LT(b.Layout->text().size(), 2000);
  EXPECT_LE(b.Height, 40);
  for (THAlign align : {THAlign::Left, THAlign::Right, THAlign::Center}) {
    const TTextBlock linha = LayoutOneLine(longo, {}, TFontSpec(), 300, align);
    EXPECT_EQ(linha.Layout->lineCount(), 1);
    EXPECT_LT(linha.Layout->text().size(), 2000);
    EXPECT_GT(linha.Width, 300);
  }
  // A line that shows whole, or that is not that long, is laid out whole.
  EXPECT_EQ(LayoutOneLine("curto", {}, TFontSpec(), 300, THAlign::Right).Layout->text(), "curto");
  EXPECT_EQ(LayoutOneLine(Nota(5000), {}, TFontSpec(), 300, THAlign::Left).Layout->text().size(), 5000);
  // The glyphs of a cut line stand where they would: a stretch from the start, or one up to the end.
  const std::string digitos = std::string(40000, '1') + "2345";
  const TTextBlock fim = LayoutOneLine(digitos, {}, TFontSpec(), 300, THAlign::Right);
  EXPECT_TRUE(fim.Layout->text().endsWith("12345"));
  EXPECT_TRUE(LayoutOneLine(digitos, {}, TFontSpec(), 300, THAlign::Left).Layout->text().startsWith("1111"));
}

TEST_F(Fonts, ABoxLowerThanALineShowsItsFirstLine) {
  const TTextBlock b = LayoutInBox(Nota(500), {}, TFontSpec(), 200, 2, THAlign::Left, 8);
  EXPECT_TRUE(b.Elided);
  EXPECT_EQ(b.Layout->lineCount(), 1);
  EXPECT_TRUE(Mostrado(b).endsWith(QChar(0x2026)));
}

}  // namespace
}  // namespace quelvar::report
