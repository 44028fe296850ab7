#pragma once
// The vault key: Argon2id over the password's UTF-8 bytes with a 32-byte salt
// kept in a file that is created on first use.

#include <cstdint>
#include <filesystem>
#include <span>

#include "core/result.h"
#include "vault/secret_bytes.h"
#include "vault/vault_service.h"

namespace keyring {

struct Argon2idParams {
  std::uint32_t memory_kib;
  std::uint32_t passes;
  std::uint32_t lanes;
  std::uint32_t tag_length;
};

// These bind every vault file ever written: never change them.
inline constexpr Argon2idParams kVaultKeyParams{19456, 2, 1, 32};
inline constexpr std::size_t kSaltLength = 32;

// Argon2id version 0x13 with optional secret and associated data.
rvb::Result<vault::SecretBytes> argon2id(const Argon2idParams& params, std::span<const std::uint8_t> password,
                                         std::span<const std::uint8_t> salt,
                                         std::span<const std::uint8_t> secret = {},
                                         std::span<const std::uint8_t> associated_data = {});

// Reads the salt file, or creates it from a ChaCha20 stream seeded by the
// system's random source when it does not exist.
rvb::Result<vault::Bytes> read_or_create_salt(const std::filesystem::path& salt_path);

// The password-to-key function given to the vault service. It reads the salt
// file on every call and keeps the last key it derived, used again only for
// the same salt and password: every document of the window opens the vault
// with both unchanged, and each derivation costs tens of milliseconds of CPU
// and 19 MiB for the same 32 bytes. The open vault keeps its key in memory for
// the life of the process anyway, so remembering it exposes nothing new.
vault::KeyFunction make_vault_key_function(std::filesystem::path salt_path);

}  // namespace keyring
