// What the update dialog shows, page by page, and what the main window does with a check's result. The
// dialog only draws this state and forwards its buttons, the downloader's progress and the checker's
// results to it.
//
// There is no installer to start here: the downloaded file stays in the product folder, the last page says
// where, and its button opens that folder.
#pragma once

#include <string>
#include <vector>

#include "app/core/atualizacao.h"

namespace quelvar {

// The pages, in the order the dialog holds them.
enum class TPaginaAtualizacao { Baixando, Concluido, Erro, Carregando, NovaVersao };

struct TEstadoAtualizacao {
  TPaginaAtualizacao Pagina = TPaginaAtualizacao::NovaVersao;
  // "nova_versao"
  std::string Headline;
  std::vector<std::string> Notas;
  bool LembrarVisivel = true;
  // "baixando": the progress bar runs as a marquee while the length is unknown
  int Progresso = 0;
  bool Marquee = false;
  std::string Recebidos = "0 MB";
  std::string Taxa = "0 KB/s";
  // "concluido" and "erro": title and second label
  std::string Titulo;
  std::string Segundo;
  bool AbrirPastaVisivel = false;
};

class TAtualizacaoDialogo {
public:
  // The dialog opens on "nova_versao" with the check's versions; "Lembrar Mais Tarde" only when no version
  // is mandatory.
  TAtualizacaoDialogo(TVerificacaoPtr AVerificacao, std::string AArquivoDestino, std::string AVersaoAtual);

  const TEstadoAtualizacao& Estado() const { return FEstado; }
  // The first version's installer address.
  std::string LinkDownload() const;
  const std::string& ArquivoDestino() const { return FArquivoDestino; }

  // "Baixar / Instalar": reports it and shows "carregando" until the download reports.
  void BaixarInstalar();
  // The progress observer's value: 100 ends on "concluido", -1 runs the marquee, others set the bar.
  void Progresso(int AValor);
  void Recebidos(const std::string& ATexto);
  void Taxa(const std::string& ATexto);
  // The download failed: "erro" with its text.
  void FalhaDownload(const std::string& ATexto);
  // "Tentar novamente" started a check; its result: "erro", "nova_versao" or "concluido".
  void Verificando();
  void Verificado(const TVerificacaoPtr& AVerificacao);
  // "Lembrar Mais Tarde": reports it; the dialog closes.
  void LembrarMaisTarde();
  // Closing: while a version is mandatory the dialog asks kMandatoryQuestion (Yes keeps it open, No closes
  // the program through its normal close); otherwise it just closes.
  bool PerguntarAoFechar() const;

  static constexpr const char* kAvisoBaixando =
      "A atualização será salva na pasta do Quelvar TISS; a instalação não é feita automaticamente.";
  static constexpr const char* kAbrirPasta = "Abrir a pasta do arquivo";

private:
  void MostrarVersoes(const TVerificacaoPtr& AVerificacao);

  TVerificacaoPtr FVerificacao;
  std::string FArquivoDestino;
  std::string FVersaoAtual;
  TEstadoAtualizacao FEstado;
};

// What the main window does when a check answers.
enum class TAcaoVerificacao {
  Nada,                // at start: no newer version, or the check failed
  MostrarAtualizacao,  // a newer version: the update dialog with the check's versions
  InformarAtualizado,  // from the menu: "Você já está usando a última versão do Quelvar TISS :)"
  InformarFalha,       // from the menu: the check failed; show its ErrorText
};

// Reports the matching usage events ("NOTIFICACAO DE NOVA VERSAO", "ULTIMA VERSAO JA ESTA INSTALADA") and
// gives the action. AManual: the check came from the menu (which reported "VERIFICAR SE HA ATUALIZACOES"
// when it started, see VerificacaoManualIniciada).
TAcaoVerificacao AoVerificarAtualizacao(const TVerificacaoAtualizacao& AVerificacao, bool AManual);
void VerificacaoManualIniciada();

}  // namespace quelvar
