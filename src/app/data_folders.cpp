/*
 * Works out the two data folders from environment values, read through a lookup function the
 * caller passes in, and creates them in a separate step, so resolving alone touches no disk.
 */
#include "app/data_folders.h"

#include "vault/atomic_file.h"

namespace rvb::app {
namespace {

// An unset, empty or relative value falls through to HOME, which is held to the same test. With
// the variable unset and HOME=/home/user, the suffix .local/share gives /home/user/.local/share.
Result<std::filesystem::path> xdg_base(const EnvLookup& env, const char* variable, const char* home_suffix) {
  const char* value = env(variable);
  if (value && *value && std::filesystem::path(value).is_absolute()) return std::filesystem::path(value);
  const char* home = env("HOME");
  if (home && *home && std::filesystem::path(home).is_absolute()) {
    return std::filesystem::path(home) / home_suffix;
  }
  return fail(std::string("cannot resolve ") + variable + ": HOME is not set");
}

}  // namespace

Result<DataFolders> resolve_data_folders(const std::string& identifier, const EnvLookup& env) {
  auto data = xdg_base(env, "XDG_DATA_HOME", ".local/share");
  if (!data) return fail(data.error());
  auto state = xdg_base(env, "XDG_STATE_HOME", ".local/state");
  if (!state) return fail(state.error());
  return DataFolders{data.value() / identifier, state.value() / identifier};
}

Result<void> create_data_folders(const DataFolders& folders) {
  // The first failure ends the loop, so a folder created before it stays.
  for (const auto* folder : {&folders.local, &folders.roaming}) {
    if (auto created = vault::create_private_folders(*folder); !created) return fail(created.error());
  }
  return {};
}

}  // namespace rvb::app
