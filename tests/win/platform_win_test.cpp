// The Windows platform layer under a real Windows API (Wine in CI): known
// folders, folder creation, the random source, the URL opener with a stand-in
// handler, and the Windows error texts.

#include <gtest/gtest.h>

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/data_folders.h"
#include "platform/system_random.h"
#include "platform/url_opener.h"
#include "platform/win/wide_text.h"

namespace {

namespace fs = std::filesystem;
using namespace rvb::platform;

fs::path known(const KNOWNFOLDERID& id) {
  PWSTR path = nullptr;
  EXPECT_EQ(SHGetKnownFolderPath(id, 0, nullptr, &path), S_OK);
  fs::path out(path);
  CoTaskMemFree(path);
  return out;
}

TEST(KnownFolders, TheIdentifierInsideLocalAndRoamingApplicationData) {
  const auto folders = resolve_data_folders("example.ravelbloom.desktop");
  ASSERT_TRUE(folders.ok()) << folders.error();
  EXPECT_EQ(folders.value().local, known(FOLDERID_LocalAppData) / "example.ravelbloom.desktop");
  EXPECT_EQ(folders.value().roaming, known(FOLDERID_RoamingAppData) / "example.ravelbloom.desktop");
  EXPECT_NE(folders.value().local, folders.value().roaming);
  EXPECT_TRUE(folders.value().local.is_absolute());
}

TEST(KnownFolders, CreatesNestedAndNonAsciiFoldersOrFailsWithTheSystemsText) {
  const auto folders = resolve_data_folders("ravelbloom-\xc3\xbc-\xe6\xb8\xac\xe8\xa9\xa6");  // ü 測試
  ASSERT_TRUE(folders.ok()) << folders.error();
  const fs::path nested = folders.value().local / "a" / "b";
  fs::remove_all(folders.value().local);
  ASSERT_TRUE(create_private_folder(nested).ok());
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_EQ(win::narrow(folders.value().local.filename().wstring()), "ravelbloom-\xc3\xbc-\xe6\xb8\xac\xe8\xa9\xa6");
  ASSERT_TRUE(create_private_folder(nested).ok());  // again at every start

  std::ofstream(folders.value().local / "file") << "x";
  const auto blocked = create_private_folder(folders.value().local / "file" / "sub");
  EXPECT_FALSE(blocked.ok());
  EXPECT_FALSE(blocked.error().empty());
  fs::remove_all(folders.value().local);
}

TEST(SystemRandom, ProcessPrngWhereItExistsElseBCryptGenRandom) {
  HMODULE primitives = LoadLibraryW(L"bcryptprimitives.dll");
  const bool has_prng = primitives && GetProcAddress(primitives, "ProcessPrng") != nullptr;
  EXPECT_EQ(system_random_source(), has_prng ? "ProcessPrng" : "BCryptGenRandom");

  std::array<std::uint8_t, 64> a{}, b{};
  ASSERT_TRUE(fill_system_random(a).ok());
  ASSERT_TRUE(fill_system_random(b).ok());
  EXPECT_NE(a, b);
  EXPECT_NE(a, (std::array<std::uint8_t, 64>{}));
}

TEST(WindowsErrors, NamedCodesAndTheRest) {
  const std::vector<std::pair<unsigned long, std::string>> cases = {
      {ERROR_NO_SUCH_LOGON_SESSION, "Windows ERROR_NO_SUCH_LOGON_SESSION"},
      {ERROR_NOT_FOUND, "Windows ERROR_NOT_FOUND"},
      {ERROR_BAD_USERNAME, "Windows ERROR_BAD_USERNAME"},
      {ERROR_INVALID_FLAGS, "Windows ERROR_INVALID_FLAGS"},
      {ERROR_INVALID_PARAMETER, "Windows ERROR_INVALID_PARAMETER"},
      {5, "Windows error code 5"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(win::windows_error_text(code), text);
}

// The URL opener hands the URL to the handler registered for its scheme.
// The handler here is this program itself (see main), registered for a
// scheme of its own, so no browser and no network is involved.
constexpr const wchar_t* kScheme = L"rvb-open-test";

fs::path record_path() { return fs::temp_directory_path() / "rvb-opened-url.txt"; }

void register_stand_in_handler() {
  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  const std::wstring command = L"\"" + std::wstring(exe) + L"\" --record-url \"%1\"";
  HKEY scheme = nullptr, open = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, kScheme, 0, nullptr, 0, KEY_WRITE, nullptr, &scheme, nullptr), 0);
  RegSetValueExW(scheme, L"URL Protocol", 0, REG_SZ, reinterpret_cast<const BYTE*>(L""), sizeof(wchar_t));
  ASSERT_EQ(RegCreateKeyExW(scheme, L"shell\\open\\command", 0, nullptr, 0, KEY_WRITE, nullptr, &open, nullptr), 0);
  RegSetValueExW(open, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                 static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(open);
  RegCloseKey(scheme);
}

TEST(UrlOpener, HandsTheUrlToTheSchemesHandler) {
  register_stand_in_handler();
  fs::remove(record_path());
  const std::string url = "rvb-open-test:page?x=1&y=%20z";
  const auto opened = open_url(url);
  ASSERT_TRUE(opened.ok()) << opened.error();
  // The handler runs as its own process: wait for what it recorded.
  std::string recorded;
  for (int i = 0; i < 200 && recorded.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(record_path());
    std::getline(in, recorded);
  }
  EXPECT_EQ(recorded, url);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--record-url") {
    // Written whole under another name, then renamed: the test never reads half.
    const fs::path temp = record_path().string() + ".part";
    std::ofstream(temp) << argv[2] << "\n";
    fs::rename(temp, record_path());
    return 0;
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
