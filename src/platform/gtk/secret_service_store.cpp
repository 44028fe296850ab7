// The Linux credential store: the freedesktop Secret Service through libsecret.
// The credential is an item of the default collection carrying the same
// target name as the Windows credential, and the same UTF-16 blob.
//
// Reads never take "nothing came back" for "no such credential": an item that
// exists but stays locked (the unlock prompt was cancelled or refused) is a
// failure, so that the caller never writes a new password over the real one.

#include <libsecret/secret.h>

#include <memory>
#include <optional>

#include "keyring/password_command.h"
#include "platform/credential_store.h"

namespace rvb::platform {
using keyring::CredentialError;
using keyring::CredentialRecord;
using keyring::CredentialResult;
using keyring::Done;
using keyring::kCredentialService;
using keyring::kCredentialUser;
namespace {

const SecretSchema* credential_schema() {
  // The generic schema name lets other Secret Service tools find the item by
  // its attributes.
  static const SecretSchema schema = {
      "org.freedesktop.Secret.Generic",
      SECRET_SCHEMA_DONT_MATCH_NAME,
      {{"target", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

CredentialError platform_error(GError* error) {
  CredentialError result = CredentialError::platform(error ? error->message : "unknown error");
  g_clear_error(&error);
  return result;
}

struct ListDeleter {
  void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};
using ItemList = std::unique_ptr<GList, ListDeleter>;

struct TableDeleter {
  void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using Attributes = std::unique_ptr<GHashTable, TableDeleter>;

Attributes attributes(std::initializer_list<std::pair<const char*, const std::string*>> pairs) {
  Attributes table(g_hash_table_new_full(g_str_hash, g_str_equal, nullptr, g_free));
  for (const auto& [name, value] : pairs) g_hash_table_insert(table.get(), const_cast<char*>(name), g_strdup(value->c_str()));
  return table;
}

class SecretServiceStore final : public keyring::CredentialStore {
 public:
  SecretServiceStore() : cancellable_(g_cancellable_new()) {}
  ~SecretServiceStore() override {
    if (service_) g_object_unref(service_);
    g_object_unref(cancellable_);
  }

  CredentialResult<vault::SecretBytes> read(const std::string& target) override {
    GError* error = nullptr;
    SecretService* service = connect(&error);
    if (!service) return platform_error(error);
    // Locked items are listed too: only an empty answer means "no credential".
    ItemList items(secret_service_search_sync(service, credential_schema(), attributes({{"target", &target}}).get(),
                                              SECRET_SEARCH_ALL, cancellable_, &error));
    if (error) return platform_error(error);
    if (!items) return CredentialError::not_found();
    if (auto failure = unlock(service, items.get())) return *failure;
    for (GList* node = items.get(); node; node = node->next) {
      auto* item = SECRET_ITEM(node->data);
      if (!secret_item_load_secret_sync(item, cancellable_, &error)) return platform_error(error);
      SecretValue* value = secret_item_get_secret(item);
      if (!value) continue;
      gsize length = 0;
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(secret_value_get(value, &length));
      vault::SecretBytes blob(bytes, bytes + length);
      secret_value_unref(value);  // libsecret keeps secrets in wiped, non-swappable memory
      return blob;
    }
    return CredentialError::platform("the stored credential could not be read from the keyring");
  }

  CredentialResult<Done> write(const CredentialRecord& record) override {
    GError* error = nullptr;
    SecretService* service = connect(&error);
    if (!service) return platform_error(error);
    // The target name is the only key: items other tools stored under it with
    // other attributes are replaced too, so that a later read is unambiguous.
    // The caller writes only after a read found none or a blank one (unlocked),
    // so this clearing never prompts.
    secret_service_clear_sync(service, credential_schema(), attributes({{"target", &record.target}}).get(),
                              cancellable_, &error);
    if (error) return platform_error(error);
    SecretValue* value = secret_value_new(reinterpret_cast<const gchar*>(record.blob.data()),
                                          static_cast<gssize>(record.blob.size()), "application/octet-stream");
    const std::string label = record.user + "." + record.service;
    const gboolean ok = secret_service_store_sync(
        service, credential_schema(),
        attributes({{"target", &record.target}, {"service", &record.service}, {"user", &record.user}}).get(),
        SECRET_COLLECTION_DEFAULT, label.c_str(), value, cancellable_, &error);
    secret_value_unref(value);
    if (!ok || error) return platform_error(error);
    return Done{};
  }

  void cancel_pending() override { g_cancellable_cancel(cancellable_); }

 private:
  SecretService* connect(GError** error) {
    if (!service_) service_ = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, cancellable_, error);
    return service_;
  }

  // One unlock request for all locked items, so the user sees one prompt.
  std::optional<CredentialError> unlock(SecretService* service, GList* items) {
    GList* locked = nullptr;
    for (GList* node = items; node; node = node->next) {
      if (secret_item_get_locked(SECRET_ITEM(node->data))) locked = g_list_prepend(locked, node->data);
    }
    if (!locked) return std::nullopt;
    const guint wanted = g_list_length(locked);
    GError* error = nullptr;
    GList* done = nullptr;
    const gint count = secret_service_unlock_sync(service, locked, cancellable_, &done, &error);
    g_list_free(locked);
    g_list_free_full(done, g_object_unref);
    if (error) return platform_error(error);
    // Fewer unlocked than asked: the prompt was cancelled or the password refused.
    if (count < 0 || static_cast<guint>(count) < wanted) {
      return CredentialError::platform("the keyring that holds the credential is locked and was not unlocked");
    }
    return std::nullopt;
  }

  GCancellable* cancellable_;
  SecretService* service_ = nullptr;
};

}  // namespace

std::unique_ptr<keyring::CredentialStore> make_credential_store() { return std::make_unique<SecretServiceStore>(); }

}  // namespace rvb::platform
