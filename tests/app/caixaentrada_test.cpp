/*
 * Tests the message inbox: the texts for unread counts, synchronisation that fetches the list,
 * stores it and raises a notice, the inbox that orders messages, shows them and marks them read,
 * and the filter on which links may open. The Messages fixture brings the database schema up to
 * date before each test. Events reads usage events back from the recorded HTTP requests. Reading
 * and clicking in the inbox are reported as events and checked apart from those synchronisation
 * already sent.
 */
#include "app/core/caixaentrada.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/core/dataservice.h"
#include "web_fixture.h"

namespace quelvar {
namespace {

using test::WriteRaw;

// Two published messages. m1 has a link URL but no label, plus an extra field. m2 has a label but
// no URL. Their dates make m2 the newer one.
const char* const kLista = R"({"value": [
  {"Id": "m1", "Publicada": true, "Categoria": "Mensagem", "Prioridade": "Normal", "Remetente": "Suporte",
   "DataHora": "2024-05-01T10:20:30", "Assunto": "Bem-vindo", "TipoConteudo": "Text", "Conteudo": "Olá",
   "LinkLabel": "", "LinkUrl": "https://site.test/novidades", "Extra": 1},
  {"Id": "m2", "Publicada": true, "Categoria": "Anuncio", "Prioridade": "Baixa", "Remetente": "Vendas",
   "DataHora": "2024-06-01T08:00:00", "Assunto": "Oferta", "TipoConteudo": "Html", "Conteudo": "<b>x</b>",
   "LinkLabel": "Ver", "LinkUrl": ""}
]})";

class Messages : public test::WebTest {
protected:
  // Storing and listing messages need the updated schema, so the test stops here if the update
  // fails.
  void SetUp() override {
    WebTest::SetUp();
    ASSERT_TRUE(TDatabase::Update().Ok);
  }

  // The usage events sent so far, as (Tipo, Subtipo, Historico), sorted (two workers send them).
  std::vector<std::vector<std::string>> Events() {
    // Waits for the background senders first. Requests to any other URL, such as the list fetch,
    // are skipped.
    WaitIdle();
    std::vector<std::vector<std::string>> events;
    for (const auto& sent : http_.Requests()) {
      if (sent.request.Url.find("/LogGeralService/Log") == std::string::npos) continue;
      auto body = nlohmann::json::parse(sent.request.Body);
      events.push_back({body["Tipo"], body["Subtipo"], body["Historico"]});
    }
    std::sort(events.begin(), events.end());
    return events;
  }
};

// Zero unread gives an empty caption. One and many differ in number agreement, and the balloon
// switches between the singular and plural pronoun.
TEST(MessageTexts, CaptionAndBalloonSpeakOfOneOrMany) {
  EXPECT_EQ(TMensagens::UnreadCaption(0), "");
  EXPECT_EQ(TMensagens::UnreadCaption(1), "1 mensagem não lida");
  EXPECT_EQ(TMensagens::UnreadCaption(3), "3 mensagens não lidas");
  EXPECT_EQ(TMensagens::Notificacao(1).Texto, "Você tem 1 nova mensagem.\r\nClique aqui para abri-la");
  EXPECT_EQ(TMensagens::Notificacao(2).Texto, "Você tem 2 novas mensagens.\r\nClique aqui para abri-las");
  EXPECT_EQ(TMensagens::Notificacao(2).Titulo, "Quelvar TISS");
  EXPECT_EQ(TMensagens::Notificacao(2).TimeoutMs, 10000);
}

// The first sync GETs the list through the proxy settings and notifies once with a count of 2. It
// logs both a synchronisation event and a notification event carrying that count.
TEST_F(Messages, SynchronisationStoresTheListNotifiesAndReportsOnce) {
  http_.SetAnswer([](const THttpRequest& r) {
    if (r.Method == "GET") return THttpResponse{200, "OK", kLista};
    return THttpResponse{200, "OK", ""};
  });
  std::vector<TNotificacaoMensagens> notices;
  TMensagens::SincronizarMensagens(true, [&](const TNotificacaoMensagens& n) { notices.push_back(n); });
  auto sent = http_.Requests();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0].request.Url, "https://api.test/tiss/util/MensagemService/Mensagem");
  EXPECT_TRUE(sent[0].useProxySettings);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].Quantidade, 2);
  EXPECT_EQ(TMensagens::UnreadCaption(), "2 mensagens não lidas");
  EXPECT_EQ(Events(), (std::vector<std::vector<std::string>>{{"MENSAGEM", "NOTIFICACAO", "2"},
                                                             {"MENSAGEM", "SINCRONIZACAO", "2"}}));

  // Nothing new: no synchronisation event; without notice asked, no balloon.
  TMensagens::SincronizarMensagens(false, [&](const TNotificacaoMensagens& n) { notices.push_back(n); });
  // The second sync finds nothing new, so it logs nothing and, with no notice asked, calls no
  // callback. The store still holds both messages.
  EXPECT_EQ(notices.size(), 1u);
  EXPECT_EQ(Events().size(), 2u);
  EXPECT_EQ(TDataService::ListarMensagens().size(), 2u);
}

