/*
 * Sends one request at a time on the calling thread. Send checks the address, takes the thread's
 * own access manager, sets the proxy on it, builds the request with the program's TLS and redirect
 * settings, and runs a local event loop until the reply finishes. A TReplyGuard watches that reply
 * the whole time: it aborts it on a connect or transfer timeout, a set cancel flag or a refused
 * redirect, and keeps the first reason. Send raises that reason before it looks at the status, and
 * NetworkErrorText gives the text when no HTTP answer came.
 */
#include "app/services/httpclient.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QNetworkReply>
#include <QPointer>
#include <QSslConfiguration>
#include <QThread>

#include <memory>

#include "app/core/inisection.h"
#include "app/core/versao.h"

namespace quelvar {
namespace {

// The reply is an object of the manager's thread: it goes with the next turn of that thread's loop.
struct DeleteLater {
  void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TQtHttpClient::TQtHttpClient(bool AUseProxySettings, THttpClientOptions AOptions) : FOptions(AOptions) {
  if (AUseProxySettings) FProxy = TProxyChoice::From(TProxySettings());
}

bool TQtHttpClient::IsAllowedUrl(const QUrl& AUrl) {
  if (!AUrl.isValid() || AUrl.host().isEmpty()) return false;
  const QString scheme = AUrl.scheme().toLower();
  if (scheme == QLatin1String("https")) return true;
  if (scheme != QLatin1String("http")) return false;
  const QString host = AUrl.host();
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

QNetworkProxy TQtHttpClient::ProxyFor(const TProxyChoice& AChoice, const QUrl& AUrl) {
  switch (AChoice.Kind) {
    case TProxyKind::Automatic: {
      // The system's first proxy for this URL is used; an empty list from the factory means a
      // direct connection.
      const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(AUrl));
      return proxies.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : proxies.first();
    }
    case TProxyKind::Custom: {
      const QString name = Text(AChoice.ProxyName);
      // The manual setting is split at the last colon. "proxy.local:8080" gives host "proxy.local"
      // and port 8080. With no colon, or a port that is not a number, toUShort leaves the port at
      // 0.
      const qsizetype colon = name.lastIndexOf(QLatin1Char(':'));
      const QString host = colon < 0 ? name : name.left(colon);
      const quint16 port = colon < 0 ? 0 : name.mid(colon + 1).toUShort();
      return QNetworkProxy(QNetworkProxy::HttpProxy, host, port);
    }
    // Default, like any kind not listed, ends in a direct connection.
    case TProxyKind::Default:
      break;
  }
  return QNetworkProxy(QNetworkProxy::NoProxy);
}

QNetworkRequest TQtHttpClient::MakeRequest(const QUrl& AUrl) {
  QNetworkRequest request(AUrl);
  // Starts from the default configuration, so its other settings stay, and then requires TLS 1.2
  // or newer and a verified peer certificate.
  QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
  ssl.setProtocol(QSsl::TlsV1_2OrLater);
  ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
  request.setSslConfiguration(ssl);
  // Under this policy a redirect is followed only after redirectAllowed is emitted, which
  // TReplyGuard does only for an allowed target.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
  request.setHeader(QNetworkRequest::UserAgentHeader, Text("QuelvarTISS/" + VersaoSistema()));
  return request;
}

QNetworkAccessManager& TQtHttpClient::ThreadManager() {
  // The application's thread keeps its manager as a child of the application, so that it goes before the
  // application does; other threads keep theirs until they end.
  thread_local std::unique_ptr<QNetworkAccessManager> own;
  thread_local QPointer<QNetworkAccessManager> appOwned;
  QCoreApplication* app = QCoreApplication::instance();
  // With no application, or on any other thread, the thread_local unique_ptr owns the manager
  // until the thread ends.
  if (app != nullptr && QThread::currentThread() == app->thread()) {
    if (!appOwned) appOwned = new QNetworkAccessManager(app);
    return *appOwned;
  }
  if (!own) own = std::make_unique<QNetworkAccessManager>();
  return *own;
}

THttpResponse TQtHttpClient::Send(const THttpRequest& ARequest, const TCancelFlag* ACancel) {
  // In StrictMode a malformed URL comes out invalid, and IsAllowedUrl then refuses it.
  const QUrl url(Text(ARequest.Url), QUrl::StrictMode);
  if (!IsAllowedUrl(url)) throw EHttpError("Endereço recusado (somente HTTPS é aceito): " + ARequest.Url);
  // A flag that is already set stops the request before anything is sent.
  if (ACancel != nullptr && *ACancel) throw EHttpError("Requisição cancelada.");

  // Made first: it gives a thread not started by Qt (the background workers) the event dispatcher that the
  // manager's and the guard's timers need.
  QEventLoop loop;
  QNetworkAccessManager& manager = ThreadManager();
  // The manager is shared by the thread, so the proxy is set again at each send. Otherwise a
  // request would take the choice of whichever client sent last on that thread.
  manager.setProxy(ProxyFor(FProxy, url));
  QNetworkRequest request = MakeRequest(url);
  if (!ARequest.ContentType.empty()) request.setHeader(QNetworkRequest::ContentTypeHeader, Text(ARequest.ContentType));

  const QByteArray method = QByteArray::fromStdString(ARequest.Method);
  QNetworkReply* raw = nullptr;
  if (method == "GET") {
    raw = manager.get(request);
  } else {
    raw = manager.sendCustomRequest(request, method, QByteArray::fromStdString(ARequest.Body));
  }
  // Owned from here, so every way out, the throws below included, schedules the reply for
  // deletion.
  std::unique_ptr<QNetworkReply, DeleteLater> reply(raw);

  TReplyGuard guard(reply.get(), FOptions, ACancel);
  // A reply that already finished would never emit finished again, so the loop runs only for one
  // still in progress.
  if (!reply->isFinished()) {
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }

  // The guard's reason comes first. An abort leaves OperationCanceledError, whose text would not
  // say why the request stopped.
  if (!guard.Failure().isEmpty()) throw EHttpError(guard.Failure().toStdString());
  THttpResponse response;
  response.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  response.Reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
  // Status 0 means no HTTP answer arrived. Any HTTP status, 404 or 500 included, is returned with
  // its body for the caller to judge.
  if (response.Status == 0) throw EHttpError(NetworkErrorText(reply.get()).toStdString());
  response.Body = reply->readAll().toStdString();
  return response;
}

TReplyGuard::TReplyGuard(QNetworkReply* AReply, const THttpClientOptions& AOptions, const TCancelFlag* ACancel)
    : FReply(AReply), FOptions(AOptions), FCancel(ACancel) {
  FConnectTimer.setSingleShot(true);
  FTransferTimer.setSingleShot(true);
  connect(&FConnectTimer, &QTimer::timeout, this,
          [this] { Abort(QStringLiteral("Tempo esgotado ao conectar a %1.").arg(FReply->url().host())); });
  connect(&FTransferTimer, &QTimer::timeout, this,
          [this] { Abort(QStringLiteral("Tempo esgotado sem resposta de %1.").arg(FReply->url().host())); });
  // Connected once the request went out (or anything came back).
  for (auto signal : {&QNetworkReply::requestSent, &QNetworkReply::encrypted, &QNetworkReply::metaDataChanged})
    connect(AReply, signal, this, [this] { FConnectTimer.stop(); });
  connect(AReply, &QNetworkReply::readyRead, this, [this] { FConnectTimer.stop(); });
  connect(AReply, &QNetworkReply::readyRead, this, &TReplyGuard::Activity);
  connect(AReply, &QNetworkReply::downloadProgress, this, &TReplyGuard::Activity);
  connect(AReply, &QNetworkReply::uploadProgress, this, &TReplyGuard::Activity);
  connect(AReply, &QNetworkReply::requestSent, this, &TReplyGuard::Activity);
  connect(AReply, &QNetworkReply::redirected, this, [this](const QUrl& to) {
    if (TQtHttpClient::IsAllowedUrl(to)) {
      emit FReply->redirectAllowed();
    } else {
      Abort(QStringLiteral("Redirecionamento recusado (somente HTTPS é aceito): %1").arg(to.toString()));
    }
  });
  // Once the reply has finished, no timer may abort it or put a reason in FFailure.
  connect(AReply, &QNetworkReply::finished, this, [this] {
    FConnectTimer.stop();
    FTransferTimer.stop();
    FCancelTimer.stop();
  });
  // The flag sends no signal when it is set, so it is polled every 50 ms.
  if (FCancel != nullptr) {
    connect(&FCancelTimer, &QTimer::timeout, this, [this] {
      if (*FCancel) Abort(QStringLiteral("Requisição cancelada."));
    });
    FCancelTimer.start(50);
  }
  // Both timers count from construction. With the defaults, the connect timer aborts at 15 s
  // unless the request went out, and the transfer timer at 30 s unless activity restarted it.
  FConnectTimer.start(FOptions.ConnectTimeoutMs);
  FTransferTimer.start(FOptions.TransferTimeoutMs);
}

void TReplyGuard::Activity() {
  // Progress can still be signalled once the reply is done. Restarting then would leave a timer
  // running after the finished handler stopped it.
  if (FReply->isFinished()) return;
  FTransferTimer.start(FOptions.TransferTimeoutMs);
}

void TReplyGuard::Abort(const QString& AReason) {
  // A later reason does not replace the first: a timeout followed by a cancel keeps the timeout's
  // text.
  if (FFailure.isEmpty()) FFailure = AReason;
  // abort on an unfinished reply emits finished, which ends Send's loop.
  if (!FReply->isFinished()) FReply->abort();
}

// Three common failures get a text that names the host; any other error uses Qt's own error
// string.
QString NetworkErrorText(QNetworkReply* AReply) {
  switch (AReply->error()) {
    case QNetworkReply::SslHandshakeFailedError:
      return QStringLiteral("Falha na conexão segura com %1: %2").arg(AReply->url().host(), AReply->errorString());
    case QNetworkReply::ConnectionRefusedError:
      return QStringLiteral("Conexão recusada por %1.").arg(AReply->url().host());
    case QNetworkReply::HostNotFoundError:
      return QStringLiteral("Servidor %1 não encontrado.").arg(AReply->url().host());
    default:
      break;
  }
  return AReply->errorString();
}

}  // namespace quelvar
