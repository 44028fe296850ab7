/*
 * Serves the web view's requests for the UI scheme out of the asset catalog. register_ui_scheme
 * gives WebKit the on_request callback together with the catalog's address. Each request is
 * checked for its host, looked up by path and then finished once, either by answer with status 200
 * or by fail_request with an error. WebKit holds the catalog as a bare pointer, so the catalog
 * must outlive the context's use of the scheme.
 */
#include "platform/gtk/ui_scheme.h"

#include <libsoup/soup.h>

#include <string>

#include "assets/catalog.h"
#include "core/origin.h"
#include "platform/gtk/gtk_backend.h"

namespace rvb::platform::gtk {
namespace {

void fail_request(WebKitURISchemeRequest* request, const std::string& message) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message.c_str());
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void answer(WebKitURISchemeRequest* request, assets::Asset asset) {
  // The bytes move into a heap string that the GBytes points into without a copy. The free
  // function deletes that string when the last reference goes, the stream's included.
  auto* body = new std::string(std::move(asset.bytes));
  GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(),
                                             [](gpointer p) { delete static_cast<std::string*>(p); }, body);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, 200, nullptr);
  webkit_uri_scheme_response_set_content_type(response, asset.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", asset.content_type.c_str());
  if (asset.content_security_policy) {
    soup_message_headers_append(headers, "Content-Security-Policy", asset.content_security_policy->c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  // These drop only the references taken here; what WebKit still needs for sending is kept alive
  // by its own.
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

void on_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto& catalog = *static_cast<const assets::Catalog*>(data);
  // Only the one private host is ours; the path is then just a table key.
  GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED, nullptr);
  const char* host = uri ? g_uri_get_host(uri) : nullptr;
  if (!uri || !host || std::string_view(host) != kUiHost) {
    if (uri) g_uri_unref(uri);
    fail_request(request, "unknown host");
    return;
  }
  // Copied before the URI is freed, because g_uri_get_path returns a pointer into it. The path
  // stays percent-encoded (G_URI_FLAGS_ENCODED), and the lookup gets it in that form.
  std::string path = g_uri_get_path(uri);
  g_uri_unref(uri);
  auto asset = catalog.lookup(path);
  if (!asset) {
    fail_request(request, asset.error());
    return;
  }
  answer(request, std::move(asset).value());
}

}  // namespace

void register_ui_scheme(WebKitWebContext* context, const assets::Catalog& catalog) {
  webkit_web_context_register_uri_scheme(context, std::string(kUiScheme).c_str(), on_request, const_cast<assets::Catalog*>(&catalog),
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Secure: local and session storage, crypto.subtle and WebAuthn need a secure context.
  webkit_security_manager_register_uri_scheme_as_secure(security, std::string(kUiScheme).c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, std::string(kUiScheme).c_str());
}

}  // namespace rvb::platform::gtk
