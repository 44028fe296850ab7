/*
 * Converts a vault state to compressed bytes and back. Encoding flattens the nested maps into one
 * buffer and compresses it behind a layout byte; decoding checks that byte, decompresses under a
 * size cap and rebuilds the maps with a bounds-checked cursor. Plaintext buffers and Brotli's own
 * memory are both wiped on release. The writer and the parser must agree on field order, so a
 * change to one needs the same change in the other.
 */
#include "vault/vault_state.h"

#include <cstdlib>

#include <brotli/decode.h>
#include <brotli/encode.h>
#include <openssl/crypto.h>

namespace vault {
namespace {

// The state is a few kilobytes; a middle quality keeps saves quick.
constexpr int kCompressionQuality = 6;

// Brotli's working memory holds the plaintext state (tokens): wipe it before
// it is freed. Each block remembers its size in front of the data.
constexpr std::size_t kBlockHeader = alignof(std::max_align_t);

// The header is one maximum alignment wide, so the pointer handed to Brotli stays as aligned as
// malloc's own. With a 16-byte header, a request for 100 bytes allocates 116 and returns base +
// 16.
void* wiping_alloc(void*, std::size_t size) {
  auto* base = static_cast<unsigned char*>(std::malloc(size + kBlockHeader));
  if (!base) return nullptr;
  *reinterpret_cast<std::size_t*>(base) = size;
  return base + kBlockHeader;
}

void wiping_free(void*, void* block) {
  if (!block) return;
  unsigned char* base = static_cast<unsigned char*>(block) - kBlockHeader;
  // The size has to be read from the header while the block is still allocated; free gets the
  // base, not the pointer Brotli held.
  OPENSSL_cleanse(block, *reinterpret_cast<std::size_t*>(base));
  std::free(base);
}

// Writes the low byte first whatever the host's byte order: 0x0102 becomes 02 01 00 00.
void put_u32(SecretBytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void put_bytes(SecretBytes& out, std::span<const std::uint8_t> bytes) {
  put_u32(out, static_cast<std::uint32_t>(bytes.size()));
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// Reads forward through a span it does not own, keeping pos_ at or below the size so that the
// subtractions cannot wrap. A false return means the input ran short; bytes() may have consumed
// the length by then, so callers give up instead of retrying.
class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> data) : data_(data) {}
  bool done() const { return pos_ == data_.size(); }
  bool u32(std::uint32_t& v) {
    if (data_.size() - pos_ < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{data_[pos_ + i]} << (8 * i);
    pos_ += 4;
    return true;
  }
  bool bytes(std::span<const std::uint8_t>& out) {
    std::uint32_t n = 0;
    // Compares n with what remains; adding n to pos_ first could overflow where size_t is 32 bits.
    if (!u32(n) || data_.size() - pos_ < n) return false;
    out = data_.subspan(pos_, n);
    pos_ += n;
    return true;
  }
  bool text(std::string& out) {
    std::span<const std::uint8_t> b;
    if (!bytes(b)) return false;
    out.assign(b.begin(), b.end());
    return true;
  }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
};

// The maps iterate in key order, so equal states serialize to the same bytes.
SecretBytes serialize(const VaultState& state) {
  SecretBytes out;
  put_u32(out, static_cast<std::uint32_t>(state.clients.size()));
  for (const auto& [name, store] : state.clients) {
    put_bytes(out, as_bytes(name));
    put_u32(out, static_cast<std::uint32_t>(store.size()));
    for (const auto& [key, value] : store) {
      put_bytes(out, as_bytes(key));
      put_bytes(out, value);
    }
  }
  return out;
}

rvb::Result<VaultState> parse(std::span<const std::uint8_t> raw) {
  const auto bad = [] { return rvb::fail("vault content is malformed"); };
  Cursor in(raw);
  VaultState state;
  std::uint32_t clients = 0;
  if (!in.u32(clients)) return bad();
  for (std::uint32_t c = 0; c < clients; ++c) {
    std::string name;
    std::uint32_t records = 0;
    // A repeated client name is refused, since its records would otherwise merge into the earlier
    // store.
    if (!in.text(name) || !in.u32(records) || state.clients.contains(name)) return bad();
    Store& store = state.clients[name];
    // The count is not used to reserve memory, so a huge false value just fails at the first
    // missing record.
    for (std::uint32_t r = 0; r < records; ++r) {
      std::string key;
      std::span<const std::uint8_t> value;
      if (!in.text(key) || !in.bytes(value) || store.contains(key)) return bad();
      store.emplace(std::move(key), secret_copy(value));
    }
  }
  if (!in.done()) return bad();
  return state;
}

rvb::Result<SecretBytes> decompress(std::span<const std::uint8_t> compressed) {
  BrotliDecoderState* decoder = BrotliDecoderCreateInstance(wiping_alloc, wiping_free, nullptr);
  if (!decoder) return rvb::fail("out of memory");
  // Guesses a fourfold expansion within fixed bounds: 500 input bytes start with 4096, 3000 start
  // with 12000.
  SecretBytes out(std::min<std::size_t>(kMaxStateSize, std::max<std::size_t>(4096, compressed.size() * 4)));
  std::size_t available_in = compressed.size(), written = 0;
  const std::uint8_t* next_in = compressed.data();
  BrotliDecoderResult result;
  while (true) {
    // Recomputed on each pass because resize may move the buffer; written is an offset and stays
    // valid.
    std::size_t available_out = out.size() - written;
    std::uint8_t* next_out = out.data() + written;
    result = BrotliDecoderDecompressStream(decoder, &available_in, &next_in, &available_out, &next_out, nullptr);
    written = out.size() - available_out;
    if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT || out.size() >= kMaxStateSize) break;
    out.resize(std::min(kMaxStateSize, out.size() * 2));
  }
  BrotliDecoderDestroyInstance(decoder);
  // A truncated stream ends as "needs more input", and bytes left after a complete stream leave
  // available_in above zero; both count as malformed.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || available_in != 0) {
    return rvb::fail(result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT ? "vault content is too large"
                                                                        : "vault content is malformed");
  }
  out.resize(written);
  return out;
}

}  // namespace

