// Serving index.html (lookup, decompression, policy, nonces) against a bare
// Brotli decode of the same table entry.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "assets/app_catalog.h"

namespace {

const rvb::assets::Catalog& catalog() { return rvb::assets::app_catalog(); }

void BM_ServeIndexHtml(benchmark::State& state) {
  for (auto _ : state) {
    auto asset = catalog().lookup("/index.html");
    benchmark::DoNotOptimize(asset);
  }
}

void BM_BrotliDecodeIndexHtml(benchmark::State& state) {
  const auto* file = catalog().find("/index.html");
  for (auto _ : state) {
    auto bytes = rvb::assets::Catalog::decompress(*file);
    benchmark::DoNotOptimize(bytes);
  }
}

// Not a timing: the embedded UI's compressed size, printed once for the report.
void BM_EmbeddedSize(benchmark::State& state) {
  std::size_t compressed = 0, original = 0;
  for (const auto& f : catalog().table().files) {
    compressed += f.compressed_size;
    original += f.size;
  }
  for (auto _ : state) benchmark::DoNotOptimize(compressed);
  state.counters["compressed_bytes"] = static_cast<double>(compressed);
  state.counters["original_bytes"] = static_cast<double>(original);
  state.counters["files"] = static_cast<double>(catalog().table().files.size());
}
BENCHMARK(BM_EmbeddedSize)->Iterations(1);

}  // namespace

// RVB_BENCH_ITERATIONS fixes the iteration count of the two timings, so that an
// instruction count taken under callgrind can be divided into a cost per call.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const char* fixed = std::getenv("RVB_BENCH_ITERATIONS");
  using Timing = std::pair<const char*, void (*)(benchmark::State&)>;
  for (auto [name, fn] : {Timing{"BM_ServeIndexHtml", &BM_ServeIndexHtml},
                          Timing{"BM_BrotliDecodeIndexHtml", &BM_BrotliDecodeIndexHtml}}) {
    auto* bench = benchmark::RegisterBenchmark(name, fn);
    if (fixed) bench->Iterations(std::strtoll(fixed, nullptr, 10));
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
