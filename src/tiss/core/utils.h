// A few header facts of a TISS file read without binding it: the transaction's date, time, sequence
// number and type, the operator's ANS registry, the version, the identification of the provider who
// sent the file and that provider's name as the batch writes it.
//
// They search the libxml2 document of the file (callers pass its root element) by the end of the
// qualified element name, so any prefix is accepted, and they never fail: whatever is missing or
// unreadable gives the empty text. VersaoTiss2 reads the own node tree instead.
#pragma once

#include <memory>
#include <string>

#include <libxml/tree.h>

namespace vexo::xml {
class IXmlDocumentNode;
}

namespace vexo::tiss {

// How the provider is identified.
enum class TTipoIdentificacaoPrestador { NaoIdentificado, Cpf, Cnpj, CodigoNaOperadora };

// The searches look at the descendant elements of ANode (never ANode itself) in document order; a
// null ANode has none. The text of an element is that of its first text child.
class TTissUtils {
public:
  TTissUtils() = delete;

  static std::string DataRegistroTransacao(xmlNodePtr ANode);
  static std::string HoraRegistroTransacao(xmlNodePtr ANode);
  static std::string SequencialTransacao(xmlNodePtr ANode);
  static std::string TipoTransacao(xmlNodePtr ANode);
  // The first "registroANS" in document order: the header's, which comes before the forms'.
  static std::string RegistroANS(xmlNodePtr ANode);
  // The first element whose name ends with "Padrao" (which "versaoPadrao" does as well).
  static std::string VersaoTiss(xmlNodePtr ANode);
  // mensagemTISS/cabecalho/Padrao, else mensagemTISS/cabecalho/versaoPadrao, else
  // mensagemEnvioANS/cabecalho/versaoPadrao, matched by local name.
  static std::string VersaoTiss2(const std::shared_ptr<xml::IXmlDocumentNode>& ANode);
  // The provider identification of the header ("identificacaoPrestador", or the older
  // "codigoPrestadorNaOperadora" container).
  static std::string IdentificacaoPrestadorCnpj(xmlNodePtr ANode);
  static std::string IdentificacaoPrestadorCpf(xmlNodePtr ANode);
  static std::string IdentificacaoPrestadorCodigoNaOperadora(xmlNodePtr ANode);
  // The "nomeContratado" of the batch's first contracted provider identified by IdentificacaoPrestador
  // in the way TipoIdentificacaoPrestador says. The search gives up (empty) at the first provider of
  // that way whose identifying element is written empty.
  static std::string NomeContratado(xmlNodePtr ANode, TTipoIdentificacaoPrestador TipoIdentificacaoPrestador,
                                    const std::string& IdentificacaoPrestador);
};

}  // namespace vexo::tiss
