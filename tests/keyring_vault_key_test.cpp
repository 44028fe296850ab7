// The vault key: Argon2id against RFC 9106 and Debian's argon2 tool, the salt
// file's life, and the start-up setup of the data folders.

#include <gtest/gtest.h>

#include <vector>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "keyring/vault_key.h"
#include "keyring/vault_setup.h"

namespace {

namespace fs = std::filesystem;
using vault::Bytes;

// Follows a password and a salt file to the vault key, from bare Argon2id calls, through the
// function bound to a salt path, up to a vault service made by install_vault. Results are checked
// against a published vector, an external tool or a fresh derivation. The key function touches the
// salt file when it is called, not when it is made: it reads a valid salt, creates a missing one
// and sets aside one of the wrong length. The fixture gives each test its own folder, so salt and
// vault files carry state between the steps of a test but not between tests.
std::string hex(std::span<const std::uint8_t> bytes) {
  std::ostringstream out;
  for (auto b : bytes) out << std::hex << (b >> 4) << (b & 15);
  return out.str();
}

// A file that cannot be opened yields empty bytes and no error, so callers that care check the
// size as well.
Bytes file_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class KeyTest : public testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep concurrent runs apart.
    dir_ = fs::temp_directory_path() / ("vault-key-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    // Leftovers of an earlier run with the same process id would otherwise supply a ready-made
    // salt. The salt path is only named here; no file is created.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    salt_ = dir_ / "stronghold-salt.txt";
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_, salt_;
};

// RFC 9106 section 5.3: the one Argon2id vector (it uses a secret and
// associated data, which the vault key leaves empty).
TEST(Argon2id, Rfc9106Vector) {
  const Bytes password(32, 0x01), salt(16, 0x02), secret(8, 0x03), ad(12, 0x04);
  // The parameters are 32 KiB of memory, 3 passes, 4 lanes and a 32-byte tag, as the vector
  // prescribes.
  const auto tag = keyring::argon2id({32, 3, 4, 32}, password, salt, secret, ad);
  ASSERT_TRUE(tag.ok()) << tag.error();
  EXPECT_EQ(hex(tag.value()), "0d640df58d78766c08c037a34a8b53c9d01ef0452d75b65eb52520e96b01e659");
}

TEST(Argon2id, BadParametersAreAnErrorNotACrash) {
  // Argon2 needs at least 8 KiB for each lane, so 1 KiB with one lane is refused.
  const auto tag = keyring::argon2id({1, 1, 1, 32}, Bytes(8, 1), Bytes(16, 2));
  ASSERT_FALSE(tag.ok());
  EXPECT_EQ(tag.error(), "Argon2id failed: Memory cost is too small");
}

TEST_F(KeyTest, MatchesDebiansArgon2Tool) {
  if (!fs::exists("/usr/bin/argon2")) GTEST_SKIP() << "the argon2 tool is not installed";
  // The tool takes the salt as text, so use a printable one.
  const std::string salt = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
  // The text is exactly 32 bytes with no newline. Any other length would make the key function
  // replace the salt, and the two sides would then use different ones.
  std::ofstream(salt_, std::ios::binary) << salt;
  const std::string password = "b190a4ef10037e965e71349e83943cf30b33ff5017301122f7667c6dab3c3181";
  // These options have to agree with kVaultKeyParams, since the key function below takes no
  // parameters of its own. printf %s adds no newline, which would become part of the password, and
  // -r prints the bare hex.
  const std::string command = "printf %s '" + password + "' | /usr/bin/argon2 '" + salt +
                              "' -id -t 2 -k 19456 -p 1 -l 32 -v 13 -r";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[256] = {};
  const bool read = fgets(line, sizeof line, pipe) != nullptr;
  ASSERT_EQ(pclose(pipe), 0);
  ASSERT_TRUE(read);
  std::string expected(line);
  // Strips the line ending. For a line of nothing but line endings the search gives npos, and npos
  // + 1 wraps to 0, so everything is erased.
  expected.erase(expected.find_last_not_of("\r\n") + 1);

  const auto key = keyring::make_vault_key_function(salt_)(password);
  ASSERT_TRUE(key.ok()) << key.error();
  EXPECT_EQ(hex(key.value()), expected);
}

TEST_F(KeyTest, SaltIsCreatedOnceAndReused) {
  const auto derive = keyring::make_vault_key_function(salt_);
  // Making the function leaves the disk alone; the salt appears with the first derivation.
  EXPECT_FALSE(fs::exists(salt_));
  const auto first = derive("password");
  ASSERT_TRUE(first.ok()) << first.error();
  const Bytes salt = file_bytes(salt_);
  ASSERT_EQ(salt.size(), 32u);
  EXPECT_NE(salt, Bytes(32, 0));
  // A new function has nothing remembered, so equal keys mean that the salt was read back from the
  // file.
  const auto again = keyring::make_vault_key_function(salt_)("password");
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again.value(), first.value());
  EXPECT_EQ(file_bytes(salt_), salt);
  EXPECT_NE(derive("Password").value(), first.value());

