// The start-up sequence: context on its helper thread, the event loop and the
// services, then, when the loop is ready, the windows and the start-up hook.

#include "app/application.h"

#include "app/context_thread.h"
#include "app/panic.h"

namespace rvb::app {

App::App(const Context& context, platform::Backend& backend, ServiceRegistry& services, CommandHandler command)
    : context_(context),
      backend_(backend),
      services_(services),
      command_(std::move(command)),
      folders_(platform::resolve_data_folders(context.identifier)) {}

// The registry gets its copy first, so the service can already be found by name while it
// initialises. An error goes back to the caller and leaves the entry in place.
Result<void> App::register_service(std::shared_ptr<Service> service) {
  services_.add(service);
  return service->initialise(*this);
}

// The two layers tell three outcomes apart: nullopt means nobody answered the command, an inner
// error means it was answered and failed, and an inner value is its result.
std::optional<Result<nlohmann::json>> App::run_command(std::string_view command, const nlohmann::json& args) {
  if (!command_) return std::nullopt;
  return command_(command, args, *this);
}

Builder& Builder::service(std::shared_ptr<Service> service) {
  services_.add(std::move(service));
  return *this;
}

Builder& Builder::command_handler(CommandHandler handler) {
  command_ = std::move(handler);
  return *this;
}

Builder& Builder::startup_hook(StartupHook hook) {
  hook_ = std::move(hook);
  return *this;
}

int Builder::run(ContextFactory make_context, BackendFactory make_backend) {
  const Context context = build_context_on_helper_thread(make_context);
  const std::string running_failed = "error while running Ravelbloom desktop app: ";

  auto backend = make_backend(context);
  if (!backend) panic(running_failed + backend.error());
  // App keeps references to the context and the backend, so both are declared before it and
  // destroyed after it.
  App app(context, *backend.value(), services_, command_);
  // The loop walks a snapshot, so a service added during another's initialise does not disturb it;
  // register_service initialises that one itself.
  for (const auto& service : services_.snapshot()) {
    auto initialised = service->initialise(app);
    if (!initialised) panic(running_failed + initialised.error());
  }

  auto ran = backend.value()->run([&] {
    for (const auto& window : context.windows) {
      if (!window.create) continue;
      auto created = backend.value()->create_window(window);
      if (!created) panic("Failed to setup app: " + created.error());
    }
    // The windows marked for creation exist by now, so the hook can rely on them.
    if (hook_) {
      auto hooked = hook_(app);
      if (!hooked) panic("Failed to setup app: error encountered during setup hook: " + hooked.error());
    }
  });
  if (!ran) panic(running_failed + ran.error());
  // Background work may still post to the loop; it must end before the backend goes.
  for (const auto& service : services_.snapshot()) service->stop();
  return 0;
}

}  // namespace rvb::app
