// Shapes of the blocks of claim forms: headers, authorisation, beneficiary, contracted and executing
// providers, professionals, requester and request, care data and the hospitalisation blocks.
#pragma once

#include "tiss/binding/shapes/shape.h"

namespace vexo::tiss {

// Each Names struct holds the element names for the members its shape reads.
struct TGuiaCabecalhoNames {
  TElementName RegistroAns, NumeroGuiaPrestador;
};

// Binds the plain claim-form header. Like every interface in this header, IGuiaCabecalho is a
// virtual base, so a class that reaches it along more than one path holds a single copy of it.
class TGuiaCabecalhoShape : public xml::TXmlBinding, public virtual IGuiaCabecalho {
public:
  using Names = TGuiaCabecalhoNames;
  // N binds to ANames by reference, so the table passed in must outlive the shape, and a temporary
  // table would leave N dangling. The same holds for every constructor in this header.
  explicit TGuiaCabecalhoShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> RegistroAns() override;
  xml::Node<std::string> NumeroGuiaPrestador() override;

private:
  const Names& N;
};

struct TGuiaCabecalhoSpSadtNames {
  TElementName RegistroAns, NumeroGuiaPrestador, GuiaPrincipal;
};

// Has the same two members as the plain header plus GuiaPrincipal, under a names type of its own,
// so the two headers cannot share a table.
class TGuiaCabecalhoSpSadtShape : public xml::TXmlBinding, public virtual IGuiaCabecalhoSpSadt {
public:
  using Names = TGuiaCabecalhoSpSadtNames;
  explicit TGuiaCabecalhoSpSadtShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> RegistroAns() override;
  xml::Node<std::string> NumeroGuiaPrestador() override;
  xml::Node<std::string> GuiaPrincipal() override;

private:
  const Names& N;
};

// The two dates are read as xml::TDateKind nodes; the number and the password stay strings.
struct TDadosAutorizacaoNames {
  TElementName NumeroGuiaOperadora, DataAutorizacao, Senha, DataValidadeSenha;
};

class TDadosAutorizacaoShape : public xml::TXmlBinding, public virtual IDadosAutorizacao {
public:
  using Names = TDadosAutorizacaoNames;
  explicit TDadosAutorizacaoShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> NumeroGuiaOperadora() override;
  xml::Node<xml::TDateKind> DataAutorizacao() override;
  xml::Node<std::string> Senha() override;
  xml::Node<xml::TDateKind> DataValidadeSenha() override;

private:
  const Names& N;
};

struct TDadosBeneficiarioNames {
  TElementName NumeroCarteira, AtendimentoRN, NomeBeneficiario, NumeroCNS;
};

class TDadosBeneficiarioShape : public xml::TXmlBinding, public virtual IDadosBeneficiario {
public:
  using Names = TDadosBeneficiarioNames;
  explicit TDadosBeneficiarioShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> NumeroCarteira() override;
  xml::Node<std::string> AtendimentoRN() override;
  xml::Node<std::string> NomeBeneficiario() override;
  xml::Node<std::string> NumeroCNS() override;

private:
  const Names& N;
};

// Plan, company, telephone and holder are elements of the enclosing dental form, read as if they
// were the block's own: the form registers them, not the block.
struct TDadosBeneficiarioOdontoNames {
  // These four entries match TDadosBeneficiarioNames member for member, but they sit in a separate
  // struct, so the two types are not interchangeable.
  TElementName NumeroCarteira, AtendimentoRN, NomeBeneficiario, NumeroCNS;
  TElementName Plano, NomeEmpresa, NumeroTelefone, NomeTitular;  // of the enclosing form
};

// The last four getters read from the parent binding, so their values depend on where the block
// sits, not on its own element.
class TDadosBeneficiarioOdontoShape : public xml::TXmlBinding, public virtual IDadosBeneficiarioOdonto {
public:
  using Names = TDadosBeneficiarioOdontoNames;
  explicit TDadosBeneficiarioOdontoShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> NumeroCarteira() override;
  xml::Node<std::string> AtendimentoRN() override;
  xml::Node<std::string> NomeBeneficiario() override;
  xml::Node<std::string> NumeroCNS() override;
  xml::Node<std::string> Plano() override;
  xml::Node<std::string> NomeEmpresa() override;
  xml::Node<std::string> NumeroTelefone() override;
  xml::Node<std::string> NomeTitular() override;

private:
  const Names& N;
};

struct TContratadoDadosNames {
  TElementName CodigoPrestadorNaOperadora, Cpf, Cnpj, Nome;
};

// Holds nested provider data: all four members are elements under this binding.
class TContratadoDadosShape : public xml::TXmlBinding, public virtual IContratadoDados {
public:
  using Names = TContratadoDadosNames;
  explicit TContratadoDadosShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> CodigoPrestadorNaOperadora() override;
  xml::Node<std::string> Cpf() override;
  xml::Node<std::string> Cnpj() override;
  xml::Node<std::string> Nome() override;

private:
  const Names& N;
};

// The contracted provider as an adapter over the flat elements of the block that holds them.
class TContratadoDadosAdapterShape : public xml::TInexistentNodeBinding, public virtual IContratadoDados {
public:
  using Names = TContratadoDadosNames;
  // Shares TContratadoDadosNames with TContratadoDadosShape, so the same table can be passed to
  // either class. Here the names are resolved under the parent, because this binding derives from
  // TInexistentNodeBinding and reads nothing under its own node.
  explicit TContratadoDadosAdapterShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> CodigoPrestadorNaOperadora() override;
  xml::Node<std::string> Cpf() override;
  xml::Node<std::string> Cnpj() override;
  xml::Node<std::string> Nome() override;

private:
  const Names& N;
};

// Extends the four provider names with CNES.
struct TContratadoExecutanteNames {
  TElementName CodigoPrestadorNaOperadora, Cpf, Cnpj, Nome, CNES;
};

// Implements IContratadoExecutante, as TLocalContratadoShape does, but here all five members are
// direct elements of the block.
class TContratadoExecutanteShape : public xml::TXmlBinding, public virtual IContratadoExecutante {
public:
  using Names = TContratadoExecutanteNames;
  explicit TContratadoExecutanteShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> CodigoPrestadorNaOperadora() override;
  xml::Node<std::string> Cpf() override;
  xml::Node<std::string> Cnpj() override;
  xml::Node<std::string> Nome() override;
  xml::Node<std::string> CNES() override;

private:
  const Names& N;
};

struct TContratadoExecutanteHonorariosNames {
  TElementName CodigoPrestadorNaOperadora, Nome, CNES;
};

// The fees variant implements its own interface and reads only the code, the name and CNES.
class TContratadoExecutanteHonorariosShape : public xml::TXmlBinding, public virtual IContratadoExecutanteHonorarios {
public:
  using Names = TContratadoExecutanteHonorariosNames;
  explicit TContratadoExecutanteHonorariosShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> CodigoPrestadorNaOperadora() override;
  xml::Node<std::string> Nome() override;
  xml::Node<std::string> CNES() override;

private:
  const Names& N;
};

// Holds the element names inside the place's code block, which are separate from
// TLocalContratadoNames.
struct TCodigoLocalContratadoNames {
  TElementName CodigoPrestadorNaOperadora, Cnpj;
};

// The code block of the place of care; no interface of its own, read by the place's binding.
class TCodigoLocalContratadoShape : public xml::TXmlBinding {
public:
  using Names = TCodigoLocalContratadoNames;
  // Its getters are not overrides because the class implements no interface. TLocalContratadoShape
  // reaches them through CodigoContratado.
  explicit TCodigoLocalContratadoShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> CodigoPrestadorNaOperadora();
  xml::Node<std::string> Cnpj();

private:
  const Names& N;
};

// The operator's code and the CNPJ are read through the code block (CodigoContratado, bound to a
// class on TCodigoLocalContratadoShape); reading them when that block is missing inserts it.
struct TLocalContratadoNames {
  // CodigoContratado names the code block's element, the one that CodigoContratado() binds, not a
  // value. There is no Cnpj entry in this struct.
  TElementName CodigoContratado, Cpf, Nome, CNES;
};

// Presents the place of care as an IContratadoExecutante, read like TContratadoExecutanteShape,
// even though two of its five values sit one level deeper.
class TLocalContratadoShape : public xml::TXmlBinding, public virtual IContratadoExecutante {
public:
  using Names = TLocalContratadoNames;
  explicit TLocalContratadoShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> CodigoPrestadorNaOperadora() override;
  xml::Node<std::string> Cpf() override;
  xml::Node<std::string> Cnpj() override;
  xml::Node<std::string> Nome() override;
  xml::Node<std::string> CNES() override;

