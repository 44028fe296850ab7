// The request channel as an application service, against a recording window
// host: what it adds to the web view, and how a posted message is answered.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include <deque>
#include <optional>

#include "app/application.h"
#include "bridge/bridge_service.h"

namespace rvb::bridge {
namespace {

using nlohmann::json;

// Runs the bridge service inside an application built on a recording backend, without a window or
// web engine. Registering the service fills the host with its scripts, channel, message handler
// and navigation rule; the tests then call the stored handler or rule directly and read what the
// host recorded or how the reply settled. Tasks posted to the main loop wait in a queue until
// drain runs them, so a test decides when a late answer arrives.
class RecordingHost : public platform::WindowHost {
 public:
  void add_user_script(std::string source) override { scripts.push_back(std::move(source)); }
  void add_message_handler(std::string channel, platform::MessageHandler h) override {
    channels.push_back(channel);
    handler = std::move(h);
  }
  std::string script_post_function(std::string_view channel) const override {
    return "window.__platformPost_" + std::string(channel);
  }
  void set_navigation_policy(platform::NavigationPolicy policy) override { navigation = std::move(policy); }
  void post_to_main(std::function<void()> task) override { posted.push_back(std::move(task)); }
  Result<void> open_uri(std::string_view uri) override {
    opened.emplace_back(uri);
    return {};
  }
  std::string ui_origin() const override { return "ravelbloom-ui://app"; }

  // Takes each task off the queue before running it, so a task may post more; those run in the
  // same call, which ends once the queue is empty.
  void drain() {
    while (!posted.empty()) {
      auto task = std::move(posted.front());
      posted.pop_front();
      task();
    }
  }

  std::vector<std::string> scripts, channels, opened;
  platform::MessageHandler handler;
  platform::NavigationPolicy navigation;
  std::deque<std::function<void()>> posted;
};

class RecordingBackend : public platform::Backend {
 public:
  platform::WindowHost& window_host() override { return host; }
  Result<void> create_window(const platform::WindowConfig&) override { return {}; }
  Result<void> run(std::function<void()> on_ready) override {
    // Reports ready at once and returns, so no event loop ever runs here.
    on_ready();
    return {};
  }
  RecordingHost host;
};

// What the page's promise would settle with.
struct Settled : platform::ScriptReply {
  void resolve_json(std::string v) override { value = std::move(v); }
  void reject(std::string m) override { error = std::move(m); }
  // Both empty means not answered yet, which the polling loop for commands relies on. Nothing here
  // enforces a single answer: a resolve followed by a reject would leave both set.
  std::optional<std::string> value, error;
};

class BridgeServiceTest : public ::testing::Test {
 protected:
  BridgeServiceTest() : app(context, backend, registry, {}) {
    // The context is filled after app was built with it but before the service is registered;
    // app_version later answers with this 4.0.0.
    context.version = "4.0.0";
    context.identifier = "example.ravelbloom.desktop";
    // A constructor cannot use ASSERT_TRUE, which returns from the function on failure, so this is
    // an EXPECT.
    EXPECT_TRUE(app.register_service(make_bridge_service(1)).ok());
  }

  // Hands the body to the handler as though the page had posted it, then drains once. Requests
  // answered directly are settled on return; a command running on its own thread may still be
  // open, so the caller keeps the shared Settled and drains again. The defaults describe the
  // application's own page in the main frame.
  std::shared_ptr<Settled> post(std::string body, std::string uri = "ravelbloom-ui://app/index.html",
                                bool main_frame = true) {
    auto settled = std::make_shared<Settled>();
    platform::ScriptMessage message{"ravelbloom", std::move(body), uri, "", main_frame};
    backend.host.handler(std::move(message), settled);
    backend.host.drain();
    return settled;
  }

