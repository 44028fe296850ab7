// The synchronous operations: version, folders, paths, the URL opener and the
// host's own command, each through the dispatcher as the page reaches it.

#include <gtest/gtest.h>

#include "fake_host.h"
#include "bridge/host_operations.h"

namespace rvb::bridge::testing {
namespace {

using nlohmann::json;

TEST(Operations, VersionAndAppDataFolder) {
  FakeHost host;
  auto version = host.call("app_version");
  ASSERT_TRUE(version.outcome.ok()) << version.outcome.error();
  EXPECT_EQ(version.outcome.value(), "4.0.0");

  auto folder = host.call("path_resolve_directory", {{"directory", 14}});
  ASSERT_TRUE(folder.outcome.ok()) << folder.outcome.error();
  EXPECT_EQ(folder.outcome.value(), (host.dir / "example.ravelbloom.desktop").string());

  auto other = host.call("path_resolve_directory", {{"directory", 15}});
  ASSERT_FALSE(other.outcome.ok());
  EXPECT_EQ(other.outcome.error(), "Unsupported directory 15");
}

TEST(Operations, JoinPaths) {
  struct Case {
    std::vector<std::string> parts;
    std::string joined;
  };
  const Case cases[] = {
      {{"/home/u/.local/share/app", "ravelbloom-auth.stronghold"}, "/home/u/.local/share/app/ravelbloom-auth.stronghold"},
      {{"/data/", "file"}, "/data/file"},
      {{"/data/", "/file"}, "/data/file"},
      {{"a", "", "b"}, "a/b"},
      {{"a", "b", "c"}, "a/b/c"},
      {{"/"}, "/"},
      {{}, ""},
  };
  FakeHost host;
  for (const Case& c : cases) {
    auto answer = host.call("path_join", {{"paths", c.parts}});
    ASSERT_TRUE(answer.outcome.ok()) << answer.outcome.error();
    EXPECT_EQ(answer.outcome.value(), c.joined) << json(c.parts).dump();
  }
}

TEST(Operations, OpenerLaunchesOnlyTheFourSchemes) {
  struct Case {
    const char* url;
    bool opens;
  };
  const Case cases[] = {
      {"https://example.com/path?q=1", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM/", true},
      {"mailto:help@example.com", true},
      {"tel:+15551234", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ravelbloom-ui://app/index.html", false},
      {"ftp://example.com/", false},
      {"https:example.com", false},
      {"https://", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--flag", false},
      {"mailto:", false},
      {"example.com", false},
      {"", false},
  };
  for (const Case& c : cases) {
    FakeHost host;
    auto answer = host.call("opener_open_url", {{"url", c.url}});
    if (c.opens) {
      EXPECT_TRUE(answer.outcome.ok()) << c.url;
      EXPECT_EQ(host.opened_urls, std::vector<std::string>{c.url});
    } else {
      ASSERT_FALSE(answer.outcome.ok()) << c.url;
      EXPECT_EQ(answer.outcome.error(), std::string("Not allowed to open url ") + c.url);
      EXPECT_TRUE(host.opened_urls.empty()) << c.url;
    }
  }
}

TEST(Operations, OpenerReportsTheLaunchersFailure) {
  FakeHost host;
  host.launcher_error = "No application is registered as handling this file";
  auto answer = host.call("opener_open_url", {{"url", "https://example.com"}, {"with", nullptr}});
  ASSERT_FALSE(answer.outcome.ok());
  EXPECT_EQ(answer.outcome.error(), "No application is registered as handling this file");
}

TEST(Operations, PasswordCommandGoesToTheHostCommandWithItsArgument) {
  FakeHost host;
  const std::string offered(64, 'c');
  auto answer = host.call("get_or_create_stronghold_password", {{"generatedPassword", offered}});
  ASSERT_TRUE(answer.outcome.ok()) << answer.outcome.error();
  EXPECT_EQ(answer.outcome.value(), "stored-password");
  ASSERT_EQ(host.command_calls.size(), 1u);
  EXPECT_EQ(host.command_calls[0], json({{"generatedPassword", offered}}));
}

TEST(Operations, PasswordCommandWithoutAHandlerIsNotFound) {
  HostPorts ports;
  ports.host_command = [](std::string_view, const json&) { return std::optional<Outcome>(); };
  Dispatcher dispatcher(make_capability(ports));
  std::optional<Outcome> answer;
  dispatcher.dispatch(kUiSender, "get_or_create_stronghold_password", {{"generatedPassword", std::string(64, 'c')}},
                      [&](Outcome o) { answer = std::move(o); });
  ASSERT_TRUE(answer && !answer->ok());
  EXPECT_EQ(answer->error(), "Command get_or_create_stronghold_password not found");
}

}  // namespace
}  // namespace rvb::bridge::testing