// A 503 must neither throw nor notify. With an empty settings file there is no host, so no HTTP
// client is even created.
TEST_F(Messages, AFailedFetchIsSilentAndWithoutAHostNothingIsFetched) {
  http_.SetAnswer([](const THttpRequest&) { return THttpResponse{503, "Service Unavailable", ""}; });
  bool notified = false;
  EXPECT_NO_THROW(TMensagens::SincronizarMensagens(true, [&](const TNotificacaoMensagens&) { notified = true; }));
  EXPECT_FALSE(notified);

  WriteRaw(IniPath(), "");
  const int before = http_.ClientsMade();
  TMensagens::SincronizarMensagens(true, [&](const TNotificacaoMensagens&) { notified = true; });
  EXPECT_EQ(http_.ClientsMade(), before);
}

// Rows are newest first, so row 0 is m2. Showing a row marks it read and lowers the unread count.
// A label without a URL keeps the link hidden, while a URL without a label gets the caption Saiba
// mais.... Reading each message logs LEITURA with its id and subject. Opening m1's link logs
// CLIQUE with the URL, and the refused file link logs nothing.
TEST_F(Messages, InboxShowsNewestFirstMarksReadAndReportsTheReading) {
  http_.SetAnswer([](const THttpRequest& r) {
    return r.Method == "GET" ? THttpResponse{200, "OK", kLista} : THttpResponse{200, "OK", ""};
  });
  TMensagens::SincronizarMensagens(false, {});
  WaitIdle();
  const auto before = Events();

  TMensagensInbox inbox;
  inbox.Open();
  ASSERT_EQ(inbox.Rows().size(), 2u);
  EXPECT_EQ(inbox.Rows()[0].Id, "m2");
  const auto view = inbox.Show(0);
  EXPECT_EQ(view.Caption, "Oferta - Mensagem");
  EXPECT_EQ(view.Remetente, "Vendas");
  EXPECT_EQ(view.DataHora, "01/06/2024 08:00");
  EXPECT_EQ(view.TipoConteudo, txHtml);
  EXPECT_FALSE(view.LinkVisible);
  EXPECT_EQ(view.LinkCaption, "Ver");
  EXPECT_TRUE(inbox.Rows()[0].Lida);
  EXPECT_EQ(TDataService::QtdMensagensNaoLidas(), 1);
  EXPECT_EQ(inbox.LinkButtonTarget(), "https://site.test");

  const auto second = inbox.Show(1);
  EXPECT_TRUE(second.LinkVisible);
  EXPECT_EQ(second.LinkCaption, "Saiba mais...");
  EXPECT_EQ(inbox.LinkButtonTarget(), "https://site.test/novidades");
  EXPECT_TRUE(inbox.OpenLink("https://site.test/novidades"));
  EXPECT_FALSE(inbox.OpenLink("file:///etc/passwd"));
  inbox.Close();

  auto events = Events();
  // Removes one copy of each event the sync already sent, leaving only those from the inbox
  // session.
  for (const auto& e : before) events.erase(std::find(events.begin(), events.end(), e));
  EXPECT_EQ(events, (std::vector<std::vector<std::string>>{{"MENSAGEM", "CLIQUE", "m1: https://site.test/novidades"},
                                                           {"MENSAGEM", "LEITURA", "m1: Bem-vindo"},
                                                           {"MENSAGEM", "LEITURA", "m2: Oferta"}}));
  EXPECT_EQ(TDataService::QtdMensagensNaoLidas(), 0);
}

// An inbox over an empty store reports Empty and has no current message.
TEST_F(Messages, EmptyInboxHasNoRows) {
  TMensagensInbox inbox;
  inbox.Open();
  EXPECT_TRUE(inbox.Empty());
  EXPECT_FALSE(inbox.Current().has_value());
  inbox.Close();
}

// Only http, https and mailto open, in any letter case, and only with something after the scheme.
// A bare http: or mailto: is refused, as is https with an empty host. File, javascript and smb
// addresses, plain paths and names without a scheme are refused too.
TEST(InboxLinks, OnlyWebAndMailAddressesOpen) {
  struct Case {
    const char* address;
    bool opens;
  };
  for (const Case& c : {Case{"https://exemplo.test/a", true}, Case{"HTTP://exemplo.test", true},
                        Case{"mailto:suporte@exemplo.test", true}, Case{"file:///etc/passwd", false},
                        Case{"javascript:alert(1)", false}, Case{"/bin/sh", false}, Case{"http:", false},
                        Case{"https:///caminho", false}, Case{"mailto:", false}, Case{"exemplo.test", false},
                        Case{"smb://servidor/pasta", false}}) {
    EXPECT_EQ(TMensagensInbox::IsOpenableLink(c.address), c.opens) << c.address;
  }
}

}  // namespace
}  // namespace quelvar
