// The part of the file layer that std::filesystem alone does, the same on every system.

#include "platform/files.h"

#include <string>
#include <system_error>

namespace rvb::platform {

std::vector<std::filesystem::path> list_temporaries(const std::filesystem::path& folder, std::string_view temp_prefix) {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() != temp_prefix.size() + kTemporarySuffixLength || !name.starts_with(temp_prefix)) continue;
    if (entry.is_regular_file(ec)) found.push_back(entry.path());
  }
  return found;
}

}  // namespace rvb::platform
