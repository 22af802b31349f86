/*
 * Turns a run's findings into display rows and a plain-text report. TMensagensTable holds either
 * the findings list or a busy flag, and every accessor first branches on that flag. Row texts are
 * cut to their widths each time a row is requested. MensagensTextReport reads the rows through
 * Row, and the Bytes and Write variants wrap it with code-page conversion and an atomic file
 * write.
 */
#include "app/core/mensagens.h"

#include <filesystem>

#include "app/core/atomicwrite.h"
#include "app/core/funcoes.h"
#include "xml/codec.h"
#include "xml/exceptions.h"
#include "xml/utf16.h"

namespace quelvar {
namespace {

using vexo::xml::IXmlMessage;

// Longer texts are cut by Utf16Left to the given width.
std::string Cut(std::string text, size_t width) {
  if (text.size() <= width) return text;  // fewer bytes than the width: fewer characters too
  return vexo::xml::Utf16Left(text, width);
}

std::string AvisoMsg(TAviso aviso) {
  return aviso == TAviso::avValidando
             ? "Validando arquivo...\r\nAguarde enquanto o quelvar analisa o arquivo."
             : "Convertendo arquivo...\r\nAguarde enquanto o quelvar converte a versão desse arquivo.";
}

// The lines of a text cut at its line breaks; a break at the end leaves an empty last line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string normalised;
  normalised.reserve(text.size());
  // CR LF, a lone CR and a lone LF all become CR LF, so a single separator splits them. For
  // example, "a\rb\nc" becomes "a\r\nb\r\nc", which gives "a", "b", "c".
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      normalised += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text[i] == '\n') {
      normalised += "\r\n";
    } else {
      normalised += text[i];
    }
  }
  SepararTexto(lines, normalised, "\r\n");
  return lines;
}

const char* const kDoubleRule = "===========================================================";
const char* const kSingleRule = "-----------------------------------------------------------";
// The width of "DESCRIÇÃO: ".
const char* const kContinuation = "           ";

}  // namespace

// The list is moved in, so the table owns the shared pointers, and any busy state is dropped.
void TMensagensTable::Preencher(vexo::xml::TXmlMessages AFindings) {
  FFindings = std::move(AFindings);
  FAviso = false;
}

// The findings are discarded, so the busy row stands alone until Preencher or Limpar is called.
void TMensagensTable::ExibirAviso(TAviso AAviso) {
  FFindings.clear();
  FAviso = true;
  FTipoAviso = AAviso;
}

void TMensagensTable::Limpar() {
  FFindings.clear();
  FAviso = false;
}

int32_t TMensagensTable::RowCount() const {
  return FAviso ? 1 : static_cast<int32_t>(FFindings.size());
}

// In busy mode the index is not checked: Row(3) still returns the busy row, with Id 4. Only Id,
// MsgType and Msg are filled.
TMensagemRow TMensagensTable::Row(int32_t AIndex) const {
  TMensagemRow row;
  row.Id = AIndex + 1;
  if (FAviso) {
    row.MsgType = kMsgTypeAviso;
    row.Msg = AvisoMsg(FTipoAviso);
    return row;
  }
  // at() throws std::out_of_range for an index outside the findings list.
  const IXmlMessage& finding = *FFindings.at(static_cast<size_t>(AIndex));
  row.MsgId = Cut(finding.Id(), kLarguraId);
  // This holds the already cut Id, so it matches MsgId exactly.
  if (!finding.Solvers().empty()) row.SolverButton = row.MsgId;
  row.MsgType = finding.MsgType();
  row.Msg = Cut(finding.Msg(), kLarguraTexto);
  row.Reason = Cut(RemoverTextoEntreChaves(finding.Reason()), kLarguraTexto);
  row.SrcText = Cut(vexo::xml::TrimControls(finding.SrcText()), kLarguraTexto);
  row.Line = finding.Line();
  row.LinePos = finding.LinePos();
  row.FilePos = finding.FilePos();
  return row;
}

int32_t TMensagensTable::MsgType(int32_t AIndex) const {
  return FAviso ? kMsgTypeAviso : FFindings.at(static_cast<size_t>(AIndex))->MsgType();
}

int32_t TMensagensTable::Line(int32_t AIndex) const {
  return FAviso ? 0 : FFindings.at(static_cast<size_t>(AIndex))->Line();
}

std::string TMensagensTable::Msg(int32_t AIndex) const {
  return FAviso ? AvisoMsg(FTipoAviso) : Cut(FFindings.at(static_cast<size_t>(AIndex))->Msg(), kLarguraTexto);
}

std::string TMensagensTable::MsgId(int32_t AIndex) const {
  return FAviso ? std::string() : Cut(FFindings.at(static_cast<size_t>(AIndex))->Id(), kLarguraId);
}

std::shared_ptr<IXmlMessage> TMensagensTable::Finding(int32_t AIndex) const {
  return FAviso ? nullptr : FFindings.at(static_cast<size_t>(AIndex));
}

std::string TMensagensTable::SolverCaption(int32_t AIndex) const {
  return FAviso ? std::string() : SolverButtonCaption(*FFindings.at(static_cast<size_t>(AIndex)));
}

std::string SolverButtonCaption(const IXmlMessage& AFinding) {
  if (AFinding.Solvers().empty()) return {};
  const auto type = AFinding.MsgType();
  // Warnings and the other finding types that have fixes get "...".
  return type == vexo::xml::mtError || type == vexo::xml::mtFatal ? "Corrigir" : "...";
}

std::string MensagensTextReport(const std::string& AArquivo, const std::string& AVersaoTiss,
                                const TMensagensTable& ATable) {
  std::string out;
  auto line = [&out](const std::string& text) {
    out += text;
    out += "\r\n";
  };
  line(kDoubleRule);
  line("RELATÓRIO DE MENSAGENS DE VALIDAÇÃO DE ARQUIVO XML TISS");
  line(kDoubleRule);
  line("");
  line("Arquivo: " + std::filesystem::path(AArquivo).filename().string());
  if (!AVersaoTiss.empty()) {
    line("");
    line("Versão TISS: " + AVersaoTiss);
  }
  line("");
  line("Qtde de mensagens: " + std::to_string(ATable.RowCount()));
  // In busy mode the report lists one entry carrying the busy text.
  for (int32_t i = 0; i < ATable.RowCount(); ++i) {
    const TMensagemRow row = ATable.Row(i);
    line("");
    line(kSingleRule);
    line("");
    line("No: " + std::to_string(row.Id));
    line("");
    line("TRECHO: " + row.SrcText);
    line("");
    const std::vector<std::string> msg = Lines(row.Msg);
    // The guard keeps front() off an empty list. Each following line is indented by kContinuation,
    // so it lines up under the text after the label.
    line("DESCRIÇÃO: " + (msg.empty() ? std::string() : msg.front()));
    for (size_t k = 1; k < msg.size(); ++k) line(kContinuation + msg[k]);
  }
  return out;
}

std::string MensagensTextReportBytes(const std::string& AArquivo, const std::string& AVersaoTiss,
                                     const TMensagensTable& ATable) {
  return vexo::xml::Utf8ToAnsi(MensagensTextReport(AArquivo, AVersaoTiss, ATable));
}

void WriteMensagensTextReport(const std::string& AReportFile, const std::string& AArquivo,
                              const std::string& AVersaoTiss, const TMensagensTable& ATable) {
  // The report bytes are fully built before the file is touched.
  WriteFileAtomically(AReportFile, MensagensTextReportBytes(AArquivo, AVersaoTiss, ATable), TNewFileMode::Usual);
}

}  // namespace quelvar
