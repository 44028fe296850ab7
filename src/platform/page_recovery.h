#pragma once
// What the window does when the page's process ends under it (a crash, or the
// system ending it for memory). The session's vault and the host's services
// live in the host's own process, so reloading the page is all it takes to
// carry on. A page that keeps ending is not reloaded for ever: after a few
// ends in a short time the window shows a notice instead, and stays so.

#include <cstdint>
#include <deque>

namespace rvb::platform {

class PageRecovery {
 public:
  /** Reloads allowed within one window of time. */
  static constexpr int kMaxReloads = 3;
  static constexpr std::int64_t kWindowMicroseconds = 60'000'000;

  /** One end of the page's process at `now_us` (monotonic, µs): true to reload, false to show the notice. */
  bool reload_after_end(std::int64_t now_us) {
    if (gave_up_) return false;
    while (!reloads_.empty() && now_us - reloads_.front() >= kWindowMicroseconds) reloads_.pop_front();
    if (static_cast<int>(reloads_.size()) >= kMaxReloads) {
      gave_up_ = true;
      return false;
    }
    reloads_.push_back(now_us);
    return true;
  }

 private:
  std::deque<std::int64_t> reloads_;
  bool gave_up_ = false;
};

/** The notice shown in place of a page that kept ending. */
inline constexpr const char* kPageStoppedNotice =
    "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>Ravelbloom</title>"
    "<style>html{color-scheme:light dark;font-family:sans-serif}body{display:grid;place-items:center;"
    "min-height:90vh;margin:0}main{max-width:28rem;padding:1.5rem;text-align:center}</style></head>"
    "<body><main role=\"alert\"><h1>Ravelbloom stopped working</h1>"
    "<p>The window's page closed unexpectedly several times. Your sign-in is kept; "
    "close Ravelbloom and start it again.</p></main></body></html>";

}  // namespace rvb::platform
