/*
 * Feeds LerTextoRico RTF-like strings and compares the runs it returns with expected runs, each a
 * text with bold, italic and underline flags. Input without an RTF header comes back as a single
 * run. Format groups, escapes, skipped destinations and truncated input are each checked, and
 * every change of format starts a new run.
 */
#include "app/core/textorico.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelvar {
namespace {

struct Trecho {
  std::string texto;
  bool b = false, i = false, u = false;
};

// Builds the expected vector from brace lists, so a case names only the flags it sets: {"x",
// false, true} is an italic run and {"x"} a plain one.
std::vector<TTrechoTexto> Esperado(std::initializer_list<Trecho> trechos) {
  std::vector<TTrechoTexto> out;
  for (const auto& t : trechos) out.push_back({t.texto, t.b, t.i, t.u});
  return out;
}

TEST(TextoRico, ReadsTheTextAndItsFormatRunsAndSkipsWhatIsNotText) {
  struct Case {
    const char* nome;
    std::string rtf;
    std::vector<TTrechoTexto> esperado;
  };
  // Text that keeps the same flags stays one run across control words, escapes and paragraph
  // marks, as the table case shows with its three lines in one run.
  const std::vector<Case> cases = {
      {"plain text is one run as it is", "Olá\r\nmundo {não rtf}", Esperado({{"Olá\r\nmundo {não rtf}"}})},
      {"empty", "", {}},
      {"tables and generator skipped, paragraphs kept",
       "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
       "{\\*\\generator Riched20;}\\pard\\f0\\fs20 Primeira linha\\par Segunda\\line fim\\par}",
       Esperado({{"Primeira linha\nSegunda\nfim\n"}})},
      {"bold, italic and underline on and off",
       "{\\rtf1 Normal \\b negrito\\b0  \\i it\\'e1lico\\i0  \\ul sub\\ulnone .}",
       Esperado({{"Normal "}, {"negrito", true}, {" "}, {"itálico", false, true}, {" "}, {"sub", false, false, true},
                 {"."}})},
      {"groups keep their format to themselves", "{\\rtf1 a{\\b b}c}", Esperado({{"a"}, {"b", true}, {"c"}})},
      {"code page escapes and unicode with its stand-in skipped",
       "{\\rtf1 A\\'e7\\'e3o \\u8364? e \\uc2\\u8220\\'93\\'93x\\u-3  }", Esperado({{"Ação € e “x\xEF\xBF\xBD"}})},
      {"escaped braces and backslash, tab and special characters",
       "{\\rtf1 \\{x\\}\\\\\\tab y\\~z\\emdash w}", Esperado({{"{x}\\\ty\xC2\xA0z\xE2\x80\x94w"}})},
      {"field instruction skipped, its result kept",
       "{\\rtf1 Veja {\\field{\\*\\fldinst{HYPERLINK \"https://a.test\"}}{\\fldrslt{https://a.test}}}.}",
       Esperado({{"Veja https://a.test."}})},
      {"plain resets every format", "{\\rtf1\\b\\i x\\plain y}", Esperado({{"x", true, true}, {"y"}})},
  };
  for (const auto& c : cases) EXPECT_EQ(LerTextoRico(c.rtf), c.esperado) << c.nome;
}

// Input that ends inside a group, or that has extra closing braces, still yields the runs read up
// to that point instead of failing.
TEST(TextoRico, AnUnfinishedTextGivesWhatWasRead) {
  EXPECT_EQ(LerTextoRico("{\\rtf1 abc \\b de"), Esperado({{"abc "}, {"de", true}}));
  EXPECT_EQ(LerTextoRico("{\\rtf1 x\\'4"), Esperado({{"x4"}}));  // a broken escape is dropped
  EXPECT_EQ(LerTextoRico("{\\rtf1 x}}}"), Esperado({{"x"}}));
}

}  // namespace
}  // namespace quelvar
