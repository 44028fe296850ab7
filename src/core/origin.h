#pragma once
// The UI's private origin, defined once, and the one origin parser every
// check uses (the sender check of host requests, the web view's main-frame
// check, the content policy's API origin).

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace rvb {

inline constexpr std::string_view kUiScheme = "ravelbloom-ui";
inline constexpr std::string_view kUiHost = "app";
inline constexpr std::string_view kUiOrigin = "ravelbloom-ui://app";
static_assert(kUiOrigin.size() == kUiScheme.size() + 3 + kUiHost.size());

// scheme "://" host [":" port] of an absolute URL with an authority, as the
// URL standard compares origins: scheme and host lower-cased (both are
// case-insensitive), user information dropped (it is not part of the
// origin). Empty when the URL has no valid scheme, no "//" or no host.
inline std::string origin_of(std::string_view url) {
  const auto lower = [](std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
  };
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  const std::string_view scheme = url.substr(0, colon);
  const bool valid_scheme =
      std::isalpha(static_cast<unsigned char>(scheme[0])) && std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '+' || c == '-' || c == '.';
      });
  if (!valid_scheme || url.substr(colon + 1, 2) != "//") return {};
  std::string_view authority = url.substr(colon + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (authority.empty() || authority.front() == ':') return {};
  return lower(scheme) + "://" + lower(authority);
}

}  // namespace rvb
