#include "tiss/core/utils.h"

#include <string_view>

#include "tiss/core/filetree.h"
#include "xml/utils.h"

namespace vexo::tiss {
namespace {

using xml::TXmlUtils;

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool IsTextPiece(xmlNodePtr node) { return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE; }

std::string ContentOf(xmlNodePtr node) {
  return node->content ? reinterpret_cast<const char*>(node->content) : std::string();
}

// The value of an element: its text and CDATA pieces joined, comments and processing instructions
// between them skipped, as the node tree reads it. An element holding child elements gives its first
// text child (the layout before its first child); empty without one.
std::string TextOf(xmlNodePtr node) {
  if (!node) return std::string();
  bool elements = false;
  for (xmlNodePtr child = node->children; child && !elements; child = child->next)
    elements = child->type == XML_ELEMENT_NODE;
  std::string value;
  for (xmlNodePtr child = node->children; child; child = child->next) {
    if (!IsTextPiece(child)) continue;
    if (elements) return ContentOf(child);
    value += ContentOf(child);
  }
  return value;
}

// The look-ups promise never to fail; an allocation failure is the only thing left to catch.
template <class F>
std::string Safely(F&& f) {
  try {
    return f();
  } catch (...) {
    return std::string();
  }
}

std::string TextOfFirstEndingWith(xmlNodePtr node, const std::string& end) {
  return Safely([&] { return TextOf(TXmlUtils::FindFirstNodeEndsWith(node, end)); });
}

xmlNodePtr HeaderIdentification(xmlNodePtr node) {
  xmlNodePtr container = TXmlUtils::FindFirstNodeEndsWith(node, "identificacaoPrestador");
  // The older headers name the identification element after the operator's code.
  if (!container) container = TXmlUtils::FindFirstNodeEndsWith(node, "codigoPrestadorNaOperadora");
  return container;
}

enum class Group { None, A, B, C };

Group GroupOf(std::string_view name) {
  for (const char* end : {"dadosContratado", "prestadorExecutante", "identificacaoExecutante", "contratado"})
    if (EndsWith(name, end)) return Group::A;
  for (const char* end : {"dadosExecutante", "dadosContratadoExecutante"})
    if (EndsWith(name, end)) return Group::B;
  if (EndsWith(name, "contratadoExecutante")) return Group::C;
  return Group::None;
}

// What the identifying element's name contains, by group and kind; null where the group has none.
const char* IdentifyingName(Group group, TTipoIdentificacaoPrestador kind) {
  using K = TTipoIdentificacaoPrestador;
  switch (group) {
    case Group::A:
      return kind == K::Cpf ? "CPF" : kind == K::Cnpj ? "CNPJ" : kind == K::CodigoNaOperadora ? "codigoPrestadorNaOperadora" : nullptr;
    case Group::B:
      // Written with a lower-case "n" in the schemas that use this group.
      return kind == K::CodigoNaOperadora ? "codigonaOperadora" : nullptr;
    case Group::C:
      return kind == K::Cpf ? "cpfContratado" : kind == K::Cnpj ? "cnpjContratado" : kind == K::CodigoNaOperadora ? "codigoPrestadorNaOperadora" : nullptr;
    case Group::None:
      break;
  }
  return nullptr;
}

}  // namespace

std::string TTissUtils::DataRegistroTransacao(xmlNodePtr ANode) {
  return TextOfFirstEndingWith(ANode, "dataRegistroTransacao");
}

std::string TTissUtils::HoraRegistroTransacao(xmlNodePtr ANode) {
  return TextOfFirstEndingWith(ANode, "horaRegistroTransacao");
}

std::string TTissUtils::SequencialTransacao(xmlNodePtr ANode) {
  return TextOfFirstEndingWith(ANode, "sequencialTransacao");
}

std::string TTissUtils::TipoTransacao(xmlNodePtr ANode) { return TextOfFirstEndingWith(ANode, "tipoTransacao"); }

std::string TTissUtils::RegistroANS(xmlNodePtr ANode) { return TextOfFirstEndingWith(ANode, "registroANS"); }

std::string TTissUtils::VersaoTiss(xmlNodePtr ANode) {
  return Safely([&] {
    xmlNodePtr node = TXmlUtils::FindFirstNodeEndsWith(ANode, "Padrao");
    if (!node) node = TXmlUtils::FindFirstNodeEndsWith(ANode, "versaoPadrao");
    return TextOf(node);
  });
}

std::string TTissUtils::VersaoTiss2(const std::shared_ptr<xml::IXmlDocumentNode>& ANode) {
  return Safely([&] {
    std::shared_ptr<xml::IXmlNode> document = ANode;
    std::shared_ptr<xml::IXmlNode> node = filetree::Path(document, {"mensagemTISS", "cabecalho", "Padrao"});
    if (!node) node = filetree::Path(document, {"mensagemTISS", "cabecalho", "versaoPadrao"});
    if (!node) node = filetree::Path(document, {"mensagemEnvioANS", "cabecalho", "versaoPadrao"});
    std::string text;
    if (!node || !node->TryGetValue(text)) return std::string();
    return text;
  });
}

std::string TTissUtils::IdentificacaoPrestadorCnpj(xmlNodePtr ANode) {
  return Safely([&] { return TextOf(TXmlUtils::FindFirstNodeEndsWith(HeaderIdentification(ANode), "CNPJ")); });
}

std::string TTissUtils::IdentificacaoPrestadorCpf(xmlNodePtr ANode) {
  return Safely([&] {
    xmlNodePtr container = HeaderIdentification(ANode);
    if (!TXmlUtils::FindFirstLikeNode(container, "CPF")) return std::string();
    return TextOf(TXmlUtils::FindFirstNodeEndsWith(container, "CPF"));
  });
}

std::string TTissUtils::IdentificacaoPrestadorCodigoNaOperadora(xmlNodePtr ANode) {
  return Safely([&] {
    return TextOf(TXmlUtils::FindFirstNodeEndsWith(HeaderIdentification(ANode), "codigoPrestadorNaOperadora"));
  });
}

std::string TTissUtils::NomeContratado(xmlNodePtr ANode, TTipoIdentificacaoPrestador TipoIdentificacaoPrestador,
                                       const std::string& IdentificacaoPrestador) {
  return Safely([&] {
    std::string result;
    if (TipoIdentificacaoPrestador == TTipoIdentificacaoPrestador::NaoIdentificado) return result;
    xmlNodePtr lote = TXmlUtils::FindFirstNodeEndsWith(ANode, "loteGuias");
    if (!lote) return result;
    TXmlUtils::NodesScan(lote, [&](xmlNodePtr element, bool& stop) {
      const char* identifying = IdentifyingName(GroupOf(TXmlUtils::QualifiedName(element)), TipoIdentificacaoPrestador);
      if (!identifying) return;
      xmlNodePtr found = TXmlUtils::FindFirstLikeNode(element, identifying);
      if (!found) return;
      const std::string text = TextOf(found);
      if (text.empty()) {
        stop = true;
      } else if (text == IdentificacaoPrestador) {
        result = TextOf(TXmlUtils::FindFirstLikeNode(element, "nomeContratado"));
        stop = true;
      }
    });
    return result;
  });
}

}  // namespace vexo::tiss
