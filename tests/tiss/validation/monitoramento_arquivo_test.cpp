// Whole monitoring files through the lote of the program's validation tree: the 10,000-guide limit
// and one rich guide whose every finding is known.
#include <gtest/gtest.h>

#include "monitoramento_fixture.h"

namespace vexo::tiss::validation {
namespace {

using namespace mteste;

// The monitoring lote row of the program's real validation tree; field rule names hang below it.
const char* const kLote = "tiss.monitoramento.loteguias";
const std::string kAteDezMil = "O lote não excede o limite máximo permitido de 10.000 guias.";

std::shared_ptr<TValidationMessages> RodarLote(const std::shared_ptr<IMonitoramento>& arquivo) {
  // The context gives the fixture tuss.db and no reference date or competence.
  auto lote = BuildRule(Linha(kLote), Contexto(arquivo));
  arquivo->Accept(*lote);
  return lote->ValidationMessages();
}

// Guides without content: no field rule has anything to say about them.
std::string ArquivoComGuiasVazias(int quantidade) {
  std::string texto = Arquivo({});
  std::string guias;
  // Each guide adds 31 characters (a newline, six spaces and a 24-character tag), so 32 per guide
  // covers the whole string.
  guias.reserve(static_cast<size_t>(quantidade) * 32);
  for (int i = 0; i < quantidade; ++i) guias += "\n      <ans:guiaMonitoramento/>";
  const std::string marca = "<ans:operadoraParaANS>";
  // The guides go right after the opening operadoraParaANS tag, before the closing tag that
  // Arquivo already wrote.
  texto.insert(texto.find(marca) + marca.size(), guias);
  return texto;
}

TEST(MonitoramentoArquivo, TenThousandGuidesPassAndTenThousandAndOneGiveOneErrorAtTheExtraGuide) {
  // The limit rule of the program's tree on the real bindings; the guide tree has nothing to say about
  // guides without content (see EmptyGuidesGiveNoFieldFindings), and running it 20,001 times would only
  // slow the suite down.
  const char* const kLimite = "tiss.monitoramento.loteguias.lotecommaisdedezmilguias";
  {
    auto arquivo = Vincular(ArquivoComGuiasVazias(10000));
    auto regra = BuildRule(Linha(kLimite), Contexto(arquivo));
    arquivo->Accept(*regra);
    const auto& achados = *regra->ValidationMessages();
    ASSERT_EQ(achados.Count(), 1);
    EXPECT_EQ(achados[0]->MsgType(), xml::mtSuccess);
    EXPECT_EQ(achados[0]->Reason(), kAteDezMil);
    EXPECT_EQ(achados[0]->Line(), 15);
  }
  {
    auto arquivo = Vincular(ArquivoComGuiasVazias(10001));
    auto regra = BuildRule(Linha(kLimite), Contexto(arquivo));
    arquivo->Accept(*regra);
    const auto& achados = *regra->ValidationMessages();
    ASSERT_EQ(achados.Count(), 1);
    const auto& erro = achados[0];
    EXPECT_EQ(erro->MsgType(), xml::mtError);
    EXPECT_EQ(erro->Reason(),
              "De acordo com o padrão TISS, um lote de monitoramento pode conter no máximo 10.000 guias. Porém, 10.001 "
              "guias foram encontradas no XML.");
    EXPECT_EQ(erro->SrcText(), "");
    // Line 15 holds operadoraParaANS, each guide a line of its own after it.
    EXPECT_EQ(erro->Line(), 15 + 10001);
    EXPECT_EQ(erro->LinePos(), 7);
    EXPECT_EQ(erro->Validation()->Name(), kLimite);
  }
}

TEST(MonitoramentoArquivo, EmptyGuidesGiveNoFieldFindings) {
  // Three empty guides: the whole lote tree yields only the limit success, so no field rule
  // reports on an empty guide.
  const auto achados = RodarLote(Vincular(ArquivoComGuiasVazias(3)));
  ASSERT_EQ(achados->Count(), 1);
  EXPECT_EQ((*achados)[0]->Reason(), kAteDezMil);
}

TEST(MonitoramentoArquivo, FileWithoutMovementGivesOnlyTheLimitSuccess) {
  std::string texto = Arquivo({});
  const std::string marca = "<ans:operadoraParaANS>";
  // A file declaring no movement and holding no guides still gets the limit success.
  texto.insert(texto.find(marca) + marca.size(), "\n      <ans:semMovimentoInclusao>1</ans:semMovimentoInclusao>");
  const auto achados = RodarLote(Vincular(texto));
  ASSERT_EQ(achados->Count(), 1);
  EXPECT_EQ((*achados)[0]->Reason(), kAteDezMil);
}

struct Esperado {
  xml::TMessageType tipo;
  // Empty for the lote-level limit finding, which is not a field finding.
  std::string validacao;  // after "tiss.monitoramento.loteguias."
  std::string campo;
  std::string texto;
  int32_t linha;
};

TEST(MonitoramentoArquivo, RichGuideGivesExactlyItsKnownFindingsInTreeOrder) {
  auto arquivo = Vincular(
      LerTexto(std::filesystem::path(QUELVAR_FIXTURES_DIR) / "validation" / "monitoramento_guia_com_falhas.xml"));
  // The document text is taken before the run and compared after it, to show that the run created
  // no nodes.
  const std::string antes = Documento(arquivo);
  const auto achados = RodarLote(arquivo);
  EXPECT_EQ(Documento(arquivo), antes);

  const std::string soPacotes =
      "Pacotes só deverão ser informados quando o campo 064 for igual a 90 ou 98. Quantidade de pacote(s) "
      "encontrado(s): 1";
  const Esperado esperados[] = {
      {xml::mtSuccess, "lotecommaisdedezmilguias", "", kAteDezMil, 15},
      {xml::mtError, "guia.campo010", "010",
       "A versão TISS utilizada pelo prestador não foi informada, conforme tabela de domínio nº 69. ", 38},
      {xml::mtError, "guia.campo014", "014", "O CNPJ informado do prestador executante está inválido.", 22},
      {xml::mtError, "guia.campo015", "015",
       "O código IBGE do município de localização do prestador executante está inválido.", 23},
      {xml::mtError, "guia.campo018", "018",
       "A data de nascimento do beneficiário deve ser menor ou igual à data de realização do procedimento.", 29},
      {xml::mtError, "guia.campo019", "019", "O código IBGE do município de residência do beneficiário está inválido.",
       30},
      {xml::mtError, "guia.campo025", "025",
       "Quando a origem da conta for igual a 1 (Rede contratada, referenciada ou credenciada), 2 (Rede própria - "
       "cooperados) ou 3 (Rede própria - demais prestadores), o campo identificação do reembolso deve ser preenchido "
       "com \"00000000000000000000\" (20 zeros).",
       39},
      {xml::mtError, "guia.campo031", "031",
       "A data final do período deve ser maior ou igual à data de início do faturamento.", 42},
      {xml::mtError, "guia.campo033", "033", "A data do pagamento deve ser anterior à data atual.", 44},
      {xml::mtError, "guia.campo034", "034",
       "O tipo da consulta só deverá ser informado quando o tipo da guia for igual a 1 (Consulta) ou 2 (SP/SADT) e a "
       "origem da guia for igual a 1 (rede contratada, referenciada ou credenciada), 2 (rede própria - cooperados) ou "
       "3 (rede própria - demais prestadores).",
       46},
      {xml::mtError, "guia.campo040", "040",
       "Regime de internação não informado. O regime de internação deverá ser informado quando o tipo da guia for 3 "
       "(Internação) e a origem da guia for igual a 1 (rede contratada, referenciada ou credenciada), 2 (rede própria "
       "- cooperados) ou 3 (rede própria - demais prestadores).",
       0},
      {xml::mtError, "guia.campo050", "050",
       "O valor total informado da guia deve ser igual à soma dos valores informados de procedimentos ou itens "
       "assistenciais. O valor 100.00 foi encontrado, porém o esperado é 90.00.",
       52},
      {xml::mtError, "guia.campo058", "058",
       "O valor total de glosa deve ser igual ou maior que zero. Porém o valor -10.00 foi encontrado.", 60},
      {xml::mtError, "guia.campo059", "059",
       "O valor total pago ao prestador deve ser igual à soma do campo Valor pago ao prestador executante ou "
       "reembolsado ao beneficiário (campo 073) dos procedimentos ou itens assistenciais do mesmo lançamento. O valor "
       "80.00 foi encontrado, porém o esperado é 70.00.",
       61},
      {xml::mtError, "guia.campo065", "065",
       "Quando for utilizado código próprio da operadora, a forma de envio do procedimento ou item assistencial deve "
       "ser individualizada.",
       90},
      {xml::mtError, "guia.campo066", "066",
       "O código do procedimento está inválido. O termo de código 30000001 da tabela 22 da TUSS deverá ser enviado de "
       "forma consolidada, através do código de grupo 045 (de acordo com a tabela de domínio nº 64).",
       70},
      {xml::mtError, "guia.campo070", "070",
       "O valor da quantidade informada de procedimentos deve ser maior que zero. Porém o valor 0.0000 foi encontrado.",
       93},
      {xml::mtError, "guia.campo075", "075",
       "O CNPJ do fornecedor do item assistencial está inválido. Valor encontrado: 11222333000182.", 78},
      {xml::mtError, "guia.campo077", "077", soPacotes, 80},
      {xml::mtError, "guia.campo077", "077",
       "O código da tabela do item do pacote deve ser preenchido com um dos seguintes códigos possíveis: \"00\", "
       "\"18\", \"19\", \"20\" ou \"22\".",
       100},
      {xml::mtError, "guia.campo078", "078", soPacotes, 80},
      {xml::mtError, "guia.campo078", "078",
       "O código de procedimento 40301010 da tabela 22 está repetido no pacote. Não pode haver, em um mesmo pacote, "
       "repetição de códigos de procedimento ou item assistencial da mesma tabela de referência (campo 077).",
       111},
      {xml::mtError, "guia.campo079", "079", soPacotes, 80},
      {xml::mtError, "guia.campo079", "079",
       "A quantidade do procedimento ou item assistencial que compõe o pacote deve ser maior ou igual a zero. Porém o "
       "valor -2 foi encontrado.",
       107},
  };

  // Equal counts rule out extra findings that the loop below would not see.
  ASSERT_EQ(achados->Count(), static_cast<int32_t>(std::size(esperados)));
  for (size_t i = 0; i < std::size(esperados); ++i) {
    const auto& e = esperados[i];
    const auto& m = (*achados)[static_cast<int32_t>(i)];
    SCOPED_TRACE("finding " + std::to_string(i) + ": " + e.validacao);
    EXPECT_EQ(m->MsgType(), e.tipo);
    EXPECT_EQ(m->Validation()->Name(), std::string(kLote) + "." + e.validacao);
    EXPECT_EQ(m->Reason(), e.texto);
    EXPECT_EQ(m->Line(), e.linha);
    EXPECT_EQ(m->FilePos(), 0);
    // Field findings are TLoteGuiasMonitoramentoValidationMessage and carry the field and guide
    // number. The limit finding is of another type, so this cast gives null.
    auto campo = std::dynamic_pointer_cast<TLoteGuiasMonitoramentoValidationMessage>(m);
    if (e.campo.empty()) {
      EXPECT_FALSE(campo);
    } else {
      ASSERT_TRUE(campo);
      EXPECT_EQ(campo->Campo(), e.campo);
      EXPECT_EQ(campo->NumeroGuia(), "OP-1");
      // Field rules of the real tree are not marked required.
      EXPECT_FALSE(m->Validation()->Required());
    }
  }
  // Shown to the user with the guide and the field, after the line.
  EXPECT_EQ((*achados)[1]->Msg(),
            "[Linha: 38] [Guia: OP-1] [Campo: 010] A versão TISS utilizada pelo prestador não foi informada, conforme "
            "tabela de domínio nº 69. ");
  EXPECT_EQ((*achados)[10]->Msg().rfind("[Guia: OP-1] [Campo: 040] Regime", 0), 0u);
  // The fixes: 025, 050 and 059 offer one each, no other finding does.
  for (int32_t i = 0; i < achados->Count(); ++i) {
    const auto& m = (*achados)[i];
    const std::string nome = m->Validation()->Name();
    // Exactly three rules, 025, 050 and 059, offer one solver each, and every other finding offers
    // none.
    const bool comFix = nome.ends_with("campo025") || nome.ends_with("campo050") || nome.ends_with("campo059");
    EXPECT_EQ(m->Solvers().size(), comFix ? 1u : 0u) << nome;
  }
  // Index 11 is campo050 and 13 is campo059 in the expected list; each fix proposes the expected
  // value from its reason.
  EXPECT_EQ((*achados)[11]->Solvers()[0]->Description(), "Alterar o valor para 90.00");
  EXPECT_EQ((*achados)[13]->Solvers()[0]->Description(), "Alterar o valor para 70.00");
}

TEST(MonitoramentoArquivo, EachGuidesFindingsCarryItsOwnNumber) {
  // Two guides that differ only in their number, so matching findings can be told apart only by
  // NumeroGuia.
  const std::string guia = E("origemEventoAtencao", "1") + E("numeroGuia_operadora", "A");
  const std::string outra = E("origemEventoAtencao", "1") + E("numeroGuia_operadora", "B");
  auto achados = Achados(*RodarLote(Vincular(Arquivo({guia, outra}))));
  // Three findings: the limit success, then one campo010 error for each guide in document order,
  // each carrying its own guide's number.
  ASSERT_EQ(achados.size(), 3u);
  EXPECT_EQ(achados[1].Guia, "A");
  EXPECT_EQ(achados[2].Guia, "B");
  EXPECT_EQ(achados[1].Campo, "010");
}

}  // namespace
}  // namespace vexo::tiss::validation
