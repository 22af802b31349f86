// The item rules of the claim forms: each procedure and each other expense of a guide, one by one. Is
// its code a TUSS term in force on the day it was done, are its quantity and its reduction/increase
// factor above zero, is its unit value not negative and in cents, and does its total equal quantity x
// unit value x factor? The consultation guide's single procedure gets the code and value checks.
//
// One family per check and list; the guide trees put each family in the subtree of every guide kind it
// serves, under the dotted name and caption of the tree's row.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tiss/core/base.h"
#include "tiss/validation/regra.h"

namespace vexo::tiss::validation {

// The elements of one item that the checks read. A procedure and an expense item bind them in
// different places; an element the item lacks is an empty handle, never one that could create it.
struct TItemGuia {
  xml::Node<xml::TDateKind> DataExecucao;
  xml::Node<std::string> CodigoTabela;
  xml::Node<std::string> CodigoProcedimento;
  xml::Node<xml::TDoubleKind> QuantidadeExecutada;
  xml::Node<xml::TDoubleKind> ReducaoAcrescimo;
  xml::Node<xml::TDoubleKind> ValorUnitario;
  xml::Node<xml::TDoubleKind> ValorTotal;
  // Which of them the file has, asked once with the item: every rule of the item asks again otherwise.
  bool TemData = false;
  bool TemTabela = false;
  bool TemCodigo = false;
  bool TemQuantidade = false;
  bool TemFator = false;
  bool TemUnitario = false;
  bool TemTotal = false;
  // The Amount of each number present, read once with the item: several rules compare the same ones.
  double Quantidade = 0;
  double Fator = 0;
  double Unitario = 0;
  double Total = 0;
  // The total exactly as read (the list's own sums add it unchecked).
  double TotalLido = 0;
  // An expense's kind, when it has one and a total: what the sums of the kinds add it to.
  bool TemCodigoDespesa = false;
  std::string CodigoDespesa;
};
using TItensGuia = std::vector<TItemGuia>;

// The items of a list that exists, in document order.
TItensGuia ItensDe(IProcedimentosExecutados& AProcedimentos);
TItensGuia ItensDe(IOutrasDespesas& ADespesas);

// What the rules of a run read of the lists of the guide in hand, read once for all of them: each rule
// visits the guide in turn and would otherwise walk the same lists through their bindings again. A
// list is known by its element; only the last list of each line is kept, as the rules finish a guide
// before the next one. The validator empties it before and after its run: the tree may change between
// runs.
class TLeiturasGuia {
public:
  // The totals of the expense kinds, summed as IOutrasDespesas sums them.
  using TTotaisDespesas = vexo::tiss::TTotaisDespesas;

  // The lists must be present.
  const TItensGuia& Itens(IProcedimentosExecutados& AProcedimentos);
  const TItensGuia& Itens(IOutrasDespesas& ADespesas);
  // As IProcedimentosExecutados::TotalProcedimentos.
  double TotalProcedimentos(IProcedimentosExecutados& AProcedimentos);
  const TTotaisDespesas& TotaisDespesas(IOutrasDespesas& ADespesas);
  // The guide's number (null when it has none), read once in the run for every rule and finding of the
  // guide, the schema check's included: a number of megabytes is then one text, not one per rule and
  // finding. The numbers of every guide met are kept to the end of the run.
  const xml::TSharedText& NumeroGuia(IGuiaTiss& AGuia);
  void Clear();

private:
  template <class TValue>
  struct TLido {
    std::shared_ptr<xml::IXmlNode> Lista;  // held: an address reused by another element reads as new
    TValue Valor{};
  };
  TLido<TItensGuia> FProcedimentos;
  TLido<TItensGuia> FDespesas;
  TLido<double> FTotalProcedimentos;
  TLido<TTotaisDespesas> FTotaisDespesas;
  // By the guide's element, held: an address reused by another element reads as new.
  std::unordered_map<const xml::IXmlNode*, std::pair<std::shared_ptr<xml::IXmlNode>, xml::TSharedText>> FNumerosGuia;
  xml::TSharedText FNumeroSemElemento;
};

// The texts of one line of families (procedures or other expenses).
struct TTextosItens {
  const char* SemItens;
  const char* QuantidadeErro;
  const char* QuantidadeOk;
  const char* FatorErro;
  const char* FatorOk;
  const char* UnitarioNegativo;
  const char* UnitarioDecimais;
  const char* UnitarioOk;
  const char* TotalNegativo;
  const char* TotalDiferenteComFator;
  const char* TotalDiferenteSemFator;
  const char* TotalOk;
};
extern const TTextosItens kTextosProcedimentos;
extern const TTextosItens kTextosDespesas;

// The checks both lines share, each on the items of one guide that has the list.
class TItensValidation : public TGuiaRegraValidation {
public:
  using TGuiaRegraValidation::TGuiaRegraValidation;

protected:
  // The check of the family on the items, in document order, of a list that has some.
  virtual void ValidateItens(const xml::TSharedText& NumeroGuia, const TItensGuia& AItens, const TTextosItens& ATextos) = 0;

