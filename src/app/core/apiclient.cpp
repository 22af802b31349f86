/*
 * Turns service calls into HTTP requests: TApiClient keeps an HTTP client, a base address and a
 * cancel flag, and Call sends one request and raises ERequestError on an answer that is not a
 * success. Each service proxy keeps its own copy of the client, so it keeps the address and cancel
 * flag the client had when the proxy was made, while the HTTP client object itself is shared.
 * TServiceHost builds the service addresses from the ini settings.
 */
#include "app/core/apiclient.h"

#include "app/core/inisection.h"

namespace quelvar {
namespace {

// Names that are not UTF-8 (file names are bytes on Linux) must not stop a send: such bytes become U+FFFD.
std::string JsonText(const nlohmann::ordered_json& j) {
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

class TLogGeralServiceProxy : public ILogGeralService {
public:
  explicit TLogGeralServiceProxy(const TApiClient& AClient) : FClient(AClient) {}

  void Log(const TLogGeralDTO& ALog) override { FClient.Call("POST", "LogGeralService/Log", JsonText(ALog.ToJson())); }

  void ValidacaoInfo(const std::string& MachineGuid, const TValidacaoInfoDTO& AValidacaoInfo) override {
    nlohmann::ordered_json body;
    body["MachineGuid"] = MachineGuid;
    body["AValidacaoInfo"] = AValidacaoInfo.ToJson();
    FClient.Call("POST", "LogGeralService/ValidacaoInfo", JsonText(body));
  }

private:
  TApiClient FClient;  // a copy: the proxy may outlive the client it came from
};

class TMensagemServiceProxy : public IMensagemService {
public:
  TMensagemServiceProxy(const TApiClient& AClient, bool AIgnoreUnknownProperties)
      : FClient(AClient), FIgnoreUnknownProperties(AIgnoreUnknownProperties) {}

  std::vector<TMensagemDTO> ListMensagens() override {
    // The empty body is dropped anyway: Call attaches a body only to methods other than GET.
    THttpResponse response = FClient.Call("GET", "MensagemService/Mensagem", {});
    return MensagensFromJson(response.Body, FIgnoreUnknownProperties);
  }

private:
  TApiClient FClient;  // a copy: the proxy may outlive the client it came from
  bool FIgnoreUnknownProperties;
};

// An empty base gives an empty address instead of a bare path such as "/tiss/log", so an
// unconfigured host leaves every address built on it empty.
std::string Joined(const std::string& base, const char* path) { return base.empty() ? std::string() : base + path; }

}  // namespace

std::string TServiceHost::ApiUrl() { return TServicosSettings().ApiUrl(); }
std::string TServiceHost::SiteUrl() { return TServicosSettings().SiteUrl(); }
std::string TServiceHost::LogServiceUri() { return Joined(ApiUrl(), "/tiss/log"); }
std::string TServiceHost::UtilServiceUri() { return Joined(ApiUrl(), "/tiss/util"); }
std::string TServiceHost::UpdateListUri() { return Joined(SiteUrl(), "/atualizacoes/quelvartiss.txt"); }
std::string TServiceHost::DownloadPageUri() { return Joined(SiteUrl(), "/download/"); }

TApiClient::TApiClient(const std::string& Model, bool AIgnoreUnknownProperties)
    : TApiClient(THttpClients::Create(true), Model, AIgnoreUnknownProperties) {}

TApiClient::TApiClient(std::shared_ptr<IHttpClient> AClient, const std::string& Model, bool AIgnoreUnknownProperties)
    : FClient(std::move(AClient)), FModel(Model), FIgnoreUnknownProperties(AIgnoreUnknownProperties) {
  if (!FClient) throw EHttpError("Nenhum cliente HTTP disponível.");
}

std::shared_ptr<ILogGeralService> TApiClient::LogGeralService() {
  return std::make_shared<TLogGeralServiceProxy>(*this);
}

std::shared_ptr<IMensagemService> TApiClient::MensagemService() {
  return std::make_shared<TMensagemServiceProxy>(*this, FIgnoreUnknownProperties);
}

THttpResponse TApiClient::Call(const std::string& AMethod, const std::string& APath, const std::string& ABody) {
  THttpRequest request;
  request.Method = AMethod;
  // With FUri "B" and APath "LogGeralService/Log" the URL is "B/LogGeralService/Log"; an empty
  // FUri leaves just "/LogGeralService/Log".
  request.Url = FUri + "/" + APath;
  if (AMethod != "GET") {
    request.ContentType = "application/json";
    request.Body = ABody;
  }
  // The status, reason and full URL go into the exception, so the caller sees which address
  // failed.
  THttpResponse response = FClient->Send(request, FCancel);
  if (!response.Success()) throw ERequestError(response.Status, response.Reason, request.Url);
  return response;
}

}  // namespace quelvar
