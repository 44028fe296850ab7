/*
 * Converts text between UTF-8 and UTF-16 for the Windows API and puts error codes into words. Both
 * converters call the Win32 function twice: first without a buffer to learn the length, then to
 * fill a string of that size.
 */
#include "platform/win/wide_text.h"

#include <windows.h>

namespace rvb::platform::win {

std::wstring widen(std::string_view utf8) {
  // The Win32 call treats a length of zero as an error, so empty text returns early.
  if (utf8.empty()) return {};
  // With an explicit length, n counts no terminating zero.
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// Codes not listed come out as a number: 5 gives "Windows error code 5".
std::string windows_error_text(unsigned long code) {
  switch (code) {
    case ERROR_NO_SUCH_LOGON_SESSION:
      return "Windows ERROR_NO_SUCH_LOGON_SESSION";
    case ERROR_NOT_FOUND:
      return "Windows ERROR_NOT_FOUND";
    case ERROR_BAD_USERNAME:
      return "Windows ERROR_BAD_USERNAME";
    case ERROR_INVALID_FLAGS:
      return "Windows ERROR_INVALID_FLAGS";
    case ERROR_INVALID_PARAMETER:
      return "Windows ERROR_INVALID_PARAMETER";
  }
  return "Windows error code " + std::to_string(code);
}

}  // namespace rvb::platform::win
