// The probe's tree, write and format commands, run as a program.
#include <gtest/gtest.h>

#include "probe_run.h"


#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

// Here Fixture writes the given bytes in binary mode to a temporary file and returns its path;
// nothing is read from the fixtures folder.
std::string Fixture(const std::string& name, const std::string& bytes) {
  std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

probe_test::ProbeRun Probe(const std::string& args) { return probe_test::RunProbe(args); }

TEST(TreeProbe, ListsNodesWithTheirPositions) {
  auto path = Fixture("probe_tree.xml", "<r>\r\n  <a k=\"v\">1</a>\r\n</r>");
  probe_test::ProbeRun run = Probe("tree " + path);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "1\t0\tdocument\t-\t1:1-3:5\t-\n"
            "2\t1\telement\tr\t1:1-3:5\t-\n"
            "3\t2\telement\ta\t2:3-2:17\t-\n"
            "-\t3\tattribute\tk\t0:0-0:0\t\"v\"\n"
            "4\t3\ttext\t-\t2:12-2:13\t\"1\"\n");
}

TEST(TreeProbe, WritesAndFormats) {
  auto path = Fixture("probe_write.xml", "<?xml version=\"1.0\"?><r><a>1</a><b/><c></c></r>");
  const std::string indented = "<?xml version=\"1.0\"?>\r\n<r>\r\n  <a>1</a>\r\n  <b/>\r\n  <c></c>\r\n</r>";
  // write with --indent and format give the same CR LF indented text, while plain write keeps the
  // input's compact form. <b/> and <c></c> keep their own forms either way.
  EXPECT_EQ(Probe("write --indent " + path).out, indented);
  EXPECT_EQ(Probe("write " + path).out, "<?xml version=\"1.0\"?><r><a>1</a><b/><c></c></r>");
  EXPECT_EQ(Probe("format " + path).out, indented);
}

TEST(TreeProbe, BadInputEndsWithStatusTwoAndNoOutput) {
  // The three texts are an unclosed element, an undefined entity and an embedded NUL. The length 8
  // keeps the NUL, where a constructor taking a C string would stop at it.
  const std::string texts[] = {"<r><a>", "<r>&x;</r>", std::string("<r>\0</r>", 8)};
  int i = 0;
  for (const auto& text : texts) {
    auto path = Fixture("probe_bad" + std::to_string(i++) + ".xml", text);
    // Every command must exit 2 and print nothing on stdout for each bad text.
    for (const char* command : {"tree ", "write ", "write --indent ", "format "}) {
      probe_test::ProbeRun run = Probe(command + path);
      EXPECT_EQ(run.status, 2) << command << text;
      EXPECT_EQ(run.out, "") << command << text;
    }
  }
  EXPECT_EQ(Probe("tree /nonexistent/file.xml").status, 2);
  EXPECT_EQ(Probe("tree").status, 2);
}

}  // namespace

// The probe writes its JSON texts itself: the bytes must be those the JSON library writes, for quotes,
// backslashes, control characters, accented and other non-ASCII characters.
TEST(TreeProbe, TextsAreWrittenAsTheJsonLibraryWritesThem) {
  // Windows-1252 bytes in the file.
  const std::string value = "q\"b\\s/t\tn\nr c\x7F \xE9\x80 \x9D end";
  auto path = Fixture("probe_json.xml", "<r>" + value + "</r>");
  // The same value, with the file's code-page bytes written as the Unicode characters the probe
  // reads them as.
  const std::string utf8 = "q\"b\\s/t\tn\nr c\x7F \u00E9\u20AC \u009D end";
  // dump with no indent, ensure_ascii off and the replace error handler writes non-ASCII as raw
  // UTF-8 and escapes only what JSON requires. The probe's own writer must match these bytes
  // exactly.
  const std::string expected = nlohmann::json(utf8).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  probe_test::ProbeRun run = Probe("tree " + path);
  EXPECT_NE(run.out.find('\t' + expected + '\n'), std::string::npos) << run.out;
}
