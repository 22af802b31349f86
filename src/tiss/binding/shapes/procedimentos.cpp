/*
 * Implements the accessors of the procedure, expense, total, team and dental shapes by mapping
 * each accessor onto one element name in the shape's Names table. Scalar accessors call Field with
 * the value type and a label equal to the accessor's own name. Nested records go through Child,
 * typed on their interface, and repeated elements go through List. The team wrapper and the dental
 * initial situation add a second layer: their accessors first resolve an inner binding and then
 * ask it, so nothing is cached and each call walks the path again. No accessor computes a value;
 * amounts and totals are read as stored.
 */
#include "tiss/binding/shapes/procedimentos.h"

namespace vexo::tiss {

using shape::Child;
using shape::Field;
using shape::List;

// ---- team wrapper ------------------------------------------------------------------------------------

std::shared_ptr<IEquipe> TIdentificacaoEquipeShape::Equipe() { return Child<IEquipe>(*this, N.Equipe); }

// This and the six accessors after it are one-step forwards: Equipe() resolves the inner member,
// and the same-named accessor of that member gives the node. The wrapper's own Names table has
// only the Equipe entry.
xml::Node<std::string> TIdentificacaoEquipeShape::GrauParticipacao() { return Equipe()->GrauParticipacao(); }

// Returns the inner member's code record pointer as the member hands it back, without wrapping it
// again.
std::shared_ptr<IEquipeProfissionalCodigo> TIdentificacaoEquipeShape::CodigoProfissional() {
  return Equipe()->CodigoProfissional();
}

xml::Node<std::string> TIdentificacaoEquipeShape::NomeProfissional() { return Equipe()->NomeProfissional(); }

xml::Node<std::string> TIdentificacaoEquipeShape::Conselho() { return Equipe()->Conselho(); }

xml::Node<std::string> TIdentificacaoEquipeShape::NumeroConselho() { return Equipe()->NumeroConselho(); }

xml::Node<std::string> TIdentificacaoEquipeShape::UF() { return Equipe()->UF(); }

xml::Node<std::string> TIdentificacaoEquipeShape::CBOS() { return Equipe()->CBOS(); }

// ---- dental initial situation ------------------------------------------------------------------------

std::shared_ptr<TSituacaoClinicaOdontoShape> TCtSituacaoInicialOdontoShape::SituacaoClinica() {
  // TSituacaoClinicaOdontoShape implements no interface, so the binding under N.SituacaoClinica is
  // taken from Binding and cast to that concrete class with BindingAs. The Child calls in this
  // file are all typed on interfaces instead.
  return xml::BindingAs<TSituacaoClinicaOdontoShape>(Binding(N.SituacaoClinica));
}

std::shared_ptr<TCtSituacaoInicialOdontoShape> TSituacaoInicialOdontoShape::CtSituacaoInicial() {
  // Same BindingAs route as above, because the record class TCtSituacaoInicialOdontoShape also has
  // no interface of its own.
  return xml::BindingAs<TCtSituacaoInicialOdontoShape>(Binding(N.CtSituacaoInicial));
}

TComplexList<ISituacaoClinicaDente> TSituacaoInicialOdontoShape::SituacaoClinicaDentes() {
  // Walks two levels on every call: the record under N.CtSituacaoInicial, then its SituacaoClinica
  // binding, then the Dentes list under that. Three calls therefore make three separate walks,
  // with no pointer kept between them.
  return CtSituacaoInicial()->SituacaoClinica()->Dentes();
}

// The interface accessor DoencaoPeriodontal is answered by the record's DoencaPeriodontal field.
xml::Node<bool> TSituacaoInicialOdontoShape::DoencaoPeriodontal() { return CtSituacaoInicial()->DoencaPeriodontal(); }

// Like the other forwarding accessors here, this resolves the record first and then reads its bool
// field.
xml::Node<bool> TSituacaoInicialOdontoShape::AlteracaoTecidoMole() {
  return CtSituacaoInicial()->AlteracaoTecidoMole();
}

// Observacao is read from the record, not from this shape's own names; TSituacaoInicialOdontoNames
// has no Observacao entry.
xml::Node<std::string> TSituacaoInicialOdontoShape::Observacao() { return CtSituacaoInicial()->Observacao(); }

// ---- element reads -----------------------------------------------------------------------------------

TComplexList<IProcedimento> TProcedimentosExecutadosShape::Procedimentos() {
  // The repeated procedure elements come back as a TComplexList of IProcedimento under the single
  // name N.Procedimentos.
  return List<IProcedimento>(*this, N.Procedimentos);
}

xml::Node<int32_t> TProcedimentoShape::SequencialItem() {
  // Reads the item sequence number as int32_t. The label passed to Field is the accessor's own
  // name, as in every Field call in this file, so a renamed accessor should have its label changed
  // with it.
  return Field<int32_t>(*this, N.SequencialItem, "SequencialItem");
}

xml::Node<xml::TDateKind> TProcedimentoShape::DataExecucao() {
  // The date is typed as xml::TDateKind, while HoraInicial and HoraFinal below stay plain strings,
  // so these accessors make no time-format check.
  return Field<xml::TDateKind>(*this, N.DataExecucao, "DataExecucao");
}

xml::Node<std::string> TProcedimentoShape::HoraInicial() {
  return Field<std::string>(*this, N.HoraInicial, "HoraInicial");
}

xml::Node<std::string> TProcedimentoShape::HoraFinal() { return Field<std::string>(*this, N.HoraFinal, "HoraFinal"); }

std::shared_ptr<IProcedimentoIdentificacao> TProcedimentoShape::Procedimento() {
  // The procedure's identification is a nested record reached through Child as
  // IProcedimentoIdentificacao. TProcedimentoOdontoShape::ProcedimentoSolicitado uses the same
  // interface.
  return Child<IProcedimentoIdentificacao>(*this, N.Procedimento);
}

xml::Node<xml::TDoubleKind> TProcedimentoShape::QuantidadeExecutada() {
  // Quantities and money values use xml::TDoubleKind rather than an integer type, so a quantity
  // such as 1.5 can be held.
  return Field<xml::TDoubleKind>(*this, N.QuantidadeExecutada, "QuantidadeExecutada");
}

xml::Node<std::string> TProcedimentoShape::ViaAcesso() { return Field<std::string>(*this, N.ViaAcesso, "ViaAcesso"); }

xml::Node<std::string> TProcedimentoShape::TecnicaUtilizada() {
  return Field<std::string>(*this, N.TecnicaUtilizada, "TecnicaUtilizada");
}

xml::Node<xml::TDoubleKind> TProcedimentoShape::ReducaoAcrescimo() {
  // ReducaoAcrescimo is read as a stored number; no accessor here applies it to ValorUnitario or
  // checks ValorTotal against it.
  return Field<xml::TDoubleKind>(*this, N.ReducaoAcrescimo, "ReducaoAcrescimo");
}

xml::Node<xml::TDoubleKind> TProcedimentoShape::ValorUnitario() {
  return Field<xml::TDoubleKind>(*this, N.ValorUnitario, "ValorUnitario");
}

xml::Node<xml::TDoubleKind> TProcedimentoShape::ValorTotal() {
  // ValorTotal is the stored element, not the product of QuantidadeExecutada and ValorUnitario.
  // For example, 2 units at 10.0 are not turned into 20.0 by this code.
  return Field<xml::TDoubleKind>(*this, N.ValorTotal, "ValorTotal");
}

// The procedure's team is a list of IEquipe under N.Equipe. It is separate from the single-member
// wrapper TIdentificacaoEquipeShape at the top of this file.
TComplexList<IEquipe> TProcedimentoShape::Equipe() { return List<IEquipe>(*this, N.Equipe); }

// The table code, procedure code and description are all strings, so codes are not parsed as
// numbers.
xml::Node<std::string> TProcedimentoIdentificacaoShape::CodigoTabela() {
  return Field<std::string>(*this, N.CodigoTabela, "CodigoTabela");
}

xml::Node<std::string> TProcedimentoIdentificacaoShape::CodigoProcedimento() {
  return Field<std::string>(*this, N.CodigoProcedimento, "CodigoProcedimento");
}

xml::Node<std::string> TProcedimentoIdentificacaoShape::DescricaoProcedimento() {
  return Field<std::string>(*this, N.DescricaoProcedimento, "DescricaoProcedimento");
}

// The consultation variant has the same two code strings as the identification, plus a value,
// ValorProcedimento, where the identification has a description.
xml::Node<std::string> TProcedimentoConsultaShape::CodigoTabela() {
  return Field<std::string>(*this, N.CodigoTabela, "CodigoTabela");
}

xml::Node<std::string> TProcedimentoConsultaShape::CodigoProcedimento() {
  return Field<std::string>(*this, N.CodigoProcedimento, "CodigoProcedimento");
}

xml::Node<xml::TDoubleKind> TProcedimentoConsultaShape::ValorProcedimento() {
  return Field<xml::TDoubleKind>(*this, N.ValorProcedimento, "ValorProcedimento");
}

// Dental items carry the same int32_t SequencialItem as TProcedimentoShape, each shape reading it
// from its own Names table.
xml::Node<int32_t> TProcedimentoOdontoShape::SequencialItem() {
  return Field<int32_t>(*this, N.SequencialItem, "SequencialItem");
}

std::shared_ptr<IProcedimentoIdentificacao> TProcedimentoOdontoShape::ProcedimentoSolicitado() {
  return Child<IProcedimentoIdentificacao>(*this, N.ProcedimentoSolicitado);
}

std::shared_ptr<IDenteRegiao> TProcedimentoOdontoShape::DenteRegiao() {
  // The tooth or region is a nested record reached as IDenteRegiao, while DenteFace below is a
  // plain string on the procedure itself.
  return Child<IDenteRegiao>(*this, N.DenteRegiao);
}

xml::Node<std::string> TProcedimentoOdontoShape::DenteFace() {
  return Field<std::string>(*this, N.DenteFace, "DenteFace");
}

xml::Node<xml::TDoubleKind> TProcedimentoOdontoShape::QuantidadeProcedimento() {
  // QuantidadeProcedimento and QuantidadeUS are separate elements, and neither is derived from the
  // other here.
  return Field<xml::TDoubleKind>(*this, N.QuantidadeProcedimento, "QuantidadeProcedimento");
}

xml::Node<xml::TDoubleKind> TProcedimentoOdontoShape::QuantidadeUS() {
  return Field<xml::TDoubleKind>(*this, N.QuantidadeUS, "QuantidadeUS");
}

xml::Node<xml::TDoubleKind> TProcedimentoOdontoShape::ValorProcedimento() {
  return Field<xml::TDoubleKind>(*this, N.ValorProcedimento, "ValorProcedimento");
}

xml::Node<xml::TDoubleKind> TProcedimentoOdontoShape::ValorFanquia() {
  // ValorFanquia appears with this spelling in the Names table, in the interface override and in
  // the Field label.
  return Field<xml::TDoubleKind>(*this, N.ValorFanquia, "ValorFanquia");
}

// Autorizado is a bool node, like the dental record's DoencaPeriodontal and AlteracaoTecidoMole.
xml::Node<bool> TProcedimentoOdontoShape::Autorizado() { return Field<bool>(*this, N.Autorizado, "Autorizado"); }

xml::Node<xml::TDateKind> TProcedimentoOdontoShape::DataRealizacao() {
  return Field<xml::TDateKind>(*this, N.DataRealizacao, "DataRealizacao");
}

xml::Node<std::string> TDenteRegiaoShape::CodigoDente() {
  // CodigoDente and CodigoRegiao are two independent string elements; nothing here requires either
  // one to be present.
  return Field<std::string>(*this, N.CodigoDente, "CodigoDente");
}

xml::Node<std::string> TDenteRegiaoShape::CodigoRegiao() {
  return Field<std::string>(*this, N.CodigoRegiao, "CodigoRegiao");
}

xml::Node<std::string> TEquipeShape::GrauParticipacao() {
  // The concrete team member: each accessor reads its own element from TEquipeNames.
  return Field<std::string>(*this, N.GrauParticipacao, "GrauParticipacao");
}

std::shared_ptr<IEquipeProfissionalCodigo> TEquipeShape::CodigoProfissional() {
  // The professional's code is a nested IEquipeProfissionalCodigo record holding
  // CodigoPrestadorNaOperadora and CpfContratado.
  return Child<IEquipeProfissionalCodigo>(*this, N.CodigoProfissional);
}

xml::Node<std::string> TEquipeShape::NomeProfissional() {
  return Field<std::string>(*this, N.NomeProfissional, "NomeProfissional");
}

xml::Node<std::string> TEquipeShape::Conselho() { return Field<std::string>(*this, N.Conselho, "Conselho"); }

xml::Node<std::string> TEquipeShape::NumeroConselho() {
  return Field<std::string>(*this, N.NumeroConselho, "NumeroConselho");
}

// UF is a plain string; no length or value check is made here.
xml::Node<std::string> TEquipeShape::UF() { return Field<std::string>(*this, N.UF, "UF"); }

xml::Node<std::string> TEquipeShape::CBOS() { return Field<std::string>(*this, N.CBOS, "CBOS"); }

xml::Node<std::string> TEquipeProfissionalCodigoShape::CodigoPrestadorNaOperadora() {
  // Both identifiers are strings, so a CPF is kept as text with its digits as written, not
  // converted to a number.
  return Field<std::string>(*this, N.CodigoPrestadorNaOperadora, "CodigoPrestadorNaOperadora");
}

xml::Node<std::string> TEquipeProfissionalCodigoShape::CpfContratado() {
  return Field<std::string>(*this, N.CpfContratado, "CpfContratado");
}

// Other expenses mirror the procedure list: a TComplexList of IDespesa under N.Despesas.
TComplexList<IDespesa> TOutrasDespesasShape::Despesas() { return List<IDespesa>(*this, N.Despesas); }

xml::Node<int32_t> TDespesaShape::SequencialItem() { return Field<int32_t>(*this, N.SequencialItem, "SequencialItem"); }

xml::Node<std::string> TDespesaShape::CodigoDespesa() {
  return Field<std::string>(*this, N.CodigoDespesa, "CodigoDespesa");
}

std::shared_ptr<IDespesaExecutada> TDespesaShape::DespesaExecutada() {
  // The executed details of an expense sit in a nested IDespesaExecutada record, while
  // SequencialItem, CodigoDespesa and ItemVinculado are read from the expense itself.
  return Child<IDespesaExecutada>(*this, N.DespesaExecutada);
}

// ItemVinculado is an int32_t like SequencialItem; no check here ties it to any existing item
// number.
xml::Node<int32_t> TDespesaShape::ItemVinculado() { return Field<int32_t>(*this, N.ItemVinculado, "ItemVinculado"); }

xml::Node<xml::TDateKind> TDespesaExecutadaShape::DataExecucao() {
  // The executed expense repeats the procedure's date, time, quantity and value fields with the
  // same types. It adds a unit, a description and three registration and reference strings.
  return Field<xml::TDateKind>(*this, N.DataExecucao, "DataExecucao");
}

xml::Node<std::string> TDespesaExecutadaShape::HoraInicial() {
  return Field<std::string>(*this, N.HoraInicial, "HoraInicial");
}

xml::Node<std::string> TDespesaExecutadaShape::HoraFinal() {
  return Field<std::string>(*this, N.HoraFinal, "HoraFinal");
}

xml::Node<std::string> TDespesaExecutadaShape::CodigoTabela() {
  return Field<std::string>(*this, N.CodigoTabela, "CodigoTabela");
}

xml::Node<std::string> TDespesaExecutadaShape::CodigoProcedimento() {
  return Field<std::string>(*this, N.CodigoProcedimento, "CodigoProcedimento");
}

xml::Node<xml::TDoubleKind> TDespesaExecutadaShape::QuantidadeExecutada() {
  return Field<xml::TDoubleKind>(*this, N.QuantidadeExecutada, "QuantidadeExecutada");
}

xml::Node<std::string> TDespesaExecutadaShape::UnidadeMedida() {
  // UnidadeMedida is free text as far as these accessors go.
  return Field<std::string>(*this, N.UnidadeMedida, "UnidadeMedida");
}

xml::Node<xml::TDoubleKind> TDespesaExecutadaShape::ReducaoAcrescimo() {
  return Field<xml::TDoubleKind>(*this, N.ReducaoAcrescimo, "ReducaoAcrescimo");
}

xml::Node<xml::TDoubleKind> TDespesaExecutadaShape::ValorUnitario() {
  return Field<xml::TDoubleKind>(*this, N.ValorUnitario, "ValorUnitario");
}

xml::Node<xml::TDoubleKind> TDespesaExecutadaShape::ValorTotal() {
  return Field<xml::TDoubleKind>(*this, N.ValorTotal, "ValorTotal");
}

xml::Node<std::string> TDespesaExecutadaShape::DescricaoProcedimento() {
  return Field<std::string>(*this, N.DescricaoProcedimento, "DescricaoProcedimento");
}

xml::Node<std::string> TDespesaExecutadaShape::RegistroANVISA() {
  // RegistroANVISA, CodigoReferenciaFabricante and AutorizacaoFuncionamento are read as strings
  // with no format check.
  return Field<std::string>(*this, N.RegistroANVISA, "RegistroANVISA");
}

xml::Node<std::string> TDespesaExecutadaShape::CodigoReferenciaFabricante() {
  return Field<std::string>(*this, N.CodigoReferenciaFabricante, "CodigoReferenciaFabricante");
}

xml::Node<std::string> TDespesaExecutadaShape::AutorizacaoFuncionamento() {
  return Field<std::string>(*this, N.AutorizacaoFuncionamento, "AutorizacaoFuncionamento");
}

xml::Node<xml::TDoubleKind> TValorTotalShape::ValorProcedimentos() {
  // The totals are eight separate double elements. ValorTotalGeral is read like the others and is
  // never computed as their sum in this file; parts of 100.0 and 50.0 with a stored total of 120.0
  // are returned as found.
  return Field<xml::TDoubleKind>(*this, N.ValorProcedimentos, "ValorProcedimentos");
}

xml::Node<xml::TDoubleKind> TValorTotalShape::ValorDiarias() {
  return Field<xml::TDoubleKind>(*this, N.ValorDiarias, "ValorDiarias");
}

xml::Node<xml::TDoubleKind> TValorTotalShape::ValorTaxasAlugueis() {
  return Field<xml::TDoubleKind>(*this, N.ValorTaxasAlugueis, "ValorTaxasAlugueis");
}

xml::Node<xml::TDoubleKind> TValorTotalShape::ValorMateriais() {
  return Field<xml::TDoubleKind>(*this, N.ValorMateriais, "ValorMateriais");
}

xml::Node<xml::TDoubleKind> TValorTotalShape::ValorMedicamentos() {
  return Field<xml::TDoubleKind>(*this, N.ValorMedicamentos, "ValorMedicamentos");
}

xml::Node<xml::TDoubleKind> TValorTotalShape::ValorOPME() {
  return Field<xml::TDoubleKind>(*this, N.ValorOPME, "ValorOPME");
}

xml::Node<xml::TDoubleKind> TValorTotalShape::ValorGasesMedicinais() {
  return Field<xml::TDoubleKind>(*this, N.ValorGasesMedicinais, "ValorGasesMedicinais");
}

xml::Node<xml::TDoubleKind> TValorTotalShape::ValorTotalGeral() {
  return Field<xml::TDoubleKind>(*this, N.ValorTotalGeral, "ValorTotalGeral");
}

TComplexList<ISituacaoClinicaDente> TSituacaoClinicaOdontoShape::Dentes() {
  // The tooth entries of the clinical situation are a list of ISituacaoClinicaDente under
  // N.Dentes. The owning class itself is reached only through BindingAs above.
  return List<ISituacaoClinicaDente>(*this, N.Dentes);
}

xml::Node<bool> TCtSituacaoInicialOdontoShape::DoencaPeriodontal() {
  // The record's own fields are read with Field. TSituacaoInicialOdontoShape forwards its bool and
  // text accessors to these.
  return Field<bool>(*this, N.DoencaPeriodontal, "DoencaPeriodontal");
}

xml::Node<bool> TCtSituacaoInicialOdontoShape::AlteracaoTecidoMole() {
  return Field<bool>(*this, N.AlteracaoTecidoMole, "AlteracaoTecidoMole");
}

xml::Node<std::string> TCtSituacaoInicialOdontoShape::Observacao() {
  return Field<std::string>(*this, N.Observacao, "Observacao");
}

xml::Node<std::string> TSituacaoInicialOdontoShape::NumeroGuiaAnexo() {
  // The three form numbers are read directly from this shape's Names, without going through the
  // CtSituacaoInicial record.
  return Field<std::string>(*this, N.NumeroGuiaAnexo, "NumeroGuiaAnexo");
}

xml::Node<std::string> TSituacaoInicialOdontoShape::NumeroGuiaReferenciada() {
  return Field<std::string>(*this, N.NumeroGuiaReferenciada, "NumeroGuiaReferenciada");
}

xml::Node<std::string> TSituacaoInicialOdontoShape::NumeroGuiaOperadora() {
  return Field<std::string>(*this, N.NumeroGuiaOperadora, "NumeroGuiaOperadora");
}

xml::Node<std::string> TSituacaoClinicaDenteShape::ElementoDentario() {
  // Each tooth entry holds ElementoDentario and CondicaoClinica as strings, both read directly
  // from the entry.
  return Field<std::string>(*this, N.ElementoDentario, "ElementoDentario");
}

xml::Node<std::string> TSituacaoClinicaDenteShape::CondicaoClinica() {
  return Field<std::string>(*this, N.CondicaoClinica, "CondicaoClinica");
}

}  // namespace vexo::tiss
