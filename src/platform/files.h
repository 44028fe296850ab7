#pragma once
// The file calls the vault's file policy (vault/atomic_file.h) is written on:
// whole-file reads with a size cap, write-flush-rename, the temporaries such a
// write leaves when the process dies, and renames that never replace. One
// implementation per system: posix/files.cpp, win/files.cpp.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace rvb::platform {

using FileBytes = std::vector<std::uint8_t>;

struct CappedRead {
  std::optional<FileBytes> bytes;  // nullopt when the file does not exist or is too large
  bool too_large = false;          // over the cap: nothing (more) was read
};

// A regular file's bytes. A file over max_size is refused from its size alone,
// before anything is read, and again when it grows past it while it is read.
// Fails when it cannot be read, a folder or device in its place included.
Result<CappedRead> read_file_capped(const std::filesystem::path& path, std::size_t max_size);

// The characters a temporary's name has after its prefix.
inline constexpr std::size_t kTemporarySuffixLength = 6;

// Writes `bytes` to a new owner-only file beside `path` (temp_prefix and
// kTemporarySuffixLength random characters; never an existing file), flushes
// it, renames it over `path` and makes the rename durable: a crash leaves the
// old file or the new one. The temporary is removed when anything fails.
Result<void> write_flush_rename(const std::filesystem::path& path, std::string_view temp_prefix,
                                std::span<const std::uint8_t> bytes);

// Regular files in `folder` named temp_prefix and kTemporarySuffixLength characters.
std::vector<std::filesystem::path> list_temporaries(const std::filesystem::path& folder, std::string_view temp_prefix);

// False when the file could not be removed.
bool remove_file(const std::filesystem::path& path);

enum class Renamed { yes, target_exists };

// Renames `from` to `to` without ever replacing an existing `to`, durably.
// Fails with the system's error text alone.
Result<Renamed> rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to);

// Files and folders this process creates from now on are its user's alone.
void keep_new_files_private();

}  // namespace rvb::platform
