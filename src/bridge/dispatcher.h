#pragma once
// Authorises and routes one host request: who sent it, whether the capability
// grants it, whether its arguments fit, and then the handler.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "bridge/capability.h"
#include "core/origin.h"

namespace rvb::bridge {

using rvb::kUiOrigin;
using rvb::origin_of;
inline constexpr std::string_view kMainWindow = "main";

// Where a request came from, as the platform (not the page) reports it.
struct Sender {
  std::string frame_uri;
  bool main_frame_of_main_window = false;
};

// Only the top document of the window `main`, served from the UI's own origin, may call.
bool sender_allowed(const Sender& sender);

std::string not_allowed_text(std::string_view operation);
std::string not_found_text(std::string_view operation);

class Dispatcher {
 public:
  explicit Dispatcher(Capability capability) : capability_(std::move(capability)) {}

  // Answers every request exactly once through `reply`; a refusal or an argument
  // error is answered at once, before any handler runs.
  void dispatch(const Sender& sender, const std::string& operation, nlohmann::json args, Reply reply) const;

  const Capability& capability() const { return capability_; }

 private:
  Capability capability_;
};

}  // namespace rvb::bridge
