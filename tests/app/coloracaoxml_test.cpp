/*
 * Checks the XML colouring. ColorirXml splits a text into styled runs, starting from a given
 * state, and can also report the state at each line start. TEstadosLinhasXml keeps those
 * line-start states so that an edit only rereads text from the changed line on. Trechos turns the
 * runs into "style:text" lines and checks that together they cover the text. The table test fixes
 * the style number of each construct. The two later tests check that colouring one line from its
 * recorded start state, or advancing the states in slices or after an invalidation, agrees with a
 * single pass over the whole text.
 */
#include "app/core/coloracaoxml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quelvar {
namespace {

// The runs as "style:text" lines, line ends shown as | so a failure reads at a glance.
std::string Trechos(std::string_view texto, TEstadoXml inicio = TEstadoXml::Texto) {
  std::vector<TTrechoXml> trechos;
  // The state output is null because this helper wants only the runs.
  ColorirXml(texto, inicio, &trechos, nullptr);
  std::string out;
  // esperado is where the next run must begin, so each run has to start exactly where the one
  // before it ended.
  size_t esperado = 0;
  for (const auto& t : trechos) {
    EXPECT_EQ(t.Inicio, esperado) << "runs leave no gap";
    esperado = t.Inicio + t.Tamanho;
    std::string parte(texto.substr(t.Inicio, t.Tamanho));
    for (char& c : parte)
      if (c == '\n' || c == '\r') c = '|';
    out += std::to_string(t.Estilo) + ":" + parte + "\n";
  }
  // After the loop esperado is the end of the last run, so equality with the size means no tail
  // was left uncoloured. On an empty text there are no runs and esperado stays 0.
  EXPECT_EQ(esperado, texto.size()) << "runs cover the whole text";
  return out;
}

// The expected strings list the runs in order. In "</a >", for example, the space inside the tag
// is its own run of style 8, between the name run and the closing bracket run, both of style 1.
TEST(ColoracaoXml, ColoursEachPartOfATagAsTheXmlSchemeDoes) {
  struct Case {
    const char* nome;
    std::string texto;
    std::string esperado;
  };
  const std::vector<Case> cases = {
      {"declaration", "<?xml version=\"1.0\" encoding='ISO-8859-1'?>",
       "12:<?\n1:xml\n8: \n3:version\n8:=\n6:\"1.0\"\n8: \n3:encoding\n8:=\n7:'ISO-8859-1'\n13:?>\n"},
      {"element with text and an end tag", "<ans:numeroLote>1</ans:numeroLote>",
       "1:<ans:numeroLote>\n0:1\n1:</ans:numeroLote>\n"},
      {"empty element and space before the end", "<c/></a >", "1:<c\n11:/>\n1:</a\n8: \n1:>\n"},
      {"bare values: numbers and words", "<a x = \"1\" z=3 e=-1 d=ab-c w>",
       "1:<a\n8: \n3:x\n8: = \n6:\"1\"\n8: \n3:z\n8:=\n5:3\n8: \n3:e\n8:=\n5:-1\n8: \n3:d\n8:=\n19:ab-c\n8: \n3:w\n1:>\n"},
      {"what ends a bare value or a name is not read again", "<e f=g/><a b/><a/ >",
       "1:<e\n8: \n3:f\n8:=\n19:g\n8:/\n1:><a\n8: \n3:b/\n1:><a\n8:/ \n1:>\n"},
      {"references, whole and cut short", "x &amp; &#65; & y",
       "0:x \n10:&amp;\n0: \n10:&#65;\n0: \n2:& \n0:y\n"},
      {"comment and CDATA, closed only after they open", "<!---->-<!-->x--><![CDATA[ <r> ]]]>]]>",
       "9:<!---->\n0:-\n9:<!-->x-->\n17:<![CDATA[ <r> ]]]>\n0:]]>\n"},
      {"processing instruction", "<?pi some data?><?pi?>",
       "12:<?\n1:pi\n8: \n3:some\n8: \n3:data\n13:?>\n12:<?\n2:pi\n13:?>\n"},
      {"a tag's parts across lines", "<a\r\n b\n =\n \"v\nw\"\n>",
       "1:<a\n8:|| \n3:b\n8:| =| \n6:\"v|w\"\n8:|\n1:>\n"},
      {"characters beyond ASCII", "<a\xC3\xA7 b\xC3\xA9=\"\xC3\xA3\">&a\xC3\xA9",
       "1:<a\xC3\xA7\n8: \n3:b\xC3\xA9\n8:=\n6:\"\xC3\xA3\"\n1:>\n10:&a\n0:\xC3\xA9\n"},
      {"unclosed at the end", "<a b=\"x", "1:<a\n8: \n3:b\n8:=\n6:\"x\n"},
  };
  // A failing case is reported with its nome, and the gap and cover checks inside Trechos fire
  // during the same iteration.
  for (const auto& c : cases) EXPECT_EQ(Trechos(c.texto), c.esperado) << c.nome;
}

// A text with every construct that can cross a line, in each line ending the control knows.
std::string TextoDeVariasLinhas() {
  // The text holds \n, \r\n and a lone \r (inside the comment), together with attribute values, a
  // DOCTYPE, CDATA and a processing instruction that all cross lines.
  return "<?xml version=\"1.0\"\n  encoding='UTF-8'?>\r\n"
         "<!-- a comment\r over lines -->\n"
         "<!DOCTYPE x [\n <!ENTITY a \"b\">\n]>\n"
         "<a\n  b=\"multi\r\nline\" c='one\ntwo'\n  d=1>text &amp;\n"
         "<![CDATA[ <raw>\n ]]>\n"
         "<?pi a=\"x\ny\"\n?></a>\n";
}

TEST(ColoracaoXml, ALineColouredFromItsStartStateIsColouredAsInTheWholeText) {
  const std::string texto = TextoDeVariasLinhas();
  std::vector<TTrechoXml> inteiro;
  std::vector<TEstadoXml> estados{TEstadoXml::Texto};
  ColorirXml(texto, TEstadoXml::Texto, &inteiro, &estados);

  // Line starts as the control counts them: after \n, after \r\n, and after a lone \r.
  std::vector<size_t> inicios{0};
  // A \r followed by \n is not a line start by itself; the \n after it is, so \r\n counts once. A
  // \r that is the last byte counts through the i + 1 == size check.
  for (size_t i = 0; i < texto.size(); ++i)
    if (texto[i] == '\n' || (texto[i] == '\r' && (i + 1 == texto.size() || texto[i + 1] != '\n')))
      inicios.push_back(i + 1);
  ASSERT_EQ(estados.size(), inicios.size());

  // porByte keeps the style of each byte from the whole-text pass, so each line coloured on its
  // own can be compared byte by byte.
  std::vector<uint8_t> porByte(texto.size());
  for (const auto& t : inteiro)
    for (size_t k = 0; k < t.Tamanho; ++k) porByte[t.Inicio + k] = t.Estilo;
  for (size_t linha = 0; linha < inicios.size(); ++linha) {
    // The last line runs to the end of the text.
    const size_t fim = linha + 1 < inicios.size() ? inicios[linha + 1] : texto.size();
    std::vector<TTrechoXml> trechos;
    // Run offsets from this call are relative to the line, which is why the comparison adds
    // inicios[linha] to them.
    ColorirXml(std::string_view(texto).substr(inicios[linha], fim - inicios[linha]), estados[linha], &trechos, nullptr);
    for (const auto& t : trechos)
      for (size_t k = 0; k < t.Tamanho; ++k)
        EXPECT_EQ(t.Estilo, porByte[inicios[linha] + t.Inicio + k]) << "line " << linha << " byte " << t.Inicio + k;
  }
}

TEST(ColoracaoXml, StatesReadInSlicesOrAfterAChangeEqualThoseReadAtOnce) {
  const std::string texto = TextoDeVariasLinhas();
  TEstadosLinhasXml inteiro;
  // The reference states come from one pass over the whole text.
  inteiro.Avancar(texto);

  // Read a line at a time: each slice runs from the start of the last known line to the start of the next.
  std::vector<size_t> inicios{0};
  for (size_t i = 0; i < texto.size(); ++i)
    if (texto[i] == '\n' || (texto[i] == '\r' && texto[i + 1] != '\n')) inicios.push_back(i + 1);
  TEstadosLinhasXml pedacos;
  while (pedacos.Conhecidas() < inicios.size()) {
    const size_t de = inicios[pedacos.Conhecidas() - 1];
    const size_t ate = pedacos.Conhecidas() < inicios.size() ? inicios[pedacos.Conhecidas()] : texto.size();
    pedacos.Avancar(std::string_view(texto).substr(de, ate - de));
  }
  ASSERT_EQ(pedacos.Conhecidas(), inteiro.Conhecidas());
  for (size_t l = 0; l < inteiro.Conhecidas(); ++l) EXPECT_EQ(pedacos.Estado(l), inteiro.Estado(l)) << l;

  // A comment opened on line 7 changes every state after it; the lines above keep theirs.
  const size_t linha = 7;
  const std::string mudado = texto.substr(0, inicios[linha]) + "<!--" + texto.substr(inicios[linha]);
  TEstadosLinhasXml depois = inteiro;
  depois.InvalidarDesde(linha);
  EXPECT_EQ(depois.Conhecidas(), linha + 1);
  depois.Avancar(std::string_view(mudado).substr(inicios[linha]));
  TEstadosLinhasXml esperado;
  esperado.Avancar(mudado);
  ASSERT_EQ(depois.Conhecidas(), esperado.Conhecidas());
  for (size_t l = 0; l < esperado.Conhecidas(); ++l) EXPECT_EQ(depois.Estado(l), esperado.Estado(l)) << l;
  EXPECT_EQ(esperado.Estado(linha + 1), TEstadoXml::Comentario);
}

}  // namespace
}  // namespace quelvar
