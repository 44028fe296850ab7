// Vault requests run on the worker pool, come back on the main loop in the order
// they finish, and keep their bytes across a restart of the host.

#include <gtest/gtest.h>

#include <openssl/sha.h>

#include <atomic>
#include <fstream>
#include <future>
#include <iterator>

#include "fake_host.h"
#include "bridge/host_operations.h"

namespace rvb::bridge::testing {
namespace {

using nlohmann::json;

// Drives vault requests through a FakeHost and checks the outcome, the thread it arrived on and
// the state of the disk. A call gives back a finished Answer, while send returns a slot that fills
// as the host's loop runs, which is how the order of answers is observed. The path sent has to be
// the vault file of the host's current data folder, so tests that share or move a folder set
// data_dir before sending. The last test takes the worker pool alone and checks how it shuts down.
const std::string kPassword(64, 'a');

// Takes the other arguments by value so callers can pass a braced list; a snapshotPath already
// among them would be overwritten.
json at(const std::string& path, json more = json::object()) {
  more["snapshotPath"] = path;
  return more;
}

// The error text is read only when the check fails, because gtest does not evaluate the streamed
// part otherwise.
void expect_ok(const Answer& a, const char* what) { EXPECT_TRUE(a.outcome.ok()) << what << ": " << a.outcome.error(); }

TEST(VaultRequests, RecordSurvivesANewHostWithTheSamePassword) {
  FakeHost first;
  const std::string path = first.vault_path();
  // A record's bytes travel as a JSON array of numbers. These include both ends of the byte range,
  // 0 and 255, and the step from 127 to 128 where a signed char would turn negative.
  const json token = json::array({0, 1, 127, 128, 255, 34, 92});

  expect_ok(first.call("vault_open", at(path, {{"password", kPassword}})), "open");
  auto missing = first.call("vault_load_client", at(path, {{"client", "ravelbloom"}}));
  EXPECT_FALSE(missing.outcome.ok()) << "a client that was never created must not load";
  expect_ok(first.call("vault_create_client", at(path, {{"client", "ravelbloom"}})), "create client");
  expect_ok(first.call("vault_save_store_record",
                       at(path, {{"client", "ravelbloom"}, {"key", "ravelbloom_refresh"}, {"value", token}, {"lifetime", nullptr}})),
            "save record");
  expect_ok(first.call("vault_save", at(path)), "save vault");

  FakeHost second;  // another process: nothing in memory, same file
  // The path was built from the first host, so this host must report the same data folder or the
  // request would be refused as out of scope.
  second.data_dir = first.data_dir;
  expect_ok(second.call("vault_open", at(path, {{"password", kPassword}})), "reopen");
  expect_ok(second.call("vault_load_client", at(path, {{"client", "ravelbloom"}})), "load client");
  auto read = second.call("vault_get_store_record", at(path, {{"client", "ravelbloom"}, {"key", "ravelbloom_refresh"}}));
  ASSERT_TRUE(read.outcome.ok()) << read.outcome.error();
  EXPECT_EQ(read.outcome.value(), token);

  auto removed = second.call("vault_remove_store_record", at(path, {{"client", "ravelbloom"}, {"key", "ravelbloom_refresh"}}));
  ASSERT_TRUE(removed.outcome.ok()) << removed.outcome.error();
  EXPECT_EQ(removed.outcome.value(), token);
  auto after = second.call("vault_get_store_record", at(path, {{"client", "ravelbloom"}, {"key", "ravelbloom_refresh"}}));
  ASSERT_TRUE(after.outcome.ok()) << after.outcome.error();
  // A missing record is a successful answer holding null, not an error, and removing it a second
  // time behaves the same. Callers must look at the value, not just the outcome.
  EXPECT_TRUE(after.outcome.value().is_null());
  auto again = second.call("vault_remove_store_record", at(path, {{"client", "ravelbloom"}, {"key", "ravelbloom_refresh"}}));
  ASSERT_TRUE(again.outcome.ok()) << again.outcome.error();
  EXPECT_TRUE(again.outcome.value().is_null());

  FakeHost third;
  third.data_dir = first.data_dir;
  // A fresh host has no vault open, so the password has to be tried against the file. It has the
  // same length as the right one and differs only in content.
  auto wrong = third.call("vault_open", at(path, {{"password", std::string(64, 'b')}}));
  EXPECT_FALSE(wrong.outcome.ok()) << "another password must not open the vault";
}

TEST(VaultRequests, AnswersComeInCompletionOrderOnTheMainLoop) {
  FakeHost host;
  // Declared after host and so destroyed before it. If an assertion returns early, the abandoned
  // promise still ends the wait, and the host is not torn down with a worker blocked for good.
  std::promise<void> release;
  // A shared_future can be copied, which keeps the lambda that captures it copyable; a plain
  // future would not.
  std::shared_future<void> released = release.get_future().share();
  // The injected derivation holds back only the slow password. Any other is hashed at once into a
  // key of SHA256_DIGEST_LENGTH, 32 bytes.
  host.vault = std::make_shared<vault::VaultService>([released](std::string_view password) -> Result<vault::SecretBytes> {
    if (password == "slow-password-slow-password-slow!") released.wait();
    vault::SecretBytes key(SHA256_DIGEST_LENGTH);
    SHA256(reinterpret_cast<const unsigned char*>(password.data()), password.size(), key.data());
    return key;
  });
  const auto main_thread = std::this_thread::get_id();
  // Two vaults: the data folder the host reports moves between the two requests.
  const auto vault_in = [&](const char* folder) {
    // The folder moves on while the slow request is still pending, and that request must succeed
    // all the same.
    host.data_dir = host.dir / folder;
    std::filesystem::create_directories(host.data_dir);
    return host.vault_path();
  };
  // Had the derivation run on the calling thread, this send would wait forever for a release that
  // comes further down.
  auto slow = host.send("vault_open", at(vault_in("slow"), {{"password", "slow-password-slow-password-slow!"}}));
  auto fast = host.send("vault_open", at(vault_in("fast"), {{"password", kPassword}}));
  EXPECT_FALSE(slow->has_value());
  EXPECT_FALSE(fast->has_value()) << "vault work must not run on the calling thread";

  // The slow derivation occupies one worker, so the fast request can finish only if the pool has
  // another.
  ASSERT_TRUE(host.loop.run_until([&] { return fast->has_value(); }));
  EXPECT_FALSE(slow->has_value()) << "the later request finished first and is answered first";
  release.set_value();
  ASSERT_TRUE(host.loop.run_until([&] { return slow->has_value(); }));

  expect_ok(**fast, "fast open");
  expect_ok(**slow, "slow open");
  EXPECT_EQ((*fast)->thread, main_thread);
  EXPECT_EQ((*slow)->thread, main_thread);
}

TEST(VaultRequests, FailuresOfTheServiceBecomeErrorAnswers) {
  FakeHost host;
  host.vault = std::make_shared<vault::VaultService>([](std::string_view) -> Result<vault::SecretBytes> {
    // An exception thrown on a worker would end the process if it escaped the thread; it has to
    // come back as an error answer that names the operation.
    throw std::runtime_error("derivation exploded");
  });
  auto thrown = host.call("vault_open", at(host.vault_path(), {{"password", kPassword}}));
  ASSERT_FALSE(thrown.outcome.ok());
  EXPECT_NE(thrown.outcome.error().find("vault_open"), std::string::npos) << thrown.outcome.error();

  host.vault = nullptr;
  // The path is in scope, so the refusal can only come from the absent service.
  auto not_ready = host.call("vault_save", at(host.vault_path()));
  ASSERT_FALSE(not_ready.outcome.ok());
  EXPECT_EQ(not_ready.outcome.error(), "The vault service is not ready");
}

// Binary mode keeps the comparison byte for byte. A file that cannot be opened reads as empty,
// which would not match the original text.
std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(VaultRequests, EveryOperationActsOnlyOnTheVaultFileOfTheDataFolder) {
  namespace fs = std::filesystem;
  FakeHost host;
  const fs::path bashrc = host.dir / ".bashrc";
  const std::string original = "export PATH=$HOME/bin:$PATH\n";
  std::ofstream(bashrc, std::ios::binary) << original;
  const fs::path elsewhere = host.dir / "other";
  fs::create_directories(elsewhere);
  // A link in the vault file's place points at the user's file.
  FakeHost linked;
  // The link sits in a second host's folder so that the first host's data folder can still be
  // checked for being empty.
  fs::create_symlink(bashrc, linked.vault_path());

  const std::string data = host.data_dir.string();
  // The entries break the rule in different ways: another file, the right name in another folder,
  // a ".." that climbs out of the data folder, a trailing slash, another name inside the folder,
  // and two relative paths.
  const std::vector<std::string> refused{
      bashrc.string(),
      (elsewhere / "ravelbloom-auth.stronghold").string(),
      data + "/../ravelbloom-auth.stronghold",
      data + "/ravelbloom-auth.stronghold/",
      data + "/stronghold-salt.txt",
      "ravelbloom-auth.stronghold",
      "example.ravelbloom.desktop/ravelbloom-auth.stronghold",
  };
  // Covers each vault operation this file uses. A new operation needs an entry here, or its scope
  // check goes untested.
  const std::vector<std::pair<std::string, json>> operations{
      {"vault_open", {{"password", kPassword}}},
      {"vault_create_client", {{"client", "c"}}},
      {"vault_load_client", {{"client", "c"}}},
      {"vault_get_store_record", {{"client", "c"}, {"key", "k"}}},
      {"vault_save_store_record", {{"client", "c"}, {"key", "k"}, {"value", json::array({1})}}},
      {"vault_remove_store_record", {{"client", "c"}, {"key", "k"}}},
      {"vault_save", json::object()},
  };
  for (const auto& path : refused) {
    for (const auto& [operation, args] : operations) {
      auto answer = host.call(operation, at(path, args));
      ASSERT_FALSE(answer.outcome.ok()) << operation << " " << path;
      // No vault has been opened at this point, so getting the scope text even from vault_save
      // shows that the path is judged before the vault's state.
      EXPECT_EQ(answer.outcome.error(), kVaultOutOfScopeText) << operation << " " << path;
    }
  }
  for (const auto& [operation, args] : operations) {
    auto answer = linked.call(operation, at(linked.vault_path(), args));
    ASSERT_FALSE(answer.outcome.ok()) << operation << " through a link";
    EXPECT_EQ(answer.outcome.error(), kVaultOutOfScopeText);
  }
  EXPECT_EQ(contents(bashrc), original) << "a file outside the data folder must stay byte for byte";
  EXPECT_EQ(std::distance(fs::directory_iterator(host.dir), fs::directory_iterator()), 3)
      << "nothing renamed or written beside it (.bashrc, other, the data folder)";
  EXPECT_TRUE(fs::is_empty(elsewhere));
  // Must come before the accepted requests below, which do write into this folder.
  EXPECT_TRUE(fs::is_empty(host.data_dir));

  // The same file reached through "." and a doubled separator is the vault file.
  const std::string spelled = data + "/./ravelbloom-auth.stronghold";
  expect_ok(host.call("vault_open", at(spelled, {{"password", kPassword}})), "open");
  expect_ok(host.call("vault_create_client", at(spelled, {{"client", "c"}})), "create");
  expect_ok(host.call("vault_save", at(spelled)), "save");
  // Saved under the "/./" spelling but looked up under the host's own, so both have to name one
  // file.
  EXPECT_TRUE(fs::is_regular_file(host.vault_path()));
}

}  // namespace
}  // namespace rvb::bridge::testing

namespace rvb::bridge::testing {
namespace {

TEST(WorkerPool, StopFinishesQueuedWorkAndRefusesLaterWork) {
  // With a single worker the second task stays queued behind the blocked one, which is the state
  // stop has to deal with.
  WorkerPool pool(1);
  std::promise<void> gate;
  std::shared_future<void> opened = gate.get_future().share();
  std::atomic<int> done{0};
  pool.submit([opened, &done] {
    opened.wait();
    ++done;
  });
  pool.submit([&done] { ++done; });  // queued behind the blocked one
  // stop waits for the queued work, so the gate must be opened from another thread. The 50 ms
  // delay gives stop time to begin while the first task is still blocked.
  std::thread releaser([&gate] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    gate.set_value();
  });
  pool.stop();
  releaser.join();
  EXPECT_EQ(done.load(), 2) << "a queued save must still reach its file";
  // After stop, submit drops the task without running it, and stop may be called again; the count
  // stays at 2.
  pool.submit([&done] { ++done; });
  pool.stop();
  EXPECT_EQ(done.load(), 2);
}

}  // namespace
}  // namespace rvb::bridge::testing