  // The binding of the code block.
  std::shared_ptr<TCodigoLocalContratadoShape> CodigoContratado();

private:
  const Names& N;
};

struct TDadosExecutanteNames {
  // This is a TBlockSource, not a TElementName; it is passed to Block together with
  // FContratadoExecutante.
  TBlockSource ContratadoExecutante;
  TElementName CNES;
};

class TDadosExecutanteShape : public xml::TXmlBinding, public virtual IDadosExecutante {
public:
  using Names = TDadosExecutanteNames;
  explicit TDadosExecutanteShape(const Names& ANames) : N(ANames) {}

  std::shared_ptr<IContratadoDados> ContratadoExecutante() override;
  xml::Node<std::string> CNES() override;

private:
  const Names& N;
  // Starts empty and is passed to Block on each call of ContratadoExecutante. It is the only
  // member besides N in the shapes of this header.
  std::shared_ptr<IContratadoDados> FContratadoExecutante;
};

struct TDadosSolicitanteNames {
  // Both entries name child elements that are read as whole bindings through Child, not as values.
  TElementName ContratadoSolicitante, ProfissionalSolicitante;
};

class TDadosSolicitanteShape : public xml::TXmlBinding, public virtual IDadosSolicitante {
public:
  using Names = TDadosSolicitanteNames;
  explicit TDadosSolicitanteShape(const Names& ANames) : N(ANames) {}

