// Joining paths for the UI in each platform's style; built into the Linux and
// the Windows test programs, which also check their native style.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/path_style.h"

namespace {

using rvb::platform::PathStyle;

// Runs join_paths over a table of part lists, each with a style and the expected string, then
// checks which style the build takes as native. The style is an argument, so the Windows rules are
// tested on Linux as well. In the table empty parts vanish and parts meet at a single separator.
struct JoinCase {
  std::vector<std::string> parts;
  PathStyle style;
  std::string joined;
};

TEST(PathStyle, JoinsWithEachPlatformsRules) {
  const std::vector<JoinCase> cases = {
      {{"/home/u/.local/share/id", "ravelbloom-auth.stronghold"}, PathStyle::posix,
       "/home/u/.local/share/id/ravelbloom-auth.stronghold"},
      {{"/a/", "/b"}, PathStyle::posix, "/a/b"},
      {{"", "a", "", "b"}, PathStyle::posix, "a/b"},
      {{"a\\b", "c"}, PathStyle::posix, "a\\b/c"},  // a backslash is a name character here
      {{"C:\\Users\\u\\AppData\\Roaming\\id", "ravelbloom-auth.stronghold"}, PathStyle::windows,
       "C:\\Users\\u\\AppData\\Roaming\\id\\ravelbloom-auth.stronghold"},
      {{"C:\\data\\", "vault"}, PathStyle::windows, "C:\\data\\vault"},
      {{"C:/data/", "\\vault"}, PathStyle::windows, "C:/data/vault"},
      {{"C:\\data", "/vault"}, PathStyle::windows, "C:\\data/vault"},
      {{"C:\\data", "D:\\other", "x"}, PathStyle::windows, "D:\\other\\x"},
      {{"C:", "x"}, PathStyle::windows, "C:x"},
      {{"", "a", "b"}, PathStyle::windows, "a\\b"},
      {{}, PathStyle::windows, ""},
  };
  // Under the Windows style a part with its own drive discards what came before: "C:\data",
  // "D:\other", "x" gives "D:\other\x". A bare "C:" takes no separator, because "C:\x" would name
  // the root and not the drive's current folder.
  for (const auto& c : cases) {
    EXPECT_EQ(rvb::platform::join_paths(c.parts, c.style), c.joined)
        << (c.style == PathStyle::windows ? "windows: " : "posix: ") << testing::PrintToString(c.parts);
  }
}

TEST(PathStyle, NativeStyleIsTheBuildsPlatform) {
#ifdef _WIN32
  EXPECT_EQ(rvb::platform::native_path_style(), PathStyle::windows);
#else
  EXPECT_EQ(rvb::platform::native_path_style(), PathStyle::posix);
#endif
}

}  // namespace
