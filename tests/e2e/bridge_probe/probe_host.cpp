// The real host assembled exactly as the product is, but serving a small probe
// document instead of the UI: its first script records whether the request
// channel already existed when it ran.

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/application.h"
#include "app/context.h"
#include "app/host_settings.h"
#include "assets/catalog.h"
#include "bridge/host_assembly.h"
#include "platform/data_folders.h"
#include "platform/gtk/gtk_backend.h"

namespace rvb::assets {
const EmbeddedTable& bridge_probe_ui();  // generated from bridge_probe/ui
}

namespace {

rvb::Result<std::unique_ptr<rvb::platform::Backend>> make_backend(const rvb::app::Context& context) {
  auto folders = rvb::platform::resolve_data_folders(context.identifier);
  if (!folders) return rvb::fail(folders.error());
  rvb::platform::BackendOptions options;
  options.app_identifier = context.identifier;
  options.profile_dir = (folders.value().local / "webview").string();
  options.cache_dir = (folders.value().local / "webview-cache").string();
  options.assets = context.assets;
  options.product_name = context.product_name;
  options.version = context.version;
  rvb::app::apply_host_settings(rvb::app::read_host_settings([](const char* name) { return std::getenv(name); }),
                                options);
  return rvb::platform::gtk::make_backend(options);
}

rvb::app::Context probe_context() {
  static const rvb::assets::Catalog catalog(rvb::assets::bridge_probe_ui(), rvb::assets::PolicyConfig{});
  rvb::app::Context context = rvb::app::make_default_context();
  context.assets = &catalog;
  return context;
}

}  // namespace

int main() {
  rvb::app::Builder builder;
  rvb::bridge::add_host_requests(builder);
  builder.startup_hook(rvb::bridge::startup_hook);
  return builder.run(probe_context, make_backend);
}
