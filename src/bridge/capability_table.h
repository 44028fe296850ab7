#pragma once
// The capability `ravelbloom-desktop` ("Ravelbloom desktop user app") of the
// window `main`: the operations the UI calls and nothing else.

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/capability.h"
#include "bridge/worker_pool.h"
#include "core/result.h"

namespace vault {
class VaultService;
}

namespace rvb::bridge {

inline constexpr std::string_view kCapabilityIdentifier = "ravelbloom-desktop";
inline constexpr std::string_view kCapabilityDescription = "Ravelbloom desktop user app";

// What the operations need from the rest of the host. All members but the
// pools and host_command are called on the main loop.
struct HostPorts {
  std::string version;
  std::function<std::string()> app_data_dir;
  std::function<Result<void>(std::string_view uri)> open_uri;
  // Null until the start-up hook has registered the vault service.
  std::function<std::shared_ptr<vault::VaultService>()> vault;
  // The host's own command; nullopt when it does not answer the name. Runs on
  // command_pool when there is one: the credential store may wait on the user
  // (an unlock prompt), and the window must keep painting meanwhile.
  std::function<std::optional<Outcome>(std::string_view command, const nlohmann::json& args)> host_command;
  WorkerPool* pool = nullptr;
  // One thread, so that two calls of the command never interleave.
  WorkerPool* command_pool = nullptr;
  MainLoop* loop = nullptr;
};

Capability make_capability(HostPorts ports);

}  // namespace rvb::bridge
