// The kinds of TISS file, transaction and claim form. Ordinals are part of the behaviour: other code
// compares and loops over them in this order.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vexo::tiss {

enum TEnumTipoArquivoTiss : int {
  taMensagemTISS,            // root "mensagemTISS"
  taMonitoramento,           // root "mensagemEnvioANS", transaction "MONITORAMENTO"
  taMonitoramentoQualidade,  // root "mensagemEnvioANS", transaction "QUALIDADE"
};

enum TEnumTipoTransacaoTiss : int {
  tmDesconhecido,
  tmMonitoramento,
  tmMonitoramentoQualidade,
  tmEnvioLoteGuias,
  tmEnvioLoteAnexos,
  tmSolicitacaoDemonstrativoRetorno,
  tmSolicitacaoStatusProtocolo,
  tmSolicitacaoProcedimentos,
  tmSolicitacaoStatusAutorizacao,
  tmVerificaElegibilidade,
  tmCancelaGuia,
  tmComunicacaoBeneficiarioInternacao,
  tmRecursoGlosa,
  tmSolicitacaoStatusRecursoGlosa,
  tmProtocoloRecebimentoLote,
  tmProtocoloRecebimentoAnexo,
  tmProtocoloRecebimentoRecursoGlosa,
  tmDemonstrativoRetorno,
  tmSituacaoProtocolo,
  tmAutorizacaoServicos,
  tmSituacaoAutorizacao,
  tmRespostaElegibilidade,
  tmReciboCancelamentoGuia,
  tmReciboComunicacao,
  tmRespostaRecursoGlosa,
};

// Also the order of the guide lists and of every loop over the five kinds.
enum TEnumTipoGuia : int {
  tgConsulta,
  tgSPSADT,
  tgResumoInternacao,
  tgHonorarios,
  tgOdonto,
};

inline constexpr int kTipoArquivoTissCount = 3;
inline constexpr int kTipoTransacaoTissCount = 25;
inline constexpr int kTipoGuiaCount = 5;

inline constexpr std::array<TEnumTipoGuia, kTipoGuiaCount> kTiposGuia = {
    tgConsulta, tgSPSADT, tgResumoInternacao, tgHonorarios, tgOdonto};

// The declared name of a value ("taMensagemTISS", "tmVerificaElegibilidade", "tgSPSADT"); empty for a
// value outside the enumeration.
std::string EnumName(TEnumTipoArquivoTiss value);
std::string EnumName(TEnumTipoTransacaoTiss value);
std::string EnumName(TEnumTipoGuia value);

// The transaction named by the text of the header element "tipoTransacao": exact, case-sensitive;
// an empty or unknown text gives tmDesconhecido.
TEnumTipoTransacaoTiss TipoTransacaoFromText(std::string_view text);

// Every "tipoTransacao" text that gives the value, in table order (none for tmDesconhecido).
std::vector<std::string> TipoTransacaoTexts(TEnumTipoTransacaoTiss value);

// The name the batch summary shows for a kind of claim form ("Consulta", "SP/SADT", ...); empty for
// a value outside the enumeration.
std::string TipoGuiaDisplayText(TEnumTipoGuia value);

}  // namespace vexo::tiss
