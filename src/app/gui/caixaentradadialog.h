// The inbox of the vendor's messages ("Mensagens"): a grid of the stored messages, newest first, and below
// it the panel of the one chosen, which is marked read as it is shown. A thin view over TMensagensInbox.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>

#include "app/core/caixaentrada.h"
#include "app/gui/janelasservicos.h"

class QLabel;
class QPushButton;
class QSplitter;
class QTableView;
class QTextBrowser;
class QTextDocument;

namespace quelvar {

// The grid's rows: the read state's picture (no caption), "Remetente", "Assunto", "Data". Unread rows are
// bold, every row black.
class TCaixaEntradaModel : public QAbstractTableModel {
  Q_OBJECT

public:
  enum Coluna { colLida = 0, colRemetente = 1, colAssunto = 2, colData = 3 };

  explicit TCaixaEntradaModel(const TMensagensInbox* AInbox, QObject* parent = nullptr);

  // The inbox was opened anew.
  void Reiniciar();
  // One row changed (it was marked read).
  void LinhaMudou(int ARow);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
  const TMensagensInbox* FInbox;
};

class TFMensagens : public QDialog {
  Q_OBJECT

public:
  // AAbrir opens the addresses the user clicks (after the inbox allowed them).
  explicit TFMensagens(TAbrirEndereco AAbrir, QWidget* parent = nullptr);

  // Reads the stored messages and shows the newest. Raises ESqliteError when the database cannot be read.
  // Showing the window opens it when nobody did.
  void Abrir();

  TMensagensInbox& Inbox() { return FInbox; }
  QTableView* Grade() const { return FGrade; }
  QLabel* Navegador() const { return FNavegador; }
  QWidget* Painel() const { return FPainel; }
  QSplitter* Divisor() const { return FDivisor; }
  QLabel* Assunto() const { return FAssunto; }
  QLabel* Remetente() const { return FRemetente; }
  QLabel* DataHora() const { return FDataHora; }
  QTextBrowser* Conteudo() const { return FConteudo; }
  QPushButton* BotaoLink() const { return FBotaoLink; }

  // A link of the content was clicked: its text is selected and opened, when it is an address that may be.
  void ClicarLinkConteudo(const QString& AHref);
  // The link button: the message's address, or the vendor's website.
  void ClicarBotaoLink();

  // The design size: the least the window may be while it shows messages.
  static constexpr int kLargura = 760;
  static constexpr int kAltura = 560;
  static constexpr int kAlturaGrade = 200;

  // Makes the addresses in a content's text links ("http://", "https://", "mailto:").
  static void DetectarLinks(QTextDocument* ADocumento);

  // Closing: a message shown and still unread is marked read.
  void done(int r) override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void Mostrar(int ARow);
  void CarregarConteudo(const TMensagensInbox::TMensagemView& AView);
  void AtualizarNavegador();
  void AbrirEndereco(const std::string& AEndereco);

  TMensagensInbox FInbox;
  TCaixaEntradaModel* FModelo = nullptr;
  TAbrirEndereco FAbrir;
  bool FAberto = false;

  QSplitter* FDivisor = nullptr;
  QTableView* FGrade = nullptr;
  QLabel* FNavegador = nullptr;
  QWidget* FPainel = nullptr;
  QLabel* FAssunto = nullptr;
  QLabel* FRemetente = nullptr;
  QLabel* FDataHora = nullptr;
  QTextBrowser* FConteudo = nullptr;
  QPushButton* FBotaoLink = nullptr;
};

}  // namespace quelvar
