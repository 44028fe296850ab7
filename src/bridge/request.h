#pragma once
// The envelope the injected script posts: {"operation": "<name>", "args": {…}}.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "core/result.h"

namespace rvb::bridge {

struct Request {
  std::string operation;
  nlohmann::json args;  // an object; the operation's schema checks its content
};

// Strict: exactly the two keys, a string name, an object of arguments.
Result<Request> parse_request(std::string_view text);

}  // namespace rvb::bridge
