#pragma once
// Whole-file reads and crash-safe replacement of a file.

#include <filesystem>
#include <optional>
#include <span>

#include "core/result.h"
#include "vault/secret_bytes.h"

namespace vault {

// The file's bytes, or nullopt when it does not exist. Fails for a file larger
// than max_size, which no file we write can be.
rvb::Result<std::optional<Bytes>> read_file_if_exists(const std::filesystem::path& path,
                                                      std::size_t max_size = std::size_t{256} << 20);

// Writes a temporary file beside path, flushes it to disk, renames it over
// path and flushes the folder: a crash leaves the old file or the new one,
// never a torn one.
rvb::Result<void> replace_file_atomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace vault
