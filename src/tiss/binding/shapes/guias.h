// Shapes of the five kinds of claim form, and of the adapters through which a form whose version keeps
// a block's elements flat in the form presents them as that block.
//
// NumeroGuia and ValorTotalGuia test each element on the way before they read, so they never insert
// anything: a form without them answers the empty text or 0 and the tree stays as it was.
#pragma once

#include "tiss/binding/shapes/shape.h"
#include "tiss/core/base.h"

namespace vexo::tiss {

// Element names read by the consultation form's operations. The shape keeps only a reference to
// this struct, so the struct must outlive every shape built from it.
struct TGuiaConsultaNames {
  TElementName Cabecalho, NumeroGuiaOperadora, DadosBeneficiario, ContratadoExecutante, ProfissionalExecutante,
      IndicacaoAcidente, DadosAtendimento, Observacao;
};

// Its total is the value of the one procedure of its care data.
class TGuiaConsultaShape : public TGuiaTissBase, public virtual IGuiaConsulta {
public:
  using Names = TGuiaConsultaNames;
  // Stores the reference and nothing else. No element is read until an operation is called, and
  // passing a temporary Names here would leave N dangling.
  explicit TGuiaConsultaShape(const Names& ANames) : N(ANames) {}

  // A constant answered without touching the tree, so it tells the five kinds of form apart before
  // any element is read.
  TEnumTipoGuia TipoGuia() override { return tgConsulta; }
  std::string NumeroGuia() override;
  std::shared_ptr<const std::string> NumeroGuiaCompartilhado() override;
  double ValorTotalGuia() override;

  std::shared_ptr<IGuiaCabecalho> Cabecalho() override;
  // TGuiaConsultaV2Shape replaces this operation and IndicacaoAcidente with reads through a
  // delegation, so changing the element named here does not affect those versions.
  xml::Node<std::string> NumeroGuiaOperadora() override;
  std::shared_ptr<IDadosBeneficiario> DadosBeneficiario() override;
  std::shared_ptr<IContratadoExecutante> ContratadoExecutante() override;
  std::shared_ptr<IProfissionalDados> ProfissionalExecutante() override;
  xml::Node<std::string> IndicacaoAcidente() override;
  std::shared_ptr<IDadosAtendimentoConsulta> DadosAtendimento() override;
  xml::Node<std::string> Observacao() override;

private:
  // As a reference member it also deletes the shape's implicit copy assignment.
  const Names& N;
};

// TGuiaSpSadtV2Names carries this struct as its Base, and that shape passes the member to this
// class's constructor, so both references point into one V2 names object.
struct TGuiaSpSadtNames {
  TElementName Cabecalho, DadosAutorizacao, DadosBeneficiario, DadosSolicitante, DadosSolicitacao, DadosExecutante,
      DadosAtendimento, ProcedimentosExecutados, OutrasDespesas, Observacao, ValorTotal;
};

class TGuiaSpSadtShape : public TGuiaTissBase, public virtual IGuiaSpSadt {
public:
  using Names = TGuiaSpSadtNames;
  explicit TGuiaSpSadtShape(const Names& ANames) : N(ANames) {}

  TEnumTipoGuia TipoGuia() override { return tgSPSADT; }
  std::string NumeroGuia() override;
  std::shared_ptr<const std::string> NumeroGuiaCompartilhado() override;
  double ValorTotalGuia() override;

  std::shared_ptr<IGuiaCabecalhoSpSadt> Cabecalho() override;
  std::shared_ptr<IDadosAutorizacao> DadosAutorizacao() override;
  std::shared_ptr<IDadosBeneficiario> DadosBeneficiario() override;
  std::shared_ptr<IDadosSolicitante> DadosSolicitante() override;
  // In TGuiaSpSadtV2Shape this is an adapter over the form, made once, rather than the element
  // named here.
  std::shared_ptr<IDadosSolicitacao> DadosSolicitacao() override;
  std::shared_ptr<IDadosExecutante> DadosExecutante() override;
  std::shared_ptr<IDadosAtendimento> DadosAtendimento() override;
  std::shared_ptr<IProcedimentosExecutados> ProcedimentosExecutados() override;
  std::shared_ptr<IOutrasDespesas> OutrasDespesas() override;
  xml::Node<std::string> Observacao() override;
  std::shared_ptr<IValorTotal> ValorTotal() override;

private:
  const Names& N;
};

// Names of the hospitalisation summary; NumeroGuiaSolicitacaoInternacao is read as a text handle
// of its own, not as a block.
struct TGuiaResumoInternacaoNames {
  TElementName Cabecalho, NumeroGuiaSolicitacaoInternacao, DadosAutorizacao, DadosBeneficiario, DadosExecutante,
      DadosInternacao, DadosSaidaInternacao, ProcedimentosExecutados, OutrasDespesas, ValorTotal, Observacao;
};

class TGuiaResumoInternacaoShape : public TGuiaTissBase, public virtual IGuiaResumoInternacao {
public:
  using Names = TGuiaResumoInternacaoNames;
  explicit TGuiaResumoInternacaoShape(const Names& ANames) : N(ANames) {}

