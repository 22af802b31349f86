/*
 * Tests how the workstation identifier is obtained. It is normally a keyed digest of the
 * machine-id file, shaped as a lower-case version-4 GUID. Without that file, a GUID is written to
 * estacao.guid in the product folder and reused, and an error is raised when neither source works.
 * SetMachineIdFileName points a test at its own file, and TearDown resets it with an empty name
 * before the fixture cleans up.
 */
#include "app/core/funcoesestacao.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "app/core/versao.h"
#include "settings_fixture.h"

namespace quelvar {
namespace {

namespace fs = std::filesystem;
using test::ReadRaw;
using test::WriteRaw;

class Workstation : public test::SettingsTest {
protected:
  void TearDown() override {
    TFuncoesEstacao::SetMachineIdFileName("");
    SettingsTest::TearDown();
  }
};

// Lower-case hex with version digit 4 and a variant digit of 8, 9, a or b.
const std::regex kGuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");

TEST(MachineGuidDerivation, IsAKeyedDigestShapedAsALowerCaseGuid) {
  const std::string id = "0123456789abcdef0123456789abcdef";
  const std::string guid = TFuncoesEstacao::GuidFromMachineId(id + "\n", "chave");
  EXPECT_TRUE(std::regex_match(guid, kGuid)) << guid;
  // Surrounding whitespace is trimmed before hashing. Changing the key or one character of the id
  // changes the result, and whitespace alone yields an empty string.
  EXPECT_EQ(guid, TFuncoesEstacao::GuidFromMachineId("  " + id, "chave"));
  EXPECT_NE(guid, TFuncoesEstacao::GuidFromMachineId(id, "outra chave"));
  EXPECT_NE(guid, TFuncoesEstacao::GuidFromMachineId("0123456789abcdef0123456789abcdee", "chave"));
  EXPECT_EQ(guid.find("0123456789abcdef"), std::string::npos);  // the machine's own identifier does not show
  EXPECT_EQ(TFuncoesEstacao::GuidFromMachineId(" \n", "chave"), "");
}

TEST_F(Workstation, MachineIdentifierIsDerivedFromTheMachineIdFile) {
  const fs::path file = root_ / "machine-id";
  WriteRaw(file, "fedcba9876543210fedcba9876543210\n");
  TFuncoesEstacao::SetMachineIdFileName(file.string());
  EXPECT_EQ(TFuncoesEstacao::MachineGuid(),
            TFuncoesEstacao::GuidFromMachineId("fedcba9876543210fedcba9876543210", ChaveEstacao()));
  // Nothing is written to the product folder when the machine-id file is readable.
  EXPECT_FALSE(fs::exists(ProductFolder() / "estacao.guid"));
}

TEST_F(Workstation, WithoutAMachineIdAGuidIsKeptInTheProductFolderAndReused) {
  TFuncoesEstacao::SetMachineIdFileName((root_ / "nao-existe").string());
  const std::string first = TFuncoesEstacao::MachineGuid();
  EXPECT_TRUE(std::regex_match(first, kGuid)) << first;
  EXPECT_EQ(ReadRaw(ProductFolder() / "estacao.guid"), first + "\n");
  // The second call reads back the kept file instead of generating a new GUID.
  EXPECT_EQ(TFuncoesEstacao::MachineGuid(), first);
}

TEST_F(Workstation, WithNeitherSourceTheIdentifierCannotBeHad) {
  TFuncoesEstacao::SetMachineIdFileName((root_ / "nao-existe").string());
  fs::create_directories(ProductFolder());
  // A folder where the kept GUID would go makes it impossible to keep one.
  fs::create_directories(ProductFolder() / "estacao.guid");
  try {
    TFuncoesEstacao::MachineGuid();
    FAIL() << "no error";
  } catch (const EQuelvarException& e) {
    EXPECT_EQ(e.Message(), "Unable to access registry value in GetComputerGUID");
  }
}

TEST(WorkstationFacts, AreReadFromTheSystem) {
  // These depend on the host. SerialHD is expected to be empty. The IP must not be a 127. loopback
  // address and, when present, must be a dotted IPv4, and the full address list must not be empty.
  EXPECT_EQ(TFuncoesEstacao::SerialHD(), "");
  EXPECT_FALSE(TFuncoesEstacao::SOUsername().empty());
  EXPECT_FALSE(TFuncoesEstacao::SO().empty());
  const std::string ip = TFuncoesEstacao::IP();
  EXPECT_NE(ip.rfind("127.", 0), 0u) << ip;
  if (!ip.empty()) {
    EXPECT_TRUE(std::regex_match(ip, std::regex(R"(\d+\.\d+\.\d+\.\d+)"))) << ip;
  }
  std::vector<std::string> all;
  TFuncoesEstacao::IPAddressList(all);
  EXPECT_FALSE(all.empty());
}

}  // namespace
}  // namespace quelvar
