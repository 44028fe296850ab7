#include "keyring/vault_key.h"

#include <memory>
#include <mutex>
#include <optional>

#include <argon2.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "platform/system_random.h"
#include "vault/atomic_file.h"
#include "vault/crypto.h"

namespace keyring {
namespace {

// The first bytes of a ChaCha20 stream keyed by 32 bytes of system randomness.
rvb::Result<vault::Bytes> chacha20_random(std::size_t length) {
  vault::SecretBytes seed(32);
  if (auto r = rvb::platform::fill_system_random(seed); !r) return rvb::fail(r.error());
  const std::uint8_t iv[16] = {};  // block counter 0, nonce 0: the seed is used once
  vault::Bytes zeros(length), out(length);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int n = 0;
  const bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_chacha20(), nullptr, seed.data(), iv) == 1 &&
                  EVP_EncryptUpdate(ctx, out.data(), &n, zeros.data(), static_cast<int>(length)) == 1 &&
                  static_cast<std::size_t>(n) == length;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) return rvb::fail("the random generator failed");
  return out;
}

// The last key derived, shared by the worker threads that open vaults.
// It is found by a MAC of the password under the salt: what the key was
// derived from, without keeping the password.
class LastKey {
 public:
  std::optional<vault::SecretBytes> find(const vault::Bytes& source) {
    std::lock_guard lock(mutex_);
    if (key_.empty() || source.size() != source_.size() ||
        CRYPTO_memcmp(source.data(), source_.data(), source.size()) != 0) {
      return std::nullopt;
    }
    return key_;
  }
  void keep(vault::Bytes source, const vault::SecretBytes& key) {
    std::lock_guard lock(mutex_);
    source_ = std::move(source);
    key_ = key;
  }

 private:
  std::mutex mutex_;
  vault::Bytes source_;
  vault::SecretBytes key_;
};

}  // namespace

rvb::Result<vault::SecretBytes> argon2id(const Argon2idParams& params, std::span<const std::uint8_t> password,
                                         std::span<const std::uint8_t> salt, std::span<const std::uint8_t> secret,
                                         std::span<const std::uint8_t> associated_data) {
  vault::SecretBytes tag(params.tag_length);
  argon2_context ctx{};
  ctx.out = tag.data();
  ctx.outlen = params.tag_length;
  // libargon2 takes non-const pointers but only reads these inputs (no
  // ARGON2_FLAG_CLEAR_* flags are set).
  ctx.pwd = const_cast<std::uint8_t*>(password.data());
  ctx.pwdlen = static_cast<std::uint32_t>(password.size());
  ctx.salt = const_cast<std::uint8_t*>(salt.data());
  ctx.saltlen = static_cast<std::uint32_t>(salt.size());
  ctx.secret = const_cast<std::uint8_t*>(secret.data());
  ctx.secretlen = static_cast<std::uint32_t>(secret.size());
  ctx.ad = const_cast<std::uint8_t*>(associated_data.data());
  ctx.adlen = static_cast<std::uint32_t>(associated_data.size());
  ctx.t_cost = params.passes;
  ctx.m_cost = params.memory_kib;
  ctx.lanes = params.lanes;
  ctx.threads = params.lanes;
  ctx.version = ARGON2_VERSION_13;
  ctx.flags = ARGON2_DEFAULT_FLAGS;
  const int rc = argon2_ctx(&ctx, Argon2_id);
  if (rc != ARGON2_OK) return rvb::fail(std::string("Argon2id failed: ") + argon2_error_message(rc));
  return tag;
}

rvb::Result<vault::Bytes> read_or_create_salt(const std::filesystem::path& salt_path) {
  auto existing = vault::read_file_limited(salt_path, kSaltLength);
  if (!existing) return rvb::fail("Could not read the salt file: " + existing.error());
  if (existing.value().bytes && existing.value().bytes->size() == kSaltLength) return std::move(*existing.value().bytes);
  if (existing.value().bytes || existing.value().too_large) {
    // A salt of the wrong length can derive no key at all; keeping it would
    // fail every open for good. It is kept aside and a new one made (the
    // vault it belonged to is set aside by its open).
    if (auto aside = vault::set_file_aside(salt_path, vault::kSetAsideLabel); !aside) {
      return rvb::fail("The salt file " + salt_path.string() + " does not hold " + std::to_string(kSaltLength) +
                       " bytes, and " + aside.error());
    }
  }
  auto salt = chacha20_random(kSaltLength);
  if (!salt) return rvb::fail(salt.error());
  // Written by replacement, so a crash never leaves a short salt file behind.
  if (auto written = vault::replace_file_atomically(salt_path, salt.value()); !written) {
    return rvb::fail("Could not create the salt file: " + written.error());
  }
  return salt;
}

vault::KeyFunction make_vault_key_function(std::filesystem::path salt_path) {
  // Two opens at once must not each create a salt of their own.
  auto salt_lock = std::make_shared<std::mutex>();
  auto last = std::make_shared<LastKey>();
  return [salt_path = std::move(salt_path), salt_lock,
          last](std::string_view password) -> rvb::Result<vault::SecretBytes> {
    rvb::Result<vault::Bytes> salt = [&] {
      std::lock_guard lock(*salt_lock);
      return read_or_create_salt(salt_path);
    }();
    if (!salt) return rvb::fail(salt.error());
    auto source = vault::crypto::hmac_sha256(salt.value(), vault::as_bytes(password));
    if (source) {
      if (auto known = last->find(source.value())) return std::move(*known);
    }
    auto key = argon2id(kVaultKeyParams, vault::as_bytes(password), salt.value());
    if (key && source) last->keep(std::move(source.value()), key.value());
    return key;
  };
}

}  // namespace keyring
