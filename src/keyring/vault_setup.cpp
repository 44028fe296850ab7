#include "keyring/vault_setup.h"

#include "vault/atomic_file.h"

#include "keyring/vault_key.h"

namespace keyring {

rvb::Result<std::shared_ptr<vault::VaultService>> install_vault(const DataFolders& folders) {
  for (const auto& folder : {folders.local, folders.roaming}) {
    if (folder.empty()) return rvb::fail("A data folder could not be resolved");
    // The operating system's text alone: the start-up hook's failure names it.
    if (auto created = rvb::platform::create_private_folder(folder); !created) return rvb::fail(created.error());
  }
  // Whole encrypted vaults of saves that a crash interrupted.
  vault::remove_stale_temporaries(folders.roaming / kVaultFileName);
  vault::remove_stale_temporaries(folders.local / kSaltFileName);
  return std::make_shared<vault::VaultService>(make_vault_key_function(folders.local / kSaltFileName));
}

}  // namespace keyring
