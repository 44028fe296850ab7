// The window's navigation rule: UI documents load, outside addresses go to the
// default handler with the window left where it was, everything else is refused.

#include <gtest/gtest.h>

#include "bridge/outside_urls.h"

namespace rvb::bridge {
namespace {

using platform::NavigationRequest;
using platform::NavigationTarget;

TEST(NavigationRule, KeepsTheWindowOnTheUiAndSendsOutsideAddressesOut) {
  struct Case {
    const char* uri;
    NavigationTarget target;
    bool user_initiated;
    NavigationVerdict verdict;
  };
  using enum NavigationTarget;
  constexpr auto load = NavigationVerdict::load;
  constexpr auto out = NavigationVerdict::open_outside;
  constexpr auto refuse = NavigationVerdict::refuse;
  const Case cases[] = {
      {"ravelbloom-ui://app/index.html", main_frame, false, load},
      {"ravelbloom-ui://app/login?next=1#x", some_frame, true, load},
      {"RAVELBLOOM-UI://APP/help", main_frame, false, load},
      // A second window of the UI, or a UI file saved to disk: never.
      {"ravelbloom-ui://app/terms", new_window, true, refuse},
      {"ravelbloom-ui://app/logo.png", download, false, refuse},
      {"ravelbloom-ui://other/index.html", main_frame, false, refuse},
      // The main frame never shows an outside page, however it got there.
      {"https://ravelbloom.example/", main_frame, false, out},
      {"http://ravelbloom.example/", main_frame, true, out},
      // A link pressed or a form sent, in whichever frame.
      {"https://ravelbloom.example/faq", some_frame, true, out},
      // Not placed yet and not the user's doing: a subframe's own load, which
      // the content policy rules; the main frame is asked again as main_frame.
      {"https://video.example/embed/1", some_frame, false, load},
      {"https://ravelbloom.example/", new_window, false, out},
      {"https://files.example/report.pdf", download, false, out},
      {"mailto:help@ravelbloom.example", some_frame, true, out},
      {"tel:+15551234", some_frame, false, out},
      {"mailto:help@ravelbloom.example", some_frame, false, out},
      {"about:blank", main_frame, false, load},
      {"about:srcdoc", some_frame, false, load},
      {"about:blank", new_window, false, refuse},
      {"file:///home/user/.bashrc", main_frame, true, refuse},
      {"data:text/html,<h1>Sign in</h1>", main_frame, false, refuse},
      {"blob:ravelbloom-ui://app/0b1c", download, true, refuse},
      {"javascript:alert(1)", some_frame, true, refuse},
      {"ftp://files.example/", some_frame, true, refuse},
      {"", main_frame, false, refuse},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decide_navigation(NavigationRequest{c.uri, c.target, c.user_initiated}), c.verdict)
        << c.uri << " target " << static_cast<int>(c.target) << " user " << c.user_initiated;
  }
}

}  // namespace
}  // namespace rvb::bridge
