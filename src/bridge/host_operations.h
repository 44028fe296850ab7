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

// The opener's scope: http:, https:, mailto: and tel: URLs, and nothing that
// carries control characters or blanks.
bool url_in_opener_scope(std::string_view url);

std::string url_not_allowed_text(std::string_view url);

}  // namespace rvb::bridge
