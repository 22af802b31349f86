// Settings kept in the program's ini file. Each object reads the file when it is made, so the values are
// always fresh: make one for every use.
#pragma once

#include <string>

#include "app/core/inifile.h"

namespace quelvar {

// Base of the ini-backed settings: the ini file object on one path.
class TIniSection {
public:
  explicit TIniSection(const std::string& fileName);
  virtual ~TIniSection() = default;

  TIniFile& IniFile() { return FIniFile; }
  const TIniFile& IniFile() const { return FIniFile; }
  // Puts the values written so far on disk.
  void UpdateFile();

private:
  TIniFile FIniFile;
};

// Section "Proxy": "Mode" (0 direct connection, 1 automatic detection, 2 manual proxy), "Server", "Port".
class TProxySettings : public TIniSection {
public:
  // The program's ini file, TConstantes::IniFileName().
  TProxySettings();
  explicit TProxySettings(const std::string& fileName);

  int ProxyMode() const { return FProxyMode; }
  void SetProxyMode(int value) { FProxyMode = value; }
  const std::string& Server() const { return FServer; }
  void SetServer(const std::string& value) { FServer = value; }
  int Port() const { return FPort; }
  void SetPort(int value) { FPort = value; }

  // Writes "Mode", "Server" and "Port", in that order, and flushes the file.
  void Save();

private:
  int FProxyMode = 0;
  std::string FServer;
  int FPort = 0;
};

// Section "Servicos": where the vendor's services live. "ApiUrl" is the web service's host address
// ("https://api.example.com"), under which the log and util services have their paths; "SiteUrl" the
// website's, which publishes the update list and the download page. Both are empty by default, and while a
// value is empty nothing of the matching services goes on the network. Trailing "/" are dropped.
class TServicosSettings : public TIniSection {
public:
  TServicosSettings();
  explicit TServicosSettings(const std::string& fileName);

  const std::string& ApiUrl() const { return FApiUrl; }
  const std::string& SiteUrl() const { return FSiteUrl; }

private:
  std::string FApiUrl;
  std::string FSiteUrl;
};

}  // namespace quelvar
