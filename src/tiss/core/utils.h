// A few header facts of a TISS file read without binding it: the transaction's date, time, sequence
// number and type, the operator's ANS registry, the version, the identification of the provider who
// sent the file and that provider's name as the batch writes it.
//
// They search the own node tree of the file (callers pass its root element) by the end of the
// qualified element name, so any prefix is accepted, and they see the file as written: elements that
// reads through the bindings created are not part of it. They never fail: whatever is missing or
// unreadable gives the empty text.
#pragma once

#include <memory>
#include <string>

namespace vexo::xml {
class IXmlNode;
class IXmlDocumentNode;
}  // namespace vexo::xml

namespace vexo::tiss {

// How the provider is identified.
enum class TTipoIdentificacaoPrestador { NaoIdentificado, Cpf, Cnpj, CodigoNaOperadora };

// The searches look at the descendant elements of ANode (never ANode itself) in document order; a
// null ANode has none. The text of an element is its value as an XML parser reads the file back, line
// breaks as LF; an element without a value (one that holds elements among them) gives the empty text.
class TTissUtils {
public:
  TTissUtils() = delete;

  static std::string DataRegistroTransacao(const std::shared_ptr<xml::IXmlNode>& ANode);
  static std::string HoraRegistroTransacao(const std::shared_ptr<xml::IXmlNode>& ANode);
  static std::string SequencialTransacao(const std::shared_ptr<xml::IXmlNode>& ANode);
  static std::string TipoTransacao(const std::shared_ptr<xml::IXmlNode>& ANode);
  // The first "registroANS" in document order: the header's, which comes before the forms'.
  static std::string RegistroANS(const std::shared_ptr<xml::IXmlNode>& ANode);
  // The first element whose name ends with "Padrao" (which "versaoPadrao" does as well).
  static std::string VersaoTiss(const std::shared_ptr<xml::IXmlNode>& ANode);
  // mensagemTISS/cabecalho/Padrao, else mensagemTISS/cabecalho/versaoPadrao, else
  // mensagemEnvioANS/cabecalho/versaoPadrao, matched by local name from the document node.
  static std::string VersaoTiss2(const std::shared_ptr<xml::IXmlDocumentNode>& ANode);
  // The provider identification of the header ("identificacaoPrestador", or the older
  // "codigoPrestadorNaOperadora" container).
  static std::string IdentificacaoPrestadorCnpj(const std::shared_ptr<xml::IXmlNode>& ANode);
  static std::string IdentificacaoPrestadorCpf(const std::shared_ptr<xml::IXmlNode>& ANode);
  static std::string IdentificacaoPrestadorCodigoNaOperadora(const std::shared_ptr<xml::IXmlNode>& ANode);
  // The "nomeContratado" of the batch's first contracted provider identified by IdentificacaoPrestador
  // in the way TipoIdentificacaoPrestador says. The search gives up (empty) at the first provider of
  // that way whose identifying element is written empty.
  static std::string NomeContratado(const std::shared_ptr<xml::IXmlNode>& ANode,
                                    TTipoIdentificacaoPrestador TipoIdentificacaoPrestador,
                                    const std::string& IdentificacaoPrestador);
};

}  // namespace vexo::tiss
