// The vault-password command against the real Windows Credential Manager:
// the credential exactly as it is named and encoded, and the command's cases
// with credentials that other tools wrote through the raw API.

#include <gtest/gtest.h>

#include <windows.h>
#include <wincred.h>

#include <optional>
#include <string>
#include <vector>

#include "keyring/password_command.h"
#include "platform/credential_store.h"

namespace {

// Written out here instead of taken from the code under test, so a change of the stored name makes
// the raw reads miss the credential and the tests fail.
const wchar_t* const kTarget = L"stronghold-password.ravelbloom-desktop";
// Two different valid passwords of 64 characters: the value that comes back tells whether the
// stored or the offered one won.
const std::string kHexA = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
const std::string kHexB = "fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210";

using Blob = std::vector<std::uint8_t>;

// Low byte first, with no byte order mark and no terminator: 'A' (0x0041) becomes 41 00.
// Surrogates pass through as two separate units.
Blob utf16le(const std::u16string& text) {
  Blob out;
  for (char16_t unit : text) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xff));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return out;
}

// Widens each char to one unit, which is right for ASCII only. The non-ASCII case below therefore
// builds its expected blob from a u"" literal.
Blob ascii_utf16le(const std::string& text) { return utf16le(std::u16string(text.begin(), text.end())); }

// As another program would: a generic credential with any blob.
void write_raw(const Blob& blob) {
  CREDENTIALW credential{};
  credential.Type = CRED_TYPE_GENERIC;
  credential.TargetName = const_cast<wchar_t*>(kTarget);
  credential.CredentialBlobSize = static_cast<DWORD>(blob.size());
  credential.CredentialBlob = const_cast<std::uint8_t*>(blob.data());
  // Persistence and user name differ from what the first test expects of the command, so the cases
  // start from credentials it did not write itself.
  credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
  credential.UserName = const_cast<wchar_t*>(L"someone-else");
  // ASSERT_TRUE returns from the enclosing function, so this helper has to be void.
  ASSERT_TRUE(CredWriteW(&credential, 0)) << GetLastError();
}

// Owns copies of the checked fields, so it stays valid after CredFree.
struct RawCredential {
  DWORD type, flags, persist, attributes;
  std::wstring user, alias, comment;
  Blob blob;
};

std::optional<RawCredential> read_raw() {
  CREDENTIALW* c = nullptr;
  if (!CredReadW(kTarget, CRED_TYPE_GENERIC, 0, &c)) {
    // A missing credential is a normal answer; another error fails the test but still yields
    // nullopt.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_FOUND));
    return std::nullopt;
  }
  // A std::wstring cannot be built from null, so absent strings become empty. The blob is copied
  // by its byte count, as nothing terminates it.
  RawCredential raw{c->Type,
                    c->Flags,
                    c->Persist,
                    c->AttributeCount,
                    c->UserName ? c->UserName : L"",
                    c->TargetAlias ? c->TargetAlias : L"",
                    c->Comment ? c->Comment : L"",
                    Blob(c->CredentialBlob, c->CredentialBlob + c->CredentialBlobSize)};
  CredFree(c);
  return raw;
}

class CredentialManager : public testing::Test {
 protected:
  // Clears what an earlier run left behind; finding nothing is fine. The table test also calls
  // this before each case.
  void SetUp() override {
    if (!CredDeleteW(kTarget, CRED_TYPE_GENERIC, 0)) {
      ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_FOUND));
    }
  }
  void TearDown() override { CredDeleteW(kTarget, CRED_TYPE_GENERIC, 0); }

  std::unique_ptr<keyring::CredentialStore> store_ = rvb::platform::make_credential_store();
};

TEST_F(CredentialManager, FirstRunWritesTheCredentialAsSpecifiedAndLaterOffersGetTheFirst) {
  const auto first = keyring::get_or_create_stronghold_password(*store_, kHexA);
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ(first.value(), kHexA);

  const auto raw = read_raw();
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->type, static_cast<DWORD>(CRED_TYPE_GENERIC));
  EXPECT_EQ(raw->flags, 0u);
  EXPECT_EQ(raw->persist, static_cast<DWORD>(CRED_PERSIST_ENTERPRISE));
  EXPECT_EQ(raw->attributes, 0u);
  EXPECT_EQ(raw->user, L"stronghold-password");
  EXPECT_EQ(raw->alias, L"");
  EXPECT_FALSE(raw->comment.empty());
  EXPECT_EQ(raw->blob, ascii_utf16le(kHexA));  // 128 bytes, no terminating zero

  // Offering a different password shows that the stored one is returned and not overwritten.
  const auto second = keyring::get_or_create_stronghold_password(*store_, kHexB);
  ASSERT_TRUE(second.ok()) << second.error();
  EXPECT_EQ(second.value(), kHexA);
  EXPECT_EQ(read_raw()->blob, ascii_utf16le(kHexA));
}

