// Ravelbloom desktop host: assembles the application and runs it.

#include <sys/stat.h>

#include <cstdlib>
#include <memory>

#include "app/application.h"
#include "app/context.h"
#include "app/data_folders.h"
#include "bridge/host_assembly.h"
#include "platform/gtk/gtk_backend.h"
#include "vault/atomic_file.h"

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
  // The web view's profile (local storage, cookies) is private like the vault;
  // made before the web view so that it never starts out open to others.
  for (const std::string& folder : {options.profile_dir, options.cache_dir}) {
    if (auto created = vault::create_private_folders(folder); !created) {
      return rvb::fail("Could not create " + folder + ": " + created.error());
    }
  }
  return rvb::platform::gtk::make_backend(options);
}

}  // namespace

int main() {
  // Every file and folder the host and its web view processes create is for
  // this user alone, whatever umask the session set.
  ::umask(077);
  rvb::app::Builder builder;
  rvb::bridge::add_host_requests(builder);
  builder.startup_hook(rvb::bridge::startup_hook);
  return builder.run(rvb::app::make_default_context, make_backend);
}
