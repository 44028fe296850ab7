// When the page's process keeps ending: reloads within a minute, then the notice for good.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/page_recovery.h"

namespace {

using rvb::platform::PageRecovery;

constexpr std::int64_t kSecond = 1'000'000;

struct End {
  std::int64_t at_s;
  bool reloads;
};

TEST(PageRecovery, ReloadsThreeTimesInAMinuteThenShowsTheNoticeForGood) {
  const std::vector<std::vector<End>> cases = {
      // Ends spread out: each falls in a minute of its own and reloads.
      {{0, true}, {61, true}, {122, true}, {183, true}, {244, true}},
      // A fourth end within the minute of the first three: the notice.
      {{0, true}, {10, true}, {20, true}, {30, false}},
      // The first end has aged out (exactly a minute later), so a fourth reloads; a fifth soon after does not.
      {{0, true}, {10, true}, {20, true}, {60, true}, {61, false}},
      // Once the notice is shown, no later end reloads, however late.
      {{0, true}, {1, true}, {2, true}, {3, false}, {600, false}},
  };
  for (size_t c = 0; c < cases.size(); ++c) {
    PageRecovery recovery;
    for (const End& end : cases[c]) {
      EXPECT_EQ(recovery.reload_after_end(end.at_s * kSecond), end.reloads) << "case " << c << " at " << end.at_s << " s";
    }
  }
}

}  // namespace
