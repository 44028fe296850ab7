#pragma once
// Thin wrappers over the OpenSSL primitives the age container is built on.

#include <cstdint>
#include <span>

#include "core/result.h"
#include "vault/secret_bytes.h"

namespace vault::crypto {

inline constexpr std::size_t kAeadTagLength = 16;
inline constexpr std::size_t kAeadNonceLength = 12;

rvb::Result<void> random_bytes(std::span<std::uint8_t> out);

// scrypt with r = 8, p = 1 and N = 2^log2_n, allowing the memory that N needs.
rvb::Result<SecretBytes> scrypt(std::span<const std::uint8_t> password, std::span<const std::uint8_t> salt,
                                int log2_n, std::size_t length);

rvb::Result<SecretBytes> hkdf_sha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> salt,
                                     std::string_view info, std::size_t length);

rvb::Result<Bytes> hmac_sha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data);

// ChaCha20-Poly1305 without associated data; the tag follows the ciphertext.
rvb::Result<void> aead_seal(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
                            std::span<const std::uint8_t> plaintext, std::uint8_t* out);
// Returns false when the tag does not authenticate. out receives
// sealed.size() - kAeadTagLength bytes.
bool aead_open(std::span<const std::uint8_t> key, std::span<const std::uint8_t> nonce,
               std::span<const std::uint8_t> sealed, std::uint8_t* out);

}  // namespace vault::crypto
