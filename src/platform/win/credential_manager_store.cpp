// The Windows credential store: one generic credential in the Credential
// Manager, read and written by its target name. The password command checks
// the store's limits itself before writing (Windows versions differ in what
// they enforce, and Wine enforces none).

#include <windows.h>
#include <wincred.h>

#include <memory>

#include "keyring/password_command.h"
#include "platform/credential_store.h"
#include "platform/win/wide_text.h"

namespace rvb::platform {
namespace {

using keyring::CredentialError;

CredentialError os_error(DWORD code) {
  if (code == ERROR_NOT_FOUND) return CredentialError::not_found();
  if (code == ERROR_NO_SUCH_LOGON_SESSION) return CredentialError::no_access(win::windows_error_text(code));
  return CredentialError::platform(win::windows_error_text(code));
}

struct CredentialDeleter {
  void operator()(CREDENTIALW* credential) const {
    // The blob is the password: cleared before Windows releases it.
    if (credential->CredentialBlob) SecureZeroMemory(credential->CredentialBlob, credential->CredentialBlobSize);
    CredFree(credential);
  }
};

class CredentialManagerStore final : public keyring::CredentialStore {
 public:
  keyring::CredentialResult<vault::SecretBytes> read(const std::string& target) override {
    const std::wstring name = win::widen(target);
    CREDENTIALW* raw = nullptr;
    if (!CredReadW(name.c_str(), CRED_TYPE_GENERIC, 0, &raw)) return os_error(GetLastError());
    std::unique_ptr<CREDENTIALW, CredentialDeleter> credential(raw);
    const std::uint8_t* blob = credential->CredentialBlob;
    return vault::SecretBytes(blob, blob + credential->CredentialBlobSize);
  }

  keyring::CredentialResult<keyring::Done> write(const keyring::CredentialRecord& record) override {
    std::wstring target = win::widen(record.target);
    std::wstring user = win::widen(record.user);
    std::wstring alias = win::widen(record.target_alias);
    std::wstring comment = win::widen(record.comment);
    CREDENTIALW credential{};
    credential.Flags = 0;
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = target.data();
    credential.Comment = comment.data();
    credential.CredentialBlobSize = static_cast<DWORD>(record.blob.size());
    credential.CredentialBlob = const_cast<std::uint8_t*>(record.blob.data());  // only read by CredWriteW
    credential.Persist = CRED_PERSIST_ENTERPRISE;
    credential.AttributeCount = 0;
    credential.Attributes = nullptr;
    credential.TargetAlias = alias.data();
    credential.UserName = user.data();
    if (!CredWriteW(&credential, 0)) return os_error(GetLastError());
    return keyring::Done{};
  }
};

}  // namespace

std::unique_ptr<keyring::CredentialStore> make_credential_store() {
  return std::make_unique<CredentialManagerStore>();
}

}  // namespace rvb::platform