  TEnumTipoGuia TipoGuia() override { return tgResumoInternacao; }
  std::string NumeroGuia() override;
  std::shared_ptr<const std::string> NumeroGuiaCompartilhado() override;
  double ValorTotalGuia() override;

  std::shared_ptr<IGuiaCabecalho> Cabecalho() override;
  xml::Node<std::string> NumeroGuiaSolicitacaoInternacao() override;
  std::shared_ptr<IDadosAutorizacao> DadosAutorizacao() override;
  std::shared_ptr<IDadosBeneficiario> DadosBeneficiario() override;
  std::shared_ptr<IDadosExecutante> DadosExecutante() override;
  // TGuiaResumoInternacaoV2Shape overrides this with an adapter made once over the form.
  std::shared_ptr<IDadosInternacao> DadosInternacao() override;
  std::shared_ptr<IDadosSaidaInternacao> DadosSaidaInternacao() override;
  std::shared_ptr<IProcedimentosExecutados> ProcedimentosExecutados() override;
  std::shared_ptr<IOutrasDespesas> OutrasDespesas() override;
  std::shared_ptr<IValorTotal> ValorTotal() override;
  xml::Node<std::string> Observacao() override;

private:
  const Names& N;
};

// DadosBeneficiario is the block that later versions regroup: flat in the form, presented by an
// adapter, then one element of its own. The names say which.
struct TGuiaHonorariosNames {
  // These stay plain element names; the V2 names add their own Cabecalho and a delegation for
  // DataEmissaoGuia.
  TElementName Cabecalho, DataEmissaoGuia, GuiaSolicitacaoInternacao;
  // These are block sources rather than element names, so each of the two blocks can come from an
  // element of the form or from an adapter, as the version's names choose.
  TBlockSource DadosAutorizacao, DadosBeneficiario;
  TElementName LocalContratado, ContratadoExecutante, DadosInternacao, ProcedimentosRealizados, Observacao,
      ValorTotalHonorarios;
};

class TGuiaHonorariosShape : public TGuiaTissBase, public virtual IGuiaHonorarios {
public:
  using Names = TGuiaHonorariosNames;
  explicit TGuiaHonorariosShape(const Names& ANames) : N(ANames) {}

  TEnumTipoGuia TipoGuia() override { return tgHonorarios; }
  std::string NumeroGuia() override;
  std::shared_ptr<const std::string> NumeroGuiaCompartilhado() override;
  double ValorTotalGuia() override;

  std::shared_ptr<IGuiaCabecalho> Cabecalho() override;
  xml::Node<xml::TDateKind> DataEmissaoGuia() override;
  xml::Node<std::string> GuiaSolicitacaoInternacao() override;
  // TGuiaHonorariosV2Shape hides this with an operation over the header block, and it keeps the
  // handle in its own FDadosAutorizacao, separate from the one declared here.
  std::shared_ptr<IDadosAutorizacao> DadosAutorizacao() override;
  std::shared_ptr<IDadosBeneficiario> DadosBeneficiario() override;
  std::shared_ptr<IContratadoExecutante> LocalContratado() override;
  std::shared_ptr<IContratadoExecutanteHonorarios> ContratadoExecutante() override;
  std::shared_ptr<IDadosInternacaoHonorarios> DadosInternacao() override;
  std::shared_ptr<IProcedimentosExecutados> ProcedimentosRealizados() override;
  xml::Node<std::string> Observacao() override;
  // The V2 shape reads this only after testing that its block exists; otherwise it answers an
  // absent handle.
  xml::Node<xml::TDoubleKind> ValorTotalHonorarios() override;

private:
  const Names& N;
  // Both handles are empty until first set, and they are private, so derived shapes cannot reach
  // them.
  std::shared_ptr<IDadosAutorizacao> FDadosAutorizacao;
  std::shared_ptr<IDadosBeneficiario> FDadosBeneficiario;
};

struct TGuiaOdontoNames {
  // As block sources, the header may be the form's own element or an adapter; TGuiaOdontoV2Shape
  // builds its authorisation over whatever Cabecalho() yields.
  TBlockSource Cabecalho;
  TElementName NumeroGuiaPrincipal;
  TBlockSource DadosAutorizacao;
  TElementName DadosBeneficiario, ProfissionaisResponsaveis, ProcedimentosExecutados, DataTerminoTratamento,
      TipoAtendimento, TipoFaturamento, QuantidadeTotalUS, ValorTotalProc, ValorTotalFranquia, Observacao,
      SituacaoInicial;
};

// Each "procedimentosExecutados" of the form is one procedure.
class TGuiaOdontoShape : public TGuiaTissBase, public virtual IGuiaOdonto {
public:
  using Names = TGuiaOdontoNames;
  explicit TGuiaOdontoShape(const Names& ANames) : N(ANames) {}

