/*
 * Checks a request's JSON arguments against a command's schema, then gives typed access to them.
 * check_arguments returns the first problem as text, using type_problem for each value that is
 * present. The Args accessors convert without checking again, so they depend on that check having
 * passed with the same schema. Secrets can be overwritten in place through wipe_string once they
 * have been used.
 */
#include "bridge/arguments.h"

#include <algorithm>
#include <cstdint>

#include <openssl/crypto.h>

namespace rvb::bridge {
namespace {

using nlohmann::json;

bool is_byte(const json& v) {
  // The parser stores non-negative integers as unsigned and negative ones as signed, hence two
  // branches. A float such as 5.0 matches neither and is refused.
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= 255;
  if (v.is_number_integer()) {
    const auto n = v.get<std::int64_t>();
    return n >= 0 && n <= 255;
  }
  return false;
}

// Why a value does not fit its type, or nothing when it fits.
std::optional<std::string> type_problem(ArgType type, const json& v) {
  switch (type) {
    case ArgType::string:
      if (!v.is_string()) return "expected a string";
      return std::nullopt;
    case ArgType::path: {
      if (!v.is_string()) return "expected a string";
      const auto& s = v.get_ref<const std::string&>();
      if (s.empty()) return "expected a non-empty path";
      if (s.find('\0') != std::string::npos) return "a path cannot contain a NUL character";
      return std::nullopt;
    }
    case ArgType::integer:
      if (!v.is_number_integer()) return "expected an integer";
      // Args::integer reads a signed 64-bit value; without this limit 9223372036854775808 would
      // pass as an integer and come out negative.
      if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
        return "integer out of range";
      return std::nullopt;
    case ArgType::string_list:
      // all_of is true for an empty array, so [] passes here and for bytes.
      if (!v.is_array() || !std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_string(); }))
        return "expected an array of strings";
      return std::nullopt;
    case ArgType::bytes:
      if (!v.is_array() || !std::all_of(v.begin(), v.end(), is_byte))
        return "expected an array of byte values (integers 0 to 255)";
      return std::nullopt;
    case ArgType::unsupported:
      if (!v.is_null()) return "this option is not supported and must be left out";
      return std::nullopt;
  }
  return "unknown argument type";
}

std::string invalid(std::string_view command, std::string_view arg, std::string_view why) {
  return "invalid args `" + std::string(arg) + "` for command `" + std::string(command) + "`: " + std::string(why);
}

}  // namespace

std::optional<std::string> check_arguments(std::string_view command, std::span<const ArgSpec> schema,
                                           const json& args) {
  if (!args.is_object()) return "invalid args for command `" + std::string(command) + "`: expected an object of named arguments";
  // Unknown names are reported first, so a misspelt optional argument gives an error instead of
  // being silently ignored.
  for (const auto& item : args.items()) {
    const std::string& key = item.key();
    const bool known = std::any_of(schema.begin(), schema.end(), [&](const ArgSpec& s) { return s.name == key; });
    if (!known) return invalid(command, key, "unexpected argument");
  }
  for (const ArgSpec& arg : schema) {
    const auto it = args.find(std::string(arg.name));
    // Null stands for "left out" only when the argument is optional. A null for a required string
    // goes on to type_problem and fails with "expected a string".
    const bool absent = it == args.end() || (it->is_null() && arg.presence == Presence::optional);
    if (absent) {
      if (arg.presence == Presence::required) return invalid(command, arg.name, "missing required key");
      continue;
    }
    if (auto why = type_problem(arg.type, *it)) return invalid(command, arg.name, *why);
  }
  return std::nullopt;
}

// Throws when the key is missing, so a handler must ask has() before it reads an optional
// argument.
const json& Args::at(std::string_view name) const { return object_.at(std::string(name)); }

void Args::wipe_string(std::string_view name) {
  const auto it = object_.find(std::string(name));
  if (it == object_.end() || !it->is_string()) return;
  auto& s = it->get_ref<std::string&>();
  // Overwrite before clear(): clear() only resets the length and would leave the secret's
  // characters in the buffer. The key itself stays, so has() still returns true afterwards.
  OPENSSL_cleanse(s.data(), s.size());
  s.clear();
}

bool Args::has(std::string_view name) const {
  const auto it = object_.find(std::string(name));
  // An explicit null counts as absent, as it does for optional arguments in check_arguments.
  return it != object_.end() && !it->is_null();
}

// Refers into the stored object, not to a copy: wipe_string on the same name empties what the
// caller holds, and the reference must not outlive this Args.
const std::string& Args::string(std::string_view name) const { return at(name).get_ref<const std::string&>(); }

std::int64_t Args::integer(std::string_view name) const { return at(name).get<std::int64_t>(); }

std::vector<std::string> Args::string_list(std::string_view name) const {
  return at(name).get<std::vector<std::string>>();
}

std::vector<std::uint8_t> Args::bytes(std::string_view name) const {
  const json& array = at(name);
  std::vector<std::uint8_t> out;
  out.reserve(array.size());
  // The cast loses nothing because is_byte has already limited each element to 0 to 255.
  for (const json& e : array) out.push_back(static_cast<std::uint8_t>(e.get<std::uint64_t>()));
  return out;
}

}  // namespace rvb::bridge
