#pragma once
// The vault file: "PARTI", a 16-bit little-endian format version (3), then an
// age v1 file whose single scrypt recipient's passphrase is the raw 32-byte
// vault key; inside, the compressed vault state.

#include <cstdint>
#include <span>
#include <string_view>

#include "core/result.h"
#include "vault/age_file.h"
#include "vault/vault_state.h"

namespace vault {

inline constexpr std::string_view kFileMagic = "PARTI";
inline constexpr std::uint16_t kFileFormatVersion = 3;
inline constexpr std::size_t kKeyLength = 32;
// The passphrase is already a uniformly random 256-bit key, so scrypt's
// stretching adds nothing against guessing; a small factor (N = 2^10, 1 MiB,
// about a millisecond) keeps opens fast while staying a valid age file.
inline constexpr int kWriteWorkFactor = 10;

rvb::Result<Bytes> encode_vault_file(const VaultState& state, std::span<const std::uint8_t> key);
rvb::Result<VaultState> decode_vault_file(std::span<const std::uint8_t> file, std::span<const std::uint8_t> key,
                                          int max_work_factor = age::kMaxReadWorkFactor);

}  // namespace vault
