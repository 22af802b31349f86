#include "xml/codec.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unordered_map>

#include "xml/exceptions.h"
#include "xml/utf16.h"

namespace vexo::xml {
namespace {

// Code points of bytes 0x80..0x9F; the five bytes Windows-1252 leaves undefined keep their C1 value.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t ByteToCodePoint(unsigned char b) {
  if (b >= 0x80 && b <= 0x9F) return kHigh[b - 0x80];
  return b;
}

const std::unordered_map<char32_t, unsigned char>& ReverseHigh() {
  static const auto* table = [] {
    auto* m = new std::unordered_map<char32_t, unsigned char>();
    for (unsigned i = 0; i < kHigh.size(); ++i) (*m)[kHigh[i]] = static_cast<unsigned char>(0x80 + i);
    return m;
  }();
  return *table;
}

}  // namespace

std::string AnsiToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (unsigned char b : bytes) {
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
    } else {
      AppendUtf8(out, ByteToCodePoint(b));
    }
  }
  return out;
}

std::string Utf8ToAnsi(std::string_view utf8, bool* replaced) {
  std::string out;
  out.reserve(utf8.size());
  bool lost = false;
  size_t i = 0;
  const auto& reverse = ReverseHigh();
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      // A run of ASCII in one copy: texts are mostly ASCII, and some are hundreds of megabytes.
      size_t end = i + 1;
      while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) < 0x80) ++end;
      out.append(utf8.data() + i, end - i);
      i = end;
      continue;
    }
    char32_t cp = 0;
    if (!DecodeUtf8(utf8, i, cp)) {  // advances i past the broken sequence
      out.push_back('?');
      lost = true;
      continue;
    }
    if (cp >= 0xA0 && cp <= 0xFF) {
      out.push_back(static_cast<char>(cp));
    } else if (auto it = reverse.find(cp); it != reverse.end()) {
      out.push_back(static_cast<char>(it->second));
    } else {
      out.push_back('?');
      lost = true;
    }
  }
  if (replaced) *replaced = lost;
  return out;
}

std::string AnsiRoundTrip(std::string_view utf8, bool* replaced) {
  return AnsiToUtf8(Utf8ToAnsi(utf8, replaced));
}

std::string ReadAnsiFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Exception("Cannot open file \"" + path + "\".");
  // Read in blocks into one buffer sized by the file: a large file is not copied through a stream.
  std::string bytes;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0) bytes.reserve(static_cast<size_t>(size));
  in.clear();
  char block[1 << 16];
  while (in.read(block, sizeof block) || in.gcount() > 0) bytes.append(block, static_cast<size_t>(in.gcount()));
  if (in.bad()) throw Exception("Cannot read file \"" + path + "\".");
  return AnsiToUtf8(bytes);
}

bool WriteAnsiFile(const std::string& path, std::string_view utf8) {
  bool replaced = false;
  std::string bytes = Utf8ToAnsi(utf8, &replaced);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw Exception("Cannot create file \"" + path + "\".");
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw Exception("Cannot write file \"" + path + "\".");
  return !replaced;
}

}  // namespace vexo::xml
