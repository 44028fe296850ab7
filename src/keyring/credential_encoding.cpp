/*
 * Converts passwords between UTF-8 and the UTF-16 little-endian blob, and trims Unicode white
 * space from their ends. Encoding and trimming both read through decode_utf8, while decode_utf16le
 * builds its result with append_utf8. Malformed input makes either conversion return nullopt, but
 * trimming just stops there and leaves it in the text.
 */
#include "keyring/credential_encoding.h"

#include <cstdint>

namespace keyring {
namespace {

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0xa0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200a) || c == 0x2028 || c == 0x2029 || c == 0x202f || c == 0x205f || c == 0x3000;
}

// Decodes one code point at text[i]; returns its length, 0 when malformed.
std::size_t decode_utf8(std::string_view text, std::size_t i, char32_t& out) {
  // Offsets count from i, so the caller must pass i below text.size() for the lead byte to exist.
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char lead = b(0);
  std::size_t n;
  char32_t min;
  if (lead < 0x80) {
    out = lead;
    return 1;
  } else if ((lead & 0xe0) == 0xc0) {
    n = 2, out = lead & 0x1f, min = 0x80;
  } else if ((lead & 0xf0) == 0xe0) {
    n = 3, out = lead & 0x0f, min = 0x800;
  } else if ((lead & 0xf8) == 0xf0) {
    n = 4, out = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (i + n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xc0) != 0x80) return 0;
    out = (out << 6) | (b(k) & 0x3f);
  }
  // The minimum refuses overlong forms: C0 80 decodes to 0, below 0x80. Surrogates are refused
  // too, so ED A0 80 (0xd800) fails.
  if (out < min || out > 0x10ffff || (out >= 0xd800 && out <= 0xdfff)) return 0;
  return n;
}

void append_utf8(std::string& s, char32_t c) {
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xc0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xe0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    s += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    s += static_cast<char>(0xf0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    s += static_cast<char>(0x80 | (c & 0x3f));
  }
}

void put_unit(vault::SecretBytes& out, char32_t unit) {
  out.push_back(static_cast<std::uint8_t>(unit & 0xff));
  out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

}  // namespace

std::optional<vault::SecretBytes> encode_utf16le(std::string_view utf8) {
  vault::SecretBytes out;
  // One to three UTF-8 bytes become two bytes and four become four, so twice the input size is
  // always enough.
  out.reserve(utf8.size() * 2);
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c;
    const std::size_t n = decode_utf8(utf8, i, c);
    if (n == 0) return std::nullopt;
    i += n;
    if (c < 0x10000) {
      put_unit(out, c);
    } else {
      // U+1F600 leaves 0xf600 here, giving the units 0xd83d and 0xde00, stored as 3D D8 00 DE.
      c -= 0x10000;
      put_unit(out, 0xd800 + (c >> 10));
      put_unit(out, 0xdc00 + (c & 0x3ff));
    }
  }
  return out;
}

std::optional<std::string> decode_utf16le(std::span<const std::uint8_t> blob) {
  if (blob.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(blob.size() * 2);  // never regrows, so no copy of the password is left behind
  const auto unit = [&](std::size_t k) { return char32_t{blob[2 * k]} | (char32_t{blob[2 * k + 1]} << 8); };
  const std::size_t units = blob.size() / 2;
  const auto malformed = [&]() -> std::optional<std::string> {
    vault::wipe(out);
    return std::nullopt;
  };
  for (std::size_t k = 0; k < units; ++k) {
    char32_t c = unit(k);
    // A valid low surrogate is consumed together with its high one below, so one met here has no
    // partner.
    if (c >= 0xdc00 && c <= 0xdfff) return malformed();
    if (c >= 0xd800 && c <= 0xdbff) {
      if (k + 1 == units) return malformed();
      const char32_t low = unit(++k);
      if (low < 0xdc00 || low > 0xdfff) return malformed();
      c = 0x10000 + ((c - 0xd800) << 10) + (low - 0xdc00);
    }
    append_utf8(out, c);
  }
  return out;
}

std::string_view trim_unicode_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    char32_t c;
    const std::size_t n = decode_utf8(text, begin, c);
    // The length is tested first because c may be unset when decoding fails.
    if (n == 0 || !is_white_space(c)) break;
    begin += n;
  }
  std::size_t end = text.size();
  // Text that is all white space already has begin at its end, so this loop is skipped and the
  // result is empty.
  while (end > begin) {
    // Step back to the start of the last code point.
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xc0) == 0x80) --start;
    char32_t c;
    // The code point must end exactly at end. An "a" followed by a stray 0x80 decodes to length 1,
    // not 2, so trimming stops.
    if (decode_utf8(text, start, c) != end - start || !is_white_space(c)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

}  // namespace keyring
