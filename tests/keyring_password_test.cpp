// The command that returns or provisions the vault password, against an
// in-memory credential store, and the credential's UTF-16 encoding.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "keyring/credential_encoding.h"
#include "keyring/host_command.h"
#include "keyring/password_command.h"

namespace {

using keyring::CredentialError;
using keyring::CredentialRecord;
using vault::SecretBytes;

// Tests the password command from the rules for an offered password down to the stored bytes.
// MemoryStore keeps credentials in a map and counts calls, so a test can show that a refused offer
// touched nothing; setting read_error or write_error makes that call fail. The later tests cover
// the UTF-16 and trimming helpers and the wrapper that takes a command name with JSON arguments.
class MemoryStore : public keyring::CredentialStore {
 public:
  keyring::CredentialResult<SecretBytes> read(const std::string& target) override {
    ++reads;
    if (read_error) return *read_error;
    const auto it = records.find(target);
    if (it == records.end()) return CredentialError::not_found();
    return it->second.blob;
  }
  keyring::CredentialResult<keyring::Done> write(const CredentialRecord& record) override {
    // Counted before the error check, so a failed attempt counts too; the write failure case
    // expects 1 for that reason.
    ++writes;
    if (write_error) return *write_error;
    records[record.target] = record;
    return keyring::Done{};
  }

  // Goes around write, so the counters show only the calls made by the command itself.
  void put_blob(SecretBytes blob) { records[keyring::kCredentialTarget] = {keyring::kCredentialTarget, "", "", "", "", std::move(blob)}; }
  // The encoded result is used without a check, so text must be valid UTF-8.
  void put_text(std::string_view text) { put_blob(*keyring::encode_utf16le(text)); }
  // An empty optional means that there is no credential, which is not the same as a credential
  // with an empty blob.
  std::optional<SecretBytes> blob() const {
    const auto it = records.find(keyring::kCredentialTarget);
    return it == records.end() ? std::nullopt : std::optional(it->second.blob);
  }

