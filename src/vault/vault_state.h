#pragma once
// The decrypted content of a vault file: clients, each with one store that maps
// record keys to byte values. Kept in a versioned binary layout of ours and
// compressed with Brotli.

#include <map>
#include <string>

#include "core/result.h"
#include "vault/secret_bytes.h"

namespace vault {

using Store = std::map<std::string, SecretBytes>;

struct VaultState {
  std::map<std::string, Store> clients;
};

// Layout version 1: u32 client count, then per client its name and record
// count, then per record its key and value; every string or byte value is a
// u32 length followed by the bytes; all integers little-endian. The layout
// version byte comes first, ahead of the Brotli stream.
inline constexpr std::uint8_t kStateLayoutVersion = 1;
// Decompression stops here, so a crafted file cannot exhaust memory.
inline constexpr std::size_t kMaxStateSize = 64u << 20;

rvb::Result<SecretBytes> encode_state(const VaultState& state);
rvb::Result<VaultState> decode_state(std::span<const std::uint8_t> encoded);

}  // namespace vault
