// What every target shares: how the fuzzer's bytes become the text a run is given, and how a broken
// promise is reported (an abort, which libFuzzer records with the input).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "xml/codec.h"

namespace fuzz {

inline bool IsUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// A text the program can be handed: UTF-8 as it is (the editor's text), anything else as the bytes of
// a file read through the code page.
inline std::string TextOf(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  return IsUtf8(bytes) ? bytes : vexo::xml::AnsiToUtf8(bytes);
}

[[noreturn]] inline void Broken(const char* promise, const std::string& detail) {
  std::fprintf(stderr, "broken promise: %s\n%.2000s\n", promise, detail.c_str());
  std::abort();
}

}  // namespace fuzz
