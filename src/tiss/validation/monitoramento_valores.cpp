/*
 * Checks the value, procedure-entry and package fields of a monitoring guide. Guide totals go
 * through TValorGuiaValidation::Validate, which fetches the guide's values group from Leituras()
 * and passes the field's element, when present, to a subclass's ValidateValor. That check is
 * either a non-negative check or a sum check: the stored total is compared with the rounded sum of
 * one value over the guide's entries, and the sum is offered as the new text. Entry rules walk
 * Leituras().Procedimentos(Guia), and the code-table rules run only when the guide's realization
 * date was read, because their TUSS lookups are made at that date. Package rules share
 * TPacoteValidation::Validate, which reports packages outside tables 90 and 98 and hands the
 * others to each rule's ValidateItens.
 */
#include "tiss/validation/monitoramento_valores.h"

#include <initializer_list>
#include <set>
#include <unordered_set>
#include <utility>

#include "tiss/core/numbers.h"
#include "tiss/validation/documents.h"
#include "tiss/validation/regra.h"
#include "tiss/validation/tuss.h"
#include "xml/node.h"

namespace vexo::tiss::validation {
namespace {

// The sum of one value over the entries that carry it, rounded to two decimals.
double SomaDosProcedimentos(std::vector<TProcedimentoMonitoramentoLido>& AProcedimentos,
                            TProcedimentoMonitoramentoLido::TItem AItem) {
  double soma = 0;
  for (auto& lido : AProcedimentos) {
    const TProcedimentoMonitoramentoLido::TValor& valor = lido.Valor(AItem);
    // Entries without the value add nothing, so a guide with no entries, or none carrying it, sums
    // to 0. For example, 10.50, an absent value and 4.25 give 14.75.
    if (valor.Presente) soma += valor.Valor;
  }
  return Rounded(soma);
}

// Each code is an exact string match, so a value with surrounding spaces or another width matches
// none of them.
bool UmDe(const std::string& AValue, std::initializer_list<const char*> ACodes) {
  for (const char* code : ACodes)
    if (AValue == code) return true;
  return false;
}

// The tables whose procedure codes are looked up in table 64.
bool TabelaDeProcedimentos(const std::string& ATabela) { return UmDe(ATabela, {"18", "19", "20", "22"}); }

}  // namespace

// ---- values of the guide -----------------------------------------------------------------------------

TValorGuiaValidation::TValorGuiaValidation(const TRuleRow& ARow, const TRuleContext& AContext, const char* ACampo,
                                           TValorHandle AValor)
    : TCampoMonitoramentoValidation(ARow, AContext, ACampo), FValor(AValor) {}

// The two early returns keep the rule silent when the guide has no values group or the field's
// element is absent. Absence is never reported here, so ValidateValor always receives an element
// that exists.
void TValorGuiaValidation::Validate(IGuiaMonitoramento& Guia) {
  const std::shared_ptr<IValoresGuiaMonitoramento>& valores = Leituras().ValoresGuia(Guia);
  if (!valores) return;
  // FValor is the member-function pointer each field's constructor picks, for example
  // ValorProcessado for 051.
  const xml::Node<xml::TDoubleKind> valor = ((*valores).*FValor)();
  if (!valor.HasNode()) return;
  ValidateValor(Guia, *valores, valor);
}

// AReason takes one %s, filled with the money text of the negative amount.
TValorGuiaNaoNegativoValidation::TValorGuiaNaoNegativoValidation(const TRuleRow& ARow, const TRuleContext& AContext,
                                                                 const char* ACampo, TValorHandle AValor,
                                                                 const char* AReason)
    : TValorGuiaValidation(ARow, AContext, ACampo, AValor), FReason(AReason) {}

// Zero passes; any amount below it, such as -0.01, is reported at the element without a fix.
void TValorGuiaNaoNegativoValidation::ValidateValor(IGuiaMonitoramento&, IValoresGuiaMonitoramento&,
                                                    const xml::Node<xml::TDoubleKind>& AValor) {
  const double valor = AValor.ValueOrDefault();
  if (valor < 0) Erro(FormatReason(FReason, {MoneyText(valor)}), PlaceOf(AValor));
}

// AReason takes two %s: first the stored total, then the expected sum. FItem chooses which value
// of each entry is summed.
TValorGuiaSomaValidation::TValorGuiaSomaValidation(const TRuleRow& ARow, const TRuleContext& AContext,
                                                   const char* ACampo, TValorHandle AValor, TItemHandle AItem,
                                                   const char* AReason)
    : TValorGuiaValidation(ARow, AContext, ACampo, AValor), FItem(AItem), FReason(AReason) {}

void TValorGuiaSomaValidation::ValidateValor(IGuiaMonitoramento& Guia, IValoresGuiaMonitoramento&,
                                             const xml::Node<xml::TDoubleKind>& AValor) {
  // The stored total is compared as read; only the sum is rounded.
  const double total = AValor.ValueOrDefault();
  // The sum runs over every entry of the guide, so a guide whose entries all lack the value
  // expects 0.
  const double soma = SomaDosProcedimentos(Leituras().Procedimentos(Guia), FItem);
  // For 050, entries with informed values 100.00 and 50.25 sum to 150.25. A stored total of 150.00
  // is then reported with both amounts, and the fix writes the sum's money text into the total's
  // element.
  if (SameAmount(total, soma)) return;
  const std::string esperado = MoneyText(soma);
  Erro(FormatReason(FReason, {MoneyText(total), esperado}), PlaceOf(AValor), AlterarValor(AValor, esperado));
}

// Field 050 compares the guide's informed total with the sum of each entry's informed value.
TCampo050Validation::TCampo050Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TValorGuiaSomaValidation(
          ARow, AContext, "050", &IValoresGuiaMonitoramento::ValorTotalInformado,
          &IProcedimentoMonitoramento::ValorInformado,
          "O valor total informado da guia deve ser igual à soma dos valores informados de procedimentos ou itens "
          "assistenciais. O valor %s foi encontrado, porém o esperado é %s.") {}

// Fields 051 to 058 and 061 only require their total to be zero or more; none of them is compared
// with another field here.
TCampo051Validation::TCampo051Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TValorGuiaNaoNegativoValidation(ARow, AContext, "051", &IValoresGuiaMonitoramento::ValorProcessado,
                                      "O valor total processado pela operadora deve ser igual ou maior que zero. "
                                      "Porém o valor %s foi encontrado.") {}

TCampo052Validation::TCampo052Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TValorGuiaNaoNegativoValidation(ARow, AContext, "052", &IValoresGuiaMonitoramento::ValorTotalPagoProcedimentos,
                                      "O valor total pago de procedimentos deve ser igual ou maior que zero. Porém o "
                                      "valor %s foi encontrado.") {}

TCampo053Validation::TCampo053Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TValorGuiaNaoNegativoValidation(ARow, AContext, "053", &IValoresGuiaMonitoramento::ValorTotalDiarias,
                                      "O valor total pago de diárias deve ser igual ou maior que zero. Porém o valor "
                                      "%s foi encontrado.") {}

TCampo054Validation::TCampo054Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TValorGuiaNaoNegativoValidation(ARow, AContext, "054", &IValoresGuiaMonitoramento::ValorTotalTaxas,
                                      "O valor total pago de taxas e aluguéis deve ser igual ou maior que zero. Porém "
                                      "o valor %s foi encontrado.") {}

TCampo055Validation::TCampo055Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TValorGuiaNaoNegativoValidation(ARow, AContext, "055", &IValoresGuiaMonitoramento::ValorTotalMateriais,
                                      "O valor total pago de materiais deve ser igual ou maior que zero. Porém o "
                                      "valor %s foi encontrado.") {}

TCampo056Validation::TCampo056Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TValorGuiaNaoNegativoValidation(ARow, AContext, "056", &IValoresGuiaMonitoramento::ValorTotalOPME,
                                      "O valor total pago de OPME deve ser igual ou maior que zero. Porém o valor %s "
                                      "foi encontrado.") {}

TCampo057Validation::TCampo057Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TValorGuiaNaoNegativoValidation(ARow, AContext, "057", &IValoresGuiaMonitoramento::ValorTotalMedicamentos,
                                      "O valor total pago de medicamentos deve ser igual ou maior que zero. Porém o "
                                      "valor %s foi encontrado.") {}

TCampo058Validation::TCampo058Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TValorGuiaNaoNegativoValidation(ARow, AContext, "058", &IValoresGuiaMonitoramento::ValorGlosaGuia,
                                      "O valor total de glosa deve ser igual ou maior que zero. Porém o valor %s foi "
                                      "encontrado.") {}

TCampo059Validation::TCampo059Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TValorGuiaValidation(ARow, AContext, "059", &IValoresGuiaMonitoramento::ValorPagoGuia) {}

// The paid total faces two independent checks: one against the guide's own parts 052 to 057, the
// other against the entries' field 073.
void TCampo059Validation::ValidateValor(IGuiaMonitoramento& Guia, IValoresGuiaMonitoramento& AValores,
                                        const xml::Node<xml::TDoubleKind>& AValor) {
  const double pago = AValor.ValueOrDefault();

  // Only the parts that are present are added. For example, 052 = 100 and 053 = 20 with the rest
  // absent give an expected 120 after rounding.
  double parcelas = 0;
  for (auto parcela :
       {&IValoresGuiaMonitoramento::ValorTotalPagoProcedimentos, &IValoresGuiaMonitoramento::ValorTotalDiarias,
        &IValoresGuiaMonitoramento::ValorTotalTaxas, &IValoresGuiaMonitoramento::ValorTotalMateriais,
        &IValoresGuiaMonitoramento::ValorTotalOPME, &IValoresGuiaMonitoramento::ValorTotalMedicamentos}) {
    const xml::Node<xml::TDoubleKind> valor = (AValores.*parcela)();
    if (valor.HasNode()) parcelas += valor.ValueOrDefault();
  }
  parcelas = Rounded(parcelas);
  // Equality is decided by SameAmount on the rounded sum. The paid total itself is compared as
  // read.
  if (!SameAmount(pago, parcelas)) {
    const std::string esperado = MoneyText(parcelas);
    Erro(
        FormatReason("O valor total pago ao prestador deve ser igual à soma dos dos valores dos campos abaixo no mesmo "
                     "lançamento: \r\n"
                     "  - Valor total pago dos procedimentos (052)\r\n"
                     "  - Valor total de diárias (053)\r\n"
                     "  - Valor total de taxas (054)\r\n"
                     "  - Valor total de materiais (055)\r\n"
                     "  - Valor total de OPME (056)\r\n"
                     "  - Valor total de medicamentos (057)\r\n"
                     "O valor %s foi encontrado, porém o esperado é %s.",
                     {MoneyText(pago), esperado}),
        PlaceOf(AValor), AlterarValor(AValor, esperado));
  }

  // This second check runs even when the first one reported. A guide can therefore get both
  // errors, each with its own expected value and its own fix on the same element.
  const double procedimentos =
      SomaDosProcedimentos(Leituras().Procedimentos(Guia), &IProcedimentoMonitoramento::ValorPagoProc);
  if (!SameAmount(pago, procedimentos)) {
    const std::string esperado = MoneyText(procedimentos);
    Erro(FormatReason(
             "O valor total pago ao prestador deve ser igual à soma do campo Valor pago ao prestador executante "
             "ou reembolsado ao beneficiário (campo 073) dos procedimentos ou itens assistenciais do mesmo "
             "lançamento. O valor %s foi encontrado, porém o esperado é %s.",
             {MoneyText(pago), esperado}),
         PlaceOf(AValor), AlterarValor(AValor, esperado));
  }
}

// Field 060 pairs the total paid to suppliers with the entries' field 074, and 084 below pairs the
// coparticipation total with field 085. Both use the shared sum check.
TCampo060Validation::TCampo060Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TValorGuiaSomaValidation(
          ARow, AContext, "060", &IValoresGuiaMonitoramento::ValorPagoFornecedores,
          &IProcedimentoMonitoramento::ValorPagoFornecedor,
          "O valor total pago diretamente aos fornecedores deve ser igual à soma do campo Valor pago diretamente ao "
          "fornecedor (campo 074) dos procedimentos ou itens assistenciais do mesmo lançamento. O valor %s foi "
          "encontrado, porém o esperado é %s.") {}

TCampo061Validation::TCampo061Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TValorGuiaNaoNegativoValidation(ARow, AContext, "061", &IValoresGuiaMonitoramento::ValorTotalTabelaPropria,
                                      "O valor total pago em tabela própria da operadora deve ser igual ou maior que "
                                      "zero. Porém o valor %s foi encontrado.") {}

TCampo084Validation::TCampo084Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TValorGuiaSomaValidation(
          ARow, AContext, "084", &IValoresGuiaMonitoramento::ValorTotalCoParticipacao,
          &IProcedimentoMonitoramento::ValorCoParticipacao,
          "O valor total de coparticipação deve ser igual à soma do valor de coparticipação (campo 085) dos "
          "procedimentos ou itens assistenciais do mesmo lançamento. O valor %s foi encontrado, porém o esperado é "
          "%s.") {}

// ---- procedure and item entries ------------------------------------------------------------------------

TCampo064Validation::TCampo064Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TCampoMonitoramentoValidation(ARow, AContext, "064") {}

// An absent realization date skips every entry, because the TUSS lookup is made at that date.
void TCampo064Validation::Validate(IGuiaMonitoramento& Guia) {
  const TDataMonitoramentoLida& realizacao = Leituras().DataRealizacao(Guia);
  if (!realizacao.Presente) return;
  for (auto& lido : Leituras().Procedimentos(Guia)) {
    const auto& id = lido.Identificacao();
    // Entries without Ident or without a table element are skipped. Each remaining table code is
    // looked up as a code of TUSS table 87 at the realization date.
    if (!id.Ident || !id.Tabela.HasNode()) continue;
    TTussValidation tuss(GetTussManager(), realizacao.Valor, "87", id.Tabela.ValueOrDefault());
    if (!tuss.IsValid()) Erro("O código da tabela está inválido. " + tuss.ValidationMessage(), PlaceOf(id.Tabela));
  }
}

TCampo065Validation::TCampo065Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TCampoMonitoramentoValidation(ARow, AContext, "065") {}

void TCampo065Validation::Validate(IGuiaMonitoramento& Guia) {
  const TDataMonitoramentoLida& realizacao = Leituras().DataRealizacao(Guia);
  if (!realizacao.Presente) return;
  // grupos holds the group codes already seen in this guide. The first entry with a group is never
  // a repetition, and each later one is; for example, three entries with one group give two
  // repetition errors.
  std::unordered_set<std::string> grupos;
  for (auto& lido : Leituras().Procedimentos(Guia)) {
    const auto& id = lido.Identificacao();
    if (!id.Procedimento) continue;
    const xml::Node<std::string> grupo = id.Procedimento->GrupoProcedimento();
    if (!grupo.HasNode()) continue;
    // Placed only when there is something to report.
    const auto lugar = [&] { return PlaceOf(grupo); };
    // The own-code tables 00, 90 and 98 may not be sent as a group. This error does not stop the
    // two checks after it, so one entry can get up to three errors.
    if (id.Tabela.HasNode() && UmDe(id.Tabela.ValueOrDefault(), {"00", "90", "98"}))
      Erro(
          "Quando for utilizado código próprio da operadora, a forma de envio do procedimento ou item assistencial "
          "deve ser individualizada.",
          lugar());
    const std::string codigo = grupo.ValueOrDefault();
    // The group code is looked up in TUSS table 63 at the realization date, and the lookup's own
    // message is appended to the error.
    TTussValidation tuss(GetTussManager(), realizacao.Valor, "63", codigo);
    if (!tuss.IsValid())
      Erro("O código do grupo do procedimento está inválido. " + tuss.ValidationMessage(), lugar());
    if (!grupos.insert(codigo).second)
      Erro(FormatReason("O grupo de procedimento %s está repetido nesse lançamento. Não pode haver, em um mesmo "
                        "lançamento, repetição de grupo de procedimento ou item assistencial.",
                        {codigo}),
           lugar());
  }
}

TCampo066Validation::TCampo066Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TCampoMonitoramentoValidation(ARow, AContext, "066") {}

void TCampo066Validation::Validate(IGuiaMonitoramento& Guia) {
  const TDataMonitoramentoLida& realizacao = Leituras().DataRealizacao(Guia);
  if (!realizacao.Presente) return;
  // pares keys on table and code together, so the same code under two different tables is not a
  // repetition.
  std::set<std::pair<std::string, std::string>> pares;
  for (auto& lido : Leituras().Procedimentos(Guia)) {
    const auto& id = lido.Identificacao();
    if (!id.Tabela.HasNode() || !id.Procedimento) continue;
    const xml::Node<std::string> codigoProcedimento = id.Procedimento->CodigoProcedimento();
    if (!codigoProcedimento.HasNode()) continue;
    // Placed only when there is something to report.
    const auto lugar = [&] { return PlaceOf(codigoProcedimento); };
    const std::string tabela = id.Tabela.ValueOrDefault();
    const std::string codigo = codigoProcedimento.ValueOrDefault();
    // Only codes of tables 18, 19, 20 and 22 go through TTuss64Validation; codes of any other
    // table are checked for repetition only.
    if (TabelaDeProcedimentos(tabela)) {
      TTuss64Validation tuss(GetTussManager(), realizacao.Valor, tabela, codigo);
      if (!tuss.IsValid()) Erro("O código do procedimento está inválido. " + tuss.ValidationMessage(), lugar());
    }
    // emplace fails when the pair was already seen, which reports every repeat after the first,
    // even when the code was also invalid.
    if (!pares.emplace(tabela, codigo).second)
      Erro(
          FormatReason("O código de procedimento %s da tabela %s está repetido nesse lançamento. Não pode haver, em um "
                       "mesmo lançamento, repetição de códigos de procedimento ou item assistencial da mesma tabela de "
                       "referência.",
                       {codigo, tabela}),
          lugar());
  }
}

// AMaiorQueZero chooses a strict bound. AReason takes one %s, the value's text.
TValorProcedimentoValidation::TValorProcedimentoValidation(const TRuleRow& ARow, const TRuleContext& AContext,
                                                           const char* ACampo, TItemHandle AValor, bool AMaiorQueZero,
                                                           const char* AReason)
    : TCampoMonitoramentoValidation(ARow, AContext, ACampo),
      FValor(AValor),
      FMaiorQueZero(AMaiorQueZero),
      FReason(AReason) {}

// Unlike the code rules, this runs without a realization date; every entry whose value is present
// is checked.
void TValorProcedimentoValidation::Validate(IGuiaMonitoramento& Guia) {
  for (auto& lido : Leituras().Procedimentos(Guia)) {
    const TProcedimentoMonitoramentoLido::TValor& valor = lido.Valor(FValor);
    if (!valor.Presente) continue;
    // A text that is not a number reads as 0.
    const double numero = valor.Valor;
    // FMaiorQueZero picks the bound. 070 requires more than zero, so 0 fails there, while 071 to
    // 074 and 085 accept 0.
    if (FMaiorQueZero ? numero > 0 : numero >= 0) continue;
    Erro(FormatReason(FReason, {TextOf(valor.Handle)}), PlaceOf(valor.Handle));
  }
}

TCampo070Validation::TCampo070Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TValorProcedimentoValidation(ARow, AContext, "070", &IProcedimentoMonitoramento::QuantidadeInformada, true,
                                   "O valor da quantidade informada de procedimentos deve ser maior que zero. Porém o "
                                   "valor %s foi encontrado.") {}

TCampo071Validation::TCampo071Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TValorProcedimentoValidation(ARow, AContext, "071", &IProcedimentoMonitoramento::ValorInformado, false,
                                   "O valor informado do procedimento deve ser maior ou igual a zero. Porém o valor %s "
                                   "foi encontrado.") {}

TCampo072Validation::TCampo072Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TValorProcedimentoValidation(ARow, AContext, "072", &IProcedimentoMonitoramento::QuantidadePaga, false,
                                   "A quantidade paga de procedimentos deve ser maior ou igual a zero. Porém o valor "
                                   "%s foi encontrado.") {}

TCampo073Validation::TCampo073Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TValorProcedimentoValidation(ARow, AContext, "073", &IProcedimentoMonitoramento::ValorPagoProc, false,
                                   "O valor pago do procedimento deve ser maior ou igual a zero. Porém o valor %s foi "
                                   "encontrado.") {}

TCampo074Validation::TCampo074Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TValorProcedimentoValidation(ARow, AContext, "074", &IProcedimentoMonitoramento::ValorPagoFornecedor, false,
                                   "O valor pago diretamente ao fornecedor deve ser maior ou igual a zero. Porém o "
                                   "valor %s foi encontrado.") {}

TCampo085Validation::TCampo085Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TValorProcedimentoValidation(ARow, AContext, "085", &IProcedimentoMonitoramento::ValorCoParticipacao, false,
                                   "O valor da coparticipação deve ser maior ou igual a zero. Porém o valor %s foi "
                                   "encontrado.") {}

TCampo075Validation::TCampo075Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TCampoMonitoramentoValidation(ARow, AContext, "075") {}

// Only entries that carry a supplier CNPJ are checked, and the message quotes the element's raw
// text.
void TCampo075Validation::Validate(IGuiaMonitoramento& Guia) {
  for (const auto& lido : Leituras().Procedimentos(Guia)) {
    const xml::Node<std::string> cnpj = lido.Procedimento->CNPJFornecedor();
    if (!cnpj.HasNode() || TDocumentsValidation::IsValidCnpj(cnpj.ValueOrDefault())) continue;
    Erro(FormatReason("O CNPJ do fornecedor do item assistencial está inválido. Valor encontrado: %s.",
                      {cnpj.GetNode()->Text()}),
         PlaceOf(cnpj));
  }
}

// ---- packages ------------------------------------------------------------------------------------------

TPacoteValidation::TPacoteValidation(const TRuleRow& ARow, const TRuleContext& AContext, const char* ACampo,
                                     bool APrecisaDataRealizacao)
    : TCampoMonitoramentoValidation(ARow, AContext, ACampo), FPrecisaDataRealizacao(APrecisaDataRealizacao) {}

// For 078 an absent realization date ends the check, so that rule then reports no package at all.
// 077 and 079 go on and receive the unread date, which their ValidateItens ignore.
void TPacoteValidation::Validate(IGuiaMonitoramento& Guia) {
  const TDataMonitoramentoLida& realizacao = Leituras().DataRealizacao(Guia);
  if (FPrecisaDataRealizacao && !realizacao.Presente) return;
  for (auto& lido : Leituras().Procedimentos(Guia)) {
    const auto& id = lido.Identificacao();
    if (!id.Tabela.HasNode()) continue;
    // Entries without a table or without package items are skipped.
    const std::vector<std::shared_ptr<IDetalhePacoteMonitoramento>>& itens = lido.Pacote();
    if (itens.empty()) continue;
    // A package under any other table is reported once, at its first item and with the item count,
    // and its items are not checked.
    if (!UmDe(id.Tabela.ValueOrDefault(), {"90", "98"})) {
      // Each of the three package rules reports it under its own field number.
      Erro(
          "Pacotes só deverão ser informados quando o campo 064 for igual a 90 ou 98. Quantidade de pacote(s) "
          "encontrado(s): " +
              CountText(static_cast<int64_t>(itens.size())),
          PlaceOf(std::static_pointer_cast<xml::IXmlBinding>(itens.front())));
      continue;
    }
    ValidateItens(itens, realizacao.Valor);
  }
}

// 077 runs without a realization date, because it checks item tables against a fixed list.
TCampo077Validation::TCampo077Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TPacoteValidation(ARow, AContext, "077", false) {}

void TCampo077Validation::ValidateItens(const std::vector<std::shared_ptr<IDetalhePacoteMonitoramento>>& AItens,
                                        xml::TDate) {
  for (const auto& item : AItens) {
    const xml::Node<std::string> tabela = item->CodigoTabela();
    // Items without a table are skipped. Any other value, including one of the own-code tables 90
    // or 98, is reported at the item's table.
    if (!tabela.HasNode() || UmDe(tabela.ValueOrDefault(), {"00", "18", "19", "20", "22"})) continue;
    Erro(
        "O código da tabela do item do pacote deve ser preenchido com um dos seguintes códigos possíveis: \"00\", "
        "\"18\", \"19\", \"20\" ou \"22\".",
        PlaceOf(tabela));
  }
}

// 078 needs the date for its TUSS lookups, so a guide without it is never checked by this rule.
TCampo078Validation::TCampo078Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TPacoteValidation(ARow, AContext, "078", true) {}

void TCampo078Validation::ValidateItens(const std::vector<std::shared_ptr<IDetalhePacoteMonitoramento>>& AItens,
                                        xml::TDate ADataRealizacao) {
  // pares is local to one package. Repetitions are therefore found within a package, not across
  // the packages of different entries.
  std::set<std::pair<std::string, std::string>> pares;
  for (const auto& item : AItens) {
    const xml::Node<std::string> tabelaItem = item->CodigoTabela();
    const xml::Node<std::string> codigoItem = item->CodigoProcedimento();
    // Items missing either their table or their code are skipped entirely, for both the lookup and
    // the repetition check.
    if (!tabelaItem.HasNode() || !codigoItem.HasNode()) continue;
    // Placed only when there is something to report.
    const auto lugar = [&] { return PlaceOf(codigoItem); };
    const std::string tabela = tabelaItem.ValueOrDefault();
    const std::string codigo = codigoItem.ValueOrDefault();
    // Only tables 18, 19, 20 and 22 are looked up, at the realization date, which is present
    // because this rule requires it.
    if (TabelaDeProcedimentos(tabela)) {
      TTuss64Validation tuss(GetTussManager(), ADataRealizacao, tabela, codigo);
      if (!tuss.IsValid())
        Erro("O código do procedimento que compõe o pacote está inválido. " + tuss.ValidationMessage(), lugar());
    }
    if (!pares.emplace(tabela, codigo).second)
      Erro(FormatReason(
               "O código de procedimento %s da tabela %s está repetido no pacote. Não pode haver, em um mesmo "
               "pacote, repetição de códigos de procedimento ou item assistencial da mesma tabela de referência "
               "(campo 077).",
               {codigo, tabela}),
           lugar());
  }
}

// 079 runs without a realization date, because it only checks the sign of each item's quantity.
TCampo079Validation::TCampo079Validation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TPacoteValidation(ARow, AContext, "079", false) {}

void TCampo079Validation::ValidateItens(const std::vector<std::shared_ptr<IDetalhePacoteMonitoramento>>& AItens,
                                        xml::TDate) {
  for (const auto& item : AItens) {
    const xml::Node<xml::TDoubleKind> quantidade = item->Quantidade();
    // An absent quantity is skipped and zero passes; only a negative quantity is reported, quoted
    // by its text.
    if (!quantidade.HasNode() || quantidade.ValueOrDefault() >= 0) continue;
    Erro(FormatReason("A quantidade do procedimento ou item assistencial que compõe o pacote deve ser maior ou igual a "
                      "zero. Porém o valor %s foi encontrado.",
                      {TextOf(quantidade)}),
         PlaceOf(quantidade));
  }
}

}  // namespace vexo::tiss::validation
