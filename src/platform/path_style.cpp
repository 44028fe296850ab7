/*
 * Joins path parts by string rules alone, without touching the file system.
 */
#include "platform/path_style.h"

#include <cctype>

namespace rvb::platform {
namespace {

bool is_separator(char c, PathStyle style) { return c == '/' || (style == PathStyle::windows && c == '\\'); }

// "C:" or "c:..." : a drive letter begins the part.
bool has_drive(const std::string& part) {
  return part.size() >= 2 && std::isalpha(static_cast<unsigned char>(part[0])) && part[1] == ':';
}

}  // namespace

std::string join_paths(const std::vector<std::string>& parts, PathStyle style) {
  const char separator = style == PathStyle::windows ? '\\' : '/';
  std::string out;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    // The first non-empty part is taken as it is, so a leading separator survives. Past this
    // branch neither out nor part is empty, which back() and front() below need.
    if (out.empty() || (style == PathStyle::windows && has_drive(part))) {
      out = part;
      continue;
    }
    const bool out_ends = is_separator(out.back(), style);
    const bool part_starts = is_separator(part.front(), style);
    if (out_ends && part_starts) {
      // Drops one of the two separators: "a/" and "/b" give "a/b".
      out += part.substr(1);
    } else if (out_ends || part_starts || (style == PathStyle::windows && out.size() == 2 && has_drive(out))) {
      // On Windows "C:" and "x" give "C:x", but "C:\a" and "x" give "C:\a\x".
      out += part;
    } else {
      out += separator;
      out += part;
    }
  }
  return out;
}

}  // namespace rvb::platform
