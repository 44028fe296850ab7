// The vault file reader on arbitrary bytes: the "PARTI" prefix and age header
// parser up to the scrypt unwrap, the header MAC and STREAM payload (with a
// known file key, which a real attacker would not have), and the decrypted
// state's Brotli stream and layout. None may crash, hang or over-allocate.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "vault/age_file.h"
#include "vault/vault_file.h"
#include "vault/vault_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  static const vault::Bytes key(32, 0x42);  // the key of the seed vault file
  // The file key of the age test vectors in the seed corpus, so that mutations
  // of their payloads get past the header MAC.
  static const std::string_view file_key_text = "YELLOW SUBMARINE";
  static const vault::Bytes file_key(file_key_text.begin(), file_key_text.end());
  // The reader's own work factor cap (23) would spend seconds and gigabytes on
  // a lucky input; the parsing around it is the same under a small cap.
  (void)vault::decode_vault_file(input, key, 8);
  (void)vault::age::decrypt_with_file_key(input, file_key);
  (void)vault::decode_state(input);
  return 0;
}
