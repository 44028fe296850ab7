// The Linux credential store: the freedesktop Secret Service through libsecret.
// The credential is an item of the default collection carrying the same
// target name as the Windows credential, and the same UTF-16 blob.

#include <libsecret/secret.h>

#include "keyring/password_command.h"
#include "keyring/platform_store.h"

namespace keyring {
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

class SecretServiceStore final : public CredentialStore {
 public:
  CredentialResult<vault::SecretBytes> read(const std::string& target) override {
    GError* error = nullptr;
    SecretValue* value =
        secret_password_lookup_binary_sync(credential_schema(), nullptr, &error, "target", target.c_str(), nullptr);
    if (error) return platform_error(error);
    if (!value) return CredentialError::not_found();
    gsize length = 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(secret_value_get(value, &length));
    vault::SecretBytes blob(bytes, bytes + length);
    secret_value_unref(value);  // libsecret keeps secrets in wiped, non-swappable memory
    return blob;
  }

  CredentialResult<Done> write(const CredentialRecord& record) override {
    GError* error = nullptr;
    // The target name is the only key: items other tools stored under it with
    // other attributes are replaced too, so that a later read is unambiguous.
    secret_password_clear_sync(credential_schema(), nullptr, &error, "target", record.target.c_str(), nullptr);
    if (error) return platform_error(error);
    SecretValue* value = secret_value_new(reinterpret_cast<const gchar*>(record.blob.data()),
                                          static_cast<gssize>(record.blob.size()), "application/octet-stream");
    const std::string label = record.user + "." + record.service;
    const gboolean ok = secret_password_store_binary_sync(
        credential_schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value, nullptr, &error, "target",
        record.target.c_str(), "service", record.service.c_str(), "user", record.user.c_str(), nullptr);
    secret_value_unref(value);
    if (!ok || error) return platform_error(error);
    return Done{};
  }
};

}  // namespace

std::unique_ptr<CredentialStore> make_platform_credential_store() { return std::make_unique<SecretServiceStore>(); }

}  // namespace keyring
