// The age container against the C2SP/CCTV vectors and its own round trips.

#include <gtest/gtest.h>
#include <openssl/sha.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "vault/age_file.h"

namespace {

using vault::Bytes;

// Runs the age reader over a folder of vector files and over files encrypted on the spot. The
// folder is listed while the tests are registered; each file is then parsed into the struct below
// and decrypted with its passphrases or, when it has none, its raw file key. A success is judged
// by the SHA-256 of the plaintext, a failure by how its error text begins. The other enabled tests
// encrypt at work factor 10, which keeps scrypt cheap, and then vary the header, the limit or the
// passphrase.
struct Vector {
  std::string name;
  std::string expect;
  std::string payload_sha256;
  std::vector<std::string> passphrases;
  Bytes file_key;
  bool armored = false;
  Bytes file;
};

// Takes two digits per byte, so "0aff" gives 0x0a, 0xff. An empty string gives no bytes.
Bytes from_hex(const std::string& hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

std::string sha256_hex(std::span<const std::uint8_t> data) {
  std::uint8_t digest[SHA256_DIGEST_LENGTH];
  SHA256(data.data(), data.size(), digest);
  std::ostringstream out;
  // The two halves of a byte are printed separately so that a leading zero stays: 0x05 becomes
  // "05", not "5".
  for (auto b : digest) out << std::hex << (b >> 4) << (b & 15);
  return out.str();
}

Bytes inflate_all(const Bytes& in) {
  Bytes out(1 << 20);
  // The caller does not know the inflated size, so the buffer starts at 1 MiB and grows fourfold
  // (4 MiB, 16 MiB) while zlib reports it as too small. Each turn inflates again from the start of
  // the input.
  while (true) {
    // In and out value: the room available before the call, the bytes produced after it. It must
    // be set anew on each turn.
    uLongf size = out.size();
    const int rc = uncompress(out.data(), &size, in.data(), in.size());
    if (rc == Z_OK) {
      out.resize(size);
      return out;
    }
    if (rc != Z_BUF_ERROR) throw std::runtime_error("bad zlib stream");
    out.resize(out.size() * 4);
  }
}

Vector load_vector(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Only the first blank line ends the header; the binary body after it may hold the same two
  // bytes again. The index is that of the first newline, hence the + 2 below to reach the body.
  const std::size_t blank = raw.find("\n\n");
  Vector v;
  v.name = path.filename().string();
  bool zlib = false;
  std::istringstream header(raw.substr(0, blank));
  for (std::string line; std::getline(header, line);) {
    const std::size_t colon = line.find(": ");
    const std::string key = line.substr(0, colon), value = line.substr(colon + 2);
    if (key == "expect") v.expect = value;
    if (key == "payload") v.payload_sha256 = value;
    // This key may occur several times, so its values are collected in file order; for the others
    // the last line wins.
    if (key == "passphrase") v.passphrases.push_back(value);
    if (key == "file key") v.file_key = from_hex(value);
    if (key == "armored") v.armored = value == "yes";
    // Only noted here, because the body is not copied until the whole header has been read.
    if (key == "compressed") zlib = value == "zlib";
  }
  v.file.assign(raw.begin() + static_cast<std::ptrdiff_t>(blank + 2), raw.end());
  if (zlib) v.file = inflate_all(v.file);
  return v;
}

std::vector<std::string> vector_names() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(RVB_AGE_VECTORS_DIR)) {
    const std::string name = entry.path().filename().string();
    // Accepted by our reader on purpose (the vault reads work factors up to
    // 23), and it needs 8 GiB: checked by the disabled test below.
    if (name == "README.md" || name == "scrypt_work_factor_23") continue;
    names.push_back(name);
  }
  // Directory order is unspecified; sorting keeps the test order the same on each run.
  std::sort(names.begin(), names.end());
  return names;
}

// A prefix is enough because the reader may add details in brackets, as it does for the work
// factor. An outcome not listed here gives an empty view, which any text starts with, so then only
// the failure itself is checked.
std::string_view expected_prefix(const std::string& expect) {
  if (expect == "header failure") return vault::age::kHeaderError;
  if (expect == "no match") return vault::age::kNoMatchError;
  if (expect == "HMAC failure") return vault::age::kMacError;
  if (expect == "payload failure") return vault::age::kPayloadError;
  return {};
}

rvb::Result<vault::SecretBytes> decrypt_vector(const Vector& v) {
  if (v.passphrases.empty()) return vault::age::decrypt_with_file_key(v.file, v.file_key);
  rvb::Result<vault::SecretBytes> result = rvb::fail("no passphrase");
  for (const auto& passphrase : v.passphrases) {
    // Stops at the first passphrase that works. If none does, the error of the last attempt is
    // returned, and the initial "no passphrase" never leaves this function.
    result = vault::age::decrypt(v.file, vault::as_bytes(passphrase));
    if (result) break;
  }
  return result;
}

class AgeVectors : public testing::TestWithParam<std::string> {};

