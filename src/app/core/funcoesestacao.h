// Facts about the workstation that every usage event carries.
#pragma once

#include <string>
#include <vector>

#include "app/core/exceptions.h"

namespace quelvar {

class TFuncoesEstacao {
public:
  TFuncoesEstacao() = delete;

  // The computer's host name; empty when it cannot be read.
  static std::string Hostname();
  // The first IPv4 address of an interface that is up and not the loopback; empty when there is none.
  static std::string IP();
  // Every address of the local interfaces (IPv4 and IPv6), appended to the list.
  static void IPAddressList(std::vector<std::string>& List);
  // The workstation's identifier, lower case without braces ("8-4-4-4-12" hex digits). It is derived from
  // the machine's identifier (/etc/machine-id) by HMAC-SHA256 under the program's key, so the machine's own
  // identifier never leaves it. Without one, a GUID kept in the product folder ("estacao.guid"), made on
  // first use. Raises EQuelvarException "Unable to access registry value in GetComputerGUID" when neither
  // gives one.
  static std::string MachineGuid();
  // The volume serial has no portable source here: always empty.
  static std::string SerialHD();
  // The operating system's name and version ("Debian GNU/Linux 12 (bookworm) (Linux 6.1.0-18-amd64)").
  static std::string SO();
  // The logged-on user's name, trimmed; "DESCONHECIDO" when it cannot be read.
  static std::string SOUsername();

  // The derivation of MachineGuid from a machine identifier's text (surrounding blanks and line breaks
  // are ignored); empty for an empty identifier.
  static std::string GuidFromMachineId(const std::string& AMachineId, const std::string& AKey);
  // The files MachineGuid reads: the machine identifier and the kept GUID. Tests point them elsewhere; an
  // empty text restores the default.
  static void SetMachineIdFileName(const std::string& AFileName);
};

}  // namespace quelvar
