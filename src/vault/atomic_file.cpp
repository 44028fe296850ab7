// The vault's file policy, the same on every system: how large a file may be,
// what its temporaries and set-aside copies are called, and what is never
// replaced. The file calls themselves are the platform's (platform/files.h).

#include "vault/atomic_file.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/files.h"

namespace vault {
namespace {

// For "data/vault.bin" this gives ".vault.bin.tmp-". Replacement and cleanup must build the same
// prefix, or leftovers would not be found.
std::string temporary_prefix(const std::filesystem::path& path) { return "." + path.filename().string() + ".tmp-"; }

// A bare file name has an empty parent path; "." stands for the current folder instead.
std::filesystem::path folder_of(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : ".";
}

// The time now in UTC, as 20260131T235959Z.
std::string utc_stamp() {
  using namespace std::chrono;
  // Whole seconds, so that the time since midnight below has no fraction to print.
  const auto now = floor<seconds>(system_clock::now());
  const auto day = floor<days>(now);
  const year_month_day date{day};
  const hh_mm_ss time{now - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02d%02dZ", int(date.year()), unsigned(date.month()),
                unsigned(date.day()), int(time.hours().count()), int(time.minutes().count()),
                int(time.seconds().count()));
  return text;
}

}  // namespace

rvb::Result<FileRead> read_file_limited(const std::filesystem::path& path, std::size_t max_size) {
  auto read = rvb::platform::read_file_capped(path, max_size);
  if (!read) return rvb::fail(read.error());
  // A missing file is a success here: no bytes, and too_large false.
  return FileRead{std::move(read.value().bytes), read.value().too_large};
}

rvb::Result<std::optional<Bytes>> read_file_if_exists(const std::filesystem::path& path, std::size_t max_size) {
  auto read = read_file_limited(path, max_size);
  if (!read) return rvb::fail(read.error());
  // Tested before the bytes are returned: a file over the limit also has none, and would otherwise
  // pass for one that does not exist.
  if (read.value().too_large) return rvb::fail(path.string() + " is too large");
  return std::move(read.value().bytes);
}

rvb::Result<void> replace_file_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  return rvb::platform::write_flush_rename(path, temporary_prefix(path), bytes);
}

// A replacement still under way uses the same prefix as a leftover, so call this only when none is
// running for this path.
std::size_t remove_stale_temporaries(const std::filesystem::path& path) {
  std::size_t removed = 0;
  for (const auto& stale : rvb::platform::list_temporaries(folder_of(path), temporary_prefix(path))) {
    // A file that cannot be removed is skipped and left out of the count.
    if (rvb::platform::remove_file(stale)) ++removed;
  }
  return removed;
}

rvb::Result<std::filesystem::path> set_file_aside(const std::filesystem::path& path, std::string_view label) {
  // The time is taken once, so retries differ only in their ending: "vault.bin" with label "old"
  // becomes "vault.bin.old-20260131T235959Z", then the same with "-1", up to "-99".
  const std::filesystem::path base = path.string() + "." + std::string(label) + "-" + utc_stamp();
  for (int n = 0; n < 100; ++n) {
    const std::filesystem::path aside = n == 0 ? base : std::filesystem::path(base.string() + "-" + std::to_string(n));
    auto renamed = rvb::platform::rename_no_replace(path, aside);
    // Only a taken name leads to another try; any other failure ends the loop at once.
    if (!renamed) return rvb::fail("Could not set " + path.string() + " aside: " + renamed.error());
    if (renamed.value() == rvb::platform::Renamed::yes) return aside;
  }
  return rvb::fail("Could not set " + path.string() + " aside: too many earlier copies");
}

}  // namespace vault
