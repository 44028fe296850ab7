// The Secret Service credential store against a real gnome-keyring daemon on a
// private bus (scripts/with-keyring), and the failure without any bus.

#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "keyring/credential_encoding.h"
#include "keyring/password_command.h"
#include "platform/credential_store.h"

namespace {

// Exercises the platform credential store and the password command against a live Secret Service,
// while secret-tool, gdbus and libsecret act from outside to plant, inspect or lock the entry.
// They all address one entry by its target attribute, so the tests share state through the
// keyring, and those that use it clear the entry before they begin. The environment decides what
// runs: RVB_PRIVATE_KEYRING=1 admits the keyring tests, the locked case also needs DISPLAY unset,
// and the unreachable case needs one exact bus address. Elsewhere they skip.
const std::string kHexA = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
const std::string kHexB = "fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210";
constexpr const char* kUnreachableBus = "unix:path=/nonexistent/rvb-test-bus";

// Guards the tests that clear and overwrite the entry, which would otherwise act on whatever
// keyring the session has. Unset, or any value but "1", counts as no.
bool on_private_keyring() {
  const char* flag = std::getenv("RVB_PRIVATE_KEYRING");
  return flag && std::string(flag) == "1";
}

int shell(const std::string& command) { return std::system(command.c_str()); }

std::string lookup_with_secret_tool() {
  FILE* pipe = popen("secret-tool lookup target stronghold-password.ravelbloom-desktop", "r");
  std::string out;
  char buffer[512];
  // The blob holds a zero byte after each ASCII character, so the output is appended by byte
  // count; treating the buffer as a C string would stop after the first character.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

class SecretService : public testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from SetUp at once, so the clear below is not reached on an ordinary
    // keyring, and the test body does not run.
    if (!on_private_keyring()) GTEST_SKIP() << "needs the private keyring of scripts/with-keyring";
    shell("secret-tool clear target stronghold-password.ravelbloom-desktop");
  }
};

TEST_F(SecretService, CommandStoresTheUtf16BlobAndReturnsItLater) {
  const auto store = rvb::platform::make_credential_store();
  const auto absent = store->read(keyring::kCredentialTarget);
  ASSERT_TRUE(std::holds_alternative<keyring::CredentialError>(absent));
  EXPECT_EQ(std::get<keyring::CredentialError>(absent).kind, keyring::CredentialError::Kind::no_entry);

  const auto first = keyring::get_or_create_stronghold_password(*store, kHexA);
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ(first.value(), kHexA);
  // Another client of the Secret Service finds the same 128-byte blob.
  const std::string raw = lookup_with_secret_tool();
  // Each of the 64 hex digits becomes two bytes, low byte first, which makes the 128 bytes
  // compared here.
  const auto expected = keyring::encode_utf16le(kHexA).value();
  EXPECT_EQ(raw, std::string(expected.begin(), expected.end()));

  // A new store object (as in a new process) returns the first password.
  const auto second = keyring::get_or_create_stronghold_password(*rvb::platform::make_credential_store(), kHexB);
  ASSERT_TRUE(second.ok()) << second.error();
  // The stored password wins over the offered kHexB: an offer counts only when there is no usable
  // entry.
  EXPECT_EQ(second.value(), kHexA);
}

TEST_F(SecretService, CredentialsWrittenByAnotherTool) {
  const auto store = rvb::platform::make_credential_store();
  // Three bytes: not UTF-16.
  ASSERT_EQ(shell("printf abc | secret-tool store --label=other target stronghold-password.ravelbloom-desktop"), 0);
  // An odd number of bytes cannot be split into UTF-16 units. The command reports that and does
  // not put kHexA in its place.
  const auto odd = keyring::get_or_create_stronghold_password(*store, kHexA);
  ASSERT_FALSE(odd.ok());
  EXPECT_EQ(odd.error(), "Could not read Stronghold password: Data is not UTF-8 encoded");

  // Four blanks in UTF-16: replaced by the offer.
  ASSERT_EQ(shell("printf ' \\000 \\000' | secret-tool store --label=other target "
                  "stronghold-password.ravelbloom-desktop"),
            0);
  // The planted bytes are 20 00 20 00, which decode without error to nothing but blanks. Unlike
  // the undecodable entry above, this one counts as no password and gives way to the offer.
  const auto replaced = keyring::get_or_create_stronghold_password(*store, kHexB);
  ASSERT_TRUE(replaced.ok()) << replaced.error();
  EXPECT_EQ(replaced.value(), kHexB);
  // Offering kHexA now must still yield kHexB, which shows that the replacement was written to the
  // keyring and not merely returned.
  EXPECT_EQ(keyring::get_or_create_stronghold_password(*store, kHexA).value(), kHexB);
}

