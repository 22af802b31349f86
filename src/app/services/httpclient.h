// The HTTP client of the desktop program, on Qt Network: HTTPS only (plain HTTP only to a loopback address,
// for tests), TLS 1.2 or newer with the peer's certificate verified, a connect and a transfer timeout on
// every request, and the proxy from the proxy settings when asked.
#pragma once

#include <QNetworkProxy>
#include <QNetworkRequest>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <string>

#include "app/core/http.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace quelvar {

struct THttpClientOptions {
  int ConnectTimeoutMs = 15000;   // until the request is on its way
  int TransferTimeoutMs = 30000;  // without any byte received or sent
};

class TQtHttpClient : public IHttpClient {
public:
  // AUseProxySettings: reads the proxy settings now (mode 0 direct, 1 the system's configuration,
  // 2 the manual server and port); otherwise connects directly.
  explicit TQtHttpClient(bool AUseProxySettings, THttpClientOptions AOptions = {});

  // Blocks the calling thread (running a local event loop) until the answer arrived. Raises EHttpError
  // for a refused address, a failed or timed-out connection or transfer, an untrusted certificate or a
  // cancelled request.
  THttpResponse Send(const THttpRequest& ARequest, const TCancelFlag* ACancel = nullptr) override;

  const TProxyChoice& Proxy() const { return FProxy; }

  // https, or http to localhost, 127.0.0.0/8 or ::1.
  static bool IsAllowedUrl(const QUrl& AUrl);
  // The proxy a request to AUrl takes under AChoice.
  static QNetworkProxy ProxyFor(const TProxyChoice& AChoice, const QUrl& AUrl);
  // A request with the program's TLS settings and redirects checked by the caller (see TReplyGuard).
  static QNetworkRequest MakeRequest(const QUrl& AUrl);
  // The thread's own network access manager (one per thread, never shared).
  static QNetworkAccessManager& ThreadManager();

private:
  TProxyChoice FProxy;
  THttpClientOptions FOptions;
};

// Watches one reply: aborts it when it does not connect or goes quiet for too long, when the cancel flag
// is set, or when it is redirected to an address that is not allowed; Failure() then says why.
class TReplyGuard : public QObject {
  Q_OBJECT
public:
  TReplyGuard(QNetworkReply* AReply, const THttpClientOptions& AOptions, const TCancelFlag* ACancel);

  // Empty while the reply went on its own way.
  const QString& Failure() const { return FFailure; }
  // Aborts the reply with the reason (the first reason given stays).
  void Abort(const QString& AReason);

private:
  void Activity();

  QNetworkReply* FReply;
  THttpClientOptions FOptions;
  const TCancelFlag* FCancel;
  QTimer FConnectTimer;
  QTimer FTransferTimer;
  QTimer FCancelTimer;
  QString FFailure;
};

// The error text of a reply that got no answer, for the user.
QString NetworkErrorText(QNetworkReply* AReply);

}  // namespace quelvar
