// The lote tree of a monitoring file: the lote composite that runs the 10,000-guide rule on the file and
// the guide tree on every monitoring guide, the guide tree with the reference date and competence it
// hands to its date rules, and the base of the per-guide rules and groups.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tiss/validation/rules.h"

namespace vexo::tiss::validation {

// One procedure entry of the guide in hand and what the rules read of it, each part read at its first
// ask. Nothing is created to find out: a part the file lacks stays null or an empty handle.
class TProcedimentoMonitoramentoLido {
public:
  explicit TProcedimentoMonitoramentoLido(std::shared_ptr<IProcedimentoMonitoramento> AProcedimento)
      : Procedimento(std::move(AProcedimento)) {}

  // identProcedimento, its codigoTabela and its procedure block.
  struct TIdentificacao {
    std::shared_ptr<IIdentificacaoProcedimentoMonitoramento> Ident;  // null when absent
    xml::Node<std::string> Tabela;                                   // empty when Ident is null
    std::shared_ptr<ICodigoProcedimentoMonitoramento> Procedimento;  // null when absent
  };
  const TIdentificacao& Identificacao();
  // The detalhePacote items, in document order.
  const std::vector<std::shared_ptr<IDetalhePacoteMonitoramento>>& Pacote();

  // A number element of the entry (AItem is one of IProcedimentoMonitoramento's operations) and its
  // value, 0 when absent or not a number.
  using TItem = xml::Node<xml::TDoubleKind> (IProcedimentoMonitoramento::*)();
  struct TValor {
    TItem Item = nullptr;
    xml::Node<xml::TDoubleKind> Handle;
    bool Presente = false;
    double Valor = 0;
  };
  const TValor& Valor(TItem AItem);

  const std::shared_ptr<IProcedimentoMonitoramento> Procedimento;

private:
  bool FIdentificacaoLida = false;
  TIdentificacao FIdentificacao;
  bool FPacoteLido = false;
  std::vector<std::shared_ptr<IDetalhePacoteMonitoramento>> FPacote;
  std::vector<TValor> FValores;
};

// A text-only element of the guide and its value (the default of T when absent), read once.
template <class T>
struct TCampoMonitoramentoLido {
  xml::Node<T> Handle;
  bool Presente = false;
  typename xml::Node<T>::ValueType Valor{};
};
using TDataMonitoramentoLida = TCampoMonitoramentoLido<xml::TDateKind>;
using TTextoMonitoramentoLido = TCampoMonitoramentoLido<std::string>;

// What the per-guide monitoring rules read of the guide in hand, read once for all of them: each rule
// visits the guide in turn and would otherwise walk its procedures through their bindings again. Only
// one guide is kept; the guide tree empties it before and after each guide (the tree may change
// between runs, and the bindings it holds go with the guide's).
class TLeiturasMonitoramento {
public:
  // The procedure entries of AGuia, in document order.
  std::vector<TProcedimentoMonitoramentoLido>& Procedimentos(IGuiaMonitoramento& AGuia);
  // valoresGuia of AGuia; null when absent.
  const std::shared_ptr<IValoresGuiaMonitoramento>& ValoresGuia(IGuiaMonitoramento& AGuia);
  // dataRealizacao, origemEventoAtencao and tipoEventoAtencao of AGuia.
  const TDataMonitoramentoLida& DataRealizacao(IGuiaMonitoramento& AGuia);
  const TTextoMonitoramentoLido& OrigemEventoAtencao(IGuiaMonitoramento& AGuia);
  const TTextoMonitoramentoLido& TipoEventoAtencao(IGuiaMonitoramento& AGuia);
  // contratadoExecutante of AGuia; null when absent.
  const std::shared_ptr<IContratadoExecutanteMonitoramento>& ContratadoExecutante(IGuiaMonitoramento& AGuia);
  // identBeneficiario of AGuia's dadosBeneficiario; null when either is absent.
  const std::shared_ptr<IIdentificacaoBeneficiarioMonitoramento>& IdentificacaoBeneficiario(
      IGuiaMonitoramento& AGuia);
  // numeroGuia_operadora of AGuia as its findings hold it (null when absent or empty): one text for
  // every finding of the guide, however long.
  const xml::TSharedText& NumeroGuia(IGuiaMonitoramento& AGuia);
  void Clear();

private:
  template <class T>
  struct TLido {
    bool Lido = false;
    T Valor{};
  };
  // Forgets what was read of another guide.
  void Guia(IGuiaMonitoramento& AGuia);

