// Shapes of the blocks of claim forms as TISS 2.01.03 to 2.02.03 lay them out: the 3.x shapes with the
// operations that read elsewhere in these versions overridden, the adapters through which a form
// presents its flat request and hospitalisation elements, and the executor view.
#pragma once

#include "tiss/binding/shapes/componentes.h"
#include "tiss/binding/shapes/shape_v2.h"

namespace vexo::tiss {

// The registration number lies directly in the header (2.01.03) or in the paying source's
// identification block (2.02.01 on): RegistroAns says which. A header whose paying source is given
// by its CNPJ answers an absent registration number.
struct TGuiaCabecalhoV2Names {
  TGuiaCabecalhoNames Base;
  TDelegation RegistroAns;
};

class TGuiaCabecalhoV2Shape : public TGuiaCabecalhoShape {
public:
  using Names = TGuiaCabecalhoV2Names;
  explicit TGuiaCabecalhoV2Shape(const Names& ANames) : TGuiaCabecalhoShape(ANames.Base), N(ANames) {}

  xml::Node<std::string> RegistroAns() override;

private:
  const Names& N;
};

// The main guide's number is an element of the enclosing SP/SADT form.
struct TGuiaCabecalhoSpSadtV2Names {
  TGuiaCabecalhoSpSadtNames Base;
  TDelegation RegistroAns;
  TElementName GuiaPrincipal;  // of the enclosing form
};

class TGuiaCabecalhoSpSadtV2Shape : public TGuiaCabecalhoSpSadtShape {
public:
  using Names = TGuiaCabecalhoSpSadtV2Names;
  explicit TGuiaCabecalhoSpSadtV2Shape(const Names& ANames) : TGuiaCabecalhoSpSadtShape(ANames.Base), N(ANames) {}

  xml::Node<std::string> RegistroAns() override;
  xml::Node<std::string> GuiaPrincipal() override;

private:
  const Names& N;
};

// The identification of the paying source (2.02.01 on): its ANS registration or its CNPJ. No
// interface of its own; the headers read the registration through it.
struct TIdentificacaoFontePagadoraNames {
  TElementName RegistroAns, CnpjFontePagadora;
};

class TIdentificacaoFontePagadoraShape : public xml::TXmlBinding {
public:
  using Names = TIdentificacaoFontePagadoraNames;
  explicit TIdentificacaoFontePagadoraShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> RegistroAns();
  xml::Node<std::string> CnpjFontePagadora();

private:
  const Names& N;
};

// The operator's guide number lies in the form's header, which the SP/SADT and the summary forms
// register under different names.
struct TDadosAutorizacaoV2Names {
  TDadosAutorizacaoNames Base;
  TAlternative Cabecalho;
  TElementName NumeroGuiaOperadora;  // of that header
};

class TDadosAutorizacaoV2Shape : public TDadosAutorizacaoShape {
public:
  using Names = TDadosAutorizacaoV2Names;
  explicit TDadosAutorizacaoV2Shape(const Names& ANames) : TDadosAutorizacaoShape(ANames.Base), N(ANames) {}

  xml::Node<std::string> NumeroGuiaOperadora() override;

private:
  const Names& N;
};

// Plan, company, telephone and holder are the block's own elements.
struct TDadosBeneficiarioOdontoV2Names {
  TDadosBeneficiarioOdontoNames Base;
  TElementName Plano, NomeEmpresa, NumeroTelefone, NomeTitular;
};

class TDadosBeneficiarioOdontoV2Shape : public TDadosBeneficiarioOdontoShape {
public:
  using Names = TDadosBeneficiarioOdontoV2Names;
  explicit TDadosBeneficiarioOdontoV2Shape(const Names& ANames)
      : TDadosBeneficiarioOdontoShape(ANames.Base), N(ANames) {}

  xml::Node<std::string> Plano() override;
  xml::Node<std::string> NomeEmpresa() override;
  xml::Node<std::string> NumeroTelefone() override;
  xml::Node<std::string> NomeTitular() override;

private:
  const Names& N;
};

// The kind of care is an element of the enclosing SP/SADT form.
struct TDadosAtendimentoV2Names {
  TDadosAtendimentoNames Base;
  TElementName TipoAtendimento;  // of the enclosing form
};

class TDadosAtendimentoV2Shape : public TDadosAtendimentoShape {
public:
  using Names = TDadosAtendimentoV2Names;
  explicit TDadosAtendimentoV2Shape(const Names& ANames) : TDadosAtendimentoShape(ANames.Base), N(ANames) {}

  xml::Node<std::string> TipoAtendimento() override;

private:
  const Names& N;
};

// The provider's code, CPF and CNPJ lie in the identification block.
struct TContratadoDadosV2Names {
  TContratadoDadosNames Base;
  TDelegation CodigoPrestadorNaOperadora, Cpf, Cnpj;
};

class TContratadoDadosV2Shape : public TContratadoDadosShape {
public:
  using Names = TContratadoDadosV2Names;
  explicit TContratadoDadosV2Shape(const Names& ANames) : TContratadoDadosShape(ANames.Base), N(ANames) {}

