// Text helpers: the program keeps UTF-8 inside, but counts characters, lengths and columns in
// UTF-16 units, as the editor and the file formats do.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexo::xml {

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);

// Decodes the code point starting at byte i and moves i past it. On a broken sequence it moves
// i past one byte, sets cp to U+FFFD and returns false.
bool DecodeUtf8(std::string_view s, size_t& i, char32_t& cp);

// Number of UTF-16 units of a UTF-8 text (a broken byte counts as one unit).
size_t Utf16Length(std::string_view s);

// Byte offset of the UTF-16 unit `units` (clamped to the end; never splits a character).
size_t Utf8OffsetOfUnit(std::string_view s, size_t units);

// First `units` UTF-16 units of a text, as Copy(S, 1, N) would take them.
std::string Utf16Left(std::string_view s, size_t units);

// UTF-8 <-> UTF-16 for the places that need real UTF-16 (libraries, tests).
std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);

// Line starts of a text, to turn byte offsets into 1-based lines and UTF-16 columns without
// rescanning. CR LF, a lone LF and a lone CR each end one line.
class LineIndex {
public:
  LineIndex() = default;
  explicit LineIndex(std::string_view text);

  // 1-based line of a byte offset (an offset inside a line break belongs to the line it ends).
  int64_t LineOf(size_t offset) const;
  // 1-based column, in UTF-16 units, of a byte offset.
  int64_t ColumnOf(size_t offset) const;
  // Byte offset of a 1-based line and UTF-16 column (clamped to the line and the text).
  size_t OffsetOf(int64_t line, int64_t column) const;
  // Byte offset where a 1-based line starts, and its length without the line break.
  size_t LineStart(int64_t line) const;
  std::string_view LineText(int64_t line) const;
  int64_t LineCount() const { return static_cast<int64_t>(starts_.size()); }

private:
  std::string_view text_;
  std::vector<size_t> starts_;
};

}  // namespace vexo::xml
