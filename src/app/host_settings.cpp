/*
 * Turns environment variables into on/off switches through the caller's lookup, then copies them
 * into the backend options.
 */
#include "app/host_settings.h"

#include <cstring>

namespace rvb::app {

#if RVB_TEST_SWITCHES
HostSettings read_host_settings(const EnvLookup& env) {
  // Presence alone counts, so RVB_LOG=0 or an empty value still turns the switch on.
  const auto is_set = [&](const char* name) { return env(name) != nullptr; };
  const auto is_one = [&](const char* name) {
    const char* value = env(name);
    return value != nullptr && std::strcmp(value, "1") == 0;
  };
  // Positional: the order must match the fields of HostSettings, and as all are bool a swap would
  // still compile.
  return HostSettings{is_set("RVB_DEVTOOLS"), is_set("RVB_LOG"), is_one("RVB_REPORT_FIRST_PAINT"),
                      is_one("RVB_AUTOMATION")};
}
#else
// A build without the test switches reads nothing: the names are not in it.
HostSettings read_host_settings(const EnvLookup&) { return HostSettings{}; }
#endif

void apply_host_settings(const HostSettings& settings, platform::BackendOptions& options) {
  options.developer_tools = settings.developer_tools;
  options.log_console = settings.log_console;
  options.report_first_paint = settings.report_first_paint;
  options.automation = settings.automation;
}

}  // namespace rvb::app
