// The version-independent view of a bound TISS file and of a TISS message ("mensagemTISS"): the
// file root every kind of file shares, the message with its header and blocks, the epilogue, and the
// visitor over all bound kinds.
#pragma once

#include <memory>
#include <string>

#include "tiss/core/enums.h"
#include "tiss/core/information.h"
#include "tiss/core/interfaces_guias.h"
#include "xml/bindinglist.h"

namespace vexo::xml {
class IXml;
}

namespace vexo::tiss {

class IMensagemTiss;
class IMonitoramento;
class IMonitoramentoQualidade;
class IGuiaMonitoramento;

// One Visit per kind of bound node. A node's Accept calls exactly one of them with itself and does not
// descend: the visitor walks the model itself. Implementations may order their overrides as they like.
class IArquivoTissVisitor {
public:
  virtual ~IArquivoTissVisitor() = default;
  virtual void Visit(const std::shared_ptr<IMensagemTiss>& MensagemTiss) = 0;
  virtual void Visit(const std::shared_ptr<ILoteGuias>& LoteGuias) = 0;
  virtual void Visit(const std::shared_ptr<IGuiaConsulta>& Guia) = 0;
  virtual void Visit(const std::shared_ptr<IGuiaSpSadt>& Guia) = 0;
  virtual void Visit(const std::shared_ptr<IGuiaResumoInternacao>& Guia) = 0;
  virtual void Visit(const std::shared_ptr<IGuiaHonorarios>& Guia) = 0;
  virtual void Visit(const std::shared_ptr<IGuiaOdonto>& Guia) = 0;
  virtual void Visit(const std::shared_ptr<IMonitoramento>& Monitoramento) = 0;
  virtual void Visit(const std::shared_ptr<IMonitoramentoQualidade>& MonitoramentoQualidade) = 0;
  virtual void Visit(const std::shared_ptr<IGuiaMonitoramento>& Guia) = 0;
};

// A bound file of any kind. Kind, transaction and groups are read from the tree at each call.
class IArquivoTiss : public virtual xml::IXmlBinding {
public:
  virtual void Accept(IArquivoTissVisitor& Visitor) = 0;
  // The parsed text the file was bound from.
  virtual std::shared_ptr<xml::IXml> Xml() = 0;
  virtual TEnumTipoArquivoTiss TipoArquivo() = 0;
  virtual TEnumTipoTransacaoTiss TipoTransacao() = 0;
  // A new list at each call; the caller owns it.
  virtual TInformationGroups Informations() = 0;
  // The version of the model that bound the file, not a text read from it.
  virtual std::string Versao() = 0;
  virtual xml::Node<std::string> Hash() = 0;
};

class IEpilogo : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<std::string> Hash() = 0;
};

class IIdentificacaoTransacao : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<std::string> TipoTransacao() = 0;
  virtual xml::Node<std::string> SequencialTransacao() = 0;
  virtual xml::Node<std::string> DataRegistroTransacao() = 0;
  virtual xml::Node<std::string> HoraRegistroTransacao() = 0;
};

class IIdentificacaoPrestador : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<std::string> CNPJ() = 0;
  virtual xml::Node<std::string> CPF() = 0;
  virtual xml::Node<std::string> CodigoPrestadorNaOperadora() = 0;
};

class IIdentificacaoPrestadorOuOperadora : public virtual xml::IXmlBinding {
public:
  virtual std::shared_ptr<IIdentificacaoPrestador> IdentificacaoPrestador() = 0;
  virtual xml::Node<std::string> RegistroANS() = 0;
};

class ICabecalhoMensagemTiss : public virtual xml::IXmlBinding {
public:
  virtual std::shared_ptr<IIdentificacaoTransacao> IdentificacaoTransacao() = 0;
  virtual std::shared_ptr<IIdentificacaoPrestadorOuOperadora> Origem() = 0;
  virtual std::shared_ptr<IIdentificacaoPrestadorOuOperadora> Destino() = 0;
  virtual xml::Node<std::string> Versao() = 0;
};

class IOperadoraParaPrestador : public virtual xml::IXmlBinding {};

class IPrestadorParaOperadora : public virtual xml::IXmlBinding {
public:
  virtual std::shared_ptr<ILoteGuias> LoteGuias() = 0;
};

class IMensagemTiss : public virtual IArquivoTiss {
public:
  virtual std::shared_ptr<ICabecalhoMensagemTiss> Cabecalho() = 0;
  virtual std::shared_ptr<IOperadoraParaPrestador> OperadoraParaPrestador() = 0;
  virtual std::shared_ptr<IPrestadorParaOperadora> PrestadorParaOperadora() = 0;
  virtual std::shared_ptr<IEpilogo> Epilogo() = 0;
};

}  // namespace vexo::tiss
