// Shapes of the items and values of claim forms: procedure lists and procedures, their
// identification and teams, other expenses, totals, and the dental procedures and initial situation.
#pragma once

#include "tiss/binding/shapes/shape.h"
#include "tiss/core/base.h"

namespace vexo::tiss {

// Element names of a procedure list: one entry for the repeated procedure element.
struct TProcedimentosExecutadosNames {
  TElementName Procedimentos;
};

// Derives from TProcedimentosExecutadosBase rather than from TXmlBinding plus an interface, and
// overrides only Procedimentos.
class TProcedimentosExecutadosShape : public TProcedimentosExecutadosBase {
public:
  using Names = TProcedimentosExecutadosNames;
  // Stores a reference to ANames, not a copy, so the Names object has to outlive the shape. The
  // explicit keyword keeps a Names value from turning into a shape implicitly; every constructor
  // in this header follows both rules.
  explicit TProcedimentosExecutadosShape(const Names& ANames) : N(ANames) {}

  TComplexList<IProcedimento> Procedimentos() override;

private:
  // Reference member: every shape here keeps its Names this way, so no shape may be used after its
  // Names table is destroyed.
  const Names& N;
};

// One TElementName per accessor of TProcedimentoShape, with matching names, so adding an accessor
// means adding a field here too.
struct TProcedimentoNames {
  TElementName SequencialItem, DataExecucao, HoraInicial, HoraFinal, Procedimento, QuantidadeExecutada, ViaAcesso,
      TecnicaUtilizada, ReducaoAcrescimo, ValorUnitario, ValorTotal, Equipe;
};

// IProcedimento is inherited virtually, as is every interface in this header, so it is shared if
// reached along more than one base path.
class TProcedimentoShape : public xml::TXmlBinding, public virtual IProcedimento {
public:
  using Names = TProcedimentoNames;
  explicit TProcedimentoShape(const Names& ANames) : N(ANames) {}

  // Scalars come back as xml::Node of the value type, nested records as shared pointers, and
  // repeated elements as TComplexList.
  xml::Node<int32_t> SequencialItem() override;
  xml::Node<xml::TDateKind> DataExecucao() override;
  xml::Node<std::string> HoraInicial() override;
  xml::Node<std::string> HoraFinal() override;
  std::shared_ptr<IProcedimentoIdentificacao> Procedimento() override;
  xml::Node<xml::TDoubleKind> QuantidadeExecutada() override;
  xml::Node<std::string> ViaAcesso() override;
  xml::Node<std::string> TecnicaUtilizada() override;
  xml::Node<xml::TDoubleKind> ReducaoAcrescimo() override;
  xml::Node<xml::TDoubleKind> ValorUnitario() override;
  xml::Node<xml::TDoubleKind> ValorTotal() override;
  // The team is a list, so a procedure can name several members.
  TComplexList<IEquipe> Equipe() override;

private:
  const Names& N;
};

// Shared by TProcedimentoShape::Procedimento and TProcedimentoOdontoShape::ProcedimentoSolicitado
// through IProcedimentoIdentificacao.
struct TProcedimentoIdentificacaoNames {
  TElementName CodigoTabela, CodigoProcedimento, DescricaoProcedimento;
};

class TProcedimentoIdentificacaoShape : public xml::TXmlBinding, public virtual IProcedimentoIdentificacao {
public:
  using Names = TProcedimentoIdentificacaoNames;
  explicit TProcedimentoIdentificacaoShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> CodigoTabela() override;
  xml::Node<std::string> CodigoProcedimento() override;
  xml::Node<std::string> DescricaoProcedimento() override;

private:
  const Names& N;
};

// Same code pair as the identification, with a value in place of the description.
struct TProcedimentoConsultaNames {
  TElementName CodigoTabela, CodigoProcedimento, ValorProcedimento;
};

class TProcedimentoConsultaShape : public xml::TXmlBinding, public virtual IProcedimentoConsulta {
public:
  using Names = TProcedimentoConsultaNames;
  explicit TProcedimentoConsultaShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> CodigoTabela() override;
  xml::Node<std::string> CodigoProcedimento() override;
  xml::Node<xml::TDoubleKind> ValorProcedimento() override;

private:
  const Names& N;
};

// Ten names, one per accessor of TProcedimentoOdontoShape.
struct TProcedimentoOdontoNames {
  TElementName SequencialItem, ProcedimentoSolicitado, DenteRegiao, DenteFace, QuantidadeProcedimento, QuantidadeUS,
      ValorProcedimento, ValorFanquia, Autorizado, DataRealizacao;
};

class TProcedimentoOdontoShape : public xml::TXmlBinding, public virtual IProcedimentoOdonto {
public:
  using Names = TProcedimentoOdontoNames;
  explicit TProcedimentoOdontoShape(const Names& ANames) : N(ANames) {}

