/*
 * Reads the "Proxy" and "Servicos" sections into fields when each settings object is made, through
 * the ini file its base opens on the given path; Save queues the proxy fields and saves them in
 * one update.
 */
#include "app/core/inisection.h"

#include "app/core/constantes.h"

namespace quelvar {
namespace {
const char* const kProxySection = "Proxy";
const char* const kServicosSection = "Servicos";

std::string WithoutTrailingSlashes(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}
}  // namespace

TIniSection::TIniSection(const std::string& fileName) : FIniFile(fileName) {}

void TIniSection::UpdateFile() { FIniFile.UpdateFile(); }

TProxySettings::TProxySettings() : TProxySettings(TConstantes::IniFileName()) {}

TProxySettings::TProxySettings(const std::string& fileName) : TIniSection(fileName) {
  FProxyMode = IniFile().ReadInteger(kProxySection, "Mode", 0);
  FServer = IniFile().ReadString(kProxySection, "Server", "");
  FPort = IniFile().ReadInteger(kProxySection, "Port", 0);
}

void TProxySettings::Save() {
  IniFile().WriteInteger(kProxySection, "Mode", FProxyMode);
  IniFile().WriteString(kProxySection, "Server", FServer);
  IniFile().WriteInteger(kProxySection, "Port", FPort);
  // The three writes only change memory until this call reloads the file and saves them together.
  UpdateFile();
}

TServicosSettings::TServicosSettings() : TServicosSettings(TConstantes::IniFileName()) {}

TServicosSettings::TServicosSettings(const std::string& fileName) : TIniSection(fileName) {
  FApiUrl = WithoutTrailingSlashes(IniFile().ReadString(kServicosSection, "ApiUrl", ""));
  FSiteUrl = WithoutTrailingSlashes(IniFile().ReadString(kServicosSection, "SiteUrl", ""));
}

}  // namespace quelvar