  // A deleted salt is replaced by a new one, which gives another key.
  fs::remove(salt_);
  // This is the function that already derived a key for the same password, so it must notice that
  // the salt is gone and not answer from memory.
  const auto fresh = derive("password");
  ASSERT_TRUE(fresh.ok());
  EXPECT_NE(file_bytes(salt_), salt);
  EXPECT_NE(fresh.value(), first.value());
}

TEST_F(KeyTest, ARememberedKeyIsOnlyUsedForItsOwnSaltAndPassword) {
  const auto remembering = keyring::make_vault_key_function(salt_);
  // The reference for each step: it reads the salt file anew and calls Argon2id directly,
  // bypassing anything remembered.
  const auto deriving = [&](const std::string& password) {
    return keyring::argon2id(keyring::kVaultKeyParams, vault::as_bytes(password), file_bytes(salt_));
  };
  const std::string salt_a(32, 'a'), salt_b(32, 'b');
  // Each step asks the remembering function after the one before it, so a
  // stale remembered key would show as a mismatch with a fresh derivation.
  const struct {
    const std::string* salt;
    const char* password;
  } steps[] = {{&salt_a, "one"}, {&salt_a, "one"}, {&salt_a, "two"}, {&salt_b, "two"}, {&salt_b, "one"}, {&salt_a, "one"}};
  std::vector<vault::SecretBytes> keys;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.password);
    // Both salts are 32 bytes, a valid length, so the function uses them as they are. The file is
    // rewritten even when the salt stays the same, as in the second step.
    std::ofstream(salt_, std::ios::binary | std::ios::trunc) << *step.salt;
    const auto remembered = remembering(step.password);
    const auto derived = deriving(step.password);
    ASSERT_TRUE(remembered.ok() && derived.ok());
    EXPECT_EQ(remembered.value(), derived.value());
    keys.push_back(remembered.value());
  }
  // Steps 0 and 5 share salt and password. Of the pairs below, 0 and 2 differ in the password
  // alone, while 2 and 3, and 0 and 4, differ in the salt alone.
  EXPECT_EQ(keys[0], keys[5]);
  EXPECT_NE(keys[0], keys[2]);
  EXPECT_NE(keys[2], keys[3]);
  EXPECT_NE(keys[0], keys[4]);
}

TEST_F(KeyTest, SaltsOfTheWrongLengthAreSetAsideAndReplaced) {
  // Nothing at all, one byte short and one byte over. An existing empty file counts as a wrong
  // length, not as a missing salt, so it too is set aside.
  for (std::size_t size : {0, 31, 33}) {
    SCOPED_TRACE(size);
    const std::string bad(size, 's');
    std::ofstream(salt_, std::ios::binary) << bad;
    const auto key = keyring::make_vault_key_function(salt_)("password");
    ASSERT_TRUE(key.ok()) << key.error();
    EXPECT_EQ(fs::file_size(salt_), 32u);
    // The old salt is kept beside it, never overwritten.
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (entry.path().filename().string().starts_with("stronghold-salt.txt.unreadable-")) aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(file_bytes(aside[0]), Bytes(bad.begin(), bad.end()));
    // Removing it lets the next round count only the file it set aside itself.
    fs::remove(aside[0]);  // closed first: Windows removes no open file
  }
  // A salt that cannot be read stays, and so does the failure.
  fs::remove(salt_);
  // A directory at the salt's path cannot be read as a file. That differs from a wrong length:
  // nothing is moved and no new salt is made.
  fs::create_directory(salt_);
  EXPECT_FALSE(keyring::make_vault_key_function(salt_)("password").ok());
  EXPECT_TRUE(fs::is_directory(salt_));
  // The key function does not create parent folders; install_vault does that.
  const auto nowhere = keyring::make_vault_key_function(dir_ / "missing" / "stronghold-salt.txt")("password");
  ASSERT_FALSE(nowhere.ok());
  EXPECT_TRUE(nowhere.error().starts_with("Could not create the salt file: ")) << nowhere.error();
}

