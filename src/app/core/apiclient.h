// The web client of the vendor's service and its two contracts.
//
// The log service (base path "/tiss/log") takes usage events and validation runs; the util service (base
// path "/tiss/util") gives the vendor messages. A contract's operation is reached at the base address, "/",
// the contract's name without its leading "I", "/" and the operation's path segment:
//   POST <api>/tiss/log/LogGeralService/Log            body: the TLogGeralDTO
//   POST <api>/tiss/log/LogGeralService/ValidacaoInfo  body: {"MachineGuid": ..., "AValidacaoInfo": {...}}
//   GET  <api>/tiss/util/MensagemService/Mensagem       answer: the list of TMensagemDTO
// Bodies are "application/json" in UTF-8; an answer that is not a success raises ERequestError.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/core/dto.h"
#include "app/core/http.h"

namespace quelvar {

class ILogGeralService {
public:
  virtual ~ILogGeralService() = default;
  virtual void Log(const TLogGeralDTO& ALog) = 0;
  virtual void ValidacaoInfo(const std::string& MachineGuid, const TValidacaoInfoDTO& AValidacaoInfo) = 0;
};

class IMensagemService {
public:
  virtual ~IMensagemService() = default;
  virtual std::vector<TMensagemDTO> ListMensagens() = 0;
};

// Where the services live, read from the ini file at every call (section "Servicos"). Every address is
// empty while its host is not configured.
class TServiceHost {
public:
  TServiceHost() = delete;
  static std::string ApiUrl();
  static std::string SiteUrl();
  static std::string LogServiceUri();   // ApiUrl + "/tiss/log"
  static std::string UtilServiceUri();  // ApiUrl + "/tiss/util"
  static std::string UpdateListUri();   // SiteUrl + "/atualizacoes/quelvartiss.txt"
  static std::string DownloadPageUri();  // SiteUrl + "/download/"
};

class TApiClient {
public:
  // A client of the named model ("" the default one, "Util" the messages'), over a new HTTP client from
  // THttpClients that follows the proxy settings. Raises EHttpError when no HTTP client is registered.
  TApiClient(const std::string& Model, bool AIgnoreUnknownProperties);
  // Over a given HTTP client (tests).
  TApiClient(std::shared_ptr<IHttpClient> AClient, const std::string& Model, bool AIgnoreUnknownProperties);

  const std::string& Model() const { return FModel; }
  const std::string& Uri() const { return FUri; }
  void SetUri(const std::string& AUri) { FUri = AUri; }
  // Requests stop with EHttpError once the flag is set.
  void SetCancelFlag(const TCancelFlag* ACancel) { FCancel = ACancel; }

  // The contracts' proxies, on this client's HTTP client, address and cancel flag as they are now; each
  // call of theirs is one request.
  std::shared_ptr<ILogGeralService> LogGeralService();
  std::shared_ptr<IMensagemService> MensagemService();

  // Sends one request to Uri() + "/" + APath and raises ERequestError for an answer that is not a
  // success.
  THttpResponse Call(const std::string& AMethod, const std::string& APath, const std::string& ABody);

private:
  std::shared_ptr<IHttpClient> FClient;
  std::string FModel;
  bool FIgnoreUnknownProperties;
  std::string FUri;
  const TCancelFlag* FCancel = nullptr;
};

}  // namespace quelvar
