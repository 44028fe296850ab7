#pragma once
// Hands a URL to the desktop's default handler (browser, mail or telephony
// program). The caller checks the URL's scheme first; the URL is never given
// to a shell.

#include <string_view>

#include "core/result.h"

namespace rvb::platform {

Result<void> open_url(std::string_view url);

}  // namespace rvb::platform
