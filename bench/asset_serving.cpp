// Serving index.html (lookup, decompression, policy, nonces) against a bare
// Brotli decode of the same table entry.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "assets/app_catalog.h"

namespace {

const rvb::assets::Catalog& catalog() { return rvb::assets::app_catalog(); }

void BM_ServeIndexHtml(benchmark::State& state) {
  for (auto _ : state) {
    auto asset = catalog().lookup("/index.html");
    benchmark::DoNotOptimize(asset);
  }
}
BENCHMARK(BM_ServeIndexHtml);

void BM_BrotliDecodeIndexHtml(benchmark::State& state) {
  const auto* file = catalog().find("/index.html");
  for (auto _ : state) {
    auto bytes = rvb::assets::Catalog::decompress(*file);
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_BrotliDecodeIndexHtml);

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

BENCHMARK_MAIN();
