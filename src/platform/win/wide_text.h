#pragma once
// UTF-8 <-> UTF-16 for the wide-character Windows API.

#include <string>
#include <string_view>

namespace rvb::platform::win {

// Invalid UTF-8 becomes U+FFFD; the texts here are ours or come from the UI's JSON.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

// "Windows ERROR_NOT_FOUND" for the codes the credential store names,
// "Windows error code N" for any other.
std::string windows_error_text(unsigned long code);

}  // namespace rvb::platform::win
