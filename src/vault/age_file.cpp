/*
 * Encrypts and decrypts age v1 files for a passphrase. Writing draws a random file key, seals it
 * under a scrypt-derived key, builds the text header, closes it with a MAC keyed from the file key
 * and appends the payload in sealed chunks. Reading goes through parse_header, which only splits
 * the text and notes offsets, then unwrap_scrypt, verify_mac and decrypt_payload. That order is
 * forced: the MAC key comes from the file key, so the header can be authenticated only after the
 * stanza has been opened. The offsets in Header refer to the file span it was parsed from, so
 * later steps need that same span.
 */
#include "vault/age_file.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <openssl/crypto.h>

#include "vault/age_base64.h"
#include "vault/crypto.h"

namespace vault::age {
namespace {

constexpr std::string_view kVersionLine = "age-encryption.org/v1";
constexpr std::string_view kScryptLabel = "age-encryption.org/v1/scrypt";
constexpr std::size_t kFileKeyLength = 16;
constexpr std::size_t kSaltLength = 16;
constexpr std::size_t kPayloadNonceLength = 16;
// Plaintext bytes per chunk; on disk each chunk is longer by one tag.
constexpr std::size_t kChunkLength = 64 * 1024;
// 64 base64 characters carry 48 bytes. A shorter line, possibly an empty one, marks the end of a
// stanza body.
constexpr std::size_t kBodyLineLength = 64;

// One recipient entry: the words after "-> " and the decoded body. split_arguments never returns
// an empty list, so args[0] exists in every parsed stanza.
struct Stanza {
  std::vector<std::string> args;
  Bytes body;
};

struct Header {
  std::vector<Stanza> stanzas;
  std::size_t mac_input_length = 0;  // header bytes up to and including "---"
  Bytes mac;
  // First byte after the LF of the MAC line, where the payload nonce begins.
  std::size_t payload_offset = 0;
};

rvb::Error header_error(std::string_view detail) {
  return rvb::fail(std::string(kHeaderError) + " (" + std::string(detail) + ")");
}
rvb::Error payload_error(std::string_view detail) {
  return rvb::fail(std::string(kPayloadError) + " (" + std::string(detail) + ")");
}

// Walks the header by lines while tracking the byte offset, which the MAC and the payload split
// depend on. Returned views point into the file's bytes, not into a copy.
class LineReader {
 public:
  explicit LineReader(std::span<const std::uint8_t> file) : file_(file) {}
  std::size_t position() const { return pos_; }
  // The next LF-terminated line without its LF; nullopt at a missing LF.
  std::optional<std::string_view> next() {
    const auto begin = file_.begin() + static_cast<std::ptrdiff_t>(pos_);
    const auto lf = std::find(begin, file_.end(), std::uint8_t{'\n'});
    if (lf == file_.end()) return std::nullopt;
    // Taking the address of *begin is valid here: an LF was found at or after it, so it is not the
    // end iterator.
    std::string_view line(reinterpret_cast<const char*>(&*begin), static_cast<std::size_t>(lf - begin));
    // Steps over the LF too, so position() is the start of the next line.
    pos_ += line.size() + 1;
    return line;
  }

