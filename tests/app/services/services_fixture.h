// A private data home whose ini points the services at a stub server, with the Qt HTTP client registered
// (short timeouts).
#pragma once

#include <QCoreApplication>
#include <QTest>

#include <chrono>
#include <memory>

#include "../settings_fixture.h"
#include "app/core/backgroundwork.h"
#include "app/services/httpclient.h"
#include "qt_environment.h"
#include "stub_server.h"

namespace quelvar::test {

class ServicesTest : public SettingsTest {
protected:
  void SetUp() override {
    SettingsTest::SetUp();
    std::filesystem::create_directories(ProductFolder());
    PointServicesAt(stub_.Url(), stub_.Url());
    THttpClients::SetFactory([](bool useProxy) -> std::shared_ptr<IHttpClient> {
      return std::make_shared<TQtHttpClient>(useProxy, THttpClientOptions{300000, 300000});
    });
  }
  void TearDown() override {
    WaitIdle();
    THttpClients::SetFactory(nullptr);
    SettingsTest::TearDown();
  }

  void PointServicesAt(const std::string& api, const std::string& site) {
    WriteRaw(IniPath(), "[Servicos]\nApiUrl=" + api + "\nSiteUrl=" + site + "\n");
  }
  static void WaitIdle() { ASSERT_TRUE(TBackgroundQueue::Shared().WaitIdle(std::chrono::minutes(5))); }
  // Runs the Qt event loop until the condition holds or the time is up: it ends as soon as the condition
  // holds, and the limit is only for a condition that never will.
  template <class F>
  static bool WaitFor(F condition, int milliseconds = 300000) {
    return QTest::qWaitFor(condition, milliseconds);
  }

  StubServer stub_;
};

}  // namespace quelvar::test
