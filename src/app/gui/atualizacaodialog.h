// The update dialog: the newer versions and their notes, the download of the newest one's installer with its
// progress, and the pages that end it. It draws the page-state model and forwards its buttons, the
// downloader's observers and the checker's answers to it.
//
// The installer is only saved (the product folder's "atualizador.exe"); the last page says where and opens
// its folder. Closing while a version is mandatory asks first; a refusal to update asks the main window to
// close the program by its normal road.
#pragma once

#include <QDialog>
#include <QPointer>
#include <memory>
#include <string>

#include "app/core/atualizacaodialogo.h"
#include "app/gui/janelasservicos.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace quelvar {

class IDialogs;
class TFileDownloader;
class TVerificadorAtualizacao;

class TFAtualizacao : public QDialog {
  Q_OBJECT

public:
  // AArquivoDestino empty: TConstantes::InstallerFileName().
  TFAtualizacao(TVerificacaoPtr AVerificacao, std::shared_ptr<IDialogs> ADialogs, TAbrirEndereco AAbrir,
                QWidget* parent = nullptr, std::string AArquivoDestino = {});
  ~TFAtualizacao() override;

  const TAtualizacaoDialogo& Modelo() const { return FModelo; }
  // The user declined a mandatory update: the program must close.
  bool FecharPrograma() const { return FFecharPrograma; }

  // The buttons' work.
  void BaixarInstalar();
  void CancelarDownload();
  void TentarNovamente();
  void LembrarMaisTarde();
  void AbrirPasta();
  void AbrirSiteDownload();

  QStackedWidget* Paginas() const { return FPaginas; }
  // The page shown: "baixando", "concluido", "erro", "carregando" or "nova_versao".
  QString PaginaAtual() const;

protected:
  void reject() override;

private:
  void Desenhar();
  // Closing: true when the window may go (asking first while a version is mandatory).
  bool PodeFechar();
  void PararDownload();

  TAtualizacaoDialogo FModelo;
  std::shared_ptr<IDialogs> FDialogs;
  TAbrirEndereco FAbrir;
  std::unique_ptr<TFileDownloader> FDownloader;
  QPointer<TVerificadorAtualizacao> FVerificador;
  bool FFecharPrograma = false;
  bool FFechando = false;

  QStackedWidget* FPaginas = nullptr;
  // "nova_versao"
  QLabel* FHeadline = nullptr;
  QPlainTextEdit* FNotas = nullptr;
  QPushButton* FBaixar = nullptr;
  QPushButton* FLembrar = nullptr;
  QLabel* FLinkSite = nullptr;
  // "baixando"
  QLabel* FTaxa = nullptr;
  QLabel* FRecebidos = nullptr;
  QProgressBar* FProgresso = nullptr;
  QPushButton* FCancelarDownload = nullptr;
  // "concluido"
  QLabel* FConcluidoTitulo = nullptr;
  QLabel* FConcluidoTexto = nullptr;
  QPushButton* FAbrirPasta = nullptr;
  // "erro"
  QLabel* FErroTitulo = nullptr;
  QLabel* FErroTexto = nullptr;
  QPushButton* FTentar = nullptr;
  QPushButton* FCancelar = nullptr;
};

}  // namespace quelvar
