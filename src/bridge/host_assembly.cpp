/*
 * Wires the request channel to the application in two stages: at assembly it installs the bridge
 * service and the host's command, and at start-up it registers the vault service once the data
 * folders are known.
 */
#include "bridge/host_assembly.h"

#include "bridge/bridge_service.h"
#include "keyring/host_command.h"
#include "keyring/vault_setup.h"
#include "platform/credential_store.h"

namespace rvb::bridge {

void add_host_requests(app::Builder& builder) {
  std::shared_ptr<keyring::CredentialStore> store = platform::make_credential_store();
  // Both closures own the same store, so cancel_pending reaches the object on which a command may
  // be waiting.
  builder.service(make_bridge_service(2, [store] { store->cancel_pending(); }));
  builder.command_handler([store](std::string_view command, const nlohmann::json& args, app::App&) {
    return keyring::answer_host_command(*store, command, args);
  });
}

Result<void> register_vault_service(app::App& app) {
  const auto& folders = app.data_folders();
  if (!folders) return Error{folders.error()};
  // Creates both folders, then binds the salt to the local one.
  auto vault = keyring::install_vault(folders.value());
  if (!vault) return Error{vault.error()};
  return app.register_service(std::make_shared<VaultAppService>(std::move(vault.value())));
}

Result<void> startup_hook(app::App& app) { return register_vault_service(app); }

}  // namespace rvb::bridge
