#pragma once
// The vault's files: whole-file reads with a size limit, crash-safe
// replacement of a file, and setting a file aside. Written once for every
// system over the platform's file calls (platform/files.h).

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "core/result.h"
#include "vault/secret_bytes.h"

namespace vault {

inline constexpr std::size_t kDefaultMaxFileSize = std::size_t{256} << 20;

struct FileRead {
  std::optional<Bytes> bytes;  // nullopt when the file does not exist (or is too large)
  bool too_large = false;      // larger than the limit: nothing was read
};

// The file's bytes; a file over max_size is refused from its size alone,
// before anything is read. Fails only when the file cannot be read.
rvb::Result<FileRead> read_file_limited(const std::filesystem::path& path, std::size_t max_size);

// The file's bytes, or nullopt when it does not exist. Fails for a file larger
// than max_size, which no file we write can be.
rvb::Result<std::optional<Bytes>> read_file_if_exists(const std::filesystem::path& path,
                                                      std::size_t max_size = kDefaultMaxFileSize);

// Writes a temporary file beside path, flushes it to disk, renames it over
// path and flushes the folder: a crash leaves the old file or the new one,
// never a torn one.
rvb::Result<void> replace_file_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Temporary files of replacements that never finished (the process died
// between writing and renaming): removed, and how many were.
std::size_t remove_stale_temporaries(const std::filesystem::path& path);

// Renames the file to "<name>.<label>-<UTC time>" beside it (never over an
// existing file) and returns the new path. Nothing is deleted.
rvb::Result<std::filesystem::path> set_file_aside(const std::filesystem::path& path, std::string_view label);

}  // namespace vault
