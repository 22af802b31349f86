/*
 * Tests how ExibirGuias fills TListasGuias from a bound claim file and reports which tab to show:
 * GuiasTiss for lots and single guides, GuiasMonitoramento for monitoring files, Nenhuma
 * otherwise. Bind and BindText load a fixture into a file object. Mostradas then renders each row
 * field by field through Celula and TextoCelula, so the expected strings are exactly the grid's
 * cells. Other cases check that rows key back to the document's guide elements, that date cells
 * keep whether they were absent or invalid, when the authorisation band is visible, what the
 * layouts must satisfy, the Brazilian number formats, and that filling the lists changes nothing
 * in the document.
 */
#include "app/core/listasguias.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/comandosguias.h"
#include "guias_fixture.h"
#include "tiss/core/exceptions.h"

namespace quelvar {
namespace {

using test::Bind;
using test::BindText;
using vexo::xml::EncodeDate;

// The rows as the grid shows them, one line per row, the cells of every field but NodeId joined by tabs.
template <class Linha>
std::vector<std::string> Mostradas(const std::vector<Linha>& linhas, const TLayoutLista& layout) {
  std::vector<std::string> out;
  for (const auto& linha : linhas) {
    std::string texto;
    bool primeira = true;
    for (size_t i = 0; i < layout.Campos.size(); ++i) {
      // The key field is skipped, matching the layout rule checked later that no column shows
      // CampoChave.
      if (static_cast<int>(i) == layout.CampoChave) continue;
      // Tabs go only between cells, so an empty last cell leaves a trailing tab, as many expected
      // rows show.
      if (!primeira) texto += "\t";
      primeira = false;
      texto += TextoCelula(Celula(linha, static_cast<int>(i)), layout.Campos[i]);
    }
    out.push_back(texto);
  }
  return out;
}

// The text the name cell holds in every 4.01.00 and 4.03.00 fixture below, where a beneficiary
// name would otherwise appear.
const std::string kSemNome = "(indisponível a partir do TISS 4.00.00)";

TEST(ListasGuias, ClaimFormRowsOfEveryKindAndVersionShowAsTheGridShowsThem) {
  struct Case {
    const char* fixture;
    std::vector<std::string> rows;  // Ordem to AutorizacaoDataValidade
  };
  // Each row follows the layout's field order after NodeId. Money shows with a dot for thousands
  // and a comma for decimals, as in "1.234,50". A guide with no value, like the second consulta of
  // the 3.05.00 lot, gets an empty cell.
  const std::vector<Case> cases = {
      {"tiss/v2_01_03/guia_consulta.xml", {"1\tCONSULTA\t1001\t\t000123\tMaria da Silva\t\t\t\t"}},
      {"tiss/v2_01_03/guia_sp_sadt.xml", {"1\tSP/SADT\t2002\t150,75\t000456\tAna Lima\t9002\t\tS3NH4\t"}},
      {"tiss/v3_00_00/guia_consulta.xml", {"1\tCONSULTA\tC-1\t150,00\t0001\tMaria Souza\t\t\t\t"}},
      {"tiss/v3_00_00/guia_resumo_internacao.xml",
       {"1\tINTERNAÇÃO\tR-1\t620,00\t0003\tRita Melo\t\t01/02/2014\tXPTO\t"}},
      // Header and authorisation flat in the guide, read through the version's adapters.
      {"tiss/v3_00_00/guia_odonto.xml",
       {"1\tODONTOLOGIA\tO-1\t45,50\t0005\tInes Paz\t\t10/02/2014\tDENTE\t10/04/2014"}},
      {"tiss/v3_00_00/guia_honorarios.xml", {"1\tHONORÁRIOS\tH-1\t300,00\t0004\tLuis Rocha\t\t\tXPTO\t"}},
      {"tiss/v3_05_00/lote_honorarios.xml", {"1\tHONORÁRIOS\tH-1\t350,00\t0099\tMARIA DA SILVA\t\t\tS3NH4\t"}},
      {"app/lote_consulta_sem_valor_3_05_00.xml",
       {"1\tCONSULTA\tC-1\t1.234,50\t7788\tCARLOS REIS\t\t\t\t", "2\tCONSULTA\tC-2\t\t9911\tANA PAZ\t\t\t\t"}},
      {"tiss/v4_01_00/lote_consulta.xml", {"1\tCONSULTA\tC-401\t150,00\t0401\t" + kSemNome + "\t\t\t\t"}},
      {"tiss/v4_01_00/lote_resumo_internacao.xml",
       {"1\tINTERNAÇÃO\tR-403\t1.250,75\t0403\t" + kSemNome + "\tOP-403\t01/04/2023\tSENHA403\t"}},
      {"tiss/v4_01_00/lote_odonto.xml", {"1\tODONTOLOGIA\tO-405\t95,00\t0405\t" + kSemNome + "\tOP-405\t\t\t"}},
      {"tiss/v4_03_00/lote_honorarios.xml",
       {"1\tHONORÁRIOS\tH-404\t480,00\t0404\t" + kSemNome + "\tOP-404\t\tSENHA404\t"}},
      // An absent date is empty, a date that is not one shows as written.
      {"app/lote_sp_sadt_tres_guias_4_01_00.xml",
       {"1\tSP/SADT\tS-1\t1.234,50\t0402\t" + kSemNome + "\tOP-1\t20/04/2023\tSENHA1\t20/05/2023",
        "2\tSP/SADT\tS-2\t40,00\t0402\t" + kSemNome + "\tOP-2\t2023-04-31\t\t",
        "3\tSP/SADT\tS-3\t0,10\t0402\t" + kSemNome + "\t\t\t\t"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    const auto bound = Bind(c.fixture);
    TListasGuias listas;
    // The assertion stops this fixture as soon as the wrong tab comes back, so its rows are never
    // compared.
    ASSERT_EQ(ExibirGuias(*bound.arquivo, listas), TAbaGuias::GuiasTiss);
    EXPECT_EQ(Mostradas(listas.GuiasTiss, LayoutGuiasTiss()), c.rows);
  }
}

TEST(ListasGuias, RowsFollowTheLotesGuideListAndKeyOnTheGuidesElement) {
  const auto bound = Bind("tiss/v3_00_00/lote_cinco_tipos.xml");
  TListasGuias listas;
  ASSERT_EQ(ExibirGuias(*bound.arquivo, listas), TAbaGuias::GuiasTiss);
  // Row i belongs to guide i of the lot: Ordem counts from 1, and NodeId is that guide element's
  // node id, which GuiaPorNodeId later uses to find the element again.
  const auto guias = LoteGuiasDe(*bound.arquivo)->Guias();
  ASSERT_EQ(listas.GuiasTiss.size(), guias.size());
  std::vector<std::string> tipos;
  for (size_t i = 0; i < guias.size(); ++i) {
    EXPECT_EQ(listas.GuiasTiss[i].Ordem, static_cast<int>(i + 1));
    EXPECT_EQ(listas.GuiasTiss[i].NodeId, guias[i]->Node()->Id());
    tipos.push_back(listas.GuiasTiss[i].TipoGuia);
  }
  EXPECT_EQ(tipos, (std::vector<std::string>{"CONSULTA", "SP/SADT", "INTERNAÇÃO", "HONORÁRIOS", "ODONTOLOGIA"}));
}

TEST(ListasGuias, DateCellsKeepWhetherTheElementWasAbsentOrNotADate) {
  const auto bound = Bind("app/lote_sp_sadt_tres_guias_4_01_00.xml");
  TListasGuias listas;
  ExibirGuias(*bound.arquivo, listas);
  ASSERT_EQ(listas.GuiasTiss.size(), 3u);
  // A valid date keeps both its encoded value and its source text. An invalid one, like
  // "2023-04-31" (April has 30 days), keeps Data 0 and the text as written. An absent element
  // gives the default-constructed cell.
  const TDataCelula& valida = listas.GuiasTiss[0].AutorizacaoData;
  EXPECT_EQ(valida.Estado, TEstadoData::Valida);
  EXPECT_EQ(valida.Data, EncodeDate(2023, 4, 20));
  EXPECT_EQ(valida.Texto, "2023-04-20");
  EXPECT_EQ(listas.GuiasTiss[1].AutorizacaoData,
            (TDataCelula{TEstadoData::Invalida, 0, "2023-04-31"}));
  EXPECT_EQ(listas.GuiasTiss[1].AutorizacaoDataValidade, TDataCelula{});
  EXPECT_EQ(listas.GuiasTiss[2].AutorizacaoData, TDataCelula{});
  // The grid's column "Data Autorização" shows the text as written.
  EXPECT_STREQ(LayoutGuiasTiss().Colunas[7].Cabecalho, "Data Autorização");
  // Columns exclude the NodeId field, so column 7 shows field 8 (AutorizacaoData) and column 3
  // shows field 4 (ValorTotal).
  EXPECT_EQ(TextoColuna(listas.GuiasTiss[1], LayoutGuiasTiss(), 7), "2023-04-31");
  EXPECT_EQ(TextoColuna(listas.GuiasTiss[0], LayoutGuiasTiss(), 3), "1.234,50");
}

TEST(ListasGuias, TheAuthorisationBandIsHiddenOnlyForALoteOfConsultaGuidesAlone) {
  struct Case {
    const char* fixture;
    bool visible;
  } cases[] = {
      {"app/lote_consulta_sem_valor_3_05_00.xml", false},
      {"tiss/v4_01_00/lote_consulta.xml", false},
      {"tiss/v3_00_00/lote_cinco_tipos.xml", true},  // a consulta guide first, then the other kinds
      {"app/lote_sp_sadt_tres_guias_4_01_00.xml", true},
      {"tiss/v4_01_00/lote_honorarios.xml", true},
  };
  for (const auto& c : cases) {
    const auto bound = Bind(c.fixture);
    TListasGuias listas;
    // The flag starts opposite to the expected result, so the test only passes if ExibirGuias sets
    // it in both directions rather than leaving it as it was.
    listas.BandaAutorizacaoVisivel = !c.visible;
    ExibirGuias(*bound.arquivo, listas);
    EXPECT_EQ(listas.BandaAutorizacaoVisivel, c.visible) << c.fixture;
  }
}

TEST(ListasGuias, MonitoringGuidesAndTheirProceduresShowAsTheGridShowsThem) {
  struct Case {
    const char* fixture;
    std::vector<std::string> guias;        // Ordem to ValorTotalCoParticipacao
    std::vector<std::string> procedimentos;  // of every guide, Ordem to ValorCoParticipacao
  };
  // Monitoring rows run from Ordem to ValorTotalCoParticipacao. The procedures of all guides are
  // joined in guide order, each restarting its own Ordem at 1.
  const std::vector<Case> cases = {
      // 1.05.00 keeps sex, birth date and municipality flat in identBeneficiario.
      {"tiss/monitoramento/guias_1_05_00.xml",
       {"1\t1\tINCLUSÃO\t1\tPORTAL\t1234567\t1\t12345678000199\t12.345.678/0001-99\t355030\t898001234567890\t1\t"
        "MASCULINO\t17/05/1980\t355030\tPLANO1\t2\tSP/SADT\t1\tREDE CONTRATADA, REFERENCIADA OU CREDENCIADA\tP-1\t"
        "OP-1\t00000000000000000000\t05/01/2023\t20/01/2023\t\t25/01/2023\t\t\t\t\t04\t\t\t0\t0\t150,50\t150,50\t"
        "140,00\t0,00\t0,00\t0,00\t0,00\t0,00\t10,50\t140,00\t0,00\t0,00\t12,25",
        "2\t1\tINCLUSÃO\t2\tUPLOAD\t9999999\t2\t12345678909\t123.456.789-09\t330455\t\t3\tFEMININO\t01/12/1975\t"
        "330455\tPLANO2\t1\tCONSULTA\t1\tREDE CONTRATADA, REFERENCIADA OU CREDENCIADA\tP-2\tOP-2\t"
        "00000000000000000000\t06/01/2023\t21/01/2023\t\t26/01/2023\t\t\t\t\t\t\t\t0\t0\t80,00\t80,00\t80,00\t0,00\t"
        "0,00\t0,00\t0,00\t0,00\t0,00\t80,00\t0,00\t0,00\t0,00"},
       {"1\t22\t\t10101012\t\t\t\t1,0000\t150,50\t1,0000\t140,00\t0,00\t12,25",
        "1\t98\t071\t\t11\t\tO\t1,0000\t80,00\t1,0000\t80,00\t0,00\t0,00"}},
      // Sent on paper, a CPF, no service nor payment date, a processing date that is no date, no
      // co-payment in this version; the second guide has its card-less data in their own element.
      {"app/monitoramento_datas_3_02_00.xml",
       {"1\t1\tINCLUSÃO\t4\t\t1234567\t2\t12345678909\t123.456.789-09\t355030\t898001234567890\t\t\t\t\tPLANO1\t2\t"
        "SP/SADT\t1\tREDE CONTRATADA, REFERENCIADA OU CREDENCIADA\tP-1\tOP-1\t00000000000000000000\t\t20/01/2023\t\t"
        "2023-02-30\t\t\t\t\t\t\t\t2\t1\t80,00\t80,00\t80,00\t0,00\t0,00\t0,00\t0,00\t0,00\t0,00\t80,00\t0,00\t0,00\t",
        "2\t1\tINCLUSÃO\t\t\t1234567\t1\t12345678000199\t12.345.678/0001-99\t355030\t\t3\tFEMININO\t01/12/1975\t"
        "330455\tPLANO1\t2\tSP/SADT\t1\tREDE CONTRATADA, REFERENCIADA OU CREDENCIADA\tP-2\tOP-2\t"
        "00000000000000000000\t05/01/2023\t20/01/2023\t30/01/2023\t25/01/2023\t\t\t\t\t\t\t\t0\t0\t80,00\t80,00\t"
        "80,00\t0,00\t0,00\t0,00\t0,00\t0,00\t0,00\t80,00\t0,00\t0,00\t"},
       {"1\t22\t\t10101012\t\t\t\t1,0000\t80,00\t1,0000\t80,00\t0,00\t0,00",
        "2\t98\t071\t\t\tAS\t\t0,0000\t1.234,50\t0,5000\t0,00\t0,00\t0,00",
        "1\t22\t\t10101012\t\t\t\t1,0000\t80,00\t1,0000\t80,00\t0,00\t0,00"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    const auto bound = Bind(c.fixture);
    TListasGuias listas;
    // Monitoring files choose the second tab and fill GuiasMonitoramento instead of GuiasTiss.
    ASSERT_EQ(ExibirGuias(*bound.arquivo, listas), TAbaGuias::GuiasMonitoramento);
    EXPECT_EQ(Mostradas(listas.GuiasMonitoramento, LayoutGuiasMonitoramento()), c.guias);
    std::vector<std::string> procedimentos;
    for (const auto& guia : listas.GuiasMonitoramento) {
      // Every procedure row carries its guide's NodeId, so a selected procedure maps back to the
      // guide element.
      for (const auto& procedimento : guia.Procedimentos) EXPECT_EQ(procedimento.NodeId, guia.NodeId);
      for (auto& linha : Mostradas(guia.Procedimentos, LayoutProcedimentosMonitoramento()))
        procedimentos.push_back(linha);
    }
    EXPECT_EQ(procedimentos, c.procedimentos);
  }
}

TEST(ListasGuias, MonitoringDatesKeepWhyTheyAreEmpty) {
  const auto bound = Bind("app/monitoramento_datas_3_02_00.xml");
  TListasGuias listas;
  ExibirGuias(*bound.arquivo, listas);
  ASSERT_EQ(listas.GuiasMonitoramento.size(), 2u);
  const auto& guia = listas.GuiasMonitoramento[0];
  // An absent date keeps its Ausente state, which the grid shows as an empty cell.
  EXPECT_EQ(guia.DataRealizacao.Estado, TEstadoData::Ausente);  // never the zero date
  EXPECT_EQ(guia.DataPagamento.Estado, TEstadoData::Ausente);
  EXPECT_EQ(guia.DataProcessamentoGuia, (TDataCelula{TEstadoData::Invalida, 0, "2023-02-30"}));
  // The co-payment total stays unset for this version, which is why the 3.02.00 guide rows end in
  // an empty cell while the 1.05.00 row ends in "12,25".
  EXPECT_FALSE(guia.ValorTotalCoParticipacao.has_value());
  EXPECT_EQ(listas.GuiasMonitoramento[1].DataPagamento.Data, EncodeDate(2023, 1, 30));
}

// The reads of the lists, the claim-form menu and the row look-up create no element in any fixture.
TEST(ListasGuias, FillingTheListsLeavesTheDocumentAsItWas) {
  // This counts the fixtures that produced a tab. It must exceed 40, so the check cannot pass just
  // because every file was skipped.
  int listed = 0;
  for (const char* folder : {"tiss", "app", "validation"}) {
    for (const auto& path : test::FixtureFiles(folder)) {
      SCOPED_TRACE(path);
      test::BoundFile bound;
      try {
        // Each fixture is read through ReadAnsiFile and bound from its text; files that throw here
        // are skipped.
        bound = test::BindText(vexo::xml::ReadAnsiFile(path));
      } catch (const std::exception&) {
        continue;  // files the factory refuses have no lists
      }
      // The element list and the serialised text are snapshotted first. Both must match after
      // ExibirGuias, the menu update and a look-up of every row's NodeId.
      const auto before = test::Elements(bound.Document());
      const std::string written = bound.Written();
      TListasGuias listas;
      if (ExibirGuias(*bound.arquivo, listas) != TAbaGuias::Nenhuma) ++listed;
      AtualizarMenuFormularios(*bound.arquivo);
      for (const auto& linha : listas.GuiasTiss) GuiaPorNodeId(*bound.arquivo, linha.NodeId);
      EXPECT_EQ(test::Changes(before, test::Elements(bound.Document())), std::vector<std::string>{});
      EXPECT_EQ(bound.Written(), written);
    }
  }
  EXPECT_GT(listed, 40);
}

TEST(ListasGuias, FilesWithoutGuidesShowNoTabAndKeepTheTables) {
  // A lot whose guiasTISS element is empty.
  const std::string semGuias =
      "<ans:mensagemTISS xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\"><ans:cabecalho>"
      "<ans:identificacaoTransacao><ans:tipoTransacao>ENVIO_LOTE_GUIAS</ans:tipoTransacao>"
      "</ans:identificacaoTransacao><ans:Padrao>4.01.00</ans:Padrao></ans:cabecalho><ans:prestadorParaOperadora>"
      "<ans:loteGuias><ans:numeroLote>1</ans:numeroLote><ans:guiasTISS/></ans:loteGuias>"
      "</ans:prestadorParaOperadora></ans:mensagemTISS>";
  struct Case {
    const char* what;
    test::BoundFile bound;
  };
  const std::vector<Case> cases = {
      {"empty lote", BindText(semGuias)},
      {"quality monitoring", Bind("tiss/monitoramento/smoke/qualidade_3_03_03.xml")},
      {"another transaction", Bind("tiss/verifica_elegibilidade_4_01_00.xml")},
  };
  for (const auto& c : cases) {
    TListasGuias listas;
    // The lists are pre-filled with 2 and 3 rows; when no tab applies, ExibirGuias leaves them as
    // they were instead of clearing them.
    listas.GuiasTiss.resize(2);
    listas.GuiasMonitoramento.resize(3);
    EXPECT_EQ(ExibirGuias(*c.bound.arquivo, listas), TAbaGuias::Nenhuma) << c.what;
    EXPECT_EQ(listas.GuiasTiss.size(), 2u) << c.what;
    EXPECT_EQ(listas.GuiasMonitoramento.size(), 3u) << c.what;
  }
}

TEST(ListasGuias, LayoutsGiveFieldsColumnsAndBandsInTheGridsOrder) {
  const TLayoutLista& tiss = LayoutGuiasTiss();
  std::vector<std::string> nomes;
  for (const auto& campo : tiss.Campos) nomes.push_back(campo.Nome);
  EXPECT_EQ(nomes, (std::vector<std::string>{"NodeId", "Ordem", "TipoGuia", "NumeroGuiaPrestador", "ValorTotal",
                                             "BeneficiarioNumeroCarteira", "BeneficiarioNome",
                                             "AutorizacaoNumeroGuiaOperadora", "AutorizacaoData", "AutorizacaoSenha",
                                             "AutorizacaoDataValidade"}));
  EXPECT_STREQ(tiss.Campos[gtNumeroGuiaPrestador].Rotulo, "Número da Guia");
  EXPECT_EQ(tiss.Campos[gtNumeroGuiaPrestador].Tamanho, 20);
  EXPECT_EQ(tiss.Campos[gtTipoGuia].Alinhamento, TAlinhamento::Centro);
  EXPECT_STREQ(tiss.Campos[gtValorTotal].Formato, "#,0.00");
  EXPECT_STREQ(tiss.Bandas[kBandaAutorizacao].Titulo, "DADOS DA AUTORIZAÇÃO");

  for (const TLayoutLista* layout : {&LayoutGuiasTiss(), &LayoutGuiasMonitoramento()}) {
    // The bands cover every column once, in order; no column shows the key.
    int next = 0;
    for (const auto& banda : layout->Bandas) {
      EXPECT_EQ(banda.PrimeiraColuna, next) << banda.Titulo;
      next += banda.Colunas;
    }
    EXPECT_EQ(next, static_cast<int>(layout->Colunas.size()));
    for (const auto& coluna : layout->Colunas) EXPECT_NE(coluna.Campo, layout->CampoChave);
  }
  const TLayoutLista& monitoramento = LayoutGuiasMonitoramento();
  // Column 16 has both a short header and an alternative one, and BandaDaColuna finds the band
  // that holds it.
  EXPECT_EQ(monitoramento.Bandas.size(), 8u);
  EXPECT_STREQ(monitoramento.Colunas[16].Cabecalho, "Realização");
  EXPECT_STREQ(monitoramento.Colunas[16].CabecalhoAlternativo, "Data de Realização");
  EXPECT_STREQ(monitoramento.Bandas[monitoramento.BandaDaColuna(16)].Titulo, "DATAS DOS EVENTOS");
  EXPECT_EQ(monitoramento.IndiceCampo("GuiaOrigemEventoDescricao"), gmGuiaOrigemEventoDescricao);
  EXPECT_EQ(monitoramento.Campos[gmGuiaOrigemEventoDescricao].Tamanho, 45);
}

TEST(ListasGuias, CellTextsUseTheFieldsBrazilianFormats) {
  const TCampoLista moeda{"V", TTipoCampo::Numero, 0, "V", TAlinhamento::Direita, "#,0.00"};
  const TCampoLista quantidade{"Q", TTipoCampo::Numero, 0, "Q", TAlinhamento::Direita, "#,0.0000"};
  const TCampoLista contagem{"C", TTipoCampo::Inteiro, 0, "C", TAlinhamento::Direita, "#,0"};
  const TCampoLista inteiro{"I", TTipoCampo::Inteiro, 0, "I", TAlinhamento::Direita, ""};
  const TCampoLista data{"D", TTipoCampo::Data, 0, "D", TAlinhamento::Centro, ""};
  struct Case {
    TCelula celula;
    const TCampoLista& campo;
    std::string texto;
  };
  // "#,0.00" groups thousands with '.' and uses ',' for decimals, and -0.004 rounds to "0,00" with
  // no sign. An empty cell prints "". "#,0" groups an integer while an empty format prints it
  // plain. A valid date prints as dd/mm/yyyy, an invalid one as its text, and a string cell prints
  // as is even under a date field.
  const std::vector<Case> cases = {
      {1234.5, moeda, "1.234,50"},
      {-0.004, moeda, "0,00"},
      {std::monostate{}, moeda, ""},
      {1.5, quantidade, "1,5000"},
      {int64_t{12345}, contagem, "12.345"},
      {int64_t{12345}, inteiro, "12345"},
      {TDataCelula{}, data, ""},
      {TDataCelula{TEstadoData::Valida, EncodeDate(2024, 2, 29), "2024-02-29"}, data, "29/02/2024"},
      {TDataCelula{TEstadoData::Invalida, 0, "amanhã"}, data, "amanhã"},
      {std::string("SP/SADT"), data, "SP/SADT"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextoCelula(c.celula, c.campo), c.texto) << c.texto;
}

}  // namespace
}  // namespace quelvar
