// Digests of texts, as the TISS files carry them in their epilogue.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace vexo::xml {

// The byte form a text is digested in: the program's ANSI code page (Windows-1252, the codec of
// codec.h, which the texts of the standard call ISO-8859-1) or UTF-8.
enum class TTextEncoding { Ansi, Utf8 };

// The bytes of a UTF-8 text in the given encoding, without byte-order mark. A character the ANSI
// code page cannot hold becomes "?", as it would in a file written through the codec.
std::string EncodeText(std::string_view utf8, TTextEncoding AEncoding);

// An MD5 digest fed piece by piece; Fork copies the state reached so far.
class TMd5Digest {
public:
  TMd5Digest();
  ~TMd5Digest();
  TMd5Digest(const TMd5Digest&) = delete;
  TMd5Digest& operator=(const TMd5Digest&) = delete;

  void Update(std::string_view bytes);
  std::unique_ptr<TMd5Digest> Fork() const;
  // The digest as 32 lower-case hex digits; the object is spent afterwards.
  std::string FinalHex();

private:
  struct TContext;
  std::unique_ptr<TContext> FContext;
};

class TCryptography {
public:
  // The MD5 digest (RFC 1321) of the text's bytes in AEncoding, as 32 lower-case hex digits.
  static std::string MD5(std::string_view S, TTextEncoding AEncoding);
  // The same over bytes taken as they are.
  static std::string MD5Bytes(std::string_view bytes);
};

}  // namespace vexo::xml
