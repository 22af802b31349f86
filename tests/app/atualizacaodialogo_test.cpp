/*
 * Tests the update dialog's page states and how the main window acts on a check result. Resultado
 * builds check results by hand, so no fetch is needed. The dialog is driven through calls such as
 * BaixarInstalar, Progresso, FalhaDownload, Verificando and Verificado, and Estado is checked
 * after each one. Usage events sent by the dialog and by AoVerificarAtualizacao are read back by
 * their Subtipo from the requests the fixture recorded.
 */
#include "app/core/atualizacaodialogo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "web_fixture.h"

namespace quelvar {
namespace {

class UpdateDialog : public test::WebTest {
protected:
  // A failed result carries only the connection error text. Otherwise it holds one version: either
  // 2.7.0, with a link and the given mandatory flag, or the 0.0.0 entry that the changelog reader
  // gives when nothing is newer.
  static TVerificacaoPtr Resultado(bool nova, bool mandatory, bool falhou = false) {
    auto r = std::make_shared<TVerificacaoAtualizacao>();
    r->NovaVersao = nova;
    r->Mandatory = mandatory;
    r->Falhou = falhou;
    if (falhou) {
      r->ErrorText = "Erro ao estabelecer conexão com o servidor de atualizações.";
    } else {
      r->Versoes = {nova ? RVersion{"2.7.0", "10/05/2024", "A|B", "https://site.test/a.bin", mandatory}
                         : RVersion{"0.0.0", "", "", "", false}};
    }
    return r;
  }
  // Waits for background sending to finish before reading the requests. The subtypes are sorted so
  // comparisons do not depend on send order. The list grows over the whole test, so callers must
  // take away what was seen before.
  std::vector<std::string> SubTypes() {
    WaitIdle();
    std::vector<std::string> subtypes;
    for (const auto& sent : http_.Requests()) subtypes.push_back(nlohmann::json::parse(sent.request.Body)["Subtipo"]);
    std::sort(subtypes.begin(), subtypes.end());
    return subtypes;
  }
};

// Progress drives the pages. 0 moves from Carregando to Baixando, -1 turns the marquee on, a real
// percentage turns it off, and 100 goes to Concluido with the saved path in the second line.
// Starting the download sends one BAIXAR/INSTALAR event.
TEST_F(UpdateDialog, OpensOnTheNewVersionAndGoesThroughTheDownloadToTheSavedFile) {
  TAtualizacaoDialogo dialogo(Resultado(true, false), "/home/u/.local/share/BrevinorTISS/QuelvarTISS/atualizador.exe",
                              "2.5.0");
  EXPECT_EQ(dialogo.Estado().Pagina, TPaginaAtualizacao::NovaVersao);
  EXPECT_EQ(dialogo.Estado().Headline, "A versão 2.7.0 está agora disponível (você tem a versão 2.5.0).");
  EXPECT_EQ(dialogo.Estado().Notas, (std::vector<std::string>{"Versão 2.7.0 lançada em 10/05/2024:", "   A;", "   B."}));
  EXPECT_TRUE(dialogo.Estado().LembrarVisivel);
  EXPECT_FALSE(dialogo.PerguntarAoFechar());
  EXPECT_EQ(dialogo.LinkDownload(), "https://site.test/a.bin");

  dialogo.BaixarInstalar();
  EXPECT_EQ(dialogo.Estado().Pagina, TPaginaAtualizacao::Carregando);
  dialogo.Progresso(0);
  EXPECT_EQ(dialogo.Estado().Pagina, TPaginaAtualizacao::Baixando);
  dialogo.Progresso(-1);
  EXPECT_TRUE(dialogo.Estado().Marquee);
  dialogo.Progresso(40);
  EXPECT_FALSE(dialogo.Estado().Marquee);
  EXPECT_EQ(dialogo.Estado().Progresso, 40);
  dialogo.Recebidos("8,00 KB / 20,00 KB");
  dialogo.Taxa("8,00 KB/s");
  EXPECT_EQ(dialogo.Estado().Recebidos, "8,00 KB / 20,00 KB");
  dialogo.Progresso(100);
  EXPECT_EQ(dialogo.Estado().Pagina, TPaginaAtualizacao::Concluido);
  EXPECT_EQ(dialogo.Estado().Titulo, "Download concluído!");
  EXPECT_EQ(dialogo.Estado().Segundo,
            "O arquivo foi salvo em /home/u/.local/share/BrevinorTISS/QuelvarTISS/atualizador.exe.");
  EXPECT_TRUE(dialogo.Estado().AbrirPastaVisivel);
  EXPECT_EQ(SubTypes(), (std::vector<std::string>{"BAIXAR/INSTALAR"}));
}

// A mandatory version removes the remind-later choice, and closing then asks first.
TEST_F(UpdateDialog, AMandatoryVersionHidesRememberLaterAndAsksOnClosing) {
  TAtualizacaoDialogo dialogo(Resultado(true, true), "f", "2.5.0");
  EXPECT_FALSE(dialogo.Estado().LembrarVisivel);
  EXPECT_TRUE(dialogo.PerguntarAoFechar());
}

// The dialog can be retried from any outcome. A download failure shows its text on the Erro page,
// and a failed re-check does the same. An up-to-date result reports the current version without
// the open-folder button. A new mandatory version returns to NovaVersao with its closing rules.
TEST_F(UpdateDialog, RetryingLeadsToErrorNewVersionOrUpToDate) {
  TAtualizacaoDialogo dialogo(Resultado(true, false), "f", "2.5.0");
  dialogo.FalhaDownload("Erro ao baixar a atualização.\r\nCódigo: 404\r\nErro: Not Found");
  EXPECT_EQ(dialogo.Estado().Pagina, TPaginaAtualizacao::Erro);
  EXPECT_EQ(dialogo.Estado().Segundo, "Erro ao baixar a atualização.\r\nCódigo: 404\r\nErro: Not Found");

  dialogo.Verificando();
  EXPECT_EQ(dialogo.Estado().Pagina, TPaginaAtualizacao::Carregando);
  dialogo.Verificado(Resultado(false, false, true));
  EXPECT_EQ(dialogo.Estado().Pagina, TPaginaAtualizacao::Erro);
  EXPECT_EQ(dialogo.Estado().Segundo, "Erro ao estabelecer conexão com o servidor de atualizações.");

  dialogo.Verificado(Resultado(false, false));
  EXPECT_EQ(dialogo.Estado().Pagina, TPaginaAtualizacao::Concluido);
  EXPECT_EQ(dialogo.Estado().Titulo, "O Quelvar TISS está atualizado.");
  EXPECT_EQ(dialogo.Estado().Segundo, "Versão 2.5.0 é a mais recente disponível.");
  EXPECT_FALSE(dialogo.Estado().AbrirPastaVisivel);

  dialogo.Verificado(Resultado(true, true));
  EXPECT_EQ(dialogo.Estado().Pagina, TPaginaAtualizacao::NovaVersao);
  EXPECT_FALSE(dialogo.Estado().LembrarVisivel);
  EXPECT_TRUE(dialogo.PerguntarAoFechar());
}

// Each row pairs how a check started with the action expected and the events that check newly
// sent. An automatic check notifies only on a new version and stays silent otherwise, even on
// failure. A manual one adds VERIFICAR SE HA ATUALIZACOES, plus the up-to-date event when nothing
// is newer.
TEST_F(UpdateDialog, TheMainWindowActsOnACheckAsItStartedIt) {
  struct Case {
    bool manual;
    TVerificacaoPtr result;
    TAcaoVerificacao action;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {false, Resultado(true, false), TAcaoVerificacao::MostrarAtualizacao, {"NOTIFICACAO DE NOVA VERSAO"}},
      {false, Resultado(false, false), TAcaoVerificacao::Nada, {}},
      {false, Resultado(false, false, true), TAcaoVerificacao::Nada, {}},
      {true, Resultado(true, false), TAcaoVerificacao::MostrarAtualizacao,
       {"NOTIFICACAO DE NOVA VERSAO", "VERIFICAR SE HA ATUALIZACOES"}},
      {true, Resultado(false, false), TAcaoVerificacao::InformarAtualizado,
       {"ULTIMA VERSAO JA ESTA INSTALADA", "VERIFICAR SE HA ATUALIZACOES"}},
      {true, Resultado(false, false, true), TAcaoVerificacao::InformarFalha, {"VERIFICAR SE HA ATUALIZACOES"}},
  };
  std::vector<std::string> before;
  for (const Case& c : cases) {
    if (c.manual) VerificacaoManualIniciada();
    EXPECT_EQ(AoVerificarAtualizacao(*c.result, c.manual), c.action);
    const auto all = SubTypes();
    std::vector<std::string> fresh;
    // Both lists are sorted, and set_difference keeps duplicates by count. So a subtype already
    // sent in an earlier case, such as the new-version notice, still shows when it is sent again.
    std::set_difference(all.begin(), all.end(), before.begin(), before.end(), std::back_inserter(fresh));
    EXPECT_EQ(fresh, c.events);
    before = all;
  }
}

}  // namespace
}  // namespace quelvar
