// The HTTP requests the program makes to the vendor's services, seen without any network library: the core
// builds the requests and reads the answers; the desktop program registers the client that carries them.
//
// While no client is registered (the libraries alone, their tests, the probe) nothing is ever sent.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "app/core/exceptions.h"

namespace quelvar {

class TProxySettings;

// The request got no answer: the address was refused, the connection or the transfer failed or timed out,
// the peer's certificate was not trusted, or the caller cancelled it.
VEXO_DECLARE_EXCEPTION(EHttpError, EQuelvarException);

// The service answered with a status that is not a success.
class ERequestError : public EQuelvarException {
public:
  ERequestError(int AStatus, const std::string& AReason, const std::string& AUrl);
  std::string ClassName() const override { return "ERequestError"; }
  int Status() const { return FStatus; }
  const std::string& Reason() const { return FReason; }

private:
  int FStatus;
  std::string FReason;
};

struct THttpRequest {
  std::string Method = "GET";
  std::string Url;
  std::string ContentType;  // for a body
  std::string Body;
};

struct THttpResponse {
  int Status = 0;
  std::string Reason;
  std::string Body;
  bool Success() const { return Status >= 200 && Status < 300; }
};

// Set by the caller to stop a request that is under way; the client then raises EHttpError.
using TCancelFlag = std::atomic<bool>;

// One client carries requests on the thread that made it; it is never shared between threads.
class IHttpClient {
public:
  virtual ~IHttpClient() = default;
  // Sends the request and waits for the whole answer. Raises EHttpError when there is none; any status
  // comes back as it is.
  virtual THttpResponse Send(const THttpRequest& ARequest, const TCancelFlag* ACancel = nullptr) = 0;
};

// How the client reaches the network, from the proxy settings.
enum class TProxyKind {
  Default,    // no proxy
  Automatic,  // the system's proxy configuration
  Custom,     // the proxy named by ProxyName
};
struct TProxyChoice {
  TProxyKind Kind = TProxyKind::Default;
  std::string ProxyName;  // "server:port" for Custom
  // Mode 0 direct, 1 automatic detection, 2 manual ("Server", ":" and "Port" in decimal); any other
  // mode is the direct connection.
  static TProxyChoice From(const TProxySettings& ASettings);
};

// Makes a client on the calling thread. AUseProxySettings: the client reads the proxy settings now and
// follows them; otherwise it connects directly.
using THttpClientFactory = std::function<std::shared_ptr<IHttpClient>(bool AUseProxySettings)>;

class THttpClients {
public:
  THttpClients() = delete;
  // Registers the factory; an empty function unregisters it.
  static void SetFactory(THttpClientFactory AFactory);
  // A new client, or null when no factory is registered.
  static std::shared_ptr<IHttpClient> Create(bool AUseProxySettings);
  static bool Registered();
};

}  // namespace quelvar
