#pragma once
// The web view runtime (WebKitGTK's helper processes) must be installed for
// the window to work; without it start-up fails after telling the user why.

#include "core/result.h"

namespace rvb::platform::gtk {

Result<void> check_web_view_runtime();
void show_missing_runtime_dialog();

}  // namespace rvb::platform::gtk