// Needs a keyring whose unlock prompt cannot succeed: the private keyring with
// no display for the prompter, so gnome-keyring's prompt fails, as a cancel does.
TEST(SecretServiceLocked, ALockedItemIsAFailureAndNoNewPasswordIsWritten) {
  if (!on_private_keyring() || std::getenv("DISPLAY")) GTEST_SKIP() << "needs the private keyring and no display";
  shell("secret-tool clear target stronghold-password.ravelbloom-desktop");
  const auto store = rvb::platform::make_credential_store();
  // The entry has to exist before the collection is locked, or the read below would find nothing
  // instead of something locked.
  ASSERT_EQ(keyring::get_or_create_stronghold_password(*store, kHexA).value(), kHexA);
  ASSERT_EQ(shell("gdbus call --session --dest org.freedesktop.secrets --object-path /org/freedesktop/secrets "
                  "--method org.freedesktop.Secret.Service.Lock "
                  "\"[objectpath '/org/freedesktop/secrets/collection/login']\" > /dev/null"),
            0);

  const auto locked = rvb::platform::make_credential_store();
  const auto read = locked->read(keyring::kCredentialTarget);
  ASSERT_TRUE(std::holds_alternative<keyring::CredentialError>(read));
  // A locked item must not look like an absent one: no_entry is the answer for an empty keyring,
  // where the command goes on to store the offered password.
  EXPECT_NE(std::get<keyring::CredentialError>(read).kind, keyring::CredentialError::Kind::no_entry);

  const auto command = keyring::get_or_create_stronghold_password(*locked, kHexB);
  ASSERT_FALSE(command.ok());
  EXPECT_TRUE(command.error().starts_with("Could not read Stronghold password: Platform secure storage failure: "))
      << command.error();
  // Still exactly one item under the target: nothing was stored over or beside it.
  GError* error = nullptr;
  GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
  // The table is made without destroy functions, so it borrows both strings and frees neither; the
  // casts only satisfy its untyped pointers.
  g_hash_table_insert(attributes, const_cast<char*>("target"), const_cast<char*>(keyring::kCredentialTarget));
  ::SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
  ASSERT_NE(service, nullptr);
  // SECRET_SEARCH_ALL asks for every match; without it at most one item comes back and the count
  // below would prove nothing. No unlock flag is passed, so the item is reported while still
  // locked.
  GList* items = secret_service_search_sync(service, nullptr, attributes, SECRET_SEARCH_ALL, nullptr, &error);
  EXPECT_EQ(error, nullptr);
  EXPECT_EQ(g_list_length(items), 1u);
  EXPECT_TRUE(items && secret_item_get_locked(SECRET_ITEM(items->data)));
  // The caller owns the list and a reference to each item, so both are released together.
  g_list_free_full(items, g_object_unref);
  g_hash_table_unref(attributes);
  g_object_unref(service);
}

TEST(SecretServiceUnreachable, FailsWithThePlatformFailureDescription) {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!bus || std::string(bus) != kUnreachableBus) GTEST_SKIP() << "needs DBUS_SESSION_BUS_ADDRESS=" << kUnreachableBus;
  const auto result = keyring::get_or_create_stronghold_password(*rvb::platform::make_credential_store(), kHexA);
  ASSERT_FALSE(result.ok());
  EXPECT_TRUE(result.error().starts_with("Could not read Stronghold password: Platform secure storage failure: "))
      << result.error();
}

}  // namespace
