/*
 * Builds small PDFs in memory with Qt's writer and joins them with TPdfJoiner, calling Append for
 * each piece and then Finish. The joined bytes and the pieces are saved to a temporary folder, and
 * external PDF tools check the page count, the extracted text, the rendered pictures and the
 * diagnostics. A second test expects each malformed piece to make Append throw std::runtime_error,
 * and expects Finish with nothing appended to throw std::logic_error.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <stdexcept>
#include <string>
#include <vector>

#include "report/pdfjoin.h"
#include "report_fixture.h"

namespace quelvar::report {
namespace {

using test::PdfPages;
using test::PdfText;
using test::TempDir;

// A PDF of Qt's writer with one page a text, each text drawn in a font of its own size.
std::string Pdf(const std::vector<QString>& pages) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    for (size_t p = 0; p < pages.size(); ++p) {
      if (p > 0) writer.newPage();
      QFont font(QStringLiteral("Liberation Sans"));
      // Pages get 10, 12, 14… points, so each page of a piece uses a different font size.
      font.setPointSize(10 + static_cast<int>(p) * 2);
      painter.setFont(font);
      painter.drawText(QPointF(200, 400), pages[p]);
      // Each page then holds a drawn path as well as text, and the picture comparison covers both.
      painter.drawLine(QPointF(200, 500), QPointF(2000, 500));
    }
  }
  return buffer.buffer().toStdString();
}

std::string Joined(const std::vector<std::string>& pieces, int* pages = nullptr) {
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  TPdfJoiner joiner(out);
  for (const auto& piece : pieces) joiner.Append(piece);
  joiner.Finish();
  // The page count is read only after Finish.
  if (pages) *pages = joiner.PageCount();
  return out.buffer().toStdString();
}

std::string Saved(const std::string& name, const std::string& bytes) {
  // The static makes TempDir, which wipes the folder, run once; later calls add files beside
  // earlier ones.
  static const std::string dir = TempDir("pdfjoin");
  const std::string path = dir + "/" + name;
  test::WriteFile(path, bytes);
  return path;
}

class PdfJoin : public test::ReportTest {};

TEST_F(PdfJoin, PiecesJoinPageAfterPageWithTheirTextsAndFonts) {
  const std::vector<std::string> pieces = {Pdf({"Primeira página", "Segunda ação"}), Pdf({"Terceira: São João"}),
                                           Pdf({"Quarta", "Quinta", "Sexta Ü"})};
  int pages = 0;
  const std::string joined = Saved("juntas.pdf", Joined(pieces, &pages));
  EXPECT_EQ(pages, 6);
  EXPECT_EQ(PdfPages(joined), 6);
  std::string texts;
  // The joined text should equal the pieces' texts concatenated in order.
  for (size_t i = 0; i < pieces.size(); ++i) texts += PdfText(Saved("parte" + std::to_string(i) + ".pdf", pieces[i]));
  EXPECT_EQ(PdfText(joined), texts);
  // The page pictures are those of the pieces.
  const std::string one = test::RunCommand("pdftoppm -r 20 -f 3 -l 3 -gray '" + joined + "'");
  const std::string alone = test::RunCommand("pdftoppm -r 20 -gray '" + Saved("terceira.pdf", pieces[1]) + "'");
  EXPECT_FALSE(one.empty());
  EXPECT_EQ(one, alone);
  // The redirect order sends stderr into the pipe and discards stdout, so only diagnostics are
  // captured.
  const std::string errors = test::RunCommand("pdfinfo '" + joined + "' 2>&1 >/dev/null");
  EXPECT_EQ(errors, "");
  // One piece alone passes through as it was, numbered the same.
  EXPECT_EQ(PdfText(Saved("uma.pdf", Joined({pieces[0]}))), PdfText(Saved("parte0.pdf", pieces[0])));
}

TEST_F(PdfJoin, WhatQtsWriterDidNotMakeIsRefused) {
  const std::string good = Pdf({"texto"});
  std::string noCatalog = good;
  // 14 is the length of "/Type /Catalog", so only the type name changes.
  noCatalog.replace(noCatalog.find("/Type /Catalog"), 14, "/Type /Katalog");
  std::string shifted = good;
  // Two inserted bytes move object 2 away from the offset the cross-reference table gives for it.
  shifted.insert(shifted.find("2 0 obj"), "  ");
  // Cases are: empty input, a header with no body, a file cut in half, a startxref past the end, a
  // renamed catalog and shifted offsets.
  for (const std::string& bad : {std::string(), std::string("%PDF-1.4\nnada"), good.substr(0, good.size() / 2),
                                 good.substr(0, good.rfind("startxref")) + "startxref\n999999999\n%%EOF\n", noCatalog,
                                 shifted}) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    TPdfJoiner joiner(out);
    EXPECT_THROW(joiner.Append(bad), std::runtime_error) << bad.size();
  }
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  TPdfJoiner joiner(out);
  // Finishing with no piece appended is a misuse of the joiner, not bad input, hence the different
  // exception type.
  EXPECT_THROW(joiner.Finish(), std::logic_error);
}

}  // namespace
}  // namespace quelvar::report