  std::map<std::string, CredentialRecord> records;
  std::optional<CredentialError> read_error, write_error;
  int reads = 0, writes = 0;
};

// Two different passwords of 64 characters, so a result shows whether the stored one or the new
// offer was returned.
const std::string kHexA = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
const std::string kHexB = "fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210";

TEST(PasswordCommand, FirstRunStoresTheOfferAsUtf16AndLaterOffersGetTheFirst) {
  MemoryStore store;
  const auto first = keyring::get_or_create_stronghold_password(store, kHexA);
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ(first.value(), kHexA);
  const CredentialRecord& record = store.records.at("stronghold-password.ravelbloom-desktop");
  EXPECT_EQ(record.service, "ravelbloom-desktop");
  EXPECT_EQ(record.user, "stronghold-password");
  // 64 characters at two bytes each.
  ASSERT_EQ(record.blob.size(), 128u);
  // The low byte comes first: '0' is 0x30, so the blob begins with 0x30, 0x00.
  for (std::size_t i = 0; i < kHexA.size(); ++i) {
    EXPECT_EQ(record.blob[2 * i], static_cast<std::uint8_t>(kHexA[i]));
    EXPECT_EQ(record.blob[2 * i + 1], 0);
  }

  const auto second = keyring::get_or_create_stronghold_password(store, kHexB);
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(second.value(), kHexA);
  // The second call found a usable password, so it must not have written anything.
  EXPECT_EQ(store.writes, 1);
}

struct Case {
  const char* what;
  std::optional<std::string> stored;  // text stored before the call
  std::string offered;
  std::string result;                 // expected password, or error text
  // Decides whether result is compared with error() or with value().
  bool fails;
  std::optional<std::string> stored_after;
};

TEST(PasswordCommand, Cases) {
  const std::string blanks32(32, ' ');
  const std::string short31 = kHexA.substr(0, 31);
  const std::string too_short = "Generated Stronghold password is too short.";
  std::string accents16;
  // Each letter takes two bytes in UTF-8, so this is 32 bytes but 16 characters. It shows that the
  // limit counts bytes.
  for (int i = 0; i < 16; ++i) accents16 += "\u00e9";
  // The offer is trimmed before it is measured: two blanks, 31 characters, a tab and a line feed
  // are 35 bytes, yet they are refused as 31. An offer is checked even when a credential exists. A
  // stored password is replaced only if it is blank; otherwise it is returned with its surrounding
  // spaces, because changing it would give another password.
  const std::vector<Case> cases = {
      {"31 bytes refused without a credential", std::nullopt, short31, too_short, true, std::nullopt},
      {"31 bytes refused with a credential", kHexA, short31, too_short, true, kHexA},
      {"32 blanks refused with a credential", kHexA, blanks32, too_short, true, kHexA},
      {"31 bytes padded with blanks refused", std::nullopt, "  " + short31 + "\t\n", too_short, true, std::nullopt},
      {"exactly 32 bytes accepted", std::nullopt, kHexA.substr(0, 32), kHexA.substr(0, 32), false, kHexA.substr(0, 32)},
      {"16 two-byte letters are 32 bytes: accepted", std::nullopt, accents16, accents16, false, accents16},
      {"surrounding blanks trimmed before storing", std::nullopt, " \t" + kHexB + "\r\n\u3000", kHexB, false, kHexB},
      {"blank stored password replaced", "   \t ", kHexB, kHexB, false, kHexB},
      {"empty stored password replaced", "", kHexB, kHexB, false, kHexB},
      {"stored password returned untrimmed", "  " + kHexA + " ", kHexB, "  " + kHexA + " ", false,
       "  " + kHexA + " "},
      {"non-breaking spaces count as blanks", "\u00a0\u2003", kHexB, kHexB, false, kHexB},
  };
  for (const Case& c : cases) {
    MemoryStore store;
    if (c.stored) store.put_text(*c.stored);
    const auto result = keyring::get_or_create_stronghold_password(store, c.offered);
    ASSERT_EQ(!result.ok(), c.fails) << c.what;
    EXPECT_EQ(c.fails ? result.error() : result.value(), c.result) << c.what;
    const auto blob = store.blob();
    ASSERT_EQ(blob.has_value(), c.stored_after.has_value()) << c.what;
    if (blob) {
      // A blob that cannot be decoded gives an empty optional, which differs from stored_after
      // here, so damaged bytes fail as well.
      EXPECT_EQ(keyring::decode_utf16le(*blob), c.stored_after) << c.what;
    }
    // The length is checked before the store is used at all, also in the rows that have a stored
    // credential.
    if (c.result == too_short) {
      EXPECT_EQ(store.reads + store.writes, 0) << c.what << ": nothing is read or written";
    }
  }
}

TEST(PasswordCommand, CredentialFailures) {
  const std::string ok_offer = kHexA;
  struct Failure {
    const char* what;
    std::optional<SecretBytes> blob;
    std::optional<CredentialError> read_error, write_error;
    std::string message;
    int writes;
  };
  // Three bytes cannot be split into two-byte units. The bytes 0x00, 0xd8 form the unit 0xD800,
  // which needs a low surrogate after it but is followed by 'b'. In both rows writes is 0: an
  // unreadable credential is reported and not replaced by the offer.
  const std::vector<Failure> cases = {
      {"odd-length blob", SecretBytes{'a', 0, 'b'}, {}, {}, "Could not read Stronghold password: Data is not UTF-8 encoded",
       0},
      {"unpaired surrogate", SecretBytes{'a', 0, 0x00, 0xd8, 'b', 0}, {}, {},
       "Could not read Stronghold password: Data is not UTF-8 encoded", 0},
      {"store failure on read", {}, CredentialError::platform("The name is not activatable"), {},
       "Could not read Stronghold password: Platform secure storage failure: The name is not activatable", 0},
      {"no storage access on read", {}, CredentialError::no_access("Windows ERROR_NO_SUCH_LOGON_SESSION"), {},
       "Could not read Stronghold password: Couldn't access platform secure storage: Windows "
       "ERROR_NO_SUCH_LOGON_SESSION",
       0},
      {"store failure on write", {}, {}, CredentialError::platform("Windows error code 5"),
       "Could not save Stronghold password: Platform secure storage failure: Windows error code 5", 1},
  };
  for (const Failure& c : cases) {
    MemoryStore store;
    if (c.blob) store.put_blob(*c.blob);
    store.read_error = c.read_error;
    // The write failure row has no blob, so the read answers not_found. The command takes that as
    // a first run and goes on to the write that fails.
    store.write_error = c.write_error;
    const auto result = keyring::get_or_create_stronghold_password(store, ok_offer);
    ASSERT_FALSE(result.ok()) << c.what;
    EXPECT_EQ(result.error(), c.message) << c.what;
    EXPECT_EQ(store.writes, c.writes) << c.what;
  }
}

TEST(PasswordCommand, PasswordLongerThanTheBlobLimitIsNotStored) {
  MemoryStore store;
  // 1280 characters become 2560 bytes and just fit, while 1281 become 2562. The limit applies to
  // the encoded size, although the message speaks of chars.
  const auto fits = keyring::get_or_create_stronghold_password(store, std::string(1280, 'x'));
  ASSERT_TRUE(fits.ok()) << fits.error();
  MemoryStore other;
  const auto result = keyring::get_or_create_stronghold_password(other, std::string(1281, 'x'));
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(),
            "Could not save Stronghold password: Attribute 'password encoded as UTF-16' is longer than platform "
            "limit of 2560 chars");
  // The size is checked before the store's write is called.
  EXPECT_EQ(other.writes, 0);
}

