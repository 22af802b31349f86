#include "xml/cryptography.h"

#include <openssl/evp.h>

#include <memory>

#include "xml/codec.h"
#include "xml/exceptions.h"

namespace vexo::xml {
namespace {

struct DigestContextFree {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

}  // namespace

std::string EncodeText(std::string_view utf8, TTextEncoding AEncoding) {
  return AEncoding == TTextEncoding::Ansi ? Utf8ToAnsi(utf8) : std::string(utf8);
}

std::string TCryptography::MD5(std::string_view S, TTextEncoding AEncoding) {
  return MD5Bytes(EncodeText(S, AEncoding));
}

std::string TCryptography::MD5Bytes(std::string_view bytes) {
  std::unique_ptr<EVP_MD_CTX, DigestContextFree> ctx(EVP_MD_CTX_new());
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1)
    throw Exception("The MD5 digest could not be computed.");
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 0x0F];
  }
  return text;
}

}  // namespace vexo::xml
