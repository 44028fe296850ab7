// The file calls on Win32: CreateFileW with CREATE_NEW for temporaries,
// FlushFileBuffers, MoveFileExW with write-through for renames.

#include "platform/files.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <random>
#include <string>
#include <system_error>
#include <utility>

namespace rvb::platform {
namespace {

std::string error_text(DWORD code) { return std::system_category().message(static_cast<int>(code)); }
Error os_error(const std::string& what, DWORD code) { return fail(what + ": " + error_text(code)); }

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() { close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return h_; }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
  bool close() { return !valid() || ::CloseHandle(std::exchange(h_, INVALID_HANDLE_VALUE)) != 0; }
  void reset(HANDLE h) {
    close();
    h_ = h;
  }

 private:
  HANDLE h_;
};

std::filesystem::path folder_of(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : ".";
}

// Characters like mkstemp's, so that list_temporaries knows them.
std::string random_suffix() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device source;
  std::uniform_int_distribution<int> pick(0, sizeof kChars - 2);
  std::string out(kTemporarySuffixLength, 'X');
  for (char& c : out) c = kChars[pick(source)];
  return out;
}

bool write_all(HANDLE h, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(h, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes = bytes.subspan(written);
  }
  return true;
}

bool is_missing(DWORD code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }

}  // namespace

Result<CappedRead> read_file_capped(const std::filesystem::path& path, std::size_t max_size) {
  // Backup semantics opens a folder too, so that it is reported as one rather
  // than as "access denied".
  Handle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.valid()) {
    const DWORD code = ::GetLastError();
    if (is_missing(code)) return CappedRead{};
    return os_error("Could not read " + path.string(), code);
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file.get(), &info)) return os_error("Could not read " + path.string(), ::GetLastError());
  // A folder or device in the file's place cannot be read; it is not a bad file.
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    return os_error("Could not read " + path.string(), ERROR_DIRECTORY);
  }
  if (::GetFileType(file.get()) != FILE_TYPE_DISK) return os_error("Could not read " + path.string(), ERROR_INVALID_FUNCTION);
  const std::uint64_t size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  if (size > max_size) return CappedRead{std::nullopt, true};
  FileBytes bytes;
  bytes.reserve(static_cast<std::size_t>(size));
  std::uint8_t buffer[64 * 1024];
  while (true) {
    DWORD n = 0;
    if (!::ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr)) {
      return os_error("Could not read " + path.string(), ::GetLastError());
    }
    if (n == 0) break;
    if (bytes.size() + n > max_size) return CappedRead{std::nullopt, true};
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return CappedRead{std::move(bytes), false};
}

Result<void> write_flush_rename(const std::filesystem::path& path, std::string_view temp_prefix,
                                std::span<const std::uint8_t> bytes) {
  const std::filesystem::path folder = folder_of(path);
  std::filesystem::path temp;
  Handle file(INVALID_HANDLE_VALUE);
  // CREATE_NEW never opens someone else's file; a name taken is tried again.
  for (int attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
    temp = folder / (std::string(temp_prefix) + random_suffix());
    file.reset(::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.valid()) break;
    const DWORD code = ::GetLastError();
    if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) return os_error("Could not write " + path.string(), code);
  }
  if (!file.valid()) return fail("Could not write " + path.string() + ": no free temporary name");
  const auto give_up = [&](DWORD code) {
    file.close();
    ::DeleteFileW(temp.c_str());
    return os_error("Could not write " + path.string(), code);
  };
  if (!write_all(file.get(), bytes) || !::FlushFileBuffers(file.get())) return give_up(::GetLastError());
  if (!file.close()) return give_up(::GetLastError());
  // Write-through: the rename is on disk when the call returns (Windows has
  // no folder flush).
  if (!::MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return give_up(::GetLastError());
  }
  return {};
}

bool remove_file(const std::filesystem::path& path) { return ::DeleteFileW(path.c_str()) != 0; }

Result<Renamed> rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Without MOVEFILE_REPLACE_EXISTING an existing name is never replaced.
  if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return Renamed::yes;
  const DWORD code = ::GetLastError();
  if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) return Renamed::target_exists;
  return fail(error_text(code));
}

// New files inherit the access list of the per-user folders they are made in,
// which is the user's alone; there is no mask to narrow.
void keep_new_files_private() {}

}  // namespace rvb::platform
