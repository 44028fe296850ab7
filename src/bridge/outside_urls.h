#pragma once
// Addresses the host hands to the desktop's default handler, and what the window
// does with a navigation: it shows only the UI's own documents, an outside
// address goes to the default handler and the window stays where it was, and
// anything else is refused. Every backend asks these rules, so the window keeps
// to them on every system.

#include <string>
#include <string_view>

#include "core/result.h"
#include "platform/window_host.h"

namespace rvb::bridge {

// Longer addresses are refused: no link the UI shows comes near it, and a
// default handler is started with the address as its argument.
inline constexpr std::size_t kMaxOpenerUrlBytes = 8 * 1024;

// The address to give the default handler for `url`, or the refusal's text.
// Only http:, https:, mailto: and tel: addresses without blanks or control
// characters are taken; a mailto: address keeps only its subject, body, cc and
// bcc fields (a mail program may act on others, such as attachments).
Result<std::string> url_for_opener(std::string_view url);

enum class NavigationVerdict {
  load,          // the window goes on with it
  open_outside,  // the default handler gets the address; the window stays
  refuse,        // nothing happens
};

NavigationVerdict decide_navigation(const platform::NavigationRequest& request);

}  // namespace rvb::bridge
