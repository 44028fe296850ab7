#include "bridge/dispatcher.h"

#include <exception>

namespace rvb::bridge {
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
