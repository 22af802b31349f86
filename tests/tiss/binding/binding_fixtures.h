// Loading bound TISS files for the binding tests: fixtures of tests/fixtures/tiss, relabelled to the
// version under test, and small messages written inline.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tiss/binding/factory.h"
#include "xml/codec.h"
#include "xml/node.h"
#include "xml/writer.h"
#include "xml/xml.h"

namespace vexo::tiss::testing {

inline const std::string kNs = " xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\"";

inline std::string FixturePath(const std::string& name) {
  return std::string(QUELVAR_FIXTURES_DIR) + "/tiss/v3_00_00/" + name;
}

// The fixture's text with its header's version text replaced.
inline std::string FixtureText(const std::string& name, const std::string& versao = "3.00.00") {
  std::string text = xml::ReadAnsiFile(FixturePath(name));
  const std::string from = "<ans:versaoPadrao>3.00.00</ans:versaoPadrao>";
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << name;
  if (at != std::string::npos) text.replace(at, from.size(), "<ans:versaoPadrao>" + versao + "</ans:versaoPadrao>");
  return text;
}

// A message of the version around a body that follows the header ("" for none).
inline std::string Mensagem(const std::string& versao, const std::string& body,
                            const std::string& header =
                                "<ans:identificacaoTransacao><ans:tipoTransacao>"
                                "ENVIO_LOTE_GUIAS</ans:tipoTransacao>"
                                "</ans:identificacaoTransacao>") {
  return "<ans:mensagemTISS" + kNs + "><ans:cabecalho>" + header + "<ans:versaoPadrao>" + versao +
         "</ans:versaoPadrao></ans:cabecalho>" + body + "</ans:mensagemTISS>";
}

// A message whose batch holds the guides given.
inline std::string Lote(const std::string& versao, const std::string& guias) {
  return Mensagem(versao,
                  "<ans:prestadorParaOperadora><ans:loteGuias><ans:numeroLote>1</ans:numeroLote>"
                  "<ans:guiasTISS>" +
                      guias + "</ans:guiasTISS></ans:loteGuias></ans:prestadorParaOperadora>");
}

// A bound message and what tests ask of it.
struct Bound {
  std::shared_ptr<xml::IXml> xml;
  std::shared_ptr<IArquivoTiss> arquivo;
  std::shared_ptr<IMensagemTiss> mensagem;

  std::shared_ptr<ILoteGuias> LoteGuias() const { return mensagem->PrestadorParaOperadora()->LoteGuias(); }
  std::shared_ptr<IGuiasTiss> GuiasTiss() const { return LoteGuias()->GuiasTiss(); }
  // The whole tree, implicit elements marked with "?", in a compact notation.
  std::string Tree() const;
  // The tree written back as text (implicit elements left out).
  std::string Written() const { return xml::TXmlMappingWriter().Write(xml->DocumentNode()); }
};

inline Bound BindText(const std::string& text) {
  Bound b;
  b.xml = xml::TXml::Create(text);
  b.arquivo = TArquivoTissFactory().GetNewArquivoTiss(b.xml);
  b.mensagem = std::dynamic_pointer_cast<IMensagemTiss>(b.arquivo);
  EXPECT_NE(b.mensagem, nullptr);
  return b;
}

// Bound by the root of the version directly, without the factory's checks: for documents the
// factory refuses, such as a header without version.
inline Bound BindWithRoot(const std::string& text, const std::string& versao) {
  Bound b;
  b.xml = xml::TXml::Create(text);
  b.arquivo = TArquivoTissFactory().GetArquivoTissClass(versao)->New(b.xml);
  b.mensagem = std::dynamic_pointer_cast<IMensagemTiss>(b.arquivo);
  EXPECT_NE(b.mensagem, nullptr);
  return b;
}

inline Bound BindFixture(const std::string& name, const std::string& versao) {
  return BindText(FixtureText(name, versao));
}

inline std::string Bound::Tree() const {
  std::string out;
  std::vector<std::pair<std::shared_ptr<xml::IXmlNode>, bool>> todo{{xml->DocumentNode(), false}};
  while (!todo.empty()) {
    auto [node, closer] = todo.back();
    todo.pop_back();
    if (closer) {
      out += ")";
      continue;
    }
    if (!node->IsTagNode() && !node->IsDocumentNode()) continue;
    out += " " + node->Name() + (node->IsImplicit() ? "?" : "");
    if (node->IsTagNode() && node->AsTagNode()->TextNode()) out += "=" + node->Text();
    if (node->HasChildNodes()) {
      out += "(";
      todo.push_back({nullptr, true});
      const auto& kids = node->ChildNodes();
      for (int i = kids.Count() - 1; i >= 0; --i) todo.push_back({kids[i], false});
    }
  }
  return out;
}

// The local names of an element's child elements, implicit ones marked with "?".
inline std::string Children(const std::shared_ptr<xml::IXmlNode>& node) {
  std::string out;
  const auto& kids = node->ChildNodes();
  for (int i = 0; i < kids.Count(); ++i) {
    if (!kids[i]->IsTagNode()) continue;
    if (!out.empty()) out += " ";
    out += kids[i]->LocalName() + (kids[i]->IsImplicit() ? "?" : "");
  }
  return out;
}

// The class name of a binding.
inline std::string ClassOf(const std::shared_ptr<xml::IXmlBinding>& binding) {
  auto* own = dynamic_cast<xml::TXmlBinding*>(binding.get());
  return own ? own->ClassName() : "(no binding)";
}

// The message of the exception E raised by f, "(nothing raised)" or "(other: ...)".
template <class E>
std::string Raised(const std::function<void()>& f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  } catch (const std::exception& e) {
    return std::string("(other: ") + e.what() + ")";
  }
  return "(nothing raised)";
}

// The two versions that read alike: every test over a fixture runs for both.
inline const char* const kVersoes[] = {"3.00.00", "3.00.01"};

}  // namespace vexo::tiss::testing
