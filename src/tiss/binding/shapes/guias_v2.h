// Shapes of the batch's lists and of the five kinds of claim form as TISS 2.01.03 to 2.02.03 lay them
// out. Each form is its 3.x shape with the operations that read elsewhere in these versions
// overridden: values kept in the form's header or in a block of the form, blocks that the form keeps
// flat (presented by adapters made once and kept), and blocks the versions lack (adapters made anew at
// each call, every operation absent).
//
// NumeroGuia and ValorTotalGuia of every form, the dental one included, test each element on the way
// before they read, so they never insert anything.
#pragma once

#include "tiss/binding/shapes/guias.h"
#include "tiss/binding/shapes/shape_v2.h"

namespace vexo::tiss {

// The five lists lie one level down, in "guiaFaturamento" (a class on TGuiasTissShape).
struct TGuiasTissFaturamentoNames {
  TElementName GuiaFaturamento;
};

class TGuiasTissFaturamentoShape : public xml::TXmlBinding, public virtual IGuiasTiss {
public:
  using Names = TGuiasTissFaturamentoNames;
  explicit TGuiasTissFaturamentoShape(const Names& ANames) : N(ANames) {}

  TComplexList<IGuiaConsulta> GuiasConsulta() override;
  TComplexList<IGuiaSpSadt> GuiasSpSadt() override;
  TComplexList<IGuiaResumoInternacao> GuiasResumoInternacao() override;
  TComplexList<IGuiaHonorarios> GuiasHonorarios() override;
  TComplexList<IGuiaOdonto> GuiasOdonto() override;

private:
  std::shared_ptr<IGuiasTiss> GuiaFaturamento();

  const Names& N;
};

struct TGuiaConsultaV2Names {
  TGuiaConsultaNames Base;
  TDelegation NumeroGuiaOperadora, IndicacaoAcidente;
};

class TGuiaConsultaV2Shape : public TGuiaConsultaShape {
public:
  using Names = TGuiaConsultaV2Names;
  explicit TGuiaConsultaV2Shape(const Names& ANames) : TGuiaConsultaShape(ANames.Base), N(ANames) {}

  xml::Node<std::string> NumeroGuiaOperadora() override;
  xml::Node<std::string> IndicacaoAcidente() override;

private:
  const Names& N;
};

// The request data lie flat in the form: an adapter of class DadosSolicitacao over the form.
struct TGuiaSpSadtV2Names {
  TGuiaSpSadtNames Base;
  const xml::TXmlBindingClass* DadosSolicitacao;
};

class TGuiaSpSadtV2Shape : public TGuiaSpSadtShape {
public:
  using Names = TGuiaSpSadtV2Names;
  explicit TGuiaSpSadtV2Shape(const Names& ANames) : TGuiaSpSadtShape(ANames.Base), N(ANames) {}

  std::shared_ptr<IDadosSolicitacao> DadosSolicitacao() override;

private:
  const Names& N;
  std::shared_ptr<IDadosSolicitacao> FDadosSolicitacao;
};

// The hospitalisation data lie flat in the form: an adapter of class DadosInternacao over the form.
struct TGuiaResumoInternacaoV2Names {
  TGuiaResumoInternacaoNames Base;
  const xml::TXmlBindingClass* DadosInternacao;
};

class TGuiaResumoInternacaoV2Shape : public TGuiaResumoInternacaoShape {
public:
  using Names = TGuiaResumoInternacaoV2Names;
  explicit TGuiaResumoInternacaoV2Shape(const Names& ANames) : TGuiaResumoInternacaoShape(ANames.Base), N(ANames) {}

  std::shared_ptr<IDadosInternacao> DadosInternacao() override;

private:
  const Names& N;
  std::shared_ptr<IDadosInternacao> FDadosInternacao;
};

// The authorisation is an adapter of class DadosAutorizacao over the header block Cabecalho; the
// hospitalisation data are absent (an adapter of class DadosInternacao at each call); the fees total is
// the procedures block's, read only when that block exists.
struct TGuiaHonorariosV2Names {
  TGuiaHonorariosNames Base;
  TDelegation DataEmissaoGuia;
  TElementName Cabecalho;
  const xml::TXmlBindingClass* DadosAutorizacao;
  const xml::TXmlBindingClass* DadosInternacao;
  TDelegation ValorTotalHonorarios;
};

class TGuiaHonorariosV2Shape : public TGuiaHonorariosShape {
public:
  using Names = TGuiaHonorariosV2Names;
  explicit TGuiaHonorariosV2Shape(const Names& ANames) : TGuiaHonorariosShape(ANames.Base), N(ANames) {}

  xml::Node<xml::TDateKind> DataEmissaoGuia() override;
  std::shared_ptr<IDadosAutorizacao> DadosAutorizacao() override;
  std::shared_ptr<IDadosInternacaoHonorarios> DadosInternacao() override;
  xml::Node<xml::TDoubleKind> ValorTotalHonorarios() override;

private:
  const Names& N;
  std::shared_ptr<IDadosAutorizacao> FDadosAutorizacao;
};

// The principal guide's number and the authorisation live in the header block (Base.Cabecalho); the
// procedures and their totals in the block ProcedimentosExecutados names; dates and kind of care in
// the care-data block. Responsible professionals and the initial situation are absent (adapters made
// at each call).
struct TGuiaOdontoV2Names {
  TGuiaOdontoNames Base;
  TDelegation NumeroGuiaPrincipal;
  const xml::TXmlBindingClass* DadosAutorizacao;
  const xml::TXmlBindingClass* ProfissionaisResponsaveis;
  const xml::TXmlBindingClass* SituacaoInicial;
  TDelegation ProcedimentosExecutados, DataTerminoTratamento, TipoAtendimento, QuantidadeTotalUS, ValorTotalProc,
      ValorTotalFranquia;
};

class TGuiaOdontoV2Shape : public TGuiaOdontoShape {
public:
  using Names = TGuiaOdontoV2Names;
  explicit TGuiaOdontoV2Shape(const Names& ANames) : TGuiaOdontoShape(ANames.Base), N(ANames) {}

  double ValorTotalGuia() override;
  xml::Node<std::string> NumeroGuiaPrincipal() override;
  std::shared_ptr<IDadosAutorizacao> DadosAutorizacao() override;
  std::shared_ptr<IDadosProfissionaisResponsaveis> ProfissionaisResponsaveis() override;
  TComplexList<IProcedimentoOdonto> ProcedimentosExecutados() override;
  xml::Node<xml::TDateKind> DataTerminoTratamento() override;
  xml::Node<std::string> TipoAtendimento() override;
  xml::Node<xml::TDoubleKind> QuantidadeTotalUS() override;
  xml::Node<xml::TDoubleKind> ValorTotalProc() override;
  xml::Node<xml::TDoubleKind> ValorTotalFranquia() override;
  std::shared_ptr<ISituacaoInicialOdonto> SituacaoInicial() override;

private:
  const Names& N;
  std::shared_ptr<IDadosAutorizacao> FDadosAutorizacao;
};

}  // namespace vexo::tiss
