/*
 * Turns a vault state into the bytes of a vault file and back. Encoding packs the state, encrypts
 * it and puts the readable prefix in front; decoding checks that prefix before it spends time on
 * decryption, then undoes the steps in reverse. Both directions stop at the first failure and pass
 * its error on.
 */
#include "vault/vault_file.h"

namespace vault {
namespace {

constexpr std::size_t kPrefixLength = 5 + 2;

}  // namespace

rvb::Result<Bytes> encode_vault_file(const VaultState& state, std::span<const std::uint8_t> key) {
  if (key.size() != kKeyLength) return rvb::fail("the vault key must be 32 bytes");
  auto content = encode_state(state);
  if (!content) return rvb::fail(content.error());
  auto sealed = age::encrypt(content.value(), key, kWriteWorkFactor);
  if (!sealed) return rvb::fail(sealed.error());
  Bytes file(kFileMagic.begin(), kFileMagic.end());
  file.push_back(static_cast<std::uint8_t>(kFileFormatVersion & 0xff));
  file.push_back(static_cast<std::uint8_t>(kFileFormatVersion >> 8));
  file.insert(file.end(), sealed.value().begin(), sealed.value().end());
  return file;
}

rvb::Result<VaultState> decode_vault_file(std::span<const std::uint8_t> file, std::span<const std::uint8_t> key,
                                          int max_work_factor) {
  if (key.size() != kKeyLength) return rvb::fail("the vault key must be 32 bytes");
  // The length test comes first, so the comparison and the two version bytes read below stay
  // inside the span.
  if (file.size() < kPrefixLength || !std::equal(kFileMagic.begin(), kFileMagic.end(), file.begin())) {
    return rvb::fail("not a vault file");
  }
  // Low byte first: 03 00 gives 3 | (0 << 8) = 3.
  const unsigned version = file[5] | (unsigned{file[6]} << 8);
  if (version != kFileFormatVersion) return rvb::fail("unsupported vault file version " + std::to_string(version));
  auto content = age::decrypt(file.subspan(kPrefixLength), key, max_work_factor);
  if (!content) return rvb::fail(content.error());
  return decode_state(content.value());
}

}  // namespace vault
