#pragma once
// Path joining as the UI's "join paths" request expects it on each platform.
// Both styles are plain string rules, so both are tested on every platform.

#include <string>
#include <vector>

namespace rvb::platform {

enum class PathStyle { posix, windows };

// The style of the platform the host was built for.
PathStyle native_path_style();

// Joins the parts with the style's separator ("/" or "\"), skipping empty
// parts and never doubling a separator. Windows: "/" and "\" both separate,
// a part with a drive letter ("D:\x", "D:") starts the path anew, and a bare
// drive "C:" takes the next part without a separator (drive-relative).
std::string join_paths(const std::vector<std::string>& parts, PathStyle style);

}  // namespace rvb::platform
