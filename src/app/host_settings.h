#pragma once
// The development and test switches the host takes from its environment (in
// builds made with RVB_TEST_SWITCHES only; others read nothing), read
// in one place so that no backend reads the environment itself.

#include <functional>

#include "platform/backend.h"

namespace rvb::app {

using EnvLookup = std::function<const char*(const char*)>;

struct HostSettings {
  bool developer_tools = false;     // RVB_DEVTOOLS set (honoured by debug builds only)
  bool log_console = false;         // RVB_LOG set
  bool report_first_paint = false;  // RVB_REPORT_FIRST_PAINT=1
  bool automation = false;          // RVB_AUTOMATION=1
};

HostSettings read_host_settings(const EnvLookup& env);

// Copies the switches into the backend's options.
void apply_host_settings(const HostSettings& settings, platform::BackendOptions& options);

}  // namespace rvb::app
