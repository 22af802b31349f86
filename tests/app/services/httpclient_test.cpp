/*
 * Tests TQtHttpClient against local servers. The client takes a use-proxy flag and two limits in
 * milliseconds: the first bounds connecting and the second bounds waiting for an answer. Send
 * takes a method, URL, content type and body, plus an optional cancel flag. It gives back the
 * status, reason phrase and body, and throws EHttpError for refused addresses, refused redirects,
 * timeouts, cancellation, failed connections and untrusted certificates. Plain HTTP is allowed
 * only to the loopback, which is how the stub servers are reached. The fixture supplies a private
 * settings home, which the proxy test fills with an ini file.
 */
#include "app/services/httpclient.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "../settings_fixture.h"
#include "qt_environment.h"
#include "stub_server.h"

namespace quelvar {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::WriteRaw;

class QtHttpClient : public test::SettingsTest {
protected:
  // Limits that never fire before a server that answers does, however busy the machine.
  static THttpClientOptions Patient() { return {300000, 300000}; }
  // The fields are method, URL, content type and body, in that order.
  static THttpRequest Get(const std::string& url) { return {"GET", url, "", ""}; }
};

TEST(AllowedAddresses, AreHttpsOrPlainHttpToTheLoopback) {
  struct Case {
    const char* url;
    bool allowed;
  };
  // Loopback covers any 127.x.y.z address, localhost and [::1], and the scheme is matched without
  // regard to case. An https URL with no host is refused, and so is a domain name that merely
  // begins with loopback digits.
  for (const Case& c : {Case{"https://api.exemplo.test/tiss/log", true}, Case{"HTTPS://api.exemplo.test", true},
                        Case{"http://127.0.0.1:8080/x", true}, Case{"http://127.9.9.9/x", true},
                        Case{"http://localhost/x", true}, Case{"http://[::1]:80/x", true},
                        Case{"http://api.exemplo.test/x", false}, Case{"http://10.0.0.1/x", false},
                        Case{"ftp://127.0.0.1/x", false}, Case{"file:///etc/passwd", false},
                        Case{"https:///sem-host", false}, Case{"http://127.0.0.1.exemplo.test/", false}}) {
    EXPECT_EQ(TQtHttpClient::IsAllowedUrl(QUrl(QString::fromUtf8(c.url))), c.allowed) << c.url;
  }
}

TEST_F(QtHttpClient, PostsTheBodyAndGivesBackStatusReasonAndAnswer) {
  test::StubServer stub;
  stub.Server().Post("/eco", [](const httplib::Request& req, httplib::Response& res) {
    res.status = 201;
    res.set_content("recebido: " + req.body, "text/plain");
  });
  // false means the client does not read the proxy settings.
  TQtHttpClient client(false, Patient());
  const THttpResponse response = client.Send({"POST", stub.Url("/eco"), "application/json", "{\"a\":1}"});
  EXPECT_EQ(response.Status, 201);
  // The reason phrase comes from the server's status line.
  EXPECT_EQ(response.Reason, "Created");
  EXPECT_EQ(response.Body, "recebido: {\"a\":1}");
  const auto received = stub.Requests();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].method, "POST");
  EXPECT_EQ(received[0].contentType, "application/json");

  // A status that is not a success comes back as it is.
  EXPECT_EQ(client.Send(Get(stub.Url("/nada"))).Status, 404);
}

TEST_F(QtHttpClient, RefusesAddressesThatAreNotHttpsBeforeConnecting) {
  TQtHttpClient client(false, Patient());
  // A string with no scheme at all is refused in the same way as plain HTTP to an outside host.
  for (const char* url : {"http://api.exemplo.test/tiss/log", "ftp://127.0.0.1/", "file:///etc/passwd", "nada"}) {
    try {
      client.Send(Get(url));
      ADD_FAILURE() << url;
    } catch (const EHttpError& e) {
      EXPECT_NE(std::string(e.what()).find("somente HTTPS"), std::string::npos) << e.what();
    }
  }
}

TEST_F(QtHttpClient, DoesNotFollowARedirectToPlainHttpElsewhere) {
  test::StubServer stub;
  stub.Server().Get("/mover", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("http://api.exemplo.test/roubado");
  });
  // A relative redirect stays on the same loopback server, so it is followed.
  stub.Server().Get("/aqui", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect("/destino"); });
  stub.Server().Get("/destino", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
  TQtHttpClient client(false, Patient());
  try {
    client.Send(Get(stub.Url("/mover")));
    ADD_FAILURE() << "followed";
  } catch (const EHttpError& e) {
    EXPECT_NE(std::string(e.what()).find("Redirecionamento recusado"), std::string::npos) << e.what();
  }
  EXPECT_EQ(client.Send(Get(stub.Url("/aqui"))).Body, "ok");
}

