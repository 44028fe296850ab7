#pragma once
// The pieces the request channel adds to the application at assembly and at
// start-up, so that the real host and test builds of it wire them the same way.

#include <memory>

#include "app/application.h"
#include "core/result.h"

namespace rvb::bridge {

// Registers the request channel (with the link-click handler) and installs the
// host's own command, answered from the platform's credential store.
void add_host_requests(app::Builder& builder);

// For the start-up hook: creates the data folders and registers the vault
// service with its password-to-key function.
Result<void> register_vault_service(app::App& app);

// The host's start-up hook: resolves and creates the two data folders, then
// registers the vault service.
Result<void> startup_hook(app::App& app);

}  // namespace rvb::bridge
