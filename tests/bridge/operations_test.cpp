// The synchronous operations: version, folders, paths, the URL opener and the
// host's own command, each through the dispatcher as the page reaches it.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "fake_host.h"
#include "bridge/host_operations.h"
#include "bridge/outside_urls.h"

namespace rvb::bridge::testing {
namespace {

using nlohmann::json;

// The folder number decides the answer: 14 gives the data folder reported by the host, while 15 is
// refused with the number repeated in the message.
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
  // Empty parts are skipped and each joint gets exactly one slash. A later part that starts with a
  // slash does not restart the path: "/data/" and "/file" give "/data/file". No parts at all give
  // an empty string.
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
    // Prints the parts, since the line number is the same for every case.
    EXPECT_EQ(answer.outcome.value(), c.joined) << json(c.parts).dump();
  }
}

TEST(Operations, OpenerLaunchesOnlyTheFourSchemes) {
  struct Case {
    std::string url;
    std::optional<std::string> opened;  // what the launcher gets; nullopt: refused
  };
  const std::string longest = "https://example.com/" + std::string(kMaxOpenerUrlBytes - 20, 'a');
  // Mail addresses are rewritten before launch. Field names are compared without regard to case
  // and after percent-decoding, so "Body" and "CC" stay as spelled while "att%61ch" is dropped as
  // "attach". The fragment and empty fields go too: "?subject=Hi&&body=" becomes
  // "?subject=Hi&body=".
  const Case cases[] = {
      {"https://example.com/path?q=1", "https://example.com/path?q=1"},
      {"http://example.com", "http://example.com"},
      {"HTTPS://EXAMPLE.COM/", "HTTPS://EXAMPLE.COM/"},
      {"mailto:help@example.com", "mailto:help@example.com"},
      {"tel:+15551234", "tel:+15551234"},
      // A mail program acts on more fields than the message's own.
      {"mailto:a@example.com?subject=Hi&attach=/etc/passwd&Body=Text&CC=b@example.com&bcc=c@example.com#x",
       "mailto:a@example.com?subject=Hi&Body=Text&CC=b@example.com&bcc=c@example.com"},
      {"mailto:a@example.com?attachment=%2Fetc%2Fpasswd&att%61ch=x", "mailto:a@example.com"},
      {"mailto:?subject=Hi&&body=", "mailto:?subject=Hi&body="},
      {longest, longest},
      {"javascript:alert(1)", std::nullopt},
      {"file:///etc/passwd", std::nullopt},
      {"ravelbloom-ui://app/index.html", std::nullopt},
      {"ftp://example.com/", std::nullopt},
      {"https:example.com", std::nullopt},
      {"https://", std::nullopt},
      {"https://example.com/a b", std::nullopt},
      {"https://example.com/\n--flag", std::nullopt},
      {"mailto:", std::nullopt},
      {"example.com", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    // A new host for each case, so opened_urls holds nothing from an earlier URL.
    FakeHost host;
    auto answer = host.call("opener_open_url", {{"url", c.url}});
    if (c.opened) {
      EXPECT_TRUE(answer.outcome.ok()) << c.url;
      EXPECT_EQ(host.opened_urls, std::vector<std::string>{*c.opened});
    } else {
      ASSERT_FALSE(answer.outcome.ok()) << c.url;
      // The refusal repeats the URL unchanged, even the one with a line break in it.
      EXPECT_EQ(answer.outcome.error(), "Not allowed to open url " + c.url);
      EXPECT_TRUE(host.opened_urls.empty()) << c.url;
    }
  }
}

TEST(Operations, OpenerRefusesAnOverlongUrlWithoutRepeatingIt) {
  FakeHost host;
  // 20 + 8192 = 8212 bytes, over the limit. The expected message names the limit and leaves the
  // URL out, so an error cannot grow with the input.
  const std::string url = "https://example.com/" + std::string(kMaxOpenerUrlBytes, 'a');
  auto answer = host.call("opener_open_url", {{"url", url}});
  ASSERT_FALSE(answer.outcome.ok());
  EXPECT_EQ(answer.outcome.error(), "Not allowed to open a url longer than 8192 bytes");
  EXPECT_TRUE(host.opened_urls.empty());
}

TEST(Operations, OpenerReportsTheLaunchersFailure) {
  FakeHost host;
  host.launcher_error = "No application is registered as handling this file";
  // A null "with" is accepted like a missing one: the request reaches the launcher, whose error
  // text comes back unchanged.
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
  // The handler gets the whole argument object, key included, and not just the password string.
  EXPECT_EQ(host.command_calls[0], json({{"generatedPassword", offered}}));
}

TEST(Operations, PasswordCommandWithoutAHandlerIsNotFound) {
  HostPorts ports;
  // An empty optional says that the host has no such command; the dispatcher turns it into the
  // "not found" error.
  ports.host_command = [](std::string_view, const json&) { return std::optional<Outcome>(); };
  Dispatcher dispatcher(make_capability(ports));
  std::optional<Outcome> answer;
  // No pool or loop is set in these ports, so the answer has to arrive before dispatch returns;
  // nothing here waits for it.
  dispatcher.dispatch(kUiSender, "get_or_create_stronghold_password", {{"generatedPassword", std::string(64, 'c')}},
                      [&](Outcome o) { answer = std::move(o); });
  ASSERT_TRUE(answer && !answer->ok());
  EXPECT_EQ(answer->error(), "Command get_or_create_stronghold_password not found");
}

TEST(Operations, PasswordCommandWaitsOffTheMainLoopOneCallAtATime) {
  // A command that waits on the user (an unlock prompt) until released.
  std::mutex mutex;
  std::condition_variable released_cv;
  bool released = false;
  std::atomic<int> running{0}, most_at_once{0};
  FakeMainLoop loop;
  // The single thread is what keeps the commands apart: with two, both could wait for the user at
  // once and most_at_once would reach 2. Declared after the loop, so the pool is destroyed first
  // and its workers cannot post to a loop that is gone.
  WorkerPool command_pool(1);
  HostPorts ports;
  ports.version = "4.0.0";
  ports.loop = &loop;
  ports.command_pool = &command_pool;
  ports.host_command = [&](std::string_view, const json& args) -> std::optional<Outcome> {
    // Counts itself before waiting, so a second command that started meanwhile would be seen.
    most_at_once = std::max(most_at_once.load(), ++running);
    std::unique_lock lock(mutex);
    // The flag stays set, so the second command, which starts after the release, passes without
    // another notification.
    released_cv.wait(lock, [&] { return released; });
    --running;
    return Outcome(json(args["generatedPassword"]));
  };
  Dispatcher dispatcher(make_capability(ports));

  // Sized before the requests are sent, because the callbacks write to their element by index.
  // They run on the test thread while it drains the loop, so the answers need no lock.
  std::vector<std::optional<Outcome>> answers(2);
  std::thread::id answered_on;
  for (int i = 0; i < 2; ++i) {
    dispatcher.dispatch(kUiSender, "get_or_create_stronghold_password",
                        {{"generatedPassword", std::string(64, static_cast<char>('a' + i))}},
                        [&, i](Outcome o) {
                          answers[i] = std::move(o);
                          answered_on = std::this_thread::get_id();
                        });
  }
  // Both are pending, and the main loop still answers other requests meanwhile.
  EXPECT_FALSE(answers[0] || answers[1]);
  std::optional<Outcome> version;
  // Answered within the dispatch call, without draining the loop, although the command thread is
  // still blocked.
  dispatcher.dispatch(kUiSender, "app_version", json::object(), [&](Outcome o) { version = std::move(o); });
  ASSERT_TRUE(version && version->ok());

  {
    // Set under the mutex so that a command cannot check the flag, miss the change and then sleep
    // through the notification.
    std::lock_guard lock(mutex);
    released = true;
  }
  released_cv.notify_all();
  // The workers only post their answers; the callbacks run here, as the loop is drained.
  ASSERT_TRUE(loop.run_until([&] { return answers[0] && answers[1]; }));
  EXPECT_EQ(answers[0]->value(), std::string(64, 'a'));
  EXPECT_EQ(answers[1]->value(), std::string(64, 'b'));
  EXPECT_EQ(answered_on, std::this_thread::get_id()) << "answers are delivered on the main loop";
  EXPECT_EQ(most_at_once.load(), 1);
}

}  // namespace
}  // namespace rvb::bridge::testing
