/*
 * Tests TMensagensTable, which turns a list of XML findings into display rows, and the text report
 * built from such a table. The helper Finding builds a TXmlMessage with a type, reason, source
 * excerpt and line, and attaches a given number of do-nothing solvers. Each test fills the table
 * with Preencher and reads it back through Row, SolverCaption and Finding. One test swaps the rows
 * for a busy notice with ExibirAviso and then empties the table with Limpar. The rest compare
 * MensagensTextReportBytes, MensagensTextReport and the file written by WriteMensagensTextReport
 * against the layout the same table should produce.
 */
#include "app/core/mensagens.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "xml/utf16.h"

namespace quelvar {
namespace {

using vexo::xml::TXmlMessage;
using vexo::xml::TXmlMessages;

// Only Description is read by these tests. SolverCaption shows it for a finding with exactly one
// solver, "..." for two, and nothing for none.
class FakeSolver : public vexo::xml::ISolver {
public:
  std::string Id() const override { return "solver"; }
  std::string Name() const override { return "FakeSolver"; }
  std::string Description() const override { return "Corrigir"; }
  void Solve() override {}
  std::string SolvedXml() override { return "<a/>"; }
};

std::shared_ptr<TXmlMessage> Finding(vexo::xml::TMessageType type, std::string reason, std::string src, int32_t line,
                                     int solvers = 0) {
  // The positions are 7 and 99 only when a line is given, so a row with a line can check that
  // LinePos and FilePos pass through unchanged.
  auto finding = TXmlMessage::Create(type, std::move(reason), std::move(src), line, line ? 7 : 0, line ? 99 : 0);
  for (int i = 0; i < solvers; ++i) finding->Solvers().push_back(std::make_shared<FakeSolver>());
  return finding;
}

TEST(TMensagensTable, RowsFollowTheFindingsWithTheirFieldsCleanedUp) {
  // The first reason holds a braced group and its source is padded with CR, LF, tabs and spaces.
  // The third reason opens a brace that never closes.
  const TXmlMessages findings = {
      Finding(vexo::xml::mtError, "Valor {'S', 'N'} inválido", "\r\n  <a>1</a>\t \r\n", 12, 1),
      Finding(vexo::xml::mtSuccess, "Tudo certo", "", 0, 2),
      Finding(vexo::xml::mtWarning, "Aviso{sem fim", "<b/>", 3),
  };
  TMensagensTable table;
  table.Preencher(findings);
  ASSERT_EQ(table.RowCount(), 3);

  const TMensagemRow first = table.Row(0);
  // Id is the 1-based row number, not anything taken from the finding.
  EXPECT_EQ(first.Id, 1);
  EXPECT_EQ(first.MsgId, findings[0]->Id());
  // MsgId is the finding's own Id, whose length the test pins at 38.
  EXPECT_EQ(first.MsgId.size(), 38u);
  // The button column carries the MsgId only when the finding has a solver; the third row, which
  // has none, gets an empty string.
  EXPECT_EQ(first.SolverButton, first.MsgId);
  // Errors map to MsgType 2 and successes to 4, as the second row checks.
  EXPECT_EQ(first.MsgType, 2);
  EXPECT_EQ(first.Msg, "[Linha: 12] Valor {'S', 'N'} inválido");
  // The whole "{...}" group is dropped and the spaces on either side of it stay, so "Valor " + "
  // inválido" leaves two spaces.
  EXPECT_EQ(first.Reason, "Valor  inválido");
  // Surrounding CR, LF, tabs and spaces are trimmed at both ends, while the inner text stays as it
  // is.
  EXPECT_EQ(first.SrcText, "<a>1</a>");
  EXPECT_EQ(first.Line, 12);
  EXPECT_EQ(first.LinePos, 7);
  EXPECT_EQ(first.FilePos, 99);
  EXPECT_EQ(table.SolverCaption(0), "Corrigir");

  const TMensagemRow second = table.Row(1);
  EXPECT_EQ(second.Id, 2);
  EXPECT_EQ(second.MsgType, 4);
  EXPECT_EQ(second.Msg, "Tudo certo");
  EXPECT_EQ(second.Line, 0);
  EXPECT_EQ(table.SolverCaption(1), "...");

  const TMensagemRow third = table.Row(2);
  EXPECT_EQ(third.SolverButton, "");
  // A brace that never closes cuts off everything from the brace onward, so "Aviso{sem fim"
  // becomes "Aviso".
  EXPECT_EQ(third.Reason, "Aviso");
  EXPECT_EQ(table.SolverCaption(2), "");
}

TEST(TMensagensTable, LongTextsAreCutAtTheirWidthInCharacters) {
  std::string reason(600, 'x');
  reason.replace(495, 2, "çç");  // two-byte characters near the cut count once each
  TMensagensTable table;
  table.Preencher({Finding(vexo::xml::mtError, reason, std::string(700, 's'), 0)});
  const TMensagemRow row = table.Row(0);
  // The cut counts characters, not bytes. It keeps 495 x, the two ç and three more x, which makes
  // 500 characters in 502 bytes. A cut at 500 bytes would leave only 498 characters.
  EXPECT_EQ(vexo::xml::Utf16Length(row.Msg), 500u);
  EXPECT_EQ(row.Msg.substr(495, 4), "çç");
  // The source is ASCII, so its 500 characters are also 500 bytes.
  EXPECT_EQ(row.SrcText.size(), 500u);
}

TEST(TMensagensTable, BusyRowsHaveTypeFiveAndTwoLines) {
  TMensagensTable table;
  table.Preencher({Finding(vexo::xml::mtError, "x", "", 1)});
  struct Case {
    TAviso aviso;
    const char* msg;
  } cases[] = {
      {TAviso::avValidando, "Validando arquivo...\r\nAguarde enquanto o quelvar analisa o arquivo."},
      {TAviso::avConvertendo, "Convertendo arquivo...\r\nAguarde enquanto o quelvar converte a versão desse arquivo."},
  };
  for (const auto& c : cases) {
    // A notice replaces every row that Preencher put in, leaving exactly one row.
    table.ExibirAviso(c.aviso);
    ASSERT_EQ(table.RowCount(), 1);
    const TMensagemRow row = table.Row(0);
    EXPECT_EQ(row.Id, 1);
    EXPECT_EQ(row.MsgType, kMsgTypeAviso);
    // The notice text is two lines joined by CRLF.
    EXPECT_EQ(row.Msg, c.msg);
    EXPECT_EQ(row.MsgId, "");
    EXPECT_EQ(row.SolverButton, "");
    EXPECT_EQ(row.Line, 0);
    // A notice row has no finding behind it, so Finding gives nullptr and the row has no solver
    // caption.
    EXPECT_EQ(table.Finding(0), nullptr);
    EXPECT_EQ(table.SolverCaption(0), "");
  }
  // Limpar removes the notice row as well.
  table.Limpar();
  EXPECT_EQ(table.RowCount(), 0);
}

TEST(MensagensTextReport, WritesTheLayoutInTheCodePageWithCrLfAndIndentedContinuations) {
  TMensagensTable table;
  // The three reasons cover a CRLF inside the text, a CRLF at the very end, and a lone CR followed
  // by a lone LF.
  table.Preencher({
      Finding(vexo::xml::mtError, "Primeira linha\r\nSegunda\r\nTerceira", "<valor>1</valor>", 4),
      Finding(vexo::xml::mtSuccess, "Termina com quebra\r\n", "", 0),
      Finding(vexo::xml::mtWarning, "CR só\rLF só\nfim", "", 0),
  });
  // Each line ends in CRLF and only the file name is shown, without its folders. Each continuation
  // line of the description is indented by the width of its label. A trailing break still gives an
  // empty indented line, and a lone CR or a lone LF each start a new line. The accented letters
  // are single bytes of the code page named in the test.
  const std::string expected =
      "===========================================================\r\n"
      "RELAT\xD3RIO DE MENSAGENS DE VALIDA\xC7\xC3O DE ARQUIVO XML TISS\r\n"
      "===========================================================\r\n"
      "\r\n"
      "Arquivo: lote.xml\r\n"
      "\r\n"
      "Qtde de mensagens: 3\r\n"
      "\r\n"
      "-----------------------------------------------------------\r\n"
      "\r\n"
      "No: 1\r\n"
      "\r\n"
      "TRECHO: <valor>1</valor>\r\n"
      "\r\n"
      "DESCRI\xC7\xC3O: [Linha: 4] Primeira linha\r\n"
      "           Segunda\r\n"
      "           Terceira\r\n"
      "\r\n"
      "-----------------------------------------------------------\r\n"
      "\r\n"
      "No: 2\r\n"
      "\r\n"
      "TRECHO: \r\n"
      "\r\n"
      "DESCRI\xC7\xC3O: Termina com quebra\r\n"
      "           \r\n"
      "\r\n"
      "-----------------------------------------------------------\r\n"
      "\r\n"
      "No: 3\r\n"
      "\r\n"
      "TRECHO: \r\n"
      "\r\n"
      "DESCRI\xC7\xC3O: CR s\xF3\r\n"
      "           LF s\xF3\r\n"
      "           fim\r\n";
  // An empty version adds no version line, so the file name is followed directly by the message
  // count.
  EXPECT_EQ(MensagensTextReportBytes("/pasta/sub/lote.xml", "", table), expected);
}

TEST(MensagensTextReport, VersionBlockOnlyWhenTheVersionIsKnown) {
  TMensagensTable table;
  // MensagensTextReport gives the same layout as text, so it can be searched with ordinary string
  // literals. An empty table still reports a count of 0.
  const std::string withVersion = MensagensTextReport("/a/b.xml", "3.05.00", table);
  EXPECT_NE(withVersion.find("Arquivo: b.xml\r\n\r\nVersão TISS: 3.05.00\r\n\r\nQtde de mensagens: 0\r\n"),
            std::string::npos);
  const std::string without = MensagensTextReport("/a/b.xml", "", table);
  EXPECT_EQ(without.find("Versão TISS"), std::string::npos);
  EXPECT_NE(without.find("Arquivo: b.xml\r\n\r\nQtde de mensagens: 0\r\n"), std::string::npos);
}

// The report written to a name that is a link goes to the file the link names; the link stays.
TEST(WriteMensagensTextReport, ThroughALinkTheFileItNamesGetsTheReport) {
  namespace fs = std::filesystem;
  // The folder is removed first, so files left by an earlier run cannot satisfy the checks.
  const fs::path dir = fs::path(QUELVAR_BUILD_DIR) / "mensagens_tmp";
  fs::remove_all(dir);
  fs::create_directories(dir / "textos");
  // The link target is relative, so it resolves against dir to dir/textos/mensagens.txt.
  fs::create_symlink("textos/mensagens.txt", dir / "relatorio.txt");
  TMensagensTable table;
  table.Preencher({Finding(vexo::xml::mtError, "Erro", "<a/>", 2)});
  WriteMensagensTextReport((dir / "relatorio.txt").string(), "/a/lote.xml", "4.01.00", table);
  // Writing through the link keeps the link itself; it is not replaced by a regular file.
  EXPECT_TRUE(fs::is_symlink(dir / "relatorio.txt"));
  std::ostringstream written;
  // The file is read in binary so that the CRLFs arrive unchanged for the byte-for-byte comparison
  // with the encoded report.
  written << std::ifstream(dir / "textos" / "mensagens.txt", std::ios::binary).rdbuf();
  EXPECT_EQ(written.str(), MensagensTextReportBytes("/a/lote.xml", "4.01.00", table));
}

}  // namespace
}  // namespace quelvar
