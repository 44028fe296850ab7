#pragma once
// The vault operations as the page calls them; each runs on a worker thread.

#include "bridge/arguments.h"
#include "bridge/capability.h"
#include "vault/vault_service.h"

namespace rvb::bridge {

Outcome vault_open(vault::VaultService& vault, Args& args);
Outcome vault_create_client(vault::VaultService& vault, Args& args);
Outcome vault_load_client(vault::VaultService& vault, Args& args);
Outcome vault_get_store_record(vault::VaultService& vault, Args& args);
Outcome vault_save_store_record(vault::VaultService& vault, Args& args);
Outcome vault_remove_store_record(vault::VaultService& vault, Args& args);
Outcome vault_save(vault::VaultService& vault, Args& args);

}  // namespace rvb::bridge
