/*
 * Registers a factory that makes each core HTTP client a TQtHttpClient with the given timeouts.
 * Shutdown lets the shared background queue end first and then unregisters the factory.
 */
#include "app/services/networkservices.h"

#include <memory>

#include "app/core/backgroundwork.h"

namespace quelvar {

TNetworkServices::TNetworkServices(THttpClientOptions AOptions) {
  THttpClients::SetFactory([AOptions](bool AUseProxySettings) -> std::shared_ptr<IHttpClient> {
    return std::make_shared<TQtHttpClient>(AUseProxySettings, AOptions);
  });
}

TNetworkServices::~TNetworkServices() { Shutdown(); }

void TNetworkServices::Shutdown(std::chrono::milliseconds ALimit) {
  TBackgroundQueue::Shared().Shutdown(ALimit);
  THttpClients::SetFactory(nullptr);
}

}  // namespace quelvar
