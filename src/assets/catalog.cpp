// Asset lookup: one trailing "/" removed, percent-decoded, then the fallback
// chain path, path.html, path/index.html, index.html.

#include <brotli/decode.h>

#include <string>

#include "assets/catalog.h"
#include "assets/perfect_hash.h"

namespace rvb::assets {
namespace {

bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

// The table is held by reference and must outlive the catalog. An empty `nonce` function is
// replaced by secure_random_u64.
Catalog::Catalog(const EmbeddedTable& table, PolicyConfig config, NonceSource nonce)
    : table_(table), config_(std::move(config)), nonce_(nonce ? std::move(nonce) : NonceSource(secure_random_u64)) {
  prepare_policy();
}

const EmbeddedFile* Catalog::find(std::string_view key) const {
  // An empty span would make a modulo below divide by zero.
  if (table_.files.empty() || table_.buckets.empty() || table_.slots.empty()) return nullptr;
  std::uint64_t seed = table_.buckets[perfect_hash(key, 0) % table_.buckets.size()];
  std::uint32_t index = table_.slots[perfect_hash(key, seed) % table_.slots.size()];
  if (index >= table_.files.size()) return nullptr;
  const EmbeddedFile& file = table_.files[index];
  // A key that is not in the table still hashes to some slot, so only this comparison tells a hit
  // from a miss.
  return file.key == key ? &file : nullptr;
}

Result<std::string> Catalog::decompress(const EmbeddedFile& file) {
  std::string out(file.size, '\0');
  // Goes in as the room in `out` and comes back as the number of bytes written; output shorter
  // than the recorded size counts as a failure too.
  std::size_t decoded = file.size;
  auto status = BrotliDecoderDecompress(file.compressed_size, file.data, &decoded,
                                        reinterpret_cast<std::uint8_t*>(out.data()));
  if (status != BROTLI_DECODER_RESULT_SUCCESS || decoded != file.size) {
    return fail("cannot decompress " + std::string(file.key));
  }
  return out;
}

const EmbeddedFile* Catalog::resolve(const std::string& path) const {
  static constexpr std::string_view suffixes[] = {"", ".html", "/index.html"};
  std::string key;
  // Twelve covers the leading "/" plus the longest suffix, "/index.html" with 11 characters, so no
  // candidate reallocates the key.
  key.reserve(path.size() + 12);
  auto candidate = [&](std::size_t i) { return i < std::size(suffixes) ? path + std::string(suffixes[i]) : "index.html"; };
  // Runs one round past the suffixes for the final index.html. For "login" the keys are /login,
  // /login.html, /login/index.html and /index.html.
  for (std::size_t i = 0; i <= std::size(suffixes); ++i) {
    key.assign("/");
    if (i < std::size(suffixes)) {
      key.append(path).append(suffixes[i]);
    } else {
      key.append("index.html");
    }
    if (const EmbeddedFile* file = find(key)) return file;
    if (debug_ && i < std::size(suffixes)) {
      debug_("asset `" + candidate(i) + "` not found; fallback to " + candidate(i + 1));
    }
  }
  return nullptr;
}

Result<Asset> Catalog::lookup(std::string_view request_path) const {
  std::string_view trimmed = request_path;
  // Trimmed before decoding, so an escaped slash (%2F) at the end stays part of the path. "/"
  // becomes empty here and is answered as index.html.
  if (!trimmed.empty() && trimmed.back() == '/') trimmed.remove_suffix(1);
  std::string path = percent_decode(trimmed);
  if (path.empty()) {
    path = "index.html";
  } else if (path.front() == '/') {
    path.erase(0, 1);
  }

  const EmbeddedFile* file = resolve(path);
  if (!file) return fail("asset not found: " + path);

  auto data = decompress(*file);
  if (!data) return fail(data.error());

  Asset asset;
  asset.key = std::string(file->key);
  asset.bytes = std::move(data).value();
  if (ends_with(file->key, ".html")) {
    if (!file->valid_utf8 && !is_valid_utf8(asset.bytes)) asset.bytes = to_valid_utf8(asset.bytes);
    // Comes after the UTF-8 repair and takes the bytes by reference: it writes the fresh nonces
    // into the document, so the text and its policy carry the same numbers.
    asset.content_security_policy = document_policy(*file, asset.bytes);
  }
  asset.content_type = content_type_for(file->key, asset.bytes);
  return asset;
}

}  // namespace rvb::assets
