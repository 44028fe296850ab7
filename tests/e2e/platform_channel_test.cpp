// The GTK backend's script channel in a real web view (run under Xvfb by
// scripts/test-host-e2e): user scripts run first and only in the top frame,
// replies settle the page's promise from any thread, and the handler learns
// where a message came from.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "assets/catalog.h"
#include "platform/gtk/gtk_backend.h"

namespace rvb::assets {
// Loads one page in a GTK web view and judges the channel by the report that the page sends back.
// The test installs a user script and a message handler first; run then opens the window and
// blocks while the page posts messages whose text names the kind of reply wanted. The message
// starting with "report:" carries the results and quits the loop, and the checks follow.
const EmbeddedTable& channel_ui();
}

namespace {

using namespace rvb;

TEST(ScriptChannel, RoundTripsFromTheTopFrameOfTheUiOnly) {
  // The process id keeps the profile and cache of runs at the same time apart.
  auto home = std::filesystem::temp_directory_path() / ("rvb-channel-" + std::to_string(::getpid()));
  assets::Catalog catalog(assets::channel_ui(), {"", "__RVB_SCRIPT_NONCE__", "__RVB_STYLE_NONCE__"});
  platform::BackendOptions options;
  options.app_identifier = "test";
  options.profile_dir = (home / "profile").string();
  options.cache_dir = (home / "cache").string();
  options.assets = &catalog;
  auto backend = platform::gtk::make_backend(options);
  ASSERT_TRUE(backend.ok()) << backend.error();
  auto& host = backend.value()->window_host();

  std::vector<platform::ScriptMessage> seen;
  nlohmann::json report;
  // The script leaves a mark for the page to look for and stores the post function under a fixed
  // name.
  host.add_user_script("window.__probeUserScript = true; window.__probePost = " +
                       host.script_post_function("probe") + ";");
  host.add_message_handler("probe", [&](platform::ScriptMessage message, std::shared_ptr<platform::ScriptReply> reply) {
    seen.push_back(message);
    if (message.body == "value") reply->resolve_json(R"({"bytes":[1,2,255],"text":"ok"})");
    if (message.body == "error") reply->reject("Command nope not found");
    // The thread's own copy keeps the reply alive after the handler has returned, and it touches
    // nothing else of the test.
    if (message.body == "worker") std::thread([reply] { reply->resolve_json("\"from worker\""); }).detach();
    if (message.body == "invalid") reply->resolve_json("{not json");
    if (message.body.rfind("report:", 0) == 0) {
      // Drops the seven characters of "report:", so "report:{}" is parsed as "{}".
      report = nlohmann::json::parse(message.body.substr(7));
      reply->resolve_json("null");
      gtk_main_quit();
    }
    // "drop": the reply goes out of scope unanswered.
  });

  platform::WindowConfig config{"main", "Ravelbloom", "index.html", 800, 600, 400, 300};
  // Ends the loop if the page never reports, so the test fails on an empty report instead of
  // hanging. The limit is 60 seconds unless RVB_CHANNEL_TIMEOUT gives another number.
  guint timeout = g_timeout_add_seconds(std::getenv("RVB_CHANNEL_TIMEOUT") ? std::atoi(std::getenv("RVB_CHANNEL_TIMEOUT")) : 60, +[](gpointer) -> gboolean {
    gtk_main_quit();
    return G_SOURCE_REMOVE;
  }, nullptr);
  auto ran = backend.value()->run([&] { ASSERT_TRUE(backend.value()->create_window(config).ok()); });
  g_source_remove(timeout);
  ASSERT_TRUE(ran.ok());

  ASSERT_FALSE(report.is_null()) << "the page never reported";
  EXPECT_EQ(report["userScriptFirst"], true);
  EXPECT_EQ(report["value"], nlohmann::json::parse(R"({"value":{"bytes":[1,2,255],"text":"ok"}})"));
  EXPECT_EQ(report["error"], nlohmann::json::parse(R"({"error":"Command nope not found"})"));
  EXPECT_EQ(report["worker"], nlohmann::json::parse(R"({"value":"from worker"})"));
  EXPECT_EQ(report["dropped"], nlohmann::json::parse(R"({"error":"no answer"})"));
  EXPECT_EQ(report["invalid"], nlohmann::json::parse(R"({"error":"the host answered with invalid JSON"})"));
  // The frame gets neither the user script nor the handler. The page does not see the handler
  // either, although the post function works for it.
  EXPECT_EQ(report["frameSeesUserScript"], false);
  EXPECT_EQ(report["frameSeesHandler"], false);
  EXPECT_EQ(report["pageSeesHandler"], false);
  ASSERT_FALSE(seen.empty());
  // This covers the report message as well as the ones that asked for a reply.
  for (const auto& m : seen) {
    EXPECT_EQ(m.channel, "probe");
    EXPECT_EQ(m.frame_uri, "ravelbloom-ui://app/index.html");
    EXPECT_EQ(m.origin, "ravelbloom-ui://app");
    EXPECT_TRUE(m.main_frame_of_main_window);
  }
  std::filesystem::remove_all(home);
}

}  // namespace
