// Opening the vault for a document (Argon2id key derivation, reading and
// decrypting a vault file holding the two session tokens, loading the client
// and reading both tokens) against the key derivation alone: the first
// document of a process, and a later one, which reuses the key derived for the
// first. Prints the ratios of the medians measured in this one run.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "keyring/vault_key.h"
#include "keyring/vault_setup.h"

namespace {

namespace fs = std::filesystem;

const std::string kPassword = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
const std::string kClient = "ravelbloom_desktop";

struct Fixture {
  fs::path dir = fs::temp_directory_path() / ("vault-bench-" + std::to_string(::getpid()));
  fs::path salt = dir / "local" / "stronghold-salt.txt";
  std::string vault_path = (dir / "roaming" / "ravelbloom-auth.stronghold").string();

  Fixture() {
    auto service = keyring::install_vault({dir / "local", dir / "roaming"}).value();
    if (!service->open(vault_path, kPassword).ok() || !service->create_client(vault_path, kClient).ok()) std::abort();
    // A signed access token and an opaque refresh token of typical sizes.
    const vault::Bytes access(820, 'a'), refresh(64, 'r');
    if (!service->save_record(vault_path, kClient, "ravelbloom_desktop_access_token", access).ok() ||
        !service->save_record(vault_path, kClient, "ravelbloom_desktop_refresh_token", refresh).ok() ||
        !service->save(vault_path).ok()) {
      std::abort();
    }
  }
  ~Fixture() { fs::remove_all(dir); }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// What every open did before keys were remembered: read the salt, derive.
void BM_KeyDerivation(benchmark::State& state) {
  for (auto _ : state) {
    auto salt = keyring::read_or_create_salt(fixture().salt);
    auto key = salt ? keyring::argon2id(keyring::kVaultKeyParams, vault::as_bytes(kPassword), salt.value())
                    : rvb::Result<vault::SecretBytes>(rvb::fail(salt.error()));
    if (!key.ok()) state.SkipWithError("derivation failed");
    benchmark::DoNotOptimize(key.value().data());
  }
}

std::shared_ptr<vault::VaultService> new_service() {
  return keyring::install_vault({fixture().dir / "local", fixture().dir / "roaming"}).value();
}

bool open_for_document(vault::VaultService& service) {
  const std::string& path = fixture().vault_path;
  return service.open(path, kPassword).ok() && service.load_client(path, kClient).ok() &&
         service.get_record(path, kClient, "ravelbloom_desktop_access_token").value().has_value() &&
         service.get_record(path, kClient, "ravelbloom_desktop_refresh_token").value().has_value();
}

// The first document of a process: a new service, which has derived no key yet.
void BM_OpenVaultForDocument(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto service = new_service();
    state.ResumeTiming();
    if (!open_for_document(*service)) state.SkipWithError("open failed");
  }
}

// Every later document of the process.
void BM_OpenVaultAgain(benchmark::State& state) {
  auto service = new_service();
  if (!open_for_document(*service)) state.SkipWithError("open failed");
  for (auto _ : state) {
    if (!open_for_document(*service)) state.SkipWithError("open failed");
  }
}

// Medians over repetitions, so that a busy machine skews both sides alike.
BENCHMARK(BM_KeyDerivation)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenVaultForDocument)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenVaultAgain)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

class MedianCollector : public benchmark::ConsoleReporter {
 public:
  MedianCollector() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.aggregate_name != "median") continue;
      medians[run.run_name.function_name] = run.GetAdjustedRealTime();
      cpu_medians[run.run_name.function_name] = run.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // In the benchmark's unit (ms). CPU time is the steadier figure on a
  // shared machine: both steps are single-threaded.
  std::map<std::string, double> medians, cpu_medians;
};

}  // namespace

int main(int argc, char** argv) {
  // Repetitions interleaved at random by default, so a burst of load elsewhere
  // on the machine falls on both timings alike; a flag on the command line
  // (later in argv) still decides.
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  MedianCollector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double derive = reporter.medians["BM_KeyDerivation"];
  const double open = reporter.medians["BM_OpenVaultForDocument"];
  const double derive_cpu = reporter.cpu_medians["BM_KeyDerivation"];
  const double open_cpu = reporter.cpu_medians["BM_OpenVaultForDocument"];
  const double again_cpu = reporter.cpu_medians["BM_OpenVaultAgain"];
  if (derive > 0 && open > 0 && derive_cpu > 0) {
    std::printf("wall: key derivation %.1f ms, vault open for a document %.1f ms, ratio %.3f (target <= 1.25)\n",
                derive, open, open / derive);
    std::printf("cpu:  key derivation %.1f ms, vault open for a document %.1f ms, ratio %.3f (target <= 1.25); "
                "for a later document %.2f ms, ratio %.3f\n",
                derive_cpu, open_cpu, open_cpu / derive_cpu, again_cpu, again_cpu / derive_cpu);
  }
  return 0;
}
