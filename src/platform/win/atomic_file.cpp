// The Windows build of vault/atomic_file.h: the same guarantees on the Win32 file API.
#include "vault/atomic_file.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <ctime>
#include <random>
#include <string>
#include <system_error>
#include <utility>

namespace vault {
namespace {

std::string error_text(DWORD code) { return std::system_category().message(static_cast<int>(code)); }
rvb::Error os_error(const std::string& what, DWORD code) { return rvb::fail(what + ": " + error_text(code)); }

// Owns one Win32 handle. INVALID_HANDLE_VALUE is the empty state, matching what CreateFileW
// returns on failure; a null handle would count as valid.
class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() { close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return h_; }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
  // The exchange empties h_ before the result is known, so a failed close is reported once and the
  // destructor does not try it again. Closing an empty handle returns true.
  bool close() { return !valid() || ::CloseHandle(std::exchange(h_, INVALID_HANDLE_VALUE)) != 0; }
  void reset(HANDLE h) {
    close();
    h_ = h;
  }

 private:
  HANDLE h_;
};

// Shared by replace_file_atomically and remove_stale_temporaries, so that both agree on the names:
// "vault.dat" gives ".vault.dat.tmp-".
std::string temporary_prefix(const std::filesystem::path& path) {
  return "." + path.filename().string() + ".tmp-";
}

std::string utc_stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_s(&utc, &now);
  char text[32];
  // The format has no colons, which Windows does not allow in file names.
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Six characters like mkstemp's, so remove_stale_temporaries knows them.
std::string random_suffix() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device source;
  // Both bounds are inclusive. sizeof counts 62 characters and the terminating zero, so the last
  // index is 63 - 2 = 61.
  std::uniform_int_distribution<int> pick(0, sizeof kChars - 2);
  std::string out(6, 'X');
  for (char& c : out) c = kChars[pick(source)];
  return out;
}

// WriteFile takes a DWORD length, so a large span goes out in chunks of at most 1 GiB. Each pass
// moves on by what was really written; a write of zero bytes counts as a failure, since the loop
// would make no progress.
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

rvb::Result<FileRead> read_file_limited(const std::filesystem::path& path, std::size_t max_size) {
  // Backup semantics opens a folder too, so that it is reported as one rather
  // than as "access denied".
  Handle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.valid()) {
    const DWORD code = ::GetLastError();
    // A missing file or folder is a success without bytes, not an error.
    if (is_missing(code)) return FileRead{};
    return os_error("Could not read " + path.string(), code);
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file.get(), &info)) return os_error("Could not read " + path.string(), ::GetLastError());
  // A folder or device in the file's place cannot be read; it is not a bad file.
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    return os_error("Could not read " + path.string(), ERROR_DIRECTORY);
  }
  if (::GetFileType(file.get()) != FILE_TYPE_DISK) return os_error("Could not read " + path.string(), ERROR_INVALID_FUNCTION);
  // The size comes in two 32-bit halves: high 1 and low 5 make 4294967301.
  const std::uint64_t size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  // Refused before any byte is read or reserved. A file of exactly max_size still passes.
  if (size > max_size) return FileRead{std::nullopt, true};
  Bytes bytes;
  bytes.reserve(static_cast<std::size_t>(size));
  std::uint8_t buffer[64 * 1024];
  while (true) {
    DWORD n = 0;
    if (!::ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr)) {
      return os_error("Could not read " + path.string(), ::GetLastError());
    }
    // ReadFile reports the end of the file as a success with zero bytes.
    if (n == 0) break;
    // The file may grow while it is read.
    if (bytes.size() + n > max_size) return FileRead{std::nullopt, true};
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return FileRead{std::move(bytes), false};
}