  std::shared_ptr<IContratadoDados> ContratadoSolicitante() override;
  std::shared_ptr<IProfissionalDados> ProfissionalSolicitante() override;

private:
  const Names& N;
};

// The five professional values are all strings read directly under this block.
struct TProfissionalDadosNames {
  TElementName Nome, Conselho, NumeroConselho, UF, CBOS;
};

class TProfissionalDadosShape : public xml::TXmlBinding, public virtual IProfissionalDados {
public:
  using Names = TProfissionalDadosNames;
  explicit TProfissionalDadosShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> Nome() override;
  xml::Node<std::string> Conselho() override;
  xml::Node<std::string> NumeroConselho() override;
  xml::Node<std::string> UF() override;
  xml::Node<std::string> CBOS() override;

private:
  const Names& N;
};

// Holds the flat requester and executant fields. The three groups do not have the same members, so
// check the interface before adding one to only one group.
struct TDadosProfissionaisResponsaveisNames {
  TElementName NomeProfissionalSolicitante, CroSolicitante, UfSolicitante, CbosSolicitante,
      CodigoProfissionalExecutante, NomeProfissionalExecutante, CroExecutante, UfExecutante, CnesExecutante,
      NomeProfissionalExecutante2, CroExecutante2, UfExecutante2, CbosExecutante2;
};

class TDadosProfissionaisResponsaveisShape : public xml::TXmlBinding, public virtual IDadosProfissionaisResponsaveis {
public:
  using Names = TDadosProfissionaisResponsaveisNames;
  explicit TDadosProfissionaisResponsaveisShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> NomeProfissionalSolicitante() override;
  xml::Node<std::string> CroSolicitante() override;
  xml::Node<std::string> UfSolicitante() override;
  xml::Node<std::string> CbosSolicitante() override;
  xml::Node<std::string> CodigoProfissionalExecutante() override;
  xml::Node<std::string> NomeProfissionalExecutante() override;
  xml::Node<std::string> CroExecutante() override;
  xml::Node<std::string> UfExecutante() override;
  xml::Node<std::string> CnesExecutante() override;
  xml::Node<std::string> NomeProfissionalExecutante2() override;
  xml::Node<std::string> CroExecutante2() override;
  xml::Node<std::string> UfExecutante2() override;
  xml::Node<std::string> CbosExecutante2() override;

private:
  const Names& N;
};

// Procedimento names a child element that is read as an IProcedimentoConsulta binding; the other
// names give values.
struct TDadosAtendimentoConsultaNames {
  TElementName CoberturaEspecial, RegimeAtendimento, SaudeOcupacional, DataAtendimento, TipoConsulta, Procedimento;
};

class TDadosAtendimentoConsultaShape : public xml::TXmlBinding, public virtual IDadosAtendimentoConsulta {
public:
  using Names = TDadosAtendimentoConsultaNames;
  explicit TDadosAtendimentoConsultaShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> CoberturaEspecial() override;
  xml::Node<std::string> RegimeAtendimento() override;
  xml::Node<std::string> SaudeOcupacional() override;
  xml::Node<xml::TDateKind> DataAtendimento() override;
  xml::Node<std::string> TipoConsulta() override;
  std::shared_ptr<IProcedimentoConsulta> Procedimento() override;

private:
  const Names& N;
};

// Three of these names repeat members of the consultation block but belong to a different table.
struct TDadosAtendimentoNames {
  TElementName TipoAtendimento, IndicacaoAcidente, TipoConsulta, MotivoEncerramento, RegimeAtendimento,
      SaudeOcupacional;
};

class TDadosAtendimentoShape : public xml::TXmlBinding, public virtual IDadosAtendimento {
public:
  using Names = TDadosAtendimentoNames;
  explicit TDadosAtendimentoShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> TipoAtendimento() override;
  xml::Node<std::string> IndicacaoAcidente() override;
  xml::Node<std::string> TipoConsulta() override;
  xml::Node<std::string> MotivoEncerramento() override;
  xml::Node<std::string> RegimeAtendimento() override;
  xml::Node<std::string> SaudeOcupacional() override;

private:
  const Names& N;
};

// DataSolicitacao is the only date; the other two are strings.
struct TDadosSolicitacaoNames {
  TElementName DataSolicitacao, CaraterAtendimento, IndicacaoClinica;
};

class TDadosSolicitacaoShape : public xml::TXmlBinding, public virtual IDadosSolicitacao {
public:
  using Names = TDadosSolicitacaoNames;
  explicit TDadosSolicitacaoShape(const Names& ANames) : N(ANames) {}

