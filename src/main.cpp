// Ravelbloom desktop host: assembles the application and runs it.

#include <cstdlib>
#include <memory>

#include "app/application.h"
#include "app/context.h"
#include "app/data_folders.h"
#include "bridge/host_assembly.h"
#include "platform/gtk/gtk_backend.h"

namespace {

const char* env(const char* name) { return std::getenv(name); }

rvb::Result<std::unique_ptr<rvb::platform::Backend>> make_backend(const rvb::app::Context& context) {
  auto folders = rvb::app::resolve_data_folders(context.identifier, env);
  if (!folders) return rvb::fail(folders.error());
  const char* cache_home = env("XDG_CACHE_HOME");
  std::filesystem::path cache = cache_home && *cache_home && std::filesystem::path(cache_home).is_absolute()
                                    ? std::filesystem::path(cache_home)
                                    : std::filesystem::path(env("HOME")) / ".cache";
  rvb::platform::BackendOptions options;
  options.app_identifier = context.identifier;
  // Like the Windows web view's profile, which lives in the local data folder.
  options.profile_dir = (folders.value().local / "webview").string();
  options.cache_dir = (cache / context.identifier / "webview").string();
  options.assets = context.assets;
  return rvb::platform::gtk::make_backend(options);
}

}  // namespace

int main() {
  rvb::app::Builder builder;
  rvb::bridge::add_host_requests(builder);
  builder.startup_hook(rvb::bridge::startup_hook);
  return builder.run(rvb::app::make_default_context, make_backend);
}
