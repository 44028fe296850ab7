// Ravelbloom desktop host: assembles the application and runs it.

#include <cstdlib>
#include <memory>

#include "app/application.h"
#include "app/context.h"
#include "app/host_settings.h"
#include "bridge/host_assembly.h"
#include "platform/data_folders.h"
#include "platform/files.h"
#include "platform/gtk/gtk_backend.h"
#include "platform/gtk/xdg_folders.h"

namespace {

const char* env(const char* name) { return std::getenv(name); }

rvb::Result<std::unique_ptr<rvb::platform::Backend>> make_backend(const rvb::app::Context& context) {
  auto folders = rvb::platform::resolve_data_folders(context.identifier);
  if (!folders) return rvb::fail(folders.error());
  auto cache = rvb::platform::gtk::resolve_xdg_cache(context.identifier, env);
  if (!cache) return rvb::fail(cache.error());
  rvb::platform::BackendOptions options;
  options.app_identifier = context.identifier;
  // Like the Windows web view's profile, which lives in the local data folder.
  options.profile_dir = (folders.value().local / "webview").string();
  options.cache_dir = (cache.value() / "webview").string();
  options.assets = context.assets;
  options.product_name = context.product_name;
  options.version = context.version;
  rvb::app::apply_host_settings(rvb::app::read_host_settings([](const char* name) { return std::getenv(name); }),
                                options);
  // The web view's profile (local storage, cookies) is private like the vault;
  // made before the web view so that it never starts out open to others.
  for (const std::string& folder : {options.profile_dir, options.cache_dir}) {
    if (auto created = rvb::platform::create_private_folder(folder); !created) {
      return rvb::fail("Could not create " + folder + ": " + created.error());
    }
  }
  return rvb::platform::gtk::make_backend(options);
}

}  // namespace

int main() {
  // Every file and folder the host and its web view processes create is for
  // this user alone, whatever umask the session set.
  rvb::platform::keep_new_files_private();
  rvb::app::Builder builder;
  rvb::bridge::add_host_requests(builder);
  builder.startup_hook(rvb::bridge::startup_hook);
  return builder.run(rvb::app::make_default_context, make_backend);
}
