// The vault service as the host operations use it: open, clients, records and
// saves across service instances (as across host processes).

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

#include "vault/atomic_file.h"
#include "vault/vault_service.h"

namespace {

using vault::Bytes;
namespace fs = std::filesystem;

// A cheap stand-in for the Argon2id key function (tested on its own).
rvb::Result<vault::SecretBytes> sha256_key(std::string_view password) {
  // SHA256 writes exactly 32 bytes through key.data(), so the buffer needs that size before the
  // call. Equal passwords give equal keys in every service, which lets a second service open what
  // the first one saved.
  vault::SecretBytes key(32);
  SHA256(reinterpret_cast<const unsigned char*>(password.data()), password.size(), key.data());
  return key;
}

// Gives each test an empty folder of its own and a vault path inside it where no file exists yet,
// so a test that needs a vault on disk has to save or write one first.
class VaultServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep test processes that run at the same time out
    // of each other's folders.
    dir_ = fs::temp_directory_path() / ("vault-service-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier process with the same id may have ended before TearDown; its leftovers would turn
    // the "missing vault" that tests start from into an existing one.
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
    // This service lives only in the inner scope. It is gone before `later` is built, so the
    // records read below can only have come through the file.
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
  // An absent record is a successful result holding nullopt, unlike the absent client above, which
  // is an error.
  EXPECT_EQ(later.get_record(path_, "ravelbloom_desktop", "absent").value(), std::nullopt);

  // Removal hands back the bytes it removed, so the same call two lines further down yields
  // nullopt: removing twice is not an error.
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
  // The answer is nullopt and not "Client c is not loaded": the second create_client drops the
  // records but leaves the client ready for use.
  EXPECT_EQ(service.get_record(path_, "c", "k").value(), std::nullopt);
}

// Files beside the vault whose name starts with `prefix`.
std::vector<fs::path> files_starting(const fs::path& dir, const std::string& prefix) {
  // Directory iteration has no fixed order, so callers rely on the number of matches, or on an
  // element only when there is exactly one.
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
  }
  return found;
}

std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // istreambuf_iterator copies raw bytes without skipping whitespace, which the byte-for-byte
  // comparisons need. A file that cannot be opened reads as an empty string.
  return {std::istreambuf_iterator<char>(in), {}};
}

long peak_rss_kib() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  // On Linux ru_maxrss is in KiB and is a high-water mark that does not fall when memory is freed.
  // A difference between two readings therefore shows only growth beyond the earlier peak.
  return usage.ru_maxrss;
}