TEST(CredentialError, Descriptions) {
  EXPECT_EQ(CredentialError::not_found().description(), "No matching entry found in secure storage");
  // The number passed in is the limit to be printed, not the length that was found.
  EXPECT_EQ(CredentialError::too_long("user", 513).description(),
            "Attribute 'user' is longer than platform limit of 513 chars");
  EXPECT_EQ(CredentialError::invalid("target", "cannot be empty").description(),
            "Attribute target is invalid: cannot be empty");
}

TEST(CredentialEncoding, Utf16RoundTripsAndRejectsMalformedInput) {
  // Empty text encodes to an empty blob and is not a failure. The key and the clef lie above
  // U+FFFF and take two units each.
  for (const std::string text : {"", "abc", "päss wörd", "鍵", "🔑 key 𝄞"}) {
    const auto blob = keyring::encode_utf16le(text);
    ASSERT_TRUE(blob.has_value()) << text;
    EXPECT_EQ(keyring::decode_utf16le(*blob), text);
  }
  // U+1F511 less 0x10000 is 0xF511. Its upper bits, 0x3D, give 0xD83D and its lower ten bits,
  // 0x111, give 0xDD11; each unit is stored with the low byte first.
  EXPECT_EQ(*keyring::encode_utf16le("🔑"), (SecretBytes{0x3d, 0xd8, 0x11, 0xdd}));  // a surrogate pair
  // The bytes 0xff and 0xfe occur nowhere in valid UTF-8.
  EXPECT_FALSE(keyring::encode_utf16le("\xff\xfe").has_value());
  EXPECT_FALSE(keyring::encode_utf16le("\xed\xa0\x80").has_value());  // an encoded surrogate
  EXPECT_FALSE(keyring::decode_utf16le(SecretBytes{0x00, 0xdc}).has_value());  // lone low surrogate
  EXPECT_FALSE(keyring::decode_utf16le(SecretBytes{0x3d, 0xd8}).has_value());  // high surrogate at the end
}

TEST(CredentialEncoding, TrimsUnicodeWhiteSpaceOnly) {
  // Several of these characters lie outside ASCII and take two or three bytes, so trimming has to
  // go by whole characters and not by single bytes.
  EXPECT_EQ(keyring::trim_unicode_space(" \t\n\v\f\r abc \u0085\u00a0\u1680\u2000\u200a\u2028\u2029\u202f\u205f\u3000"),
            "abc");
  EXPECT_EQ(keyring::trim_unicode_space("\u200babc\u200b"), "\u200babc\u200b");  // zero-width space is not white space
  // Blanks inside the text are kept; only the ends are trimmed.
  EXPECT_EQ(keyring::trim_unicode_space("a b"), "a b");
  EXPECT_EQ(keyring::trim_unicode_space("   "), "");
}

}  // namespace

namespace {

// An empty optional tells the caller that the command belongs to someone else. A password command
// that is refused still gives an Outcome, one that holds the error.
TEST(HostCommand, AnswersOnlyThePasswordCommand) {
  MemoryStore store;
  EXPECT_FALSE(keyring::answer_host_command(store, "app_version", nlohmann::json::object()).has_value());

  const auto answer = keyring::answer_host_command(store, "get_or_create_stronghold_password",
                                                   {{"generatedPassword", "  " + kHexA + " "}});
  ASSERT_TRUE(answer.has_value());
  ASSERT_TRUE(answer->ok()) << answer->error();
  // The blanks around the offer are gone, as the wrapper returns the password that was stored.
  EXPECT_EQ(answer->value(), nlohmann::json(kHexA));

  // The store already holds a password at this point, and the short offer is refused all the same.
  const auto too_short = keyring::answer_host_command(store, "get_or_create_stronghold_password",
                                                      {{"generatedPassword", "short"}});
  ASSERT_TRUE(too_short.has_value());
  EXPECT_EQ(too_short->error(), "Generated Stronghold password is too short.");

  // A missing argument and one of the wrong type must both come back as an error answer, neither
  // as an exception nor as an unknown command. The wording is left open.
  for (const nlohmann::json& args : {nlohmann::json::object(), nlohmann::json{{"generatedPassword", 5}}}) {
    const auto refused = keyring::answer_host_command(store, "get_or_create_stronghold_password", args);
    ASSERT_TRUE(refused.has_value());
    EXPECT_FALSE(refused->ok());
  }
}

}  // namespace
