#pragma once
// How the password is kept in the credential: UTF-16 little-endian code units
// without a terminating zero; plus the Unicode white-space trimming the
// command applies to offered and stored passwords.

#include <optional>
#include <string>
#include <string_view>

#include "vault/secret_bytes.h"

namespace keyring {

// nullopt when utf8 is not valid UTF-8.
std::optional<vault::SecretBytes> encode_utf16le(std::string_view utf8);
// nullopt for an odd length or unpaired surrogates.
std::optional<std::string> decode_utf16le(std::span<const std::uint8_t> blob);

// text without leading and trailing Unicode white space (White_Space property).
std::string_view trim_unicode_space(std::string_view text);

}  // namespace keyring