TEST_F(VaultServiceTest, FilesTheStoredPasswordCannotOpenAreSetAsideAndTheNextOpenStartsEmpty) {
  // A good vault under "right", to damage in each way.
  std::string good;
  {
    vault::VaultService service(sha256_key);
    ASSERT_TRUE(service.open(path_, "right").ok());
    ASSERT_TRUE(service.create_client(path_, "c").ok());
    ASSERT_TRUE(service.save_record(path_, "c", "k", Bytes{1, 2, 3}).ok());
    ASSERT_TRUE(service.save(path_).ok());
    good = file_text(path_);
  }
  std::string high_work_factor = good;
  // The edit works on the text header: find the scrypt line, check that it ends in " 10", then
  // overwrite those two digits with "24". Both are two characters long, so the rest of the file
  // keeps its position.
  const auto stanza = high_work_factor.find("-> scrypt ");
  ASSERT_NE(stanza, std::string::npos);
  const auto line_end = high_work_factor.find('\n', stanza);
  ASSERT_EQ(high_work_factor.substr(line_end - 3, 3), " 10");  // the writer's factor
  high_work_factor.replace(line_end - 2, 2, "24");
  std::string flipped = good;
  // Flips the lowest bit of the middle byte and keeps the length, so the file differs from a good
  // one in content only.
  flipped[flipped.size() / 2] ^= 0x01;

  struct Case {
    const char* what;
    std::string bytes;
    const char* password = "right";
    std::uintmax_t sparse_size = 0;  // a file of holes of this size instead of bytes
  };
  // The second entry passes its length, 7, because the text ends in a zero byte that a plain C
  // string would lose. The last entry asks for 300 << 20 = 314,572,800 bytes. Entries without a
  // password use "right", the one the good vault was saved with.
  const std::vector<Case> cases = {
      {"empty", ""},
      {"cut after the prefix", std::string("PARTI\x03\x00", 7)},
      {"cut in the payload", good.substr(0, good.size() - 20)},
      {"one flipped byte", flipped},
      {"work factor 24", high_work_factor},
      {"another password (credential replaced)", good, "another"},
      {"over the size limit", "", "right", std::uintmax_t{300} << 20},
  };
  // Each round ends with a freshly saved vault at path_, which the next round truncates and
  // overwrites, so the cases do not depend on each other.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.sparse_size) {
      std::ofstream(path_, std::ios::binary | std::ios::trunc).close();
      // Growing an empty file this way sets its size without writing data, so the case needs no
      // 300 MiB of content in memory here, which would spoil the measurement below.
      fs::resize_file(path_, c.sparse_size);
    } else {
      std::ofstream(path_, std::ios::binary | std::ios::trunc) << c.bytes;
    }
    vault::VaultService service(sha256_key);
    const long rss_before = peak_rss_kib();
    const auto opened = service.open(path_, c.password);
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error(), vault::kSetAsideMessage);
    EXPECT_LT(peak_rss_kib() - rss_before, 64 * 1024) << "an oversized file must be refused before it is read";
    // A failed open registers nothing under the path: the client lookup reports that no vault is
    // open, not that the client is missing.
    EXPECT_EQ(service.load_client(path_, "c").error(), "No vault is open at " + path_);

    // Kept aside, byte for byte, under a name that says so.
    EXPECT_FALSE(fs::exists(path_));
    const auto aside = files_starting(dir_, "ravelbloom-auth.stronghold.unreadable-");
    ASSERT_EQ(aside.size(), 1u);
    if (c.sparse_size) {
      EXPECT_EQ(fs::file_size(aside[0]), c.sparse_size);
    } else {
      EXPECT_EQ(file_text(aside[0]), c.bytes);
    }
    // Has to go before the next round, which again expects exactly one file with this prefix.
    fs::remove(aside[0]);

    // The next open (the next sign-in) starts a fresh vault that saves normally.
    ASSERT_TRUE(service.open(path_, c.password).ok());
    ASSERT_TRUE(service.create_client(path_, "c").ok());
    ASSERT_TRUE(service.save(path_).ok());
    // A new service reads the file back with the case's own password. For the replaced credential
    // this shows that the fresh vault is keyed to "another" and no longer to "right".
    EXPECT_TRUE(vault::VaultService(sha256_key).open(path_, c.password).ok());
  }
}

TEST_F(VaultServiceTest, AFileThatCannotBeReadStaysWhereItIs) {
  fs::create_directory(path_);  // reading fails with an I/O error, not a bad file
  vault::VaultService service(sha256_key);
  const auto opened = service.open(path_, "right");
  ASSERT_FALSE(opened.ok());
  // Only content that was read and could not be opened is set aside. A read error says nothing
  // about the content, so it gets a different message and the path is left alone.
  EXPECT_NE(opened.error(), vault::kSetAsideMessage);
  EXPECT_TRUE(fs::is_directory(path_));
  EXPECT_TRUE(files_starting(dir_, "ravelbloom-auth.stronghold.unreadable-").empty());
}

TEST_F(VaultServiceTest, SettingAsideNeverReplacesAnEarlierCopy) {
  std::vector<fs::path> names;
  for (const char* text : {"first", "second", "third"}) {
    std::ofstream(path_, std::ios::binary) << text;
    // Moving the file away frees path_ for the next text, and the returned value is the new name,
    // which the checks below read from.
    const auto aside = vault::set_file_aside(path_, "unreadable");
    ASSERT_TRUE(aside.ok()) << aside.error();
    names.push_back(aside.value());
  }
  // Within one second the names differ by a counter; every text is still there.
  EXPECT_EQ(files_starting(dir_, "ravelbloom-auth.stronghold.unreadable-").size(), 3u);
  EXPECT_EQ(file_text(names[0]), "first");
  EXPECT_EQ(file_text(names[2]), "third");
  // With no file to move the call reports a failure instead of a name.
  EXPECT_FALSE(vault::set_file_aside(dir_ / "absent", "unreadable").ok());
}

TEST_F(VaultServiceTest, OperationsNeedAnOpenVaultAndALoadedClient) {
  vault::VaultService service(sha256_key);
  EXPECT_EQ(service.create_client(path_, "c").error(), "No vault is open at " + path_);
  EXPECT_EQ(service.get_record(path_, "c", "k").error(), "No vault is open at " + path_);
  ASSERT_TRUE(service.open(path_, "pw").ok());
  // Two conditions are checked in turn: first that the vault is open, then that the client is
  // loaded. Opening alone changes the message from the first to the second.
  EXPECT_EQ(service.get_record(path_, "c", "k").error(), "Client c is not loaded");
  EXPECT_EQ(service.save_record(path_, "c", "k", Bytes{1}).error(), "Client c is not loaded");
  EXPECT_EQ(service.remove_record(path_, "c", "k").error(), "Client c is not loaded");
}