  TEnumTipoGuia TipoGuia() override { return tgOdonto; }
  std::string NumeroGuia() override;
  std::shared_ptr<const std::string> NumeroGuiaCompartilhado() override;
  // TGuiaOdontoV2Shape computes this from ValorTotalProc, guarded by a test that the procedures
  // block exists.
  double ValorTotalGuia() override;

  std::shared_ptr<IGuiaCabecalho> Cabecalho() override;
  xml::Node<std::string> NumeroGuiaPrincipal() override;
  std::shared_ptr<IDadosAutorizacao> DadosAutorizacao() override;
  // A dental-specific beneficiary interface, unlike the IDadosBeneficiario of the other four
  // forms.
  std::shared_ptr<IDadosBeneficiarioOdonto> DadosBeneficiario() override;
  std::shared_ptr<IDadosProfissionaisResponsaveis> ProfissionaisResponsaveis() override;
  // A list of handles rather than one block; the V2 shape takes it through a delegation into
  // another block.
  TComplexList<IProcedimentoOdonto> ProcedimentosExecutados() override;
  xml::Node<xml::TDateKind> DataTerminoTratamento() override;
  xml::Node<std::string> TipoAtendimento() override;
  xml::Node<std::string> TipoFaturamento() override;
  xml::Node<xml::TDoubleKind> QuantidadeTotalUS() override;
  xml::Node<xml::TDoubleKind> ValorTotalProc() override;
  xml::Node<xml::TDoubleKind> ValorTotalFranquia() override;
  xml::Node<std::string> Observacao() override;
  std::shared_ptr<ISituacaoInicialOdonto> SituacaoInicial() override;

private:
  const Names& N;
  // Kept between calls and empty until first set. The derived V2 shape declares its own
  // FDadosAutorizacao, and that member is the one its DadosAutorizacao fills.
  std::shared_ptr<IGuiaCabecalho> FCabecalho;
  std::shared_ptr<IDadosAutorizacao> FDadosAutorizacao;
};

// ---- adapters --------------------------------------------------------------------------------------
//
// An adapter stands for no element: its HasNode is false whatever the form holds. Its operations are
// the form's handles for the elements the names give (reading and writing them as the form would),
// or absent handles where the version lacks the element. It holds the form weakly; once the form is
// gone every operation answers an absent handle.

struct TGuiaCabecalhoAdapterNames {
  // Names within the form, not within any block, so an adapter built from them reads the form's
  // flat elements.
  TElementName RegistroAns, NumeroGuiaPrestador;
};

// Built over xml::TInexistentNodeBinding, which lets it stand for no element while still exposing
// the block's interface.
class TGuiaCabecalhoAdapterShape : public xml::TInexistentNodeBinding, public virtual IGuiaCabecalho {
public:
  using Names = TGuiaCabecalhoAdapterNames;
  // Like the forms, it keeps only a reference, so the names must outlive every adapter made with
  // them.
  explicit TGuiaCabecalhoAdapterShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> RegistroAns() override;
  xml::Node<std::string> NumeroGuiaPrestador() override;

private:
  const Names& N;
};

struct TDadosAutorizacaoAdapterNames {
  // Four flat elements; where a version lacks one, its operation answers an absent handle.
  TElementName NumeroGuiaOperadora, DataAutorizacao, Senha, DataValidadeSenha;
};

// Same pattern as the header adapter; only the interface and the names differ.
class TDadosAutorizacaoAdapterShape : public xml::TInexistentNodeBinding, public virtual IDadosAutorizacao {
public:
  using Names = TDadosAutorizacaoAdapterNames;
  explicit TDadosAutorizacaoAdapterShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> NumeroGuiaOperadora() override;
  xml::Node<xml::TDateKind> DataAutorizacao() override;
  xml::Node<std::string> Senha() override;
  xml::Node<xml::TDateKind> DataValidadeSenha() override;

private:
  const Names& N;
};

struct TDadosBeneficiarioAdapterNames {
  // The same four names serve whichever form the adapter is made over; AtendimentoRN and NumeroCNS
  // are handed out as texts.
  TElementName NumeroCarteira, AtendimentoRN, NomeBeneficiario, NumeroCNS;
};

class TDadosBeneficiarioAdapterShape : public xml::TInexistentNodeBinding, public virtual IDadosBeneficiario {
public:
  using Names = TDadosBeneficiarioAdapterNames;
  explicit TDadosBeneficiarioAdapterShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> NumeroCarteira() override;
  xml::Node<std::string> AtendimentoRN() override;
  xml::Node<std::string> NomeBeneficiario() override;
  xml::Node<std::string> NumeroCNS() override;

private:
  const Names& N;
};

}  // namespace vexo::tiss
