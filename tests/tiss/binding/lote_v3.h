// The lotes of TISS 3.01.00 to 3.05.00 under tests/fixtures/tiss/<version>/, relabelled to the version
// under test, for the binding tests of those versions.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "binding_fixtures.h"

namespace vexo::tiss::testing {

// The fixture's text ("v3_02_00/lote_honorarios.xml") with its header's version text replaced, in
// whichever element the fixture writes it ("versaoPadrao" or "Padrao").
inline std::string LoteText(const std::string& fixture, const std::string& versao) {
  std::string text = xml::ReadAnsiFile(std::string(QUELVAR_FIXTURES_DIR) + "/tiss/" + fixture);
  for (const std::string element : {"ans:versaoPadrao", "ans:Padrao"}) {
    const std::string open = "<" + element + ">";
    size_t from = text.find(open);
    if (from == std::string::npos) continue;
    from += open.size();
    size_t to = text.find('<', from);
    text.replace(from, to - from, versao);
    return text;
  }
  ADD_FAILURE() << fixture << " has no version text";
  return text;
}

inline Bound BindLote(const std::string& fixture, const std::string& versao) {
  return BindText(LoteText(fixture, versao));
}

// "3.04.01" -> "v3_04_01", the unit whose classes bind that version's message.
inline std::string UnitOf(std::string versao) {
  for (char& c : versao)
    if (c == '.') c = '_';
  return "v" + versao;
}

}  // namespace vexo::tiss::testing
