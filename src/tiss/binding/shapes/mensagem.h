// Shapes of the TISS message, its header and blocks, the batch, its lists of claim forms and the
// epilogue.
#pragma once

#include "tiss/binding/shapes/shape.h"
#include "tiss/core/base.h"

namespace vexo::tiss {

// Names the message's four blocks; TMensagemTissShape holds only a reference, so these names must
// outlive it.
struct TMensagemTissNames {
  TElementName Cabecalho, OperadoraParaPrestador, PrestadorParaOperadora, Epilogo;
};

// The message file ("mensagemTISS").
class TMensagemTissShape : public TArquivoTissBase, public virtual IMensagemTiss {
public:
  using Names = TMensagemTissNames;
  // Stores the reference; nothing is read until an operation is called.
  explicit TMensagemTissShape(const Names& ANames) : N(ANames) {}

  // Hands this message to the visitor as an IMensagemTiss, held for the duration of the call.
  void Accept(IArquivoTissVisitor& Visitor) override;
  std::shared_ptr<ICabecalhoMensagemTiss> Cabecalho() override;
  std::shared_ptr<IOperadoraParaPrestador> OperadoraParaPrestador() override;
  std::shared_ptr<IPrestadorParaOperadora> PrestadorParaOperadora() override;
  // The message's closing block, whose one value is Hash.
  std::shared_ptr<IEpilogo> Epilogo() override;

private:
  const Names& N;
};

// Versao is the element whose name later versions change ("versaoPadrao", then "Padrao"); such a
// version gives the header a content table of its own, which replaces the whole model, and names
// Versao anew.
struct TCabecalhoMensagemTissNames {
  // Origem and Destino share one interface, so the same shape reads both.
  TElementName IdentificacaoTransacao, Origem, Destino, Versao;
};

// A plain binding plus an interface, unlike the message, which derives from TArquivoTissBase.
class TCabecalhoMensagemTissShape : public xml::TXmlBinding, public virtual ICabecalhoMensagemTiss {
public:
  using Names = TCabecalhoMensagemTissNames;
  explicit TCabecalhoMensagemTissShape(const Names& ANames) : N(ANames) {}

  std::shared_ptr<IIdentificacaoTransacao> IdentificacaoTransacao() override;
  std::shared_ptr<IIdentificacaoPrestadorOuOperadora> Origem() override;
  std::shared_ptr<IIdentificacaoPrestadorOuOperadora> Destino() override;
  xml::Node<std::string> Versao() override;

private:
  const Names& N;
};

struct TIdentificacaoTransacaoNames {
  // Four texts of the transaction, none of them converted.
  TElementName TipoTransacao, SequencialTransacao, DataRegistroTransacao, HoraRegistroTransacao;
};

// Date and time are handed out as texts, as written.
class TIdentificacaoTransacaoShape : public xml::TXmlBinding, public virtual IIdentificacaoTransacao {
public:
  using Names = TIdentificacaoTransacaoNames;
  // Stores the reference only, like every shape in this file.
  explicit TIdentificacaoTransacaoShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> TipoTransacao() override;
  xml::Node<std::string> SequencialTransacao() override;
  xml::Node<std::string> DataRegistroTransacao() override;
  xml::Node<std::string> HoraRegistroTransacao() override;

private:
  const Names& N;
};

struct TIdentificacaoPrestadorOuOperadoraNames {
  // One nested provider block and one text.
  TElementName IdentificacaoPrestador, RegistroANS;
};

class TIdentificacaoPrestadorOuOperadoraShape : public xml::TXmlBinding,
                                                public virtual IIdentificacaoPrestadorOuOperadora {
public:
  using Names = TIdentificacaoPrestadorOuOperadoraNames;
  explicit TIdentificacaoPrestadorOuOperadoraShape(const Names& ANames) : N(ANames) {}

  std::shared_ptr<IIdentificacaoPrestador> IdentificacaoPrestador() override;
  xml::Node<std::string> RegistroANS() override;

private:
  const Names& N;
};

struct TIdentificacaoPrestadorNames {
  // CNPJ and CPF sit side by side in the names, and each is read on its own.
  TElementName CNPJ, CPF, CodigoPrestadorNaOperadora;
};

class TIdentificacaoPrestadorShape : public xml::TXmlBinding, public virtual IIdentificacaoPrestador {
public:
  using Names = TIdentificacaoPrestadorNames;
  explicit TIdentificacaoPrestadorShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> CNPJ() override;
  xml::Node<std::string> CPF() override;
  xml::Node<std::string> CodigoPrestadorNaOperadora() override;

private:
  const Names& N;
};

struct TPrestadorParaOperadoraNames {
  // The only name this block needs, since the batch is the only thing read from it.
  TElementName LoteGuias;
};

class TPrestadorParaOperadoraShape : public xml::TXmlBinding, public virtual IPrestadorParaOperadora {
public:
  using Names = TPrestadorParaOperadoraNames;
  explicit TPrestadorParaOperadoraShape(const Names& ANames) : N(ANames) {}

  std::shared_ptr<ILoteGuias> LoteGuias() override;

private:
  const Names& N;
};

// Bound, but nothing of it is read.
class TOperadoraParaPrestadorShape : public xml::TXmlBinding, public virtual IOperadoraParaPrestador {};

// The batch number and the block that holds the claim lists.
struct TLoteGuiasNames {
  TElementName NumeroLote, GuiasTiss;
};

// Derives from TLoteGuiasBase instead of a plain binding plus an interface.
class TLoteGuiasShape : public TLoteGuiasBase {
public:
  using Names = TLoteGuiasNames;
  explicit TLoteGuiasShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> NumeroLote() override;
  std::shared_ptr<IGuiasTiss> GuiasTiss() override;

private:
  const Names& N;
};

// GuiasHonorarios is the list whose element later versions rename ("guiaHonorarioIndividual", then
// "guiaHonorarios").
struct TGuiasTissNames {
  // Element names of the five lists; each list operation passes one of them to shape::List.
  TElementName GuiasConsulta, GuiasSpSadt, GuiasResumoInternacao, GuiasHonorarios, GuiasOdonto;
};

// Reads the form lists directly from this element; the 2.x batch uses TGuiasTissFaturamentoShape
// instead, which forwards to an inner instance of this interface.
class TGuiasTissShape : public xml::TXmlBinding, public virtual IGuiasTiss {
public:
  using Names = TGuiasTissNames;
  explicit TGuiasTissShape(const Names& ANames) : N(ANames) {}

  TComplexList<IGuiaConsulta> GuiasConsulta() override;
  TComplexList<IGuiaSpSadt> GuiasSpSadt() override;
  TComplexList<IGuiaResumoInternacao> GuiasResumoInternacao() override;
  TComplexList<IGuiaHonorarios> GuiasHonorarios() override;
  TComplexList<IGuiaOdonto> GuiasOdonto() override;

private:
  const Names& N;
};

struct TEpilogoNames {
  // The epilogue's single element.
  TElementName Hash;
};

class TEpilogoShape : public xml::TXmlBinding, public virtual IEpilogo {
public:
  using Names = TEpilogoNames;
  explicit TEpilogoShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> Hash() override;

private:
  // A reference, like the names member of every shape here.
  const Names& N;
};

}  // namespace vexo::tiss