TEST_P(AgeVectors, OutcomeMatchesTheVector) {
  const Vector v = load_vector(std::filesystem::path(RVB_AGE_VECTORS_DIR) / GetParam());
  ASSERT_FALSE(v.armored) << "armored files are not read by the vault";
  const auto result = decrypt_vector(v);
  if (v.expect == "success") {
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(sha256_hex(result.value()), v.payload_sha256);
  } else {
    ASSERT_FALSE(result.ok()) << "expected " << v.expect;
    EXPECT_TRUE(result.error().starts_with(expected_prefix(v.expect))) << v.expect << " but got: " << result.error();
  }
}

// The file name becomes the test name, and GoogleTest allows only letters, digits and underscores
// there.
INSTANTIATE_TEST_SUITE_P(Cctv, AgeVectors, testing::ValuesIn(vector_names()),
                         [](const auto& info) { return info.param; });

// 2^23 scrypt needs 8 GiB and many seconds: run by hand with
// --gtest_also_run_disabled_tests.
TEST(AgeWorkFactor, DISABLED_TwentyThreeIsAccepted) {
  Vector v = load_vector(std::filesystem::path(RVB_AGE_VECTORS_DIR) / "scrypt_work_factor_23");
  const auto result = vault::age::decrypt(v.file, vault::as_bytes(v.passphrases.at(0)));
  ASSERT_TRUE(result.ok()) << result.error();
  // The vector expects a failure, so it carries no payload hash; its
  // plaintext is the one of the plain `scrypt` vector.
  const Vector plain = load_vector(std::filesystem::path(RVB_AGE_VECTORS_DIR) / "scrypt");
  EXPECT_EQ(sha256_hex(result.value()), plain.payload_sha256);
}

// Rewrites the last field of the scrypt line: "-> scrypt SALT 10" with factor "24" becomes "->
// scrypt SALT 24". The search for the next space starts 10 characters on, at the salt. The header
// MAC is left as it was, so it no longer fits the edited header.
Bytes with_work_factor(Bytes file, const std::string& factor) {
  std::string text(file.begin(), file.end());
  const std::size_t line = text.find("-> scrypt ");
  const std::size_t space = text.find(' ', line + 10);
  const std::size_t end = text.find('\n', space);
  text.replace(space + 1, end - space - 1, factor);
  return Bytes(text.begin(), text.end());
}

TEST(AgeWorkFactor, AboveTheLimitIsRefusedBeforeDeriving) {
  const std::string passphrase = "hunter2";
  const Bytes file = vault::age::encrypt(vault::as_bytes("x"), vault::as_bytes(passphrase), 10).value();
  // 2^24 would need 16 GiB and 2^40 more memory than exists: both must be
  // refused by the check itself, not by a failing or endless derivation.
  for (const std::string factor : {"24", "40", "999999999"}) {
    const auto result = vault::age::decrypt(with_work_factor(file, factor), vault::as_bytes(passphrase));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), std::string(vault::age::kHeaderError) + " (scrypt work factor " + factor +
                                  " exceeds the limit of 23)");
  }
  // The untouched file with a limit of 9 passed in: 10 is now too high, so the caller's limit
  // counts and not just the default.
  const auto lowered = vault::age::decrypt(file, vault::as_bytes(passphrase), 9);
  ASSERT_FALSE(lowered.ok());
  EXPECT_NE(lowered.error().find("work factor 10 exceeds the limit of 9"), std::string::npos);
}

TEST(AgeRoundTrip, ChunkBoundariesAndBinaryPassphrases) {
  constexpr std::size_t chunk = 64 * 1024;
  const Bytes key(32, 0x00);  // a raw key full of zero bytes is a valid passphrase
  // Sizes on both sides of each boundary: 65536 bytes fill one chunk, 65537 need a second, and 3 *
  // 65536 + 17 need four.
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, chunk - 1, chunk, chunk + 1, 2 * chunk, 3 * chunk + 17}) {
    Bytes plaintext(size);
    for (std::size_t i = 0; i < size; ++i) plaintext[i] = static_cast<std::uint8_t>(i * 31 + 7);
    const Bytes file = vault::age::encrypt(plaintext, key, 10).value();
    const auto back = vault::age::decrypt(file, key);
    ASSERT_TRUE(back.ok()) << size << ": " << back.error();
    // With both end iterators given, std::equal also fails on a difference in length.
    EXPECT_TRUE(std::equal(plaintext.begin(), plaintext.end(), back.value().begin(), back.value().end())) << size;
    // One ciphertext chunk per started 64 KiB, at least one.
    const std::size_t chunks = std::max<std::size_t>(1, (size + chunk - 1) / chunk);
    const std::string text(file.begin(), file.end());
    // The header ends with the newline of the "--- " line. After it come a 16-byte nonce and the
    // chunks, each with a 16-byte tag: 65537 bytes of plaintext take 16 + 65537 + 32 = 65585
    // bytes.
    EXPECT_EQ(file.size(), text.find("\n", text.find("--- ")) + 1 + 16 + size + 16 * chunks) << size;
  }
}

TEST(AgeRoundTrip, WrongPassphraseIsNoMatch) {
  const Bytes file = vault::age::encrypt(vault::as_bytes("secret"), vault::as_bytes("right"), 10).value();
  const auto result = vault::age::decrypt(file, vault::as_bytes("wrong"));
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), vault::age::kNoMatchError);
}

}  // namespace