rvb::Result<SecretBytes> encode_state(const VaultState& state) {
  const SecretBytes raw = serialize(state);
  // One byte for the layout version, then Brotli's worst case plus 16 spare, so a single finishing
  // call has room for the whole stream.
  SecretBytes out(1 + BrotliEncoderMaxCompressedSize(raw.size()) + 16);
  out[0] = kStateLayoutVersion;
  BrotliEncoderState* encoder = BrotliEncoderCreateInstance(wiping_alloc, wiping_free, nullptr);
  if (!encoder) return rvb::fail("out of memory");
  BrotliEncoderSetParameter(encoder, BROTLI_PARAM_QUALITY, kCompressionQuality);
  BrotliEncoderSetParameter(encoder, BROTLI_PARAM_SIZE_HINT, static_cast<std::uint32_t>(raw.size()));
  std::size_t available_in = raw.size(), available_out = out.size() - 1;
  const std::uint8_t* next_in = raw.data();
  std::uint8_t* next_out = out.data() + 1;
  const bool ok = BrotliEncoderCompressStream(encoder, BROTLI_OPERATION_FINISH, &available_in, &next_in,
                                              &available_out, &next_out, nullptr) &&
                  BrotliEncoderIsFinished(encoder);
  BrotliEncoderDestroyInstance(encoder);
  if (!ok) return rvb::fail("could not compress the vault content");
  // available_out is the unused tail: of 117 bytes with 60 left over, 57 remain, layout byte
  // included.
  out.resize(out.size() - available_out);
  return out;
}

rvb::Result<VaultState> decode_state(std::span<const std::uint8_t> encoded) {
  if (encoded.empty() || encoded[0] != kStateLayoutVersion) return rvb::fail("unknown vault content layout");
  auto raw = decompress(encoded.subspan(1));
  if (!raw) return rvb::fail(raw.error());
  return parse(raw.value());
}

}  // namespace vault
