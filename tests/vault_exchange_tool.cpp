// Writes or reads one client of a vault in a pair of data folders, with the
// host's own setup (salt file, key function, vault file). Built for Linux and
// for Windows, so that a vault written by one can be read by the other.
//
//   vault_exchange write <local folder> <roaming folder> <client> <key>=<hex>...
//   vault_exchange read  <local folder> <roaming folder> <client> <key>...
//
// The password is stdin's bytes (one trailing newline dropped), so that a
// UTF-8 password reaches both builds unchanged. `read` prints "<key>=<hex>" or
// "<key> absent" per key; any failure is printed on stderr with status 1.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "keyring/vault_setup.h"
#include "vault/vault_service.h"

namespace {

int fail(const std::string& message) {
  std::cerr << "vault_exchange: " << message << "\n";
  return 1;
}

std::string read_password() {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
#endif
  std::string password;
  char buffer[256];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) password.append(buffer, n);
  if (!password.empty() && password.back() == '\n') password.pop_back();
  return password;
}

bool from_hex(const std::string& hex, vault::Bytes& out) {
  if (hex.size() % 2) return false;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    try {
      std::size_t used = 0;
      const int byte = std::stoi(hex.substr(i, 2), &used, 16);
      if (used != 2) return false;
      out.push_back(static_cast<std::uint8_t>(byte));
    } catch (const std::exception&) {
      return false;
    }
  }
  return true;
}

std::string to_hex(const vault::Bytes& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (auto b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return fail("usage: vault_exchange write|read <local> <roaming> <client> <entries...>");
  const std::string mode = argv[1];
  const keyring::DataFolders folders{.local = argv[2], .roaming = argv[3]};
  const std::string client = argv[4];
  const std::vector<std::string> items(argv + 5, argv + argc);
  if (mode != "write" && mode != "read") return fail("unknown mode " + mode);

  auto service = keyring::install_vault(folders);
  if (!service) return fail(service.error());
  auto& vaults = *service.value();
  const std::string path = (folders.roaming / keyring::kVaultFileName).string();
  if (auto opened = vaults.open(path, read_password()); !opened) return fail(opened.error());

  if (mode == "write") {
    if (auto created = vaults.create_client(path, client); !created) return fail(created.error());
    for (const auto& item : items) {
      const auto eq = item.find('=');
      vault::Bytes value;
      if (eq == std::string::npos || !from_hex(item.substr(eq + 1), value)) return fail("not <key>=<hex>: " + item);
      if (auto saved = vaults.save_record(path, client, item.substr(0, eq), value); !saved) return fail(saved.error());
    }
    if (auto saved = vaults.save(path); !saved) return fail(saved.error());
    return 0;
  }
  if (auto loaded = vaults.load_client(path, client); !loaded) return fail(loaded.error());
  for (const auto& key : items) {
    const auto record = vaults.get_record(path, client, key);
    if (!record) return fail(record.error());
    if (record.value()) {
      std::cout << key << "=" << to_hex(*record.value()) << "\n";
    } else {
      std::cout << key << " absent\n";
    }
  }
  return 0;
}
