#pragma once
// The Linux backend: a GTK 3 window holding a WebKitGTK web view that serves
// the embedded UI from the private scheme.

#include <memory>

#include "core/result.h"
#include "platform/backend.h"

namespace rvb::platform::gtk {


// Initialises GTK and checks the web view runtime. Without a usable runtime it
// shows the missing-runtime dialog and fails.
Result<std::unique_ptr<Backend>> make_backend(const BackendOptions& options);

}  // namespace rvb::platform::gtk
