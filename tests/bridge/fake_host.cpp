/*
 * Connects a real dispatcher, worker pool and vault service to ports that record calls or give
 * fixed answers. A request enters through send; its answer fills a shared slot, either during
 * dispatch or when the test thread drains the loop, which call does until the slot is full.
 */
#include "fake_host.h"

#include <openssl/sha.h>

#include <atomic>
#include <random>

namespace rvb::bridge::testing {

void FakeMainLoop::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_all();
}

bool FakeMainLoop::run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The condition is tested before each task, so once it holds the remaining tasks stay queued for
  // a later run.
  while (!done()) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      // False means the deadline passed with the queue still empty.
      if (!wake_.wait_until(lock, deadline, [this] { return !tasks_.empty(); })) return false;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // Runs with the mutex released, because a task may itself post to this loop and would
    // otherwise deadlock.
    task();
  }
  return true;
}

std::shared_ptr<vault::VaultService> fast_vault() {
  return std::make_shared<vault::VaultService>([](std::string_view password) -> Result<vault::SecretBytes> {
    // SHA-256 gives 32 bytes, the length a vault key must have.
    vault::SecretBytes key(SHA256_DIGEST_LENGTH);
    SHA256(reinterpret_cast<const unsigned char*>(password.data()), password.size(), key.data());
    return key;
  });
}

namespace {

std::filesystem::path fresh_dir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  // The random number separates test processes, the counter separates hosts within one process.
  auto dir = std::filesystem::temp_directory_path() /
             ("rvb-bridge-" + std::to_string(rd()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace

FakeHost::FakeHost()
    : dir(fresh_dir()), data_dir(dir / "example.ravelbloom.desktop"), pool_(std::make_unique<WorkerPool>(2)) {
  std::filesystem::create_directories(data_dir);
  HostPorts ports;
  ports.version = "4.0.0";
  ports.app_data_dir = [this] { return data_dir.string(); };
  ports.open_uri = [this](std::string_view uri) -> Result<void> {
    // Returns before recording, so a failed launch leaves opened_urls unchanged.
    if (launcher_error) return Error{*launcher_error};
    opened_urls.emplace_back(uri);
    return {};
  };
  // Reads the member on each call, so a test can replace the vault after construction.
  ports.vault = [this] { return vault; };
  ports.host_command = [this](std::string_view command, const nlohmann::json& args) -> std::optional<Outcome> {
    if (command != "get_or_create_stronghold_password") return std::nullopt;
    command_calls.push_back(args);
    return Outcome(nlohmann::json("stored-password"));
  };
  ports.pool = pool_.get();
  ports.loop = &loop;
  dispatcher_ = std::make_unique<Dispatcher>(make_capability(std::move(ports)));
}

FakeHost::~FakeHost() {
  pool_.reset();  // joins; answers still queued on the loop are dropped with it
  // With an error code remove_all reports failure without throwing, which a destructor must not
  // do.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

std::shared_ptr<std::optional<Answer>> FakeHost::send(const std::string& operation, nlohmann::json args,
                                                      const Sender& sender) {
  // Shared with the callback, so an answer that arrives after the caller gave up still has a valid
  // place to go.
  auto slot = std::make_shared<std::optional<Answer>>();
  dispatcher_->dispatch(sender, operation, std::move(args),
                        [slot](Outcome outcome) { *slot = Answer{std::move(outcome), std::this_thread::get_id()}; });
  return slot;
}

Answer FakeHost::call(const std::string& operation, nlohmann::json args, const Sender& sender) {
  auto slot = send(operation, std::move(args), sender);
  // On timeout the slot is still empty and must not be dereferenced; an error answer is returned
  // instead.
  if (!loop.run_until([&] { return slot->has_value(); })) return Answer{Error{"timed out"}, {}};
  return **slot;
}

}  // namespace rvb::bridge::testing
