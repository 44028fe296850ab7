#pragma once
// Benchmark-only page probe (RVB_REPORT_FIRST_PAINT=1), shared with the
// minimal program the cold-start benchmark compares the host against: it
// prints the wall-clock times (ms since the epoch) of the first paint and of
// the start of the document's navigation.

namespace rvb::bench {

inline constexpr const char* kFirstPaintProbe =
    "new PerformanceObserver((list) => {\n"
    "  for (const e of list.getEntries()) {\n"
    "    if (e.name === 'first-contentful-paint') console.log('rvb-first-paint ' + (performance.timeOrigin + e.startTime) + ' navigation ' + performance.timeOrigin);\n"
    "  }\n"
    "}).observe({ type: 'paint', buffered: true });\n";

}  // namespace rvb::bench
