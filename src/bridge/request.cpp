/*
 * Turns the posted text into a Request, or into an error for the first rule it breaks.
 */
#include "bridge/request.h"

namespace rvb::bridge {

Result<Request> parse_request(std::string_view text) {
  // With exceptions off, malformed text yields a discarded value, so it gets the same error as
  // JSON that is not an object.
  auto doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) return Error{"Invalid host request: expected a JSON object"};
  for (const auto& item : doc.items()) {
    if (item.key() != "operation" && item.key() != "args")
      return Error{"Invalid host request: unexpected key `" + item.key() + "`"};
  }
  const auto op = doc.find("operation");
  if (op == doc.end() || !op->is_string()) return Error{"Invalid host request: `operation` must be a string"};
  const auto args = doc.find("args");
  if (args == doc.end() || !args->is_object()) return Error{"Invalid host request: `args` must be an object"};
  return Request{op->get<std::string>(), std::move(*args)};
}

}  // namespace rvb::bridge