TEST_F(QtHttpClient, AServerThatNeverAnswersTimesOut) {
  constexpr auto kResposta = 700ms;
  test::SilentServer silent;
  // Only the answer limit is short. The elapsed time must reach it, less 100 ms of slack, and stay
  // well below ten times it.
  TQtHttpClient client(false, {300000, static_cast<int>(kResposta.count())});
  const auto start = std::chrono::steady_clock::now();
  try {
    client.Send(Get(silent.Url("/tiss/log")));
    ADD_FAILURE() << "answered";
  } catch (const EHttpError& e) {
    EXPECT_NE(std::string(e.what()).find("Tempo esgotado"), std::string::npos) << e.what();
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_GE(elapsed, kResposta - 100ms);
  EXPECT_LT(elapsed, 10 * kResposta);
}

TEST_F(QtHttpClient, AConnectionThatNeverCompletesTimesOut) {
  test::FullServer full;
  constexpr auto kConexao = 500ms;
  // Here only the connection limit is short, and the message names the connecting step, which sets
  // it apart from an answer timeout.
  TQtHttpClient client(false, {static_cast<int>(kConexao.count()), 300000});
  const auto start = std::chrono::steady_clock::now();
  try {
    client.Send(Get(full.Url("/tiss/log")));
    ADD_FAILURE() << "connected";
  } catch (const EHttpError& e) {
    EXPECT_NE(std::string(e.what()).find("Tempo esgotado ao conectar"), std::string::npos) << e.what();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 20 * kConexao);
}

TEST_F(QtHttpClient, ACancelledRequestStopsAtOnce) {
  test::SilentServer silent;
  TQtHttpClient client(false, Patient());
  TCancelFlag cancel{false};
  std::thread canceller([&] {
    std::this_thread::sleep_for(200ms);
    // The flag is set from another thread while Send is still waiting on the server.
    cancel = true;
  });
  const auto start = std::chrono::steady_clock::now();
  try {
    client.Send(Get(silent.Url("/x")), &cancel);
    ADD_FAILURE() << "answered";
  } catch (const EHttpError& e) {
    // A cancellation ends with this exact message rather than a timeout message.
    EXPECT_STREQ(e.what(), "Requisição cancelada.");
  }
  canceller.join();
  // The cancel comes after 200 ms; without it the request would wait for its limit of minutes.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST_F(QtHttpClient, ARefusedConnectionIsAnError) {
  TQtHttpClient client(false, Patient());
  // Nothing listens on ClosedPort, so the connection is refused at once.
  const std::string url = "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/x";
  EXPECT_THROW(client.Send(Get(url)), EHttpError);
}

TEST_F(QtHttpClient, ManualProxyModeSendsThroughTheConfiguredProxy) {
  test::StubServer proxy;
  proxy.Server().Get(".*", [](const httplib::Request&, httplib::Response& res) { res.set_content("via proxy", "text/plain"); });
  const std::string target = "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/tiss/util/MensagemService/Mensagem";
  fs::create_directories(ProductFolder());
  // Mode=2 with a server and a port makes the client use a custom proxy. The target points at a
  // closed port, so only the proxy can answer.
  WriteRaw(IniPath(), "[Proxy]\nMode=2\nServer=127.0.0.1\nPort=" + std::to_string(proxy.Port()) + "\n");

  TQtHttpClient viaProxy(true, Patient());
  EXPECT_EQ(viaProxy.Proxy().Kind, TProxyKind::Custom);
  const THttpResponse response = viaProxy.Send(Get(target));
  EXPECT_EQ(response.Body, "via proxy");
  const auto received = proxy.Requests();
  ASSERT_EQ(received.size(), 1u);
  // The proxy receives the full URL as the request target, not just the path.
  EXPECT_EQ(received[0].target, target);  // the absolute form only a proxy is sent

  // The update list's client leaves the proxy settings aside.
  TQtHttpClient direct(false, Patient());
  // The direct client goes straight to the closed port and fails, and the proxy sees no further
  // request.
  EXPECT_THROW(direct.Send(Get(target)), EHttpError);
  EXPECT_EQ(proxy.Requests().size(), 1u);
}

// A certificate for 127.0.0.1 signed by nobody the system trusts.
struct SelfSigned {
  SelfSigned() {
    dir = fs::temp_directory_path() / ("quelvar_tls_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The key is P-256, and the certificate is valid from an hour ago to an hour from now. Issuer
    // and subject are the same name, so the certificate signs itself.
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
    FILE* f = std::fopen((dir / "cert.pem").c_str(), "w");
    PEM_write_X509(f, cert);
    std::fclose(f);
    f = std::fopen((dir / "key.pem").c_str(), "w");
    PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
    X509_free(cert);
    EVP_PKEY_free(key);
  }
  // The certificate files live in a folder named after the process id, which the destructor
  // removes.
  ~SelfSigned() { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(QtHttpClient, AnUntrustedCertificateIsRefused) {
  SelfSigned certificate;
  httplib::SSLServer server((certificate.dir / "cert.pem").c_str(), (certificate.dir / "key.pem").c_str());
  ASSERT_TRUE(server.is_valid());
  server.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("segredo", "text/plain"); });
  // The server binds to a free port and listens on its own thread; the loop below waits until it
  // is running before the client connects.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(1ms);

  TQtHttpClient client(false, Patient());
  try {
    client.Send(Get("https://127.0.0.1:" + std::to_string(port) + "/"));
    ADD_FAILURE() << "an untrusted certificate was accepted";
  } catch (const EHttpError& e) {
    // The handshake fails before any content can be read.
    EXPECT_NE(std::string(e.what()).find("Falha na conexão segura"), std::string::npos) << e.what();
  }
  // Stopping the server ends listen_after_bind; without it the join would wait forever.
  server.stop();
  thread.join();
}

}  // namespace
}  // namespace quelvar
