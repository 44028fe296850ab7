#pragma once
// The host's own command as the application's command handler answers it:
// `get_or_create_stronghold_password` with the JSON argument `generatedPassword`.

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/result.h"
#include "keyring/credential_store.h"

namespace keyring {

inline constexpr std::string_view kPasswordCommand = "get_or_create_stronghold_password";

// The command's answer (the password as a JSON string, or its failure
// message); nullopt for any other command name.
std::optional<rvb::Result<nlohmann::json>> answer_host_command(CredentialStore& store, std::string_view command,
                                                               const nlohmann::json& args);

}  // namespace keyring
