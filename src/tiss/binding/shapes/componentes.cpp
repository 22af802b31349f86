/*
 * Implements the getters of the block shapes declared in componentes.h. Each getter turns one
 * entry of its names table N into a typed node, a child binding or a list by calling the matching
 * helper from shape: Field, Child, Block, List, SimpleList or ParentField. Field, Child, Block and
 * the list helpers work on *this. ParentField works on ParentBinding(), so the dental
 * beneficiary's extra members and the adapter's provider data come from the enclosing element. The
 * place of care is the one shape that forwards to another shape: its operator code and CNPJ go
 * through the code-block binding returned by CodigoContratado.
 */
#include "tiss/binding/shapes/componentes.h"

namespace vexo::tiss {

using shape::Block;
using shape::Child;
using shape::Field;
using shape::List;
using shape::ParentField;
using shape::SimpleList;

// The place of care reads two of its values through its code block.
std::shared_ptr<TCodigoLocalContratadoShape> TLocalContratadoShape::CodigoContratado() {
  // Binding looks up the child bound under the code block's element name, and BindingAs views it
  // as the code-block shape. The two forwarding getters below call this again on every read
  // instead of holding the pointer.
  return xml::BindingAs<TCodigoLocalContratadoShape>(Binding(N.CodigoContratado));
}

// The operator's code is not an element of the place itself. It is read from the code block, so
// the element name used is the one in TCodigoLocalContratadoNames, not one in this class's table.
xml::Node<std::string> TLocalContratadoShape::CodigoPrestadorNaOperadora() {
  return CodigoContratado()->CodigoPrestadorNaOperadora();
}

// Cpf, Nome and CNES stay direct elements of the place. In every Field call in this file the third
// argument is the member's own name as text, and a new getter should keep to that.
xml::Node<std::string> TLocalContratadoShape::Cpf() { return Field<std::string>(*this, N.Cpf, "Cpf"); }

// Takes the same route as the operator's code. TLocalContratadoNames has no Cnpj entry, so for the
// place of care the CNPJ exists only inside the code block.
xml::Node<std::string> TLocalContratadoShape::Cnpj() { return CodigoContratado()->Cnpj(); }

xml::Node<std::string> TLocalContratadoShape::Nome() { return Field<std::string>(*this, N.Nome, "Nome"); }

xml::Node<std::string> TLocalContratadoShape::CNES() { return Field<std::string>(*this, N.CNES, "CNES"); }

// Unlike the other child reads, this one takes a TBlockSource instead of an element name. It also
// hands Block the member FContratadoExecutante, the only thing any shape here keeps besides its
// names table.
std::shared_ptr<IContratadoDados> TDadosExecutanteShape::ContratadoExecutante() {
  return Block(*this, N.ContratadoExecutante, FContratadoExecutante);
}

xml::Node<std::string> TDadosExecutanteShape::CNES() { return Field<std::string>(*this, N.CNES, "CNES"); }

// The plain header reads two elements. The SP/SADT header below repeats both reads and adds
// GuiaPrincipal; the two classes share no code, so a change to one must be made to the other by
// hand.
xml::Node<std::string> TGuiaCabecalhoShape::RegistroAns() {
  return Field<std::string>(*this, N.RegistroAns, "RegistroAns");
}

xml::Node<std::string> TGuiaCabecalhoShape::NumeroGuiaPrestador() {
  return Field<std::string>(*this, N.NumeroGuiaPrestador, "NumeroGuiaPrestador");
}

xml::Node<std::string> TGuiaCabecalhoSpSadtShape::RegistroAns() {
  return Field<std::string>(*this, N.RegistroAns, "RegistroAns");
}

xml::Node<std::string> TGuiaCabecalhoSpSadtShape::NumeroGuiaPrestador() {
  return Field<std::string>(*this, N.NumeroGuiaPrestador, "NumeroGuiaPrestador");
}

xml::Node<std::string> TGuiaCabecalhoSpSadtShape::GuiaPrincipal() {
  return Field<std::string>(*this, N.GuiaPrincipal, "GuiaPrincipal");
}

xml::Node<std::string> TDadosAutorizacaoShape::NumeroGuiaOperadora() {
  return Field<std::string>(*this, N.NumeroGuiaOperadora, "NumeroGuiaOperadora");
}

// The node type here is xml::TDateKind and must match the return type declared for the override in
// the header. The same holds for DataValidadeSenha, DataAtendimento, DataSolicitacao and the
// faturamento dates.
xml::Node<xml::TDateKind> TDadosAutorizacaoShape::DataAutorizacao() {
  return Field<xml::TDateKind>(*this, N.DataAutorizacao, "DataAutorizacao");
}

xml::Node<std::string> TDadosAutorizacaoShape::Senha() { return Field<std::string>(*this, N.Senha, "Senha"); }

xml::Node<xml::TDateKind> TDadosAutorizacaoShape::DataValidadeSenha() {
  return Field<xml::TDateKind>(*this, N.DataValidadeSenha, "DataValidadeSenha");
}

xml::Node<std::string> TDadosBeneficiarioShape::NumeroCarteira() {
  return Field<std::string>(*this, N.NumeroCarteira, "NumeroCarteira");
}

xml::Node<std::string> TDadosBeneficiarioShape::AtendimentoRN() {
  return Field<std::string>(*this, N.AtendimentoRN, "AtendimentoRN");
}

xml::Node<std::string> TDadosBeneficiarioShape::NomeBeneficiario() {
  return Field<std::string>(*this, N.NomeBeneficiario, "NomeBeneficiario");
}

xml::Node<std::string> TDadosBeneficiarioShape::NumeroCNS() {
  return Field<std::string>(*this, N.NumeroCNS, "NumeroCNS");
}

// The dental beneficiary repeats the four reads of the plain beneficiary against its own names
// table. Only the four members from Plano on behave differently.
xml::Node<std::string> TDadosBeneficiarioOdontoShape::NumeroCarteira() {
  return Field<std::string>(*this, N.NumeroCarteira, "NumeroCarteira");
}

xml::Node<std::string> TDadosBeneficiarioOdontoShape::AtendimentoRN() {
  return Field<std::string>(*this, N.AtendimentoRN, "AtendimentoRN");
}

xml::Node<std::string> TDadosBeneficiarioOdontoShape::NomeBeneficiario() {
  return Field<std::string>(*this, N.NomeBeneficiario, "NomeBeneficiario");
}

xml::Node<std::string> TDadosBeneficiarioOdontoShape::NumeroCNS() {
  return Field<std::string>(*this, N.NumeroCNS, "NumeroCNS");
}

// Plano and the three getters after it pass ParentBinding() instead of *this. Their element names
// in N are therefore resolved against the enclosing form, not against this block.
xml::Node<std::string> TDadosBeneficiarioOdontoShape::Plano() {
  return ParentField<std::string>(ParentBinding(), N.Plano, "Plano");
}

xml::Node<std::string> TDadosBeneficiarioOdontoShape::NomeEmpresa() {
  return ParentField<std::string>(ParentBinding(), N.NomeEmpresa, "NomeEmpresa");
}

xml::Node<std::string> TDadosBeneficiarioOdontoShape::NumeroTelefone() {
  return ParentField<std::string>(ParentBinding(), N.NumeroTelefone, "NumeroTelefone");
}

xml::Node<std::string> TDadosBeneficiarioOdontoShape::NomeTitular() {
  return ParentField<std::string>(ParentBinding(), N.NomeTitular, "NomeTitular");
}

xml::Node<std::string> TContratadoDadosShape::CodigoPrestadorNaOperadora() {
  return Field<std::string>(*this, N.CodigoPrestadorNaOperadora, "CodigoPrestadorNaOperadora");
}

xml::Node<std::string> TContratadoDadosShape::Cpf() { return Field<std::string>(*this, N.Cpf, "Cpf"); }

xml::Node<std::string> TContratadoDadosShape::Cnpj() { return Field<std::string>(*this, N.Cnpj, "Cnpj"); }

xml::Node<std::string> TContratadoDadosShape::Nome() { return Field<std::string>(*this, N.Nome, "Nome"); }

// The adapter has no element of its own, so each of its four reads goes to ParentBinding(). It
// uses the same names type that TContratadoDadosShape reads under *this, so one table serves both
// the nested and the flat layout.
xml::Node<std::string> TContratadoDadosAdapterShape::CodigoPrestadorNaOperadora() {
  return ParentField<std::string>(ParentBinding(), N.CodigoPrestadorNaOperadora, "CodigoPrestadorNaOperadora");
}

xml::Node<std::string> TContratadoDadosAdapterShape::Cpf() {
  return ParentField<std::string>(ParentBinding(), N.Cpf, "Cpf");
}

xml::Node<std::string> TContratadoDadosAdapterShape::Cnpj() {
  return ParentField<std::string>(ParentBinding(), N.Cnpj, "Cnpj");
}

xml::Node<std::string> TContratadoDadosAdapterShape::Nome() {
  return ParentField<std::string>(ParentBinding(), N.Nome, "Nome");
}

// The executing contractor adds CNES to the four provider members. Its fees variant below drops
// Cpf and Cnpj.
xml::Node<std::string> TContratadoExecutanteShape::CodigoPrestadorNaOperadora() {
  return Field<std::string>(*this, N.CodigoPrestadorNaOperadora, "CodigoPrestadorNaOperadora");
}

xml::Node<std::string> TContratadoExecutanteShape::Cpf() { return Field<std::string>(*this, N.Cpf, "Cpf"); }

xml::Node<std::string> TContratadoExecutanteShape::Cnpj() { return Field<std::string>(*this, N.Cnpj, "Cnpj"); }

xml::Node<std::string> TContratadoExecutanteShape::Nome() { return Field<std::string>(*this, N.Nome, "Nome"); }

xml::Node<std::string> TContratadoExecutanteShape::CNES() { return Field<std::string>(*this, N.CNES, "CNES"); }

xml::Node<std::string> TContratadoExecutanteHonorariosShape::CodigoPrestadorNaOperadora() {
  return Field<std::string>(*this, N.CodigoPrestadorNaOperadora, "CodigoPrestadorNaOperadora");
}

xml::Node<std::string> TContratadoExecutanteHonorariosShape::Nome() {
  return Field<std::string>(*this, N.Nome, "Nome");
}

xml::Node<std::string> TContratadoExecutanteHonorariosShape::CNES() {
  return Field<std::string>(*this, N.CNES, "CNES");
}

// These two reads are the targets that TLocalContratadoShape forwards to. They use the code
// block's own table, TCodigoLocalContratadoNames.
xml::Node<std::string> TCodigoLocalContratadoShape::CodigoPrestadorNaOperadora() {
  return Field<std::string>(*this, N.CodigoPrestadorNaOperadora, "CodigoPrestadorNaOperadora");
}

xml::Node<std::string> TCodigoLocalContratadoShape::Cnpj() { return Field<std::string>(*this, N.Cnpj, "Cnpj"); }

// Child takes a plain element name, unlike the TBlockSource used by ContratadoExecutante. The
// result is typed by the interface, not by a shape class.
std::shared_ptr<IContratadoDados> TDadosSolicitanteShape::ContratadoSolicitante() {
  return Child<IContratadoDados>(*this, N.ContratadoSolicitante);
}

std::shared_ptr<IProfissionalDados> TDadosSolicitanteShape::ProfissionalSolicitante() {
  return Child<IProfissionalDados>(*this, N.ProfissionalSolicitante);
}

xml::Node<std::string> TProfissionalDadosShape::Nome() { return Field<std::string>(*this, N.Nome, "Nome"); }

xml::Node<std::string> TProfissionalDadosShape::Conselho() { return Field<std::string>(*this, N.Conselho, "Conselho"); }

xml::Node<std::string> TProfissionalDadosShape::NumeroConselho() {
  return Field<std::string>(*this, N.NumeroConselho, "NumeroConselho");
}

xml::Node<std::string> TProfissionalDadosShape::UF() { return Field<std::string>(*this, N.UF, "UF"); }

xml::Node<std::string> TProfissionalDadosShape::CBOS() { return Field<std::string>(*this, N.CBOS, "CBOS"); }

// This block has thirteen flat elements in three groups. The requester and the second executant
// have a CBOS read and no CNES read, while the first executant has a code and a CNES read and no
// CBOS. A new member must be added to the names struct, the class and this file.
xml::Node<std::string> TDadosProfissionaisResponsaveisShape::NomeProfissionalSolicitante() {
  return Field<std::string>(*this, N.NomeProfissionalSolicitante, "NomeProfissionalSolicitante");
}

xml::Node<std::string> TDadosProfissionaisResponsaveisShape::CroSolicitante() {
  return Field<std::string>(*this, N.CroSolicitante, "CroSolicitante");
}

xml::Node<std::string> TDadosProfissionaisResponsaveisShape::UfSolicitante() {
  return Field<std::string>(*this, N.UfSolicitante, "UfSolicitante");
}

xml::Node<std::string> TDadosProfissionaisResponsaveisShape::CbosSolicitante() {
  return Field<std::string>(*this, N.CbosSolicitante, "CbosSolicitante");
}

xml::Node<std::string> TDadosProfissionaisResponsaveisShape::CodigoProfissionalExecutante() {
  return Field<std::string>(*this, N.CodigoProfissionalExecutante, "CodigoProfissionalExecutante");
}

xml::Node<std::string> TDadosProfissionaisResponsaveisShape::NomeProfissionalExecutante() {
  return Field<std::string>(*this, N.NomeProfissionalExecutante, "NomeProfissionalExecutante");
}

xml::Node<std::string> TDadosProfissionaisResponsaveisShape::CroExecutante() {
  return Field<std::string>(*this, N.CroExecutante, "CroExecutante");
}

xml::Node<std::string> TDadosProfissionaisResponsaveisShape::UfExecutante() {
  return Field<std::string>(*this, N.UfExecutante, "UfExecutante");
}

xml::Node<std::string> TDadosProfissionaisResponsaveisShape::CnesExecutante() {
  return Field<std::string>(*this, N.CnesExecutante, "CnesExecutante");
}

xml::Node<std::string> TDadosProfissionaisResponsaveisShape::NomeProfissionalExecutante2() {
  return Field<std::string>(*this, N.NomeProfissionalExecutante2, "NomeProfissionalExecutante2");
}

xml::Node<std::string> TDadosProfissionaisResponsaveisShape::CroExecutante2() {
  return Field<std::string>(*this, N.CroExecutante2, "CroExecutante2");
}

xml::Node<std::string> TDadosProfissionaisResponsaveisShape::UfExecutante2() {
  return Field<std::string>(*this, N.UfExecutante2, "UfExecutante2");
}

xml::Node<std::string> TDadosProfissionaisResponsaveisShape::CbosExecutante2() {
  return Field<std::string>(*this, N.CbosExecutante2, "CbosExecutante2");
}

// DataAtendimento is the only date among these reads.
xml::Node<std::string> TDadosAtendimentoConsultaShape::CoberturaEspecial() {
  return Field<std::string>(*this, N.CoberturaEspecial, "CoberturaEspecial");
}

xml::Node<std::string> TDadosAtendimentoConsultaShape::RegimeAtendimento() {
  return Field<std::string>(*this, N.RegimeAtendimento, "RegimeAtendimento");
}

xml::Node<std::string> TDadosAtendimentoConsultaShape::SaudeOcupacional() {
  return Field<std::string>(*this, N.SaudeOcupacional, "SaudeOcupacional");
}

xml::Node<xml::TDateKind> TDadosAtendimentoConsultaShape::DataAtendimento() {
  return Field<xml::TDateKind>(*this, N.DataAtendimento, "DataAtendimento");
}

xml::Node<std::string> TDadosAtendimentoConsultaShape::TipoConsulta() {
  return Field<std::string>(*this, N.TipoConsulta, "TipoConsulta");
}

// Unlike the other members, this returns a child binding, not a node.
std::shared_ptr<IProcedimentoConsulta> TDadosAtendimentoConsultaShape::Procedimento() {
  return Child<IProcedimentoConsulta>(*this, N.Procedimento);
}

// This block shares TipoConsulta, RegimeAtendimento and SaudeOcupacional with the consultation
// block above. It reads them the same way, but from a separate names table.
xml::Node<std::string> TDadosAtendimentoShape::TipoAtendimento() {
  return Field<std::string>(*this, N.TipoAtendimento, "TipoAtendimento");
}

xml::Node<std::string> TDadosAtendimentoShape::IndicacaoAcidente() {
  return Field<std::string>(*this, N.IndicacaoAcidente, "IndicacaoAcidente");
}

xml::Node<std::string> TDadosAtendimentoShape::TipoConsulta() {
  return Field<std::string>(*this, N.TipoConsulta, "TipoConsulta");
}

xml::Node<std::string> TDadosAtendimentoShape::MotivoEncerramento() {
  return Field<std::string>(*this, N.MotivoEncerramento, "MotivoEncerramento");
}

xml::Node<std::string> TDadosAtendimentoShape::RegimeAtendimento() {
  return Field<std::string>(*this, N.RegimeAtendimento, "RegimeAtendimento");
}

xml::Node<std::string> TDadosAtendimentoShape::SaudeOcupacional() {
  return Field<std::string>(*this, N.SaudeOcupacional, "SaudeOcupacional");
}

xml::Node<xml::TDateKind> TDadosSolicitacaoShape::DataSolicitacao() {
  return Field<xml::TDateKind>(*this, N.DataSolicitacao, "DataSolicitacao");
}

xml::Node<std::string> TDadosSolicitacaoShape::CaraterAtendimento() {
  return Field<std::string>(*this, N.CaraterAtendimento, "CaraterAtendimento");
}

xml::Node<std::string> TDadosSolicitacaoShape::IndicacaoClinica() {
  return Field<std::string>(*this, N.IndicacaoClinica, "IndicacaoClinica");
}

xml::Node<std::string> TDadosInternacaoShape::CaraterAtendimento() {
  return Field<std::string>(*this, N.CaraterAtendimento, "CaraterAtendimento");
}

xml::Node<std::string> TDadosInternacaoShape::TipoFaturamento() {
  return Field<std::string>(*this, N.TipoFaturamento, "TipoFaturamento");
}

xml::Node<xml::TDateKind> TDadosInternacaoShape::DataInicioFaturamento() {
  return Field<xml::TDateKind>(*this, N.DataInicioFaturamento, "DataInicioFaturamento");
}

// The start and the end of faturamento are each split into a date node and an xml::TTimeKind time
// node.
xml::Node<xml::TTimeKind> TDadosInternacaoShape::HoraInicioFaturamento() {
  return Field<xml::TTimeKind>(*this, N.HoraInicioFaturamento, "HoraInicioFaturamento");
}

xml::Node<xml::TDateKind> TDadosInternacaoShape::DataFinalFaturamento() {
  return Field<xml::TDateKind>(*this, N.DataFinalFaturamento, "DataFinalFaturamento");
}

xml::Node<xml::TTimeKind> TDadosInternacaoShape::HoraFinalFaturamento() {
  return Field<xml::TTimeKind>(*this, N.HoraFinalFaturamento, "HoraFinalFaturamento");
}

xml::Node<std::string> TDadosInternacaoShape::TipoInternacao() {
  return Field<std::string>(*this, N.TipoInternacao, "TipoInternacao");
}

xml::Node<std::string> TDadosInternacaoShape::RegimeInternacao() {
  return Field<std::string>(*this, N.RegimeInternacao, "RegimeInternacao");
}

// List builds a TComplexList of IDeclaracao bindings from the one element name in N. Diagnosticos
// below instead returns a TSimpleList built by SimpleList.
TComplexList<IDeclaracao> TDadosInternacaoShape::Declaracoes() { return List<IDeclaracao>(*this, N.Declaracoes); }

xml::Node<std::string> TDeclaracaoShape::DeclaracaoNascido() {
  return Field<std::string>(*this, N.DeclaracaoNascido, "DeclaracaoNascido");
}

xml::Node<std::string> TDeclaracaoShape::DiagnosticoObito() {
  return Field<std::string>(*this, N.DiagnosticoObito, "DiagnosticoObito");
}

xml::Node<std::string> TDeclaracaoShape::DeclaracaoObito() {
  return Field<std::string>(*this, N.DeclaracaoObito, "DeclaracaoObito");
}

xml::Node<std::string> TDeclaracaoShape::IndicadorDORN() {
  return Field<std::string>(*this, N.IndicadorDORN, "IndicadorDORN");
}

// The diagnoses come back as a TSimpleList rather than as nodes or bindings. SimpleList receives
// only the element name.
TSimpleList TDadosSaidaInternacaoShape::Diagnosticos() { return SimpleList(*this, N.Diagnosticos); }

xml::Node<std::string> TDadosSaidaInternacaoShape::IndicadorAcidente() {
  return Field<std::string>(*this, N.IndicadorAcidente, "IndicadorAcidente");
}

xml::Node<std::string> TDadosSaidaInternacaoShape::MotivoEncerramento() {
  return Field<std::string>(*this, N.MotivoEncerramento, "MotivoEncerramento");
}

// The fees block calls its end date DataFimFaturamento, where TDadosInternacaoShape uses
// DataFinalFaturamento. It has no time reads at all.
xml::Node<xml::TDateKind> TDadosInternacaoHonorariosShape::DataInicioFaturamento() {
  return Field<xml::TDateKind>(*this, N.DataInicioFaturamento, "DataInicioFaturamento");
}

xml::Node<xml::TDateKind> TDadosInternacaoHonorariosShape::DataFimFaturamento() {
  return Field<xml::TDateKind>(*this, N.DataFimFaturamento, "DataFimFaturamento");
}

xml::Node<std::string> TDadosInternacaoHonorariosShape::CaraterAtendimento() {
  return Field<std::string>(*this, N.CaraterAtendimento, "CaraterAtendimento");
}

}  // namespace vexo::tiss
