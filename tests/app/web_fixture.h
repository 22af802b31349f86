// A recording HTTP client for the core's tests, and a settings fixture with the service hosts configured.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/backgroundwork.h"
#include "app/core/http.h"
#include "settings_fixture.h"

namespace quelvar::test {

// Every request any client made, and the answer each gets.
class RecordingHttp {
public:
  struct Sent {
    THttpRequest request;
    bool useProxySettings = true;
  };
  using Answer = std::function<THttpResponse(const THttpRequest&)>;

  void SetAnswer(Answer answer) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
  }

  std::vector<Sent> Requests() const {
    std::lock_guard lock(mutex_);
    return sent_;
  }
  int ClientsMade() const {
    std::lock_guard lock(mutex_);
    return clients_;
  }

  // The factory to register with THttpClients.
  THttpClientFactory Factory() {
    return [this](bool useProxy) -> std::shared_ptr<IHttpClient> {
      std::lock_guard lock(mutex_);
      ++clients_;
      return std::make_shared<Client>(*this, useProxy);
    };
  }

private:
  class Client : public IHttpClient {
  public:
    Client(RecordingHttp& owner, bool useProxy) : owner_(owner), useProxy_(useProxy) {}
    THttpResponse Send(const THttpRequest& request, const TCancelFlag*) override {
      Answer answer;
      {
        std::lock_guard lock(owner_.mutex_);
        owner_.sent_.push_back({request, useProxy_});
        answer = owner_.answer_;
      }
      if (!answer) return {200, "OK", ""};
      return answer(request);
    }

  private:
    RecordingHttp& owner_;
    bool useProxy_;
  };

  mutable std::mutex mutex_;
  Answer answer_;
  std::vector<Sent> sent_;
  int clients_ = 0;
};

// A private data home whose ini names the service hosts, with the recording client registered.
class WebTest : public SettingsTest {
protected:
  void SetUp() override {
    SettingsTest::SetUp();
    std::filesystem::create_directories(ProductFolder());
    WriteRaw(IniPath(), "[Servicos]\nApiUrl=https://api.test/\nSiteUrl=https://site.test\n");
    THttpClients::SetFactory(http_.Factory());
  }
  void TearDown() override {
    WaitIdle();
    THttpClients::SetFactory(nullptr);
    SettingsTest::TearDown();
  }

  static void WaitIdle() { ASSERT_TRUE(TBackgroundQueue::Shared().WaitIdle(std::chrono::minutes(5))); }

  // The body of the last request, parsed.
  nlohmann::json LastBody() const {
    auto sent = http_.Requests();
    if (sent.empty()) return nullptr;
    return nlohmann::json::parse(sent.back().request.Body);
  }

  RecordingHttp http_;
};

}  // namespace quelvar::test
