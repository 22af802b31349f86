// Shapes of the items and values of claim forms as TISS 2.01.03 to 2.02.03 lay them out: the 3.x
// shapes with the operations that read elsewhere in these versions overridden, and the dental initial
// situation, which these versions lack.
#pragma once

#include "tiss/binding/shapes/procedimentos.h"
#include "tiss/binding/shapes/shape_v2.h"

namespace vexo::tiss {

// The team's members lie in the team block ("equipe").
struct TProcedimentoV2Names {
  TProcedimentoNames Base;
  TDelegation Equipe;
};

class TProcedimentoV2Shape : public TProcedimentoShape {
public:
  using Names = TProcedimentoV2Names;
  explicit TProcedimentoV2Shape(const Names& ANames) : TProcedimentoShape(ANames.Base), N(ANames) {}

  TComplexList<IEquipe> Equipe() override;

private:
  const Names& N;
};

// A team member whose name, council and CBO lie in the professional's identification block, the
// council one block deeper.
struct TMembroEquipeNames {
  TEquipeNames Base;
  TDelegation NomeProfissional, Conselho, NumeroConselho, UF, CBOS;
};

class TMembroEquipeShape : public TEquipeShape {
public:
  using Names = TMembroEquipeNames;
  explicit TMembroEquipeShape(const Names& ANames) : TEquipeShape(ANames.Base), N(ANames) {}

  xml::Node<std::string> NomeProfissional() override;
  xml::Node<std::string> Conselho() override;
  xml::Node<std::string> NumeroConselho() override;
  xml::Node<std::string> UF() override;
  xml::Node<std::string> CBOS() override;

private:
  const Names& N;
};

// The date, times, quantity and values of an expense are elements of the enclosing expense, beside
// the identification block this binds.
struct TDespesaExecutadaV2Names {
  TDespesaExecutadaNames Base;
  // Of the enclosing expense.
  TElementName DataExecucao, HoraInicial, HoraFinal, QuantidadeExecutada, ReducaoAcrescimo, ValorUnitario, ValorTotal;
};

class TDespesaExecutadaV2Shape : public TDespesaExecutadaShape {
public:
  using Names = TDespesaExecutadaV2Names;
  explicit TDespesaExecutadaV2Shape(const Names& ANames) : TDespesaExecutadaShape(ANames.Base), N(ANames) {}

  xml::Node<xml::TDateKind> DataExecucao() override;
  xml::Node<std::string> HoraInicial() override;
  xml::Node<std::string> HoraFinal() override;
  xml::Node<xml::TDoubleKind> QuantidadeExecutada() override;
  xml::Node<xml::TDoubleKind> ReducaoAcrescimo() override;
  xml::Node<xml::TDoubleKind> ValorUnitario() override;
  xml::Node<xml::TDoubleKind> ValorTotal() override;

private:
  const Names& N;
};

// The OPM total lies in the form's OPM block, which the SP/SADT and the summary forms register under
// different names.
struct TValorTotalV2Names {
  TValorTotalNames Base;
  TAlternative OPM;
  TElementName ValorTotalOPM;  // of that block
};

class TValorTotalV2Shape : public TValorTotalShape {
public:
  using Names = TValorTotalV2Names;
  explicit TValorTotalV2Shape(const Names& ANames) : TValorTotalShape(ANames.Base), N(ANames) {}

  xml::Node<xml::TDoubleKind> ValorOPME() override;

private:
  const Names& N;
};

// The initial situation of a dental form, which these versions lack: every operation absent.
class TAbsentSituacaoInicialOdontoShape : public xml::TInexistentNodeBinding, public virtual ISituacaoInicialOdonto {
public:
  xml::Node<std::string> NumeroGuiaAnexo() override { return InexistentNode<std::string>("NumeroGuiaAnexo"); }
  xml::Node<std::string> NumeroGuiaReferenciada() override {
    return InexistentNode<std::string>("NumeroGuiaReferenciada");
  }
  xml::Node<std::string> NumeroGuiaOperadora() override { return InexistentNode<std::string>("NumeroGuiaOperadora"); }
  TComplexList<ISituacaoClinicaDente> SituacaoClinicaDentes() override {
    return InexistentComplexList<ISituacaoClinicaDente>();
  }
  xml::Node<bool> DoencaoPeriodontal() override { return InexistentNode<bool>("DoencaoPeriodontal"); }
  xml::Node<bool> AlteracaoTecidoMole() override { return InexistentNode<bool>("AlteracaoTecidoMole"); }
  xml::Node<std::string> Observacao() override { return InexistentNode<std::string>("Observacao"); }
};

}  // namespace vexo::tiss
