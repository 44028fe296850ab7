/*
 * Works out the per-user base folders from environment variables and appends the identifier. The
 * variables come through a lookup the caller passes in, so the rules can run on made-up values;
 * resolve_data_folders binds them to the real environment. A base that cannot be resolved ends the
 * call with its error, and nothing here touches the disk.
 */
#include "platform/gtk/xdg_folders.h"

#include <cstdlib>

namespace rvb::platform {
namespace gtk {
namespace {

Result<std::filesystem::path> xdg_base(const EnvLookup& env, const char* variable, const char* home_suffix) {
  const char* value = env(variable);
  if (value && *value && std::filesystem::path(value).is_absolute()) return std::filesystem::path(value);
  const char* home = env("HOME");
  if (home && *home && std::filesystem::path(home).is_absolute()) {
    // With HOME=/home/u and XDG_DATA_HOME unset, empty or relative, this gives
    // /home/u/.local/share.
    return std::filesystem::path(home) / home_suffix;
  }
  return fail(std::string("cannot resolve ") + variable + ": HOME is not set");
}

}  // namespace

Result<DataFolders> resolve_xdg_folders(const std::string& identifier, const EnvLookup& env) {
  auto data = xdg_base(env, "XDG_DATA_HOME", ".local/share");
  if (!data) return fail(data.error());
  auto state = xdg_base(env, "XDG_STATE_HOME", ".local/state");
  if (!state) return fail(state.error());
  return DataFolders{state.value() / identifier, data.value() / identifier};
}

Result<std::filesystem::path> resolve_xdg_cache(const std::string& identifier, const EnvLookup& env) {
  auto cache = xdg_base(env, "XDG_CACHE_HOME", ".cache");
  if (!cache) return fail(cache.error());
  return cache.value() / identifier;
}

}  // namespace gtk

Result<DataFolders> resolve_data_folders(const std::string& identifier) {
  return gtk::resolve_xdg_folders(identifier, [](const char* name) { return std::getenv(name); });
}

}  // namespace rvb::platform