  xml::Node<xml::TDateKind> DataSolicitacao() override;
  xml::Node<std::string> CaraterAtendimento() override;
  xml::Node<std::string> IndicacaoClinica() override;

private:
  const Names& N;
};

// Declaracoes names the element that List turns into a TComplexList; the other names give single
// values.
struct TDadosInternacaoNames {
  TElementName CaraterAtendimento, TipoFaturamento, DataInicioFaturamento, HoraInicioFaturamento, DataFinalFaturamento,
      HoraFinalFaturamento, TipoInternacao, RegimeInternacao, Declaracoes;
};

class TDadosInternacaoShape : public xml::TXmlBinding, public virtual IDadosInternacao {
public:
  using Names = TDadosInternacaoNames;
  explicit TDadosInternacaoShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> CaraterAtendimento() override;
  xml::Node<std::string> TipoFaturamento() override;
  xml::Node<xml::TDateKind> DataInicioFaturamento() override;
  // The two times use xml::TTimeKind and sit next to their dates, which use xml::TDateKind.
  xml::Node<xml::TTimeKind> HoraInicioFaturamento() override;
  xml::Node<xml::TDateKind> DataFinalFaturamento() override;
  xml::Node<xml::TTimeKind> HoraFinalFaturamento() override;
  xml::Node<std::string> TipoInternacao() override;
  xml::Node<std::string> RegimeInternacao() override;
  TComplexList<IDeclaracao> Declaracoes() override;

private:
  const Names& N;
};

struct TDeclaracaoNames {
  TElementName DeclaracaoNascido, DiagnosticoObito, DeclaracaoObito, IndicadorDORN;
};

class TDeclaracaoShape : public xml::TXmlBinding, public virtual IDeclaracao {
public:
  using Names = TDeclaracaoNames;
  explicit TDeclaracaoShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> DeclaracaoNascido() override;
  xml::Node<std::string> DiagnosticoObito() override;
  xml::Node<std::string> DeclaracaoObito() override;
  xml::Node<std::string> IndicadorDORN() override;

private:
  const Names& N;
};

// Diagnosticos names a simple list, while the other two names give single values.
struct TDadosSaidaInternacaoNames {
  TElementName Diagnosticos, IndicadorAcidente, MotivoEncerramento;
};

// Diagnosticos is read as a TSimpleList, the only simple list in this header.
class TDadosSaidaInternacaoShape : public xml::TXmlBinding, public virtual IDadosSaidaInternacao {
public:
  using Names = TDadosSaidaInternacaoNames;
  explicit TDadosSaidaInternacaoShape(const Names& ANames) : N(ANames) {}

  TSimpleList Diagnosticos() override;
  xml::Node<std::string> IndicadorAcidente() override;
  xml::Node<std::string> MotivoEncerramento() override;

private:
  const Names& N;
};

struct TDadosInternacaoHonorariosNames {
  TElementName DataInicioFaturamento, DataFimFaturamento, CaraterAtendimento;
};

// Has no time members, and the end date is DataFimFaturamento, not DataFinalFaturamento as in
// TDadosInternacaoShape.
class TDadosInternacaoHonorariosShape : public xml::TXmlBinding, public virtual IDadosInternacaoHonorarios {
public:
  using Names = TDadosInternacaoHonorariosNames;
  explicit TDadosInternacaoHonorariosShape(const Names& ANames) : N(ANames) {}

  xml::Node<xml::TDateKind> DataInicioFaturamento() override;
  xml::Node<xml::TDateKind> DataFimFaturamento() override;
  xml::Node<std::string> CaraterAtendimento() override;

private:
  const Names& N;
};

}  // namespace vexo::tiss
