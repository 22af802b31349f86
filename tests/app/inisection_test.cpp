/*
 * Tests the proxy settings and the INI file class against real files: each test starts from the
 * fixture's settings path, seeds it with WriteRaw where the case needs existing text, drives
 * TProxySettings or TIniFile, and compares the exact bytes read back with ReadRaw. Together the
 * cases pin down defaults when no file exists, the order keys are saved in, how other sections and
 * comments are kept, how section and key names match, CRLF line ends, how values are parsed, and
 * merging with another writer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/core/constantes.h"
#include "app/core/inifile.h"
#include "app/core/inisection.h"
#include "settings_fixture.h"

namespace quelvar {
namespace {

namespace fs = std::filesystem;
using test::ReadRaw;
using test::WriteRaw;

class ProxySettings : public test::SettingsTest {};
class IniFile : public test::SettingsTest {};

TEST_F(ProxySettings, MissingIniGivesDirectConnectionWithoutServerOrPort) {
  TProxySettings proxy;
  EXPECT_EQ(proxy.ProxyMode(), 0);
  EXPECT_EQ(proxy.Server(), "");
  EXPECT_EQ(proxy.Port(), 0);
  // Only reading the defaults must not create the file.
  EXPECT_FALSE(fs::exists(IniPath()));
}

TEST_F(ProxySettings, ProxyKeysAreWrittenInOrderAndReadFreshByTheNextReader) {
  TProxySettings proxy;
  proxy.SetPort(3128);
  proxy.SetServer("proxy.local");
  proxy.SetProxyMode(2);
  proxy.Save();
  // Keys are saved as Mode, Server, Port even though the setters ran Port first.
  EXPECT_EQ(ReadRaw(IniPath()), "[Proxy]\nMode=2\nServer=proxy.local\nPort=3128\n");

  TProxySettings again;
  EXPECT_EQ(again.ProxyMode(), 2);
  EXPECT_EQ(again.Server(), "proxy.local");
  EXPECT_EQ(again.Port(), 3128);
}

TEST_F(ProxySettings, SavingKeepsOtherSectionsKeysAndCommentsInPlace) {
  TConstantes::QuelvarDirectory();
  WriteRaw(IniPath(),
           "; ajustes locais\n"
           "[Geral]\n"
           "Zeta=1\n"
           "Alfa=2\n"
           "\n"
           "[proxy]\n"
           "port = 80\n"
           "Extra=x\n"
           "\n"
           "[Fim]\n"
           "Chave=valor\n");
  TProxySettings proxy;
  EXPECT_EQ(proxy.Port(), 80);
  proxy.SetProxyMode(1);
  proxy.SetServer("srv");
  proxy.Save();
  // The existing lowercase [proxy] section is reused. Its "port = 80" is rewritten in place as
  // "Port=80", and the unknown key Extra stays. The new keys are appended after Extra, before the
  // blank line that ends the section.
  EXPECT_EQ(ReadRaw(IniPath()),
            "; ajustes locais\n"
            "[Geral]\n"
            "Zeta=1\n"
            "Alfa=2\n"
            "\n"
            "[proxy]\n"
            "Port=80\n"
            "Extra=x\n"
            "Mode=1\n"
            "Server=srv\n"
            "\n"
            "[Fim]\n"
            "Chave=valor\n");
}

TEST_F(ProxySettings, ValueWithEqualsOrSemicolonIsKeptWhole) {
  const std::string values[] = {"a=b", "host;port", "x = y ; z", "=;="};
  for (const auto& value : values) {
    TProxySettings proxy;
    proxy.SetServer(value);
    proxy.Save();
    // A fresh reader on each pass shows that '=' and ';' after the first separator belong to the
    // value.
    EXPECT_EQ(TProxySettings().Server(), value);
  }
  WriteRaw(IniPath(), "[Proxy]\nServer =  user=1;pass ; x  \n");
  // Spaces around the separator and at the end are trimmed; inner spaces and ';' are kept.
  EXPECT_EQ(TProxySettings().Server(), "user=1;pass ; x");
}

TEST_F(ProxySettings, IntegerKeysThatAreNotWholeNumbersReadAsTheirDefault) {
  struct Case {
    const char* text;
    int expected;
  };
  // Only an optionally signed whole number that fits is read: " 8080 " is trimmed to 8080 and "+2"
  // reads as 2. Empty, fractional, double-signed and out-of-range text such as "99999999999" all
  // fall back to the default 0.
  const Case cases[] = {
      {"3128", 3128}, {" 8080 ", 8080}, {"+2", 2},     {"-1", -1},  {"", 0},
      {"abc", 0},     {"12x", 0},       {"1.5", 0},    {"+-1", 0},  {"99999999999", 0},
  };
  TConstantes::QuelvarDirectory();
  for (const auto& c : cases) {
    WriteRaw(IniPath(), std::string("[Proxy]\nPort=") + c.text + "\n");
    EXPECT_EQ(TProxySettings().Port(), c.expected) << c.text;
  }
}

TEST_F(ProxySettings, NamesMatchWithoutCaseAndTheFirstOneWins) {
  TConstantes::QuelvarDirectory();
  WriteRaw(IniPath(), "[PROXY]\nSERVER=first\nServer=second\n[Proxy]\nMode=2\n");
  TProxySettings proxy;
  EXPECT_EQ(proxy.Server(), "first");
  EXPECT_EQ(proxy.ProxyMode(), 2);
  proxy.Save();
  // Each key is updated where it was first found: Server in [PROXY] (the duplicate "Server=second"
  // stays) and Mode in the later [Proxy]. The missing Port is appended to the first matching
  // section.
  EXPECT_EQ(ReadRaw(IniPath()), "[PROXY]\nServer=first\nServer=second\nPort=0\n[Proxy]\nMode=2\n");
}

TEST_F(ProxySettings, CrLfFileKeepsItsLineEnds) {
  TConstantes::QuelvarDirectory();
  WriteRaw(IniPath(), "[Outra]\r\nA=1\r\n");
  TProxySettings proxy;
  proxy.Save();
  // A new section appended to a CRLF file uses CRLF line ends too.
  EXPECT_EQ(ReadRaw(IniPath()), "[Outra]\r\nA=1\r\n[Proxy]\r\nMode=0\r\nServer=\r\nPort=0\r\n");
}

TEST_F(ProxySettings, LineBreaksCannotInjectKeys) {
  TProxySettings proxy;
  proxy.SetServer("host\r\nMode=2");
  proxy.Save();
  TProxySettings again;
  // CR and LF are removed from the value, so it stays on one line and Mode is never set by it.
  EXPECT_EQ(again.Server(), "hostMode=2");
  EXPECT_EQ(again.ProxyMode(), 0);
}

TEST_F(ProxySettings, ServerTextPassesThroughTheCodePage) {
  TProxySettings proxy;
  proxy.SetServer("servi\u00E7o");
  proxy.Save();
  // The saved file holds the single code-page byte for ç rather than UTF-8, and reading it
  // converts back.
  EXPECT_EQ(ReadRaw(IniPath()), "[Proxy]\nMode=0\nServer=servi\xE7o\nPort=0\n");
  EXPECT_EQ(TProxySettings().Server(), "servi\u00E7o");
}

TEST_F(IniFile, UpdateKeepsKeysWrittenByAnotherWriterMeanwhile) {
  TConstantes::QuelvarDirectory();
  TIniFile mine(IniPath().string());
  mine.WriteString("Proxy", "Server", "mine");

  TIniFile theirs(IniPath().string());
  theirs.WriteString("Outra", "Chave", "deles");
  theirs.UpdateFile();

  mine.UpdateFile();
  // UpdateFile merges with what is on disk, so the other writer's section survives ahead of ours,
  // and ours can then read the other writer's key.
  EXPECT_EQ(ReadRaw(IniPath()), "[Outra]\nChave=deles\n[Proxy]\nServer=mine\n");
  EXPECT_EQ(mine.ReadString("Outra", "Chave", ""), "deles");
}

TEST_F(IniFile, SectionsAreListedOnceInFileOrder) {
  TConstantes::QuelvarDirectory();
  WriteRaw(IniPath(), "[3.2.0]\ndata=1\n[ 3.1.0 ]\n[3.2.0]\nx=1\n[3.0.0]\n");
  // Names are trimmed, so "[ 3.1.0 ]" lists as "3.1.0". A repeated section keeps the place of its
  // first occurrence.
  EXPECT_EQ(TIniFile(IniPath().string()).ReadSections(),
            (std::vector<std::string>{"3.2.0", "3.1.0", "3.0.0"}));
}

}  // namespace
}  // namespace quelvar
