/*
 * Settles one page request from whichever thread answers first. The two answer methods and the
 * destructor each claim answered_ before calling deliver, which uses the carrier at once on the
 * main thread or posts it there.
 */
#include "bridge/script_reply.h"

#include <nlohmann/json.hpp>
#include <openssl/crypto.h>

namespace rvb::bridge {

OnceReply::OnceReply(std::unique_ptr<ReplyCarrier> carrier, PostToMain post_to_main)
    : carrier_(std::move(carrier)), post_(std::move(post_to_main)), main_thread_(std::this_thread::get_id()) {}

OnceReply::~OnceReply() {
  if (!answered_.exchange(true)) deliver(false, kNoAnswer);
}

void OnceReply::resolve_json(std::string json_value) {
  if (answered_.exchange(true)) return;
  // answered_ is already claimed here, so going through reject() would return without settling
  // anything.
  if (!nlohmann::json::accept(json_value)) return deliver(false, kInvalidJsonAnswer);
  deliver(true, std::move(json_value));
}

void OnceReply::reject(std::string message) {
  if (answered_.exchange(true)) return;
  deliver(false, std::move(message));
}

namespace {

void deliver_and_wipe(ReplyCarrier& carrier, bool ok, std::string& payload) {
  carrier.deliver(ok, payload);
  OPENSSL_cleanse(payload.data(), payload.size());
}

}  // namespace

void OnceReply::deliver(bool ok, std::string payload) {
  std::unique_ptr<ReplyCarrier> carrier = std::move(carrier_);
  if (!carrier) return OPENSSL_cleanse(payload.data(), payload.size());
  if (std::this_thread::get_id() == main_thread_) return deliver_and_wipe(*carrier, ok, payload);
  // The carrier travels with the task, so it is used and released on the main loop.
  auto shared = std::shared_ptr<ReplyCarrier>(std::move(carrier));
  // std::function needs a copyable callable, hence the shared_ptr; mutable lets the task wipe its
  // own payload.
  post_([shared, ok, payload = std::move(payload)]() mutable { deliver_and_wipe(*shared, ok, payload); });
}

}  // namespace rvb::bridge
