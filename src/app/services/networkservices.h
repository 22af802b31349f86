// Puts the desktop program's HTTP client under the core's services for the program's life.
#pragma once

#include <chrono>

#include "app/services/httpclient.h"

namespace quelvar {

class TNetworkServices {
public:
  // Registers the client (after the QApplication is made). Nothing goes on the network because of it:
  // each service still needs its host in the ini file.
  explicit TNetworkServices(THttpClientOptions AOptions = {});
  // Shutdown with its default limit.
  ~TNetworkServices();
  TNetworkServices(const TNetworkServices&) = delete;
  TNetworkServices& operator=(const TNetworkServices&) = delete;

  // At exit, before the QApplication goes: the background sends get ALimit to end (the queued ones run
  // first), then are cancelled and left; the client is unregistered, so nothing is sent afterwards.
  static void Shutdown(std::chrono::milliseconds ALimit = std::chrono::seconds(3));
};

}  // namespace quelvar
