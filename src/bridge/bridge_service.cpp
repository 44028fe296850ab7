#include "bridge/bridge_service.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include <openssl/crypto.h>

#include "bridge/capability_table.h"
#include "bridge/dispatcher.h"
#include "bridge/outside_urls.h"
#include "bridge/request.h"
#include "bridge/scripts.h"
#include "bridge/worker_pool.h"

namespace rvb::bridge {
namespace {

// Pools whose threads were left running at exit; never destroyed.
std::vector<std::unique_ptr<WorkerPool>>& abandoned_pools() {
  static auto* pools = new std::vector<std::unique_ptr<WorkerPool>>();
  return *pools;
}

class WindowHostLoop : public MainLoop {
 public:
  explicit WindowHostLoop(platform::WindowHost& host) : host_(host) {}
  void post(std::function<void()> task) override { host_.post_to_main(std::move(task)); }

 private:
  platform::WindowHost& host_;
};

// Answers may carry the vault password: the strings inside are overwritten
// once the answer has been written out.
void wipe_strings(nlohmann::json& value) {
  if (value.is_string()) {
    auto& s = value.get_ref<std::string&>();
    OPENSSL_cleanse(s.data(), s.size());
  } else if (value.is_structured()) {
    for (auto& item : value) wipe_strings(item);
  }
}

void send(platform::ScriptReply& reply, Outcome& outcome) {
  if (!outcome) return reply.reject(outcome.error());
  // Invalid UTF-8 in a string cannot reach the page as JSON; replace it rather than fail.
  std::string text = outcome.value().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  wipe_strings(outcome.value());
  // The reply wipes its copy once delivered.
  reply.resolve_json(std::move(text));
}

// The window's navigation rule, with the default handler for outside addresses.
platform::NavigationPolicy navigation_policy(platform::WindowHost& host) {
  return [&host](const platform::NavigationRequest& request) {
    switch (decide_navigation(request)) {
      case NavigationVerdict::load:
        return true;
      case NavigationVerdict::open_outside:
        if (auto url = url_for_opener(request.uri)) {
          // The address itself stays out of the log: it may carry a token.
          if (!host.open_uri(url.value())) std::fputs("the default handler did not take a link\n", stderr);
        }
        return false;
      case NavigationVerdict::refuse:
        return false;
    }
    return false;
  };
}

class BridgeService : public app::Service {
 public:
  BridgeService(unsigned worker_threads, std::function<void()> cancel_host_command)
      : cancel_host_command_(std::move(cancel_host_command)),
        pool_(worker_threads),
        command_pool_(std::make_unique<WorkerPool>(1)) {}

  std::string_view name() const override { return kBridgeServiceName; }

  Result<void> initialise(app::App& app) override {
    platform::WindowHost& host = app.window_host();
    loop_ = std::make_unique<WindowHostLoop>(host);
    dispatcher_ = std::make_unique<Dispatcher>(make_capability(ports(app)));
    host.set_navigation_policy(navigation_policy(host));
    host.add_user_script(bridge_script(host.script_post_function(kMessageChannel)));
    host.add_user_script(link_click_script());
    host.add_message_handler(std::string(kMessageChannel),
                             [this](platform::ScriptMessage message, std::shared_ptr<platform::ScriptReply> reply) {
                               on_message(std::move(message), std::move(reply));
                             });
    return {};
  }

  // The loop has ended: let running and queued vault work finish (their answers
  // are posted to a loop that no longer runs) while the window host still exists.
  // A command still waiting on an unlock prompt is cancelled, so closing the
  // window ends the process instead of waiting for the user to answer it.
  void stop() override {
    if (cancel_host_command_) cancel_host_command_();
    pool_.stop();
    // A credential store that ignores the cancellation must not keep the
    // process alive; its thread is left behind (with its pool) and ends with it.
    if (command_pool_ && !command_pool_->stop_for(std::chrono::seconds(3))) {
      abandoned_pools().push_back(std::move(command_pool_));
    }
  }

 private:
  HostPorts ports(app::App& app) {
    HostPorts p;
    p.version = app.context().version;
    p.app_data_dir = [&app] {
      const auto& folders = app.data_folders();
      return folders ? folders.value().roaming.string() : std::string();
    };
    p.open_uri = [&app](std::string_view uri) { return app.window_host().open_uri(uri); };
    p.vault = [&app]() -> std::shared_ptr<vault::VaultService> {
      auto entry = app.services().find_as<VaultAppService>(kVaultServiceName);
      return entry ? entry->vault() : nullptr;
    };
    p.host_command = [&app](std::string_view command, const nlohmann::json& args) {
      return app.run_command(command, args);
    };
    p.pool = &pool_;
    p.command_pool = command_pool_.get();
    p.loop = loop_.get();
    return p;
  }

  void on_message(platform::ScriptMessage message, std::shared_ptr<platform::ScriptReply> reply) {
    auto request = parse_request(message.body);
    // The body may carry the vault password.
    OPENSSL_cleanse(message.body.data(), message.body.size());
    if (!request) return reply->reject(request.error());
    const Sender sender{message.frame_uri, message.main_frame_of_main_window};
    dispatcher_->dispatch(sender, request.value().operation, std::move(request.value().args),
                          [reply](Outcome outcome) { send(*reply, outcome); });
  }

  // Declared first so that it is destroyed last: queued work may still post answers.
  std::unique_ptr<WindowHostLoop> loop_;
  std::unique_ptr<Dispatcher> dispatcher_;
  std::function<void()> cancel_host_command_;
  WorkerPool pool_;
  std::unique_ptr<WorkerPool> command_pool_;
};

}  // namespace

std::shared_ptr<app::Service> make_bridge_service(unsigned worker_threads, std::function<void()> cancel_host_command) {
  return std::make_shared<BridgeService>(worker_threads, std::move(cancel_host_command));
}

}  // namespace rvb::bridge
