#pragma once
// Base64 as the age header writes it: standard alphabet, no padding, and only
// the canonical encoding is accepted (unused trailing bits must be zero).

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "vault/secret_bytes.h"

namespace vault::age {

std::string base64_encode(std::span<const std::uint8_t> bytes);
std::optional<Bytes> base64_decode(std::string_view text);

}  // namespace vault::age
