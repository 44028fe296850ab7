/*
 * Turns a CredentialError into the text users see; its kind selects the sentence and which of
 * detail, attribute and limit go into it.
 */
#include "keyring/credential_store.h"

namespace keyring {

std::string CredentialError::description() const {
  switch (kind) {
    case Kind::platform_failure:
      return "Platform secure storage failure: " + detail;
    case Kind::no_storage_access:
      return "Couldn't access platform secure storage: " + detail;
    case Kind::no_entry:
      return "No matching entry found in secure storage";
    case Kind::bad_encoding:
      return "Data is not UTF-8 encoded";
    case Kind::too_long:
      return "Attribute '" + attribute + "' is longer than platform limit of " + std::to_string(limit) + " chars";
    case Kind::invalid:
      return "Attribute " + attribute + " is invalid: " + detail;
  }
  // Reached only when kind holds none of the enumerators, since every case returns.
  return detail;
}

}  // namespace keyring
