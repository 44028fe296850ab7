#pragma once
// The host command `get_or_create_stronghold_password`: returns the vault
// password kept in the OS credential store, storing the offered one on first use.

#include <string>
#include <string_view>

#include "core/result.h"
#include "keyring/credential_store.h"

namespace keyring {

inline constexpr const char* kCredentialService = "ravelbloom-desktop";
inline constexpr const char* kCredentialUser = "stronghold-password";
// user + "." + service: the only lookup key.
inline constexpr const char* kCredentialTarget = "stronghold-password.ravelbloom-desktop";

// The caller must wipe the returned password (vault::wipe) once it is sent.
rvb::Result<std::string> get_or_create_stronghold_password(CredentialStore& store,
                                                           std::string_view generated_password);

}  // namespace keyring
