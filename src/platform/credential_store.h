#pragma once
// The OS credential store the vault password is kept in: the Secret Service on
// Linux (platform/gtk), the Windows Credential Manager (platform/win).

#include <memory>

#include "keyring/credential_store.h"

namespace rvb::platform {

std::unique_ptr<keyring::CredentialStore> make_credential_store();

}  // namespace rvb::platform
