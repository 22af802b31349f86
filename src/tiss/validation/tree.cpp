// Each rule has exactly one row here. A row without a class reports nothing yet; a rule gets into the
// tree by naming its class in its row (see rules.h). Children are listed before their parents only
// because C++ wants the arrays declared first; the order that counts is the order within each array.
#include "tiss/validation/tree.h"

#include "tiss/validation/guia.h"
#include "tiss/validation/hash.h"
#include "tiss/validation/itens.h"
#include "tiss/validation/lote.h"
#include "tiss/validation/monitoramento.h"
#include "tiss/validation/monitoramento_guias.h"
#include "tiss/validation/monitoramento_valores.h"
#include "tiss/validation/namespace.h"
#include "tiss/validation/schema.h"
#include "tiss/validation/totais.h"
#include "tiss/validation/validator.h"

namespace vexo::tiss::validation {
namespace {

// R is used for every root, every row of a root's array and every lot-level row, down to and
// including the row of each guide kind; no row inside a guide is marked R.
constexpr bool R = true;   // required: the user cannot switch it off
// O marks every row below a guide kind's row, in the claim-form guides and in the monitoring guide
// alike, so each of those checks can be switched off on its own.
constexpr bool O = false;  // optional

// Groups of the claim-form subtrees: their children on one guide.
constexpr TRuleFactory kGuiaGrupo = &Rule<TGuiaTissValidation>;
// The claim-form rules, each family serving the subtree of every guide kind it checks.
constexpr TRuleFactory kProcedimentosCodigo = &Rule<TProcedimentosCodigoValidation>;
// Used by the quantidade row of kSpSadtProcedimento, kInternacaoProcedimento and
// kHonorariosProcedimento; kConsultaProcedimento has no such row, so a consultation guide never
// gets this check.
constexpr TRuleFactory kProcedimentosQuantidade = &Rule<TProcedimentosQuantidadeValidation>;
// The fator rows of the same three procedure arrays share this one factory, so the class behind
// the whole family is named in a single place.
constexpr TRuleFactory kProcedimentosFator = &Rule<TProcedimentosFatorReducaoAcrescimoValidation>;
// Unit-value check for procedures, in the same three procedure arrays as the quantity and fator
// rows.
constexpr TRuleFactory kProcedimentosValorUnitario = &Rule<TProcedimentosValorUnitarioValidation>;
// Also serves the valor row of kConsultaProcedimento, so the consultation guide's single value is
// checked by the same class as the valortotal rows of the other procedure arrays.
constexpr TRuleFactory kProcedimentosValorTotal = &Rule<TProcedimentosValorTotalValidation>;
// The despesa factories appear only in kSpSadtDespesa and kInternacaoDespesa; kConsulta and
// kHonorarios have no despesa group.
constexpr TRuleFactory kDespesasCodigo = &Rule<TDespesasCodigoValidation>;
// Quantity of expenses, used in the same two despesa arrays.
constexpr TRuleFactory kDespesasQuantidade = &Rule<TDespesasQuantidadeValidation>;
// Fator of expenses, the counterpart of kProcedimentosFator for the despesa arrays.
constexpr TRuleFactory kDespesasFator = &Rule<TDespesasFatorReducaoAcrescimoValidation>;
// Unit value of expenses, used in kSpSadtDespesa and kInternacaoDespesa only.
constexpr TRuleFactory kDespesasValorUnitario = &Rule<TDespesasValorUnitarioValidation>;
// Total value of expenses; it is the last row of each despesa array, as kProcedimentosValorTotal
// is of each procedure array.
constexpr TRuleFactory kDespesasValorTotal = &Rule<TDespesasValorTotalValidation>;
// One factory serves the sequencial row of kSpSadt, kInternacao and kHonorarios; that row sits
// beside the groups, not inside them, so it is a direct child of the guide kind's row.
constexpr TRuleFactory kSequencialItem = &Rule<TSequencialItemValidation>;
// Used inside kSpSadtValorTotal and kInternacaoValorTotal and also, with no group above it, as the
// valortotal row of kHonorarios.
constexpr TRuleFactory kTotalProcedimentos = &Rule<TTotalizadorProcedimentosValidation>;
// Like the other per-category totals below, used only by kSpSadtValorTotal and
// kInternacaoValorTotal.
constexpr TRuleFactory kTotalDiarias = &Rule<TTotalizadorDiariasValidation>;
// Taxes and rentals total, in the same two totals arrays, third in each.
constexpr TRuleFactory kTotalTaxasAlugueis = &Rule<TTotalizadorTaxasAlugueisValidation>;
// Materials total, fourth in both totals arrays.
constexpr TRuleFactory kTotalMateriais = &Rule<TTotalizadorMateriaisValidation>;
// Medicines total, which comes before OPME in both totals arrays.
constexpr TRuleFactory kTotalMedicamentos = &Rule<TTotalizadorMedicamentosValidation>;
// OPME total, sixth in both totals arrays.
constexpr TRuleFactory kTotalOPME = &Rule<TTotalizadorOPMEValidation>;
// Medical gases total, the last per-category sum before the grand total.
constexpr TRuleFactory kTotalGases = &Rule<TTotalizadorGasesValidation>;
// The grand total row is last in both totals arrays, so it runs after every per-category total.
constexpr TRuleFactory kTotalGeral = &Rule<TTotalizadorGeralValidation>;

// ---- tiss.mensagem ---------------------------------------------------------------------------------

constexpr TRuleRow kConsultaProcedimento[] = {
    {"tiss.mensagem.loteguias.consulta.procedimento.codigo", "Código do procedimento", O, kProcedimentosCodigo},
    {"tiss.mensagem.loteguias.consulta.procedimento.valor", "Valor do procedimento", O, kProcedimentosValorTotal},
};

// A consultation guide has a single group, and its children are only code and value: it has no
// quantity, fator, unit value, expense or totals rows.
constexpr TRuleRow kConsulta[] = {
    {"tiss.mensagem.loteguias.consulta.procedimento", "Procedimento Realizado", O, kGuiaGrupo, kConsultaProcedimento},
};

// The same five rows, with the same factories in the same order, recur in kInternacaoProcedimento
// and kHonorariosProcedimento; only the dotted prefix and the captions differ.
constexpr TRuleRow kSpSadtProcedimento[] = {
    {"tiss.mensagem.loteguias.spsadt.procedimento.codigo", "Código dos procedimentos", O, kProcedimentosCodigo},
    {"tiss.mensagem.loteguias.spsadt.procedimento.quantidade", "Quantidade dos procedimentos", O,
     kProcedimentosQuantidade},
    {"tiss.mensagem.loteguias.spsadt.procedimento.fator", "Fator de Redução/Acréscimo dos procedimentos", O,
     kProcedimentosFator},
    {"tiss.mensagem.loteguias.spsadt.procedimento.valorunitario", "Valor Unitário dos procedimentos", O,
     kProcedimentosValorUnitario},
    {"tiss.mensagem.loteguias.spsadt.procedimento.valortotal", "Valor total dos procedimentos", O,
     kProcedimentosValorTotal},
};

// Mirrors the procedure arrays row for row but with the despesa factories; kInternacaoDespesa
// repeats it under the internacao prefix.
constexpr TRuleRow kSpSadtDespesa[] = {
    {"tiss.mensagem.loteguias.spsadt.despesa.codigo", "Código das despesas", O, kDespesasCodigo},
    {"tiss.mensagem.loteguias.spsadt.despesa.quantidade", "Quantidade das despesas", O, kDespesasQuantidade},
    {"tiss.mensagem.loteguias.spsadt.despesa.fator", "Fator de Redução/Acréscimo das despesas", O, kDespesasFator},
    {"tiss.mensagem.loteguias.spsadt.despesa.valorunitario", "Valor unitário das despesas", O, kDespesasValorUnitario},
    {"tiss.mensagem.loteguias.spsadt.despesa.valortotal", "Valor total das despesas", O, kDespesasValorTotal},
};

// Eight rows under one group: seven category sums in this order, then the grand total.
// kInternacaoValorTotal has the same rows under its own prefix.
constexpr TRuleRow kSpSadtValorTotal[] = {
    {"tiss.mensagem.loteguias.spsadt.valortotal.procedimentos", "Somatório dos procedimentos da guia", O,
     kTotalProcedimentos},
    {"tiss.mensagem.loteguias.spsadt.valortotal.diarias", "Somatório das diárias da guia", O, kTotalDiarias},
    {"tiss.mensagem.loteguias.spsadt.valortotal.taxasalugueis", "Somatório das taxas e aluguéis da guia", O,
     kTotalTaxasAlugueis},
    {"tiss.mensagem.loteguias.spsadt.valortotal.materiais", "Somatório dos materiais da guia", O, kTotalMateriais},
    {"tiss.mensagem.loteguias.spsadt.valortotal.medicamentos", "Somatório dos medicamentos da guia", O,
     kTotalMedicamentos},
    {"tiss.mensagem.loteguias.spsadt.valortotal.opme", "Somatório das OPME da guia", O, kTotalOPME},
    {"tiss.mensagem.loteguias.spsadt.valortotal.gases", "Somatório dos gases medicinais da guia", O, kTotalGases},
    {"tiss.mensagem.loteguias.spsadt.valortotal.totalgeral", "Total geral da guia", O, kTotalGeral},
};

// Within a SP/SADT guide the procedure group comes first, then the expense group, then the
// sequence check, then the totals group. A group row's fifth element names its child array.
constexpr TRuleRow kSpSadt[] = {
    {"tiss.mensagem.loteguias.spsadt.procedimento", "Procedimentos Executados", O, kGuiaGrupo, kSpSadtProcedimento},
    {"tiss.mensagem.loteguias.spsadt.despesa", "Outras Despesas", O, kGuiaGrupo, kSpSadtDespesa},
    {"tiss.mensagem.loteguias.spsadt.sequencial", "Sequencial dos procedimentos ou itens assistenciais", O,
     kSequencialItem},
    {"tiss.mensagem.loteguias.spsadt.valortotal", "Valor Total", O, kGuiaGrupo, kSpSadtValorTotal},
};

// Same factories as kSpSadtProcedimento but with short captions; the dotted names, not the
// captions, tell the guide kinds apart as setting and finding keys.
constexpr TRuleRow kInternacaoProcedimento[] = {
    {"tiss.mensagem.loteguias.internacao.procedimento.codigo", "Código", O, kProcedimentosCodigo},
    {"tiss.mensagem.loteguias.internacao.procedimento.quantidade", "Quantidade", O, kProcedimentosQuantidade},
    {"tiss.mensagem.loteguias.internacao.procedimento.fator", "Fator de Redução/Acréscimo", O, kProcedimentosFator},
    {"tiss.mensagem.loteguias.internacao.procedimento.valorunitario", "Valor Unitário", O, kProcedimentosValorUnitario},
    {"tiss.mensagem.loteguias.internacao.procedimento.valortotal", "Valor Total", O, kProcedimentosValorTotal},
};

// Row for row the same as kSpSadtDespesa, apart from the prefix and the captions.
constexpr TRuleRow kInternacaoDespesa[] = {
    {"tiss.mensagem.loteguias.internacao.despesa.codigo", "Código", O, kDespesasCodigo},
    {"tiss.mensagem.loteguias.internacao.despesa.quantidade", "Quantidade", O, kDespesasQuantidade},
    {"tiss.mensagem.loteguias.internacao.despesa.fator", "Fator de Redução/Acréscimo", O, kDespesasFator},
    {"tiss.mensagem.loteguias.internacao.despesa.valorunitario", "Valor Unitário", O, kDespesasValorUnitario},
    {"tiss.mensagem.loteguias.internacao.despesa.valortotal", "Valor Total", O, kDespesasValorTotal},
};

// Same eight totals as kSpSadtValorTotal, in the same order, under the internacao prefix.
constexpr TRuleRow kInternacaoValorTotal[] = {
    {"tiss.mensagem.loteguias.internacao.valortotal.procedimentos", "Procedimentos", O, kTotalProcedimentos},
    {"tiss.mensagem.loteguias.internacao.valortotal.diarias", "Diárias", O, kTotalDiarias},
    {"tiss.mensagem.loteguias.internacao.valortotal.taxasalugueis", "Taxas e Aluguéis", O, kTotalTaxasAlugueis},
    {"tiss.mensagem.loteguias.internacao.valortotal.materiais", "Materiais", O, kTotalMateriais},
    {"tiss.mensagem.loteguias.internacao.valortotal.medicamentos", "Medicamentos", O, kTotalMedicamentos},
    {"tiss.mensagem.loteguias.internacao.valortotal.opme", "OPME", O, kTotalOPME},
    {"tiss.mensagem.loteguias.internacao.valortotal.gases", "Gases Medicinais", O, kTotalGases},
    {"tiss.mensagem.loteguias.internacao.valortotal.totalgeral", "Total Geral", O, kTotalGeral},
};

// Same four-row layout as kSpSadt: two item groups, the sequence check, then the totals group.
constexpr TRuleRow kInternacao[] = {
    {"tiss.mensagem.loteguias.internacao.procedimento", "Procedimentos Executados", O, kGuiaGrupo,
     kInternacaoProcedimento},
    {"tiss.mensagem.loteguias.internacao.despesa", "Outras Despesas", O, kGuiaGrupo, kInternacaoDespesa},
    {"tiss.mensagem.loteguias.internacao.sequencial", "Sequencial dos procedimentos ou itens assistenciais", O,
     kSequencialItem},
    {"tiss.mensagem.loteguias.internacao.valortotal", "Valor Total", O, kGuiaGrupo, kInternacaoValorTotal},
};

// The fee guide's procedures use the same five factories as the other procedure arrays.
constexpr TRuleRow kHonorariosProcedimento[] = {
    {"tiss.mensagem.loteguias.honorarios.procedimento.codigo", "Código", O, kProcedimentosCodigo},
    {"tiss.mensagem.loteguias.honorarios.procedimento.quantidade", "Quantidade", O, kProcedimentosQuantidade},
    {"tiss.mensagem.loteguias.honorarios.procedimento.fator", "Fator de Redução/Acréscimo", O, kProcedimentosFator},
    {"tiss.mensagem.loteguias.honorarios.procedimento.valorunitario", "Valor Unitário", O, kProcedimentosValorUnitario},
    {"tiss.mensagem.loteguias.honorarios.procedimento.valortotal", "Valor Total", O, kProcedimentosValorTotal},
};

// No expense group here. The total is a single row without children that reuses
// kTotalProcedimentos, instead of a kGuiaGrupo over per-category totals.
constexpr TRuleRow kHonorarios[] = {
    {"tiss.mensagem.loteguias.honorarios.procedimento", "Procedimentos Realizados", O, kGuiaGrupo,
     kHonorariosProcedimento},
    {"tiss.mensagem.loteguias.honorarios.sequencial", "Sequencial dos procedimentos ou itens assistenciais", O,
     kSequencialItem},
    {"tiss.mensagem.loteguias.honorarios.valortotal", "Total de Honorários", O, kTotalProcedimentos},
};

// Three lot-wide checks run before the guide kinds. Each guide-kind row names its own lot class
// and, apart from odonto, the child array holding that guide's rules.
constexpr TRuleRow kLoteGuias[] = {
    {"tiss.mensagem.loteguias.lotesemguias", "Lote Sem Guias", R, &Rule<TLoteSemGuiasValidation>},
    {"tiss.mensagem.loteguias.lotecomguiasdetiposdiferentes", "Lote com Guias de Tipos Diferentes", R,
     &Rule<TLoteComGuiasDeTiposDiferentesValidation>},
    {"tiss.mensagem.loteguias.lotecommaisdecemguias", "Lote Com Mais de 100 Guias", R,
     &Rule<TLoteComMaisDeCemGuiasValidation>},
    {"tiss.mensagem.loteguias.consulta", "Guia de Consulta", R, &Rule<TLoteGuiaConsultaValidation>, kConsulta},
    {"tiss.mensagem.loteguias.spsadt", "Guia de SP/SADT", R, &Rule<TLoteGuiaSpSadtValidation>, kSpSadt},
    {"tiss.mensagem.loteguias.internacao", "Guia de Resumo de Internação", R,
     &Rule<TLoteGuiaResumoInternacaoValidation>, kInternacao},
    {"tiss.mensagem.loteguias.honorarios", "Guia de Honorários", R, &Rule<TLoteGuiaHonorariosValidation>,
     kHonorarios},
    // No rule runs on dental guides.
    {"tiss.mensagem.loteguias.odonto", "Guia de Odontologia", R, &Rule<TLoteGuiaOdontoValidation>},
};

// Order within the message root: namespace, then schema, then the lot of guides with its whole
// subtree, and the hash last.
constexpr TRuleRow kMensagemTiss[] = {
    {"tiss.mensagem.namespace", "Namespace", R, &Rule<TNamespaceValidation>},
    {"tiss.mensagem.schema", "Schema XSD", R, &Rule<TXmlSchemaValidation>},
    {"tiss.mensagem.loteguias", "Lote de Guias", R, &Rule<TLoteGuiasValidation>, kLoteGuias},
    {"tiss.mensagem.hash", "Hash MD5", R, &Rule<THashValidation>},
};

// ---- tiss.monitoramento ----------------------------------------------------------------------------

constexpr TRuleRow kPrestadorExecutante[] = {
    {"tiss.monitoramento.loteguias.guia.campo014", "CNPJ/CPF", O, &Rule<TCampo014Validation>},
    {"tiss.monitoramento.loteguias.guia.campo015", "Código IBGE do Município de Localização", O,
     &Rule<TCampo015Validation>},
};

// The beneficiary group's four fields, reached through the beneficiario row of kGuiaMonitoramento.
constexpr TRuleRow kDadosBeneficiario[] = {
    {"tiss.monitoramento.loteguias.guia.campo016", "Número do Cartão Nacional de Saúde", O, &Rule<TCampo016Validation>},
    {"tiss.monitoramento.loteguias.guia.campo017", "Sexo", O, &Rule<TCampo017Validation>},
    {"tiss.monitoramento.loteguias.guia.campo018", "Data de Nascimento", O, &Rule<TCampo018Validation>},
    {"tiss.monitoramento.loteguias.guia.campo019", "Município de Residência", O, &Rule<TCampo019Validation>},
};

// Campos 050 to 061 in number order, then campo084 last; all of them hang under the valores row of
// kGuiaMonitoramento.
constexpr TRuleRow kValoresDaGuia[] = {
    {"tiss.monitoramento.loteguias.guia.campo050", "Valor Informado", O, &Rule<TCampo050Validation>},
    {"tiss.monitoramento.loteguias.guia.campo051", "Valor Processado", O, &Rule<TCampo051Validation>},
    {"tiss.monitoramento.loteguias.guia.campo052", "Valor Total Pago de Procedimentos", O, &Rule<TCampo052Validation>},
    {"tiss.monitoramento.loteguias.guia.campo053", "Valor Total Pago de Diárias", O, &Rule<TCampo053Validation>},
    {"tiss.monitoramento.loteguias.guia.campo054", "Valor Total Pago de Taxas e Aluguéis", O,
     &Rule<TCampo054Validation>},
    {"tiss.monitoramento.loteguias.guia.campo055", "Valor Total Pago de Materiais", O, &Rule<TCampo055Validation>},
    {"tiss.monitoramento.loteguias.guia.campo056", "Valor Total Pago de OPME", O, &Rule<TCampo056Validation>},
    {"tiss.monitoramento.loteguias.guia.campo057", "Valor Total Pago de Medicamentos", O, &Rule<TCampo057Validation>},
    {"tiss.monitoramento.loteguias.guia.campo058", "Valor Total de Glosa", O, &Rule<TCampo058Validation>},
    {"tiss.monitoramento.loteguias.guia.campo059", "Valor Total Pago", O, &Rule<TCampo059Validation>},
    {"tiss.monitoramento.loteguias.guia.campo060", "Valor Total Pago Diretamente aos Fornecedores", O,
     &Rule<TCampo060Validation>},
    {"tiss.monitoramento.loteguias.guia.campo061", "Valor Total Pago em Tabela Própria da Operadora", O,
     &Rule<TCampo061Validation>},
    {"tiss.monitoramento.loteguias.guia.campo084", "Valor Total de Coparticipação", O, &Rule<TCampo084Validation>},
};

// Children of the detalhepacote row; this is the deepest array in the monitoramento tree.
constexpr TRuleRow kDetalhePacote[] = {
    {"tiss.monitoramento.loteguias.guia.campo077", "Código da Tabela", O, &Rule<TCampo077Validation>},
    {"tiss.monitoramento.loteguias.guia.campo078", "Código do Procedimento", O, &Rule<TCampo078Validation>},
    {"tiss.monitoramento.loteguias.guia.campo079", "Quantidade Paga", O, &Rule<TCampo079Validation>},
};

// Field rows come first and the package group comes last. Like every monitoramento field row,
// their dotted names stay flat as guia.campoNNN whichever array holds them, so a row's key does
// not show its place in the tree.
constexpr TRuleRow kProcedimentos[] = {
    {"tiss.monitoramento.loteguias.guia.campo064", "Código da Tabela de Referência", O, &Rule<TCampo064Validation>},
    {"tiss.monitoramento.loteguias.guia.campo065", "Código do Grupo", O, &Rule<TCampo065Validation>},
    {"tiss.monitoramento.loteguias.guia.campo066", "Código do Procedimento", O, &Rule<TCampo066Validation>},
    {"tiss.monitoramento.loteguias.guia.campo070", "Quantidade Informada", O, &Rule<TCampo070Validation>},
    {"tiss.monitoramento.loteguias.guia.campo071", "Valor Informado", O, &Rule<TCampo071Validation>},
    {"tiss.monitoramento.loteguias.guia.campo072", "Quantidade Paga", O, &Rule<TCampo072Validation>},
    {"tiss.monitoramento.loteguias.guia.campo073", "Valor Pago", O, &Rule<TCampo073Validation>},
    {"tiss.monitoramento.loteguias.guia.campo074", "Valor Pago Diretamente ao Fornecedor", O,
     &Rule<TCampo074Validation>},
    {"tiss.monitoramento.loteguias.guia.campo075", "CNPJ do Fornecedor", O, &Rule<TCampo075Validation>},
    {"tiss.monitoramento.loteguias.guia.campo085", "Valor Coparticipação", O, &Rule<TCampo085Validation>},
    {"tiss.monitoramento.loteguias.guia.procedimentos.detalhepacote", "Pacote", O, &Rule<TDetalhePacoteValidation>,
     kDetalhePacote},
};

// Field rows mostly follow field number, and the exceptions set the run order: the prestador and
// beneficiario groups sit between campo010 and campo023, campo080 joins the other dates after
// campo033, and the valores and procedimentos groups come last.
constexpr TRuleRow kGuiaMonitoramento[] = {
    {"tiss.monitoramento.loteguias.guia.campo010", "Versão TISS Utilizada pelo Prestador", O,
     &Rule<TCampo010Validation>},
    {"tiss.monitoramento.loteguias.guia.prestador", "Prestador Executante", O, &Rule<TPrestadorExecutanteValidation>,
     kPrestadorExecutante},
    {"tiss.monitoramento.loteguias.guia.beneficiario", "Dados do Beneficiário", O, &Rule<TDadosBeneficiarioValidation>,
     kDadosBeneficiario},
    {"tiss.monitoramento.loteguias.guia.campo023", "Número da Guia no Prestador", O, &Rule<TCampo023Validation>},
    {"tiss.monitoramento.loteguias.guia.campo024", "Número da Guia na Operadora", O, &Rule<TCampo024Validation>},
    {"tiss.monitoramento.loteguias.guia.campo025", "Identificação do Reembolso", O, &Rule<TCampo025Validation>},
    // The date rules take the reference date and the competence of the run from the context.
    {"tiss.monitoramento.loteguias.guia.campo029", "Data de Realização", O, &Rule<TCampo029Validation>},
    {"tiss.monitoramento.loteguias.guia.campo030", "Data de Início do Faturamento", O, &Rule<TCampo030Validation>},
    {"tiss.monitoramento.loteguias.guia.campo031", "Data Final do Período", O, &Rule<TCampo031Validation>},
    {"tiss.monitoramento.loteguias.guia.campo032", "Data do Protocolo da Cobrança", O, &Rule<TCampo032Validation>},
    {"tiss.monitoramento.loteguias.guia.campo033", "Data do Pagamento", O, &Rule<TCampo033Validation>},
    {"tiss.monitoramento.loteguias.guia.campo080", "Data do Processamento da Guia", O, &Rule<TCampo080Validation>},
    {"tiss.monitoramento.loteguias.guia.campo034", "Tipo de Consulta", O, &Rule<TCampo034Validation>},
    {"tiss.monitoramento.loteguias.guia.campo038", "Caráter do Atendimento", O, &Rule<TCampo038Validation>},
    // "Internaçao" without the tilde is the caption users know.
    {"tiss.monitoramento.loteguias.guia.campo039", "Tipo de Internaçao", O, &Rule<TCampo039Validation>},
    {"tiss.monitoramento.loteguias.guia.campo040", "Regime de Internação", O, &Rule<TCampo040Validation>},
    {"tiss.monitoramento.loteguias.guia.campo045", "Tipo de Atendimento", O, &Rule<TCampo045Validation>},
    {"tiss.monitoramento.loteguias.guia.campo046", "Tipo de Faturamento", O, &Rule<TCampo046Validation>},
    {"tiss.monitoramento.loteguias.guia.campo049", "Motivo de Encerramento", O, &Rule<TCampo049Validation>},
    {"tiss.monitoramento.loteguias.guia.valores", "Valores da Guia", O, &Rule<TValoresDaGuiaValidation>,
     kValoresDaGuia},
    {"tiss.monitoramento.loteguias.guia.procedimentos", "Procedimentos e Itens Assistenciais", O,
     &Rule<TProcedimentosMonitoramentoValidation>, kProcedimentos},
};

// The monitoring lot has one lot-wide size check, which runs before the per-guide row that holds
// the whole guide subtree.
constexpr TRuleRow kMonitoramentoLote[] = {
    {"tiss.monitoramento.loteguias.lotecommaisdedezmilguias", "Lote Com Mais de 10.000 Guias", R,
     &Rule<TLoteComMaisDeDezMilGuiasValidation>},
    {"tiss.monitoramento.loteguias.guia", "Guia de Monitoramento", R, &Rule<TGuiaMonitoramentoValidation>,
     kGuiaMonitoramento},
};

// Same namespace, schema, lot, hash order as kMensagemTiss, with the same namespace, schema and
// hash classes. Only the dotted names differ, so each root's copy is a separate setting and
// finding key.
constexpr TRuleRow kMonitoramento[] = {
    {"tiss.monitoramento.namespace", "Namespace", R, &Rule<TNamespaceValidation>},
    {"tiss.monitoramento.schema", "Schema XSD", R, &Rule<TXmlSchemaValidation>},
    {"tiss.monitoramento.loteguias", "Lote de Monitoramento", R, &Rule<TMonitoramentoLoteValidation>,
     kMonitoramentoLote},
    {"tiss.monitoramento.hash", "Hash MD5", R, &Rule<THashValidation>},
};

// ---- tiss.qualidade --------------------------------------------------------------------------------

constexpr TRuleRow kMonitoramentoQualidade[] = {
    {"tiss.qualidade.namespace", "Namespace", R, &Rule<TNamespaceValidation>},
    {"tiss.qualidade.schema", "Schema XSD", R, &Rule<TXmlSchemaValidation>},
    {"tiss.qualidade.hash", "Hash MD5", R, &Rule<THashValidation>},
};

// ---- roots -----------------------------------------------------------------------------------------

constexpr TRuleRow kRoots[] = {
    {"tiss.mensagem", "Mensagem TISS", R, &Rule<TMensagemTissValidation>, kMensagemTiss},
    {"tiss.monitoramento", "Monitoramento TISS", R, &Rule<TMonitoramentoValidation>, kMonitoramento},
    {"tiss.qualidade", "Monitoramento de Qualidade", R, &Rule<TMonitoramentoQualidadeValidation>,
     kMonitoramentoQualidade},
};

}  // namespace

// Returns a view of a constexpr array with static storage, so the span and every child array
// reached through its rows stay valid for the whole program.
std::span<const TRuleRow> TissValidatorRoots() { return kRoots; }

}  // namespace vexo::tiss::validation
