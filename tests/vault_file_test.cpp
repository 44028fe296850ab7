// The vault file: format prefix, encryption under the 32-byte key, and the
// state inside, including damaged and foreign files.

#include <gtest/gtest.h>

#include <string>

#include <brotli/encode.h>

#include "vault/age_file.h"
#include "vault/vault_file.h"

namespace {

using vault::Bytes;

// Tests the vault file layer by layer: a serialized state, compressed behind a layout byte, sealed
// with age and put after a seven-byte prefix. The first tests write a whole file and damage its
// outer bytes or its key. Then bad content is sealed under the right key, so that only the inner
// checks can refuse it, and the last tests hand compressed bytes straight to the state decoder.
// The key and the sample state are built anew on each call, so the tests share nothing.
Bytes key_of(std::uint8_t fill) { return Bytes(32, fill); }

vault::VaultState sample_state() {
  vault::VaultState state;
  state.clients["ravelbloom_desktop"]["access"] = vault::secret_copy(vault::as_bytes("eyJhbGciOi.access"));
  // Zero bytes inside and a value of 255 show that records are binary; handling them as C strings
  // would cut this one to nothing.
  state.clients["ravelbloom_desktop"]["refresh"] = vault::SecretBytes{0, 1, 2, 0, 255};
  state.clients["ravelbloom_desktop"]["empty"] = vault::SecretBytes{};
  // The bare index expression inserts a client without records, which must survive the round trip
  // as well.
  state.clients["other"];
  return state;
}

TEST(VaultFile, RoundTripKeepsEveryClientAndRecord) {
  const Bytes file = vault::encode_vault_file(sample_state(), key_of(7)).value();
  EXPECT_EQ(std::string(file.begin(), file.begin() + 5), "PARTI");
  // Bytes 5 and 6 are the format version, low byte first: 3, 0 is version 3.
  EXPECT_EQ(file[5], 3);
  EXPECT_EQ(file[6], 0);
  EXPECT_EQ(std::string(file.begin() + 7, file.begin() + 29), "age-encryption.org/v1\n");
  EXPECT_NE(std::string(file.begin(), file.end()).find("\n-> scrypt "), std::string::npos);
  EXPECT_GE(file.size(), 173u);

  const auto back = vault::decode_vault_file(file, key_of(7));
  ASSERT_TRUE(back.ok()) << back.error();
  const auto& clients = back.value().clients;
  ASSERT_EQ(clients.size(), 2u);
  EXPECT_TRUE(clients.at("other").empty());
  const auto& store = clients.at("ravelbloom_desktop");
  ASSERT_EQ(store.size(), 3u);
  // The inner parentheses stop the macro from splitting the braced list at its commas.
  EXPECT_EQ(store.at("refresh"), (vault::SecretBytes{0, 1, 2, 0, 255}));
  EXPECT_EQ(std::string(store.at("access").begin(), store.at("access").end()), "eyJhbGciOi.access");
  EXPECT_TRUE(store.at("empty").empty());
}

TEST(VaultFile, EmptyVaultRoundTrips) {
  const Bytes file = vault::encode_vault_file({}, key_of(1)).value();
  const auto back = vault::decode_vault_file(file, key_of(1));
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_TRUE(back.value().clients.empty());
}

TEST(VaultFile, WrongKeyFails) {
  const Bytes file = vault::encode_vault_file(sample_state(), key_of(7)).value();
  Bytes other = key_of(7);
  // A single bit in the last of the 32 bytes, so a reader that used only part of the key would be
  // caught.
  other[31] ^= 1;
  const auto result = vault::decode_vault_file(file, other);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), vault::age::kNoMatchError);
}

TEST(VaultFile, EveryTruncationFails) {
  const Bytes file = vault::encode_vault_file(sample_state(), key_of(7)).value();
  // Runs from the empty file to one byte short, so the cuts fall in the prefix, the age header and
  // the payload.
  for (std::size_t length = 0; length < file.size(); ++length) {
    const auto result = vault::decode_vault_file(std::span(file).first(length), key_of(7));
    EXPECT_FALSE(result.ok()) << "a file cut at " << length << " bytes was accepted";
  }
}

TEST(VaultFile, EveryFlippedBitFails) {
  const Bytes file = vault::encode_vault_file(sample_state(), key_of(7)).value();
  for (std::size_t at = 0; at < file.size(); ++at) {
    // The lowest and the highest bit of each byte, each flipped in a fresh copy so that damage
    // does not add up.
    for (std::uint8_t bit : {0x01, 0x80}) {
      Bytes damaged = file;
      damaged[at] ^= bit;
      EXPECT_FALSE(vault::decode_vault_file(damaged, key_of(7)).ok()) << "byte " << at << " bit " << int(bit);
    }
  }
}

