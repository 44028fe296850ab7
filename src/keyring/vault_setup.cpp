#include "keyring/vault_setup.h"

#include <system_error>

#include "keyring/vault_key.h"

namespace keyring {

rvb::Result<std::shared_ptr<vault::VaultService>> install_vault(const DataFolders& folders) {
  for (const auto& folder : {folders.local, folders.roaming}) {
    if (folder.empty()) return rvb::fail("A data folder could not be resolved");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return rvb::fail("Could not create " + folder.string() + ": " + ec.message());
  }
  return std::make_shared<vault::VaultService>(make_vault_key_function(folders.local / kSaltFileName));
}

}  // namespace keyring
