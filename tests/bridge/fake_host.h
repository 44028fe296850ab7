#pragma once
// A headless stand-in for the host around the request channel: a main loop the
// test thread drains, a recording URL launcher, and a vault with a fast key.

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bridge/capability_table.h"
#include "bridge/dispatcher.h"
#include "bridge/worker_pool.h"
#include "vault/vault_service.h"

namespace rvb::bridge::testing {

// Tasks posted from any thread run on the test thread when it drains the loop.
class FakeMainLoop : public MainLoop {
 public:
  void post(std::function<void()> task) override;
  // Runs posted tasks until `done` holds; false after `timeout` without it.
  bool run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(20));

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
};

// One answer as the page would see it, and the thread it was delivered on.
struct Answer {
  Outcome outcome = Error{"unanswered"};
  std::thread::id thread;
};

inline const Sender kUiSender{"ravelbloom-ui://app/index.html", true};

// A vault service whose key is a cheap function of the password, so that a wrong
// password gives another key without the cost of the real derivation.
std::shared_ptr<vault::VaultService> fast_vault();

class FakeHost {
 public:
  FakeHost();
  ~FakeHost();

  // Sends one request and returns the slot its answer will land in.
  std::shared_ptr<std::optional<Answer>> send(const std::string& operation, nlohmann::json args,
                                              const Sender& sender = kUiSender);
  // Sends one request and waits for its answer.
  Answer call(const std::string& operation, nlohmann::json args = nlohmann::json::object(),
              const Sender& sender = kUiSender);

  FakeMainLoop loop;
  std::vector<std::string> opened_urls;
  std::optional<std::string> launcher_error;
  std::vector<nlohmann::json> command_calls;
  std::shared_ptr<vault::VaultService> vault = fast_vault();
  std::filesystem::path dir;
  // The application-data folder the host reports (made by the constructor);
  // the vault operations act only on the vault file in it.
  std::filesystem::path data_dir;
  std::string vault_path() const { return (data_dir / "ravelbloom-auth.stronghold").string(); }

 private:
  std::unique_ptr<WorkerPool> pool_;
  std::unique_ptr<Dispatcher> dispatcher_;
};

}  // namespace rvb::bridge::testing
