// The vault service as the host operations use it: open, clients, records and
// saves across service instances (as across host processes).

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "vault/atomic_file.h"
#include "vault/vault_service.h"

namespace {

using vault::Bytes;
namespace fs = std::filesystem;

// A cheap stand-in for the Argon2id key function (tested on its own).
rvb::Result<vault::SecretBytes> sha256_key(std::string_view password) {
  vault::SecretBytes key(32);
  SHA256(reinterpret_cast<const unsigned char*>(password.data()), password.size(), key.data());
  return key;
}

class VaultServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vault-service-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "ravelbloom-auth.stronghold").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  std::string path_;
};

TEST_F(VaultServiceTest, RecordsSurviveASaveAndANewService) {
  {
    vault::VaultService service(sha256_key);
    ASSERT_TRUE(service.open(path_, "password-one").ok());
    EXPECT_FALSE(fs::exists(path_)) << "opening a missing vault must not write it";
    const auto missing = service.load_client(path_, "ravelbloom_desktop");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "Client ravelbloom_desktop does not exist in the vault");
    ASSERT_TRUE(service.create_client(path_, "ravelbloom_desktop").ok());
    ASSERT_TRUE(service.save_record(path_, "ravelbloom_desktop", "access", Bytes{1, 2, 3}).ok());
    ASSERT_TRUE(service.save_record(path_, "ravelbloom_desktop", "refresh", Bytes{9}).ok());
    ASSERT_TRUE(service.save_record(path_, "ravelbloom_desktop", "refresh", Bytes{0, 8}).ok());  // replaces
    ASSERT_TRUE(service.save(path_).ok());
  }
  vault::VaultService later(sha256_key);
  ASSERT_TRUE(later.open(path_, "password-one").ok());
  ASSERT_TRUE(later.load_client(path_, "ravelbloom_desktop").ok());
  EXPECT_EQ(later.get_record(path_, "ravelbloom_desktop", "access").value(), Bytes({1, 2, 3}));
  EXPECT_EQ(later.get_record(path_, "ravelbloom_desktop", "refresh").value(), Bytes({0, 8}));
  EXPECT_EQ(later.get_record(path_, "ravelbloom_desktop", "absent").value(), std::nullopt);

  EXPECT_EQ(later.remove_record(path_, "ravelbloom_desktop", "access").value(), Bytes({1, 2, 3}));
  EXPECT_EQ(later.get_record(path_, "ravelbloom_desktop", "access").value(), std::nullopt);
  EXPECT_EQ(later.remove_record(path_, "ravelbloom_desktop", "access").value(), std::nullopt);
}

TEST_F(VaultServiceTest, CreatingAClientEmptiesIt) {
  vault::VaultService service(sha256_key);
  ASSERT_TRUE(service.open(path_, "pw").ok());
  ASSERT_TRUE(service.create_client(path_, "c").ok());
  ASSERT_TRUE(service.save_record(path_, "c", "k", Bytes{1}).ok());
  ASSERT_TRUE(service.create_client(path_, "c").ok());
  EXPECT_EQ(service.get_record(path_, "c", "k").value(), std::nullopt);
}

TEST_F(VaultServiceTest, WrongPasswordFailsTheOpenAndLeavesNothingUsable) {
  vault::VaultService service(sha256_key);
  ASSERT_TRUE(service.open(path_, "right").ok());
  ASSERT_TRUE(service.create_client(path_, "c").ok());
  ASSERT_TRUE(service.save(path_).ok());
  const auto before = fs::last_write_time(path_);

  const auto wrong = service.open(path_, "wrong");
  ASSERT_FALSE(wrong.ok());
  EXPECT_EQ(wrong.error(),
            "Could not open the vault: the key does not decrypt it (wrong password or changed salt)");
  const auto after = service.load_client(path_, "c");
  ASSERT_FALSE(after.ok());
  EXPECT_EQ(after.error(), "No vault is open at " + path_);
  EXPECT_FALSE(service.save(path_).ok());
  EXPECT_EQ(fs::last_write_time(path_), before);
}

