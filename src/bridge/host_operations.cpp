/*
 * Answers directory requests, joins paths and decides which URLs may be opened, without keeping
 * any state.
 */
#include "bridge/host_operations.h"

#include <algorithm>
#include <array>
#include <cctype>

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

bool url_in_opener_scope(std::string_view url) {
  // The unsigned parameter matters: UTF-8 bytes from 0x80 up would be negative as signed char and
  // would wrongly count as <= 0x20.
  const bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
  if (!clean) return false;
  const auto colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme(url.substr(0, colon));
  // URL schemes are case-insensitive, so "HTTPS" has to match "https".
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  static constexpr std::array<std::string_view, 4> kSchemes{"http", "https", "mailto", "tel"};
  if (std::find(kSchemes.begin(), kSchemes.end(), scheme) == kSchemes.end()) return false;
  // A web address needs a host to go to.
  if (scheme == "http" || scheme == "https") return url.substr(colon + 1, 2) == "//" && url.size() > colon + 3;
  return url.size() > colon + 1;
}

std::string url_not_allowed_text(std::string_view url) {
  return "Not allowed to open url " + std::string(url);
}

}  // namespace rvb::bridge
