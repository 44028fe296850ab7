#pragma once
// The window-system event loop as the start-up sequence drives it. The GTK
// backend implements it in platform/gtk; tests use a recording fake.

#include <functional>
#include <memory>
#include <string>

#include "core/result.h"
#include "platform/window_host.h"

namespace rvb::assets {
class Catalog;
}

namespace rvb::platform {

struct WindowConfig {
  std::string label;
  std::string title;
  std::string document;  // path inside the UI, e.g. "index.html"
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  bool create = true;
  bool centred = true;
  bool resizable = true;
};

struct BackendOptions {
  std::string app_identifier;
  // Folder of the web view's persistent profile (cookies, local storage, caches).
  std::string profile_dir;
  // Folder of the web view's caches.
  std::string cache_dir;
  // The embedded UI the private scheme answers from; outlives the backend.
  const assets::Catalog* assets = nullptr;
  // The product's name and version ("4.0.0"), as the web view's automation reports them.
  std::string product_name;
  std::string version;
  // Development and test switches (app/host_settings.h reads them).
  bool developer_tools = false;     // the web inspector, in debug builds only
  bool log_console = false;         // the page's console on stdout
  bool report_first_paint = false;  // the first-paint probe for benchmarks
  bool automation = false;          // WebDriver may drive the window (tests)
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual WindowHost& window_host() = 0;
  virtual Result<void> create_window(const WindowConfig& config) = 0;
  // Runs the loop; `on_ready` runs once before any other event is dispatched.
  // Returns when the last window has closed.
  virtual Result<void> run(std::function<void()> on_ready) = 0;
};

}  // namespace rvb::platform