 private:
  std::span<const std::uint8_t> file_;
  std::size_t pos_ = 0;
};

// Accepts visible ASCII only. A CR before the LF therefore makes a stanza line invalid, as do
// bytes above 0x7e, whether char is signed or not.
bool is_argument(std::string_view arg) {
  return !arg.empty() && std::all_of(arg.begin(), arg.end(), [](char c) { return c >= 0x21 && c <= 0x7e; });
}

// Splits on single spaces. A leading, trailing or doubled space produces an empty argument and
// fails the whole line: "scrypt  18" is rejected, not read as two words.
std::optional<std::vector<std::string>> split_arguments(std::string_view text) {
  std::vector<std::string> args;
  while (true) {
    const std::size_t space = text.find(' ');
    const std::string_view arg = text.substr(0, space);
    if (!is_argument(arg)) return std::nullopt;
    args.emplace_back(arg);
    if (space == std::string_view::npos) return args;
    text.remove_prefix(space + 1);
  }
}

// Joins the body lines and decodes them as one text, since base64 groups need not be checked line
// by line.
rvb::Result<Bytes> read_body(LineReader& reader) {
  std::string text;
  while (true) {
    const auto line = reader.next();
    if (!line) return header_error("truncated stanza body");
    if (line->size() > kBodyLineLength) return header_error("stanza body line too long");
    text += *line;
    // A full line promises another one. A body of exactly 64 characters must be followed by an
    // empty line, which wrap_body writes; stopping early would leave that line to be parsed as a
    // stanza.
    if (line->size() < kBodyLineLength) break;
  }
  auto body = base64_decode(text);
  if (!body) return header_error("stanza body is not canonical base64");
  return std::move(*body);
}

// Checks form only; nothing returned here is authenticated yet. A header without stanzas also
// parses, and unwrap_scrypt then reports that no recipient matches.
rvb::Result<Header> parse_header(std::span<const std::uint8_t> file) {
  LineReader reader(file);
  const auto version = reader.next();
  if (!version || *version != kVersionLine) return header_error("not an age v1 file");
  Header header;
  while (true) {
    const std::size_t line_start = reader.position();
    const auto line = reader.next();
    if (!line) return header_error("truncated");
    if (line->starts_with("---")) {
      if (!line->starts_with("--- ")) return header_error("malformed MAC line");
      // The length check lets verify_mac compare 32 bytes without looking at the size again.
      auto mac = base64_decode(line->substr(4));
      if (!mac || mac->size() != 32) return header_error("malformed MAC");
      // Ends right after the three dashes, leaving out the space and the MAC itself. encrypt()
      // computes its MAC over the same range.
      header.mac_input_length = line_start + 3;
      header.mac = std::move(*mac);
      header.payload_offset = reader.position();
      return header;
    }
    if (!line->starts_with("-> ")) return header_error("malformed stanza");
    auto args = split_arguments(line->substr(3));
    if (!args) return header_error("malformed stanza arguments");
    auto body = read_body(reader);
    if (!body) return rvb::fail(body.error());
    header.stanzas.push_back({std::move(*args), std::move(body.value())});
  }
}

// Decimal without sign or leading zeros, as age writes it.
std::optional<int> parse_work_factor(const std::string& text) {
  // Nine digits reach at most 999999999, which fits an int, so std::stoi cannot overflow. Refusing
  // a leading zero also refuses "0", so the result is at least 1.
  if (text.empty() || text.size() > 9 || text[0] == '0') return std::nullopt;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  return std::stoi(text);
}

// Recovers the file key from the single scrypt stanza. All checks on form and cost come before the
// derivation, so a malformed stanza is refused cheaply.
rvb::Result<SecretBytes> unwrap_scrypt(const Header& header, std::span<const std::uint8_t> passphrase,
                                       int max_work_factor) {
  const auto is_scrypt = [](const Stanza& s) { return s.args[0] == "scrypt"; };
  // A file for other recipient types is well formed, so it gets the no-match error instead of a
  // header error.
  if (std::none_of(header.stanzas.begin(), header.stanzas.end(), is_scrypt)) return rvb::fail(std::string(kNoMatchError));
  // A passphrase file has exactly one recipient; mixing would let a
  // passphrase holder be fooled about who else can read the file.
  if (header.stanzas.size() != 1) return header_error("scrypt recipient must be alone");
  const Stanza& stanza = header.stanzas[0];
  if (stanza.args.size() != 3) return header_error("scrypt stanza needs a salt and a work factor");
  const auto salt = base64_decode(stanza.args[1]);
  if (!salt || salt->size() != kSaltLength) return header_error("bad scrypt salt");
  const auto work_factor = parse_work_factor(stanza.args[2]);
  if (!work_factor) return header_error("bad scrypt work factor");
  // Checked before any derivation: a large factor costs gigabytes and minutes.
  if (*work_factor > max_work_factor) {
    return header_error("scrypt work factor " + std::to_string(*work_factor) + " exceeds the limit of " +
                        std::to_string(max_work_factor));
  }
  if (stanza.body.size() != kFileKeyLength + crypto::kAeadTagLength) return header_error("bad scrypt body length");

  // The scrypt salt is the label followed by the 16 bytes from the stanza. encrypt() must build it
  // identically, or no passphrase would open the file.
  Bytes scrypt_salt(kScryptLabel.begin(), kScryptLabel.end());
  scrypt_salt.insert(scrypt_salt.end(), salt->begin(), salt->end());
  auto wrap_key = crypto::scrypt(passphrase, scrypt_salt, *work_factor, 32);
  if (!wrap_key) return rvb::fail(wrap_key.error());
  const std::uint8_t zero_nonce[crypto::kAeadNonceLength] = {};
  SecretBytes file_key(kFileKeyLength);
  // The tag fails in the same way for a wrong passphrase and for an altered salt, work factor or
  // body, so these cases share one error.
  if (!crypto::aead_open(wrap_key.value(), zero_nonce, stanza.body, file_key.data())) {
    return rvb::fail(std::string(kNoMatchError));
  }
  return file_key;
}

// Recomputes the header MAC with a key derived from the file key. This binds the version line and
// the whole stanza, not just the sealed body, to that key.
rvb::Result<void> verify_mac(std::span<const std::uint8_t> file, const Header& header,
                             std::span<const std::uint8_t> file_key) {
  auto mac_key = crypto::hkdf_sha256(file_key, {}, "header", 32);
  if (!mac_key) return rvb::fail(mac_key.error());
  auto mac = crypto::hmac_sha256(mac_key.value(), file.first(header.mac_input_length));
  if (!mac) return rvb::fail(mac.error());
  // Compares in constant time, so the duration does not show how many leading bytes matched.
  if (CRYPTO_memcmp(mac.value().data(), header.mac.data(), 32) != 0) return rvb::fail(std::string(kMacError));
  return {};
}

// Builds an 11-byte big-endian counter followed by a flag byte for the last chunk. Counter 258
// with last set puts 1 and 2 in bytes 9 and 10 and 1 in byte 11. Moved, dropped or cut-off chunks
// then meet a different nonce and fail to authenticate.
void chunk_nonce(std::uint64_t counter, bool last, std::uint8_t (&nonce)[crypto::kAeadNonceLength]) {
  std::fill(std::begin(nonce), std::end(nonce), 0);
  for (int i = 10; i >= 0 && counter != 0; --i, counter >>= 8) nonce[i] = static_cast<std::uint8_t>(counter);
  nonce[11] = last ? 1 : 0;
}

// Opens the chunks in order into one buffer. An error at any chunk discards the ones already
// opened, so the caller gets the full plaintext or none.
rvb::Result<SecretBytes> decrypt_payload(std::span<const std::uint8_t> payload, std::span<const std::uint8_t> file_key) {
  // The nonce completes the header: without it nothing can be decrypted.
  if (payload.size() < kPayloadNonceLength) return header_error("missing payload nonce");
  auto key = crypto::hkdf_sha256(file_key, payload.first(kPayloadNonceLength), "payload", 32);
  if (!key) return rvb::fail(key.error());
  const auto data = payload.subspan(kPayloadNonceLength);
  // Even an empty plaintext is stored as one chunk holding just a tag, so no data at all means the
  // file was cut.
  if (data.empty()) return payload_error("missing final chunk");
  SecretBytes plaintext(data.size());  // an upper bound: tags are dropped
  std::size_t in = 0, out = 0;
  for (std::uint64_t counter = 0;; ++counter) {
    const std::size_t length = std::min(data.size() - in, kChunkLength + crypto::kAeadTagLength);
    // The chunk that ends the data must be the one sealed as last.
    const bool last = in + length == data.size();
    // Also keeps the subtraction of the tag length below from wrapping around.
    if (length < crypto::kAeadTagLength) return payload_error("truncated chunk");
    // An empty last chunk is valid only as the first one, for an empty plaintext. Otherwise the
    // previous chunk should have carried the last flag, and one plaintext would have two
    // encodings.
    if (last && length == crypto::kAeadTagLength && counter != 0) return payload_error("empty final chunk");
    std::uint8_t nonce[crypto::kAeadNonceLength];
    chunk_nonce(counter, last, nonce);
    if (!crypto::aead_open(key.value(), nonce, data.subspan(in, length), plaintext.data() + out)) {
      return payload_error("chunk does not authenticate");
    }
    in += length;
    out += length - crypto::kAeadTagLength;
    if (last) break;
  }
  // Drops the surplus reserved for the tags; out counts plaintext bytes only.
  plaintext.resize(out);
  return plaintext;
}

// Breaks base64 into lines of 64 characters, always ending with a shorter one. 43 characters give
// one line; 64 give a full line and an empty one, which is why the loop condition admits i equal
// to the size.
std::string wrap_body(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i <= text.size(); i += kBodyLineLength) {
    out += text.substr(i, kBodyLineLength);
    out += '\n';
    if (text.size() - i < kBodyLineLength) break;
  }
  return out;
}

// Appends the payload nonce and the sealed chunks to the header already in file. On failure file
// keeps a partial payload, which encrypt() drops.
rvb::Result<void> append_payload(Bytes& file, std::span<const std::uint8_t> plaintext,
                                 std::span<const std::uint8_t> file_key) {
  std::uint8_t nonce16[kPayloadNonceLength];
  if (auto r = crypto::random_bytes(nonce16); !r) return r;
  // The random nonce acts as the HKDF salt and gives the payload its own key, so chunk counters
  // can start at zero in every file.
  auto key = crypto::hkdf_sha256(file_key, nonce16, "payload", 32);
  if (!key) return rvb::fail(key.error());
  file.insert(file.end(), std::begin(nonce16), std::end(nonce16));
  std::size_t in = 0;
  for (std::uint64_t counter = 0;; ++counter) {
    const std::size_t length = std::min(plaintext.size() - in, kChunkLength);
    // A plaintext of exactly 65536 bytes is one chunk marked last, with no empty chunk after it.
    // An empty plaintext still passes through the loop once.
    const bool last = in + length == plaintext.size();
    std::uint8_t nonce[crypto::kAeadNonceLength];
    chunk_nonce(counter, last, nonce);
    const std::size_t at = file.size();
    // Growing the vector may move it, so the output pointer is taken from data() only afterwards.
    file.resize(at + length + crypto::kAeadTagLength);
    if (auto r = crypto::aead_seal(key.value(), nonce, plaintext.subspan(in, length), file.data() + at); !r) return r;
    in += length;
    if (last) return {};
  }
}

}  // namespace

