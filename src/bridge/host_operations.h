#pragma once
// The small synchronous operations: version, folders, paths and the URL opener's scope.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/capability.h"

namespace rvb::bridge {

// The folder enumeration value of the application-data folder.
inline constexpr std::int64_t kAppDataDirectory = 14;

// The host's own application-data folder for directory 14; other folders are not offered.
Outcome resolve_directory(std::int64_t directory, const std::string& app_data_dir);

// Joins the parts with the platform's separator ("/" here, "\\" on Windows),
// without doubling a separator at a seam; empty parts are skipped.
std::string join_paths(const std::vector<std::string>& parts);

// The one vault file the vault operations may touch, in the application-data folder.
inline constexpr std::string_view kVaultFileName = "ravelbloom-auth.stronghold";
inline constexpr std::string_view kVaultOutOfScopeText =
    "The vault can only be kept in the application's data folder";

// Whether `path` names the vault file of `app_data_dir`: its folder is that
// folder (after links, "." and ".." are resolved) and its name is the vault
// file's. A link in the file's place is not followed, so it is refused.
bool vault_path_in_scope(const std::string& path, const std::string& app_data_dir);

}  // namespace rvb::bridge
