#include "bridge/dispatcher.h"

#include <algorithm>
#include <cctype>
#include <exception>

namespace rvb::bridge {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

bool valid_scheme(std::string_view scheme) {
  if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme[0]))) return false;
  return std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '+' || c == '-' || c == '.';
  });
}

}  // namespace

std::string origin_of(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || !valid_scheme(url.substr(0, colon))) return {};
  if (url.substr(colon + 1, 2) != "//") return {};
  const auto rest = url.substr(colon + 3);
  const auto authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.empty()) return {};
  return lower(url.substr(0, colon)) + "://" + lower(authority);
}

bool sender_allowed(const Sender& sender) {
  return sender.main_frame_of_main_window && origin_of(sender.frame_uri) == kUiOrigin;
}

std::string not_allowed_text(std::string_view operation) {
  return "Command " + std::string(operation) + " not allowed by ACL";
}

std::string not_found_text(std::string_view operation) {
  return "Command " + std::string(operation) + " not found";
}

void Dispatcher::dispatch(const Sender& sender, const std::string& operation, nlohmann::json args,
                          Reply reply) const {
  // A foreign sender learns nothing about which names exist.
  if (!sender_allowed(sender)) return reply(Error{not_allowed_text(operation)});
  const Operation* op = capability_.find(operation);
  if (op == nullptr) return reply(Error{not_found_text(operation)});
  if (op->access == Access::not_granted) return reply(Error{not_allowed_text(operation)});
  if (auto problem = check_arguments(operation, op->args, args)) return reply(Error{*problem});
  try {
    op->handler(Args(std::move(args)), reply);
  } catch (const std::exception& e) {
    // Handlers answer their own expected failures; this only keeps a bug from ending the process.
    reply(Error{"Command " + operation + " failed: " + e.what()});
  }
}

}  // namespace rvb::bridge
