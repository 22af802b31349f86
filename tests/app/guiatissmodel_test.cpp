/*
 * Tests TGuiaTissModel, which reads a bound guide's editable fields into TValoresGuiaTiss with Ler
 * and writes them back with Gravar. Each test binds a fixture, takes one guide of its lote by
 * index, and then either compares the values read or diffs the document's element lines before and
 * after saving, so that a save must touch exactly the expected elements. The file version and the
 * guide's kind decide which dialog groups and items are visible. The text produced by
 * ConcluirEdicaoGuia is bound again to show that the new values survive a round trip.
 */
#include "app/core/guiatissmodel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/core/comandosguias.h"
#include "app/core/listasguias.h"
#include "guias_fixture.h"

namespace quelvar {
namespace {

using test::Bind;
using vexo::xml::EncodeDate;

// LoteGuiasDe's result is dereferenced without a check, so the fixture must hold a lote; at()
// throws for an index past the last guide.
std::shared_ptr<vexo::tiss::IGuiaTiss> GuiaDe(const test::BoundFile& bound, size_t index) {
  return LoteGuiasDe(*bound.arquivo)->Guias().at(index);
}

// A change line from the guide element on ("+ guiaSP-SADT[3]/senha[1]=X").
std::vector<std::string> ChangesFromTheGuide(const std::vector<std::string>& changes) {
  // For each line, the part from "/guiasTISS[" up to the guide element is dropped, while the
  // leading "+ " or "- " is kept. For example, "+ .../guiasTISS[1]/guiaSP-SADT[3]/senha[1]=X"
  // becomes "+ guiaSP-SADT[3]/senha[1]=X". Lines without that segment pass through unchanged.
  std::vector<std::string> out;
  for (const auto& line : changes) {
    const size_t lista = line.find("/guiasTISS[");
    const size_t guia = lista == std::string::npos ? std::string::npos : line.find('/', lista + 1);
    out.push_back(guia == std::string::npos ? line : line.substr(0, 2) + line.substr(guia + 1));
  }
  return out;
}

TEST(GuiaTissModel, KindAndVersionDecideTheGroupsAndTheNameItem) {
  // Each row says whether the authorisation group, the care group and the name item show. Going by
  // the rows, the name shows only in the 3.x files, and the care group only in the 4.01.00
  // consulta and SP/SADT guides.
  struct Case {
    const char* fixture;
    bool autorizacao, atendimento, nome;
  } cases[] = {
      {"app/lote_consulta_sem_valor_3_05_00.xml", false, false, true},
      {"tiss/v3_05_00/lote_honorarios.xml", true, false, true},
      {"tiss/v3_04_00/lote_sp_sadt.xml", true, false, true},
      {"tiss/v3_00_00/guia_odonto.xml", true, false, true},
      {"tiss/v4_01_00/lote_consulta.xml", false, true, false},
      {"app/lote_sp_sadt_tres_guias_4_01_00.xml", true, true, false},
      {"tiss/v4_01_00/lote_resumo_internacao.xml", true, false, false},
      {"tiss/v4_01_00/lote_honorarios.xml", true, false, false},
      {"tiss/v4_01_00/lote_odonto.xml", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    const auto bound = Bind(c.fixture);
    // The model is built from the file's version and the first guide. The guide and beneficiary
    // groups show for every kind; Senha follows the authorisation group and RegimeAtendimento the
    // care group.
    const TGuiaTissModel model(bound.arquivo->Versao(), GuiaDe(bound, 0));
    EXPECT_TRUE(model.GrupoVisivel(TGrupoDialogo::DadosGuia));
    EXPECT_TRUE(model.GrupoVisivel(TGrupoDialogo::DadosBeneficiario));
    EXPECT_EQ(model.GrupoVisivel(TGrupoDialogo::DadosAutorizacao), c.autorizacao);
    EXPECT_EQ(model.GrupoVisivel(TGrupoDialogo::DadosAtendimento), c.atendimento);
    EXPECT_EQ(model.ItemVisivel(TCampoDialogoGuia::Nome), c.nome);
    EXPECT_EQ(model.ItemVisivel(TCampoDialogoGuia::Senha), c.autorizacao);
    EXPECT_EQ(model.ItemVisivel(TCampoDialogoGuia::RegimeAtendimento), c.atendimento);
  }
}

TEST(GuiaTissModel, TheDialogsGroupsAndItemsComeInTheirOrder) {
  // Groups and their items are flattened into one list with bracketed titles, so a single
  // comparison covers both order and text.
  std::vector<std::string> rotulos;
  for (const auto& grupo : TGuiaTissModel::Grupos()) {
    rotulos.push_back(std::string("[") + grupo.Titulo + "]");
    for (const auto& item : grupo.Itens) rotulos.push_back(item.Rotulo);
  }
  EXPECT_EQ(rotulos, (std::vector<std::string>{"[Dados da Guia]", "Número da Guia:", "[Dados do Benefiário]",
                                               "Número da Carteira:", "Nome:", "[Dados da Autorização]",
                                               "Número Guia Operadora:", "Data Autorização:", "Senha:",
                                               "Validade Senha:", "[Dados do Atendimento]",
                                               "Regime de Atendimento:"}));
  // Grupos()[1].Itens[1] is "Nome:" (at most 70 characters), and Grupos()[2].Itens[1] is "Data
  // Autorização:", a date item.
  EXPECT_EQ(TGuiaTissModel::Grupos()[1].Itens[1].TamanhoMaximo, 70);
  EXPECT_EQ(TGuiaTissModel::Grupos()[2].Itens[1].Tipo, TTipoItemDialogo::Data);
  // Indices are zero-based: entry 2 is code "03" and entry 4 is code "05".
  EXPECT_STREQ(TGuiaTissModel::ItensRegimeAtendimento()[2], "03 - Internação");
  EXPECT_STREQ(TGuiaTissModel::ItensRegimeAtendimento()[4], "05 - Telessaúde");
}

TEST(GuiaTissModel, ReadsWhatTheGuideHolds) {
  const auto bound = Bind("app/lote_sp_sadt_tres_guias_4_01_00.xml");
  TGuiaTissModel primeira(bound.arquivo->Versao(), GuiaDe(bound, 0));
  TValoresGuiaTiss esperado;
  esperado.NumeroGuia = "S-1";
  esperado.NumeroCarteira = "0402";
  esperado.NumeroGuiaOperadora = "OP-1";
  esperado.DataAutorizacao = EncodeDate(2023, 4, 20);
  esperado.Senha = "SENHA1";
  esperado.ValidadeSenha = EncodeDate(2023, 5, 20);
  // RegimeAtendimento is the index into ItensRegimeAtendimento, so code "03" reads as 2.
  esperado.RegimeAtendimento = 2;  // "03"
  EXPECT_EQ(primeira.Ler(), esperado);

  // A date that is not one leaves its edit empty; the model keeps what the file wrote.
  TGuiaTissModel segunda(bound.arquivo->Versao(), GuiaDe(bound, 1));
  // The second guide's date "2023-04-31" is no calendar date. Ler leaves DataAutorizacao empty,
  // while DataAutorizacaoLida keeps the raw text with state Invalida.
  const TValoresGuiaTiss lidos = segunda.Ler();
  EXPECT_EQ(lidos.NumeroGuiaOperadora, "OP-2");
  EXPECT_FALSE(lidos.DataAutorizacao.has_value());
  EXPECT_EQ(segunda.DataAutorizacaoLida().Estado, TEstadoData::Invalida);
  EXPECT_EQ(segunda.DataAutorizacaoLida().Texto, "2023-04-31");
  EXPECT_EQ(lidos.Senha, "");

  // Before 4.00.00 the name is read; the adapters of a flat authorisation are read too.
  const auto honorarios = Bind("tiss/v3_05_00/lote_honorarios.xml");
  // In this 3.05.00 honorarios guide the password is a direct child of the guide element. A guide
  // without care data reads RegimeAtendimento as -1.
  TGuiaTissModel terceira(honorarios.arquivo->Versao(), GuiaDe(honorarios, 0));
  const TValoresGuiaTiss h = terceira.Ler();
  EXPECT_EQ(h.Nome, "MARIA DA SILVA");
  EXPECT_EQ(h.Senha, "S3NH4");
  EXPECT_EQ(h.RegimeAtendimento, -1);
}

TEST(GuiaTissModel, SavingChangesExactlyTheEditedElements) {
  struct Case {
    const char* what;
    const char* fixture;
    size_t guia;
    // edit changes the values that were read; changes lists the expected diff lines, cut back to
    // start at the guide.
    std::function<void(TValoresGuiaTiss&)> edit;
    std::vector<std::string> changes;
  };
  const std::vector<Case> cases = {
      {"number", "app/lote_sp_sadt_tres_guias_4_01_00.xml", 0, [](TValoresGuiaTiss& v) { v.NumeroGuia = "S-9"; },
       {"- guiaSP-SADT[1]/cabecalhoGuia[1]/numeroGuiaPrestador[1]=S-1",
        "+ guiaSP-SADT[1]/cabecalhoGuia[1]/numeroGuiaPrestador[1]=S-9"}},
      {"regime", "app/lote_sp_sadt_tres_guias_4_01_00.xml", 0, [](TValoresGuiaTiss& v) { v.RegimeAtendimento = 0; },
       {"- guiaSP-SADT[1]/dadosAtendimento[1]/regimeAtendimento[1]=03",
        "+ guiaSP-SADT[1]/dadosAtendimento[1]/regimeAtendimento[1]=01"}},
      {"cleared password and date", "app/lote_sp_sadt_tres_guias_4_01_00.xml", 0,
       [](TValoresGuiaTiss& v) {
         // Clearing these three fields on the first guide is expected to give an empty diff, so
         // the existing elements stay as they were.
         v.Senha.clear();
         v.DataAutorizacao.reset();
         v.NumeroGuiaOperadora.clear();
       },
       {}},
      {"card beside a date that is no date", "app/lote_sp_sadt_tres_guias_4_01_00.xml", 1,
       [](TValoresGuiaTiss& v) { v.NumeroCarteira = "0999"; },
       {"- guiaSP-SADT[2]/dadosBeneficiario[1]/numeroCarteira[1]=0402",
        "+ guiaSP-SADT[2]/dadosBeneficiario[1]/numeroCarteira[1]=0999"}},
      {"authorisation the guide lacks", "app/lote_sp_sadt_tres_guias_4_01_00.xml", 2,
       [](TValoresGuiaTiss& v) {
         // The third guide has no dadosAutorizacao. Saving must add the group once, then its three
         // children, each as one "+" line.
         v.NumeroGuiaOperadora = "OP-3";
         v.DataAutorizacao = EncodeDate(2023, 6, 1);
         v.Senha = "X";
       },
       {"+ guiaSP-SADT[3]/dadosAutorizacao[1]", "+ guiaSP-SADT[3]/dadosAutorizacao[1]/numeroGuiaOperadora[1]=OP-3",
        "+ guiaSP-SADT[3]/dadosAutorizacao[1]/dataAutorizacao[1]=2023-06-01",
        "+ guiaSP-SADT[3]/dadosAutorizacao[1]/senha[1]=X"}},
      {"regime of a guide without care data", "app/lote_sp_sadt_tres_guias_4_01_00.xml", 2,
       [](TValoresGuiaTiss& v) { v.RegimeAtendimento = 4; },
       {"+ guiaSP-SADT[3]/dadosAtendimento[1]", "+ guiaSP-SADT[3]/dadosAtendimento[1]/regimeAtendimento[1]=05"}},
      {"name before 4.00.00", "app/lote_consulta_sem_valor_3_05_00.xml", 0,
       [](TValoresGuiaTiss& v) { v.Nome = "CARLOS R. REIS"; },
       {"- guiaConsulta[1]/dadosBeneficiario[1]/nomeBeneficiario[1]=CARLOS REIS",
        "+ guiaConsulta[1]/dadosBeneficiario[1]/nomeBeneficiario[1]=CARLOS R. REIS"}},
      {"name from 4.00.00 on is never written", "tiss/v4_01_00/lote_consulta.xml", 0,
       [](TValoresGuiaTiss& v) { v.Nome = "IGNORADO"; }, {}},
      {"password flat in the guide", "tiss/v3_05_00/lote_honorarios.xml", 0,
       [](TValoresGuiaTiss& v) { v.Senha = "NOVA"; },
       {"- guiaHonorarios[1]/senha[1]=S3NH4", "+ guiaHonorarios[1]/senha[1]=NOVA"}},
      {"number of a guide without header", "app/lote_guias_ocas_4_01_00.xml", 0,
       [](TValoresGuiaTiss& v) { v.NumeroGuia = "C-9"; },
       {"+ guiaConsulta[1]/cabecalhoConsulta[1]", "+ guiaConsulta[1]/cabecalhoConsulta[1]/numeroGuiaPrestador[1]=C-9"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto bound = Bind(c.fixture);
    TGuiaTissModel model(bound.arquivo->Versao(), GuiaDe(bound, c.guia));
    TValoresGuiaTiss valores = model.Ler();
    // The snapshot is taken after Ler, so anything reading created is not counted here; the
    // all-fixtures test covers that.
    const auto before = test::Elements(bound.Document());
    c.edit(valores);
    model.Gravar(valores);
    // Changes lists removals before additions, so a changed value shows as its "-" line followed
    // by its "+" line.
    EXPECT_EQ(ChangesFromTheGuide(test::Changes(before, test::Elements(bound.Document()))), c.changes);
  }
}

TEST(GuiaTissModel, AnElementCreatedBySavingTakesItsSchemaPosition) {
  const auto bound = Bind("app/lote_sp_sadt_tres_guias_4_01_00.xml");
  const auto guia = GuiaDe(bound, 2);
  TGuiaTissModel model(bound.arquivo->Versao(), guia);
  TValoresGuiaTiss valores = model.Ler();
  // The fields are set validity first, yet the group must land between cabecalhoGuia and
  // dadosBeneficiario, with senha before dataValidadeSenha.
  valores.ValidadeSenha = EncodeDate(2023, 7, 1);
  valores.Senha = "X";
  model.Gravar(valores);
  std::vector<std::string> filhos;
  const auto& kids = guia->Node()->ChildNodes();
  // Only the first three tag children are collected; other node kinds are skipped.
  for (int i = 0; i < kids.Count() && filhos.size() < 3; ++i)
    if (kids[i]->IsTagNode()) filhos.push_back(kids[i]->LocalName());
  EXPECT_EQ(filhos, (std::vector<std::string>{"cabecalhoGuia", "dadosAutorizacao", "dadosBeneficiario"}));
  std::vector<std::string> autorizacao;
  const auto dados = std::dynamic_pointer_cast<vexo::tiss::IGuiaSpSadt>(guia)->DadosAutorizacao();
  for (const auto& kid : dados->Node()->ChildNodes())
    if (kid->IsTagNode()) autorizacao.push_back(kid->LocalName() + "=" + kid->Text());
  EXPECT_EQ(autorizacao, (std::vector<std::string>{"senha=X", "dataValidadeSenha=2023-07-01"}));
}

TEST(GuiaTissModel, TheEditedTextBindsAgainWithTheNewValues) {
  const auto bound = Bind("app/lote_sp_sadt_tres_guias_4_01_00.xml");
  TGuiaTissModel model(bound.arquivo->Versao(), GuiaDe(bound, 1));
  TValoresGuiaTiss valores = model.Ler();
  valores.NumeroGuia = "S-20";
  valores.DataAutorizacao = EncodeDate(2023, 4, 30);
  model.Gravar(valores);
  // ConcluirEdicaoGuia must return the document's text exactly as written after the save.
  const std::string texto = ConcluirEdicaoGuia(model);
  EXPECT_EQ(texto, bound.Written());

  // Binding that text again must show the new number and the valid date 2023-04-30 (replacing the
  // unreadable 2023-04-31) as "30/04/2023", while the untouched first guide keeps "S-1".
  const auto again = test::BindText(texto);
  TListasGuias listas;
  ASSERT_EQ(ExibirGuias(*again.arquivo, listas), TAbaGuias::GuiasTiss);
  ASSERT_EQ(listas.GuiasTiss.size(), 3u);
  EXPECT_EQ(listas.GuiasTiss[1].NumeroGuiaPrestador, "S-20");
  EXPECT_EQ(listas.GuiasTiss[1].AutorizacaoData.Exibicao(), "30/04/2023");
  EXPECT_EQ(listas.GuiasTiss[0].NumeroGuiaPrestador, "S-1");
}

// Opening the dialog on any guide of any fixture creates nothing, and saving what it read changes nothing.
TEST(GuiaTissModel, ReadingCreatesNothingAndSavingWhatWasReadChangesNothing) {
  int guias = 0;
  for (const char* folder : {"tiss", "app", "validation"}) {
    for (const auto& path : test::FixtureFiles(folder)) {
      SCOPED_TRACE(path);
      test::BoundFile bound;
      // Fixtures that fail to bind are skipped, and so are files without a guide lote.
      try {
        bound = test::BindText(vexo::xml::ReadAnsiFile(path));
      } catch (const std::exception&) {
        continue;
      }
      const auto lote = LoteGuiasDe(*bound.arquivo);
      if (!lote) continue;
      // The snapshot precedes every model on the file, so an element created by Ler or by Gravar
      // on any guide shows as a "+" line.
      const auto before = test::Elements(bound.Document());
      for (const auto& guia : lote->Guias()) {
        TGuiaTissModel model(bound.arquivo->Versao(), guia);
        model.Gravar(model.Ler());
        ++guias;
      }
      EXPECT_EQ(test::Changes(before, test::Elements(bound.Document())), std::vector<std::string>{});
    }
  }
  // More than 50 guides must have been exercised, so the loops cannot pass by skipping every
  // fixture.
  EXPECT_GT(guias, 50);
}

}  // namespace
}  // namespace quelvar
