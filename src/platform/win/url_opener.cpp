// The shell's default handler for a URL. ShellExecuteW with the "open" verb
// starts the registered program for the scheme; nothing runs through cmd.

#include <windows.h>
#include <shellapi.h>

#include "platform/url_opener.h"
#include "platform/win/wide_text.h"

namespace rvb::platform {

Result<void> open_url(std::string_view url) {
  const std::wstring wide = win::widen(url);
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  // Values above 32 mean success; the others are error codes.
  const auto code = reinterpret_cast<INT_PTR>(result);
  if (code > 32) return {};
  return fail("cannot open " + std::string(url) + ": " + win::windows_error_text(static_cast<unsigned long>(code)));
}

}  // namespace rvb::platform
