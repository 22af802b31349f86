// Messages of the 2.0x layout for the binding tests: the batch's forms inside "guiaFaturamento", the
// fixtures of tests/fixtures/tiss/v2_*, and the same text under another prefix or version.
#pragma once

#include <string>

#include "binding_fixtures.h"

namespace vexo::tiss::testing {

inline std::string Fixture2(const std::string& path) {
  return xml::ReadAnsiFile(std::string(QUELVAR_FIXTURES_DIR) + "/tiss/" + path);
}

// Every occurrence of `from` replaced by `to`.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The text with its elements and namespace declaration moved from prefix `from` to prefix `to`.
inline std::string Reprefixed(const std::string& text, const std::string& from, const std::string& to) {
  return Replaced(Replaced(Replaced(text, "<" + from + ":", "<" + to + ":"), "</" + from + ":", "</" + to + ":"),
                  "xmlns:" + from + "=", "xmlns:" + to + "=");
}

// The text with its header's version text replaced.
inline std::string Relabelled(const std::string& text, const std::string& from, const std::string& to) {
  return Replaced(text, "versaoPadrao>" + from + "<", "versaoPadrao>" + to + "<");
}

// A 2.0x message written with "ans:" whose batch ("loteGuias") holds the forms given inside
// "guiaFaturamento".
inline std::string Lote2(const std::string& versao, const std::string& guias) {
  return Mensagem(versao,
                  "<ans:prestadorParaOperadora><ans:loteGuias><ans:numeroLote>7</ans:numeroLote><ans:guias>"
                  "<ans:guiaFaturamento>" +
                      guias + "</ans:guiaFaturamento></ans:guias></ans:loteGuias></ans:prestadorParaOperadora>");
}

inline const char* const kVersoes2[] = {"2.01.03", "2.02.01", "2.02.02", "2.02.03"};

}  // namespace vexo::tiss::testing
