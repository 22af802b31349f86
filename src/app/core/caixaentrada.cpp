/*
 * Synchronises the vendor's messages, builds the unread caption and notice, and keeps the inbox's
 * rows and shown message. SincronizarMensagens fetches through TApiClient, stores through
 * TDataService and may then call NotificarNovasMensagens. Open must run before Show, which sets
 * the current row that LinkButtonTarget, OpenLink and Close then use; links pass IsOpenableLink,
 * which rests on LowerScheme.
 */
#include "app/core/caixaentrada.h"

#include <cctype>

#include "app/core/apiclient.h"
#include "app/core/dataservice.h"
#include "app/core/logmanager.h"

namespace quelvar {
namespace {

std::string LowerScheme(const std::string& address) {
  std::string scheme;
  for (char c : address) {
    if (c == ':') return scheme;
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')) return {};
    scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return {};
}

}  // namespace

void TMensagens::SincronizarMensagens(bool ANotify, const TNotificarMensagens& ANotificar, const TCancelFlag* ACancel) {
  const std::string uri = TServiceHost::UtilServiceUri();
  // Returning here also skips the notify step, even when ANotify is set.
  if (uri.empty() || !THttpClients::Registered()) return;
  try {
    TApiClient client("Util", true);
    client.SetUri(uri);
    client.SetCancelFlag(ACancel);
    std::vector<TMensagemDTO> lista = client.MensagemService()->ListMensagens();
    TDataService::SincronizarMensagens(lista, [](int novas) {
      if (novas > 0) TLogManager::Log(eventos::kMensagem, eventos::kSincronizacao, std::to_string(novas));
    });
  } catch (...) {
    // The next run tries again.
  }
  // A failed fetch still reaches this step, so unread messages already stored are announced.
  if (!ANotify) return;
  try {
    if (TDataService::QtdMensagensNaoLidas() > 0) NotificarNovasMensagens(ANotificar);
  } catch (...) {
  }
}

void TMensagens::NotificarNovasMensagens(const TNotificarMensagens& ANotificar) {
  const int quantidade = TDataService::QtdMensagensNaoLidas();
  if (quantidade == 0) return;
  if (ANotificar) ANotificar(Notificacao(quantidade));
  // Logged even when ANotificar is empty.
  TLogManager::Log(eventos::kMensagem, eventos::kNotificacao, std::to_string(quantidade));
}

std::string TMensagens::UnreadCaption(int AQuantidade) {
  if (AQuantidade <= 0) return {};
  if (AQuantidade == 1) return "1 mensagem não lida";
  return std::to_string(AQuantidade) + " mensagens não lidas";
}

std::string TMensagens::UnreadCaption() {
  try {
    return UnreadCaption(TDataService::QtdMensagensNaoLidas());
  } catch (...) {
    return {};
  }
}

TNotificacaoMensagens TMensagens::Notificacao(int AQuantidade) {
  TNotificacaoMensagens n;
  n.Quantidade = AQuantidade;
  n.Titulo = "Quelvar TISS";
  if (AQuantidade == 1) {
    n.Texto = "Você tem 1 nova mensagem.\r\nClique aqui para abri-la";
  } else {
    n.Texto = "Você tem " + std::to_string(AQuantidade) + " novas mensagens.\r\nClique aqui para abri-las";
  }
  return n;
}

void TMensagensInbox::Open() {
  FMarking = false;
  // FMarking stays false if ListarMensagens throws, so Show marks nothing until an Open succeeds;
  // FCurrent is cleared because old row indices need not match the new rows.
  FRows = TDataService::ListarMensagens();
  FCurrent.reset();
  FMarking = true;
}

TMensagensInbox::TMensagemView TMensagensInbox::Show(std::size_t ARow) {
  // at() throws for a row out of range before FCurrent changes.
  TMensagem& m = FRows.at(ARow);
  FCurrent = ARow;
  TMensagemView view;
  view.Caption = m.Assunto + " - Mensagem";
  if (FMarking && !m.Lida) {
    // Written before m.Lida is set: if the write throws, the row stays unread and no view or log
    // entry results, though FCurrent already points at it.
    TDataService::MarcarComoLida(m.Id);
    m.Lida = true;
  }
  view.Assunto = m.Assunto;
  view.Remetente = m.Remetente;
  view.DataHora = DataHoraText(m.DataHora);
  view.TipoConteudo = m.TipoConteudo;
  view.Conteudo = m.Conteudo;
  view.LinkVisible = !m.LinkUrl.empty();
  view.LinkCaption = m.LinkLabel.empty() ? std::string("Saiba mais...") : m.LinkLabel;
  TLogManager::Log(eventos::kMensagem, eventos::kLeitura, m.Id + ": " + m.Assunto);
  return view;
}

std::string TMensagensInbox::LinkButtonTarget() const {
  if (FCurrent && !FRows[*FCurrent].LinkUrl.empty()) return FRows[*FCurrent].LinkUrl;
  return TServiceHost::SiteUrl();
}

bool TMensagensInbox::OpenLink(const std::string& AAddress) {
  if (!IsOpenableLink(AAddress)) return false;
  if (FCurrent) TLogManager::Log(eventos::kMensagem, eventos::kClique, FRows[*FCurrent].Id + ": " + AAddress);
  return true;
}

void TMensagensInbox::Close() {
  if (!FCurrent) return;
  TMensagem& m = FRows[*FCurrent];
  if (m.Lida) return;
  try {
    TDataService::MarcarComoLida(m.Id);
    m.Lida = true;
  } catch (...) {
  }
}

bool TMensagensInbox::IsOpenableLink(const std::string& AAddress) {
  const std::string scheme = LowerScheme(AAddress);
  // Seven is the length of "mailto:", so at least one character must follow it.
  if (scheme == "mailto") return AAddress.size() > 7;
  if (scheme != "http" && scheme != "https") return false;
  // A host must follow: "http:" alone or "http:foo" opens nothing sensible.
  const std::string rest = AAddress.substr(scheme.size() + 1);
  return rest.size() > 2 && rest[0] == '/' && rest[1] == '/' && rest[2] != '/';
}

std::string TMensagensInbox::DataHoraText(const std::string& AStored) {
  // Only the length and the separators at positions 4, 7, 10 and 13 are checked; seconds, when
  // present, are dropped.
  if (AStored.size() < 16 || AStored[4] != '-' || AStored[7] != '-' || AStored[10] != ' ' || AStored[13] != ':')
    return AStored;
  return AStored.substr(8, 2) + "/" + AStored.substr(5, 2) + "/" + AStored.substr(0, 4) + " " + AStored.substr(11, 5);
}

}  // namespace quelvar
