// Vault requests run on the worker pool, come back on the main loop in the order
// they finish, and keep their bytes across a restart of the host.

#include <gtest/gtest.h>

#include <openssl/sha.h>

#include <atomic>
#include <future>

#include "fake_host.h"

namespace rvb::bridge::testing {
namespace {

using nlohmann::json;

// Sends vault requests through a FakeHost and judges them by their answers, then tests a
// WorkerPool directly. The helper at puts the snapshot path into the arguments, and expect_ok
// names the step that failed. call waits for its answer, while send returns a slot that stays
// empty until the loop runs, which the ordering test needs. Two tests replace host.vault to hold
// up or break the key derivation.
const std::string kPassword(64, 'a');

// more is a copy, so the caller's object stays as it was. A snapshotPath already in it would be
// overwritten.
json at(const std::string& path, json more = json::object()) {
  more["snapshotPath"] = path;
  return more;
}

// The streamed text is evaluated only when the check fails, so error() is not asked of a
// successful outcome.
void expect_ok(const Answer& a, const char* what) { EXPECT_TRUE(a.outcome.ok()) << what << ": " << a.outcome.error(); }

TEST(VaultRequests, RecordSurvivesANewHostWithTheSamePassword) {
  FakeHost first;
  const std::string path = (first.dir / "ravelbloom-auth.stronghold").string();
  // The values include 0, both sides of the step from 127 to 128, and 255, which a conversion
  // through text or signed bytes could damage.
  const json token = json::array({0, 1, 127, 128, 255, 34, 92});

  expect_ok(first.call("vault_open", at(path, {{"password", kPassword}})), "open");
  auto missing = first.call("vault_load_client", at(path, {{"client", "ravelbloom"}}));
  EXPECT_FALSE(missing.outcome.ok()) << "a client that was never created must not load";
  expect_ok(first.call("vault_create_client", at(path, {{"client", "ravelbloom"}})), "create client");
  expect_ok(first.call("vault_save_store_record",
                       at(path, {{"client", "ravelbloom"}, {"key", "ravelbloom_refresh"}, {"value", token}, {"lifetime", nullptr}})),
            "save record");
  // The second host shares only the file with this one, so the client and its record must have
  // been written by the time this call is answered.
  expect_ok(first.call("vault_save", at(path)), "save vault");

  FakeHost second;  // another process: nothing in memory, same file
  expect_ok(second.call("vault_open", at(path, {{"password", kPassword}})), "reopen");
  expect_ok(second.call("vault_load_client", at(path, {{"client", "ravelbloom"}})), "load client");
  auto read = second.call("vault_get_store_record", at(path, {{"client", "ravelbloom"}, {"key", "ravelbloom_refresh"}}));
  ASSERT_TRUE(read.outcome.ok()) << read.outcome.error();
  EXPECT_EQ(read.outcome.value(), token);

  // Removing answers with the old value. Afterwards both reading and removing again succeed with
  // null, so a missing record is not an error.
  auto removed = second.call("vault_remove_store_record", at(path, {{"client", "ravelbloom"}, {"key", "ravelbloom_refresh"}}));
  ASSERT_TRUE(removed.outcome.ok()) << removed.outcome.error();
  EXPECT_EQ(removed.outcome.value(), token);
  auto after = second.call("vault_get_store_record", at(path, {{"client", "ravelbloom"}, {"key", "ravelbloom_refresh"}}));
  ASSERT_TRUE(after.outcome.ok()) << after.outcome.error();
  EXPECT_TRUE(after.outcome.value().is_null());
  auto again = second.call("vault_remove_store_record", at(path, {{"client", "ravelbloom"}, {"key", "ravelbloom_refresh"}}));
  ASSERT_TRUE(again.outcome.ok()) << again.outcome.error();
  EXPECT_TRUE(again.outcome.value().is_null());

  FakeHost third;
  auto wrong = third.call("vault_open", at(path, {{"password", std::string(64, 'b')}}));
  EXPECT_FALSE(wrong.outcome.ok()) << "another password must not open the vault";
}

TEST(VaultRequests, AnswersComeInCompletionOrderOnTheMainLoop) {
  FakeHost host;
  std::promise<void> release;
  // std::function needs a callable that can be copied; a shared_future can be copied into the
  // lambda, a plain future cannot.
  std::shared_future<void> released = release.get_future().share();
  host.vault = std::make_shared<vault::VaultService>([released](std::string_view password) -> Result<vault::SecretBytes> {
    // Only this password waits, so the test decides when the slow request ends. The other one has
    // to finish meanwhile, which takes a second worker in the pool.
    if (password == "slow-password-slow-password-slow!") released.wait();
    vault::SecretBytes key(SHA256_DIGEST_LENGTH);
    SHA256(reinterpret_cast<const unsigned char*>(password.data()), password.size(), key.data());
    return key;
  });
  const auto main_thread = std::this_thread::get_id();
  auto slow = host.send("vault_open", at((host.dir / "slow").string(), {{"password", "slow-password-slow-password-slow!"}}));
  auto fast = host.send("vault_open", at((host.dir / "fast").string(), {{"password", kPassword}}));
  EXPECT_FALSE(slow->has_value());
  EXPECT_FALSE(fast->has_value()) << "vault work must not run on the calling thread";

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
    // The derivation throws here instead of returning an error. The exception has to end up as an
    // error answer that names the operation, and the test still gets that answer through the loop.
    throw std::runtime_error("derivation exploded");
  });
  auto thrown = host.call("vault_open", at((host.dir / "v").string(), {{"password", kPassword}}));
  ASSERT_FALSE(thrown.outcome.ok());
  EXPECT_NE(thrown.outcome.error().find("vault_open"), std::string::npos) << thrown.outcome.error();

  // The replacement works on a host that is already running, so the vault is looked up for a
  // request and not fixed at construction.
  host.vault = nullptr;
  auto not_ready = host.call("vault_save", at((host.dir / "v").string()));
  ASSERT_FALSE(not_ready.outcome.ok());
  EXPECT_EQ(not_ready.outcome.error(), "The vault service is not ready");
}

}  // namespace
}  // namespace rvb::bridge::testing

namespace rvb::bridge::testing {
namespace {

// The single worker is held by the first task, so the second cannot start before the gate opens.
// stop blocks this thread, which is why another thread opens the gate after 50 milliseconds; stop
// may return only when both tasks have run.
TEST(WorkerPool, StopFinishesQueuedWorkAndRefusesLaterWork) {
  WorkerPool pool(1);
  std::promise<void> gate;
  std::shared_future<void> opened = gate.get_future().share();
  std::atomic<int> done{0};
  pool.submit([opened, &done] {
    opened.wait();
    ++done;
  });
  pool.submit([&done] { ++done; });  // queued behind the blocked one
  std::thread releaser([&gate] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    gate.set_value();
  });
  pool.stop();
  releaser.join();
  EXPECT_EQ(done.load(), 2) << "a queued save must still reach its file";
  // Work submitted after stop is dropped without an exception, and calling stop a second time is
  // allowed. The count therefore stays at 2.
  pool.submit([&done] { ++done; });
  pool.stop();
  EXPECT_EQ(done.load(), 2);
}

}  // namespace
}  // namespace rvb::bridge::testing
