// The writer and checker of the vault crash test (scripts/crash-test).
//   vault_crash_writer write <folder>  opens the vault in <folder> as the host
//       does (salt, Argon2id key), prints "ready <generation>", then saves
//       generation after generation forever, printing "saved <n>" after each
//       save returns. The test kills it at a random moment.
//   vault_crash_writer check <folder>  opens the vault with a new service and
//       prints "generation <n> temporaries <removed>", or fails (exit 1) when
//       the vault does not open or its records disagree with each other.
// Every generation n stores the records "generation" = n and "payload" = a
// text derived from n whose length changes with n, so a torn or mixed file
// cannot pass for a whole one.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "keyring/vault_setup.h"
#include "vault/atomic_file.h"

namespace {

namespace fs = std::filesystem;

const std::string kPassword = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
const std::string kClient = "ravelbloom-auth";

std::string payload_of(unsigned long n) {
  std::string text;
  for (unsigned long i = 0; i < 50 + (n * 7919) % 3000; ++i) text.push_back(static_cast<char>('a' + (n + i) % 26));
  return text;
}

vault::Bytes bytes_of(const std::string& text) { return vault::Bytes(text.begin(), text.end()); }

struct Opened {
  std::shared_ptr<vault::VaultService> service;
  std::string path;
  unsigned long generation = 0;
  std::size_t temporaries = 0;
};

// Opens as the host's start-up and first document do; exits 1 on any failure.
Opened open_vault(const fs::path& folder) {
  Opened o;
  const keyring::DataFolders folders{folder / "local", folder / "roaming"};
  o.path = (folders.roaming / keyring::kVaultFileName).string();
  // Counted before the start-up step removes them.
  for (const auto& entry : fs::directory_iterator(folders.roaming, std::filesystem::directory_options::skip_permission_denied)) {
    if (entry.path().filename().string().starts_with(".ravelbloom-auth.stronghold.tmp-")) ++o.temporaries;
  }
  auto service = keyring::install_vault(folders);
  if (!service) std::printf("install failed: %s\n", service.error().c_str()), std::exit(1);
  o.service = service.value();
  if (auto r = o.service->open(o.path, kPassword); !r) std::printf("open failed: %s\n", r.error().c_str()), std::exit(1);
  if (!o.service->load_client(o.path, kClient)) {
    if (fs::exists(o.path)) std::printf("the vault has lost its client\n"), std::exit(1);
    (void)o.service->create_client(o.path, kClient);
    return o;
  }
  auto generation = o.service->get_record(o.path, kClient, "generation");
  auto payload = o.service->get_record(o.path, kClient, "payload");
  if (!generation || !payload || !generation.value() || !payload.value()) {
    std::printf("records missing\n");
    std::exit(1);
  }
  o.generation = std::stoul(std::string(generation.value()->begin(), generation.value()->end()));
  if (*payload.value() != bytes_of(payload_of(o.generation))) {
    std::printf("payload of generation %lu is not its own\n", o.generation);
    std::exit(1);
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s write|check <folder>\n", argv[0]);
    return 2;
  }
  const std::string mode = argv[1];
  const fs::path folder = argv[2];
  fs::create_directories(folder / "roaming");
  Opened o = open_vault(folder);
  if (mode == "check") {
    std::printf("generation %lu temporaries %zu\n", o.generation, o.temporaries);
    return 0;
  }
  std::printf("ready %lu\n", o.generation);
  std::fflush(stdout);
  for (unsigned long n = o.generation + 1;; ++n) {
    const std::string number = std::to_string(n);
    if (!o.service->save_record(o.path, kClient, "generation", bytes_of(number)) ||
        !o.service->save_record(o.path, kClient, "payload", bytes_of(payload_of(n))) || !o.service->save(o.path)) {
      std::printf("save failed\n");
      return 1;
    }
    std::printf("saved %lu\n", n);
    std::fflush(stdout);
  }
}