// One row of the table. For before, nullopt means no credential at all, while Blob{} means one
// with an empty blob.
struct Case {
  const char* what;
  std::optional<Blob> before;  // written through the raw API first
  std::string offered;
  std::string answer;  // the password, or the failure's text
  bool fails;
  std::optional<Blob> after;  // the blob afterwards; nullopt: no credential
};

TEST_F(CredentialManager, CommandCasesAgainstTheRealStore) {
  const std::string long_offer(2561, 'x');  // 5122 bytes as UTF-16
  const std::string longest(1280, 'y');     // exactly 2560 bytes as UTF-16
  // The first three characters take 2 + 3 + 4 bytes in UTF-8 but 1 + 1 + 2 units in UTF-16, so the
  // blob is 8 + 128 = 136 bytes.
  const std::string non_ascii = "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80" + kHexA;  // é € U+1F600
  // An offer is trimmed before it is stored, but a stored password that is not blank comes back
  // with its spaces. Blobs that cannot be decoded give an error and stay untouched. The bytes 00
  // d8 41 00 are U+D800 followed by 'A', which is no low surrogate.
  const std::vector<Case> cases = {
      {"a blank stored password is replaced", ascii_utf16le(" \t "), kHexA, kHexA, false, ascii_utf16le(kHexA)},
      {"an empty stored password is replaced", Blob{}, "  " + kHexB + "\n", kHexB, false, ascii_utf16le(kHexB)},
      {"an odd-length blob", Blob{0x41, 0x00, 0x42}, kHexA,
       "Could not read Stronghold password: Data is not UTF-8 encoded", true, Blob{0x41, 0x00, 0x42}},
      {"an unpaired surrogate", Blob{0x00, 0xd8, 0x41, 0x00}, kHexA,
       "Could not read Stronghold password: Data is not UTF-8 encoded", true, Blob{0x00, 0xd8, 0x41, 0x00}},
      {"a password over our limit", std::nullopt, long_offer,
       "Could not save Stronghold password: Attribute 'password encoded as UTF-16' is longer than platform limit "
       "of 2560 chars",
       true, std::nullopt},
      {"a password at our limit", std::nullopt, longest, longest, false, ascii_utf16le(longest)},
      {"a non-ASCII password", std::nullopt, non_ascii, non_ascii, false,
       utf16le(u"\u00e9\u20ac\U0001F600" + std::u16string(kHexA.begin(), kHexA.end()))},
      {"a stored password is returned as stored", ascii_utf16le(" " + kHexB + " "), kHexA, " " + kHexB + " ",
       false, ascii_utf16le(" " + kHexB + " ")},
      {"too short even with a credential", ascii_utf16le(kHexB), std::string(31, 'z'),
       "Generated Stronghold password is too short.", true, ascii_utf16le(kHexB)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.before) write_raw(*c.before);
    const auto answer = keyring::get_or_create_stronghold_password(*store_, c.offered);
    // A failed ASSERT leaves the whole test, so later cases do not run; the trace names the case.
    ASSERT_EQ(answer.ok(), !c.fails) << (answer.ok() ? answer.value() : answer.error());
    EXPECT_EQ(answer.ok() ? answer.value() : answer.error(), c.answer);
    const auto after = read_raw();
    // Once both sides agree on presence, the check of after below also covers dereferencing
    // c.after.
    ASSERT_EQ(after.has_value(), c.after.has_value());
    if (after) {
      EXPECT_EQ(after->blob, *c.after);
    }
  }
}

TEST_F(CredentialManager, StoreReportsAMissingCredentialAsNoEntry) {
  // SetUp has removed the credential, so this read must miss. The result is a variant, and the
  // missing entry arrives as an error value.
  auto read = store_->read("stronghold-password.ravelbloom-desktop");
  ASSERT_TRUE(std::holds_alternative<keyring::CredentialError>(read));
  EXPECT_EQ(std::get<keyring::CredentialError>(read).description(), "No matching entry found in secure storage");
}

}  // namespace