  xml::Node<int32_t> SequencialItem() override;
  std::shared_ptr<IProcedimentoIdentificacao> ProcedimentoSolicitado() override;
  std::shared_ptr<IDenteRegiao> DenteRegiao() override;
  xml::Node<std::string> DenteFace() override;
  xml::Node<xml::TDoubleKind> QuantidadeProcedimento() override;
  xml::Node<xml::TDoubleKind> QuantidadeUS() override;
  xml::Node<xml::TDoubleKind> ValorProcedimento() override;
  xml::Node<xml::TDoubleKind> ValorFanquia() override;
  xml::Node<bool> Autorizado() override;
  xml::Node<xml::TDateKind> DataRealizacao() override;

private:
  const Names& N;
};

// Two codes, one for a tooth and one for a region, read as separate strings.
struct TDenteRegiaoNames {
  TElementName CodigoDente, CodigoRegiao;
};

class TDenteRegiaoShape : public xml::TXmlBinding, public virtual IDenteRegiao {
public:
  using Names = TDenteRegiaoNames;
  explicit TDenteRegiaoShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> CodigoDente() override;
  xml::Node<std::string> CodigoRegiao() override;

private:
  const Names& N;
};

// Names of the concrete team member. The wrapper below needs only the Equipe entry, since it reads
// everything else from the inner member.
struct TEquipeNames {
  TElementName GrauParticipacao, CodigoProfissional, NomeProfissional, Conselho, NumeroConselho, UF, CBOS;
};

class TEquipeShape : public xml::TXmlBinding, public virtual IEquipe {
public:
  using Names = TEquipeNames;
  explicit TEquipeShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> GrauParticipacao() override;
  std::shared_ptr<IEquipeProfissionalCodigo> CodigoProfissional() override;
  xml::Node<std::string> NomeProfissional() override;
  xml::Node<std::string> Conselho() override;
  xml::Node<std::string> NumeroConselho() override;
  xml::Node<std::string> UF() override;
  xml::Node<std::string> CBOS() override;

private:
  const Names& N;
};

// Holds the single name under which the wrapper finds its inner member.
struct TIdentificacaoEquipeNames {
  TElementName Equipe;
};

// A wrapper around one team member: every IEquipe operation is the member's (Equipe) own answer, so
// it reads like a member of an SP/SADT team one level deeper; a missing member is inserted by the read.
class TIdentificacaoEquipeShape : public xml::TXmlBinding, public virtual IEquipe {
public:
  using Names = TIdentificacaoEquipeNames;
  explicit TIdentificacaoEquipeShape(const Names& ANames) : N(ANames) {}

  // Not part of IEquipe: this is the wrapper's own accessor, which the seven overrides below use
  // to reach the member.
  std::shared_ptr<IEquipe> Equipe();

  xml::Node<std::string> GrauParticipacao() override;
  std::shared_ptr<IEquipeProfissionalCodigo> CodigoProfissional() override;
  xml::Node<std::string> NomeProfissional() override;
  xml::Node<std::string> Conselho() override;
  xml::Node<std::string> NumeroConselho() override;
  xml::Node<std::string> UF() override;
  xml::Node<std::string> CBOS() override;

private:
  const Names& N;
};

// The two identifiers of a professional, both read as strings.
struct TEquipeProfissionalCodigoNames {
  TElementName CodigoPrestadorNaOperadora, CpfContratado;
};

class TEquipeProfissionalCodigoShape : public xml::TXmlBinding, public virtual IEquipeProfissionalCodigo {
public:
  using Names = TEquipeProfissionalCodigoNames;
  explicit TEquipeProfissionalCodigoShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> CodigoPrestadorNaOperadora() override;
  xml::Node<std::string> CpfContratado() override;

private:
  const Names& N;
};

// Names of the expense list, parallel to TProcedimentosExecutadosNames.
struct TOutrasDespesasNames {
  TElementName Despesas;
};

// Like TProcedimentosExecutadosShape, this derives from a Base class and overrides only the list
// accessor.
class TOutrasDespesasShape : public TOutrasDespesasBase {
public:
  using Names = TOutrasDespesasNames;
  explicit TOutrasDespesasShape(const Names& ANames) : N(ANames) {}

