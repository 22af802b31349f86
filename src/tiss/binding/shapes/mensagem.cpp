/*
 * Implements navigation through a TISS message. Each operation turns one element name from N into
 * a handle: shape::Child for a nested block shape, shape::Field for a text value, and shape::List
 * for a repeated claim form. Control descends from the message to its header and blocks, and from
 * the provider-to-operator block to the batch and its IGuiasTiss lists. Accept hands the whole
 * message to a visitor.
 */
#include "tiss/binding/shapes/mensagem.h"

namespace vexo::tiss {

using shape::Child;
using shape::Field;
using shape::List;

void TMensagemTissShape::Accept(IArquivoTissVisitor& Visitor) {
  // Holding the message for the call keeps it alive whatever the visitor releases.
  std::shared_ptr<IMensagemTiss> self = std::dynamic_pointer_cast<IMensagemTiss>(shared_from_this());
  // Calls the visitor's IMensagemTiss overload, so the visitor decides what to do with the
  // message.
  Visitor.Visit(self);
}

std::shared_ptr<ICabecalhoMensagemTiss> TMensagemTissShape::Cabecalho() {
  return Child<ICabecalhoMensagemTiss>(*this, N.Cabecalho);
}

std::shared_ptr<IOperadoraParaPrestador> TMensagemTissShape::OperadoraParaPrestador() {
  // Bound like the other blocks, though its shape exposes no operations.
  return Child<IOperadoraParaPrestador>(*this, N.OperadoraParaPrestador);
}

std::shared_ptr<IPrestadorParaOperadora> TMensagemTissShape::PrestadorParaOperadora() {
  return Child<IPrestadorParaOperadora>(*this, N.PrestadorParaOperadora);
}

std::shared_ptr<IEpilogo> TMensagemTissShape::Epilogo() { return Child<IEpilogo>(*this, N.Epilogo); }

std::shared_ptr<IIdentificacaoTransacao> TCabecalhoMensagemTissShape::IdentificacaoTransacao() {
  return Child<IIdentificacaoTransacao>(*this, N.IdentificacaoTransacao);
}

std::shared_ptr<IIdentificacaoPrestadorOuOperadora> TCabecalhoMensagemTissShape::Origem() {
  return Child<IIdentificacaoPrestadorOuOperadora>(*this, N.Origem);
}

std::shared_ptr<IIdentificacaoPrestadorOuOperadora> TCabecalhoMensagemTissShape::Destino() {
  return Child<IIdentificacaoPrestadorOuOperadora>(*this, N.Destino);
}

// Read through N, so the element's name comes from the names struct rather than from this code.
xml::Node<std::string> TCabecalhoMensagemTissShape::Versao() { return Field<std::string>(*this, N.Versao, "Versao"); }

xml::Node<std::string> TIdentificacaoTransacaoShape::TipoTransacao() {
  return Field<std::string>(*this, N.TipoTransacao, "TipoTransacao");
}

xml::Node<std::string> TIdentificacaoTransacaoShape::SequencialTransacao() {
  return Field<std::string>(*this, N.SequencialTransacao, "SequencialTransacao");
}

xml::Node<std::string> TIdentificacaoTransacaoShape::DataRegistroTransacao() {
  return Field<std::string>(*this, N.DataRegistroTransacao, "DataRegistroTransacao");
}

xml::Node<std::string> TIdentificacaoTransacaoShape::HoraRegistroTransacao() {
  return Field<std::string>(*this, N.HoraRegistroTransacao, "HoraRegistroTransacao");
}

std::shared_ptr<IIdentificacaoPrestador> TIdentificacaoPrestadorOuOperadoraShape::IdentificacaoPrestador() {
  // A nested block, unlike RegistroANS below, which is a text of this element.
  return Child<IIdentificacaoPrestador>(*this, N.IdentificacaoPrestador);
}

xml::Node<std::string> TIdentificacaoPrestadorOuOperadoraShape::RegistroANS() {
  return Field<std::string>(*this, N.RegistroANS, "RegistroANS");
}

// CNPJ and CPF are separate handles, and the shape does not choose between them.
xml::Node<std::string> TIdentificacaoPrestadorShape::CNPJ() { return Field<std::string>(*this, N.CNPJ, "CNPJ"); }

xml::Node<std::string> TIdentificacaoPrestadorShape::CPF() { return Field<std::string>(*this, N.CPF, "CPF"); }

xml::Node<std::string> TIdentificacaoPrestadorShape::CodigoPrestadorNaOperadora() {
  return Field<std::string>(*this, N.CodigoPrestadorNaOperadora, "CodigoPrestadorNaOperadora");
}

// The batch is a child of the provider-to-operator block, and the claim lists sit one level
// further down in GuiasTiss.
std::shared_ptr<ILoteGuias> TPrestadorParaOperadoraShape::LoteGuias() { return Child<ILoteGuias>(*this, N.LoteGuias); }

xml::Node<std::string> TLoteGuiasShape::NumeroLote() { return Field<std::string>(*this, N.NumeroLote, "NumeroLote"); }

std::shared_ptr<IGuiasTiss> TLoteGuiasShape::GuiasTiss() { return Child<IGuiasTiss>(*this, N.GuiasTiss); }

// Each of the five lists is read from this element by its own name; TGuiasTissFaturamentoShape
// forwards these same calls one level deeper.
TComplexList<IGuiaConsulta> TGuiasTissShape::GuiasConsulta() { return List<IGuiaConsulta>(*this, N.GuiasConsulta); }

TComplexList<IGuiaSpSadt> TGuiasTissShape::GuiasSpSadt() { return List<IGuiaSpSadt>(*this, N.GuiasSpSadt); }

TComplexList<IGuiaResumoInternacao> TGuiasTissShape::GuiasResumoInternacao() {
  return List<IGuiaResumoInternacao>(*this, N.GuiasResumoInternacao);
}

TComplexList<IGuiaHonorarios> TGuiasTissShape::GuiasHonorarios() {
  return List<IGuiaHonorarios>(*this, N.GuiasHonorarios);
}

TComplexList<IGuiaOdonto> TGuiasTissShape::GuiasOdonto() { return List<IGuiaOdonto>(*this, N.GuiasOdonto); }

// The epilogue's only value, read as text.
xml::Node<std::string> TEpilogoShape::Hash() { return Field<std::string>(*this, N.Hash, "Hash"); }

}  // namespace vexo::tiss
