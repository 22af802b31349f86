/*
 * Gathers facts about the workstation: host name, addresses, operating system name, user name and
 * a workstation GUID. The GUID is an HMAC-SHA256 of the machine identifier file's text, shaped as
 * a version 4 GUID. When that file gives nothing, a random GUID kept in the product folder is
 * read, or made and written. The identifier file's path is process-wide state guarded by one
 * mutex, and SetMachineIdFileName changes what later MachineGuid calls read.
 */
#include "app/core/funcoesestacao.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

#include "app/core/atomicwrite.h"
#include "app/core/constantes.h"
#include "app/core/versao.h"

namespace quelvar {
namespace {

const char* const kDefaultMachineIdFile = "/etc/machine-id";

std::mutex& MachineIdMutex() {
  // Allocated and never freed, so the mutex stays valid even while other static objects are
  // destroyed at exit.
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

std::string& MachineIdFile() {
  static std::string* file = new std::string(kDefaultMachineIdFile);
  return *file;
}

std::string Trim(const std::string& s) {
  const char* blanks = " \t\r\n";
  auto first = s.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  auto last = s.find_last_not_of(blanks);
  return s.substr(first, last - first + 1);
}

std::string ReadSmallFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  // Reads at most 256 bytes; a missing or unreadable file gives an empty text, which callers treat
  // as no value.
  std::string text(256, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

// 16 bytes as "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", lower case.
std::string GuidText(const unsigned char* bytes) {
  static const char* hex = "0123456789abcdef";
  std::string text;
  for (int i = 0; i < 16; ++i) {
    // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 grouping that IsGuidText checks at
    // characters 8, 13, 18 and 23.
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    text.push_back(hex[bytes[i] >> 4]);
    text.push_back(hex[bytes[i] & 0x0f]);
  }
  return text;
}

bool IsGuidText(const std::string& s) {
  if (s.size() != 36) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

std::string NewRandomGuid() {
  unsigned char bytes[16];
  // A failure of the random generator gives an empty text, and KeptGuid then gives up without
  // writing.
  if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
  return GuidText(bytes);
}

// The GUID kept in the product folder, made and written on first use; empty when that fails.
std::string KeptGuid() {
  std::error_code ec;
  const std::string path = TConstantes::QuelvarDirectory() + "/estacao.guid";
  std::string kept = Trim(ReadSmallFile(path));
  // A valid kept GUID is reused, so the workstation keeps the same identifier across runs.
  if (IsGuidText(kept)) return kept;
  std::string fresh = NewRandomGuid();
  if (fresh.empty()) return {};
  try {
    WriteFileAtomically(path, fresh + "\n");
  } catch (const std::exception&) {
    return {};
  }
  // Read back, as another instance may have written its own at the same moment.
  kept = Trim(ReadSmallFile(path));
  return IsGuidText(kept) ? kept : std::string();
}

std::string OsReleaseName() {
  std::ifstream in("/etc/os-release");
  std::string line;
  std::string name;
  while (std::getline(in, line)) {
    std::string value;
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      value = line.substr(12);
    } else {
      continue;
    }
    // Matching quotes around the value are removed, so PRETTY_NAME="X Y" gives X Y; only the first
    // PRETTY_NAME line is used.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    name = value;
    break;
  }
  return Trim(name);
}

}  // namespace

std::string TFuncoesEstacao::Hostname() {
  char name[256] = {};
  // One byte is held back so that the zeroed buffer stays terminated if the name is cut short.
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

std::string TFuncoesEstacao::IP() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> guard(list, freeifaddrs);
  for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
    if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET) continue;
    if ((a->ifa_flags & IFF_UP) == 0 || (a->ifa_flags & IFF_LOOPBACK) != 0) continue;
    const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
    // Any 127.x.x.x address is also skipped, in addition to interfaces flagged as loopback.
    if ((ntohl(in->sin_addr.s_addr) >> 24) == 127) continue;
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr) return text;
  }
  return {};
}

// Addresses are appended without clearing List, and loopback and down interfaces are included.
void TFuncoesEstacao::IPAddressList(std::vector<std::string>& List) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return;
  std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> guard(list, freeifaddrs);
  for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
    if (a->ifa_addr == nullptr) continue;
    char text[INET6_ADDRSTRLEN] = {};
    if (a->ifa_addr->sa_family == AF_INET) {
      const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
      if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr) List.emplace_back(text);
    } else if (a->ifa_addr->sa_family == AF_INET6) {
      const auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
      if (inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text) != nullptr) List.emplace_back(text);
    }
  }
}

std::string TFuncoesEstacao::GuidFromMachineId(const std::string& AMachineId, const std::string& AKey) {
  const std::string id = Trim(AMachineId);
  if (id.empty()) return {};
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // Only the first 16 of the 32 SHA-256 digest bytes become the GUID, so a shorter result is
  // refused.
  if (HMAC(EVP_sha256(), AKey.data(), static_cast<int>(AKey.size()), reinterpret_cast<const unsigned char*>(id.data()),
           id.size(), digest, &length) == nullptr ||
      length < 16)
    return {};
  // Shaped as a random (version 4) GUID, as the kept one is.
  digest[6] = static_cast<unsigned char>((digest[6] & 0x0f) | 0x40);
  digest[8] = static_cast<unsigned char>((digest[8] & 0x3f) | 0x80);
  return GuidText(digest);
}

void TFuncoesEstacao::SetMachineIdFileName(const std::string& AFileName) {
  std::lock_guard lock(MachineIdMutex());
  MachineIdFile() = AFileName.empty() ? std::string(kDefaultMachineIdFile) : AFileName;
}

std::string TFuncoesEstacao::MachineGuid() {
  std::string file;
  {
    std::lock_guard lock(MachineIdMutex());
    file = MachineIdFile();
  }
  std::string guid = GuidFromMachineId(ReadSmallFile(file), ChaveEstacao());
  if (guid.empty()) {
    // The lock is held around KeptGuid so that two calls in this process do not make and write the
    // kept file at the same time.
    std::lock_guard lock(MachineIdMutex());
    guid = KeptGuid();
  }
  if (guid.empty()) throw EQuelvarException("Unable to access registry value in GetComputerGUID");
  return guid;
}

std::string TFuncoesEstacao::SerialHD() { return {}; }

std::string TFuncoesEstacao::SO() {
  std::string kernel;
  utsname u{};
  if (uname(&u) == 0) kernel = std::string(u.sysname) + " " + u.release;
  const std::string name = OsReleaseName();
  if (name.empty()) return kernel;
  if (kernel.empty()) return name;
  return name + " (" + kernel + ")";
}

std::string TFuncoesEstacao::SOUsername() {
  std::string name;
  // getpwuid_r writes the entry's strings into this buffer; when it fails or finds no entry, the
  // USER variable is tried.
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &found) == 0 && found != nullptr && found->pw_name != nullptr)
    name = found->pw_name;
  if (name.empty()) {
    const char* user = std::getenv("USER");
    if (user != nullptr) name = user;
  }
  name = Trim(name);
  return name.empty() ? std::string("DESCONHECIDO") : name;
}

}  // namespace quelvar
