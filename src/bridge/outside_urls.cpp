#include "bridge/outside_urls.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/origin.h"

namespace rvb::bridge {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// The scheme before the first ":", lower-cased; empty when there is none.
std::string scheme_of(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos) return {};
  return lower(url.substr(0, colon));
}

bool is_web(const std::string& scheme) { return scheme == "http" || scheme == "https"; }

bool is_opener_scheme(const std::string& scheme) {
  return is_web(scheme) || scheme == "mailto" || scheme == "tel";
}

// The query fields a mail program reads as the message itself.
bool kept_mail_field(std::string_view field) {
  static constexpr std::array<std::string_view, 4> kFields{"subject", "body", "cc", "bcc"};
  const std::string name = lower(field.substr(0, field.find('=')));
  return std::find(kFields.begin(), kFields.end(), name) != kFields.end();
}

std::string reduced_mailto(std::string_view url) {
  url = url.substr(0, url.find('#'));
  const auto question = url.find('?');
  if (question == std::string_view::npos) return std::string(url);
  std::string out(url.substr(0, question));
  std::string_view query = url.substr(question + 1);
  char separator = '?';
  while (!query.empty()) {
    const auto amp = query.find('&');
    const std::string_view field = query.substr(0, amp);
    if (!field.empty() && kept_mail_field(field)) {
      out += separator;
      out += field;
      separator = '&';
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return out;
}

std::string not_allowed(std::string_view url) { return "Not allowed to open url " + std::string(url); }

}  // namespace

Result<std::string> url_for_opener(std::string_view url) {
  // Checked first, so that a huge address is never copied into the refusal.
  if (url.size() > kMaxOpenerUrlBytes) {
    return fail("Not allowed to open a url longer than " + std::to_string(kMaxOpenerUrlBytes) + " bytes");
  }
  const bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
  const std::string scheme = scheme_of(url);
  if (!clean || !is_opener_scheme(scheme)) return fail(not_allowed(url));
  const std::string_view rest = url.substr(scheme.size() + 1);
  if (is_web(scheme)) {
    // A web address needs a host to go to.
    if (rest.substr(0, 2) != "//" || rest.size() <= 2) return fail(not_allowed(url));
    return std::string(url);
  }
  if (rest.empty()) return fail(not_allowed(url));
  return scheme == "mailto" ? reduced_mailto(url) : std::string(url);
}

NavigationVerdict decide_navigation(const platform::NavigationRequest& request) {
  using platform::NavigationTarget;
  const std::string& uri = request.uri;
  const bool loads_here = request.target == NavigationTarget::main_frame || request.target == NavigationTarget::some_frame;
  if (origin_of(uri) == kUiOrigin) {
    // The one window shows UI documents; the UI opens its own pages in place.
    return loads_here ? NavigationVerdict::load : NavigationVerdict::refuse;
  }
  // The first document of every frame, and the host's own notice page.
  if (uri == "about:blank" || uri == "about:srcdoc") {
    return loads_here ? NavigationVerdict::load : NavigationVerdict::refuse;
  }
  const std::string scheme = scheme_of(uri);
  if (!is_opener_scheme(scheme)) return NavigationVerdict::refuse;
  // A frame the backend cannot place may be a subframe loading its own
  // document (the content policy decides which frames may load); should it be
  // the main frame, the backend asks again as main_frame once it knows.
  if (request.target == NavigationTarget::some_frame && !request.user_initiated && is_web(scheme)) {
    return NavigationVerdict::load;
  }
  return NavigationVerdict::open_outside;
}

}  // namespace rvb::bridge
