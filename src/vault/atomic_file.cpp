/*
 * Wraps POSIX file calls and returns failures as errors with the system's text. A replacement is
 * prepared in a temporary file in the target's own folder, because rename cannot cross file
 * systems. temporary_prefix ties that file's name to the later cleanup, so writer and cleanup must
 * change together. Cleanup cannot tell an abandoned temporary from one in use, so it must not run
 * during a replacement of the same path.
 */
#include "vault/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <string>

namespace vault {
namespace {

rvb::Error os_error(const std::string& what, int err) { return rvb::fail(what + ": " + std::strerror(err)); }

// Sole owner of a descriptor, closing it on every return path. Copying is disabled because two
// owners would close the same number twice; a negative value means nothing to close.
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

// For "notes.bin" this gives ".notes.bin.tmp-", a hidden name to which mkstemp adds six
// characters.
std::string temporary_prefix(const std::filesystem::path& path) { return "." + path.filename().string() + ".tmp-"; }

// Syncing a file does not cover its directory entry; the folder needs its own fsync for a rename
// to survive a crash.
rvb::Result<void> flush_folder(const std::filesystem::path& folder) {
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0 || ::fsync(dir.get()) != 0) return os_error("Could not flush " + folder.string(), errno);
  return {};
}

// Sixteen characters, with a resolution of one second. Two calls within a second return the same
// stamp, which set_file_aside resolves with a counter.
std::string utc_stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// write may accept only part of the data, so the loop continues with the rest. A signal before any
// byte was written is retried.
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

rvb::Result<FileRead> read_file_limited(const std::filesystem::path& path, std::size_t max_size) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    // A missing file is a normal result, not an error: no bytes and too_large false.
    if (errno == ENOENT) return FileRead{};
    return os_error("Could not read " + path.string(), errno);
  }
  // Asks the open descriptor, not the path, so the checks apply to the very file that is read.
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return os_error("Could not read " + path.string(), errno);
  // A folder or device in the file's place cannot be read; it is not a bad file.
  if (!S_ISREG(info.st_mode)) {
    return os_error("Could not read " + path.string(), S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
  }
  // A file of exactly max_size bytes is still accepted.
  if (static_cast<std::uint64_t>(info.st_size) > max_size) return FileRead{std::nullopt, true};
  Bytes bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::uint8_t buffer[64 * 1024];
  while (true) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return os_error("Could not read " + path.string(), errno);
    if (n == 0) break;
    // The file may grow while it is read.
    if (bytes.size() + static_cast<std::size_t>(n) > max_size) return FileRead{std::nullopt, true};
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return FileRead{std::move(bytes), false};
}

rvb::Result<std::optional<Bytes>> read_file_if_exists(const std::filesystem::path& path, std::size_t max_size) {
  auto read = read_file_limited(path, max_size);
  if (!read) return rvb::fail(read.error());
  if (read.value().too_large) return rvb::fail(path.string() + " is too large");
  return std::move(read.value().bytes);
}

rvb::Result<void> replace_file_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  // mkstemp overwrites the six X characters in place, so temp holds the real name afterwards.
  std::string temp = (folder / (temporary_prefix(path) + "XXXXXX")).string();
  Fd fd(::mkstemp(temp.data()));  // created with mode 0600
  if (fd.get() < 0) return os_error("Could not write " + path.string(), errno);
  // err is a copy of errno taken before unlink, which could overwrite it.
  const auto give_up = [&](int err) {
    ::unlink(temp.c_str());
    return os_error("Could not write " + path.string(), err);
  };
  // The data must be on disk before the rename. Otherwise a crash could leave the new name
  // pointing to incomplete contents.
  if (!write_all(fd.get(), bytes) || ::fsync(fd.get()) != 0) return give_up(errno);
  // Closed by hand to catch a late write error; release() keeps the destructor from closing it
  // again.
  if (::close(fd.release()) != 0) return give_up(errno);
  // From here on the new contents are in place, so an error from the folder flush does not mean
  // the old file is still there.
  if (::rename(temp.c_str(), path.c_str()) != 0) return give_up(errno);
  // The rename itself is durable only once the folder is flushed.
  return flush_folder(folder);
}

std::size_t remove_stale_temporaries(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  const std::string prefix = temporary_prefix(path);
  std::size_t removed = 0;
  std::error_code ec;
  // A folder that cannot be opened gives an empty iteration and a count of zero.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // mkstemp's six characters after the prefix, nothing else.
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;
    if (entry.is_regular_file(ec) && ::unlink(entry.path().c_str()) == 0) ++removed;
  }
  return removed;
}

rvb::Result<std::filesystem::path> set_file_aside(const std::filesystem::path& path, std::string_view label) {
  const std::filesystem::path base = path.string() + "." + std::string(label) + "-" + utc_stamp();
  // Tries the plain name first, then the suffixes "-1" to "-99".
  for (int n = 0; n < 100; ++n) {
    const std::filesystem::path aside = n == 0 ? base : std::filesystem::path(base.string() + "-" + std::to_string(n));
    // RENAME_NOREPLACE makes the check and the rename one step, so a file appearing in between is
    // not overwritten.
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
      (void)flush_folder(path.has_parent_path() ? path.parent_path() : ".");
      return aside;
    }
    if (errno != EEXIST) return os_error("Could not set " + path.string() + " aside", errno);
  }
  return rvb::fail("Could not set " + path.string() + " aside: too many earlier copies");
}

rvb::Result<void> create_private_folders(const std::filesystem::path& folder) {
  std::filesystem::path current;
  for (const auto& part : folder) {
    current /= part;
    // For "/a/b" this visits "/", "/a" and "/a/b". Existing parents keep their mode. EEXIST is
    // also returned for a plain file, hence the directory check after the loop.
    if (::mkdir(current.c_str(), 0700) == 0 || errno == EEXIST) continue;
    return rvb::fail(std::strerror(errno));
  }
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return rvb::fail(std::strerror(errno));
  if (!S_ISDIR(info.st_mode)) return rvb::fail(std::strerror(ENOTDIR));
  // mkdir's mode is narrowed by the umask only, never widened; an older folder
  // may be open to others.
  if ((info.st_mode & 07777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) return rvb::fail(std::strerror(errno));
  return {};
}

}  // namespace vault
