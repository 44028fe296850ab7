#pragma once
// The narrow surface through which platform-neutral modules (the bridge, the
// URL opener) reach the window and its web view. No GTK or WebKit type appears
// here, so a second backend only has to implement this class.
//
// Threading: every member is called on the main loop thread, except
// post_to_main() and ScriptReply's members, which any thread may call.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/result.h"

namespace rvb::platform {

// The label of the one window the host creates.
inline constexpr std::string_view kMainWindowLabel = "main";

// One message the page posted on a channel, and where it came from. The
// sender's frame is reported by the platform, not by the page, so the page
// cannot claim another origin.
struct ScriptMessage {
  std::string channel;
  // The text the page passed to the post function (the caller's own envelope).
  std::string body;
  // Full URI of the sending document, e.g. "ravelbloom-ui://app/index.html".
  std::string frame_uri;
  // scheme "://" host [":" port] of frame_uri; empty when it has none.
  std::string origin;
  // True when the message came from the top frame of the window labelled "main".
  bool main_frame_of_main_window = false;
};

// Settles the page's promise for one message. The first answer wins; later
// ones are ignored. Any thread may answer: delivery happens on the main loop.
// A reply dropped without an answer rejects the promise with "no answer",
// so no request stays pending forever.
class ScriptReply {
 public:
  virtual ~ScriptReply() = default;
  // `json_value` is one JSON value as text ("null", "\"4.0.0\"", "[1,2]").
  // Text that is not valid JSON rejects the promise instead.
  virtual void resolve_json(std::string json_value) = 0;
  // Rejects the promise with an Error whose message is `message`.
  virtual void reject(std::string message) = 0;
};

using MessageHandler = std::function<void(ScriptMessage, std::shared_ptr<ScriptReply>)>;

// Where a navigation would show its document.
enum class NavigationTarget {
  main_frame,  // it would replace the window's document
  some_frame,  // the main frame or a subframe: the web view does not say which yet
  new_window,  // a new window (target "_blank", window.open, a middle click)
  download,    // the web view would save the answer to a file
};

// A navigation the web view is about to make, asked before anything is shown.
struct NavigationRequest {
  std::string uri;
  NavigationTarget target = NavigationTarget::main_frame;
  // A press of the user's (a link clicked, a form sent) started it.
  bool user_initiated = false;
};

// Answers whether the web view may go on with the navigation; anything it does
// instead (handing an address to the default handler) is the policy's own.
using NavigationPolicy = std::function<bool(const NavigationRequest&)>;

class WindowHost {
 public:
  virtual ~WindowHost() = default;

  // Adds a script that runs in the page's own script world at document start,
  // before any script of the document, in the top frame only and only in
  // documents of the UI's private origin. Call before the window is created.
  virtual void add_user_script(std::string source) = 0;

  // Listens on `channel`. The page side is the function returned by
  // script_post_function(); only the top frame of a UI document can reach it
  // (subframes and other origins see no such function). Call before the
  // window is created.
  virtual void add_message_handler(std::string channel, MessageHandler handler) = 0;

  // A JavaScript expression that evaluates to `function (text) -> Promise`,
  // posting `text` on `channel`; the promise resolves with the reply's JSON
  // value or rejects with an Error carrying the reply's message. Capture it
  // once at document start: page scripts that run later cannot replace it.
  virtual std::string script_post_function(std::string_view channel) const = 0;

  // Every navigation of the window, its downloads and its new-window requests
  // are asked of `policy` first. Without one the window loads only documents
  // of the UI's origin. Call before the window is created.
  virtual void set_navigation_policy(NavigationPolicy policy) = 0;

  // Runs `task` on the main loop. Safe from any thread.
  virtual void post_to_main(std::function<void()> task) = 0;

  // Opens `uri` with the desktop's default handler (never through a shell).
  virtual Result<void> open_uri(std::string_view uri) = 0;

  // The private origin the UI is served from, "ravelbloom-ui://app".
  virtual std::string ui_origin() const = 0;
};

}  // namespace rvb::platform
