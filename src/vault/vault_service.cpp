#include "vault/vault_service.h"

#include <set>
#include <utility>

#include "vault/atomic_file.h"
#include "vault/vault_file.h"

namespace vault {

// One vault held in memory, with the key it was opened with.
class OpenVault {
 public:
  OpenVault(SecretBytes key, VaultState state, bool saved)
      : key_(std::move(key)), state_(std::move(state)), saved_(saved) {}

  std::mutex mutex;
  const SecretBytes& key() const { return key_; }
  const VaultState& state() const { return state_; }
  // For a change: the file no longer holds what is in memory.
  VaultState& changed_state() {
    saved_ = false;
    return state_;
  }
  std::set<std::string>& loaded_clients() { return loaded_; }
  // Whether the file holds exactly this vault (read from it, or written since).
  bool saved() const { return saved_; }
  void mark_saved() { saved_ = true; }

 private:
  SecretBytes key_;
  VaultState state_;
  bool saved_;
  std::set<std::string> loaded_;
};

namespace {

rvb::Error open_error(const std::string& reason) {
  if (reason.starts_with(age::kNoMatchError)) {
    return rvb::fail("Could not open the vault: the key does not decrypt it (wrong password or changed salt)");
  }
  return rvb::fail("Could not open the vault: " + reason);
}

// The client's store, if the client was created or loaded since the open.
rvb::Result<const Store*> loaded_store(OpenVault& vault, const std::string& client) {
  if (!vault.loaded_clients().contains(client)) return rvb::fail("Client " + client + " is not loaded");
  return &vault.state().clients.at(client);
}

// The same, for a change to the store.
rvb::Result<Store*> store_to_change(OpenVault& vault, const std::string& client) {
  if (auto store = loaded_store(vault, client); !store) return rvb::fail(store.error());
  return &vault.changed_state().clients.at(client);
}

}  // namespace

VaultService::VaultService(KeyFunction derive_key) : derive_key_(std::move(derive_key)) {}
VaultService::~VaultService() = default;

std::shared_ptr<OpenVault> VaultService::find(const std::string& snapshot_path) {
  std::lock_guard lock(mutex_);
  const auto it = vaults_.find(snapshot_path);
  return it == vaults_.end() ? nullptr : it->second;
}

rvb::Result<void> VaultService::open(const std::string& snapshot_path, std::string_view password) {
  {
    // A failed open must not leave an earlier vault of this path usable.
    std::lock_guard lock(mutex_);
    vaults_.erase(snapshot_path);
  }
  auto key = derive_key_(password);
  if (!key) return rvb::fail("Could not derive the vault key: " + key.error());
  if (key.value().size() != kKeyLength) return rvb::fail("Could not derive the vault key: wrong key length");
  // An unreadable file (I/O error, no access) stays where it is: it may be fine.
  auto file = read_file_limited(snapshot_path, kMaxVaultFileSize);
  if (!file) return open_error(file.error());
  VaultState state;
  if (file.value().too_large) return set_aside(snapshot_path);
  if (file.value().bytes) {
    auto decoded = decode_vault_file(*file.value().bytes, key.value());
    if (!decoded) return set_aside(snapshot_path);
    state = std::move(decoded.value());
  }
  const bool from_file = file.value().bytes.has_value();
  auto vault = std::make_shared<OpenVault>(std::move(key.value()), std::move(state), from_file);
  std::lock_guard lock(mutex_);
  vaults_[snapshot_path] = std::move(vault);
  return {};
}

rvb::Result<void> VaultService::set_aside(const std::string& snapshot_path) {
  // The password came from the credential store, so this file will never open
  // (damaged, cut, or written under another password or salt). Keeping it in
  // place would lock the user out for good; it is renamed, never deleted, so
  // the next open starts a fresh vault and the old one can still be examined.
  auto aside = set_file_aside(snapshot_path, kSetAsideLabel);
  if (!aside) return rvb::fail("Could not open the vault, and " + aside.error());
  return rvb::fail(std::string(kSetAsideMessage));
}

#define RVB_FIND_VAULT(var, path)                                           \
  const auto var = find(path);                                              \
  if (!var) return rvb::fail("No vault is open at " + (path));              \
  std::lock_guard var##_lock(var->mutex)

rvb::Result<void> VaultService::create_client(const std::string& snapshot_path, const std::string& client) {
  RVB_FIND_VAULT(vault, snapshot_path);
  vault->changed_state().clients[client].clear();
  vault->loaded_clients().insert(client);
  return {};
}

rvb::Result<void> VaultService::load_client(const std::string& snapshot_path, const std::string& client) {
  RVB_FIND_VAULT(vault, snapshot_path);
  if (!vault->state().clients.contains(client)) return rvb::fail("Client " + client + " does not exist in the vault");
  vault->loaded_clients().insert(client);
  return {};
}

rvb::Result<std::optional<Bytes>> VaultService::get_record(const std::string& snapshot_path, const std::string& client,
                                                           const std::string& key) {
  RVB_FIND_VAULT(vault, snapshot_path);
  auto store = loaded_store(*vault, client);
  if (!store) return rvb::fail(store.error());
  const auto it = store.value()->find(key);
  if (it == store.value()->end()) return std::optional<Bytes>{};
  return std::optional<Bytes>(Bytes(it->second.begin(), it->second.end()));
}

rvb::Result<void> VaultService::save_record(const std::string& snapshot_path, const std::string& client,
                                            const std::string& key, Bytes value) {
  RVB_FIND_VAULT(vault, snapshot_path);
  auto store = store_to_change(*vault, client);
  if (!store) return rvb::fail(store.error());
  (*store.value())[key] = secret_copy(value);
  wipe(value);
  return {};
}

rvb::Result<std::optional<Bytes>> VaultService::remove_record(const std::string& snapshot_path,
                                                              const std::string& client, const std::string& key) {
  RVB_FIND_VAULT(vault, snapshot_path);
  auto store = loaded_store(*vault, client);
  if (!store) return rvb::fail(store.error());
  if (!store.value()->contains(key)) return std::optional<Bytes>{};
  auto node = store_to_change(*vault, client).value()->extract(key);
  return std::optional<Bytes>(Bytes(node.mapped().begin(), node.mapped().end()));
}

rvb::Result<void> VaultService::save(const std::string& snapshot_path) {
  RVB_FIND_VAULT(vault, snapshot_path);
  // Nothing changed since the file was read or written: it already holds this
  // vault (a sign-out with no session to clear saves nothing, for instance).
  // Each write costs a key stretch and a sync to disk.
  if (vault->saved()) return {};
  // The lock is held through the write so that saves reach the disk in order.
  auto file = encode_vault_file(vault->state(), vault->key());
  if (!file) return rvb::fail("Could not save the vault: " + file.error());
  if (auto written = replace_file_atomically(snapshot_path, file.value()); !written) {
    return rvb::fail("Could not save the vault: " + written.error());
  }
  vault->mark_saved();
  return {};
}

#undef RVB_FIND_VAULT

}  // namespace vault
