// Shared by the claim-form tests: bound lotes from the fixtures (or variations of them with repeated
// items), the forms' PDFs as text, and the check that a value prints in its box.
#pragma once

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "report/formulario.h"
#include "report/formularios.h"
#include "report_fixture.h"
#include "tiss/binding/factory.h"
#include "xml/codec.h"
#include "xml/node.h"
#include "xml/xml.h"

namespace quelvar::report::test {

inline std::string TissFixture(const std::string& relative) {
  return vexo::xml::ReadAnsiFile(std::string(QUELVAR_FIXTURES_DIR) + "/" + relative);
}

struct TLote {
  std::string Path;
  std::shared_ptr<vexo::xml::IXml> Xml;
  std::shared_ptr<vexo::tiss::IArquivoTiss> Arquivo;
};

inline TLote BindText(const std::string& text, const std::string& path = "lote.xml") {
  TLote lote;
  lote.Path = path;
  lote.Xml = vexo::xml::TXml::Create(text);
  lote.Arquivo = vexo::tiss::TArquivoTissFactory().GetNewArquivoTiss(lote.Xml);
  return lote;
}

// `relative` is below tests/fixtures ("tiss/v4_01_00/lote_sp_sadt.xml").
inline TLote Bind(const std::string& relative) {
  return BindText(TissFixture(relative), std::string(QUELVAR_FIXTURES_DIR) + "/" + relative);
}

// The text with its first occurrence of `from` replaced.
inline std::string Trocar(std::string text, const std::string& from, const std::string& to) {
  auto p = text.find(from);
  if (p == std::string::npos) {
    ADD_FAILURE() << "\"" << from << "\" not found";
    return text;
  }
  return text.replace(p, from.size(), to);
}

// The text with the first element "ans:<tag>" (whole, as written) in place of `count` copies of it; the
// i-th copy (1-based) passes through `edit` first. A count of 0 removes the element.
inline std::string Repetir(const std::string& text, const std::string& tag, int count,
                           const std::function<std::string(std::string, int)>& edit = {}) {
  const std::string open = "<ans:" + tag + ">", close = "</ans:" + tag + ">";
  auto a = text.find(open);
  auto b = text.find(close, a);
  if (a == std::string::npos || b == std::string::npos) {
    ADD_FAILURE() << open << " not found";
    return text;
  }
  b += close.size();
  const std::string element = text.substr(a, b - a);
  std::string copies;
  for (int i = 1; i <= count; ++i) copies += edit ? edit(element, i) : element;
  return text.substr(0, a) + copies + text.substr(b);
}

inline std::shared_ptr<TFormularioReport> Formulario(const TLote& lote, TFormulario form, int64_t nodeId = -1) {
  return std::dynamic_pointer_cast<TFormularioReport>(
      CriarFormulario(lote.Path, lote.Arquivo, form, nodeId, std::make_shared<TFixedClock>(45000.5)));
}

// The PDF of a report as `pdftotext -layout` gives it, and its page count.
struct TPdf {
  std::string Text;
  int Pages = 0;

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(Text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The text of one page (1-based); pages are separated by form feeds.
  std::string Page(int page) const {
    size_t start = 0;
    for (int p = 1; p < page; ++p) {
      start = Text.find('\f', start);
      if (start == std::string::npos) return {};
      ++start;
    }
    return Text.substr(start, Text.find('\f', start) - start);
  }
};

inline TPdf PdfOf(IReport& report, const std::string& name) {
  const std::string file = TempDir("formularios_" + name) + "/" + name + ".pdf";
  report.ExportToPDF(file);
  return {PdfText(file), PdfPages(file)};
}

// Characters (not bytes) before byte `pos` of a UTF-8 line.
inline size_t Coluna(const std::string& line, size_t pos) {
  size_t n = 0;
  for (size_t i = 0; i < pos && i < line.size(); ++i)
    if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++n;
  return n;
}

// Whether `value` prints in the box of `label`: on the label's line after it, or on one of the next
// lines starting under the label (a few columns of slack on either side).
inline bool NoRotulo(const std::string& text, const std::string& label, const std::string& value) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  for (size_t l = 0; l < lines.size(); ++l) {
    for (size_t at = lines[l].find(label); at != std::string::npos; at = lines[l].find(label, at + 1)) {
      if (lines[l].find(value, at + label.size()) != std::string::npos &&
          Coluna(lines[l], lines[l].find(value, at + label.size())) <= Coluna(lines[l], at) + label.size() + 12)
        return true;
      const size_t from = Coluna(lines[l], at);
      // Right-aligned numbers end at the box's right edge, a little past the end of a short label.
      const size_t to = from + std::max<size_t>(label.size(), 16) + 16;
      for (size_t k = l + 1; k < lines.size() && k <= l + 4; ++k) {
        for (size_t v = lines[k].find(value); v != std::string::npos; v = lines[k].find(value, v + 1)) {
          const size_t c = Coluna(lines[k], v);
          if (c + 4 >= from && c <= to) return true;
        }
      }
    }
  }
  return false;
}

}  // namespace quelvar::report::test
