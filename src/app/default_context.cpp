/*
 * Fills the context from build-time macros and describes its one window, which starts at 1280 by
 * 840.
 */
#include "app/context.h"
#include "assets/app_catalog.h"

namespace rvb::app {

Context make_default_context() {
  Context context;
  context.product_name = RVB_PRODUCT_NAME;
  context.version = RVB_VERSION;
  context.identifier = RVB_APP_IDENTIFIER;
  platform::WindowConfig main;
  main.label = std::string(platform::kMainWindowLabel);
  main.title = "Ravelbloom";
  main.document = "index.html";
  main.width = 1280;
  main.height = 840;
  main.min_width = 1024;
  main.min_height = 720;
  context.windows.push_back(main);
  // Only a pointer is kept, so the catalogue must outlive the context.
  context.assets = &assets::app_catalog();
  return context;
}

}  // namespace rvb::app
