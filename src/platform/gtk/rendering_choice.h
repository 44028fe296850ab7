#pragma once
// How the web view draws, shared with the bench floor so both are measured
// under the same choice.
//
// Without a GPU, WebKit's compositing mode runs its GL through Mesa's software
// rasteriser: every frame blends the window's layers on the CPU, and tapping
// draws fewer than half the frames a plain page does. Drawing without
// compositing paints only what changed, with Skia on the CPU: measured under
// Xvfb, tapping then draws over twice the frames for about 40 % less CPU. With
// a GPU, the engine's default stays. RVB_SOFTWARE_RENDERING=0 or =1 overrides
// the guess (for measuring both ways).

#include <glib.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>

namespace rvb::platform::gtk {

/** True when GL would come from Mesa's software rasteriser: software GL asked for, or no GPU render node. */
inline bool software_gl() {
  const char* forced = g_getenv("LIBGL_ALWAYS_SOFTWARE");
  if (forced && *forced && std::strcmp(forced, "0") != 0 && std::strcmp(forced, "false") != 0) return true;
  GDir* dir = g_dir_open("/dev/dri", 0, nullptr);
  if (!dir) return true;
  bool render_node = false;
  while (const char* name = g_dir_read_name(dir)) {
    if (g_str_has_prefix(name, "renderD")) render_node = true;
  }
  g_dir_close(dir);
  return !render_node;
}

inline bool draw_without_compositing() {
  const char* choice = g_getenv("RVB_SOFTWARE_RENDERING");
  if (choice && std::strcmp(choice, "1") == 0) return true;
  if (choice && std::strcmp(choice, "0") == 0) return false;
  return software_gl();
}

/** Applies the choice to a web view's settings, before its first load. */
inline void apply_rendering_choice(WebKitSettings* settings) {
  if (draw_without_compositing()) {
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
}

/** How a view with these settings draws, in the word benchmarks read. */
inline const char* rendering_name(WebKitHardwareAccelerationPolicy policy) {
  return policy == WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER ? "not-composited" : "composited";
}

/**
 * Benchmark-only (beside the first-paint probe): one line on stdout saying how
 * the view draws, read back from its settings, so a benchmark prints what each
 * window did rather than guessing it again.
 */
inline void report_rendering(WebKitSettings* settings) {
  std::printf("rvb-rendering %s\n", rendering_name(webkit_settings_get_hardware_acceleration_policy(settings)));
  std::fflush(stdout);
}

}  // namespace rvb::platform::gtk
