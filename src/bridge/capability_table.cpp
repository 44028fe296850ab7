/*
 * Builds the list of operations the page can call and binds each granted one to code that answers
 * it. The dispatcher looks a row up by name, checks the arguments against that row's schema and
 * then calls its handler. Small operations reply at once on the calling thread, vault operations
 * go to the worker pool, and the host's own command goes to a separate command pool when there is
 * one. All handlers that need the host share one immutable set of ports, whose pools and loop are
 * raw pointers and so must outlive the handlers.
 */
#include "bridge/capability_table.h"

#include <memory>
#include <utility>

#include <openssl/crypto.h>

#include "bridge/dispatcher.h"
#include "bridge/host_operations.h"
#include "bridge/outside_urls.h"
#include "bridge/vault_operations.h"
#include "vault/vault_service.h"

namespace rvb::bridge {
namespace {

using VaultJob = Outcome (*)(vault::VaultService&, Args&);

// Vault work (file I/O, key derivation) never runs on the main loop. Each
// operation acts only on the vault file of the data folder; another path is
// refused before anything is read, renamed or written.
Handler on_worker(std::shared_ptr<const HostPorts> ports, std::string name, VaultJob job) {
  // The service is looked up per request, not when the table is built, because it may be
  // registered later. The job's own shared pointer then keeps it alive until the work ends.
  return [ports, name = std::move(name), job](Args args, Reply reply) {
    std::shared_ptr<vault::VaultService> service = ports->vault ? ports->vault() : nullptr;
    if (!service) return reply(Error{"The vault service is not ready"});
    // The data folder is resolved in the capture, so that port is called here on the main loop and
    // the worker sees only the finished string. The closure is mutable because the job takes the
    // arguments by non-const reference and may wipe them.
    run_off_main(*ports->pool, *ports->loop, name,
                 [service, job, data_dir = ports->app_data_dir(), args = std::move(args)]() mutable -> Outcome {
                   if (!vault_path_in_scope(args.string("snapshotPath"), data_dir)) {
                     args.wipe_string("password");
                     return Error{std::string(kVaultOutOfScopeText)};
                   }
                   return job(*service, args);
                 },
                 std::move(reply));
  };
}

// `call` must be an object holding a string `generatedPassword`, as `host_command` builds it. The
// password is overwritten in place once the command returns, before the answer is examined, so an
// unanswered name wipes it too.
Outcome answer_command(const HostPorts& ports, const std::string& name, nlohmann::json& call) {
  auto answer = ports.host_command ? ports.host_command(name, call) : std::nullopt;
  auto& offered = call["generatedPassword"].get_ref<std::string&>();
  OPENSSL_cleanse(offered.data(), offered.size());
  if (!answer) return Error{not_found_text(name)};
  return std::move(*answer);
}

Handler host_command(std::shared_ptr<const HostPorts> ports, std::string name) {
  return [ports, name = std::move(name)](Args args, Reply reply) {
    // Copies of the task closure share this one object, so the wipe in `answer_command` reaches
    // the text they all refer to. The request's own string can be cleared as soon as it has been
    // copied here.
    auto call = std::make_shared<nlohmann::json>(nlohmann::json{{"generatedPassword", args.string("generatedPassword")}});
    args.wipe_string("generatedPassword");
    // Without a command pool or loop the command runs right here, and the caller blocks until it
    // has answered.
    if (!ports->command_pool || !ports->loop) return reply(answer_command(*ports, name, *call));
    run_off_main(*ports->command_pool, *ports->loop, name,
                 [ports, name, call] { return answer_command(*ports, name, *call); }, std::move(reply));
  };
}

// Each row built with `on_worker` needs this argument, since the scope check reads `snapshotPath`
// before the job runs.
const ArgSpec kPath{"snapshotPath", ArgType::path};
const ArgSpec kClient{"client", ArgType::string};
const ArgSpec kKey{"key", ArgType::string};

}  // namespace

Capability make_capability(HostPorts host) {
  auto ports = std::make_shared<const HostPorts>(std::move(host));
  // Rows marked not granted carry an empty handler, which is never called because the dispatcher
  // refuses them first. So `vault_close` yields "Command vault_close not allowed by ACL", while a
  // name without a row, say `vault_x`, yields "Command vault_x not found".
  std::vector<Operation> table{
      // The host's own command is allowed for the window without a grant.
      {"get_or_create_stronghold_password", {{"generatedPassword", ArgType::string}}, Access::host_command,
       host_command(ports, "get_or_create_stronghold_password")},

      {"app_version", {}, Access::granted,
       [ports](Args, Reply reply) { reply(nlohmann::json(ports->version)); }},
      {"path_resolve_directory", {{"directory", ArgType::integer}}, Access::granted,
       [ports](Args args, Reply reply) { reply(resolve_directory(args.integer("directory"), ports->app_data_dir())); }},
      {"path_join", {{"paths", ArgType::string_list}}, Access::granted,
       [](Args args, Reply reply) { reply(nlohmann::json(join_paths(args.string_list("paths")))); }},
      {"opener_open_url", {{"url", ArgType::string}, {"with", ArgType::unsupported, Presence::optional}},
       Access::granted,
       [ports](Args args, Reply reply) {
         // Only the address returned by `url_for_opener` is opened, not the raw argument; a
         // refusal there ends the request before the host is asked.
         auto url = url_for_opener(args.string("url"));
         if (!url) return reply(Error{url.error()});
         auto opened = ports->open_uri(url.value());
         if (!opened) return reply(Error{opened.error()});
         // Opening a link produces no value, so success is reported as JSON null.
         reply(nlohmann::json(nullptr));
       }},

      {"vault_open", {kPath, {"password", ArgType::string}}, Access::granted,
       on_worker(ports, "vault_open", vault_open)},
      {"vault_create_client", {kPath, kClient}, Access::granted,
       on_worker(ports, "vault_create_client", vault_create_client)},
      {"vault_load_client", {kPath, kClient}, Access::granted,
       on_worker(ports, "vault_load_client", vault_load_client)},
      {"vault_get_store_record", {kPath, kClient, kKey}, Access::granted,
       on_worker(ports, "vault_get_store_record", vault_get_store_record)},
      {"vault_save_store_record",
       {kPath, kClient, kKey, {"value", ArgType::bytes}, {"lifetime", ArgType::unsupported, Presence::optional}},
       Access::granted, on_worker(ports, "vault_save_store_record", vault_save_store_record)},
      {"vault_remove_store_record", {kPath, kClient, kKey}, Access::granted,
       on_worker(ports, "vault_remove_store_record", vault_remove_store_record)},
      {"vault_save", {kPath}, Access::granted, on_worker(ports, "vault_save", vault_save)},

      // The vault family also knows closing a vault and removing a secret; the
      // window is never granted either, so they are refused rather than unknown.
      {"vault_close", {kPath}, Access::not_granted, {}},
      {"vault_remove_secret", {kPath, kClient, {"location", ArgType::string}}, Access::not_granted, {}},
  };
  return Capability(std::move(table));
}

}  // namespace rvb::bridge
