#pragma once
// Application assembly: the builder collects services, the host's own command
// and the start-up hook; run() builds the context on its helper thread, creates
// the event loop and drives the start-up sequence.

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/context.h"
#include "core/result.h"
#include "platform/backend.h"
#include "platform/data_folders.h"

namespace rvb::app {

class App;

// A named piece of host functionality. Modules derive their own service types
// (the bridge finds them with ServiceRegistry::find_as<T>).
class Service {
 public:
  virtual ~Service() = default;
  virtual std::string_view name() const = 0;
  // Runs once on the main thread when the application is built, in
  // registration order, or right away for a service registered later.
  virtual Result<void> initialise(App& app) {
    (void)app;
    return {};
  }
  // Runs once on the main thread after the loop has ended, while the window
  // system still exists: a service finishes its background work here.
  virtual void stop() {}
};

// Registering a name again replaces the earlier service: it is removed and the
// new one appended, so each name occurs once.
class ServiceRegistry {
 public:
  void add(std::shared_ptr<Service> service);
  std::shared_ptr<Service> find(std::string_view name) const;
  template <typename T>
  std::shared_ptr<T> find_as(std::string_view name) const {
    return std::dynamic_pointer_cast<T>(find(name));
  }
  std::vector<std::string> names() const;
  std::vector<std::shared_ptr<Service>> snapshot() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<Service>> services_;
};

// The host's own command. Returns nullopt for a name it does not answer. Runs
// to completion on the main thread.
using CommandHandler = std::function<std::optional<Result<nlohmann::json>>(
    std::string_view command, const nlohmann::json& args, App& app)>;

using StartupHook = std::function<Result<void>(App& app)>;

// The host's two data folders (roaming: the vault; local: the salt file).
using DataFolders = platform::DataFolders;

// What services, the command and the hook see of the running application.
class App {
 public:
  App(const Context& context, platform::Backend& backend, ServiceRegistry& services,
      CommandHandler command);
  const Context& context() const { return context_; }
  platform::WindowHost& window_host() { return backend_.window_host(); }
  ServiceRegistry& services() { return services_; }
  // Registers and initialises a service on a running application.
  Result<void> register_service(std::shared_ptr<Service> service);
  // nullopt when no command handler answers `command`.
  std::optional<Result<nlohmann::json>> run_command(std::string_view command,
                                                    const nlohmann::json& args);
  // Resolved once, when the application is built.
  const Result<DataFolders>& data_folders() const { return folders_; }

 private:
  const Context& context_;
  platform::Backend& backend_;
  ServiceRegistry& services_;
  CommandHandler command_;
  Result<DataFolders> folders_;
};

using BackendFactory =
    std::function<Result<std::unique_ptr<platform::Backend>>(const Context& context)>;
using ContextFactory = std::function<Context()>;

class Builder {
 public:
  Builder& service(std::shared_ptr<Service> service);
  Builder& command_handler(CommandHandler handler);
  Builder& startup_hook(StartupHook hook);
  // Builds the context on a helper thread, then the application, and runs the
  // loop. Returns the process exit status: 0 after the window closed, 101
  // after a panic report on stderr.
  int run(ContextFactory make_context, BackendFactory make_backend);

  ServiceRegistry& services() { return services_; }

 private:
  ServiceRegistry services_;
  CommandHandler command_;
  StartupHook hook_;
};

}  // namespace rvb::app
