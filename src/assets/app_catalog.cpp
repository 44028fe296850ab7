#include "assets/app_catalog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace rvb::assets {

const Catalog& app_catalog() {
  static const Catalog catalog = [] {
    Catalog c(embedded_ui(), PolicyConfig{origin_of(RVB_API_BASE_URL), RVB_SCRIPT_NONCE_PLACEHOLDER,
                                          RVB_STYLE_NONCE_PLACEHOLDER});
    // RVB_LOG=debug shows the lookup's fallback chain on stderr.
    const char* level = std::getenv("RVB_LOG");
    if (level && std::strcmp(level, "debug") == 0) {
      c.set_debug_log([](std::string_view line) { std::fprintf(stderr, "debug: %.*s\n", int(line.size()), line.data()); });
    }
    return c;
  }();
  return catalog;
}

}  // namespace rvb::assets
