/*
 * Fetches the vendor's update list over HTTP, stores it whole through an atomic write, then reads
 * the stored file back, keeping only the ini sections whose padded version text sorts above the
 * running version. The Verificar overloads wrap the fetch and the read so that every failure
 * becomes a Falhou result carrying its text instead of an exception: no site configured, no HTTP
 * client, a non-200 answer, or a file that cannot be written. The dialog texts are built from the
 * same RVersion entries the check returns.
 */
#include "app/core/atualizacao.h"

#include <charconv>
#include <filesystem>

#include "app/core/apiclient.h"
#include "app/core/atomicwrite.h"
#include "app/core/constantes.h"
#include "app/core/inifile.h"
#include "app/core/versao.h"

namespace quelvar {
namespace {

// Empty parts are kept: "1..2" gives "1", "" and "2", and an empty text gives a single empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

std::string SkipLeadingBlanks(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

// Example: "1.2.10" becomes "001.002.010" and "1.2.9" becomes "001.002.009", so the text
// comparison orders them as numbers. A part already three or more characters long is left as it is
// and compares character by character.
std::string PaddedVersion(const std::string& version) {
  std::string joined;
  bool first = true;
  for (const std::string& raw : Split(version, '.')) {
    std::string part = SkipLeadingBlanks(raw);
    if (part.size() < 3) part.insert(0, 3 - part.size(), '0');
    if (!first) joined += '.';
    joined += part;
    first = false;
  }
  return joined;
}

// 0 is not mandatory; any other number is; a missing value or one that is not a number is.
bool MandatoryValue(const std::string& text) {
  // Example: "-0" drops its sign and parses to 0, so it is not mandatory, and "0x0" parses in base
  // 16 to 0, also not mandatory. "0x" alone is too short to switch to base 16, so it is parsed in
  // base 10 and its trailing "x" makes it mandatory.
  std::string_view v = text;
  if (!v.empty() && (v.front() == '-' || v.front() == '+')) v.remove_prefix(1);
  int base = 10;
  if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
    base = 16;
    v.remove_prefix(2);
  }
  // Nothing left after the prefix, or a second sign as in "+-1", is treated as not a number.
  if (v.empty() || v.front() == '-' || v.front() == '+') return true;
  unsigned long long value = 0;
  auto [end, err] = std::from_chars(v.data(), v.data() + v.size(), value, base);
  // Trailing text such as "1a", or a value beyond the range of unsigned long long, also counts as
  // mandatory.
  if (err != std::errc() || end != v.data() + v.size()) return true;
  return value != 0;
}

// Its padded text "000.000.000" is not greater than a running version such as "1.0.0", so a check
// whose only entry is this one reports NovaVersao false and Mandatory false.
RVersion VersaoZero() { return RVersion{"0.0.0", "", "", "", false}; }

std::shared_ptr<TVerificacaoAtualizacao> Falha(const std::string& text) {
  auto result = std::make_shared<TVerificacaoAtualizacao>();
  result->Falhou = true;
  result->ErrorText = text;
  return result;
}

}  // namespace

bool TAtualizacao::IsNewerThanCurrent(const std::string& V, const std::string& ACurrent) {
  return PaddedVersion(V) > PaddedVersion(ACurrent);
}

bool TAtualizacao::IsNewerThanCurrent(const std::string& V) { return IsNewerThanCurrent(V, VersaoSistema()); }

std::vector<RVersion> TAtualizacao::LerChangelog(const std::string& AFileName, const std::string& ACurrent) {
  std::vector<RVersion> versions;
  try {
    TIniFile ini(AFileName, TIniEncoding::Utf8);
    for (const std::string& section : ini.ReadSections()) {
      // Only what is newer counts, whether or not the running version is listed.
      if (!IsNewerThanCurrent(section, ACurrent)) continue;
      RVersion v;
      v.versao = section;
      v.data = ini.ReadString(section, "data", "");
      v.changelog = ini.ReadString(section, "novidades", "");
      v.link_download = ini.ReadString(section, "download", "");
      const std::string mandatory = ini.ReadString(section, "mandatory", "");
      // An empty value counts as mandatory, the same as a missing key.
      v.mandatory = mandatory.empty() ? true : MandatoryValue(mandatory);
      versions.push_back(std::move(v));
    }
  } catch (const std::exception&) {
    // What was read stays.
  }
  // Guarantees that callers can always read front(), even when the file had no newer section or
  // could not be read at all.
  if (versions.empty()) versions.push_back(VersaoZero());
  return versions;
}

// The fetch, a non-200 answer and the file write each end as EConexaoInternet; LerChangelog
// catches its own errors, so reading adds no further failure.
std::vector<RVersion> TAtualizacao::LastVersions(IHttpClient& AClient, const std::string& AUri,
                                                 const std::string& AChangelogFileName, const std::string& ACurrent,
                                                 const TCancelFlag* ACancel) {
  THttpResponse response;
  try {
    THttpRequest request;
    request.Url = AUri;
    response = AClient.Send(request, ACancel);
  } catch (const std::exception&) {
    // Transport errors and cancellation lose their own text here; only kErroConexao reaches the
    // user.
    throw EConexaoInternet(kErroConexao);
  }
  if (response.Status != 200) {
    throw EConexaoInternet(std::string(kErroConexao) + "\r\nCódigo: " + std::to_string(response.Status) +
                           "\r\nErro: " + response.Reason);
  }
  try {
    // The list is written before it is parsed, so what is read always comes from the stored file;
    // that file is created with the default private mode.
    WriteFileAtomically(AChangelogFileName, response.Body);
  } catch (const std::exception&) {
    throw EConexaoInternet(kErroConexao);
  }
  return LerChangelog(AChangelogFileName, ACurrent);
}

// Each step before the fetch has its own failure path. An empty address returns kSemServidor
// before any client is created.
TVerificacaoPtr TAtualizacao::Verificar(const TCancelFlag* ACancel) {
  const std::string uri = TServiceHost::UpdateListUri();
  if (uri.empty()) return Falha(kSemServidor);
  std::shared_ptr<IHttpClient> client;
  try {
    // A creation that throws and one that returns no client both end in the same kErroConexao
    // failure below.
    client = THttpClients::Create(false);
  } catch (const std::exception&) {
  }
  if (!client) return Falha(kErroConexao);
  std::string changelog;
  try {
    changelog = TConstantes::ChangelogFileName();
  } catch (const std::exception&) {
    return Falha(kErroConexao);
  }
  return Verificar(*client, uri, changelog, VersaoSistema(), ACancel);
}

TVerificacaoPtr TAtualizacao::Verificar(IHttpClient& AClient, const std::string& AUri,
                                        const std::string& AChangelogFileName, const std::string& ACurrent,
                                        const TCancelFlag* ACancel) {
  try {
    auto result = std::make_shared<TVerificacaoAtualizacao>();
    result->Versoes = LastVersions(AClient, AUri, AChangelogFileName, ACurrent, ACancel);
    // front() is defined because LerChangelog never returns an empty list.
    result->NovaVersao = IsNewerThanCurrent(result->Versoes.front().versao, ACurrent);
    // Mandatory is true when any listed entry is mandatory; the "0.0.0" entry LerChangelog adds is
    // never mandatory.
    for (const RVersion& v : result->Versoes) result->Mandatory = result->Mandatory || v.mandatory;
    return result;
  } catch (const EConexaoInternet& e) {
    // The message of an EConexaoInternet, with its code and reason lines when it has them, becomes
    // the check's ErrorText.
    return Falha(e.Message());
  } catch (const std::exception&) {
    return Falha(kErroConexao);
  }
}

std::string TAtualizacao::Headline(const std::vector<RVersion>& AVersions, const std::string& ACurrent) {
  // An empty list leaves the version blank in the headline rather than failing.
  const std::string first = AVersions.empty() ? std::string() : AVersions.front().versao;
  return "A versão " + first + " está agora disponível (você tem a versão " + ACurrent + ").";
}

std::vector<std::string> TAtualizacao::Notas(const std::vector<RVersion>& AVersions) {
  std::vector<std::string> lines;
  for (const RVersion& v : AVersions) {
    lines.push_back("Versão " + v.versao + " lançada em " + v.data + ":");
    // An entry without notes contributes only its header line.
    if (v.changelog.empty()) continue;
    // Example: "Correções| Nova tela" gives "   Correções;" and "   Nova tela.", because leading
    // blanks are skipped and only the last item ends with a period.
    std::vector<std::string> items = Split(v.changelog, '|');
    for (std::size_t i = 0; i < items.size(); ++i)
      lines.push_back("   " + SkipLeadingBlanks(items[i]) + (i + 1 < items.size() ? ";" : "."));
  }
  return lines;
}

std::string TAtualizacao::UpToDateText(const std::string& ACurrent) {
  return "Versão " + ACurrent + " é a mais recente disponível.";
}

}  // namespace quelvar
