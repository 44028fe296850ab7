// The data folders in the user's application-data known folders.

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <system_error>

#include "platform/data_folders.h"
#include "platform/win/wide_text.h"

namespace rvb::platform {
namespace {

// The shell allocates the path string and the caller owns it, so both ways out free it; `name`
// only serves the error text.
Result<std::filesystem::path> known_folder(const KNOWNFOLDERID& id, const char* name) {
  PWSTR path = nullptr;
  const HRESULT hr = SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path);
  if (FAILED(hr) || path == nullptr) {
    // CoTaskMemFree accepts null, so one call covers both a failed lookup and a missing path.
    CoTaskMemFree(path);
    return fail(std::string("cannot resolve the ") + name + " folder: " +
                win::windows_error_text(static_cast<unsigned long>(hr)));
  }
  std::filesystem::path out(path);
  CoTaskMemFree(path);
  return out;
}

}  // namespace

// Both folders must resolve: if either lookup fails, its error is returned and no half-filled
// DataFolders gets out.
Result<DataFolders> resolve_data_folders(const std::string& identifier) {
  auto local = known_folder(FOLDERID_LocalAppData, "local application-data");
  if (!local) return fail(local.error());
  auto roaming = known_folder(FOLDERID_RoamingAppData, "roaming application-data");
  if (!roaming) return fail(roaming.error());
  const std::filesystem::path name(win::widen(identifier));
  return DataFolders{local.value() / name, roaming.value() / name};
}

// Folders inside the profile's application-data folders inherit their
// access list, which is the user's alone.
Result<void> create_private_folder(const std::filesystem::path& folder) {
  std::error_code error;
  // The return value is no test of success: it is false also when the folder already existed, so
  // only `error` is looked at.
  std::filesystem::create_directories(folder, error);
  if (error) return fail(error.message());
  // A failed query gives false too, and is reported with the same "not a directory" text.
  if (!std::filesystem::is_directory(folder, error)) return fail(std::system_category().message(ERROR_DIRECTORY));
  return {};
}

}  // namespace rvb::platform
