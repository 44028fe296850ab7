#pragma once
// The layout of the generated UI table (tools/embed writes one per build). The
// data is Brotli-compressed; nothing uncompressed is embedded.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace rvb::assets {

struct EmbeddedFile {
  std::string_view key;  // "/index.html"
  const unsigned char* data;
  std::size_t compressed_size;
  std::size_t size;
  // This document's inline-script sources inside EmbeddedTable::document_script_sources.
  std::uint32_t scripts_first;
  std::uint32_t scripts_count;
  // Checked when the table was generated: the bytes are well-formed UTF-8, so
  // a document needs no repair when it is served.
  bool valid_utf8 = false;
};

struct EmbeddedTable {
  std::span<const EmbeddedFile> files;
  // Perfect hash: bucket = perfect_hash(key, 0) % buckets.size();
  // slot = perfect_hash(key, buckets[bucket]) % slots.size(); slots[slot] is a file index.
  std::span<const std::uint64_t> buckets;
  std::span<const std::uint32_t> slots;
  // "'sha256-<base64>'" for every script file, in key order.
  std::span<const std::string_view> global_script_sources;
  // Every document's inline-script sources, in document order, one run per document.
  std::span<const std::string_view> document_script_sources;
};

// The UI compiled into this executable (generated from web/out).
const EmbeddedTable& embedded_ui();

}  // namespace rvb::assets
