// The findings table of an editor window: one row per finding of the file's last run, or the single busy
// row while a run or a conversion is under way; and the findings text report written from it.
//
// The rows are built from the findings when asked for, so a run of hundreds of thousands of findings costs
// the table no copy of their texts; the report of the findings list reads the same rows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xml/message.h"

namespace quelvar {

// MsgType of the busy row; 0 to 4 are the finding types.
inline constexpr int32_t kMsgTypeAviso = 5;

// Widths of the text fields, in characters: longer texts are cut.
inline constexpr size_t kLarguraId = 38;
inline constexpr size_t kLarguraTexto = 500;

struct TMensagemRow {
  int32_t Id = 0;            // 1-based position of the finding in the run's list
  std::string MsgId;         // the finding's Id
  std::string SolverButton;  // the finding's Id when it has a fix, else empty
  int32_t MsgType = 0;       // ordinal of the finding's type; kMsgTypeAviso for the busy row
  std::string Msg;           // the display text (may hold line breaks)
  std::string Reason;        // the reason without braces and what they enclose
  std::string SrcText;       // the source text without leading and trailing controls and blanks
  int32_t Line = 0;          // 1-based; 0 without position
  int32_t LinePos = 0;
  int32_t FilePos = 0;
};

// What the busy row says.
enum class TAviso { avValidando, avConvertendo };

class TMensagensTable {
public:
  // The table recreated with one row per finding, in list order.
  void Preencher(vexo::xml::TXmlMessages AFindings);
  // The table recreated with the one busy row.
  void ExibirAviso(TAviso AAviso);
  // The table recreated empty.
  void Limpar();

  int32_t RowCount() const;
  bool HasAviso() const { return FAviso; }
  // The row at a 0-based index, its fields filled as the table defines them.
  TMensagemRow Row(int32_t AIndex) const;
  // Single fields, for views that paint many rows.
  int32_t MsgType(int32_t AIndex) const;
  int32_t Line(int32_t AIndex) const;
  std::string Msg(int32_t AIndex) const;
  std::string MsgId(int32_t AIndex) const;
  // The finding of a row; null for the busy row.
  std::shared_ptr<vexo::xml::IXmlMessage> Finding(int32_t AIndex) const;
  // The caption of the row's fix button: empty when the finding has no fix.
  std::string SolverCaption(int32_t AIndex) const;

private:
  vexo::xml::TXmlMessages FFindings;
  bool FAviso = false;
  TAviso FTipoAviso = TAviso::avValidando;
};

// The caption of a finding's fix button: "Corrigir" for an error or a fatal finding, "..." for any other,
// empty when it has no fix.
std::string SolverButtonCaption(const vexo::xml::IXmlMessage& AFinding);

// The findings text report of a file (full path) and its TISS version (empty when unknown), in UTF-8 with
// every line ended by CR LF. The lines of a row's Msg are cut at its line breaks (CR LF, a lone CR or a lone
// LF); lines after the first are indented under the first line's text.
std::string MensagensTextReport(const std::string& AArquivo, const std::string& AVersaoTiss,
                                const TMensagensTable& ATable);
// The report as its file holds it: in the program's code page.
std::string MensagensTextReportBytes(const std::string& AArquivo, const std::string& AVersaoTiss,
                                     const TMensagensTable& ATable);
// Writes the report file, replacing it. Throws vexo::Exception with the file and the cause when it cannot be
// written.
void WriteMensagensTextReport(const std::string& AReportFile, const std::string& AArquivo,
                              const std::string& AVersaoTiss, const TMensagensTable& ATable);

}  // namespace quelvar
