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
  // As a value kept on one line.
  const TTextBlock valor = LayoutInBox(longo, {}, TFontSpec(), 200, 40, THAlign::Right, 8, true);
  EXPECT_TRUE(valor.Elided);
  EXPECT_EQ(valor.Layout->lineCount(), 1);
  EXPECT_LT(valor.Layout->text().size(), 2000);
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

// A number, a date or a code is read whole or misread: it never breaks across lines. Too wide for its
// box it comes down in size as a long text does, to the same floor, and only then is it cut with "…".
TEST_F(Fonts, AValueStaysOnOneLineComingDownInSizeAndThenEndingWithAnEllipsis) {
  TFontSpec rotulo, campo;
  rotulo.Size = 9;
  campo.Size = 11;
  const std::string codigo = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD";
  struct Caso {
    const char* Nome;
    std::string Texto;           // a value alone in its box (no runs)
    std::vector<TTextRun> Runs;  // or a label and its value
    double Fator;                // the box's width for the value's width in its own size
    bool Reduzido, Cortado;
  } casos[] = {
      {"a value that fits", "12.345.678,50", {}, 1.05, false, false},
      {"a quantity a little too wide", "100.000.000,00", {}, 0.8, true, false},
      {"a quantity far too wide", "100.000.000,00", {}, 0.2, true, true},
      {"times with blanks", "23:59:59 a 23:59:59", {}, 0.9, true, false},
      {"a code under its label", {}, {{"19 - Nº Autorização de Funcionamento\n", rotulo}, {codigo, campo, true}}, 0.9,
       true, false},
      // The value comes down to its label's size and no further.
      {"a code too wide at the label's size", {}, {{"19 - Nº Autorização\n", rotulo}, {codigo, campo, true}}, 0.7,
       true, true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.Nome);
    const std::string texto = caso.Runs.empty() ? caso.Texto : caso.Runs.back().Text;
    const double largura = LayoutText(texto, {}, campo, false, 0, THAlign::Left).Width * caso.Fator;
    const TTextBlock b = LayoutInBox(caso.Texto, caso.Runs, campo, largura, 100, THAlign::Right, 5, true);
    const QTextLine ultima = b.Layout->lineAt(b.Layout->lineCount() - 1);
    const QString linha = b.Layout->text().mid(ultima.textStart(), ultima.textLength());
    if (caso.Runs.empty()) {
      EXPECT_EQ(b.Layout->lineCount(), 1);
      EXPECT_GE(b.LargestSize, 5);
    } else {
      // The value is the last line, on its own; the label above it keeps its lines and its size.
      const TTextBlock rotulado = LayoutText({}, {caso.Runs[0]}, campo, true, largura, THAlign::Left);
      EXPECT_EQ(b.Layout->lineCount(), rotulado.Layout->lineCount());
      EXPECT_EQ(b.Layout->lineAt(0).height(), rotulado.Layout->lineAt(0).height());
      EXPECT_GE(b.LargestSize, rotulo.Size);
    }
    EXPECT_EQ(b.LargestSize < campo.Size, caso.Reduzido) << b.LargestSize;
    EXPECT_EQ(b.Elided, caso.Cortado);
    EXPECT_LE(ultima.naturalTextWidth(), largura + 0.01);
    const QString valor = QString::fromStdString(texto);
    if (caso.Cortado) {
      EXPECT_TRUE(linha.endsWith(QChar(0x2026))) << linha.toStdString();
      EXPECT_TRUE(valor.startsWith(linha.chopped(1))) << linha.toStdString();
      EXPECT_GT(linha.size(), 2);
    } else {
      EXPECT_EQ(linha, valor);
    }
  }
  // Without the mark the same text wraps, as free texts do.
  const double horas = LayoutText("23:59:59 a 23:59:59", {}, campo, false, 0, THAlign::Left).Width;
  EXPECT_EQ(LayoutInBox("23:59:59 a 23:59:59", {}, campo, horas * 0.9, 100, THAlign::Right, 5).Layout->lineCount(), 2);
}

TEST_F(Fonts, ABoxLowerThanALineShowsItsFirstLine) {
  const TTextBlock b = LayoutInBox(Nota(500), {}, TFontSpec(), 200, 2, THAlign::Left, 8);
  EXPECT_TRUE(b.Elided);
  EXPECT_EQ(b.Layout->lineCount(), 1);
  EXPECT_TRUE(Mostrado(b).endsWith(QChar(0x2026)));
}

}  // namespace
}  // namespace quelvar::report
