// The file calls on POSIX (Linux): open/read/write/fsync/rename, mkstemp for
// temporaries, renameat2 for renames that never replace.

#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "platform/data_folders.h"

namespace rvb::platform {
namespace {

Error os_error(const std::string& what, int err) { return fail(what + ": " + std::strerror(err)); }

// Owns one descriptor. A negative value is accepted and never closed, so the result of open can be
// wrapped before it is checked. Copying is off because two owners would close the same number
// twice, and by then it may belong to another file.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

std::filesystem::path folder_of(const std::filesystem::path& path) {
  // A bare file name has no parent part; "." stands in because an empty path cannot be opened or
  // flushed.
  return path.has_parent_path() ? path.parent_path() : ".";
}

Result<void> flush_folder(const std::filesystem::path& folder) {
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0 || ::fsync(dir.get()) != 0) return os_error("Could not flush " + folder.string(), errno);
  return {};
}

// write may take fewer bytes than offered: if 4 of 10 are accepted, the span shrinks to the last 6
// and the loop goes on. An empty span succeeds without a call.
bool write_all(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

Result<CappedRead> read_file_capped(const std::filesystem::path& path, std::size_t max_size) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    // A missing file is a success with a default result, so callers can tell it from a file that
    // is there but cannot be read.
    if (errno == ENOENT) return CappedRead{};
    return os_error("Could not read " + path.string(), errno);
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return os_error("Could not read " + path.string(), errno);
  // A folder or device in the file's place cannot be read; it is not a bad file.
  if (!S_ISREG(info.st_mode)) {
    return os_error("Could not read " + path.string(), S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
  }
  if (static_cast<std::uint64_t>(info.st_size) > max_size) return CappedRead{std::nullopt, true};
  FileBytes bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::uint8_t buffer[64 * 1024];
  while (true) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return os_error("Could not read " + path.string(), errno);
    if (n == 0) break;
    // The size from fstat is only a snapshot, and the file may grow while it is read, so the cap
    // is checked again before each append. With a cap of 100, 90 bytes held and 20 more read give
    // 110 and stop here; exactly 100 is accepted.
    if (bytes.size() + static_cast<std::size_t>(n) > max_size) return CappedRead{std::nullopt, true};
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return CappedRead{std::move(bytes), false};
}

Result<void> write_flush_rename(const std::filesystem::path& path, std::string_view temp_prefix,
                                std::span<const std::uint8_t> bytes) {
  static_assert(kTemporarySuffixLength == 6, "mkstemp replaces six characters");
  const std::filesystem::path folder = folder_of(path);
  // The temporary sits in the target's own folder because rename cannot cross file systems.
  std::string temp = (folder / (std::string(temp_prefix) + "XXXXXX")).string();
  Fd fd(::mkstemp(temp.data()));  // created with mode 0600
  if (fd.get() < 0) return os_error("Could not write " + path.string(), errno);
  // Takes the error number by value, since unlink may overwrite errno before the message is built.
  const auto give_up = [&](int err) {
    ::unlink(temp.c_str());
    return os_error("Could not write " + path.string(), err);
  };
  // The contents must reach the disk before the rename, or a crash could leave the final name on
  // incomplete data. Until the rename, the old file stays untouched.
  if (!write_all(fd.get(), bytes) || ::fsync(fd.get()) != 0) return give_up(errno);
  // Closed by hand because close can report a late write error, which the destructor would drop;
  // release keeps the destructor from closing it again.
  if (::close(fd.release()) != 0) return give_up(errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) return give_up(errno);
  // The rename itself is durable only once the folder is flushed.
  return flush_folder(folder);
}

bool remove_file(const std::filesystem::path& path) { return ::unlink(path.c_str()) == 0; }

Result<Renamed> rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  // The kernel checks for the target and renames in one step, so no other process can create the
  // target in between.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno == EEXIST) return Renamed::target_exists;
    return fail(std::strerror(errno));
  }
  (void)flush_folder(folder_of(to));
  return Renamed::yes;
}

void keep_new_files_private() { ::umask(077); }

// Mode 0700 whatever the umask: they hold the vault, its salt and the web
// view's profile.
Result<void> create_private_folder(const std::filesystem::path& folder) {
  // Builds the path up part by part: /a/b tries /, /a and /a/b. EEXIST also comes back for a plain
  // file, hence the stat of the final path below. Parents that already exist keep their mode.
  std::filesystem::path current;
  for (const auto& part : folder) {
    current /= part;
    if (::mkdir(current.c_str(), 0700) == 0 || errno == EEXIST) continue;
    return fail(std::strerror(errno));
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return fail(std::strerror(errno));
  if (!S_ISDIR(info.st_mode)) return fail(std::strerror(ENOTDIR));
  // mkdir's mode is narrowed by the umask only, never widened; an older folder
  // may be open to others.
  if ((info.st_mode & 07777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) return fail(std::strerror(errno));
  return {};
}

}  // namespace rvb::platform
