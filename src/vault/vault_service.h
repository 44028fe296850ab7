#pragma once
// The vault service: vault files opened in memory, named by their path, each
// holding clients whose stores map record keys to byte values. Every method is
// synchronous and thread-safe; callers run them on worker threads because
// opening derives a key (tens of milliseconds, ~19 MiB) and saving writes a file.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"
#include "vault/secret_bytes.h"

namespace vault {

// The open's failure when the file could not be opened with the key and was
// set aside (the user sees it as it is).
inline constexpr std::string_view kSetAsideMessage =
    "Your saved session could not be opened. Please sign in again.";
// Added to the name of a vault file that was set aside, with the time.
inline constexpr std::string_view kSetAsideLabel = "unreadable";
// Far above any vault we write (a few records); larger files are never read.
inline constexpr std::size_t kMaxVaultFileSize = std::size_t{256} << 20;

// Turns the vault password into the 32-byte vault key. Called on every open.
using KeyFunction = std::function<rvb::Result<SecretBytes>(std::string_view password)>;

class OpenVault;

class VaultService {
 public:
  explicit VaultService(KeyFunction derive_key);
  ~VaultService();
  VaultService(const VaultService&) = delete;
  VaultService& operator=(const VaultService&) = delete;

  // Derives the key from the password and loads the file at snapshot_path with
  // it; a missing file gives an empty vault and writes nothing. Replaces any
  // vault opened earlier under the same path, also when the open fails.
  // A file the key does not open (damaged, cut, over the size limit, another
  // key) is set aside and the open fails with kSetAsideMessage; the next open
  // then starts empty. A file that cannot be read at all stays in place.
  rvb::Result<void> open(const std::string& snapshot_path, std::string_view password);

  // An empty client of this name exists afterwards (an existing one is emptied).
  rvb::Result<void> create_client(const std::string& snapshot_path, const std::string& client);
  // Fails when the vault holds no client of this name.
  rvb::Result<void> load_client(const std::string& snapshot_path, const std::string& client);

  // The record's bytes, or nullopt when the key is absent.
  rvb::Result<std::optional<Bytes>> get_record(const std::string& snapshot_path, const std::string& client,
                                               const std::string& key);
  // Replaces an earlier value of the key.
  rvb::Result<void> save_record(const std::string& snapshot_path, const std::string& client,
                                const std::string& key, Bytes value);
  // The removed bytes, or nullopt when the key was absent.
  rvb::Result<std::optional<Bytes>> remove_record(const std::string& snapshot_path, const std::string& client,
                                                  const std::string& key);

  // Writes the whole vault, encrypted with its key, to snapshot_path; the
  // file is replaced atomically. Writes nothing when the file already holds
  // this vault: nothing changed since it was read from there or last written.
  rvb::Result<void> save(const std::string& snapshot_path);

 private:
  std::shared_ptr<OpenVault> find(const std::string& snapshot_path);
  rvb::Result<void> set_aside(const std::string& snapshot_path);

  KeyFunction derive_key_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<OpenVault>> vaults_;
};

}  // namespace vault