  IGuiaMonitoramento* FGuia = nullptr;
  bool FProcedimentosLidos = false;
  std::vector<TProcedimentoMonitoramentoLido> FProcedimentos;
  TLido<std::shared_ptr<IValoresGuiaMonitoramento>> FValoresGuia;
  TLido<TDataMonitoramentoLida> FDataRealizacao;
  TLido<TTextoMonitoramentoLido> FOrigem;
  TLido<TTextoMonitoramentoLido> FTipo;
  TLido<std::shared_ptr<IContratadoExecutanteMonitoramento>> FContratado;
  TLido<std::shared_ptr<IIdentificacaoBeneficiarioMonitoramento>> FIdentificacaoBeneficiario;
  TLido<xml::TSharedText> FNumeroGuia;
};

// The guide's number at the operator (numeroGuia_operadora) as stored, empty when absent; every
// monitoring field finding carries it.
std::string NumeroGuiaMonitoramento(const std::shared_ptr<IGuiaMonitoramento>& Guia);
// The monitoring guides of a file, none when it has no operadoraParaANS (nothing is created to read them).
std::vector<std::shared_ptr<IGuiaMonitoramento>> GuiasMonitoramentoDoArquivo(
    const std::shared_ptr<IMonitoramento>& Monitoramento);

// "tiss.monitoramento.loteguias": its file-level children run on the file, then the guide tree
// (TGuiaMonitoramentoValidation) on each guide in document order.
class TMonitoramentoLoteValidation : public TNamedValidation {
public:
  TMonitoramentoLoteValidation(const TRuleRow& ARow, const TRuleContext& AContext);

  using TNamedValidation::Visit;
  void Visit(const std::shared_ptr<IMonitoramento>& Monitoramento) override;

protected:
  void RegisterValidations() override;

private:
  TRuleContext FContext;
};

// "tiss.monitoramento.loteguias.lotecommaisdedezmilguias": at most 10,000 guides.
class TLoteComMaisDeDezMilGuiasValidation : public TNamedValidation {
public:
  TLoteComMaisDeDezMilGuiasValidation(const TRuleRow& ARow, const TRuleContext&) : TNamedValidation(ARow) {}

  using TNamedValidation::Visit;
  void Visit(const std::shared_ptr<IMonitoramento>& Monitoramento) override;
};

// "tiss.monitoramento.loteguias.guia": its children on one guide. The reference date and the
// competence are fixed when the tree is built and handed to every child.
class TGuiaMonitoramentoValidation : public TNamedValidation {
public:
  TGuiaMonitoramentoValidation(const TRuleRow& ARow, const TRuleContext& AContext);

  using TNamedValidation::Visit;
  void Visit(const std::shared_ptr<IGuiaMonitoramento>& Guia) override;

  // The header's dataRegistroTransacao (a date, 00:00) when the file is a monitoring file that has it
  // and it reads as a date; else the local date and time of now.
  xml::TDate GetDataAtual() const;
  // The header's competenciaLote text, empty when absent.
  std::string GetCompetencia() const;
  const std::string& GetVersaoTiss() const { return FContext.VersaoTiss; }
  // Raises EValidationException "Manager not defined." when the tree was given no database.
  const std::shared_ptr<TTussDatabase>& GetTussManager() const;

protected:
  void RegisterValidations() override;

private:
  TRuleContext FContext;
  // Shared by every rule of the tree.
  std::shared_ptr<TLeiturasMonitoramento> FLeituras;
};

// Base of every per-guide monitoring rule and group. Required is the row's (false for all of them).
class TGuiaMonitoramentoBaseValidation : public TNamedValidation {
public:
  TGuiaMonitoramentoBaseValidation(const TRuleRow& ARow, const TRuleContext& AContext);

  // The file's version text ("3.03.03", "1.04.00").
  const std::string& GetVersaoTiss() const { return FVersaoTiss; }
  // Raises EValidationException "Manager not defined." when the tree was given no database.
  const std::shared_ptr<TTussDatabase>& GetTussManager() const;

  // Lets the rule read the guide through the readings of the guide tree it belongs to.
  void SetLeituras(std::shared_ptr<TLeiturasMonitoramento> ALeituras);

protected:
  // The readings of the guide in hand: the guide tree's, or the rule's own outside a tree.
  TLeiturasMonitoramento& Leituras() { return *FLeituras; }
  // True while the rule reads through its own readings, which hold one visit's only.
  bool LeiturasProprias() const { return FLeiturasProprias; }

private:
  std::string FVersaoTiss;
  std::shared_ptr<TTussDatabase> FTussManager;
  std::shared_ptr<TLeiturasMonitoramento> FLeituras;
  bool FLeiturasProprias = true;
};

// A group of per-guide rules (prestador, beneficiário, valores, procedimentos, pacote): its children on
// one guide, made from its row with its own version text and database.
class TGuiaMonitoramentoGrupoValidation : public TGuiaMonitoramentoBaseValidation {
public:
  TGuiaMonitoramentoGrupoValidation(const TRuleRow& ARow, const TRuleContext& AContext);

  using TGuiaMonitoramentoBaseValidation::Visit;
  void Visit(const std::shared_ptr<IGuiaMonitoramento>& Guia) override;

protected:
  void RegisterValidations() override;

private:
  TRuleContext FContext;
};

}  // namespace vexo::tiss::validation
