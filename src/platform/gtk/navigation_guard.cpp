#include "platform/gtk/navigation_guard.h"

#include <string>

#include "core/origin.h"

namespace rvb::platform::gtk {
namespace {

std::string uri_of(WebKitURIRequest* request) {
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  return uri ? uri : "";
}

bool allowed(const NavigationPolicy* policy, NavigationRequest request) {
  // Without a policy the window keeps to the UI's own documents.
  if (!policy || !*policy) {
    return origin_of(request.uri) == kUiOrigin || request.uri == "about:blank" || request.uri == "about:srcdoc";
  }
  return (*policy)(request);
}

bool user_initiated(WebKitNavigationAction* action) {
  const WebKitNavigationType type = webkit_navigation_action_get_navigation_type(action);
  return webkit_navigation_action_is_user_gesture(action) || type == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED ||
         type == WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED || type == WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED;
}

// A navigation decision does not say which frame it is for (WebKitGTK has no
// such flag), so it is asked as some_frame; the main frame is asked again when
// its answer arrives (or its load fails), before anything of it is shown.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
  const auto* policy = static_cast<const NavigationPolicy*>(data);
  NavigationRequest request;
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION: {
      WebKitNavigationAction* action =
          webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      request.uri = uri_of(webkit_navigation_action_get_request(action));
      request.user_initiated = user_initiated(action);
      request.target = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION ? NavigationTarget::new_window
                                                                              : NavigationTarget::some_frame;
      // A new window is never made here, whatever the policy did with the address.
      if (!allowed(policy, request) || request.target == NavigationTarget::new_window) {
        webkit_policy_decision_ignore(decision);
      } else {
        webkit_policy_decision_use(decision);
      }
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
      auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      request.uri = uri_of(webkit_response_policy_decision_get_request(response));
      const bool main = webkit_response_policy_decision_is_main_frame_main_resource(response);
      // An answer the view cannot show would be saved to a file: never here.
      if (!webkit_response_policy_decision_is_mime_type_supported(response)) {
        request.target = NavigationTarget::download;
        allowed(policy, request);
        webkit_policy_decision_ignore(decision);
        return TRUE;
      }
      request.target = main ? NavigationTarget::main_frame : NavigationTarget::some_frame;
      if (allowed(policy, request)) {
        webkit_policy_decision_use(decision);
      } else {
        webkit_policy_decision_ignore(decision);
      }
      return TRUE;
    }
    default:
      webkit_policy_decision_ignore(decision);
      return TRUE;
  }
}

// A load of another address that failed before its answer (a site that cannot
// be reached) must not leave the engine's error page in the window; only the
// main frame's loads fail here. One the policy already refused (at its answer)
// or that was stopped is not asked again.
gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* failing_uri, GError* error, gpointer data) {
  if (!failing_uri || origin_of(failing_uri) == kUiOrigin) return FALSE;
  const bool refused =
      g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
      g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED);
  if (!refused) allowed(static_cast<const NavigationPolicy*>(data), {failing_uri, NavigationTarget::main_frame, false});
  return TRUE;
}

// window.open asks for a new view without a new-window decision: none is made,
// and the address goes to the policy as a new-window request.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
  NavigationRequest request{uri_of(webkit_navigation_action_get_request(action)), NavigationTarget::new_window,
                            user_initiated(action)};
  allowed(static_cast<const NavigationPolicy*>(data), request);
  return nullptr;
}

gboolean on_decide_destination(WebKitDownload* download, gchar*, gpointer) {
  webkit_download_cancel(download);
  return TRUE;  // no destination: nothing is written
}

// Downloads are never written: the policy may hand a web address to the
// default handler, which then downloads it where the user wants.
void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
  NavigationRequest request{uri_of(webkit_download_get_request(download)), NavigationTarget::download, false};
  allowed(static_cast<const NavigationPolicy*>(data), request);
  webkit_download_cancel(download);
}

}  // namespace

void guard_navigation(WebKitWebView* view, const NavigationPolicy* policy) {
  void* data = const_cast<NavigationPolicy*>(policy);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), data);
  g_signal_connect(view, "load-failed", G_CALLBACK(on_load_failed), data);
  g_signal_connect(view, "create", G_CALLBACK(on_create), data);
}

void guard_downloads(WebKitWebContext* context, const NavigationPolicy* policy) {
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started),
                   const_cast<NavigationPolicy*>(policy));
}

}  // namespace rvb::platform::gtk
