/*
 * Covers the file-size text from TFuncoes, text splitting at a separator, and the removal of
 * brace-enclosed spans. Size cases use real files sized with resize_file inside a private mkdtemp
 * folder that TearDown deletes.
 */
#include "app/core/funcoes.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quelvar {
namespace {

namespace fs = std::filesystem;

class TempFolder : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quelvar_funcoes_XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so after the call pattern holds the created folder's
    // name.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string FileOfSize(const std::string& name, uintmax_t size) {
    const fs::path path = root_ / name;
    std::ofstream(path, std::ios::binary).close();
    // Extends the empty file to exactly size bytes, so the helper reads a known size without
    // writing any data.
    fs::resize_file(path, size);
    return path.string();
  }
  fs::path root_;
};

using GetTamanhoArquivo = TempFolder;

// 1048575 bytes is just under 1024 KB and rounds to "1024,00 KB", staying in kilobytes because
// megabytes begin at exactly 1048576. 5*1048576+5000 is about 5.0048 MB and shows as "5,00 MB",
// with a comma as decimal separator.
TEST_F(GetTamanhoArquivo, SwitchesFromKilobytesToMegabytesAtOneMebibyte) {
  struct Case {
    uintmax_t size;
    const char* expected;
  } cases[] = {
      {0, "0,00 KB"},          {512, "0,50 KB"},          {1048575, "1024,00 KB"},
      {1048576, "1,00 MB"},    {1572864, "1,50 MB"},      {5 * 1048576 + 5000, "5,00 MB"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TFuncoes::GetTamanhoArquivo(FileOfSize("f" + std::to_string(c.size), c.size)), c.expected) << c.size;
}

TEST_F(GetTamanhoArquivo, MissingFileIsZeroKilobytes) {
  // A missing or empty path gives "0 KB" without decimals, unlike an existing empty file's "0,00
  // KB".
  EXPECT_EQ(TFuncoes::GetTamanhoArquivo((root_ / "nao_existe.xml").string()), "0 KB");
  EXPECT_EQ(TFuncoes::GetTamanhoArquivo(""), "0 KB");
}

TEST(SepararTexto, CutsAtEverySeparatorKeepingEmptyPieces) {
  struct Case {
    const char* text;
    const char* separator;
    std::vector<std::string> expected;
  } cases[] = {
      {"a\r\nb", "\r\n", {"a", "b"}},
      {"", "\r\n", {}},
      {"x", ",", {"x"}},
      {",x,", ",", {"", "x", ""}},
      // a separator at the end leaves an empty last piece
      {"a\r\n", "\r\n", {"a", ""}},
      {"a\r\n\r\n", "\r\n", {"a", "", ""}},
      {"a\nb", "\r\n", {"a\nb"}},
      {"abc", "", {"abc"}},
  };
  for (const auto& c : cases) {
    // The list starts non-empty to show that SepararTexto clears it. Empty text gives no pieces,
    // and an empty separator returns the text whole.
    std::vector<std::string> list{"left over"};
    SepararTexto(list, c.text, c.separator);
    EXPECT_EQ(list, c.expected) << c.text;
  }
}

TEST(RemoverTextoEntreChaves, DropsBracesAndWhatTheyEncloseWithoutNesting) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"a{b}c", "ac"},
      {"a{b{c}d}e", "ade"},
      {"}a", "a"},
      {"antes{sem fim", "antes"},
      {"The value 'X' is not an element of the set {'S', 'N'}.", "The value 'X' is not an element of the set ."},
      {"sem chaves", "sem chaves"},
  };
  // Braces do not nest. In "a{b{c}d}e" the first "}" closes the span, "d" stays, and the stray "}"
  // is dropped, giving "ade". An unclosed "{" drops everything to the end.
  for (const auto& c : cases) EXPECT_EQ(RemoverTextoEntreChaves(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace quelvar