// Turns the too_large flag into an error, which leaves three outcomes: the bytes, an empty
// optional for a missing file, or a failure.
rvb::Result<std::optional<Bytes>> read_file_if_exists(const std::filesystem::path& path, std::size_t max_size) {
  auto read = read_file_limited(path, max_size);
  if (!read) return rvb::fail(read.error());
  if (read.value().too_large) return rvb::fail(path.string() + " is too large");
  return std::move(read.value().bytes);
}

// Writes the contents to a temporary file, flushes and closes it, then renames it over the target.
// Until the rename the old file is untouched, so an earlier failure leaves it as it was. The
// temporary file sits in the target's own folder because MoveFileExW, without
// MOVEFILE_COPY_ALLOWED, does not move a file to another volume.
rvb::Result<void> replace_file_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  std::filesystem::path temp;
  Handle file(INVALID_HANDLE_VALUE);
  // CREATE_NEW never opens someone else's file; a name taken is tried again.
  for (int attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
    temp = folder / (temporary_prefix(path) + random_suffix());
    file.reset(::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.valid()) break;
    const DWORD code = ::GetLastError();
    // Only a taken name is worth a new suffix; other errors end the attempt at once.
    if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) return os_error("Could not write " + path.string(), code);
  }
  if (!file.valid()) return rvb::fail("Could not write " + path.string() + ": no free temporary name");
  // The error code comes in as an argument, read before the close and the delete can overwrite it.
  // The handle has to be closed first: it was opened with share mode 0, so the delete would fail
  // while it is open.
  const auto give_up = [&](DWORD code) {
    file.close();
    ::DeleteFileW(temp.c_str());
    return os_error("Could not write " + path.string(), code);
  };
  if (!write_all(file.get(), bytes) || !::FlushFileBuffers(file.get())) return give_up(::GetLastError());
  // The rename below needs the handle closed for the same reason, and a failed close must stop the
  // new file from replacing the old one.
  if (!file.close()) return give_up(::GetLastError());
  // Write-through: the rename is on disk when the call returns (Windows has
  // no folder flush).
  if (!::MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return give_up(::GetLastError());
  }
  return {};
}

std::size_t remove_stale_temporaries(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  const std::string prefix = temporary_prefix(path);
  std::size_t removed = 0;
  std::error_code ec;
  // A folder that cannot be opened yields the end iterator, so the loop is skipped and the count
  // stays 0.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // The exact length keeps out longer names that merely share the prefix; six is the length
    // random_suffix produces.
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;
    if (entry.is_regular_file(ec) && ::DeleteFileW(entry.path().c_str())) ++removed;
  }
  return removed;
}

// Renames the file within its folder by adding a dot, the label, a dash and the UTC time. The time
// is taken once, so a name already in use is told apart by a number, from -1 up to -99.
rvb::Result<std::filesystem::path> set_file_aside(const std::filesystem::path& path, std::string_view label) {
  const std::wstring base = path.wstring() + std::filesystem::path("." + std::string(label) + "-" + utc_stamp()).wstring();
  for (int n = 0; n < 100; ++n) {
    const std::filesystem::path aside = n == 0 ? base : base + L"-" + std::to_wstring(n);
    // Without MOVEFILE_REPLACE_EXISTING an existing name is never replaced.
    if (::MoveFileExW(path.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH)) return aside;
    const DWORD code = ::GetLastError();
    if (code != ERROR_ALREADY_EXISTS && code != ERROR_FILE_EXISTS) {
      return os_error("Could not set " + path.string() + " aside", code);
    }
  }
  return rvb::fail("Could not set " + path.string() + " aside: too many earlier copies");
}

rvb::Result<void> create_private_folders(const std::filesystem::path& folder) {
  // The per-user application-data folders these live in are the user's alone
  // by their inherited access list; nothing is widened here.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return rvb::fail(ec.message());
  // Success has to mean that a folder stands at the path, not a file of that name.
  if (!std::filesystem::is_directory(folder, ec)) return rvb::fail(error_text(ERROR_DIRECTORY));
  return {};
}

}  // namespace vault
