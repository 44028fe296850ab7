#pragma once
// The scripts the host adds to every UI document at document start.

#include <string>
#include <string_view>

namespace rvb::bridge {

// Defines window.__RAVELBLOOM_BRIDGE__ (invoke(operation, args) → Promise) and
// window.__RAVELBLOOM_HOST__ = true. `post_function` is a JavaScript expression
// that evaluates to the platform's `function (text) -> Promise`.
std::string bridge_script(std::string_view post_function);

// Sends external links (target "_blank", or Ctrl/Shift-click) to the default
// browser through the open-URL operation instead of navigating the window.
std::string link_click_script();

}  // namespace rvb::bridge
