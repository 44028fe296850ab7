#pragma once
// The OS credential store as the password command needs it: one generic
// credential, looked up by its target name, whose secret is an opaque blob.
// Backends: the Secret Service on Linux, an in-memory store for tests.

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "vault/secret_bytes.h"

namespace keyring {

// A credential store failure, with the descriptions users see after the
// command's own prefix.
struct CredentialError {
  enum class Kind {
    platform_failure,   // any OS failure but the next
    no_storage_access,  // the store cannot be reached for this session
    no_entry,
    bad_encoding,
    too_long,           // attribute, limit
    invalid,            // attribute, detail
  };
  Kind kind = Kind::platform_failure;
  std::string detail;     // OS error text, or the reason for `invalid`
  std::string attribute;  // for too_long / invalid
  std::size_t limit = 0;  // for too_long

  std::string description() const;

  static CredentialError platform(std::string os_text) { return {Kind::platform_failure, std::move(os_text), {}, 0}; }
  static CredentialError no_access(std::string os_text) { return {Kind::no_storage_access, std::move(os_text), {}, 0}; }
  static CredentialError not_found() { return {Kind::no_entry, {}, {}, 0}; }
  static CredentialError encoding() { return {Kind::bad_encoding, {}, {}, 0}; }
  static CredentialError too_long(std::string attribute, std::size_t limit) {
    return {Kind::too_long, {}, std::move(attribute), limit};
  }
  static CredentialError invalid(std::string attribute, std::string reason) {
    return {Kind::invalid, std::move(reason), std::move(attribute), 0};
  }
};

// What is written for the credential; lookups use the target name only.
struct CredentialRecord {
  std::string target;
  std::string service;
  std::string user;
  std::string target_alias;
  std::string comment;
  vault::SecretBytes blob;
};

template <typename T>
using CredentialResult = std::variant<T, CredentialError>;
struct Done {};

class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  // The blob stored under the target, or CredentialError::not_found().
  virtual CredentialResult<vault::SecretBytes> read(const std::string& target) = 0;
  // Creates or replaces the credential with record.target.
  virtual CredentialResult<Done> write(const CredentialRecord& record) = 0;
  // Ends a read or write that waits on the user (an unlock prompt) with a
  // failure; later calls fail at once. Called from another thread at exit.
  virtual void cancel_pending() {}
};

}  // namespace keyring
