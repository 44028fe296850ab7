/*
 * Unpacks the arguments, calls the matching VaultService method and turns its Result into the
 * page's answer. Two helpers fix the form of that answer: one for calls that yield no value, one
 * for calls that yield a record.
 */
#include "bridge/vault_operations.h"

#include <optional>

namespace rvb::bridge {
namespace {

Outcome nothing(const Result<void>& r) {
  if (!r) return Error{r.error()};
  return nlohmann::json(nullptr);
}

// Bytes travel as arrays of numbers; an absent record is null.
Outcome bytes_or_null(const Result<std::optional<vault::Bytes>>& r) {
  // Three cases stay distinct: a failure gives an error, an absent record gives null, and a record
  // of no bytes gives []. Bytes 1 and 255 give [1,255].
  if (!r) return Error{r.error()};
  if (!r.value()) return nlohmann::json(nullptr);
  return nlohmann::json(*r.value());
}

}  // namespace

Outcome vault_open(vault::VaultService& vault, Args& args) {
  auto result = vault.open(args.string("snapshotPath"), args.string("password"));
  // The result is held first so that the password is wiped after a failed open as well as after a
  // successful one.
  args.wipe_string("password");
  return nothing(result);
}

Outcome vault_create_client(vault::VaultService& vault, Args& args) {
  return nothing(vault.create_client(args.string("snapshotPath"), args.string("client")));
}

Outcome vault_load_client(vault::VaultService& vault, Args& args) {
  return nothing(vault.load_client(args.string("snapshotPath"), args.string("client")));
}

Outcome vault_get_store_record(vault::VaultService& vault, Args& args) {
  return bytes_or_null(vault.get_record(args.string("snapshotPath"), args.string("client"), args.string("key")));
}

Outcome vault_save_store_record(vault::VaultService& vault, Args& args) {
  return nothing(vault.save_record(args.string("snapshotPath"), args.string("client"), args.string("key"),
                                   args.bytes("value")));
}

Outcome vault_remove_store_record(vault::VaultService& vault, Args& args) {
  return bytes_or_null(
      vault.remove_record(args.string("snapshotPath"), args.string("client"), args.string("key")));
}

Outcome vault_save(vault::VaultService& vault, Args& args) { return nothing(vault.save(args.string("snapshotPath"))); }

}  // namespace rvb::bridge
