// Any request path must resolve to some file of the table (index.html is the
// last fallback) without crashing, and a document always carries a policy.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "assets/app_catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view path(reinterpret_cast<const char*>(data), size);
  const auto& catalog = rvb::assets::app_catalog();
  auto asset = catalog.lookup(path);
  if (!asset.ok()) __builtin_trap();
  const auto& a = asset.value();
  if (catalog.find(a.key) == nullptr) __builtin_trap();
  if (a.key.ends_with(".html") != a.content_security_policy.has_value()) __builtin_trap();
  (void)rvb::assets::percent_decode(path);
  return 0;
}
