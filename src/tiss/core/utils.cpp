/*
 * Reads header facts of a TISS file straight from its node tree by matching the end of element
 * names, so any namespace prefix is accepted. Every public method runs its search inside Safely,
 * so any exception, including an allocation failure, comes back as the empty text. The simple
 * facts take the first descendant ending with a fixed name, while the provider identification
 * first picks the header's identification container. NomeContratado walks the batch, sorts each
 * element into a group by its name and matches the group's identifying child against the given
 * identification.
 */
#include "tiss/core/utils.h"

#include <string_view>

#include "tiss/core/filetree.h"
#include "xml/node.h"

namespace vexo::tiss {
namespace {

using NodePtr = std::shared_ptr<xml::IXmlNode>;

// An empty `end` always matches; the comparison is case-sensitive, so "Contratado" and
// "contratado" are different endings.
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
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

std::string TextOfFirstEndingWith(const NodePtr& node, std::string_view end) {
  return Safely([&] { return filetree::ParsedText(filetree::DescendantEndingWith(node, end)); });
}

// Null when neither container is present, in which case the callers' searches below it find
// nothing and give the empty text.
NodePtr HeaderIdentification(const NodePtr& node) {
  NodePtr container = filetree::DescendantEndingWith(node, "identificacaoPrestador");
  // The older headers name the identification element after the operator's code.
  if (!container) container = filetree::DescendantEndingWith(node, "codigoPrestadorNaOperadora");
  return container;
}

enum class Group { None, A, B, C };

// Checked in order A, B, C on the full qualified name, so "ans:contratado" is group A by its
// "contratado" ending. "dadosContratadoExecutante" reaches B and not C only because the match is
// case-sensitive and its "C" is upper-case.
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
      // Any kind not named here, NaoIdentificado among them, gives null, and the element is then
      // skipped by NomeContratado.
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

std::string TTissUtils::DataRegistroTransacao(const NodePtr& ANode) {
  return TextOfFirstEndingWith(ANode, "dataRegistroTransacao");
}

std::string TTissUtils::HoraRegistroTransacao(const NodePtr& ANode) {
  return TextOfFirstEndingWith(ANode, "horaRegistroTransacao");
}

std::string TTissUtils::SequencialTransacao(const NodePtr& ANode) {
  return TextOfFirstEndingWith(ANode, "sequencialTransacao");
}

std::string TTissUtils::TipoTransacao(const NodePtr& ANode) { return TextOfFirstEndingWith(ANode, "tipoTransacao"); }

std::string TTissUtils::RegistroANS(const NodePtr& ANode) { return TextOfFirstEndingWith(ANode, "registroANS"); }

std::string TTissUtils::VersaoTiss(const NodePtr& ANode) {
  return Safely([&] {
    // Because "versaoPadrao" ends with "Padrao", this search already returns the first of either
    // element in document order.
    NodePtr node = filetree::DescendantEndingWith(ANode, "Padrao");
    if (!node) node = filetree::DescendantEndingWith(ANode, "versaoPadrao");
    return filetree::ParsedText(node);
  });
}

std::string TTissUtils::VersaoTiss2(const std::shared_ptr<xml::IXmlDocumentNode>& ANode) {
  return Safely([&] {
    // Widened to the node interface that filetree::Path takes; the paths start at the document
    // node, so the root element's name is the first step.
    std::shared_ptr<xml::IXmlNode> document = ANode;
    std::shared_ptr<xml::IXmlNode> node = filetree::Path(document, {"mensagemTISS", "cabecalho", "Padrao"});
    if (!node) node = filetree::Path(document, {"mensagemTISS", "cabecalho", "versaoPadrao"});
    if (!node) node = filetree::Path(document, {"mensagemEnvioANS", "cabecalho", "versaoPadrao"});
    std::string text;
    // Here the value comes from TryGetValue and not ParsedText; a node whose value cannot be read
    // gives the empty text.
    if (!node || !node->TryGetValue(text)) return std::string();
    return text;
  });
}

std::string TTissUtils::IdentificacaoPrestadorCnpj(const NodePtr& ANode) {
  return Safely([&] { return filetree::ParsedText(filetree::DescendantEndingWith(HeaderIdentification(ANode), "CNPJ")); });
}

std::string TTissUtils::IdentificacaoPrestadorCpf(const NodePtr& ANode) {
  return Safely([&] {
    NodePtr container = HeaderIdentification(ANode);
    // The ending search runs only when some descendant's name contains "CPF"; otherwise the result
    // is empty at once.
    if (!filetree::DescendantContaining(container, "CPF")) return std::string();
    return filetree::ParsedText(filetree::DescendantEndingWith(container, "CPF"));
  });
}

std::string TTissUtils::IdentificacaoPrestadorCodigoNaOperadora(const NodePtr& ANode) {
  return Safely([&] {
    return filetree::ParsedText(
        filetree::DescendantEndingWith(HeaderIdentification(ANode), "codigoPrestadorNaOperadora"));
  });
}

std::string TTissUtils::NomeContratado(const NodePtr& ANode, TTipoIdentificacaoPrestador TipoIdentificacaoPrestador,
                                       const std::string& IdentificacaoPrestador) {
  return Safely([&] {
    std::string result;
    // No way of identifying means nothing to match, so the batch is not searched.
    if (TipoIdentificacaoPrestador == TTipoIdentificacaoPrestador::NaoIdentificado) return result;
    NodePtr lote = filetree::DescendantEndingWith(ANode, "loteGuias");
    if (!lote) return result;
    // The predicate returns true to end the walk and false to go on to the next descendant.
    filetree::FindDescendant(lote, [&](const NodePtr& element, std::string_view name) {
      const char* identifying = IdentifyingName(GroupOf(name), TipoIdentificacaoPrestador);
      if (!identifying) return false;
      // Found by containment, not ending, so a prefixed or longer name that holds the identifying
      // name also matches.
      NodePtr found = filetree::DescendantContaining(element, identifying);
      if (!found) return false;
      const std::string text = filetree::ParsedText(found);
      // An empty identifying element ends the whole search with the empty result, even if a later
      // provider would match.
      if (text.empty()) return true;
      if (text != IdentificacaoPrestador) return false;
      // The name is taken from the same element whose identification matched, so it belongs to
      // that provider.
      result = filetree::ParsedText(filetree::DescendantContaining(element, "nomeContratado"));
      return true;
    });
    return result;
  });
}

}  // namespace vexo::tiss
