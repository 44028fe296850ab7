/*
 * Returns the password already in the credential store, or saves the offered one and returns that.
 * The offered password is trimmed and measured before the store is touched, so a short one fails
 * even when a password is stored. The record's fields are then checked, and the store is read. A
 * write follows only when the entry is absent or blank.
 */
#include "keyring/password_command.h"

#include <optional>

#include "keyring/credential_encoding.h"

namespace keyring {
namespace {

constexpr std::size_t kMinPasswordBytes = 32;
constexpr const char* kComment = "Ravelbloom Desktop credential client 1.0";

// The OS store's own limits, checked before any call so that every backend
// fails the same way.
constexpr std::size_t kMaxUser = 513;
constexpr std::size_t kMaxTarget = 32767;
constexpr std::size_t kMaxAlias = 256;
constexpr std::size_t kMaxComment = 256;
// In bytes, so 1280 UTF-16 units fit and 1281 ASCII characters (2562 bytes) are refused.
constexpr std::size_t kMaxBlob = 2560;

CredentialRecord entry() {
  return {kCredentialTarget, kCredentialService, kCredentialUser, "", kComment, {}};
}

std::optional<CredentialError> check_entry(const CredentialRecord& record) {
  if (record.user.size() > kMaxUser) return CredentialError::too_long("user", kMaxUser);
  if (record.target.empty()) return CredentialError::invalid("target", "cannot be empty");
  if (record.target.size() > kMaxTarget) return CredentialError::too_long("target", kMaxTarget);
  if (record.target_alias.size() > kMaxAlias) return CredentialError::too_long("target alias", kMaxAlias);
  if (record.comment.size() > kMaxComment) return CredentialError::too_long("comment", kMaxComment);
  return std::nullopt;
}

// The record is taken by value because the blob is filled into this copy.
std::optional<CredentialError> store_password(CredentialStore& store, CredentialRecord record, std::string_view password) {
  auto blob = encode_utf16le(password);
  if (!blob) return CredentialError::encoding();
  if (blob->size() > kMaxBlob) return CredentialError::too_long("password encoded as UTF-16", kMaxBlob);
  record.blob = std::move(*blob);
  auto written = store.write(record);
  if (auto* error = std::get_if<CredentialError>(&written)) return *error;
  return std::nullopt;
}

}  // namespace

rvb::Result<std::string> get_or_create_stronghold_password(CredentialStore& store,
                                                           std::string_view generated_password) {
  const std::string_view offered = trim_unicode_space(generated_password);
  if (offered.size() < kMinPasswordBytes) return rvb::fail("Generated Stronghold password is too short.");

  const CredentialRecord record = entry();
  if (auto error = check_entry(record)) return rvb::fail("Could not open OS credential store: " + error->description());

  auto read = store.read(record.target);
  if (auto* blob = std::get_if<vault::SecretBytes>(&read)) {
    auto stored = decode_utf16le(*blob);
    // A blob that does not decode is reported and left in the store, not overwritten.
    if (!stored) return rvb::fail("Could not read Stronghold password: " + CredentialError::encoding().description());
    // Trimming only decides whether the password is blank; it is returned exactly as stored, with
    // no minimum length applied.
    if (!trim_unicode_space(*stored).empty()) return std::move(*stored);
    vault::wipe(*stored);  // a blank password is replaced below
  } else if (const auto& error = std::get<CredentialError>(read); error.kind != CredentialError::Kind::no_entry) {
    // Only no_entry may go on to the write. After any other failure a password may still exist,
    // and writing would replace it.
    return rvb::fail("Could not read Stronghold password: " + error.description());
  }

  if (auto error = store_password(store, record, offered)) {
    return rvb::fail("Could not save Stronghold password: " + error->description());
  }
  return std::string(offered);
}

}  // namespace keyring
