/*
 * Fills a buffer from the kernel's getrandom call, looping until it is full or the call fails.
 */
#include "platform/system_random.h"

#include <sys/random.h>

#include <cerrno>

namespace rvb::platform {

std::string_view system_random_source() { return "getrandom"; }

Result<void> fill_system_random(std::span<std::uint8_t> out) {
  std::size_t filled = 0;
  while (filled < out.size()) {
    const ssize_t n = ::getrandom(out.data() + filled, out.size() - filled, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail("the system random source failed");
    // getrandom may return fewer bytes than asked for, so the next call starts after these.
    filled += static_cast<std::size_t>(n);
  }
  return {};
}

}  // namespace rvb::platform
