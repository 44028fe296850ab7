#pragma once
// Script messages with a promise reply. The handler lives in an isolated
// script world that only our relay script can see; the relay runs in the top
// frame of UI documents only and reports its own document URI, so neither a
// subframe nor a foreign page can reach the host, and the page cannot lie
// about where a message came from.

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/window_host.h"

namespace rvb::platform::gtk {

inline constexpr const char* kRelayWorld = "ravelbloom-host-relay";

// The allow-list pattern of user scripts: documents of the UI's origin.
std::string ui_document_pattern();

struct ChannelContext {
  std::string channel;
  MessageHandler handler;
  std::function<void(std::function<void()>)> post_to_main;
  // The web view of the window labelled "main" (null until it exists).
  std::function<WebKitWebView*()> main_view;
};

void install_channel(WebKitUserContentManager* manager, std::unique_ptr<ChannelContext> context);

// The page-side post function (see WindowHost::script_post_function).
std::string post_function_source(const std::string& channel);

}  // namespace rvb::platform::gtk
