// Content types of served files: binary signatures first, then the extension.

#include <string>
#include <string_view>

#include "assets/catalog.h"

namespace rvb::assets {
namespace {

bool starts_with(std::string_view data, std::string_view magic) {
  // substr stops at the end of the data, so input shorter than the signature compares unequal
  // instead of being read past its end.
  return data.substr(0, magic.size()) == magic;
}

std::string_view type_by_signature(std::string_view data) {
  using namespace std::string_view_literals;
  if (starts_with(data, "\x89PNG\r\n\x1a\n"sv)) return "image/png";
  if (starts_with(data, "wOFF"sv) || starts_with(data, "wOF2"sv)) return "application/font-woff";
  if (starts_with(data, "\xFF\xD8\xFF"sv)) return "image/jpeg";
  if (starts_with(data, "GIF87a"sv) || starts_with(data, "GIF89a"sv)) return "image/gif";
  // RIFF is a container shared with other formats, so the form name at bytes 8 to 11 decides. The
  // size check comes first because substr(8) throws on data shorter than 8 bytes.
  if (data.size() >= 12 && starts_with(data, "RIFF"sv) && data.substr(8, 4) == "WEBP"sv) return "image/webp";
  return {};
}

std::string_view type_by_extension(std::string_view path) {
  // Only the last segment is searched for a dot: "/v1.2/about" gives "about", which has no
  // extension and is served as text/html.
  std::size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return "text/html";
  // Takes what follows the last dot, so "app.min.js" gives "js". The comparison is case-sensitive,
  // and an unlisted extension falls through to text/html.
  std::string_view ext = name.substr(dot + 1);
  if (ext == "html") return "text/html";
  if (ext == "js" || ext == "mjs") return "text/javascript";
  if (ext == "css") return "text/css";
  if (ext == "txt") return "text/plain";
  if (ext == "json") return "application/json";
  if (ext == "svg") return "image/svg+xml";
  if (ext == "ico") return "image/vnd.microsoft.icon";
  return "text/html";
}

}  // namespace

std::string content_type_for(std::string_view path, std::string_view data) {
  std::string_view by_signature = type_by_signature(data);
  return std::string(by_signature.empty() ? type_by_extension(path) : by_signature);
}

}  // namespace rvb::assets
