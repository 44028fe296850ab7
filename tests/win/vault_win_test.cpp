// The vault on Windows (Wine in CI): the salt file and the vault file in the
// known folders, written through the Win32 file calls, read back with the same
// password and salt, and refused with another password.

#include <gtest/gtest.h>

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "keyring/vault_key.h"
#include "keyring/vault_setup.h"
#include "platform/data_folders.h"
#include "vault/atomic_file.h"
#include "vault/vault_service.h"

namespace {

namespace fs = std::filesystem;
using vault::Bytes;

fs::path known(const KNOWNFOLDERID& id) {
  PWSTR path = nullptr;
  EXPECT_EQ(SHGetKnownFolderPath(id, 0, nullptr, &path), S_OK);
  fs::path out(path);
  // The shell allocated the path, so it is released here, after the copy into out.
  CoTaskMemFree(path);
  return out;
}

// Binary mode keeps "\r\n" and zero bytes as they are on disk. A file that cannot be opened gives
// empty Bytes, so callers check the size or compare with known content.
Bytes file_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Directory order is unspecified, so the names are sorted. A plain name then comes before the same
// name with ".unreadable-" added, which lets tests index the result.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class WinVault : public testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name give each test its own pair of folders, so parallel runs do not
    // touch each other's files.
    identifier_ = "example.ravelbloom.vault-" + std::to_string(GetCurrentProcessId()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name();
    auto resolved = rvb::platform::resolve_data_folders(identifier_);
    ASSERT_TRUE(resolved.ok()) << resolved.error();
    folders_ = resolved.value();
    // Removes leftovers under the same identifier. This has to follow the assignment of folders_,
    // which TearDown reads.
    TearDown();
    // The vault goes into the roaming folder and the salt into the local one, so the tests can
    // list each folder by itself.
    vault_path_ = (folders_.roaming / keyring::kVaultFileName).string();
    salt_path_ = folders_.local / keyring::kSaltFileName;
  }
  void TearDown() override {
    fs::remove_all(folders_.local);
    fs::remove_all(folders_.roaming);
  }
  // Uses EXPECT because ASSERT cannot return from a function with a result. It gives null on
  // failure, so callers assert the pointer before using it.
  std::shared_ptr<vault::VaultService> install() {
    auto service = keyring::install_vault(folders_);
    EXPECT_TRUE(service.ok()) << service.error();
    return service.ok() ? service.value() : nullptr;
  }

  std::string identifier_;
  keyring::DataFolders folders_;
  std::string vault_path_;
  fs::path salt_path_;
};

TEST_F(WinVault, TheSaltFileIsMadeOnceInLocalApplicationData) {
  EXPECT_EQ(folders_.local, known(FOLDERID_LocalAppData) / identifier_);
  EXPECT_EQ(folders_.roaming, known(FOLDERID_RoamingAppData) / identifier_);
  const auto service = install();
  ASSERT_TRUE(service);
  EXPECT_TRUE(fs::is_directory(folders_.local));
  EXPECT_TRUE(fs::is_directory(folders_.roaming));
  EXPECT_FALSE(fs::exists(salt_path_)) << "the salt appears on the first open";

  // Opening the vault is what creates the salt; installing made only the folders.
  ASSERT_TRUE(service->open(vault_path_, "password").ok());
  const Bytes salt = file_bytes(salt_path_);
  ASSERT_EQ(salt.size(), keyring::kSaltLength);
  // An all-zero salt would mean that the buffer was never filled.
  EXPECT_NE(salt, Bytes(keyring::kSaltLength, 0));
  // Read back, not made anew; no temporary file left beside it.
  const auto again = keyring::read_or_create_salt(salt_path_);
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ(again.value(), salt);
  EXPECT_EQ(names_in(folders_.local), std::vector<std::string>{keyring::kSaltFileName});

  // A salt of the wrong length is set aside and replaced.
  std::ofstream(salt_path_, std::ios::binary) << std::string(31, 's');
  // 31 bytes is not the salt length, so a new salt is written and the old file stays in the folder
  // under another name.
  const auto replaced = keyring::read_or_create_salt(salt_path_);
  ASSERT_TRUE(replaced.ok()) << replaced.error();
  EXPECT_EQ(file_bytes(salt_path_), replaced.value());
  EXPECT_NE(replaced.value(), salt);
  const auto names = names_in(folders_.local);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], keyring::kSaltFileName);
  EXPECT_TRUE(names[1].starts_with(std::string(keyring::kSaltFileName) + ".unreadable-")) << names[1];

  // A folder in the salt's place cannot be read: the open fails, nothing is moved.
  fs::remove(salt_path_);
  // The path exists but cannot be read as a file. A read failure must not count as a bad salt:
  // replacing a salt that is only unreadable for now would leave the existing vault without the
  // one it needs.
  fs::create_directory(salt_path_);
  const auto blocked = keyring::read_or_create_salt(salt_path_);
  ASSERT_FALSE(blocked.ok());
  EXPECT_TRUE(blocked.error().starts_with("Could not read the salt file: ")) << blocked.error();
  EXPECT_TRUE(fs::is_directory(salt_path_));
}