  xml::Node<std::string> CodigoPrestadorNaOperadora() override;
  xml::Node<std::string> Cpf() override;
  xml::Node<std::string> Cnpj() override;

private:
  const Names& N;
};

// The same block with its CNES, answering both the executing provider's interface and the fees form's:
// one binding serves "dadosContratado" of the consultation and "contratado" and "contratadoExecutante"
// of the fees form.
struct TContratadoExecutanteV2Names {
  TContratadoExecutanteNames Base;
  TDelegation CodigoPrestadorNaOperadora, Cpf, Cnpj;
};

class TContratadoExecutanteV2Shape : public TContratadoExecutanteShape, public virtual IContratadoExecutanteHonorarios {
public:
  using Names = TContratadoExecutanteV2Names;
  explicit TContratadoExecutanteV2Shape(const Names& ANames) : TContratadoExecutanteShape(ANames.Base), N(ANames) {}

  xml::Node<std::string> CodigoPrestadorNaOperadora() override;
  xml::Node<std::string> Cpf() override;
  xml::Node<std::string> Cnpj() override;
  xml::Node<std::string> Nome() override { return TContratadoExecutanteShape::Nome(); }
  xml::Node<std::string> CNES() override { return TContratadoExecutanteShape::CNES(); }

private:
  const Names& N;
};

// Council, its number and state lie in the council block.
struct TProfissionalDadosV2Names {
  TProfissionalDadosNames Base;
  TDelegation Conselho, NumeroConselho, UF;
};

class TProfissionalDadosV2Shape : public TProfissionalDadosShape {
public:
  using Names = TProfissionalDadosV2Names;
  explicit TProfissionalDadosV2Shape(const Names& ANames) : TProfissionalDadosShape(ANames.Base), N(ANames) {}

  xml::Node<std::string> Conselho() override;
  xml::Node<std::string> NumeroConselho() override;
  xml::Node<std::string> UF() override;

private:
  const Names& N;
};

// The executor element is itself the contracted provider's block, while the interface presents that
// block as a child: the binding hands out a second binding of its own element, of class View (made at
// the first call, which inserts a missing executor element). A value set through one is seen through
// the other. The CNES is the view's.
struct TDadosExecutanteV2Names {
  const xml::TXmlBindingClass* View;
};

class TDadosExecutanteV2Shape : public xml::TXmlBinding, public virtual IDadosExecutante {
public:
  using Names = TDadosExecutanteV2Names;
  explicit TDadosExecutanteV2Shape(const Names& ANames) : N(ANames) {}

  std::shared_ptr<IContratadoDados> ContratadoExecutante() override;
  xml::Node<std::string> CNES() override;

private:
  const Names& N;
  std::shared_ptr<IContratadoDados> FContratadoExecutante;
};

// ---- adapters over a form's flat elements ------------------------------------------------------------
//
// As the adapters of guias.h: no element of their own (HasNode false), each operation the form's handle
// of the element its name gives, or absent where the name is null; once the form is gone, absent.

struct TDadosSolicitacaoAdapterNames {
  TElementName DataSolicitacao, CaraterAtendimento, IndicacaoClinica;
};

class TDadosSolicitacaoAdapterShape : public xml::TInexistentNodeBinding, public virtual IDadosSolicitacao {
public:
  using Names = TDadosSolicitacaoAdapterNames;
  explicit TDadosSolicitacaoAdapterShape(const Names& ANames) : N(ANames) {}

  xml::Node<xml::TDateKind> DataSolicitacao() override;
  xml::Node<std::string> CaraterAtendimento() override;
  xml::Node<std::string> IndicacaoClinica() override;

private:
  const Names& N;
};

// Start and end of billing are each one date-and-time element, read once as a date and once as a time.
struct TDadosInternacaoAdapterNames {
  TElementName CaraterAtendimento, TipoFaturamento, DataHoraInicioFaturamento, DataHoraFinalFaturamento, TipoInternacao,
      RegimeInternacao;
};

class TDadosInternacaoAdapterShape : public xml::TInexistentNodeBinding, public virtual IDadosInternacao {
public:
  using Names = TDadosInternacaoAdapterNames;
  explicit TDadosInternacaoAdapterShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> CaraterAtendimento() override;
  xml::Node<std::string> TipoFaturamento() override;
  xml::Node<xml::TDateKind> DataInicioFaturamento() override;
  xml::Node<xml::TTimeKind> HoraInicioFaturamento() override;
  xml::Node<xml::TDateKind> DataFinalFaturamento() override;
  xml::Node<xml::TTimeKind> HoraFinalFaturamento() override;
  xml::Node<std::string> TipoInternacao() override;
  xml::Node<std::string> RegimeInternacao() override;
  // Always empty: these versions declare no births or deaths.
  TComplexList<IDeclaracao> Declaracoes() override;

private:
  const Names& N;
};

}  // namespace vexo::tiss
