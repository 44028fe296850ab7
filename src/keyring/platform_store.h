#pragma once
// The credential store of the platform the host runs on.

#include <memory>

#include "keyring/credential_store.h"

namespace keyring {

// Linux: the Secret Service (libsecret). Lives in its own library,
// rvb_keyring_secret, so that only it links libsecret.
std::unique_ptr<CredentialStore> make_platform_credential_store();

}  // namespace keyring