TEST_F(VaultServiceTest, KeyFunctionFailureFailsTheOpen) {
  vault::VaultService service([](std::string_view) -> rvb::Result<vault::SecretBytes> {
    return rvb::fail("The salt file does not hold 32 bytes");
  });
  // The key function's own text must reach the caller behind a prefix that names the step that
  // failed.
  const auto result = service.open(path_, "pw");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "Could not derive the vault key: The salt file does not hold 32 bytes");
}

TEST_F(VaultServiceTest, SaveReplacesTheFileAndLeavesNoTemporaryFiles) {
  vault::VaultService service(sha256_key);
  ASSERT_TRUE(service.open(path_, "pw").ok());
  ASSERT_TRUE(service.create_client(path_, "c").ok());
  for (std::uint8_t i = 0; i < 3; ++i) {
    // A changed record before each save matters, since a save without changes writes nothing; this
    // way the file is really replaced.
    ASSERT_TRUE(service.save_record(path_, "c", "k", Bytes{i}).ok());
    ASSERT_TRUE(service.save(path_).ok());
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
  // Comparing the whole listing catches a leftover of any name, hidden files included.
  EXPECT_EQ(names, std::vector<std::string>{"ravelbloom-auth.stronghold"});
  EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  // A save that cannot write keeps the error a value and the vault open.
  const std::string nowhere = (dir_ / "missing" / "vault.stronghold").string();
  // The parent folder does not exist, yet open succeeds, because a missing file counts as an empty
  // vault. The problem first shows when save has to create a file there.
  ASSERT_TRUE(service.open(nowhere, "pw").ok());
  const auto failed = service.save(nowhere);
  ASSERT_FALSE(failed.ok());
  EXPECT_TRUE(failed.error().starts_with("Could not save the vault: Could not write")) << failed.error();
}

TEST_F(VaultServiceTest, ASaveWritesOnlyWhenTheFileDoesNotHoldTheVaultYet) {
  // A write replaces the file, so a written file has a new inode.
  const auto inode = [&] {
    struct stat st{};
    // Zero stands for "no file", so a missing file also compares as different from a written one.
    return ::stat(path_.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
  };
  {
    // First run: a vault opened from no file is written even when empty.
    vault::VaultService first(sha256_key);
    ASSERT_TRUE(first.open(path_, "pw").ok());
    ASSERT_TRUE(first.create_client(path_, "c").ok());
    ASSERT_TRUE(first.save_record(path_, "c", "k", Bytes{7}).ok());
    ASSERT_TRUE(first.save(path_).ok());
    ASSERT_TRUE(fs::exists(path_));
    // Saved once; a second save without a change writes nothing.
    const ino_t written = inode();
    ASSERT_TRUE(first.save(path_).ok());
    EXPECT_EQ(inode(), written);
  }
  using Step = std::function<void(vault::VaultService&)>;
  // Each case pairs a step with whether the following save must write. Storing 7 over an existing
  // 7 is expected to write: a store counts as a change even when the bytes are equal.
  const struct {
    const char* name;
    Step step;
    bool writes;
  } cases[] = {
      {"nothing changed", [](vault::VaultService&) {}, false},
      {"reading", [&](vault::VaultService& s) { ASSERT_EQ(s.get_record(path_, "c", "k").value(), Bytes{7}); }, false},
      {"removing an absent record",
       [&](vault::VaultService& s) { ASSERT_EQ(s.remove_record(path_, "c", "x").value(), std::nullopt); }, false},
      {"storing a record", [&](vault::VaultService& s) { ASSERT_TRUE(s.save_record(path_, "c", "k", Bytes{7}).ok()); },
       true},
      {"removing a stored record",
       [&](vault::VaultService& s) { ASSERT_EQ(s.remove_record(path_, "c", "k").value(), Bytes{7}); }, true},
      {"creating the client again", [&](vault::VaultService& s) { ASSERT_TRUE(s.create_client(path_, "c").ok()); },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the file holding record k = 7, read by a new service.
    vault::VaultService service(sha256_key);
    ASSERT_TRUE(service.open(path_, "pw").ok());
    ASSERT_TRUE(service.load_client(path_, "c").ok());
    // Just one save may lie between the two readings, because after a second replacement the file
    // system could hand out the first inode number again.
    const ino_t before = inode();
    c.step(service);
    ASSERT_TRUE(service.save(path_).ok());
    EXPECT_EQ(inode() != before, c.writes);
    // Steps that write have altered the file, so the client is emptied and k = 7 stored again for
    // the next case.
    if (c.writes) {
      ASSERT_TRUE(service.create_client(path_, "c").ok());
      ASSERT_TRUE(service.save_record(path_, "c", "k", Bytes{7}).ok());
      ASSERT_TRUE(service.save(path_).ok());
    }
  }
}

TEST_F(VaultServiceTest, ConcurrentOperationsKeepEveryRecord) {
  vault::VaultService service(sha256_key);
  ASSERT_TRUE(service.open(path_, "pw").ok());
  ASSERT_TRUE(service.create_client(path_, "c").ok());
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t) {
    // `t` is captured by value because the loop goes on changing it while the thread runs. The
    // rest is captured by reference, which holds because all threads are joined before those
    // locals end.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        const std::string key = std::to_string(t) + "-" + std::to_string(i);
        if (!service.save_record(path_, "c", key, Bytes{static_cast<std::uint8_t>(i)}).ok()) ++failures;
        // Saves at i = 0, 10, 20, 30 and 40, so 20 saves in total run among the 200 stores of the
        // four threads.
        if (i % 10 == 0 && !service.save(path_).ok()) ++failures;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures, 0);
  // Needed after the join: records 41 to 49 of a thread come after its own last save and might
  // otherwise exist only in memory.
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

TEST_F(VaultServiceTest, ReadingRefusesOversizedFilesFromTheirSize) {
  std::ofstream(path_, std::ios::binary) << std::string(100, 'x');
  // The limit is inclusive: 100 bytes pass with a limit of 100 and are refused with 99.
  EXPECT_EQ(vault::read_file_if_exists(path_, 100).value()->size(), 100u);
  const auto big = vault::read_file_if_exists(path_, 99);
  ASSERT_FALSE(big.ok());
  EXPECT_EQ(big.error(), path_ + " is too large");
  // A missing file is a success without a value, so callers can tell "nothing there" from a failed
  // read.
  EXPECT_FALSE(vault::read_file_if_exists(dir_ / "absent").value().has_value());

  // 4 GiB of holes: refused at once, without reading or allocating any of it.
  fs::resize_file(path_, std::uintmax_t{4} << 30);
  const long rss_before = peak_rss_kib();
  // Here an oversized file is a successful result with too_large set and no bytes, while
  // read_file_if_exists turns it into an error.
  const auto huge = vault::read_file_limited(path_, vault::kDefaultMaxFileSize);
  ASSERT_TRUE(huge.ok());
  EXPECT_TRUE(huge.value().too_large);
  EXPECT_FALSE(huge.value().bytes.has_value());
  EXPECT_LT(peak_rss_kib() - rss_before, 16 * 1024);
}

TEST_F(VaultServiceTest, StaleTemporariesOfInterruptedSavesAreRemovedAndNothingElse) {
  // A temporary's name is a dot, the vault's file name, ".tmp-" and six characters.
  const std::vector<std::string> stale = {".ravelbloom-auth.stronghold.tmp-AbC123",
                                          ".ravelbloom-auth.stronghold.tmp-zzzzzz"};
  // Near misses that must stay: the vault itself, a suffix of eight characters, a temporary of
  // another file, and a copy that was set aside.
  const std::vector<std::string> kept = {"ravelbloom-auth.stronghold", ".ravelbloom-auth.stronghold.tmp-toolong1",
                                         ".other.tmp-AbC123", "ravelbloom-auth.stronghold.unreadable-20260101T000000Z"};
  for (const auto& name : stale) std::ofstream(dir_ / name) << "old encrypted vault";
  for (const auto& name : kept) std::ofstream(dir_ / name) << "keep";
  EXPECT_EQ(vault::remove_stale_temporaries(path_), 2u);
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(dir_ / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir_ / name)) << name;
}

TEST_F(VaultServiceTest, SavedFilesAreOwnerOnlyWhateverTheUmask) {
  // With a mask of 0 the system strips no permission bits, so the mode checked below is the one
  // the write itself set; a strict mask could hide a mode that is too wide.
  const mode_t old_mask = ::umask(0);
  ASSERT_TRUE(vault::replace_file_atomically(dir_ / "file", Bytes{1}).ok());
  EXPECT_EQ(fs::status(dir_ / "file").permissions(), fs::perms::owner_read | fs::perms::owner_write);
  ::umask(old_mask);
}

}  // namespace