  // These three come before app, which is built from them: members are constructed in this order
  // and destroyed in reverse.
  app::Context context;
  RecordingBackend backend;
  app::ServiceRegistry registry;
  app::App app;
};

TEST_F(BridgeServiceTest, AddsTheBridgeThenTheLinkHandlerAndListensOnOneChannel) {
  ASSERT_EQ(backend.host.scripts.size(), 2u);
  // This text comes from the host's script_post_function, so finding it shows that the bridge
  // posts through the function this host named for the channel.
  EXPECT_NE(backend.host.scripts[0].find("window.__platformPost_ravelbloom"), std::string::npos);
  EXPECT_NE(backend.host.scripts[0].find("__RAVELBLOOM_BRIDGE__"), std::string::npos);
  EXPECT_NE(backend.host.scripts[0].find("__RAVELBLOOM_HOST__"), std::string::npos);
  EXPECT_NE(backend.host.scripts[1].find("opener_open_url"), std::string::npos);
  EXPECT_EQ(backend.host.channels, std::vector<std::string>{"ravelbloom"});
}

TEST_F(BridgeServiceTest, AnswersWithJsonTextOrTheErrorText) {
  auto version = post(R"({"operation":"app_version","args":{}})");
  // Values arrive as JSON text, so a string keeps its quotes: 4.0.0 comes back as seven
  // characters. An operation without a result answers null, as the next request shows.
  EXPECT_EQ(version->value, "\"4.0.0\"");

  auto opened = post(R"({"operation":"opener_open_url","args":{"url":"https://example.com/"}})");
  EXPECT_EQ(opened->value, "null");
  EXPECT_EQ(backend.host.opened, std::vector<std::string>{"https://example.com/"});

  auto malformed = post("{\"operation\":");
  EXPECT_EQ(malformed->error, "Invalid host request: expected a JSON object");

  // The same request that succeeded above is refused when it comes from another origin in a
  // subframe.
  auto foreign = post(R"({"operation":"app_version","args":{}})", "https://example.com/", false);
  EXPECT_EQ(foreign->error, "Command app_version not allowed by ACL");

  // Before the start-up hook registers the vault, vault requests fail cleanly.
  auto early = post(R"({"operation":"vault_save","args":{"snapshotPath":"/tmp/v"}})");
  EXPECT_EQ(early->error, "The vault service is not ready");

  // No command handler is installed in this application. The command runs on
  // its own thread, so its answer comes back through the main loop later.
  auto command = post(R"({"operation":"get_or_create_stronghold_password","args":{"generatedPassword":"x"}})");
  // The answer needs both the command's thread to finish and the main loop to run, hence the
  // repeated drain every 5 ms. The deadline turns a lost answer into a failed check after 30
  // seconds instead of a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!command->error && !command->value && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    backend.host.drain();
  }
  EXPECT_EQ(command->error, "Command get_or_create_stronghold_password not found");
}

TEST_F(BridgeServiceTest, TheWindowKeepsItsDocumentAndOutsideAddressesGoToTheDefaultHandler) {
  using platform::NavigationTarget;
  ASSERT_TRUE(backend.host.navigation) << "the service must install the navigation rule";
  const auto asks = [&](std::string uri, NavigationTarget target, bool user = false) {
    // True lets the web view follow the address; false keeps the current document, whether or not
    // the address was opened elsewhere.
    return backend.host.navigation(platform::NavigationRequest{std::move(uri), target, user});
  };
  EXPECT_TRUE(asks("ravelbloom-ui://app/login", NavigationTarget::main_frame));
  EXPECT_FALSE(asks("https://ravelbloom.example/", NavigationTarget::main_frame));
  EXPECT_FALSE(asks("https://ravelbloom.example/help", NavigationTarget::some_frame, true));
  EXPECT_FALSE(asks("mailto:a@b.example?subject=Hi&attach=/etc/passwd", NavigationTarget::new_window));
  EXPECT_FALSE(asks("file:///etc/passwd", NavigationTarget::main_frame));
  // Four addresses were refused but three were handed on: the file address is dropped altogether.
  // The mailto address loses its attach parameter on the way, leaving only subject=Hi, so a link
  // cannot pick a local file to attach.
  EXPECT_EQ(backend.host.opened, (std::vector<std::string>{"https://ravelbloom.example/",
                                                           "https://ravelbloom.example/help",
                                                           "mailto:a@b.example?subject=Hi"}));
}

}  // namespace
}  // namespace rvb::bridge
