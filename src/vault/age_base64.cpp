#include "vault/age_base64.h"

#include <openssl/evp.h>

namespace vault::age {
namespace {

bool in_alphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string base64_encode(std::span<const std::uint8_t> bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  while (!out.empty() && out.back() == '=') out.pop_back();
  return out;
}

std::optional<Bytes> base64_decode(std::string_view text) {
  if (text.size() % 4 == 1) return std::nullopt;
  for (char c : text) {
    if (!in_alphabet(c)) return std::nullopt;
  }
  std::string padded(text);
  const std::size_t pad = (4 - text.size() % 4) % 4;
  padded.append(pad, '=');
  Bytes out(padded.size() / 4 * 3);
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(padded.data()),
                                static_cast<int>(padded.size()));
  if (n < 0) return std::nullopt;
  out.resize(static_cast<std::size_t>(n) - pad);
  // Several texts decode to the same bytes when the last character carries
  // unused bits; only the one that encodes back identically is canonical.
  if (base64_encode(out) != text) return std::nullopt;
  return out;
}

}  // namespace vault::age