  TComplexList<IDespesa> Despesas() override;

private:
  const Names& N;
};

// SequencialItem, CodigoDespesa and ItemVinculado belong to the expense; DespesaExecutada names
// its nested record.
struct TDespesaNames {
  TElementName SequencialItem, CodigoDespesa, DespesaExecutada, ItemVinculado;
};

class TDespesaShape : public xml::TXmlBinding, public virtual IDespesa {
public:
  using Names = TDespesaNames;
  explicit TDespesaShape(const Names& ANames) : N(ANames) {}

  xml::Node<int32_t> SequencialItem() override;
  xml::Node<std::string> CodigoDespesa() override;
  std::shared_ptr<IDespesaExecutada> DespesaExecutada() override;
  xml::Node<int32_t> ItemVinculado() override;

private:
  const Names& N;
};

// Fourteen names, one per accessor of TDespesaExecutadaShape.
struct TDespesaExecutadaNames {
  TElementName DataExecucao, HoraInicial, HoraFinal, CodigoTabela, CodigoProcedimento, QuantidadeExecutada,
      UnidadeMedida, ReducaoAcrescimo, ValorUnitario, ValorTotal, DescricaoProcedimento, RegistroANVISA,
      CodigoReferenciaFabricante, AutorizacaoFuncionamento;
};

class TDespesaExecutadaShape : public xml::TXmlBinding, public virtual IDespesaExecutada {
public:
  using Names = TDespesaExecutadaNames;
  explicit TDespesaExecutadaShape(const Names& ANames) : N(ANames) {}

  xml::Node<xml::TDateKind> DataExecucao() override;
  xml::Node<std::string> HoraInicial() override;
  xml::Node<std::string> HoraFinal() override;
  xml::Node<std::string> CodigoTabela() override;
  xml::Node<std::string> CodigoProcedimento() override;
  xml::Node<xml::TDoubleKind> QuantidadeExecutada() override;
  xml::Node<std::string> UnidadeMedida() override;
  xml::Node<xml::TDoubleKind> ReducaoAcrescimo() override;
  xml::Node<xml::TDoubleKind> ValorUnitario() override;
  xml::Node<xml::TDoubleKind> ValorTotal() override;
  xml::Node<std::string> DescricaoProcedimento() override;
  xml::Node<std::string> RegistroANVISA() override;
  xml::Node<std::string> CodigoReferenciaFabricante() override;
  xml::Node<std::string> AutorizacaoFuncionamento() override;

private:
  const Names& N;
};

// Eight names, one per total, with ValorTotalGeral stored beside the parts rather than derived
// from them.
struct TValorTotalNames {
  TElementName ValorProcedimentos, ValorDiarias, ValorTaxasAlugueis, ValorMateriais, ValorMedicamentos, ValorOPME,
      ValorGasesMedicinais, ValorTotalGeral;
};

// All eight accessors return xml::TDoubleKind nodes, and the class holds no state besides N.
class TValorTotalShape : public xml::TXmlBinding, public virtual IValorTotal {
public:
  using Names = TValorTotalNames;
  explicit TValorTotalShape(const Names& ANames) : N(ANames) {}

