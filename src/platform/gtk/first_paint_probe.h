#pragma once
// Benchmark-only page probe (RVB_REPORT_FIRST_PAINT=1), shared with the
// minimal program the cold-start benchmark compares the host against: it
// prints the wall-clock times (ms since the epoch) of the first paint and of
// the start of the document's navigation, and of the moments the sign-in form
// and the signed-in dashboard become usable.

namespace rvb::bench {

inline constexpr const char* kFirstPaintProbe =
    "new PerformanceObserver((list) => {\n"
    "  for (const e of list.getEntries()) {\n"
    "    if (e.name === 'first-contentful-paint') console.log('rvb-first-paint ' + (performance.timeOrigin + e.startTime) + ' navigation ' + performance.timeOrigin);\n"
    "  }\n"
    "}).observe({ type: 'paint', buffered: true });\n"
    // When the page is usable, as seen on the next frame: the sign-in form
    // taking input (an enabled password field on /login) and the dashboard
    // showing the service's data (no longer busy).
    "(() => {\n"
    "  const seen = new Set();\n"
    "  const report = (name) => { seen.add(name); requestAnimationFrame(() => console.log('rvb-' + name + ' ' + (performance.timeOrigin + performance.now()))); };\n"
    "  const check = () => {\n"
    "    const password = document.querySelector('input[type=password]');\n"
    "    if (!seen.has('sign-in-usable') && location.pathname === '/login' && password && !password.disabled) report('sign-in-usable');\n"
    "    if (!seen.has('dashboard-data') && document.querySelector('.dash[aria-busy=false]')) report('dashboard-data');\n"
    "  };\n"
    "  new MutationObserver(check).observe(document, { childList: true, subtree: true, attributes: true, attributeFilter: ['aria-busy', 'disabled'] });\n"
    "})();\n";

}  // namespace rvb::bench
