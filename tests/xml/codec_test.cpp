#include "xml/codec.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>

#include "xml/exceptions.h"
#include "xml/utf16.h"

namespace vexo::xml {
namespace {

TEST(Codec, EveryByteRoundTrips) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  bool replaced = true;
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(bytes), &replaced), bytes);
  EXPECT_FALSE(replaced);
}

TEST(Codec, MapsWindows1252Characters) {
  struct Case {
    unsigned char byte;
    const char* utf8;
  };
  const Case cases[] = {
      {0x80, "\u20AC"}, {0x81, "\u0081"}, {0x8D, "\u008D"}, {0x8F, "\u008F"}, {0x90, "\u0090"},
      {0x9D, "\u009D"}, {0x93, "\u201C"}, {0xE7, "\u00E7"}, {0xC3, "\u00C3"}, {0x41, "A"},
  };
  for (const auto& c : cases) {
    std::string byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(AnsiToUtf8(byte), c.utf8) << int(c.byte);
    EXPECT_EQ(Utf8ToAnsi(c.utf8), byte) << int(c.byte);
  }
}

TEST(Codec, UnrepresentableCharacterBecomesQuestionMarkAndIsReported) {
  bool replaced = false;
  EXPECT_EQ(Utf8ToAnsi("a\u4E2Db\U0001F600", &replaced), "a?b?");
  EXPECT_TRUE(replaced);
  EXPECT_EQ(Utf8ToAnsi("ok", &replaced), "ok");
  EXPECT_FALSE(replaced);
  EXPECT_EQ(Utf8ToAnsi("\xC3", &replaced), "?");  // truncated UTF-8
  EXPECT_TRUE(replaced);
}

TEST(Codec, FilesPassThroughCodeWithoutByteOrderMark) {
  auto path = std::filesystem::temp_directory_path() / "quelvar_codec_test.xml";
  EXPECT_TRUE(WriteAnsiFile(path.string(), "<a>Jo\u00E3o</a>"));
  std::ifstream in(path, std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(raw, "<a>Jo\xE3o</a>");
  EXPECT_EQ(ReadAnsiFile(path.string()), "<a>Jo\u00E3o</a>");
  std::filesystem::remove(path);
  EXPECT_THROW(ReadAnsiFile("/nonexistent/file.xml"), vexo::Exception);
}

// Only regular files are read: a directory, a device, a FIFO or a socket is refused at once, with a
// text that says what it is, instead of failing obscurely, waiting for a writer or reading without end.
TEST(Codec, ReadsRegularFilesOnlyAndSaysWhatElseAPathNames) {
  const auto dir = std::filesystem::temp_directory_path() / ("quelvar_codec_kinds_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string fifo = (dir / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string socketPath = (dir / "socket").string();
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const std::string link = (dir / "link").string();
  std::filesystem::create_symlink(fifo, link);

  struct Case {
    std::string path;
    TFileKind kind;
    const char* said;
  };
  const Case cases[] = {
      {dir.string(), TFileKind::Directory, "a directory"},
      {"/dev/null", TFileKind::Device, "a device"},
      {fifo, TFileKind::Fifo, "a FIFO"},
      {link, TFileKind::Fifo, "a FIFO"},
      {socketPath, TFileKind::Socket, "a socket"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileKindOf(c.path), c.kind);
    // Read on another thread: a reader that opened the FIFO would wait for a writer.
    auto reading = std::async(std::launch::async, [&c]() -> std::string {
      try {
        ReadAnsiFile(c.path);
      } catch (const vexo::Exception& e) {
        return e.Message();
      }
      return "read";
    });
    if (reading.wait_for(std::chrono::minutes(5)) != std::future_status::ready) {
      ADD_FAILURE() << "still reading";
      close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));  // lets a waiting reader end
    }
    EXPECT_EQ(reading.get(), "Cannot read \"" + c.path + "\": it is " + c.said + ", not a regular file.");
  }
  EXPECT_EQ(FileKindOf((dir / "none").string()), TFileKind::Missing);
  close(listener);
  std::filesystem::remove_all(dir);
}

// Long ASCII runs are copied in blocks: a non-ASCII byte at any offset of a block, or none at all, and
// an empty file, must read as the byte-by-byte mapping does.
TEST(Codec, NonAsciiByteAtAnyOffsetOfAnAsciiRunIsMapped) {
  auto path = std::filesystem::temp_directory_path() / "quelvar_codec_runs_test.xml";
  for (size_t at = 0; at <= 40; ++at) {
    std::string bytes(40, 'x');
    std::string expected(40, 'x');
    if (at < bytes.size()) {
      bytes[at] = '\x80';
      expected.replace(at, 1, "\u20AC");
      bytes += "ab\xE7";
      expected += "ab\u00E7";
    }
    EXPECT_EQ(AnsiToUtf8(bytes), expected) << at;
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << bytes;
    }
    EXPECT_EQ(ReadAnsiFile(path.string()), expected) << at;
  }
  { std::ofstream out(path, std::ios::binary | std::ios::trunc); }
  EXPECT_EQ(ReadAnsiFile(path.string()), "");
  std::filesystem::remove(path);
}

TEST(Utf16, CountsUnitsAndColumns) {
  EXPECT_EQ(Utf16Length("a\u00E7\U0001F600"), 4u);
  EXPECT_EQ(Utf16Left("\u00E7\u00E3o", 2), "\u00E7\u00E3");
  EXPECT_EQ(Utf16Left("a\U0001F600", 2), "a");  // never splits a surrogate pair

  std::string text = "ab\r\n\u00E7d\ne\rf";
  LineIndex idx(text);
  EXPECT_EQ(idx.LineCount(), 4);
  EXPECT_EQ(idx.LineOf(0), 1);
  EXPECT_EQ(idx.LineOf(2), 1);  // the CR of CR LF belongs to line 1
  EXPECT_EQ(idx.LineOf(3), 1);
  size_t d = text.find('d');
  EXPECT_EQ(idx.LineOf(d), 2);
  EXPECT_EQ(idx.ColumnOf(d), 2);  // the c-cedilla is one unit
  EXPECT_EQ(idx.LineOf(text.find('f')), 4);
  EXPECT_EQ(idx.LineText(2), "\u00E7d");
  EXPECT_EQ(idx.OffsetOf(2, 2), d);
}

}  // namespace
}  // namespace vexo::xml