  xml::Node<xml::TDoubleKind> ValorProcedimentos() override;
  xml::Node<xml::TDoubleKind> ValorDiarias() override;
  xml::Node<xml::TDoubleKind> ValorTaxasAlugueis() override;
  xml::Node<xml::TDoubleKind> ValorMateriais() override;
  xml::Node<xml::TDoubleKind> ValorMedicamentos() override;
  xml::Node<xml::TDoubleKind> ValorOPME() override;
  xml::Node<xml::TDoubleKind> ValorGasesMedicinais() override;
  xml::Node<xml::TDoubleKind> ValorTotalGeral() override;

private:
  const Names& N;
};

// ---- the dental initial situation --------------------------------------------------------------------

struct TSituacaoClinicaOdontoNames {
  // The single repeated tooth element of the clinical situation.
  TElementName Dentes;
};

// The clinical situation of the teeth; no interface of its own.
class TSituacaoClinicaOdontoShape : public xml::TXmlBinding {
public:
  using Names = TSituacaoClinicaOdontoNames;
  explicit TSituacaoClinicaOdontoShape(const Names& ANames) : N(ANames) {}

  // Not an override, because the class has no interface; callers reach it through the concrete
  // pointer that BindingAs returns.
  TComplexList<ISituacaoClinicaDente> Dentes();

private:
  const Names& N;
};

struct TCtSituacaoInicialOdontoNames {
  // SituacaoClinica names a nested binding; the other three are fields of the record itself.
  TElementName SituacaoClinica, DoencaPeriodontal, AlteracaoTecidoMole, Observacao;
};

// The record of the initial situation; no interface of its own, read by TSituacaoInicialOdontoShape.
class TCtSituacaoInicialOdontoShape : public xml::TXmlBinding {
public:
  using Names = TCtSituacaoInicialOdontoNames;
  explicit TCtSituacaoInicialOdontoShape(const Names& ANames) : N(ANames) {}

  // The binding of SituacaoClinica (a class on TSituacaoClinicaOdontoShape).
  std::shared_ptr<TSituacaoClinicaOdontoShape> SituacaoClinica();
  // Plain members rather than overrides; TSituacaoInicialOdontoShape forwards its interface
  // accessors to them.
  xml::Node<bool> DoencaPeriodontal();
  xml::Node<bool> AlteracaoTecidoMole();
  xml::Node<std::string> Observacao();

private:
  const Names& N;
};

// The last four operations read through the record CtSituacaoInicial (a class on
// TCtSituacaoInicialOdontoShape); reading them when the record is missing inserts it.
struct TSituacaoInicialOdontoNames {
  // Only the three NumeroGuia names are read by this shape directly; the record's own fields are
  // named in TCtSituacaoInicialOdontoNames.
  TElementName NumeroGuiaAnexo, NumeroGuiaReferenciada, NumeroGuiaOperadora, CtSituacaoInicial;
};

class TSituacaoInicialOdontoShape : public xml::TXmlBinding, public virtual ISituacaoInicialOdonto {
public:
  using Names = TSituacaoInicialOdontoNames;
  explicit TSituacaoInicialOdontoShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> NumeroGuiaAnexo() override;
  xml::Node<std::string> NumeroGuiaReferenciada() override;
  xml::Node<std::string> NumeroGuiaOperadora() override;
  // Reaches the tooth list two bindings down, through the record and then its clinical situation.
  TComplexList<ISituacaoClinicaDente> SituacaoClinicaDentes() override;
  // Overrides the interface name DoencaoPeriodontal, and the answer comes from the record's
  // DoencaPeriodontal.
  xml::Node<bool> DoencaoPeriodontal() override;
  xml::Node<bool> AlteracaoTecidoMole() override;
  xml::Node<std::string> Observacao() override;

  // The binding of the record.
  std::shared_ptr<TCtSituacaoInicialOdontoShape> CtSituacaoInicial();

private:
  const Names& N;
};

// Names of one tooth entry in the clinical situation list.
struct TSituacaoClinicaDenteNames {
  TElementName ElementoDentario, CondicaoClinica;
};

// The concrete entry type behind ISituacaoClinicaDente, reading both fields directly.
class TSituacaoClinicaDenteShape : public xml::TXmlBinding, public virtual ISituacaoClinicaDente {
public:
  using Names = TSituacaoClinicaDenteNames;
  explicit TSituacaoClinicaDenteShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> ElementoDentario() override;
  xml::Node<std::string> CondicaoClinica() override;

private:
  const Names& N;
};

}  // namespace vexo::tiss
