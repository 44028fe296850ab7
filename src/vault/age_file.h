#pragma once
// age v1 files (age-encryption.org/v1) with one scrypt recipient: the
// passphrase-encrypted container the vault file is built on. Any passphrase
// bytes work, so the same code serves text passphrases and raw keys.

#include <cstdint>
#include <span>

#include "core/result.h"
#include "vault/secret_bytes.h"

namespace vault::age {

// Readers refuse larger work factors before deriving anything: 2^23 already
// needs 8 GiB of memory.
inline constexpr int kMaxReadWorkFactor = 23;

// Error texts begin with one of these, so callers can tell the outcomes apart.
inline constexpr std::string_view kHeaderError = "age: invalid header";
inline constexpr std::string_view kNoMatchError = "age: no recipient matches the passphrase";
inline constexpr std::string_view kMacError = "age: header MAC mismatch";
inline constexpr std::string_view kPayloadError = "age: damaged payload";

rvb::Result<Bytes> encrypt(std::span<const std::uint8_t> plaintext, std::span<const std::uint8_t> passphrase,
                           int work_factor);

rvb::Result<SecretBytes> decrypt(std::span<const std::uint8_t> file, std::span<const std::uint8_t> passphrase,
                                 int max_work_factor = kMaxReadWorkFactor);

// Decrypts with a file key known in advance, skipping the recipients: lets the
// header and payload handling be checked against vectors of other recipient types.
rvb::Result<SecretBytes> decrypt_with_file_key(std::span<const std::uint8_t> file,
                                               std::span<const std::uint8_t> file_key);

}  // namespace vault::age
