/*
 * Tests the TTissUtils readers that pull header, provider and version values out of parsed message
 * trees. Read or ReadText builds each tree, and each test checks the string a reader returns.
 * Header fields are the first element, in document order, whose name ends with the field name.
 * Provider identification comes from containers under origem, and NomeContratado searches the
 * guides of a batch. VersaoTiss2 starts from the document node rather than the root element. Every
 * case the tests cover where nothing is found, including a null input, yields an empty string.
 */
#include "tiss/core/utils.h"

#include <gtest/gtest.h>

#include "xml/node.h"
#include "xml/xml.h"

namespace vexo::tiss {
namespace {

// The root element of the text's own node tree (which the node keeps alive).
struct Doc {
  // Every reader except VersaoTiss2 is given this element; VersaoTiss2 is given a document node
  // built separately.
  std::shared_ptr<xml::IXmlNode> root;
};

// Chains TXml::Create, DocumentNode and DocumentElement and keeps only the element, so every
// fixture must be well-formed text.
Doc ReadText(const std::string& text) { return {xml::TXml::Create(text)->DocumentNode()->DocumentElement()}; }

// Wraps the body in a mensagemTISS root whose prefix is bound to the namespace. For example,
// prefix "x" gives <x:mensagemTISS xmlns:x="...">, which lets a test show that any prefix is
// accepted.
Doc Read(const std::string& body, const std::string& prefix = "ans") {
  return ReadText("<" + prefix + ":mensagemTISS xmlns:" + prefix + "=\"http://www.ans.gov.br/padroes/tiss/schemas\">" +
                  body + "</" + prefix + ":mensagemTISS>");
}

// A complete header whose registroANS is 345678. The first test appends a guide carrying a second
// registroANS (999999) that comes later in document order.
const std::string kCabecalho =
    "<ans:cabecalho><ans:identificacaoTransacao><ans:tipoTransacao>ENVIO_LOTE_GUIAS</ans:tipoTransacao>"
    "<ans:sequencialTransacao>17</ans:sequencialTransacao><ans:dataRegistroTransacao>2024-03-15"
    "</ans:dataRegistroTransacao><ans:horaRegistroTransacao>10:30:00</ans:horaRegistroTransacao>"
    "</ans:identificacaoTransacao><ans:origem><ans:identificacaoPrestador><ans:CNPJ>22333444000155</ans:CNPJ>"
    "</ans:identificacaoPrestador></ans:origem><ans:destino><ans:registroANS>345678</ans:registroANS>"
    "</ans:destino><ans:Padrao>4.01.00</ans:Padrao></ans:cabecalho>";

// Checks each header reader against kCabecalho. The guide's later registroANS shows that the first
// match in document order is the one returned.
TEST(TissUtils, HeaderFieldsAreTheFirstElementsEndingWithTheirNames) {
  Doc d = Read(kCabecalho +
               "<ans:prestadorParaOperadora><ans:loteGuias><ans:guiasTISS><ans:guiaConsulta><ans:cabecalhoConsulta>"
               "<ans:registroANS>999999</ans:registroANS></ans:cabecalhoConsulta></ans:guiaConsulta></ans:guiasTISS>"
               "</ans:loteGuias></ans:prestadorParaOperadora>");
  EXPECT_EQ(TTissUtils::DataRegistroTransacao(d.root), "2024-03-15");
  EXPECT_EQ(TTissUtils::HoraRegistroTransacao(d.root), "10:30:00");
  EXPECT_EQ(TTissUtils::SequencialTransacao(d.root), "17");
  EXPECT_EQ(TTissUtils::TipoTransacao(d.root), "ENVIO_LOTE_GUIAS");
  // The header comes first in document order.
  EXPECT_EQ(TTissUtils::RegistroANS(d.root), "345678");
  EXPECT_EQ(TTissUtils::VersaoTiss(d.root), "4.01.00");
  EXPECT_EQ(TTissUtils::IdentificacaoPrestadorCnpj(d.root), "22333444000155");
  // The header identifies the provider by CNPJ only, so the CPF and operator-code readers give
  // empty rather than falling back to it.
  EXPECT_EQ(TTissUtils::IdentificacaoPrestadorCpf(d.root), "");
  EXPECT_EQ(TTissUtils::IdentificacaoPrestadorCodigoNaOperadora(d.root), "");
}

TEST(TissUtils, MissingElementsAndAbsentNodesGiveEmptyTexts) {
  // registroANS is self-closing and Padrao holds only a comment, so both elements exist yet carry
  // no text value, and both must read as empty.
  Doc d = Read("<ans:cabecalho><ans:registroANS/><ans:Padrao><!-- nada --></ans:Padrao></ans:cabecalho>");
  EXPECT_EQ(TTissUtils::RegistroANS(d.root), "");
  EXPECT_EQ(TTissUtils::VersaoTiss(d.root), "");
  EXPECT_EQ(TTissUtils::DataRegistroTransacao(d.root), "");
  EXPECT_EQ(TTissUtils::IdentificacaoPrestadorCnpj(d.root), "");
  // Every single-argument reader is called through one list of function pointers with a null root
  // and must return empty instead of failing.
  for (auto f : {TTissUtils::DataRegistroTransacao, TTissUtils::HoraRegistroTransacao, TTissUtils::SequencialTransacao,
                 TTissUtils::TipoTransacao, TTissUtils::RegistroANS, TTissUtils::VersaoTiss,
                 TTissUtils::IdentificacaoPrestadorCnpj, TTissUtils::IdentificacaoPrestadorCpf,
                 TTissUtils::IdentificacaoPrestadorCodigoNaOperadora})
    EXPECT_EQ(f(nullptr), "");
  // NomeContratado takes extra arguments and VersaoTiss2 takes a document node, so their null
  // cases are checked separately.
  EXPECT_EQ(TTissUtils::NomeContratado(nullptr, TTipoIdentificacaoPrestador::Cnpj, "1"), "");
  EXPECT_EQ(TTissUtils::VersaoTiss2(nullptr), "");
}

// Matching is on the end of the element name, so both versaoPadrao and Padrao qualify. The root
// mensagemTISS is skipped even though its own name is searched from.
TEST(TissUtils, VersionOfOlderHeadersAndNamesMatchedByTheirEnd) {
  // "versaoPadrao" ends with "Padrao"; the root itself is never a candidate; any prefix is accepted.
  EXPECT_EQ(TTissUtils::VersaoTiss(Read("<ans:cabecalho><ans:versaoPadrao>2.02.03</ans:versaoPadrao></ans:cabecalho>").root),
            "2.02.03");
  // With prefix "x" every name carries x:, so the match on name endings must not depend on the
  // namespace prefix.
  EXPECT_EQ(TTissUtils::VersaoTiss(Read("<x:cabecalho><x:Padrao>3.05.00</x:Padrao></x:cabecalho>", "x").root),
            "3.05.00");
  // Case-sensitive.
  EXPECT_EQ(TTissUtils::RegistroANS(Read("<ans:registroAns>1</ans:registroAns>").root), "");
}

// Text split by a comment, a CDATA section or a processing instruction is joined back into one
// value. For example, 34, 56 and 78 give 345678, and 4.01 plus .00 gives 4.01.00.
TEST(TissUtils, ValuesSplitByCommentsOrCDataAreReadWhole) {
  Doc d = Read("<ans:cabecalho><ans:registroANS>34<!-- x -->56<![CDATA[78]]></ans:registroANS>"
               "<ans:Padrao>4.01<?p?>.00</ans:Padrao></ans:cabecalho>");
  EXPECT_EQ(TTissUtils::RegistroANS(d.root), "345678");
  EXPECT_EQ(TTissUtils::VersaoTiss(d.root), "4.01.00");
  // VersaoTiss2 is handed the document node of an unprefixed tree and joins split text the same
  // way.
  EXPECT_EQ(TTissUtils::VersaoTiss2(xml::TXml::Create(
                "<mensagemTISS><cabecalho><Padrao>4.01<!--x-->.00</Padrao></cabecalho></mensagemTISS>")
                ->DocumentNode()),
            "4.01.00");
}

// Each case holds a whole file and the registroANS value it must read back. Surrounding blanks are
// kept and CRLF or a lone CR becomes LF. &amp; and &#65; decode to & and A. An element that holds
// child elements gives empty however it is laid out.
TEST(TissUtils, ValuesReadAsAParserReadsTheFileBack) {
  struct Case {
    std::string text;  // the whole file
    std::string registro;
  };
  // open and close surround the value under test, so most cases vary only the text between them.
  const std::string open = "<ans:mensagemTISS xmlns:ans=\"urn:a\"><ans:cabecalho><ans:registroANS>";
  const std::string close = "</ans:registroANS></ans:cabecalho></ans:mensagemTISS>";
  const Case cases[] = {
      {open + " 34 56\t" + close, " 34 56\t"},
      // Line breaks come as LF whatever the file's style.
      {open + "34\n56" + close, "34\n56"},
      {"<ans:mensagemTISS xmlns:ans=\"urn:a\">\r\n<ans:cabecalho><ans:registroANS>34\r\n56" + close, "34\n56"},
      {open + "34\r56" + close, "34\n56"},
      {open + "&amp;1&#65;" + close, "&1A"},
      // An element holding elements has no value, whatever blanks lay it out.
      {open + "\n  <ans:x>1</ans:x>\n" + close, ""},
      {open + close, ""},
  };
  // The whole file is streamed into the failure message so a failing case can be identified.
  for (const auto& c : cases) EXPECT_EQ(TTissUtils::RegistroANS(ReadText(c.text).root), c.registro) << c.text;
}

// Builds implicit elements the way a binding does and inserts them ahead of the file's own
// identification. While they stay empty, the readers must pass over them.
TEST(TissUtils, ElementsTheBindingsCreatedAreNotPartOfTheFile) {
  Doc d = Read("<ans:cabecalho><ans:origem><ans:codigoPrestadorNaOperadora><ans:CNPJ>4</ans:CNPJ>"
               "</ans:codigoPrestadorNaOperadora></ans:origem></ans:cabecalho>");
  // An empty identification inserted ahead of the file's, as reading through a binding inserts one.
  std::shared_ptr<xml::IXmlNode> origem = d.root->ChildNodes().First()->ChildNodes().First();
  // The node is created with origem as its parent but becomes a child only through the Insert that
  // follows.
  std::shared_ptr<xml::IXmlNode> inserted = xml::TXmlTagNode::Create(origem, "ans:identificacaoPrestador");
  inserted->SetImplicit(true);
  std::shared_ptr<xml::IXmlNode> cnpj = xml::TXmlTagNode::Create(inserted, "ans:CNPJ");
  cnpj->SetImplicit(true);
  inserted->ChildNodes().Add(cnpj);
  // Index 0 places the implicit identificacaoPrestador before codigoPrestadorNaOperadora. A reader
  // that took the first match regardless of implicitness would return its empty CNPJ instead of 4.
  origem->ChildNodes().Insert(0, inserted);
  EXPECT_EQ(TTissUtils::IdentificacaoPrestadorCnpj(d.root), "4");
  // Once written into, it is the file's.
  cnpj->SetText("5");
  // After SetText the inserted CNPJ holds 5, and as the earlier match it now wins over the file's
  // 4.
  EXPECT_EQ(TTissUtils::IdentificacaoPrestadorCnpj(d.root), "5");
}

// Each case puts one identification container under origem and lists what the CNPJ, CPF and
// operator-code readers must return for it.
TEST(TissUtils, ProviderIdentificationOfTheHeader) {
  struct Case {
    std::string origem;
    std::string cnpj, cpf, codigo;
  };
  // identificacaoPrestador serves all three fields. codigoPrestadorNaOperadora serves a CNPJ child
  // but not cpfContratado, and an unrelated container such as outro serves none.
  const Case cases[] = {
      {"<ans:identificacaoPrestador><ans:CNPJ>1</ans:CNPJ></ans:identificacaoPrestador>", "1", "", ""},
      {"<ans:identificacaoPrestador><ans:CPF>2</ans:CPF></ans:identificacaoPrestador>", "", "2", ""},
      {"<ans:identificacaoPrestador><ans:codigoPrestadorNaOperadora>3</ans:codigoPrestadorNaOperadora>"
       "</ans:identificacaoPrestador>",
       "", "", "3"},
      // The older headers call the container after the operator's code.
      {"<ans:codigoPrestadorNaOperadora><ans:CNPJ>4</ans:CNPJ></ans:codigoPrestadorNaOperadora>", "4", "", ""},
      {"<ans:codigoPrestadorNaOperadora><ans:cpfContratado>5</ans:cpfContratado></ans:codigoPrestadorNaOperadora>",
       "", "", ""},
      {"<ans:outro><ans:CNPJ>6</ans:CNPJ></ans:outro>", "", "", ""},
  };
  for (const auto& c : cases) {
    Doc d = Read("<ans:cabecalho><ans:origem>" + c.origem + "</ans:origem></ans:cabecalho>");
    EXPECT_EQ(TTissUtils::IdentificacaoPrestadorCnpj(d.root), c.cnpj) << c.origem;
    EXPECT_EQ(TTissUtils::IdentificacaoPrestadorCpf(d.root), c.cpf) << c.origem;
    EXPECT_EQ(TTissUtils::IdentificacaoPrestadorCodigoNaOperadora(d.root), c.codigo) << c.origem;
  }
}

// Wraps guides in prestadorParaOperadora, loteGuias and guiasTISS, the batch path NomeContratado
// searches. The final check shows that a guide outside this path gives no name.
std::string Lote(const std::string& guias) {
  return "<ans:prestadorParaOperadora><ans:loteGuias><ans:guiasTISS>" + guias +
         "</ans:guiasTISS></ans:loteGuias></ans:prestadorParaOperadora>";
}

// Builds an SP-SADT guide whose executing contractor has a cnpjContratado and a nomeContratado, so
// a search by CNPJ can match it.
std::string Executante(const std::string& cnpj, const std::string& nome) {
  return "<ans:guiaSP-SADT><ans:dadosExecutante><ans:contratadoExecutante><ans:cnpjContratado>" + cnpj +
         "</ans:cnpjContratado><ans:nomeContratado>" + nome +
         "</ans:nomeContratado></ans:contratadoExecutante></ans:dadosExecutante></ans:guiaSP-SADT>";
}

// Cases for NomeContratado. A non-matching identification such as 111 is passed over, and the name
// next to a matching one is returned. An identification written empty ends the search, and a
// NaoIdentificado kind or an unknown id gives empty.
TEST(TissUtils, ProviderNameIsThatOfTheFirstMatchingIdentification) {
  using K = TTipoIdentificacaoPrestador;
  struct Case {
    std::string guias;
    K kind;
    std::string id;
    std::string name;
  };
  const Case cases[] = {
      {Executante("111", "Outra") + Executante("222", "Certa"), K::Cnpj, "222", "Certa"},
      // The search stops at an identifying element written empty.
      {Executante("", "Vazia") + Executante("222", "Certa"), K::Cnpj, "222", ""},
      {Executante("222", "Certa"), K::NaoIdentificado, "222", ""},
      {Executante("222", "Certa"), K::Cnpj, "333", ""},
      // Group A: the whole contracted-provider block, by "CPF"/"CNPJ"/"codigoPrestadorNaOperadora".
      {"<ans:guiaConsulta><ans:contratadoExecutante/><ans:dadosContratado><ans:cpfContratado>9</ans:cpfContratado>"
       "<ans:CPF>7</ans:CPF><ans:nomeContratado>Doutora</ans:nomeContratado></ans:dadosContratado></ans:guiaConsulta>",
       K::Cpf, "7", "Doutora"},
      {"<ans:contratado><ans:codigoPrestadorNaOperadora>C9</ans:codigoPrestadorNaOperadora>"
       "<ans:nomeContratado>Codigo</ans:nomeContratado></ans:contratado>",
       K::CodigoNaOperadora, "C9", "Codigo"},
      // Group B knows the operator's code only, spelled with a lower-case "n".
      {"<ans:dadosExecutante><ans:codigonaOperadora>B1</ans:codigonaOperadora>"
       "<ans:nomeContratado>Grupo B</ans:nomeContratado></ans:dadosExecutante>",
       K::CodigoNaOperadora, "B1", "Grupo B"},
      {"<ans:dadosExecutante><ans:CNPJ>B2</ans:CNPJ><ans:nomeContratado>Grupo B</ans:nomeContratado>"
       "</ans:dadosExecutante>",
       K::Cnpj, "B2", ""},
      // A match without a name gives the empty name.
      {"<ans:contratadoExecutante><ans:cnpjContratado>5</ans:cnpjContratado></ans:contratadoExecutante>", K::Cnpj,
       "5", ""},
  };
  // Each guide list sits after the full header inside a batch, and the guides are printed on
  // failure.
  for (const auto& c : cases) {
    Doc d = Read(kCabecalho + Lote(c.guias));
    EXPECT_EQ(TTissUtils::NomeContratado(d.root, c.kind, c.id), c.name) << c.guias;
  }
  // No batch, no name.
  EXPECT_EQ(TTissUtils::NomeContratado(Read(kCabecalho + Executante("222", "Certa")).root,
                                       TTipoIdentificacaoPrestador::Cnpj, "222"),
            "");
}

// VersaoTiss2's result depends on the root. Under mensagemTISS, Padrao is read even when
// versaoPadrao comes first, and an empty Padrao still wins and gives empty. versaoPadrao is read
// only where no Padrao exists. Under mensagemEnvioANS only versaoPadrao counts, and any other root
// gives empty.
TEST(TissUtils, VersionFromTheOwnTree) {
  struct Case {
    std::string text;
    std::string version;
  };
  // Binds prefix a for the prefixed case; the unprefixed cases show that the root name is
  // recognised with or without a prefix.
  const std::string ns = " xmlns:a=\"urn:a\"";
  const Case cases[] = {
      {"<a:mensagemTISS" + ns + "><a:cabecalho><a:Padrao>4.01.00</a:Padrao></a:cabecalho></a:mensagemTISS>",
       "4.01.00"},
      {"<a:mensagemTISS" + ns +
           "><a:cabecalho><a:versaoPadrao>3.02.00</a:versaoPadrao><a:Padrao>4.00.00</a:Padrao></a:cabecalho>"
           "</a:mensagemTISS>",
       "4.00.00"},
      {"<mensagemTISS><cabecalho><versaoPadrao>2.01.03</versaoPadrao></cabecalho></mensagemTISS>", "2.01.03"},
      {"<mensagemEnvioANS><cabecalho><versaoPadrao>1.06.00</versaoPadrao></cabecalho></mensagemEnvioANS>",
       "1.06.00"},
      {"<mensagemEnvioANS><cabecalho><Padrao>1.06.00</Padrao></cabecalho></mensagemEnvioANS>", ""},
      {"<mensagemTISS><cabecalho><Padrao/><versaoPadrao>3.02.00</versaoPadrao></cabecalho></mensagemTISS>", ""},
      {"<outro><cabecalho><Padrao>4.01.00</Padrao></cabecalho></outro>", ""},
  };
  // Each text is parsed anew, and its document node, not its root element, is passed in.
  for (const auto& c : cases)
    EXPECT_EQ(TTissUtils::VersaoTiss2(xml::TXml::Create(c.text)->DocumentNode()), c.version) << c.text;
}

}  // namespace
}  // namespace vexo::tiss
