/*
 * Text helpers for UTF-8 strings, built on the vexo::xml UTF-8 decoder. Padding first trims the
 * text, then counts its length in UTF-16 units. The letter mappings walk code points through
 * MapCodePoints, which copies undecodable bytes through unchanged, while StripNonAnsiChars drops
 * such bytes instead. TextLineCount works on raw bytes.
 */
#include "app/core/stringutils.h"

#include <cstdint>
#include <map>

#include "xml/message.h"
#include "xml/utf16.h"

namespace quelvar {
namespace {

// Encodes c once and repeats its bytes n times; n == 0 gives an empty string.
std::string Repeat(char32_t c, size_t n) {
  std::string one;
  vexo::xml::AppendUtf8(one, c);
  std::string out;
  out.reserve(one.size() * n);
  for (size_t i = 0; i < n; ++i) out += one;
  return out;
}

template <class F>
std::string MapCodePoints(std::string_view text, F&& map) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    char32_t cp = 0;
    const size_t start = i;
    // The loop relies on DecodeUtf8 moving i forward even when it fails. The bytes it stepped over
    // are then copied as they are, so invalid input survives unchanged.
    if (!vexo::xml::DecodeUtf8(text, i, cp)) {
      out.append(text.substr(start, i - start));
      continue;
    }
    map(cp, out);
  }
  return out;
}

}  // namespace

std::string TStringUtils::lpad(std::string_view Str, int qtd, char32_t caractere) {
  std::string text = vexo::xml::TrimControls(Str);
  // The length is in UTF-16 units, so a character above U+FFFF counts as 2. Padding such a single
  // character to 3 adds one pad character. The signed comparison means a negative qtd returns the
  // text unchanged.
  const auto length = static_cast<int64_t>(vexo::xml::Utf16Length(text));
  if (length >= qtd) return text;
  return Repeat(caractere, static_cast<size_t>(qtd - length)) + text;
}

std::string TStringUtils::rpad(std::string_view Str, int qtd, char32_t caractere) {
  std::string text = vexo::xml::TrimControls(Str);
  const auto length = static_cast<int64_t>(vexo::xml::Utf16Length(text));
  if (length >= qtd) return text;
  return text + Repeat(caractere, static_cast<size_t>(qtd - length));
}

std::string TStringUtils::getOnlyNumbers(std::string_view AString) {
  std::string digits;
  for (char c : AString)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

bool TStringUtils::HaveNumber(std::string_view AString) {
  for (char c : AString)
    if (c >= '0' && c <= '9') return true;
  return false;
}

std::string TStringUtils::PrimeiraLetraMaiuscula(std::string_view Str) {
  const std::string trimmed = vexo::xml::TrimControls(Str);
  // Lower case for the Latin letters the forms use: A to Z and the accented capitals of Latin-1.
  std::string lower = MapCodePoints(trimmed, [](char32_t cp, std::string& out) {
    // 0xC0 to 0xDE, except 0xD7 (the multiplication sign), are the Latin-1 capitals, and adding
    // 0x20 gives their small forms.
    if ((cp >= U'A' && cp <= U'Z') || (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)) cp += 0x20;
    vexo::xml::AppendUtf8(out, cp);
  });
  bool upperNext = true;
  // This runs byte by byte, so only ASCII a to z are raised and an accented first letter stays
  // small. Only a space starts a new word: "JOÃO DA SILVA" becomes "João Da Silva".
  for (char& c : lower) {
    if (upperNext && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    upperNext = c == ' ';
  }
  return lower;
}

std::string TStringUtils::RemoveAccentedChars(std::string_view AInput) {
  // Built once from the UTF-8 groups; every code point of a group maps to the group's single ASCII
  // character.
  static const std::map<char32_t, char> table = [] {
    std::map<char32_t, char> t;
    const struct {
      const char* from;
      char to;
    } groups[] = {
        {"ÀÁÂÃÄÅ", 'A'}, {"àáâãäåª", 'a'}, {"ÈÉÊË", 'E'}, {"èéêë", 'e'}, {"ÌÍÎÏ", 'I'}, {"ìíîï", 'i'},
        {"ÒÓÔÕÖØ", 'O'}, {"òóôõöø°º", 'o'}, {"ÙÚÛÜ", 'U'}, {"ùúûü", 'u'}, {"Š", 'S'},   {"š", 's'},
        {"Ž", 'Z'},      {"ž", 'z'},        {"ŸÝ", 'Y'},   {"ýÿ", 'y'},   {"Ç", 'C'},    {"ç", 'c'},
        {"Ñ", 'N'},      {"ñ", 'n'},        {"¹", '1'},    {"²", '2'},    {"³", '3'},
    };
    for (const auto& g : groups) {
      std::string_view from(g.from);
      size_t i = 0;
      char32_t cp = 0;
      while (i < from.size())
        if (vexo::xml::DecodeUtf8(from, i, cp)) t[cp] = g.to;
    }
    return t;
  }();
  return MapCodePoints(AInput, [](char32_t cp, std::string& out) {
    auto it = table.find(cp);
    if (it != table.end()) {
      out += it->second;
    } else {
      vexo::xml::AppendUtf8(out, cp);
    }
  });
}

std::string TStringUtils::StripNonAnsiChars(std::string_view AStr, std::string_view AIgnoreChars) {
  bool keep[256] = {};
  // Kept: codes 32 to 127 plus the listed codes up to 255. Anything above 255 and any undecodable
  // bytes are dropped; for example, AIgnoreChars "ç" keeps ç.
  for (char32_t c = 32; c <= 127; ++c) keep[c] = true;
  size_t i = 0;
  char32_t cp = 0;
  while (i < AIgnoreChars.size())
    if (vexo::xml::DecodeUtf8(AIgnoreChars, i, cp) && cp <= 255) keep[cp] = true;
  std::string out;
  out.reserve(AStr.size());
  i = 0;
  while (i < AStr.size()) {
    if (vexo::xml::DecodeUtf8(AStr, i, cp) && cp <= 255 && keep[cp]) vexo::xml::AppendUtf8(out, cp);
  }
  return out;
}

int64_t TextLineCount(std::string_view AText) {
  int64_t lines = 0;
  bool open = false;  // characters were seen since the last break
  for (size_t i = 0; i < AText.size(); ++i) {
    const char c = AText[i];
    if (c == '\r' || c == '\n') {
      ++lines;
      open = false;
      // A CR followed by LF is consumed as one break.
      if (c == '\r' && i + 1 < AText.size() && AText[i + 1] == '\n') ++i;
    } else {
      open = true;
    }
  }
  // Text after the last break counts as one more line: "a\nb" gives 2.
  return lines + (open ? 1 : 0);
}

}  // namespace quelvar
