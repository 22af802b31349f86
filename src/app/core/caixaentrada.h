// The vendor's messages seen from the main window and the inbox ("caixa de entrada"): the synchronisation
// with the util service, the unread notice and caption, and the inbox's state (the window only shows it).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/database.h"
#include "app/core/http.h"

namespace quelvar {

// What the balloon of the notification area says about unread messages.
struct TNotificacaoMensagens {
  int Quantidade = 0;
  std::string Titulo;  // "Quelvar TISS"
  std::string Texto;   // "Você tem 1 nova mensagem.\r\nClique aqui para abri-la", or the plural form
  int TimeoutMs = 10000;
};

// Called with the notice; the caller moves it to the main thread before it touches a window.
using TNotificarMensagens = std::function<void(const TNotificacaoMensagens&)>;

class TMensagens {
public:
  TMensagens() = delete;

  // Fetches the message list from the util service and stores the new messages (reporting "MENSAGEM" /
  // "SINCRONIZACAO" with their count when there are any); every failure is dropped. Then, when ANotify
  // and unread messages exist, NotificarNovasMensagens. Nothing is fetched while no service host is
  // configured or no HTTP client is registered. ACancel stops a request under way.
  static void SincronizarMensagens(bool ANotify, const TNotificarMensagens& ANotificar,
                                   const TCancelFlag* ACancel = nullptr);
  // With unread messages: calls ANotificar with the notice and reports "MENSAGEM" / "NOTIFICACAO" with the
  // count; with none, nothing.
  static void NotificarNovasMensagens(const TNotificarMensagens& ANotificar);

  // The toolbar's caption: "1 mensagem não lida", "%d mensagens não lidas", or empty for none.
  static std::string UnreadCaption(int AQuantidade);
  // The unread caption from the database; empty when it cannot be read.
  static std::string UnreadCaption();
  static TNotificacaoMensagens Notificacao(int AQuantidade);

  // The job period of the main window's synchronisation.
  static constexpr int kPeriodoSegundos = 3600;
};

// The inbox's state over the stored messages: its rows, the message shown and the marking of read ones.
class TMensagensInbox {
public:
  struct TMensagemView {
    std::string Caption;   // "%s - Mensagem" with the subject
    std::string Assunto;
    std::string Remetente;
    std::string DataHora;  // "dd/mm/yyyy hh:nn"
    TEnumTipoConteudo TipoConteudo = tcTexto;  // the content shows as plain text but for tcRichText
    std::string Conteudo;
    bool LinkVisible = false;  // the link button shows only for a message with a LinkUrl
    std::string LinkCaption;   // LinkLabel, or "Saiba mais..." when it is empty
  };

  // Reads the stored messages that are not hidden, newest first; marking starts on. Raises ESqliteError
  // when the database cannot be read.
  void Open();
  const std::vector<TMensagem>& Rows() const { return FRows; }
  bool Empty() const { return FRows.empty(); }
  std::optional<std::size_t> Current() const { return FCurrent; }

  // Shows the row's message: marks it read when it is not (raising ESqliteError when that cannot be
  // written), reports "MENSAGEM" / "LEITURA" with "%s: %s" (Id and subject) and gives what the panel shows.
  TMensagemView Show(std::size_t ARow);
  // The address the link button opens: the message's LinkUrl, or the vendor's website when it is empty.
  std::string LinkButtonTarget() const;
  // Whether a link may be opened: only http, https and mailto addresses. When it may and a message is
  // shown, reports "MENSAGEM" / "CLIQUE" with "%s: %s" (Id and address). The window opens it only on true.
  bool OpenLink(const std::string& AAddress);
  // On closing: a shown message still unread is marked read; failures are dropped.
  void Close();

  static bool IsOpenableLink(const std::string& AAddress);
  // "dd/mm/yyyy hh:nn" of a stored "yyyy-mm-dd hh:nn:ss"; the text itself when it has another form.
  static std::string DataHoraText(const std::string& AStored);

  static constexpr const char* kCaption = "Mensagens";

private:
  std::vector<TMensagem> FRows;
  std::optional<std::size_t> FCurrent;
  bool FMarking = false;
};

}  // namespace quelvar
