// How the web view draws: the override switch and the software GL guess.
// (WebKit's settings object needs a display, so its setter is seen by the
// tap benchmark, which prints the way each window reported drawing.)

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/gtk/rendering_choice.h"

namespace {

using namespace rvb::platform::gtk;

/** Sets (or unsets) an environment variable for one scope, restoring it afterwards. */
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = g_getenv(name)) old_ = old;
    if (value) g_setenv(name, value, TRUE);
    else g_unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) g_setenv(name_, old_->c_str(), TRUE);
    else g_unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(RenderingChoice, TheSwitchOverridesTheGuess) {
  struct Case {
    const char* switch_value;
    const char* software_gl;
    bool without_compositing;
  };
  const Case cases[] = {
      {"1", nullptr, true},  // asked for, whatever the machine has
      {"0", "1", false},     // refused even on software GL
      {nullptr, "1", true},  // software GL asked for: the guess says so
      {"", "true", true},    // an empty switch leaves the guess
  };
  for (const auto& c : cases) {
    ScopedEnv choice("RVB_SOFTWARE_RENDERING", c.switch_value);
    ScopedEnv gl("LIBGL_ALWAYS_SOFTWARE", c.software_gl);
    EXPECT_EQ(draw_without_compositing(), c.without_compositing)
        << "switch " << (c.switch_value ? c.switch_value : "(unset)") << ", LIBGL_ALWAYS_SOFTWARE "
        << (c.software_gl ? c.software_gl : "(unset)");
  }
}

TEST(RenderingChoice, SoftwareGlAskedForIsSoftwareWhateverTheDevices) {
  ScopedEnv gl("LIBGL_ALWAYS_SOFTWARE", "1");
  EXPECT_TRUE(software_gl());
}

TEST(RenderingChoice, TheReportedWordFollowsThePolicy) {
  EXPECT_STREQ(rendering_name(WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER), "not-composited");
  EXPECT_STREQ(rendering_name(WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS), "composited");
}

}  // namespace