// The work factor is written into the header as given. crypto::scrypt accepts 1 to 62, but
// decrypt() by default refuses more than 23, so it has to stay within the limit of whoever reads
// the file.
rvb::Result<Bytes> encrypt(std::span<const std::uint8_t> plaintext, std::span<const std::uint8_t> passphrase,
                           int work_factor) {
  SecretBytes file_key(kFileKeyLength);
  std::uint8_t salt[kSaltLength];
  if (auto r = crypto::random_bytes(file_key); !r) return rvb::fail(r.error());
  if (auto r = crypto::random_bytes(salt); !r) return rvb::fail(r.error());

  Bytes scrypt_salt(kScryptLabel.begin(), kScryptLabel.end());
  scrypt_salt.insert(scrypt_salt.end(), std::begin(salt), std::end(salt));
  auto wrap_key = crypto::scrypt(passphrase, scrypt_salt, work_factor, 32);
  if (!wrap_key) return rvb::fail(wrap_key.error());
  // A fixed nonce is enough because the random salt gives a new wrap key for each file, and that
  // key seals a single message.
  const std::uint8_t zero_nonce[crypto::kAeadNonceLength] = {};
  Bytes body(kFileKeyLength + crypto::kAeadTagLength);
  if (auto r = crypto::aead_seal(wrap_key.value(), zero_nonce, file_key, body.data()); !r) return rvb::fail(r.error());

  // Stops at the dashes because the MAC covers exactly this text; the space and the MAC are added
  // afterwards. The body's 32 bytes become 43 characters, hence one line.
  std::string header = std::string(kVersionLine) + "\n-> scrypt " + base64_encode(salt) + " " +
                       std::to_string(work_factor) + "\n" + wrap_body(base64_encode(body)) + "---";
  auto mac_key = crypto::hkdf_sha256(file_key, {}, "header", 32);
  if (!mac_key) return rvb::fail(mac_key.error());
  auto mac = crypto::hmac_sha256(mac_key.value(), as_bytes(header));
  if (!mac) return rvb::fail(mac.error());
  header += " " + base64_encode(mac.value()) + "\n";

  Bytes file(header.begin(), header.end());
  if (auto r = append_payload(file, plaintext, file_key); !r) return rvb::fail(r.error());
  return file;
}

rvb::Result<SecretBytes> decrypt(std::span<const std::uint8_t> file, std::span<const std::uint8_t> passphrase,
                                 int max_work_factor) {
  auto header = parse_header(file);
  if (!header) return rvb::fail(header.error());
  auto file_key = unwrap_scrypt(header.value(), passphrase, max_work_factor);
  if (!file_key) return rvb::fail(file_key.error());
  if (auto r = verify_mac(file, header.value(), file_key.value()); !r) return rvb::fail(r.error());
  return decrypt_payload(file.subspan(header.value().payload_offset), file_key.value());
}

// With no stanza to open, the MAC check is the first test of the key: a wrong one yields the MAC
// error, not the no-match error.
rvb::Result<SecretBytes> decrypt_with_file_key(std::span<const std::uint8_t> file,
                                               std::span<const std::uint8_t> file_key) {
  auto header = parse_header(file);
  if (!header) return rvb::fail(header.error());
  if (auto r = verify_mac(file, header.value(), file_key); !r) return rvb::fail(r.error());
  return decrypt_payload(file.subspan(header.value().payload_offset), file_key);
}

}  // namespace vault::age