TEST_F(WinVault, RoundTripWithTheSamePasswordAndSaltAndRefusalWithAnother) {
  // Holds each byte value once, so newline translation or stopping at a zero byte would show up as
  // a difference.
  Bytes every_byte(256);
  for (int i = 0; i < 256; ++i) every_byte[i] = static_cast<std::uint8_t>(i);
  const std::string password = "p\xC3\xA4ssw\xC3\xB6rd \xE2\x9C\x93";  // UTF-8, as the host hands it over
  {
    // The block drops this service before the file is inspected, and the next block installs
    // again, so its records have to come from disk.
    const auto service = install();
    ASSERT_TRUE(service);
    ASSERT_TRUE(service->open(vault_path_, password).ok());
    ASSERT_TRUE(service->create_client(vault_path_, "auth").ok());
    ASSERT_TRUE(service->save_record(vault_path_, "auth", "token", Bytes{'t', 'o', 'k', '\r', '\n', 0}).ok());
    // An empty record has to stay distinct from an absent one: later reads expect Bytes{} here and
    // nullopt for "absent".
    ASSERT_TRUE(service->save_record(vault_path_, "auth", "empty", Bytes{}).ok());
    ASSERT_TRUE(service->create_client(vault_path_, "other").ok());
    ASSERT_TRUE(service->save_record(vault_path_, "other", "bytes", every_byte).ok());
    ASSERT_TRUE(service->save(vault_path_).ok());
  }
  const Bytes file = file_bytes(vault_path_);
  // Guards the five-byte prefix read below.
  ASSERT_GT(file.size(), 5u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 5), "PARTI");
  EXPECT_EQ(names_in(folders_.roaming), std::vector<std::string>{keyring::kVaultFileName});

  {
    const auto service = install();
    ASSERT_TRUE(service);
    const auto opened = service->open(vault_path_, password);
    ASSERT_TRUE(opened.ok()) << opened.error();
    // After a reopen, clients are brought in with load_client, where the first session used
    // create_client.
    ASSERT_TRUE(service->load_client(vault_path_, "auth").ok());
    EXPECT_EQ(service->get_record(vault_path_, "auth", "token").value(), (Bytes{'t', 'o', 'k', '\r', '\n', 0}));
    EXPECT_EQ(service->get_record(vault_path_, "auth", "empty").value(), Bytes{});
    EXPECT_EQ(service->get_record(vault_path_, "auth", "absent").value(), std::nullopt);
    ASSERT_TRUE(service->load_client(vault_path_, "other").ok());
    EXPECT_EQ(service->get_record(vault_path_, "other", "bytes").value(), every_byte);
    // A second save replaces the existing file.
    ASSERT_TRUE(service->remove_record(vault_path_, "auth", "token").ok());
    ASSERT_TRUE(service->save(vault_path_).ok());
  }
  {
    const auto service = install();
    ASSERT_TRUE(service);
    ASSERT_TRUE(service->open(vault_path_, password).ok());
    ASSERT_TRUE(service->load_client(vault_path_, "auth").ok());
    EXPECT_EQ(service->get_record(vault_path_, "auth", "token").value(), std::nullopt);
    EXPECT_EQ(service->get_record(vault_path_, "auth", "empty").value(), Bytes{});
  }

  // Another password: refused, and the file is set aside rather than lost.
  const auto service = install();
  ASSERT_TRUE(service);
  // The file was saved with the other password, so this one must fail.
  const auto refused = service->open(vault_path_, "password");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), vault::kSetAsideMessage);
  const auto names = names_in(folders_.roaming);
  // Exactly one file means the vault was renamed and no new one was put in its place.
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(names[0].starts_with(std::string(keyring::kVaultFileName) + ".unreadable-")) << names[0];
  EXPECT_NE(file_bytes(folders_.roaming / names[0]), Bytes{});
  // The next open starts an empty vault.
  ASSERT_TRUE(service->open(vault_path_, password).ok());
  EXPECT_FALSE(service->load_client(vault_path_, "auth").ok());
}

TEST_F(WinVault, InstallRemovesTemporariesOfInterruptedSaves) {
  // Nothing is installed yet, so the folder has to be made before files can be placed in it.
  fs::create_directories(folders_.roaming);
  // The ending after ".tmp-" decides: six letters and digits, as in "Q1w2E3", are removed, while
  // "long-name" is kept.
  const fs::path stale = folders_.roaming / ".ravelbloom-auth.stronghold.tmp-Q1w2E3";
  std::ofstream(stale) << "a whole encrypted vault";
  std::ofstream(folders_.roaming / ".ravelbloom-auth.stronghold.tmp-long-name") << "not ours";
  // The cleanup happens during the install itself; no vault is opened here.
  ASSERT_TRUE(install());
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(folders_.roaming / ".ravelbloom-auth.stronghold.tmp-long-name"));
}

}  // namespace