TEST(VaultFile, OtherMagicOrVersionIsRefused) {
  const Bytes file = vault::encode_vault_file(sample_state(), key_of(7)).value();
  struct Case {
    std::size_t at;
    std::uint8_t value;
    std::string error;
  };
  // The version is read as 16 bits: 3 in byte 6 with 3 in byte 5 is 3 + 3 * 256 = 771. Versions
  // just below and just above 3 are both refused.
  for (const Case& c : {Case{5, 2, "unsupported vault file version 2"}, Case{5, 4, "unsupported vault file version 4"},
                        Case{6, 3, "unsupported vault file version 771"}, Case{4, 'X', "not a vault file"},
                        Case{0, 'p', "not a vault file"}}) {
    Bytes changed = file;
    changed[c.at] = c.value;
    const auto result = vault::decode_vault_file(changed, key_of(7));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), c.error);
  }
}

// Authentic files whose content is not a vault state: the reader must refuse
// them, not trust lengths inside.
TEST(VaultFile, MalformedContentUnderAValidKeyIsRefused) {
  const Bytes key = key_of(9);
  auto content = vault::encode_state(sample_state()).value();
  // In order: no layout byte at all, an unknown layout number, a known layout followed by bytes
  // that do not decompress, and real content that lacks its last byte.
  const std::vector<std::pair<Bytes, std::string>> cases = {
      {Bytes{}, "unknown vault content layout"},
      {Bytes{2, 0, 0, 0}, "unknown vault content layout"},
      {Bytes{1, 0xde, 0xad}, "vault content is malformed"},
      {Bytes(content.begin(), content.end() - 1), "vault content is malformed"},
  };
  for (const auto& [inner, error] : cases) {
    // The prefix is put together by hand because encode_vault_file takes a state, not raw content.
    Bytes file = {'P', 'A', 'R', 'T', 'I', 3, 0};
    const Bytes sealed = vault::age::encrypt(inner, key, 10).value();
    file.insert(file.end(), sealed.begin(), sealed.end());
    const auto result = vault::decode_vault_file(file, key);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), error);
  }
}

vault::SecretBytes compressed_layout(const Bytes& raw) {
  vault::SecretBytes out(1 + BrotliEncoderMaxCompressedSize(raw.size()) + 16);
  out[0] = vault::kStateLayoutVersion;
  // Holds the room after the layout byte on the way in and the compressed length on the way out,
  // which the resize then uses.
  std::size_t size = out.size() - 1;
  EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, raw.size(), raw.data(), &size,
                                    out.data() + 1));
  out.resize(1 + size);
  return out;
}

TEST(VaultState, LayoutThatDisagreesWithItsLengthsIsRefused) {
  // Raw layout: a client count, then per client the name length, name and record count, then per
  // record the key length, key, value length and value. Counts and lengths are four bytes, low
  // byte first. In the second case the value claims 9 bytes and 1 is left.
  const std::vector<Bytes> cases = {
      {2, 0, 0, 0, 1, 0, 0, 0, 'c', 0, 0, 0, 0},                               // two clients announced, one present
      {1, 0, 0, 0, 1, 0, 0, 0, 'c', 1, 0, 0, 0, 1, 0, 0, 0, 'k', 9, 0, 0, 0, 1},  // value longer than the data
      {1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 'c'},                                // name longer than the data
      {2, 0, 0, 0, 1, 0, 0, 0, 'c', 0, 0, 0, 0, 1, 0, 0, 0, 'c', 0, 0, 0, 0},  // the same client twice
      {0, 0, 0, 0, 0},                                                          // trailing byte
  };
  for (const Bytes& raw : cases) {
    const auto result = vault::decode_state(compressed_layout(raw));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "vault content is malformed");
  }
  // The well-formed neighbour of the cases above is read.
  const auto good = vault::decode_state(compressed_layout({1, 0, 0, 0, 1, 0, 0, 0, 'c', 1, 0, 0, 0, 1, 0, 0, 0, 'k',
                                                           1, 0, 0, 0, 42}));
  ASSERT_TRUE(good.ok()) << good.error();
  EXPECT_EQ(good.value().clients.at("c").at("k"), vault::SecretBytes{42});
}

TEST(VaultState, DecompressionBombIsRefused) {
  // One byte over the limit. Zeros compress to very little, so the size of the input gives no hint
  // and the limit has to hold for the decompressed output.
  const Bytes huge(vault::kMaxStateSize + 1, 0);
  const auto result = vault::decode_state(compressed_layout(huge));
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "vault content is too large");
}

}  // namespace
