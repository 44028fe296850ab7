/*
 * Assembles two JavaScript texts, each from an opening, the guard and a body that together form
 * one function called at once. The bridge script defines a frozen invoke() that posts a call as
 * JSON text and returns a promise. The link-click script looks up that bridge on window and does
 * nothing without it, so it has to run after the bridge script.
 */
#include "bridge/scripts.h"

#include <string>

#include "core/origin.h"

namespace rvb::bridge {
namespace {

// Both scripts check where they run even though the platform injects them only
// into top documents of the UI origin: a mistake there must not hand the bridge
// to another page.
std::string guard() {
  // The `return` leaves the enclosing script function, so the guard must stand inside it.
  // location.protocol includes the colon, hence the ':' after the scheme.
  return "\n  if (window.top !== window || location.protocol !== '" + std::string(kUiScheme) +
         ":' || location.host !== '" + std::string(kUiHost) + "') return;\n";
}

constexpr std::string_view kBridgeHead = R"JS((function () {
  'use strict';)JS";

// Answers reject with the host's error text as a plain string.
constexpr std::string_view kBridgeBody = R"JS(
  if (typeof post !== 'function') return;
  function message(e) {
    if (typeof e === 'string') return e;
    if (e && typeof e.message === 'string') return e.message;
    return String(e);
  }
  function invoke(operation, args) {
    return new Promise(function (resolve, reject) {
      var text;
      try {
        if (typeof operation !== 'string') throw new TypeError('The operation name must be a string.');
        text = JSON.stringify({ operation: operation, args: args === undefined ? {} : args });
      } catch (e) {
        reject(message(e));
        return;
      }
      Promise.resolve()
        .then(function () { return post(text); })
        .then(function (value) { resolve(value === undefined ? null : value); },
              function (e) { reject(message(e)); });
    });
  }
  var hidden = { enumerable: false, configurable: false, writable: false };
  Object.defineProperty(window, '__RAVELBLOOM_BRIDGE__',
                        Object.assign({ value: Object.freeze({ invoke: invoke }) }, hidden));
  Object.defineProperty(window, '__RAVELBLOOM_HOST__', Object.assign({ value: true }, hidden));
})();
)JS";

constexpr std::string_view kLinkClick = R"JS((function () {
  'use strict';)JS";

// composedPath() runs from the innermost element outwards, so the first A found is the nearest
// link. preventDefault comes after all the checks, so a link with another scheme keeps its normal
// behaviour.
constexpr std::string_view kLinkClickBody = R"JS(
  var bridge = window.__RAVELBLOOM_BRIDGE__;
  if (!bridge) return;
  var external = ['http:', 'https:', 'mailto:', 'tel:'];
  window.addEventListener('click', function (event) {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    var path = typeof event.composedPath === 'function' ? event.composedPath() : [];
    var anchor = null;
    for (var i = 0; i < path.length; i++) {
      if (path[i] && path[i].nodeName === 'A') { anchor = path[i]; break; }
    }
    if (!anchor || !anchor.href) return;
    if (!(anchor.target === '_blank' || event.ctrlKey || event.shiftKey)) return;
    var url;
    try { url = new URL(anchor.href); } catch (e) { return; }
    if (external.indexOf(url.protocol) < 0) return;
    event.preventDefault();
    bridge.invoke('opener_open_url', { url: url.href }).catch(function () {});
  });
})();
)JS";

}  // namespace

std::string bridge_script(std::string_view post_function) {
  std::string s(kBridgeHead);
  s += guard();
  // `post` lives in the same function as the body, which checks its type and calls it. If the
  // expression throws, for example because a platform object is absent, the script ends without
  // defining the bridge.
  s += "  var post;\n  try { post = (";
  s += post_function;
  s += "); } catch (e) { return; }\n";
  s += kBridgeBody;
  return s;
}

std::string link_click_script() {
  std::string s(kLinkClick);
  s += guard();
  s += kLinkClickBody;
  return s;
}

}  // namespace rvb::bridge
