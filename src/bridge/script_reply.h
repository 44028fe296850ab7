#pragma once
// The reply rules every backend's script channel follows, kept here so that a
// backend only carries messages: the first answer wins and later ones are
// ignored; a reply dropped without an answer rejects with "no answer", so no
// request of the page stays pending forever; and the answer reaches the
// backend on the main loop thread whichever thread gave it.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/window_host.h"

namespace rvb::bridge {

// What a backend gives for one message: settles the page's promise. Called at
// most once, and only on the main loop thread, where it is also destroyed
// after an answer was delivered.
class ReplyCarrier {
 public:
  virtual ~ReplyCarrier() = default;
  // ok: `payload` is one JSON value as text; otherwise the error message. The
  // payload is overwritten after the call (it may hold the vault password), so
  // a carrier that keeps it copies it.
  virtual void deliver(bool ok, const std::string& payload) = 0;
};

using PostToMain = std::function<void(std::function<void()>)>;

inline constexpr const char* kNoAnswer = "no answer";
inline constexpr const char* kInvalidJsonAnswer = "the host answered with invalid JSON";

class OnceReply final : public platform::ScriptReply {
 public:
  // Must be created on the main loop thread (the one a backend's message
  // callback runs on).
  OnceReply(std::unique_ptr<ReplyCarrier> carrier, PostToMain post_to_main);
  ~OnceReply() override;

  void resolve_json(std::string json_value) override;
  void reject(std::string message) override;

 private:
  void deliver(bool ok, std::string payload);

  std::unique_ptr<ReplyCarrier> carrier_;
  PostToMain post_;
  std::thread::id main_thread_;
  std::atomic<bool> answered_{false};
};

}  // namespace rvb::bridge