TEST_F(VaultServiceTest, OperationsNeedAnOpenVaultAndALoadedClient) {
  vault::VaultService service(sha256_key);
  EXPECT_EQ(service.create_client(path_, "c").error(), "No vault is open at " + path_);
  EXPECT_EQ(service.get_record(path_, "c", "k").error(), "No vault is open at " + path_);
  ASSERT_TRUE(service.open(path_, "pw").ok());
  EXPECT_EQ(service.get_record(path_, "c", "k").error(), "Client c is not loaded");
  EXPECT_EQ(service.save_record(path_, "c", "k", Bytes{1}).error(), "Client c is not loaded");
  EXPECT_EQ(service.remove_record(path_, "c", "k").error(), "Client c is not loaded");
}

TEST_F(VaultServiceTest, KeyFunctionFailureFailsTheOpen) {
  vault::VaultService service([](std::string_view) -> rvb::Result<vault::SecretBytes> {
    return rvb::fail("The salt file does not hold 32 bytes");
  });
  const auto result = service.open(path_, "pw");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "Could not derive the vault key: The salt file does not hold 32 bytes");
}

TEST_F(VaultServiceTest, DamagedFileFailsTheOpen) {
  std::ofstream(path_, std::ios::binary) << "PARTI\x03";
  vault::VaultService service(sha256_key);
  const auto result = service.open(path_, "pw");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "Could not open the vault: not a vault file");
}

TEST_F(VaultServiceTest, SaveReplacesTheFileAndLeavesNoTemporaryFiles) {
  vault::VaultService service(sha256_key);
  ASSERT_TRUE(service.open(path_, "pw").ok());
  ASSERT_TRUE(service.create_client(path_, "c").ok());
  for (std::uint8_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(service.save_record(path_, "c", "k", Bytes{i}).ok());
    ASSERT_TRUE(service.save(path_).ok());
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"ravelbloom-auth.stronghold"});
  EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  // A save that cannot write keeps the error a value and the vault open.
  const std::string nowhere = (dir_ / "missing" / "vault.stronghold").string();
  ASSERT_TRUE(service.open(nowhere, "pw").ok());
  const auto failed = service.save(nowhere);
  ASSERT_FALSE(failed.ok());
  EXPECT_TRUE(failed.error().starts_with("Could not save the vault: Could not write")) << failed.error();
}

TEST_F(VaultServiceTest, ConcurrentOperationsKeepEveryRecord) {
  vault::VaultService service(sha256_key);
  ASSERT_TRUE(service.open(path_, "pw").ok());
  ASSERT_TRUE(service.create_client(path_, "c").ok());
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        const std::string key = std::to_string(t) + "-" + std::to_string(i);
        if (!service.save_record(path_, "c", key, Bytes{static_cast<std::uint8_t>(i)}).ok()) ++failures;
        if (i % 10 == 0 && !service.save(path_).ok()) ++failures;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures, 0);
  ASSERT_TRUE(service.save(path_).ok());
  vault::VaultService later(sha256_key);
  ASSERT_TRUE(later.open(path_, "pw").ok());
  ASSERT_TRUE(later.load_client(path_, "c").ok());
  for (int t = 0; t < 4; ++t) {
    for (int i = 0; i < 50; ++i) {
      const std::string key = std::to_string(t) + "-" + std::to_string(i);
      EXPECT_EQ(later.get_record(path_, "c", key).value(), Bytes{static_cast<std::uint8_t>(i)}) << key;
    }
  }
}

}  // namespace

namespace {

TEST_F(VaultServiceTest, ReadingRefusesOversizedFiles) {
  std::ofstream(path_, std::ios::binary) << std::string(100, 'x');
  EXPECT_EQ(vault::read_file_if_exists(path_, 100).value()->size(), 100u);
  const auto big = vault::read_file_if_exists(path_, 99);
  ASSERT_FALSE(big.ok());
  EXPECT_EQ(big.error(), path_ + " is too large");
  EXPECT_FALSE(vault::read_file_if_exists(dir_ / "absent").value().has_value());
}

}  // namespace
