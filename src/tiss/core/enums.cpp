/*
 * Maps the TISS enumerations to their declared names and display texts by indexing fixed tables
 * with the ordinal. It also maps "tipoTransacao" texts to transactions and back through one table
 * searched from the start. Every table is positional, so its entries must follow the order of the
 * enumeration.
 */
#include "tiss/core/enums.h"

namespace vexo::tiss {
namespace {

// Sized by the count constant, so one entry too many fails to compile; indexed directly by the
// ordinal.
constexpr const char* kTipoArquivoNames[kTipoArquivoTissCount] = {
    "taMensagemTISS", "taMonitoramento", "taMonitoramentoQualidade"};

// Holds tmDesconhecido at index 0, so EnumName still names it although no header text maps to it.
constexpr const char* kTipoTransacaoNames[kTipoTransacaoTissCount] = {
    "tmDesconhecido",
    "tmMonitoramento",
    "tmMonitoramentoQualidade",
    "tmEnvioLoteGuias",
    "tmEnvioLoteAnexos",
    "tmSolicitacaoDemonstrativoRetorno",
    "tmSolicitacaoStatusProtocolo",
    "tmSolicitacaoProcedimentos",
    "tmSolicitacaoStatusAutorizacao",
    "tmVerificaElegibilidade",
    "tmCancelaGuia",
    "tmComunicacaoBeneficiarioInternacao",
    "tmRecursoGlosa",
    "tmSolicitacaoStatusRecursoGlosa",
    "tmProtocoloRecebimentoLote",
    "tmProtocoloRecebimentoAnexo",
    "tmProtocoloRecebimentoRecursoGlosa",
    "tmDemonstrativoRetorno",
    "tmSituacaoProtocolo",
    "tmAutorizacaoServicos",
    "tmSituacaoAutorizacao",
    "tmRespostaElegibilidade",
    "tmReciboCancelamentoGuia",
    "tmReciboComunicacao",
    "tmRespostaRecursoGlosa",
};

constexpr const char* kTipoGuiaNames[kTipoGuiaCount] = {
    "tgConsulta", "tgSPSADT", "tgResumoInternacao", "tgHonorarios", "tgOdonto"};

// Parallel to kTipoGuiaNames: index 2 gives "tgResumoInternacao" there and "Internação" here.
constexpr const char* kTipoGuiaDisplayTexts[kTipoGuiaCount] = {
    "Consulta", "SP/SADT", "Internação", "Honorários", "Odontologia"};

// One row of the text table. Several rows may share a value, but each text appears once, so a
// look-up by text has a single answer.
struct TransacaoText {
  const char* text;
  TEnumTipoTransacaoTiss value;
};

// In the order of the enumeration; three values have more than one text.
constexpr TransacaoText kTransacaoTexts[] = {
    {"MONITORAMENTO", tmMonitoramento},
    {"QUALIDADE", tmMonitoramentoQualidade},
    {"ENVIO_LOTE_GUIAS", tmEnvioLoteGuias},
    {"ENVIO_ANEXO", tmEnvioLoteAnexos},
    {"SOLIC_DEMONSTRATIVO_RETORNO", tmSolicitacaoDemonstrativoRetorno},
    {"SOLIC_STATUS_PROTOCOLO", tmSolicitacaoStatusProtocolo},
    {"SOLICITACAO_PROCEDIMENTOS", tmSolicitacaoProcedimentos},
    {"SOLICITA_STATUS_AUTORIZACAO", tmSolicitacaoStatusAutorizacao},
    {"VERIFICA_ELEGIBILIDADE", tmVerificaElegibilidade},
    {"CANCELA_GUIA", tmCancelaGuia},
    {"COMUNICACAO_BENEFICIARIO", tmComunicacaoBeneficiarioInternacao},
    {"RECURSO_GLOSA", tmRecursoGlosa},
    {"SOLIC_STATUS_RECURSO_GLOSA", tmSolicitacaoStatusRecursoGlosa},
    {"PROTOCOLO_RECEBIMENTO", tmProtocoloRecebimentoLote},
    {"PROTOCOLO_RECEBIMENTO_ANEXO", tmProtocoloRecebimentoAnexo},
    {"RECEBIMENTO_RECURSO_GLOSA", tmProtocoloRecebimentoRecursoGlosa},
    {"DEMONSTRATIVO_ANALISE_CONTA", tmDemonstrativoRetorno},
    {"DEMONSTRATIVO_PAGAMENTO", tmDemonstrativoRetorno},
    {"DEMONSTRATIVO_ODONTOLOGIA", tmDemonstrativoRetorno},
    {"SITUACAO_PROTOCOLO", tmSituacaoProtocolo},
    {"RESPOSTA_SOLICITACAO", tmAutorizacaoServicos},
    {"AUTORIZACAO_ODONTOLOGIA", tmSituacaoAutorizacao},
    {"STATUS_AUTORIZACAO", tmSituacaoAutorizacao},
    {"SITUACAO_ELEGIBILIDADE", tmRespostaElegibilidade},
    {"CANCELAMENTO_GUIA_RECIBO", tmReciboCancelamentoGuia},
    {"RECIBO_COMUNICACAO", tmReciboComunicacao},
    {"RESPOSTA_RECURSO_GLOSA", tmRespostaRecursoGlosa},
};

// N is deduced from the array, so each table carries its own bound. A negative index, or 5 for the
// five-entry guide tables, gives an empty string instead of a read past the array.
template <int N>
std::string NameAt(const char* const (&names)[N], int index) {
  return index >= 0 && index < N ? std::string(names[index]) : std::string();
}

}  // namespace

std::string EnumName(TEnumTipoArquivoTiss value) { return NameAt(kTipoArquivoNames, value); }
std::string EnumName(TEnumTipoTransacaoTiss value) { return NameAt(kTipoTransacaoNames, value); }
std::string EnumName(TEnumTipoGuia value) { return NameAt(kTipoGuiaNames, value); }

// Exact match only: "envio_lote_guias", or a text padded with spaces, gives tmDesconhecido.
TEnumTipoTransacaoTiss TipoTransacaoFromText(std::string_view text) {
  for (const auto& entry : kTransacaoTexts)
    if (text == entry.text) return entry.value;
  return tmDesconhecido;
}

// For tmDemonstrativoRetorno this gives "DEMONSTRATIVO_ANALISE_CONTA", "DEMONSTRATIVO_PAGAMENTO"
// and "DEMONSTRATIVO_ODONTOLOGIA", in that order.
std::vector<std::string> TipoTransacaoTexts(TEnumTipoTransacaoTiss value) {
  std::vector<std::string> texts;
  for (const auto& entry : kTransacaoTexts)
    if (entry.value == value) texts.emplace_back(entry.text);
  return texts;
}

std::string TipoGuiaDisplayText(TEnumTipoGuia value) { return NameAt(kTipoGuiaDisplayTexts, value); }

}  // namespace vexo::tiss
