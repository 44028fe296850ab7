#pragma once
// The host's two data folders on Linux. Roaming (the vault file): the XDG data
// home, like the Windows roaming application data. Local (the salt file): the
// XDG state home, the per-machine state that persists across runs; never the
// cache home, whose contents may be cleared and would take the vault's key
// with them.

#include <filesystem>
#include <functional>
#include <string>

#include "app/application.h"
#include "core/result.h"

namespace rvb::app {

using EnvLookup = std::function<const char*(const char*)>;

// $XDG_DATA_HOME (default ~/.local/share) and $XDG_STATE_HOME (default
// ~/.local/state), each followed by the identifier. Relative XDG values are
// ignored, as the XDG rules require; fails when neither they nor $HOME give an
// absolute folder.
Result<DataFolders> resolve_data_folders(const std::string& identifier, const EnvLookup& env);

// Creates the local folder, then the roaming folder, with missing parents,
// all with mode 0700 whatever the umask (they hold the vault and its salt);
// fails with the operating system's error text.
Result<void> create_data_folders(const DataFolders& folders);

}  // namespace rvb::app
