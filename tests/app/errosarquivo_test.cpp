/*
 * Checks the Portuguese texts built for failed writes and reads from a path and an errno value.
 * Each errno maps to a fixed cause phrase, and an unknown number is shown as "erro N do sistema".
 * For ENOENT and ENOTDIR the text inspects the real file system to name which parent folder is
 * missing or is not a folder, so those cases are built in the fixture's own folder.
 */
#include "app/core/errosarquivo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "settings_fixture.h"

namespace quelvar {
namespace {

namespace fs = std::filesystem;

// A write into a folder that is not there; the cases are made in a folder of the test's own.
class PastaAusente : public test::SettingsTest {};

// Quotes a path as the messages do, so expected texts for real temporary paths can be assembled.
std::string Aspas(const fs::path& path) { return "\"" + path.string() + "\""; }

TEST(TextoFalhaGravacao, NamesTheFileAndTheCauseInTheUsersWords) {
  struct Case {
    int erro;
    const char* causa;
  } cases[] = {
      {EACCES, "permissão negada"},
      {EPERM, "permissão negada"},
      {EROFS, "o disco só permite leitura"},
      {ENOSPC, "não há espaço livre no disco"},
      {EDQUOT, "a cota de disco do usuário se esgotou"},
      {EISDIR, "o nome é de uma pasta"},
      {EIO, "erro de leitura ou gravação no disco"},
      {4242, "erro 4242 do sistema"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextoFalhaGravacao("/dados/lote março.xml", c.erro),
              std::string("Não foi possível gravar o arquivo \"/dados/lote março.xml\": ") + c.causa + ".")
        << c.erro;
  }
  EXPECT_EQ(TextoFalhaLeitura("/dados/lote.xml", EACCES),
            "Não foi possível ler o arquivo \"/dados/lote.xml\": permissão negada.");
}

TEST_F(PastaAusente, IsNamedWithWhatKeepsItFromBeingMade) {
  const fs::path dir = root_;
  const fs::path arquivo = dir / "arquivo";
  // A plain file standing where a folder is expected produces the ENOTDIR cases.
  std::ofstream(arquivo) << "x";
  struct Case {
    fs::path destino;
    int erro;
    std::string causa;
  } cases[] = {
      {dir / "nova" / "mais" / "a.xml", ENOENT, "a pasta " + Aspas(dir / "nova" / "mais") + " não existe"},
      {arquivo / "sub" / "a.xml", ENOTDIR,
       "a pasta " + Aspas(arquivo / "sub") + " não pôde ser criada, pois " + Aspas(arquivo) + " não é uma pasta"},
      {arquivo / "a.xml", ENOTDIR, Aspas(arquivo) + " não é uma pasta"},
      // The folder is there: the system's cause as it is.
      {dir / "a.xml", ENOENT, "o arquivo ou a pasta não existe"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextoFalhaGravacao(c.destino.string(), c.erro),
              "Não foi possível gravar o arquivo " + Aspas(c.destino) + ": " + c.causa + ".")
        << c.destino;
  }
  // A folder that does not let the user in (permissions bind only a user other than root).
  if (::geteuid() != 0) {
    // Mode 0500 lets the owner enter the folder but not create "dados" in it, so the text reports
    // the permission failure of that creation. The mode is restored to 0700 so the folder can be
    // removed afterwards.
    const fs::path fechada = dir / "fechada";
    fs::create_directory(fechada);
    ::chmod(fechada.c_str(), 0500);
    EXPECT_EQ(TextoFalhaGravacao((fechada / "dados" / "config.json").string(), ENOENT),
              "Não foi possível gravar o arquivo " + Aspas(fechada / "dados" / "config.json") + ": a pasta " +
                  Aspas(fechada / "dados") + " não pôde ser criada: permissão negada.");
    ::chmod(fechada.c_str(), 0700);
  }
}

}  // namespace
}  // namespace quelvar
