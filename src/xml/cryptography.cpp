/*
 * MD5 digests over OpenSSL's EVP interface. TMd5Digest keeps an EVP context behind TContext,
 * created and set to MD5 in the constructor; Update feeds bytes, Fork copies the state reached,
 * and FinalHex closes it into hex text. TCryptography turns a text into the bytes of the chosen
 * encoding and digests them in one pass. Any OpenSSL failure, allocation included, throws
 * vexo::Exception through DigestFailed.
 */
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

[[noreturn]] void DigestFailed() { throw Exception("The MD5 digest could not be computed."); }

}  // namespace

struct TMd5Digest::TContext {
  std::unique_ptr<EVP_MD_CTX, DigestContextFree> ctx{EVP_MD_CTX_new()};
};

TMd5Digest::TMd5Digest() : FContext(std::make_unique<TContext>()) {
  if (!FContext->ctx || EVP_DigestInit_ex(FContext->ctx.get(), EVP_md5(), nullptr) != 1) DigestFailed();
}

TMd5Digest::~TMd5Digest() = default;

void TMd5Digest::Update(std::string_view bytes) {
  // Empty input is skipped without calling OpenSSL, so it changes nothing and cannot fail.
  if (!bytes.empty() && EVP_DigestUpdate(FContext->ctx.get(), bytes.data(), bytes.size()) != 1) DigestFailed();
}

std::unique_ptr<TMd5Digest> TMd5Digest::Fork() const {
  auto copy = std::make_unique<TMd5Digest>();
  // The new digest has already been set up by its constructor; the copy then replaces that state
  // with this one's.
  if (EVP_MD_CTX_copy_ex(copy->FContext->ctx.get(), FContext->ctx.get()) != 1) DigestFailed();
  return copy;
}

std::string TMd5Digest::FinalHex() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(FContext->ctx.get(), digest, &length) != 1) DigestFailed();
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High nibble first, so byte 0x3A gives "3a"; MD5's 16 bytes give 32 digits.
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 0x0F];
  }
  return text;
}

std::string EncodeText(std::string_view utf8, TTextEncoding AEncoding) {
  return AEncoding == TTextEncoding::Ansi ? Utf8ToAnsi(utf8) : std::string(utf8);
}

std::string TCryptography::MD5(std::string_view S, TTextEncoding AEncoding) {
  return MD5Bytes(EncodeText(S, AEncoding));
}

std::string TCryptography::MD5Bytes(std::string_view bytes) {
  TMd5Digest digest;
  digest.Update(bytes);
  return digest.FinalHex();
}

}  // namespace vexo::xml
