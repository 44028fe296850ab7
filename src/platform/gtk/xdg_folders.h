#pragma once
// The host's two data folders on Linux. Roaming (the vault file): the XDG data
// home, like the Windows roaming application data. Local (the salt file): the
// XDG state home, the per-machine state that persists across runs; never the
// cache home, whose contents may be cleared and would take the vault's key
// with them.

#include <functional>
#include <string>

#include "platform/data_folders.h"

namespace rvb::platform::gtk {

using EnvLookup = std::function<const char*(const char*)>;

// $XDG_DATA_HOME (default ~/.local/share) and $XDG_STATE_HOME (default
// ~/.local/state), each followed by the identifier. Relative XDG values are
// ignored, as the XDG rules require; fails when neither they nor $HOME give an
// absolute folder.
Result<DataFolders> resolve_xdg_folders(const std::string& identifier, const EnvLookup& env);

// $XDG_CACHE_HOME (default ~/.cache) followed by the identifier: the web
// view's caches, which may be cleared.
Result<std::filesystem::path> resolve_xdg_cache(const std::string& identifier, const EnvLookup& env);

}  // namespace rvb::platform::gtk
