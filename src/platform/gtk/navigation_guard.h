#pragma once
// Puts every navigation, new-window request and download of the web view to
// the host's navigation policy, and keeps the window on its document when the
// policy says no.

#include <webkit2/webkit2.h>

#include "platform/window_host.h"

namespace rvb::platform::gtk {

// The policy must outlive the view and the context.
void guard_navigation(WebKitWebView* view, const NavigationPolicy* policy);
void guard_downloads(WebKitWebContext* context, const NavigationPolicy* policy);

}  // namespace rvb::platform::gtk
