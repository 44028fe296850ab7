#pragma once
// The host's two data folders, each the application identifier inside a
// per-user base folder. Roaming holds the vault file, local the salt file.
// Windows: the roaming and local application-data known folders; Linux: the
// XDG data and state homes (platform/gtk/xdg_folders.h says why).

#include <filesystem>
#include <string>

#include "core/result.h"

namespace rvb::platform {

struct DataFolders {
  std::filesystem::path local;    // holds the salt file
  std::filesystem::path roaming;  // holds the vault file
};

// Fails when either base folder cannot be resolved.
Result<DataFolders> resolve_data_folders(const std::string& identifier);

// Creates the folder with missing parents, for this user alone; fails with
// the operating system's error text.
Result<void> create_private_folder(const std::filesystem::path& folder);

}  // namespace rvb::platform
