#pragma once
// Named arguments of a host request, checked against the operation's schema
// before any handler sees them.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rvb::bridge {

enum class ArgType {
  string,       // any JSON string
  path,         // a non-empty string without NUL characters
  integer,      // a JSON integer (no fraction, no text)
  string_list,  // an array of strings
  bytes,        // an array of integers 0..255
  unsupported,  // an option we do not offer: must be absent or null
};

enum class Presence { required, optional };

struct ArgSpec {
  std::string_view name;
  ArgType type;
  Presence presence = Presence::required;
};

// A request's arguments after they passed the schema; accessors trust that check.
class Args {
 public:
  explicit Args(nlohmann::json object) : object_(std::move(object)) {}

  bool has(std::string_view name) const;
  const std::string& string(std::string_view name) const;
  std::int64_t integer(std::string_view name) const;
  std::vector<std::string> string_list(std::string_view name) const;
  std::vector<std::uint8_t> bytes(std::string_view name) const;

  // Clears a string argument that held a secret, once the handler has used it.
  void wipe_string(std::string_view name);

 private:
  const nlohmann::json& at(std::string_view name) const;
  nlohmann::json object_;
};

// Checks `args` against `schema`: an object whose keys are all in the schema, with
// every required key present and every value of the right type. Returns the error
// text naming the argument and the command, or nothing when the arguments pass.
std::optional<std::string> check_arguments(std::string_view command, std::span<const ArgSpec> schema,
                                           const nlohmann::json& args);

}  // namespace rvb::bridge
