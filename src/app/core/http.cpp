/*
 * Keeps the single HTTP client factory the program registers, in a holder guarded by a mutex, and
 * builds the error text and proxy choice the clients use. SetFactory replaces the factory, Create
 * copies it under the lock and calls the copy, and Registered reports whether one is set.
 */
#include "app/core/http.h"

#include <mutex>

#include "app/core/inisection.h"

namespace quelvar {
namespace {

struct TFactoryHolder {
  std::mutex mutex;
  THttpClientFactory factory;
};

// Never destroyed: a send still finishing on a worker thread at exit may look it up.
TFactoryHolder& Holder() {
  static TFactoryHolder* holder = new TFactoryHolder;
  return *holder;
}

}  // namespace

ERequestError::ERequestError(int AStatus, const std::string& AReason, const std::string& AUrl)
    : EQuelvarException("Erro na requisição " + AUrl + ": " + std::to_string(AStatus) +
                        (AReason.empty() ? std::string() : " " + AReason)),
      FStatus(AStatus),
      FReason(AReason) {}

TProxyChoice TProxyChoice::From(const TProxySettings& ASettings) {
  TProxyChoice choice;
  switch (ASettings.ProxyMode()) {
    case 1:
      choice.Kind = TProxyKind::Automatic;
      break;
    case 2:
      choice.Kind = TProxyKind::Custom;
      // For server "proxy" and port 8080 the name is "proxy:8080"; no check is made that either
      // part is set.
      choice.ProxyName = ASettings.Server() + ":" + std::to_string(ASettings.Port());
      break;
    default:
      break;
  }
  return choice;
}

void THttpClients::SetFactory(THttpClientFactory AFactory) {
  std::lock_guard lock(Holder().mutex);
  Holder().factory = std::move(AFactory);
}

// The copy is taken under the lock and called after the lock is released, so building a client
// never blocks SetFactory or another Create, and a factory unregistered meanwhile still serves
// this call.
std::shared_ptr<IHttpClient> THttpClients::Create(bool AUseProxySettings) {
  THttpClientFactory factory;
  {
    std::lock_guard lock(Holder().mutex);
    factory = Holder().factory;
  }
  return factory ? factory(AUseProxySettings) : nullptr;
}

bool THttpClients::Registered() {
  std::lock_guard lock(Holder().mutex);
  return static_cast<bool>(Holder().factory);
}

}  // namespace quelvar
