/*
 * Answers the password command by checking its name and JSON argument, then wrapping the outcome
 * of get_or_create_stronghold_password as JSON.
 */
#include "keyring/host_command.h"

#include "keyring/password_command.h"

namespace keyring {

std::optional<rvb::Result<nlohmann::json>> answer_host_command(CredentialStore& store, std::string_view command,
                                                               const nlohmann::json& args) {
  if (command != kPasswordCommand) return std::nullopt;
  // The request channel checks arguments first; this guards direct callers.
  const auto it = args.is_object() ? args.find("generatedPassword") : args.end();
  // When args is not an object, the iterator equals end(), so it fails like a missing key.
  if (it == args.end() || !it->is_string()) {
    return rvb::Result<nlohmann::json>(
        rvb::fail("invalid args `generatedPassword` for command `get_or_create_stronghold_password`"));
  }
  auto password = get_or_create_stronghold_password(store, it->get_ref<const std::string&>());
  if (!password) return rvb::Result<nlohmann::json>(rvb::fail(password.error()));
  nlohmann::json answer = password.value();
  // The JSON answer holds its own copy, so this one is wiped.
  vault::wipe(password.value());
  return rvb::Result<nlohmann::json>(std::move(answer));
}

}  // namespace keyring
