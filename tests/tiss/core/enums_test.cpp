/*
 * Pins the ordinals and enum names of the transaction, file-kind and form-kind enumerations, along
 * with the display texts of the form kinds. It also checks how header transaction texts map to
 * TEnumTipoTransacaoTiss and back: several texts may lead to one value, and every text for a value
 * leads back to it.
 */
#include "tiss/core/enums.h"

#include <gtest/gtest.h>

namespace vexo::tiss {
namespace {

TEST(Enums, TransactionOrdinalsAndNamesFollowTheDeclaredOrder) {
  const char* names[] = {"tmDesconhecido",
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
                         "tmRespostaRecursoGlosa"};
  // The table must be as long as the enumeration, so adding an enumerator fails to compile until
  // its name is added here.
  static_assert(std::size(names) == kTipoTransacaoTissCount);
  for (int i = 0; i < kTipoTransacaoTissCount; ++i)
    EXPECT_EQ(EnumName(static_cast<TEnumTipoTransacaoTiss>(i)), names[i]) << i;
  // Pins three ordinals, including the last one, 24, which makes 25 the first value out of range.
  static_assert(tmEnvioLoteGuias == 3 && tmDemonstrativoRetorno == 17 && tmRespostaRecursoGlosa == 24);
}

TEST(Enums, FileKindAndGuideKindNamesAndDisplayTexts) {
  struct ArquivoCase {
    TEnumTipoArquivoTiss value;
    int ordinal;
    const char* name;
  };
  const ArquivoCase arquivos[] = {{taMensagemTISS, 0, "taMensagemTISS"},
                                  {taMonitoramento, 1, "taMonitoramento"},
                                  {taMonitoramentoQualidade, 2, "taMonitoramentoQualidade"}};
  for (const auto& c : arquivos) {
    EXPECT_EQ(static_cast<int>(c.value), c.ordinal);
    EXPECT_EQ(EnumName(c.value), c.name);
  }

  struct GuiaCase {
    TEnumTipoGuia value;
    const char* name;
    const char* display;
  };
  const GuiaCase guias[] = {{tgConsulta, "tgConsulta", "Consulta"},
                            {tgSPSADT, "tgSPSADT", "SP/SADT"},
                            {tgResumoInternacao, "tgResumoInternacao", "Internação"},
                            {tgHonorarios, "tgHonorarios", "Honorários"},
                            {tgOdonto, "tgOdonto", "Odontologia"}};
  // kTiposGuia must list all five kinds in ordinal order; the loop checks each entry against its
  // index.
  ASSERT_EQ(std::size(guias), kTiposGuia.size());
  for (size_t i = 0; i < kTiposGuia.size(); ++i) {
    EXPECT_EQ(kTiposGuia[i], guias[i].value);
    EXPECT_EQ(static_cast<size_t>(guias[i].value), i);
    EXPECT_EQ(EnumName(guias[i].value), guias[i].name);
    EXPECT_EQ(TipoGuiaDisplayText(guias[i].value), guias[i].display);
  }
}

// Each cast lands just outside its enumeration: 25 and -1 for transactions, 3 for file kinds, 5
// for form kinds. EnumName and TipoGuiaDisplayText return an empty string for all of them.
TEST(Enums, ValuesOutsideTheEnumerationHaveNoName) {
  EXPECT_EQ(EnumName(static_cast<TEnumTipoTransacaoTiss>(25)), "");
  EXPECT_EQ(EnumName(static_cast<TEnumTipoTransacaoTiss>(-1)), "");
  EXPECT_EQ(EnumName(static_cast<TEnumTipoArquivoTiss>(3)), "");
  EXPECT_EQ(EnumName(static_cast<TEnumTipoGuia>(5)), "");
  EXPECT_EQ(TipoGuiaDisplayText(static_cast<TEnumTipoGuia>(-1)), "");
}

// Several texts map to one value: all three DEMONSTRATIVO texts give tmDemonstrativoRetorno. An
// enumerator's own name, such as "tmEnvioLoteGuias", is not a valid text.
TEST(Enums, TransactionTextIsMatchedExactlyAndCaseSensitively) {
  struct Case {
    const char* text;
    TEnumTipoTransacaoTiss expected;
  };
  const Case cases[] = {
      {"ENVIO_LOTE_GUIAS", tmEnvioLoteGuias},
      {"envio_lote_guias", tmDesconhecido},
      {" ENVIO_LOTE_GUIAS", tmDesconhecido},
      {"ENVIO_LOTE_GUIAS ", tmDesconhecido},
      {"", tmDesconhecido},
      {"MONITORAMENTO", tmMonitoramento},
      {"QUALIDADE", tmMonitoramentoQualidade},
      {"COMUNICACAO_BENEFICIARIO", tmComunicacaoBeneficiarioInternacao},
      {"PROTOCOLO_RECEBIMENTO", tmProtocoloRecebimentoLote},
      {"PROTOCOLO_RECEBIMENTO_ANEXO", tmProtocoloRecebimentoAnexo},
      {"RECEBIMENTO_RECURSO_GLOSA", tmProtocoloRecebimentoRecursoGlosa},
      {"DEMONSTRATIVO_ANALISE_CONTA", tmDemonstrativoRetorno},
      {"DEMONSTRATIVO_PAGAMENTO", tmDemonstrativoRetorno},
      {"DEMONSTRATIVO_ODONTOLOGIA", tmDemonstrativoRetorno},
      {"RESPOSTA_SOLICITACAO", tmAutorizacaoServicos},
      {"AUTORIZACAO_ODONTOLOGIA", tmSituacaoAutorizacao},
      {"STATUS_AUTORIZACAO", tmSituacaoAutorizacao},
      {"tmEnvioLoteGuias", tmDesconhecido},
  };
  for (const auto& c : cases) EXPECT_EQ(TipoTransacaoFromText(c.text), c.expected) << c.text;
  // A text with an embedded NUL is not the text before it.
  EXPECT_EQ(TipoTransacaoFromText(std::string_view("ENVIO_LOTE_GUIAS\0x", 18)), tmDesconhecido);
}

// Every transaction except tmDesconhecido has at least one text, and each of its texts parses back
// to it, so the two mappings agree.
TEST(Enums, EveryTransactionButUnknownHasTextsThatLeadBackToIt) {
  EXPECT_TRUE(TipoTransacaoTexts(tmDesconhecido).empty());
  for (int i = 1; i < kTipoTransacaoTissCount; ++i) {
    const auto value = static_cast<TEnumTipoTransacaoTiss>(i);
    const auto texts = TipoTransacaoTexts(value);
    ASSERT_FALSE(texts.empty()) << EnumName(value);
    for (const auto& t : texts) EXPECT_EQ(TipoTransacaoFromText(t), value) << t;
  }
  // Texts are returned as a vector in a fixed order, so the order is part of what this compares.
  EXPECT_EQ(TipoTransacaoTexts(tmDemonstrativoRetorno),
            (std::vector<std::string>{"DEMONSTRATIVO_ANALISE_CONTA", "DEMONSTRATIVO_PAGAMENTO",
                                      "DEMONSTRATIVO_ODONTOLOGIA"}));
  EXPECT_EQ(TipoTransacaoTexts(tmSituacaoAutorizacao),
            (std::vector<std::string>{"AUTORIZACAO_ODONTOLOGIA", "STATUS_AUTORIZACAO"}));
  EXPECT_EQ(TipoTransacaoTexts(tmEnvioLoteAnexos), std::vector<std::string>{"ENVIO_ANEXO"});
}

}  // namespace
}  // namespace vexo::tiss