TEST_F(KeyTest, InstallCreatesBothFoldersAndBindsTheSaltToTheLocalOne) {
  const keyring::DataFolders folders{.local = dir_ / "local" / "example.ravelbloom.desktop",
                                     .roaming = dir_ / "roaming" / "example.ravelbloom.desktop"};
  const auto service = keyring::install_vault(folders);
  ASSERT_TRUE(service.ok()) << service.error();
  EXPECT_TRUE(fs::is_directory(folders.local));
  EXPECT_TRUE(fs::is_directory(folders.roaming));
  EXPECT_FALSE(fs::exists(folders.local / "stronghold-salt.txt")) << "the salt appears on the first open";

  const std::string vault_path = (folders.roaming / "ravelbloom-auth.stronghold").string();
  ASSERT_TRUE(service.value()->open(vault_path, "a password").ok());
  EXPECT_EQ(fs::file_size(folders.local / "stronghold-salt.txt"), 32u);
  ASSERT_TRUE(service.value()->create_client(vault_path, "c").ok());
  // The save puts the vault on disk, which gives the later opens something to test their key
  // against.
  ASSERT_TRUE(service.value()->save(vault_path).ok());

  // Same password and salt: the vault opens.
  const auto reopened = keyring::install_vault(folders).value();
  EXPECT_TRUE(reopened->open(vault_path, "a password").ok());

  // A salt deleted or cut short: the vault it keyed is set aside, and the
  // next open starts a fresh one under a fresh salt.
  for (const auto& salt : {std::string(), std::string(31, 's')}) {
    // The empty string stands for deletion. The other round truncates the file to 31 bytes, one
    // short of valid.
    if (salt.empty()) {
      fs::remove(folders.local / "stronghold-salt.txt");
    } else {
      std::ofstream(folders.local / "stronghold-salt.txt", std::ios::binary) << salt;
    }
    ASSERT_TRUE(fs::exists(vault_path));
    // The key function quietly makes a new salt, so the derived key no longer fits the vault. The
    // open moves the vault away and reports it instead of starting an empty one unannounced.
    const auto lost = reopened->open(vault_path, "a password");
    ASSERT_FALSE(lost.ok());
    EXPECT_EQ(lost.error(), vault::kSetAsideMessage);
    EXPECT_FALSE(fs::exists(vault_path));
    // The salt is valid again and no vault is in the way, so this open succeeds. Creating a client
    // and saving gives the next round a vault to lose.
    ASSERT_TRUE(reopened->open(vault_path, "a password").ok());
    ASSERT_TRUE(reopened->create_client(vault_path, "c").ok());
    ASSERT_TRUE(reopened->save(vault_path).ok());
  }
}

TEST_F(KeyTest, InstallRemovesTemporariesOfInterruptedSaves) {
  const keyring::DataFolders folders{.local = dir_ / "local", .roaming = dir_ / "roaming"};
  fs::create_directories(folders.local);
  fs::create_directories(folders.roaming);
  std::ofstream(folders.roaming / ".ravelbloom-auth.stronghold.tmp-Q1w2E3") << "a whole encrypted vault";
  std::ofstream(folders.local / ".stronghold-salt.txt.tmp-Q1w2E3") << "half a salt";
  // The finished vault stands beside the temporaries to show that the clean-up spares it.
  std::ofstream(folders.roaming / "ravelbloom-auth.stronghold") << "the vault";
  ASSERT_TRUE(keyring::install_vault(folders).ok());
  EXPECT_FALSE(fs::exists(folders.roaming / ".ravelbloom-auth.stronghold.tmp-Q1w2E3"));
  EXPECT_FALSE(fs::exists(folders.local / ".stronghold-salt.txt.tmp-Q1w2E3"));
  EXPECT_TRUE(fs::exists(folders.roaming / "ravelbloom-auth.stronghold"));
}

TEST_F(KeyTest, InstallFailsWithTheSystemsText) {
  // A regular file where a parent folder is needed makes creating the local folder fail.
  std::ofstream(dir_ / "file") << "x";
  const auto service = keyring::install_vault({.local = dir_ / "file" / "local", .roaming = dir_ / "roaming"});
  ASSERT_FALSE(service.ok());
  EXPECT_EQ(service.error(), "Not a directory");
}

}  // namespace
