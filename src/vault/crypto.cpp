/*
 * Thin wrappers over OpenSSL for random bytes, scrypt, HKDF, HMAC and ChaCha20-Poly1305. No state
 * is kept between calls, and failures carry short fixed texts, except in aead_open, which returns
 * only false. The two AEAD calls write through a bare pointer, so the caller provides the room:
 * plaintext plus tag when sealing, sealed size minus tag when opening.
 */
#include "vault/crypto.h"

#include <memory>
#include <string>

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

namespace vault::crypto {
namespace {

// Lets unique_ptr release the context on every early return.
struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

// Returns a context ready for data, or nullptr for a wrong size or an OpenSSL failure; both
// callers test for it. encrypt is 1 to seal and 0 to open.
CipherCtx aead_context(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce, int encrypt) {
  // OpenSSL receives bare pointers and would read past a short key or nonce, so the sizes are
  // checked here.
  if (key.size() != 32 || nonce.size() != kAeadNonceLength) return nullptr;
  CipherCtx ctx(EVP_CIPHER_CTX_new());
  // The cipher is chosen first, then the nonce length, and only then are key and nonce loaded,
  // because the length setting needs a cipher and must precede the nonce.
  if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_chacha20_poly1305(), nullptr, nullptr, nullptr, encrypt) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_AEAD_SET_IVLEN, kAeadNonceLength, nullptr) != 1 ||
      EVP_CipherInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce.data(), encrypt) != 1) {
    return nullptr;
  }
  return ctx;
}

}  // namespace

rvb::Result<void> random_bytes(std::span<std::uint8_t> out) {
  if (RAND_bytes(out.data(), static_cast<int>(out.size())) != 1) return rvb::fail("random source failed");
  return {};
}

rvb::Result<SecretBytes> scrypt(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                                int log2_n, std::size_t length) {
  // Zero would give N = 1, which scrypt does not allow; the upper bound keeps the shift within 64
  // bits.
  if (log2_n < 1 || log2_n > 62) return rvb::fail("scrypt work factor out of range");
  // Each step doubles the cost: log2_n 18 gives N = 262144, which with r = 8 takes about 256 MiB.
  const std::uint64_t n = std::uint64_t{1} << log2_n;
  constexpr std::uint64_t r = 8, p = 1;
  // OpenSSL refuses to allocate more than maxmem; allow exactly what N needs
  // (128·r·(N+2) for V plus 128·r·p for B) and a little slack.
  const std::uint64_t maxmem = 128 * r * (n + 2) + 128 * r * p + (64u << 10);
  SecretBytes key(length);
  if (EVP_PBE_scrypt(reinterpret_cast<const char*>(password.data()), password.size(), salt.data(), salt.size(), n, r,
                     p, maxmem, key.data(), key.size()) != 1) {
    return rvb::fail("scrypt derivation failed");
  }
  return key;
}

rvb::Result<SecretBytes> hkdf_sha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> salt,
                                     std::string_view info, std::size_t length) {
  EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "HKDF", nullptr);
  EVP_KDF_CTX* ctx = kdf ? EVP_KDF_CTX_new(kdf) : nullptr;
  // The context holds its own reference to the algorithm, so this one can go at once, also when
  // creating the context failed.
  EVP_KDF_free(kdf);
  if (!ctx) return rvb::fail("HKDF unavailable");
  // The parameters store pointers, not copies, so this array and the caller's spans must stay
  // alive until the derivation is done.
  char digest[] = "SHA256";
  // An empty salt is left out: HKDF then uses zeros, which is the same thing
  // (and OpenSSL refuses an empty salt parameter).
  OSSL_PARAM params[5];
  // Four parameters and the end marker fill the five slots; without a salt the marker moves up by
  // one.
  OSSL_PARAM* p = params;
  *p++ = OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0);
  *p++ = OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<std::uint8_t*>(key.data()), key.size());
  if (!salt.empty()) {
    *p++ = OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<std::uint8_t*>(salt.data()), salt.size());
  }
  *p++ = OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<char*>(info.data()), info.size());
  *p = OSSL_PARAM_construct_end();
  SecretBytes out(length);
  const int ok = EVP_KDF_derive(ctx, out.data(), out.size(), params);
  // Freed before the result is tested, so success and failure both release it.
  EVP_KDF_CTX_free(ctx);
  if (ok != 1) return rvb::fail("HKDF derivation failed");
  return out;
}

rvb::Result<Bytes> hmac_sha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data) {
  Bytes mac(32);
  unsigned int len = 0;
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), data.data(), data.size(), mac.data(), &len) ||
      len != mac.size()) {
    return rvb::fail("HMAC failed");
  }
  return mac;
}

// Writes ciphertext as long as the plaintext, with the tag directly behind it, the layout
// aead_open expects.
rvb::Result<void> aead_seal(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
                            std::span<const std::uint8_t> plaintext, std::uint8_t* out) {
  CipherCtx ctx = aead_context(key, nonce, 1);
  int len = 0, tail = 0;
  // The final call adds no bytes for this cipher, but it completes the tag, which can be read only
  // afterwards.
  if (!ctx || EVP_EncryptUpdate(ctx.get(), out, &len, plaintext.data(), static_cast<int>(plaintext.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), out + len, &tail) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_AEAD_GET_TAG, kAeadTagLength, out + plaintext.size()) != 1) {
    return rvb::fail("encryption failed");
  }
  return {};
}

bool aead_open(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
               std::span<const std::uint8_t> sealed, std::uint8_t* out) {
  // Keeps the subtraction below from wrapping. Input of exactly one tag is allowed and opens to
  // zero bytes.
  if (sealed.size() < kAeadTagLength) return false;
  const std::size_t n = sealed.size() - kAeadTagLength;
  CipherCtx ctx = aead_context(key, nonce, 0);
  int len = 0, tail = 0;
  std::uint8_t tag[kAeadTagLength];
  std::copy(sealed.begin() + n, sealed.end(), tag);
  // The update already writes plaintext to out; only the final call compares the tag. Until this
  // function returns true, out must not be used.
  if (!ctx || EVP_DecryptUpdate(ctx.get(), out, &len, sealed.data(), static_cast<int>(n)) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_AEAD_SET_TAG, kAeadTagLength, tag) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), out + len, &tail) != 1) {
    OPENSSL_cleanse(out, n);  // never leave unauthenticated plaintext behind
    return false;
  }
  return true;
}

}  // namespace vault::crypto
