// The Linux platform layer: XDG data folders, private folder creation and the
// system random source.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/data_folders.h"
#include "platform/gtk/xdg_folders.h"
#include "platform/system_random.h"

namespace {

using namespace rvb::platform;

// Folder lookup is tested against a map that plays the environment, while folder creation and
// random bytes use the real system. The creation tests work under a temporary folder named after
// the process id, so runs side by side do not collide; they clear it first in case an earlier run
// left it behind, and remove it at the end.
TEST(DataFolders, ResolveFromXdgHomesWithFallbacks) {
  std::map<std::string, std::string> vars = {{"HOME", "/home/u"}};
  // Captures vars by reference, so later edits to the map are seen by the next lookup. The pointer
  // it returns lasts only as long as that map entry is left unchanged.
  auto env = [&](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
  auto d = gtk::resolve_xdg_folders("example.ravelbloom.desktop", env);
  ASSERT_TRUE(d.ok());
  EXPECT_EQ(d.value().roaming, "/home/u/.local/share/example.ravelbloom.desktop");
  EXPECT_EQ(d.value().local, "/home/u/.local/state/example.ravelbloom.desktop");

  vars["XDG_DATA_HOME"] = "/data";
  // The XDG rules say a relative path is to be ignored, so the local folder falls back to HOME and
  // becomes /home/u/.local/state/id.
  vars["XDG_STATE_HOME"] = "relative/ignored";
  d = gtk::resolve_xdg_folders("id", env);
  ASSERT_TRUE(d.ok());
  EXPECT_EQ(d.value().roaming, "/data/id");
  EXPECT_EQ(d.value().local, "/home/u/.local/state/id");

  // Without HOME there is nothing to fall back on, and the lookup must fail.
  vars = {};
  EXPECT_FALSE(gtk::resolve_xdg_folders("id", env).ok());
}

TEST(DataFolders, CreatesPrivateFoldersOrFailsWithTheSystemsText) {
  auto root = std::filesystem::temp_directory_path() / ("rvb-folders-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  // Neither share nor id exists yet, so the parent has to be created too.
  const auto folder = root / "share/id";
  ASSERT_TRUE(create_private_folder(folder).ok());
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  ASSERT_TRUE(create_private_folder(folder).ok());  // again at every start

  std::ofstream(root / "file") << "x";
  // The parent is a regular file, so no folder can be made under it; the error must be exactly the
  // system's own message for that case.
  auto blocked = create_private_folder(root / "file/share");
  ASSERT_FALSE(blocked.ok());
  EXPECT_EQ(blocked.error(), std::make_error_code(std::errc::not_a_directory).message());
  std::filesystem::remove_all(root);
}

TEST(DataFolders, PrivateFoldersAreOwnerOnlyWhateverTheUmask) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("rvb-private-" + std::to_string(::getpid()));
  fs::remove_all(root);
  // A mask of 0 removes no permission bits, so a folder made with the usual 0777 would stay open
  // to all. The mask belongs to the whole process, so the old one is kept to be put back.
  const mode_t old_mask = ::umask(0);
  const fs::path nested = root / "a" / "b" / "example.ravelbloom.desktop";
  ASSERT_TRUE(create_private_folder(nested).ok());
  // The folders created on the way down must be private as well, not just the last one.
  for (const fs::path& folder : {root / "a", root / "a" / "b", nested}) {
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << folder;
  }
  // An older folder open to others is narrowed; its contents stay.
  const fs::path older = root / "older";
  fs::create_directory(older);
  fs::permissions(older, fs::perms::all);
  std::ofstream(older / "keep") << "x";
  ASSERT_TRUE(create_private_folder(older).ok());
  EXPECT_EQ(fs::status(older).permissions(), fs::perms::owner_all);
  EXPECT_TRUE(fs::exists(older / "keep"));
  ::umask(old_mask);
  fs::remove_all(root);
}


TEST(SystemRandom, FillsTheWholeBufferWithFreshBytes) {
  std::array<std::uint8_t, 64> a{}, b{};
  ASSERT_TRUE(fill_system_random(a).ok());
  ASSERT_TRUE(fill_system_random(b).ok());
  // Two independent fills of 64 bytes agree with a chance of 1 in 2^512, so a match means the
  // bytes are not fresh.
  EXPECT_NE(a, b);
  EXPECT_NE(a, (std::array<std::uint8_t, 64>{}));
  EXPECT_EQ(system_random_source(), "getrandom");
}

}  // namespace
