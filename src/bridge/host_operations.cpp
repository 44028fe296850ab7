/*
 * Answers folder and path requests and checks whether a path is the vault file. The check creates
 * nothing and treats a failed folder lookup as out of scope.
 */
#include "bridge/host_operations.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/path_style.h"

namespace rvb::bridge {

Outcome resolve_directory(std::int64_t directory, const std::string& app_data_dir) {
  if (directory != kAppDataDirectory) return Error{"Unsupported directory " + std::to_string(directory)};
  if (app_data_dir.empty()) return Error{"The application-data folder is unknown"};
  return nlohmann::json(app_data_dir);
}

std::string join_paths(const std::vector<std::string>& parts) {
  return platform::join_paths(parts, platform::native_path_style());
}

bool vault_path_in_scope(const std::string& path, const std::string& app_data_dir) {
  namespace fs = std::filesystem;
  if (app_data_dir.empty()) return false;
  const fs::path given(path);
  if (!given.is_absolute() || given.filename() != fs::path(kVaultFileName)) return false;
  std::error_code error;
  // Only the parent is resolved, so a link in the file's own place stays visible to the check
  // below. With x a plain folder, "/data/x/.." resolves to "/data".
  const fs::path folder = fs::weakly_canonical(given.parent_path(), error);
  if (error) return false;
  const fs::path expected = fs::weakly_canonical(fs::path(app_data_dir), error);
  if (error || folder != expected) return false;
  // Whatever sits in the file's place must be a plain file (or nothing yet).
  const auto status = fs::symlink_status(folder / kVaultFileName, error);
  // A vault that does not exist yet can set error too, and must still pass.
  if (error && error != std::errc::no_such_file_or_directory) return false;
  return status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular;
}

}  // namespace rvb::bridge
