/*
 * UTF-8 encoding and decoding, with lengths and offsets counted in UTF-16 units, plus a line table
 * over a text. DecodeUtf8 is the one decoder: Utf16Length, Utf8OffsetOfUnit and Utf8ToUtf16 all
 * step through the text with it, so a broken byte turns into U+FFFD and counts as one unit
 * everywhere. LineIndex holds only a view of its text, which must outlive it; ColumnOf and
 * OffsetOf go from a byte offset to a line and back through the starts table.
 */
#include "xml/utf16.h"

#include <algorithm>

namespace vexo::xml {

// The code point's range picks the byte count, e.g. U+00E9 gives 0xC0|0x03 = 0xC3, then 0x80|0x29
// = 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Requires i < s.size(), since byte(i) reads s[i] unchecked. On any failure only one byte is
// skipped, so the next byte is tried as the start of a new sequence.
bool DecodeUtf8(std::string_view s, size_t& i, char32_t& cp) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  if (c < 0x80) {
    cp = c;
    ++i;
    return true;
  }
  size_t len = 0;
  char32_t value = 0;
  char32_t min = 0;
  if ((c & 0xE0) == 0xC0) {
    len = 2; value = c & 0x1F; min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3; value = c & 0x0F; min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4; value = c & 0x07; min = 0x10000;
  } else {
    cp = 0xFFFD;
    ++i;
    return false;
  }
  // A sequence cut short by the end of the text.
  if (i + len > s.size()) {
    cp = 0xFFFD;
    ++i;
    return false;
  }
  for (size_t k = 1; k < len; ++k) {
    unsigned char cc = byte(i + k);
    if ((cc & 0xC0) != 0x80) {
      cp = 0xFFFD;
      ++i;
      return false;
    }
    value = (value << 6) | (cc & 0x3F);
  }
  // Rejects overlong forms (C0 80 decodes to 0, below min 0x80), values above U+10FFFF, and
  // surrogate code points.
  if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    cp = 0xFFFD;
    ++i;
    return false;
  }
  cp = value;
  i += len;
  return true;
}

size_t Utf16Length(std::string_view s) {
  size_t units = 0;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      ++units;
      continue;
    }
    char32_t cp;
    DecodeUtf8(s, i, cp);
    // Code points from U+10000 up take a surrogate pair, so two units; U+FFFD from a broken byte
    // takes one.
    units += cp >= 0x10000 ? 2 : 1;
  }
  return units;
}

size_t Utf8OffsetOfUnit(std::string_view s, size_t units) {
  size_t i = 0;
  size_t counted = 0;
  while (i < s.size() && counted < units) {
    size_t before = i;
    char32_t cp;
    DecodeUtf8(s, i, cp);
    size_t w = cp >= 0x10000 ? 2 : 1;
    // A character is never split: for "a😀" with units = 2, 'a' counts 1, the emoji would reach 3,
    // so offset 1 is returned.
    if (counted + w > units) return before;
    counted += w;
  }
  return i;
}

std::string Utf16Left(std::string_view s, size_t units) {
  return std::string(s.substr(0, Utf8OffsetOfUnit(s, units)));
}

std::u16string Utf8ToUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    char32_t cp;
    DecodeUtf8(s, i, cp);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      // U+1F600 becomes 0xF600, then 0xD800+0x3D = 0xD83D and 0xDC00+0x200 = 0xDE00.
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    // Only a high surrogate followed by a low one joins into a pair; any other surrogate unit is
    // written as U+FFFD.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

LineIndex::LineIndex(std::string_view text) : text_(text) {
  starts_.push_back(0);
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      starts_.push_back(i + 1);
    } else if (c == '\n') {
      starts_.push_back(i + 1);
    }
  }
}

int64_t LineIndex::LineOf(size_t offset) const {
  auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
  return static_cast<int64_t>(it - starts_.begin());
}

int64_t LineIndex::ColumnOf(size_t offset) const {
  size_t start = starts_[static_cast<size_t>(LineOf(offset) - 1)];
  // Clamped so that an offset past the end gives the column at the end of the last line.
  offset = std::min(offset, text_.size());
  return static_cast<int64_t>(Utf16Length(text_.substr(start, offset - start))) + 1;
}

size_t LineIndex::LineStart(int64_t line) const {
  if (line < 1) return 0;
  if (line > LineCount()) return text_.size();
  return starts_[static_cast<size_t>(line - 1)];
}

std::string_view LineIndex::LineText(int64_t line) const {
  if (line < 1 || line > LineCount()) return {};
  size_t start = starts_[static_cast<size_t>(line - 1)];
  size_t end = line < LineCount() ? starts_[static_cast<size_t>(line)] : text_.size();
  while (end > start && (text_[end - 1] == '\n' || text_[end - 1] == '\r')) --end;
  return text_.substr(start, end - start);
}

size_t LineIndex::OffsetOf(int64_t line, int64_t column) const {
  size_t start = LineStart(line);
  std::string_view rest = LineText(line);
  // A column below 2 gives the line start; a column past the line's text stops before its line
  // break.
  size_t units = column > 1 ? static_cast<size_t>(column - 1) : 0;
  return start + Utf8OffsetOfUnit(rest, units);
}

}  // namespace vexo::xml
