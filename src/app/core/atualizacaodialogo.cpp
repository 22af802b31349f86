/*
 * Holds the update dialog's page state in FEstado and changes it as buttons, download progress and
 * check results arrive; the dialog only reads Estado. FVerificacao is the check being shown:
 * LinkDownload and the closing question read it. MostrarVersoes and a successful check replace it;
 * a failed check does not. AoVerificarAtualizacao decides what the main window does with a check,
 * based on whether it came from the menu, and logs the matching usage events.
 */
#include "app/core/atualizacaodialogo.h"

#include "app/core/logmanager.h"

namespace quelvar {

TAtualizacaoDialogo::TAtualizacaoDialogo(TVerificacaoPtr AVerificacao, std::string AArquivoDestino,
                                         std::string AVersaoAtual)
    : FVerificacao(std::move(AVerificacao)),
      FArquivoDestino(std::move(AArquivoDestino)),
      FVersaoAtual(std::move(AVersaoAtual)) {
  // A null check is accepted: the headline and notes stay empty and "Lembrar Mais Tarde" stays
  // visible.
  MostrarVersoes(FVerificacao);
}

void TAtualizacaoDialogo::MostrarVersoes(const TVerificacaoPtr& AVerificacao) {
  FVerificacao = AVerificacao;
  FEstado.Pagina = TPaginaAtualizacao::NovaVersao;
  // The button is hidden only when a check is present and marked mandatory.
  FEstado.LembrarVisivel = !(AVerificacao && AVerificacao->Mandatory);
  if (AVerificacao) {
    FEstado.Headline = TAtualizacao::Headline(AVerificacao->Versoes, FVersaoAtual);
    FEstado.Notas = TAtualizacao::Notas(AVerificacao->Versoes);
  }
}

std::string TAtualizacaoDialogo::LinkDownload() const {
  if (!FVerificacao || FVerificacao->Versoes.empty()) return {};
  return FVerificacao->Versoes.front().link_download;
}

void TAtualizacaoDialogo::BaixarInstalar() {
  TLogManager::Log(eventos::kAtualizacao, eventos::kBaixarInstalar);
  FEstado.Pagina = TPaginaAtualizacao::Carregando;
  FEstado.Progresso = 0;
  FEstado.Marquee = false;
}

void TAtualizacaoDialogo::Progresso(int AValor) {
  // Only 100 ends the download. Any other value except -1 (for example 42) sets the bar and stays
  // on the "baixando" page.
  if (AValor == 100) {
    FEstado.Pagina = TPaginaAtualizacao::Concluido;
    FEstado.Progresso = 100;
    FEstado.Marquee = false;
    FEstado.Titulo = TAtualizacao::kDownloadConcluido;
    FEstado.Segundo = "O arquivo foi salvo em " + FArquivoDestino + ".";
    FEstado.AbrirPastaVisivel = true;
    return;
  }
  FEstado.Pagina = TPaginaAtualizacao::Baixando;
  FEstado.Marquee = AValor == -1;
  // With -1 the bar keeps its last value under the marquee.
  if (AValor != -1) FEstado.Progresso = AValor;
}

void TAtualizacaoDialogo::Recebidos(const std::string& ATexto) { FEstado.Recebidos = ATexto; }

void TAtualizacaoDialogo::Taxa(const std::string& ATexto) { FEstado.Taxa = ATexto; }

void TAtualizacaoDialogo::FalhaDownload(const std::string& ATexto) {
  FEstado.Pagina = TPaginaAtualizacao::Erro;
  FEstado.Titulo = "Erro!";
  FEstado.Segundo = ATexto;
}

void TAtualizacaoDialogo::Verificando() { FEstado.Pagina = TPaginaAtualizacao::Carregando; }

void TAtualizacaoDialogo::Verificado(const TVerificacaoPtr& AVerificacao) {
  // A failed or missing check leaves FVerificacao as it was, so LinkDownload and the closing
  // question still follow the earlier check.
  if (!AVerificacao || AVerificacao->Falhou) {
    FEstado.Pagina = TPaginaAtualizacao::Erro;
    FEstado.Titulo = "Erro!";
    FEstado.Segundo = AVerificacao ? AVerificacao->ErrorText : std::string(TAtualizacao::kErroConexao);
    return;
  }
  if (AVerificacao->NovaVersao) {
    MostrarVersoes(AVerificacao);
    return;
  }
  // Stored so that the closing question now follows this check's Mandatory flag.
  FVerificacao = AVerificacao;
  FEstado.Pagina = TPaginaAtualizacao::Concluido;
  FEstado.Titulo = TAtualizacao::kAtualizado;
  FEstado.Segundo = TAtualizacao::UpToDateText(FVersaoAtual);
  // Hides the folder button that an earlier finished download may have shown.
  FEstado.AbrirPastaVisivel = false;
}

void TAtualizacaoDialogo::LembrarMaisTarde() { TLogManager::Log(eventos::kAtualizacao, eventos::kLembrarMaisTarde); }

bool TAtualizacaoDialogo::PerguntarAoFechar() const { return FVerificacao && FVerificacao->Mandatory; }

TAcaoVerificacao AoVerificarAtualizacao(const TVerificacaoAtualizacao& AVerificacao, bool AManual) {
  // A failed automatic check stays silent; only a check started from the menu shows its failure.
  // Neither case logs an event.
  if (AVerificacao.Falhou) return AManual ? TAcaoVerificacao::InformarFalha : TAcaoVerificacao::Nada;
  if (AVerificacao.NovaVersao) {
    TLogManager::Log(eventos::kAtualizacao, eventos::kNotificacaoNovaVersao);
    return TAcaoVerificacao::MostrarAtualizacao;
  }
  if (!AManual) return TAcaoVerificacao::Nada;
  TLogManager::Log(eventos::kAtualizacao, eventos::kUltimaVersaoInstalada);
  return TAcaoVerificacao::InformarAtualizado;
}

void VerificacaoManualIniciada() { TLogManager::Log(eventos::kAtualizacao, eventos::kVerificarAtualizacoes); }

}  // namespace quelvar
