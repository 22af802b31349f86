/*
 * Checks pure functions of the workspace core by feeding literal inputs and comparing exact
 * outputs. The run-state test walks a table of finding sets, and each case names itself in any
 * failure. The canonical-name test builds a temporary folder with a file link and a folder link,
 * changes into it so relative spellings resolve there, and restores the directory and removes the
 * folder at the end.
 */
#include "app/core/areatrabalho.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "xml/message.h"

namespace quelvar {
namespace {

namespace fs = std::filesystem;
using vexo::xml::TXmlMessage;

// Only the type takes part in the state code, so the text and position are fixed.
std::shared_ptr<vexo::xml::IXmlMessage> Finding(vexo::xml::TMessageType type) {
  return TXmlMessage::Create(type, "texto", "", 0, 0, 0);
}

TEST(AreaTrabalho, TheStateCodeOfARunTakesTheWorstFindingInTheGivenOrder) {
  using vexo::xml::mtError;
  using vexo::xml::mtFatal;
  using vexo::xml::mtInformation;
  using vexo::xml::mtSuccess;
  using vexo::xml::mtWarning;
  struct Case {
    const char* what;
    bool validXml;
    std::vector<vexo::xml::TMessageType> types;
    TCodigoEstadoArquivo code;
  };
  // The table fixes the precedence. Not well formed or any fatal finding gives ceMalFormado;
  // otherwise any error gives ceErros, then any warning gives ceAdvertencias, and information or
  // success alone gives ceValido. For example, {mtWarning, mtError, mtSuccess} is ceErros even
  // though the warning comes first.
  const Case cases[] = {
      {"not well formed", false, {mtError}, ceMalFormado},
      {"not well formed, no finding", false, {}, ceMalFormado},
      {"fatal beside errors", true, {mtError, mtFatal, mtWarning}, ceMalFormado},
      {"error beside warnings", true, {mtWarning, mtError, mtSuccess}, ceErros},
      {"warnings only", true, {mtSuccess, mtWarning, mtInformation}, ceAdvertencias},
      {"information and success", true, {mtInformation, mtSuccess}, ceValido},
      {"nothing", true, {}, ceValido},
  };
  for (const auto& c : cases) {
    vexo::xml::TXmlMessages findings;
    for (auto type : c.types) findings.push_back(Finding(type));
    TValidateArgs args("/tmp/a.xml", {sfAberto, sfValidando, sfValidado}, c.validXml, nullptr, findings);
    EXPECT_EQ(CodigoEstadoValidacao(args), c.code) << c.what;
  }
}

TEST(AreaTrabalho, EverySpellingOfOneFileGivesTheSameCanonicalName) {
  std::string pattern = (fs::temp_directory_path() / "quelvar_canonico_XXXXXX").string();
  // mkdtemp fills the XXXXXX in place, so pattern then holds the folder made. canonical resolves
  // links in the temp path so that the expected name is fully resolved too.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path root = fs::canonical(pattern);
  fs::create_directories(root / "lotes" / "sub");
  std::ofstream(root / "lotes" / "a.xml") << "<a/>";
  fs::create_symlink(root / "lotes" / "a.xml", root / "atalho.xml");
  fs::create_directory_symlink(root / "lotes", root / "pasta");
  const std::string esperado = (root / "lotes" / "a.xml").string();

  const fs::path antes = fs::current_path();
  // Relative spellings resolve against the current directory, which is restored before the folder
  // is removed.
  fs::current_path(root);
  // One spelling each for a relative path, dot segments, a ".." out of sub, a file link and a
  // folder link.
  const std::vector<std::string> grafias = {
      esperado,
      "lotes/a.xml",
      "./lotes/a.xml",
      "lotes/./sub/../a.xml",
      (root / "lotes" / "." / "a.xml").string(),
      "atalho.xml",
      (root / "pasta" / "a.xml").string(),
  };
  for (const auto& grafia : grafias) EXPECT_EQ(NomeCanonico(grafia), esperado) << grafia;
  // A file not there yet (a name to save under) is canonical as far as its folder goes.
  EXPECT_EQ(NomeCanonico("pasta/./novo.xml"), (root / "lotes" / "novo.xml").string());
  EXPECT_EQ(NomeCanonico(""), "");
  fs::current_path(antes);
  fs::remove_all(root);
}

TEST(AreaTrabalho, GalleryAndInspectorTextsOfAName) {
  EXPECT_EQ(NomeSemPasta("/home/ana/lotes/a.xml"), "a.xml");
  // The folder keeps its trailing separator; a file in the root gives just "/".
  EXPECT_EQ(PastaComSeparador("/home/ana/lotes/a.xml"), "/home/ana/lotes/");
  EXPECT_EQ(PastaComSeparador("/a.xml"), "/");
  // Folders are joined by " » " with no leading separator; a file in the root has none.
  EXPECT_EQ(DescricaoGaleria("/home/ana/lotes/a.xml"), "home » ana » lotes");
  EXPECT_EQ(DescricaoGaleria("/a.xml"), "");
}

TEST(AreaTrabalho, AWindowMenuCaptionKeepsEverythingFromItsFirstDot) {
  // Only the number before the first dot is replaced. Without any dot, the new number is simply
  // put in front.
  EXPECT_EQ(RenumerarCaptionJanela("3. lote.v2.xml", 2), "2. lote.v2.xml");
  EXPECT_EQ(RenumerarCaptionJanela("12. a.xml", 9), "9. a.xml");
  EXPECT_EQ(RenumerarCaptionJanela("semponto", 1), "1semponto");
}

TEST(AreaTrabalho, TheMessageOfAStoppedOpenNamesTheFilesNotOpened) {
  // One file takes the singular heading and several the plural; lines are joined with CRLF, and an
  // empty list leaves the message as it was.
  EXPECT_EQ(MensagemArquivosNaoAbertos("Falhou.", {"/x/b.xml"}),
            "Falhou.\r\n\r\nO arquivo a seguir não foi aberto:\r\n/x/b.xml");
  EXPECT_EQ(MensagemArquivosNaoAbertos("Falhou.", {"/x/b.xml", "/x/c.xml"}),
            "Falhou.\r\n\r\nOs arquivos a seguir não foram abertos:\r\n/x/b.xml\r\n/x/c.xml");
  EXPECT_EQ(MensagemArquivosNaoAbertos("Falhou.", {}), "Falhou.");
}

}  // namespace
}  // namespace quelvar
