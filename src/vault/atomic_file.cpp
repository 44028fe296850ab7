#include "vault/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace vault {
namespace {

rvb::Error os_error(const std::string& what, int err) { return rvb::fail(what + ": " + std::strerror(err)); }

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

rvb::Result<std::optional<Bytes>> read_file_if_exists(const std::filesystem::path& path, std::size_t max_size) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return std::optional<Bytes>{};
    return os_error("Could not read " + path.string(), errno);
  }
  Bytes bytes;
  std::uint8_t buffer[64 * 1024];
  while (true) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return os_error("Could not read " + path.string(), errno);
    if (n == 0) break;
    if (bytes.size() + static_cast<std::size_t>(n) > max_size) return rvb::fail(path.string() + " is too large");
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return std::optional<Bytes>(std::move(bytes));
}

rvb::Result<void> replace_file_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  std::string temp = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
  Fd fd(::mkstemp(temp.data()));  // created with mode 0600
  if (fd.get() < 0) return os_error("Could not write " + path.string(), errno);
  const auto give_up = [&](int err) {
    ::unlink(temp.c_str());
    return os_error("Could not write " + path.string(), err);
  };
  if (!write_all(fd.get(), bytes) || ::fsync(fd.get()) != 0) return give_up(errno);
  if (::close(fd.release()) != 0) return give_up(errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) return give_up(errno);
  // The rename itself is durable only once the folder is flushed.
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0 || ::fsync(dir.get()) != 0) return os_error("Could not flush " + folder.string(), errno);
  return {};
}

}  // namespace vault
