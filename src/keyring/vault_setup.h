#pragma once
// What the start-up hook does for the vault: create the two data folders and
// build the vault service with its password-to-key function.

#include <filesystem>
#include <memory>

#include "core/result.h"
#include "platform/data_folders.h"
#include "vault/vault_service.h"

namespace keyring {

inline constexpr const char* kSaltFileName = "stronghold-salt.txt";
inline constexpr const char* kVaultFileName = "ravelbloom-auth.stronghold";

using DataFolders = rvb::platform::DataFolders;

// Creates both folders (with missing parents, owner only), removes temporary
// files of interrupted saves, and returns the vault service whose key
// function reads or creates local/stronghold-salt.txt.
rvb::Result<std::shared_ptr<vault::VaultService>> install_vault(const DataFolders& folders);

}  // namespace keyring
