/*
 * Builds the process's one catalog from the embedded UI and the build settings on the first call
 * and returns that same object afterwards.
 */
#include "assets/app_catalog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "wallet_settings.h"

namespace rvb::assets {

const Catalog& app_catalog() {
  static const Catalog catalog = [] {
    Catalog c(embedded_ui(), PolicyConfig{origin_of(RVB_API_BASE_URL), RVB_SCRIPT_NONCE_PLACEHOLDER,
                                          RVB_STYLE_NONCE_PLACEHOLDER,
                                          local_connect_origins(RVB_WALLET_RELAY_URL, RVB_CHAIN_RPC_URLS)});
#if RVB_TEST_SWITCHES
    // RVB_LOG=debug shows the lookup's fallback chain on stderr (test builds only).
    const char* level = std::getenv("RVB_LOG");
    // Only the exact value "debug" matches; the log is set here because callers get a const
    // catalog.
    if (level && std::strcmp(level, "debug") == 0) {
      c.set_debug_log([](std::string_view line) { std::fprintf(stderr, "debug: %.*s\n", int(line.size()), line.data()); });
    }
#endif
    return c;
  }();
  return catalog;
}

}  // namespace rvb::assets
