/*
 * Drives application start-up against a fake platform and checks the order of its steps, the exit
 * status and the failure messages, then service replacement, the helper thread and the environment
 * switches. The fake backend, the fake services and the lambdas of the tests write to one shared
 * Journal, whose events the order test compares as a whole, so a step that moves, repeats or
 * disappears fails it. The journal is held by reference or plain pointer and must outlive whatever
 * writes to it. Failing starts end the process, so they run as death tests in a child.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/context_thread.h"
#include "app/host_settings.h"

namespace {

using namespace rvb;
using namespace rvb::app;

// The vector has no lock, so events must be added by one thread at a time.
struct Journal {
  std::vector<std::string> events;
  void add(std::string e) { events.push_back(std::move(e)); }
};

class FakeHost : public platform::WindowHost {
 public:
  void add_user_script(std::string) override {}
  void add_message_handler(std::string, platform::MessageHandler) override {}
  std::string script_post_function(std::string_view) const override { return "() => 0"; }
  void set_navigation_policy(platform::NavigationPolicy) override {}
  // Runs the task inside the call, so nothing stays queued and the order of events is fixed by the
  // caller.
  void post_to_main(std::function<void()> task) override { task(); }
  Result<void> open_uri(std::string_view) override { return {}; }
  std::string ui_origin() const override { return "ravelbloom-ui://app"; }
};

class FakeBackend : public platform::Backend {
 public:
  FakeBackend(Journal& journal, bool fail_window) : journal_(journal), fail_window_(fail_window) {}
  platform::WindowHost& window_host() override { return host_; }
  Result<void> create_window(const platform::WindowConfig& config) override {
    // Recorded before the failure check, so a refused window still leaves its event. The main
    // window gives "window main Ravelbloom 1280x840"; the other config fields are left out.
    journal_.add("window " + config.label + " " + config.title + " " + std::to_string(config.width) + "x" +
                 std::to_string(config.height));
    if (fail_window_) return fail("no display");
    return {};
  }
  // Calls on_ready between two events, so whatever the application does once the loop is ready
  // must land between "loop ready" and "loop dispatching". It then returns as if the last window
  // had closed, which keeps the test from blocking.
  Result<void> run(std::function<void()> on_ready) override {
    journal_.add("loop ready");
    on_ready();
    journal_.add("loop dispatching");
    journal_.add("last window closed");
    return {};
  }

 private:
  Journal& journal_;
  bool fail_window_;
  FakeHost host_;
};

class NamedService : public Service {
 public:
  NamedService(std::string name, std::string tag, Journal* journal = nullptr)
      : name_(std::move(name)), tag_(std::move(tag)), journal_(journal) {}
  std::string_view name() const override { return name_; }
  Result<void> initialise(App&) override {
    // The tag tells apart two services registered under one name, which the name alone could not.
    if (journal_) journal_->add("init " + name_ + " " + tag_);
    return {};
  }
  std::string tag_value() const { return tag_; }

 private:
  std::string name_, tag_;
  // Not owned; null turns recording off, as in the registry test.
  Journal* journal_;
};

Context test_context(Journal& journal) {
  journal.add("context");
  Context c;
  c.product_name = "Ravelbloom";
  c.version = "4.0.0";
  c.identifier = "example.ravelbloom.desktop";
  platform::WindowConfig main{"main", "Ravelbloom", "index.html", 1280, 840, 1024, 720};
  platform::WindowConfig spare{"spare", "unused", "index.html", 10, 10, 10, 10};
  // A window with create off must not reach the backend: an extra "window spare unused 10x10"
  // event would break the comparison in the order test.
  spare.create = false;
  c.windows = {main, spare};
  return c;
}

TEST(ServiceRegistry, SecondRegistrationUnderANameReplacesTheFirst) {
  ServiceRegistry registry;
  registry.add(std::make_shared<NamedService>("opener", "first"));
  registry.add(std::make_shared<NamedService>("path", "p"));
  registry.add(std::make_shared<NamedService>("opener", "second"));
  // Replacing also moves the name to the end: "opener" was added first but is listed after "path".
  EXPECT_EQ(registry.names(), (std::vector<std::string>{"path", "opener"}));
  EXPECT_EQ(registry.find_as<NamedService>("opener")->tag_value(), "second");
  EXPECT_EQ(registry.find("vault"), nullptr);
}

TEST(StartUp, RunsItsStepsInOrderAndExitsWithZero) {
  Journal journal;
  Builder builder;
  // Tag "a" is replaced by "c" before the run, so the expected events hold no "init opener a".
  builder.service(std::make_shared<NamedService>("opener", "a", &journal))
      .service(std::make_shared<NamedService>("path", "b", &journal))
      .service(std::make_shared<NamedService>("opener", "c", &journal));
  builder.command_handler([](std::string_view name, const nlohmann::json&, App&)
                              -> std::optional<Result<nlohmann::json>> {
    // An empty optional means the command is not known here, which differs from a Result that
    // carries an error.
    if (name != "get_or_create_stronghold_password") return std::nullopt;
    return Result<nlohmann::json>(nlohmann::json("pw"));
  });
  // Declared outside the hook because the answers are checked after run has returned.
  std::optional<Result<nlohmann::json>> known, unknown;
  builder.startup_hook([&](App& app) -> Result<void> {
    journal.add("hook");
    known = app.run_command("get_or_create_stronghold_password", {});
    unknown = app.run_command("other", {});
    // A service registered during the hook is initialised at once: "init vault v" follows "hook"
    // and precedes "loop dispatching".
    return app.register_service(std::make_shared<NamedService>("vault", "v", &journal));
  });
  int status = builder.run([&] { return test_context(journal); },
                           [&](const Context&) -> Result<std::unique_ptr<platform::Backend>> {
                             journal.add("event loop");
                             return std::unique_ptr<platform::Backend>(new FakeBackend(journal, false));
                           });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(journal.events, (std::vector<std::string>{
                                "context", "event loop", "init path b", "init opener c", "loop ready",
                                "window main Ravelbloom 1280x840", "hook", "init vault v", "loop dispatching",
                                "last window closed"}));
  // The outer optional says whether the handler took the command, the inner Result whether it
  // succeeded; both must hold before value() is read.
  ASSERT_TRUE(known && known->ok());
  EXPECT_EQ(known->value(), "pw");
  EXPECT_FALSE(unknown);
  EXPECT_EQ(builder.services().names(), (std::vector<std::string>{"path", "opener", "vault"}));
}

TEST(StartUp, ContextIsBuiltOnceOnANamedHelperThreadWith8MiBStack) {
  int calls = 0;
  std::size_t stack = 0;
  char name[32] = {};
  // Starts as true so that the check below fails if the callable is not run at all.
  bool on_main = true;
  pthread_t main_thread = pthread_self();
  Context c = build_context_on_helper_thread([&] {
    ++calls;
    on_main = pthread_equal(pthread_self(), main_thread);
    pthread_attr_t attr;
    // Reads the attributes of the running thread, so the stack size checked is the real one and
    // not just the one asked for. The call fills attr with resources that must be destroyed
    // afterwards.
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
    pthread_getname_np(pthread_self(), name, sizeof name);
    Context ctx;
    ctx.identifier = "built";
    return ctx;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(on_main);
  // 8 x 1024 x 1024 bytes.
  EXPECT_EQ(stack, 8388608u);
  EXPECT_STREQ(name, "create-context");
  EXPECT_EQ(c.identifier, "built");
}

std::unique_ptr<platform::Backend> failing_window_backend(Journal& journal) {
  return std::unique_ptr<platform::Backend>(new FakeBackend(journal, true));
}

TEST(StartUpDeathTest, EveryFailureEndsWithStatus101AndItsMessage) {
  // Runs the test binary afresh for each death test instead of only forking, since a fork in a
  // process with threads can inherit locks that nobody will release.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Journal journal;
  auto context = [&] { return test_context(journal); };
  auto ok_backend = [&](const Context&) -> Result<std::unique_ptr<platform::Backend>> {
    return std::unique_ptr<platform::Backend>(new FakeBackend(journal, false));
  };

  // The pattern is matched against the child's standard error. An exception from the context
  // function becomes a fixed message and status 101.
  EXPECT_EXIT(Builder().run([]() -> Context { throw std::runtime_error("bad table"); }, ok_backend),
              testing::ExitedWithCode(101), "the generated application context panicked during creation");

  EXPECT_EXIT(Builder().run(context,
                            [](const Context&) -> Result<std::unique_ptr<platform::Backend>> {
                              return fail("the WebKitGTK web view runtime could not be found");
                            }),
              testing::ExitedWithCode(101),
              "error while running Ravelbloom desktop app: the WebKitGTK web view runtime could not be found");

  EXPECT_EXIT(Builder().run(context, [&](const Context&) -> Result<std::unique_ptr<platform::Backend>> {
    return failing_window_backend(journal);
  }),
              testing::ExitedWithCode(101), "Failed to setup app: no display");

  Builder hooked;
  // The backend here creates its window successfully, so the run gets as far as the hook. Its
  // error gains a prefix that the window failure above does not have.
  hooked.startup_hook([](App&) -> Result<void> { return fail("Permission denied"); });
  EXPECT_EXIT(hooked.run(context, ok_backend), testing::ExitedWithCode(101),
              "Failed to setup app: error encountered during setup hook: Permission denied");
}

TEST(HostSettings, SwitchesComeFromTheEnvironmentOnly) {
  std::map<std::string, std::string> vars;
  // Stands in for getenv: null for an unset name, otherwise a pointer that is valid until vars is
  // assigned again, so each read comes before the next assignment.
  auto env = [&](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
  platform::BackendOptions options;
  apply_host_settings(read_host_settings(env), options);
  EXPECT_FALSE(options.developer_tools || options.log_console || options.report_first_paint || options.automation);

  // RVB_DEVTOOLS counts as on even with an empty value.
  vars = {{"RVB_DEVTOOLS", ""}, {"RVB_LOG", "debug"}, {"RVB_REPORT_FIRST_PAINT", "1"}, {"RVB_AUTOMATION", "1"}};
  apply_host_settings(read_host_settings(env), options);
  EXPECT_TRUE(options.developer_tools && options.log_console && options.report_first_paint && options.automation);

  // The two test switches need exactly "1".
  vars = {{"RVB_REPORT_FIRST_PAINT", "yes"}, {"RVB_AUTOMATION", "0"}};
  // The options still hold true from the step before, so this also shows that settings which are
  // off are written, not skipped.
  apply_host_settings(read_host_settings(env), options);
  EXPECT_FALSE(options.report_first_paint || options.automation);
}

}  // namespace
