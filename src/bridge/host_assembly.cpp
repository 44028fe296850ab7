#include "bridge/host_assembly.h"

#include <cstdlib>

#include "app/data_folders.h"

#include "bridge/bridge_service.h"
#include "keyring/host_command.h"
#include "keyring/platform_store.h"
#include "keyring/vault_setup.h"

namespace rvb::bridge {

void add_host_requests(app::Builder& builder) {
  std::shared_ptr<keyring::CredentialStore> store = keyring::make_platform_credential_store();
  builder.service(make_bridge_service(2, [store] { store->cancel_pending(); }));
  builder.command_handler([store](std::string_view command, const nlohmann::json& args, app::App&) {
    return keyring::answer_host_command(*store, command, args);
  });
}

Result<void> register_vault_service(app::App& app) {
  const app::DataFolders folders = app.data_folders();
  if (folders.local.empty() || folders.roaming.empty()) return Error{"the application-data folders are unknown"};
  auto vault = keyring::install_vault(keyring::DataFolders{folders.local, folders.roaming});
  if (!vault) return Error{vault.error()};
  return app.register_service(std::make_shared<VaultAppService>(std::move(vault.value())));
}

Result<void> startup_hook(app::App& app) {
  auto folders = app::resolve_data_folders(app.context().identifier, [](const char* name) { return std::getenv(name); });
  if (!folders) return Error{folders.error()};
  auto created = app::create_data_folders(folders.value());
  if (!created) return created;
  return register_vault_service(app);
}

}  // namespace rvb::bridge
