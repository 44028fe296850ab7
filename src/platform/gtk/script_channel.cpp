#include "platform/gtk/script_channel.h"

#include <nlohmann/json.hpp>

#include <cstring>

#include "bridge/script_reply.h"
#include "core/origin.h"

namespace rvb::platform::gtk {
namespace {

// A JSON string is also a valid JavaScript literal, so quotes or backslashes in the channel name
// cannot end it early.
std::string js_string(const std::string& s) { return nlohmann::json(s).dump(); }

// Runs in the isolated world: forwards requests posted by the page's
// post function and hands the answers back, both as DOM events on the
// document (strings only cross between worlds).
std::string relay_source(const std::string& channel) {
  const std::string ch = js_string(channel);
  // Events without a string detail, valid JSON or a numeric id are dropped without an answer. An
  // undefined value is sent as null, because JSON.stringify would otherwise leave the field out.
  return "(() => {\n"
         "  const channel = " + ch + ";\n"
         "  const handler = window.webkit.messageHandlers[channel];\n"
         "  const doc = document;\n"
         "  const answer = (id, ok, value) => doc.dispatchEvent(new CustomEvent('rvb-host-reply:' + channel,\n"
         "      { detail: JSON.stringify({ id, ok, value: value === undefined ? null : value }) }));\n"
         "  doc.addEventListener('rvb-host-request:' + channel, (event) => {\n"
         "    if (typeof event.detail !== 'string') return;\n"
         "    let request;\n"
         "    try { request = JSON.parse(event.detail); } catch (e) { return; }\n"
         "    if (!request || typeof request.id !== 'number') return;\n"
         "    handler.postMessage({ uri: String(location.href), body: String(request.text) }).then(\n"
         "      (value) => answer(request.id, true, value),\n"
         "      (error) => answer(request.id, false, String(error && error.message !== undefined ? error.message : error)));\n"
         "  });\n"
         "})();\n";
}

// Carries one answer back to the page; the reply rules (first answer wins,
// "no answer" for a dropped reply, delivery on the main loop) are the
// bridge's OnceReply, which owns this and calls it on the main thread only.
class Carrier final : public bridge::ReplyCarrier {
 public:
  // Takes its own references because the answer may come long after on_message() has returned.
  Carrier(WebKitScriptMessageReply* reply, JSCContext* js)
      : reply_(webkit_script_message_reply_ref(reply)), js_(JSC_CONTEXT(g_object_ref(js))) {}

  ~Carrier() override {
    webkit_script_message_reply_unref(reply_);
    g_object_unref(js_);
  }

  void deliver(bool ok, const std::string& payload) override {
    if (ok) {
      JSCValue* value = jsc_value_new_from_json(js_, payload.c_str());
      webkit_script_message_reply_return_value(reply_, value);
      g_object_unref(value);
    } else {
      webkit_script_message_reply_return_error_message(reply_, payload.c_str());
    }
  }

 private:
  WebKitScriptMessageReply* reply_;
  JSCContext* js_;
};

std::string string_property(JSCValue* object, const char* name) {
  JSCValue* v = jsc_value_object_get_property(object, name);
  std::string out;
  if (v && jsc_value_is_string(v)) {
    char* s = jsc_value_to_string(v);
    out = s;
    // The body may carry the vault password; the bridge wipes its own copy.
    explicit_bzero(s, std::strlen(s));
    g_free(s);
  }
  if (v) g_object_unref(v);
  return out;
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
  auto* context = static_cast<ChannelContext*>(data);
  ScriptMessage message;
  message.channel = context->channel;
  if (jsc_value_is_object(value)) {
    message.body = string_property(value, "body");
    message.frame_uri = string_property(value, "uri");
  }
  message.origin = origin_of(message.frame_uri);
  // The relay runs in top frames only; the message belongs to window "main"
  // when that window's view currently shows the document that sent it.
  WebKitWebView* view = context->main_view ? context->main_view() : nullptr;
  // Null while no view exists or nothing has been loaded. The comparison below uses origins, not
  // whole addresses, so a page that has moved from /login to another path still matches, while an
  // empty frame URI never does.
  const char* shown = view ? webkit_web_view_get_uri(view) : nullptr;
  message.main_frame_of_main_window = shown && !message.frame_uri.empty() &&
                                      origin_of(shown) == message.origin;
  auto answer = std::make_shared<bridge::OnceReply>(
      std::make_unique<Carrier>(reply, jsc_value_get_context(value)), context->post_to_main);
  // An exception must not unwind through WebKit's C frames, so it becomes a rejection. If the
  // handler had already answered, that first answer stands.
  try {
    context->handler(std::move(message), answer);
  } catch (const std::exception& e) {
    answer->reject(e.what());
  }
  // Tells WebKit the reply is taken care of, even if it is delivered later.
  return TRUE;
}

}  // namespace

std::string ui_document_pattern() { return std::string(kUiOrigin) + "/*"; }

void install_channel(WebKitUserContentManager* manager, std::unique_ptr<ChannelContext> context) {
  // The part after the double colon limits the signal to this channel, so several channels can
  // share one manager.
  const std::string signal = "script-message-with-reply-received::" + context->channel;
  const std::string relay = relay_source(context->channel);
  ChannelContext* raw = context.release();  // lives as long as the process
  // Connected before the handler is registered, so a message cannot arrive with nobody listening.
  g_signal_connect(manager, signal.c_str(), G_CALLBACK(on_message), raw);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, raw->channel.c_str(), kRelayWorld);

  const std::string pattern = ui_document_pattern();
  const gchar* allow[] = {pattern.c_str(), nullptr};
  WebKitUserScript* script =
      webkit_user_script_new_for_world(relay.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kRelayWorld, allow, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
}

// Returns an expression without a closing semicolon, so the caller can embed it in a larger
// script. It evaluates to a function that numbers its requests 1, 2, 3 and keeps each promise in a
// map until the reply with that id arrives; unknown ids are ignored. The built-ins it needs are
// captured up front, so page code that replaces JSON.parse later does not affect it.
std::string post_function_source(const std::string& channel) {
  const std::string ch = js_string(channel);
  return "(() => {\n"
         "  const channel = " + ch + ";\n"
         "  const doc = document, parse = JSON.parse, stringify = JSON.stringify, Event = CustomEvent;\n"
         "  const pending = new Map();\n"
         "  let last = 0;\n"
         "  doc.addEventListener('rvb-host-reply:' + channel, (event) => {\n"
         "    if (typeof event.detail !== 'string') return;\n"
         "    const reply = parse(event.detail);\n"
         "    const waiter = pending.get(reply.id);\n"
         "    if (!waiter) return;\n"
         "    pending.delete(reply.id);\n"
         "    if (reply.ok) waiter.resolve(reply.value); else waiter.reject(new Error(reply.value));\n"
         "  });\n"
         "  return (text) => new Promise((resolve, reject) => {\n"
         "    const id = ++last;\n"
         "    pending.set(id, { resolve, reject });\n"
         "    doc.dispatchEvent(new Event('rvb-host-request:' + channel, { detail: stringify({ id, text: String(text) }) }));\n"
         "  });\n"
         "})()";
}

}  // namespace rvb::platform::gtk
