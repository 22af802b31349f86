// The update check: the vendor's update list ("changelog.ini"), the versions newer than the running
// program, and the texts of the update dialog. The network side (the background check, the download) sits
// on the HTTP client; the dialog shows what this gives it.
//
// The update list is an ini text, one section per version (newest first), keys "data", "novidades" (notes
// separated by "|", UTF-8), "download" (the installer's address) and "mandatory" (a number, decimal or
// "0x" hexadecimal; 0 is not mandatory; missing or not a number is mandatory).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/core/exceptions.h"
#include "app/core/http.h"

namespace quelvar {

struct RVersion {
  std::string versao;
  std::string data;
  std::string changelog;
  std::string link_download;
  bool mandatory = false;
};

// The update list could not be fetched or stored; the message is the error text of the check.
VEXO_DECLARE_EXCEPTION(EConexaoInternet, vexo::Exception);

// What one check found. It is made once and never changed, so the dialog may keep and read it while
// another check runs.
struct TVerificacaoAtualizacao {
  bool NovaVersao = false;   // the first listed version is newer than the program's
  bool Falhou = false;       // the list could not be had; ErrorText says why
  bool Mandatory = false;    // a listed version must be installed
  std::vector<RVersion> Versoes;  // the versions newer than the program's, newest first; never empty
                                  // after a successful check ("0.0.0" stands for none)
  std::string ErrorText;
};
using TVerificacaoPtr = std::shared_ptr<const TVerificacaoAtualizacao>;

class TAtualizacao {
public:
  TAtualizacao() = delete;

  // V is newer than the current version text when, both split at "." (blanks before a part skipped) and
  // each part padded with "0" on the left to 3 characters, its joined text is greater.
  static bool IsNewerThanCurrent(const std::string& V, const std::string& ACurrent);
  static bool IsNewerThanCurrent(const std::string& V);  // against the program's version

  // The sections of the list file newer than ACurrent, in file order; one "0.0.0" entry (not mandatory)
  // when there is none. An unreadable file gives what was read (the "0.0.0" entry).
  static std::vector<RVersion> LerChangelog(const std::string& AFileName, const std::string& ACurrent);

  // Fetches the list from AUri, stores it as the changelog file (replacing it whole) and reads it. Raises
  // EConexaoInternet with the check's error text: for an answer other than 200 "Erro ao estabelecer conexão
  // com o servidor de atualizações.", "Código: %d" and "Erro: %s" on three lines; for any other failure the
  // first line alone.
  static std::vector<RVersion> LastVersions(IHttpClient& AClient, const std::string& AUri,
                                            const std::string& AChangelogFileName, const std::string& ACurrent,
                                            const TCancelFlag* ACancel = nullptr);

  // One whole check with one fetch: the configured site's list into the product folder's "changelog.ini",
  // compared with the program's version. Never raises; a failure comes back as Falhou with its text (also
  // when no site is configured or no HTTP client registered). The client connects directly: the update
  // list is fetched without the proxy settings.
  static TVerificacaoPtr Verificar(const TCancelFlag* ACancel = nullptr);
  // The same against a given client, address and files (tests).
  static TVerificacaoPtr Verificar(IHttpClient& AClient, const std::string& AUri, const std::string& AChangelogFileName,
                                   const std::string& ACurrent, const TCancelFlag* ACancel = nullptr);

  // ---- texts of the update dialog -----------------------------------------------------------------------

  // "A versão %s está agora disponível (você tem a versão %s)." with the first entry's and the program's.
  static std::string Headline(const std::vector<RVersion>& AVersions, const std::string& ACurrent);
  // The release notes memo: per entry "Versão %s lançada em %s:" and its items, each as three blanks and
  // the item followed by ";" (the last by ".").
  static std::vector<std::string> Notas(const std::vector<RVersion>& AVersions);
  // "Versão %s é a mais recente disponível." with the program's version.
  static std::string UpToDateText(const std::string& ACurrent);

  static constexpr const char* kCaption = "Atualização do Quelvar TISS";
  static constexpr const char* kErroConexao = "Erro ao estabelecer conexão com o servidor de atualizações.";
  static constexpr const char* kSemServidor = "O endereço do site de atualizações (SiteUrl) não está configurado.";
  static constexpr const char* kUltimaVersao = "Você já está usando a última versão do Quelvar TISS :)";
  static constexpr const char* kAtualizado = "O Quelvar TISS está atualizado.";
  static constexpr const char* kDownloadConcluido = "Download concluído!";
  static constexpr const char* kMandatoryQuestion =
      "Uma nova versão está disponível e o quelvar precisa ser atualizado para continuar. Atualizar agora?";
};

}  // namespace quelvar
