#pragma once
// The request channel as an application service: at initialisation it adds the
// bridge and link-click scripts to the web view and answers the page's requests.

#include <functional>
#include <memory>
#include <string_view>

#include "app/application.h"
#include "vault/vault_service.h"

namespace rvb::bridge {

inline constexpr std::string_view kBridgeServiceName = "bridge";
inline constexpr std::string_view kVaultServiceName = "vault";
// The script-message channel the injected bridge posts on.
inline constexpr std::string_view kMessageChannel = "ravelbloom";

// The vault service as the start-up hook registers it; the bridge finds it by name
// when a vault request arrives.
class VaultAppService : public app::Service {
 public:
  explicit VaultAppService(std::shared_ptr<vault::VaultService> vault) : vault_(std::move(vault)) {}
  std::string_view name() const override { return kVaultServiceName; }
  std::shared_ptr<vault::VaultService> vault() const { return vault_; }

 private:
  std::shared_ptr<vault::VaultService> vault_;
};

// Registered at assembly, before the window exists. `worker_threads` sizes the
// pool that runs vault operations and key derivations; the host's own command
// runs on a thread of its own. `cancel_host_command` is called when the loop
// has ended, to end a command that still waits on the user.
std::shared_ptr<app::Service> make_bridge_service(unsigned worker_threads = 2,
                                                  std::function<void()> cancel_host_command = {});

}  // namespace rvb::bridge