  void ValidateQuantidade(const xml::TSharedText& NumeroGuia, const TItensGuia& AItens, const TTextosItens& ATextos);
  void ValidateFator(const xml::TSharedText& NumeroGuia, const TItensGuia& AItens, const TTextosItens& ATextos);
  void ValidateValorUnitario(const xml::TSharedText& NumeroGuia, const TItensGuia& AItens, const TTextosItens& ATextos);
  void ValidateValorTotal(const xml::TSharedText& NumeroGuia, const TItensGuia& AItens, const TTextosItens& ATextos);
  // The term of a table that has one (18, 19, 20, 22), looked up on the reference date (the item's
  // DataExecucao); other tables and items without date, table or code give nothing. AValidText is the
  // success text before the look-up's own text, which is appended when AppendLookupText is set.
  void ValidateCodigo(const xml::TSharedText& NumeroGuia, const TItemGuia& AItem, const char* AValidText,
                      bool AppendLookupText, const char* AInvalidText);
};

// The procedure families: the procedimentosExecutados of SP/SADT and resumo de internação guides, the
// procedimentosRealizados of honorários guides, each only when the guide has the list.
class TProcedimentosValidation : public TItensValidation {
public:
  using TItensValidation::TItensValidation;
  using TItensValidation::Visit;
  void Visit(const std::shared_ptr<IGuiaSpSadt>& Guia) override;
  void Visit(const std::shared_ptr<IGuiaResumoInternacao>& Guia) override;
  void Visit(const std::shared_ptr<IGuiaHonorarios>& Guia) override;

protected:
  // Marks the rule as run; a list without items gets the line's no-items finding, else ValidateItens.
  void Validate(const xml::TSharedText& NumeroGuia, const std::shared_ptr<IProcedimentosExecutados>& Procedimentos);
};

// The expense families: the outrasDespesas of SP/SADT and resumo de internação guides.
class TDespesasValidation : public TItensValidation {
public:
  using TItensValidation::TItensValidation;
  using TItensValidation::Visit;
  void Visit(const std::shared_ptr<IGuiaSpSadt>& Guia) override;
  void Visit(const std::shared_ptr<IGuiaResumoInternacao>& Guia) override;

protected:
  // As for procedures.
  void Validate(const xml::TSharedText& NumeroGuia, const std::shared_ptr<IOutrasDespesas>& Despesas);
};

class TProcedimentosCodigoValidation : public TProcedimentosValidation {
public:
  using TProcedimentosValidation::TProcedimentosValidation;
  using TProcedimentosValidation::Visit;
  void Visit(const std::shared_ptr<IGuiaConsulta>& Guia) override;

protected:
  void ValidateItens(const xml::TSharedText& NumeroGuia, const TItensGuia& AItens, const TTextosItens& ATextos) override;
  // The consultation's single procedure, when the guide has its date, table and code.
  void ValidateCodigoProcedimento(const xml::TSharedText& NumeroGuia,
                                  const std::shared_ptr<IDadosAtendimentoConsulta>& DadosAtendimento);
};

class TProcedimentosQuantidadeValidation : public TProcedimentosValidation {
public:
  using TProcedimentosValidation::TProcedimentosValidation;

protected:
  void ValidateItens(const xml::TSharedText& NumeroGuia, const TItensGuia& AItens, const TTextosItens& ATextos) override {
    ValidateQuantidade(NumeroGuia, AItens, ATextos);
  }
};

class TProcedimentosFatorReducaoAcrescimoValidation : public TProcedimentosValidation {
public:
  using TProcedimentosValidation::TProcedimentosValidation;

protected:
  void ValidateItens(const xml::TSharedText& NumeroGuia, const TItensGuia& AItens, const TTextosItens& ATextos) override {
    ValidateFator(NumeroGuia, AItens, ATextos);
  }
};

class TProcedimentosValorUnitarioValidation : public TProcedimentosValidation {
public:
  using TProcedimentosValidation::TProcedimentosValidation;

protected:
  void ValidateItens(const xml::TSharedText& NumeroGuia, const TItensGuia& AItens, const TTextosItens& ATextos) override {
    ValidateValorUnitario(NumeroGuia, AItens, ATextos);
  }
};

class TProcedimentosValorTotalValidation : public TProcedimentosValidation {
public:
  using TProcedimentosValidation::TProcedimentosValidation;
  using TProcedimentosValidation::Visit;
  void Visit(const std::shared_ptr<IGuiaConsulta>& Guia) override;

protected:
  void ValidateItens(const xml::TSharedText& NumeroGuia, const TItensGuia& AItens, const TTextosItens& ATextos) override {
    ValidateValorTotal(NumeroGuia, AItens, ATextos);
  }
  // The consultation's procedure value: not negative and in cents.
  using TProcedimentosValidation::Validate;
  void Validate(const xml::TSharedText& NumeroGuia, const std::shared_ptr<IDadosAtendimentoConsulta>& DadosAtendimento);
};

class TDespesasCodigoValidation : public TDespesasValidation {
public:
  using TDespesasValidation::TDespesasValidation;

protected:
  void ValidateItens(const xml::TSharedText& NumeroGuia, const TItensGuia& AItens, const TTextosItens& ATextos) override;
};

class TDespesasQuantidadeValidation : public TDespesasValidation {
public:
  using TDespesasValidation::TDespesasValidation;

protected:
  void ValidateItens(const xml::TSharedText& NumeroGuia, const TItensGuia& AItens, const TTextosItens& ATextos) override {
    ValidateQuantidade(NumeroGuia, AItens, ATextos);
  }
};

class TDespesasFatorReducaoAcrescimoValidation : public TDespesasValidation {
public:
  using TDespesasValidation::TDespesasValidation;

protected:
  void ValidateItens(const xml::TSharedText& NumeroGuia, const TItensGuia& AItens, const TTextosItens& ATextos) override {
    ValidateFator(NumeroGuia, AItens, ATextos);
  }
};

class TDespesasValorUnitarioValidation : public TDespesasValidation {
public:
  using TDespesasValidation::TDespesasValidation;

protected:
  void ValidateItens(const xml::TSharedText& NumeroGuia, const TItensGuia& AItens, const TTextosItens& ATextos) override {
    ValidateValorUnitario(NumeroGuia, AItens, ATextos);
  }
};

class TDespesasValorTotalValidation : public TDespesasValidation {
public:
  using TDespesasValidation::TDespesasValidation;

protected:
  void ValidateItens(const xml::TSharedText& NumeroGuia, const TItensGuia& AItens, const TTextosItens& ATextos) override {
    ValidateValorTotal(NumeroGuia, AItens, ATextos);
  }
};

}  // namespace vexo::tiss::validation
