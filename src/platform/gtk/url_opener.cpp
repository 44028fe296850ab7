/*
 * Opens a URL through GIO's default handler, turning a GError into a failed Result.
 */
#include "platform/url_opener.h"

#include <gio/gio.h>

#include <string>

namespace rvb::platform {

Result<void> open_url(std::string_view url) {
  GError* error = nullptr;
  // GIO needs a null-terminated string, which a string_view does not promise.
  const std::string text(url);
  if (!g_app_info_launch_default_for_uri(text.c_str(), nullptr, &error)) {
    std::string message = error ? error->message : "cannot open " + text;
    if (error) g_error_free(error);
    return fail(message);
  }
  return {};
}

}  // namespace rvb::platform
