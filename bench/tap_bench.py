"""Tapping in the real host against its floor, in WebKitGTK under Xvfb.

The product: the host in its automation mode, signed in against the service
stand-in, on the tap screen; also the same screen with its effects switched
off (a switch only the automation mode of test builds reads). The floor: the
bare WebKitGTK window of bench/ (rvb_minimal_webview) with a page holding only
a ring and a counter that each press updates. Each gets the same two loads,
driven through WebKitWebDriver: 200 real presses (pointer actions), then 20
presses a second for 10 s dispatched inside the page. Rounds alternate, so the
machine's load falls on all alike; the figures are medians over the rounds
and the targets are ratios to the floor. Each round also reads the resident
memory of the window's processes (UI, web, network) once signed in (the
floor: once its page is up) and after the tap round.

Then one round each, outside WebDriver, splits the web process's main thread
during the 20/s load into script, style, layout and paint from the engine's
own timeline (tap_breakdown.py).

Run inside scripts/with-keyring and xvfb-run, with the stand-in listening at
HOST_API (scripts/bench does all three):

    python3 bench/tap_bench.py <host binary> <minimal binary> [rounds]

Both windows make the same choice of drawing (src/platform/gtk/rendering_choice.h):
without compositing on software GL, unless RVB_SOFTWARE_RENDERING=0 keeps
the engine's compositing mode for comparison. Each window reports the way it
drew (RVB_REPORT_FIRST_PAINT=1); the benchmark prints what they reported.
"""

import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import types
import urllib.error

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

from webdriver import Session  # noqa: E402
from test_host import ORIGIN, descendants, host_env, web_process_of  # noqa: E402
from stand_in import sim_control  # noqa: E402
from test_update_notice import SIGN_IN  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tap_breakdown  # noqa: E402

EMAIL = "tap-bench@ravelbloom.example"
# The tap screen's effects switch (web/earning/tapEffects.ts), read only under WebDriver.
EFFECTS_SWITCH_KEY = "rvb-bench-tap-effects"
PASSWORD = "tap-bench-password-1"
TICK_SECONDS = 1.0 / os.sysconf("SC_CLK_TCK")

# Records, for each press, pointer-down → the counter's change → the next
# frame, and the time of every frame while recording. Same code on both pages.
INSTRUMENT = """
const [counterSelector] = arguments;
const state = { samples: [], pending: null, frames: [], recording: false };
window.__tapBench = state;
window.addEventListener('pointerdown', (event) => { state.pending = { start: event.timeStamp }; }, { capture: true });
new MutationObserver(() => {
  const sample = state.pending;
  if (!sample || sample.dom !== undefined) return;
  sample.dom = performance.now() - sample.start;
  requestAnimationFrame(() => { sample.frame = performance.now() - sample.start; state.samples.push(sample); });
}).observe(document.querySelector(counterSelector), { childList: true, characterData: true, subtree: true });
const loop = () => { if (state.recording) state.frames.push(performance.now()); requestAnimationFrame(loop); };
requestAnimationFrame(loop);
const box = document.querySelector('[data-testid="tap-button"]').getBoundingClientRect();
return [Math.round(box.left + box.width / 2), Math.round(box.top + box.height / 2)];
"""

# 20 presses a second for 10 s, timed inside the page so the rate is exact.
LOAD = """
const done = arguments[arguments.length - 1];
const state = window.__tapBench;
state.samples = [];
state.frames = [];
state.recording = true;
const button = document.querySelector('[data-testid="tap-button"]');
const box = button.getBoundingClientRect();
const init = { bubbles: true, cancelable: true, isPrimary: true, pointerType: 'mouse', pointerId: 1,
               clientX: box.left + box.width / 2, clientY: box.top + box.height / 2 };
let presses = 0;
const start = performance.now();
const timer = setInterval(() => {
  button.dispatchEvent(new PointerEvent('pointerdown', init));
  button.dispatchEvent(new PointerEvent('pointerup', init));
  presses += 1;
  if (presses < 200) return;
  clearInterval(timer);
  const seconds = (performance.now() - start) / 1000;
  setTimeout(() => { state.recording = false; done({ presses, seconds, samples: state.samples, frames: state.frames }); }, 1500);
}, 50);
"""

# The floor: the product's ring (an SVG track and arc) and counter, nothing else.
FLOOR_PAGE = """
document.head.innerHTML = '<style>' +
  'html,body{margin:0;height:100%;background:#0b1020;color:#e8eaf2;font-family:sans-serif}' +
  'body{display:flex;align-items:center;justify-content:center}' +
  'button{position:relative;width:320px;height:320px;border-radius:50%;border:1px solid #2a3150;background:#141a30;color:inherit;font:inherit;padding:0}' +
  'svg{position:absolute;inset:-6%;width:112%;height:112%;transform:rotate(-90deg);pointer-events:none}' +
  'circle{fill:none;stroke-width:3.5}.track{stroke:#2a3150}.arc{stroke:#8b7cf6;stroke-linecap:round}' +
  'span{font-size:2.2rem;font-weight:700;font-variant-numeric:tabular-nums}</style>';
document.body.innerHTML = '<button type="button" data-testid="tap-button"><svg viewBox="0 0 100 100">' +
  '<circle class="track" cx="50" cy="50" r="46"/><circle class="arc" cx="50" cy="50" r="46"/></svg>' +
  '<span data-testid="tap-remaining"></span></button>';
const length = 2 * Math.PI * 46;
const counter = document.querySelector('[data-testid="tap-remaining"]');
const arc = document.querySelector('.arc');
let remaining = 100000;
const show = () => {
  counter.textContent = remaining.toLocaleString();
  arc.setAttribute('stroke-dasharray', `${(length * remaining) / 100000} ${length}`);
};
show();
document.querySelector('button').addEventListener('pointerdown', (event) => {
  if (!event.isPrimary) return;
  remaining -= 1;
  show();
});
return true;
"""


def web_process(session):
    return web_process_of(session.driver.pid)


def cpu_seconds(pid):
    """All threads of the process, and its main (script) thread alone."""
    def ticks(path):
        with open(path) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) * TICK_SECONDS
    return ticks(f"/proc/{pid}/stat"), ticks(f"/proc/{pid}/task/{pid}/stat")


def resident_mb(session):
    """Resident memory of the window's program and every process under it (web, network), in MB."""
    programs = session._host_pids()
    total_kb = 0
    for pid in programs + [d for p in programs for d in descendants(p)]:
        try:
            with open(f"/proc/{pid}/status") as f:
                total_kb += next(int(line.split()[1]) for line in f if line.startswith("VmRSS:"))
        except (OSError, StopIteration):
            pass
    return total_kb / 1024


def real_presses(session, x, y, count=200):
    """Presses through the driver's pointer actions: real input events for the web view."""
    actions = [{"type": "pointerMove", "duration": 0, "x": x, "y": y, "origin": "viewport"}]
    for i in range(count):
        # Mostly quick presses, with a pause now and then so batches go out meanwhile.
        actions += [{"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0},
                    {"type": "pause", "duration": 900 if i % 20 == 19 else 60}]
    body = {"actions": [{"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": actions}]}
    session._call("POST", f"/session/{session.id}/actions", body, timeout=120)
    time.sleep(1.5)
    return session.execute("return window.__tapBench.samples;")


def measure(session):
    # The load runs 11.5 s of page time; a busy machine stretches it.
    session._call("POST", f"/session/{session.id}/timeouts", {"script": 180000})
    x, y = session.execute(INSTRUMENT, '[data-testid="tap-remaining"]')
    time.sleep(1.0)
    real = real_presses(session, x, y)
    pid = web_process(session)
    # Profiling aid: RVB_TAP_BENCH_PERF=<file> records the web process with perf during the load.
    perf = None
    if os.environ.get("RVB_TAP_BENCH_PERF"):
        perf = subprocess.Popen(["perf", "record", "-F", "499", "-g", "-p", str(pid), "-o", os.environ["RVB_TAP_BENCH_PERF"]],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    before = cpu_seconds(pid)
    load = session.execute_async(LOAD)
    after = cpu_seconds(pid)
    if perf:
        perf.send_signal(signal.SIGINT)
        perf.wait()
    frames = load["frames"]
    gaps = [b - a for a, b in zip(frames, frames[1:])]
    return {
        "real": real,
        "load": load["samples"],
        "presses": load["presses"],
        "seconds": load["seconds"] + 1.5,
        "frames": len(frames),
        "gaps_over_100": sum(1 for g in gaps if g > 100),
        "longest_gap": max(gaps, default=0.0),
        "cpu": after[0] - before[0],
        "script_cpu": after[1] - before[1],
        "memory_after": resident_mb(session),
    }


def sign_in(session):
    session.get(ORIGIN + "/login")
    session.wait_for("return document.querySelectorAll('input[type=password]').length > 0")
    session.execute(SIGN_IN, EMAIL, PASSWORD)
    session.wait_for("return !!document.querySelector('.dash[aria-busy=false]')", timeout=60)


def open_tap_screen(session):
    session.wait_for("const b = [...document.querySelectorAll('nav button')]"
                     ".find((n) => n.textContent.includes('Tap to Earn')); b?.click(); return !!b;", timeout=60)
    session.wait_for("const b = document.querySelector('[data-testid=tap-button]');"
                     "return !!b && !b.disabled && b.textContent.includes('TAP TO EARN');", timeout=60)


def product_round(binary, log_path, effects=True):
    home = tempfile.mkdtemp(prefix="rvb-tap-bench-")
    session = Session(binary, host_env(home, RVB_REPORT_FIRST_PAINT="1"), log_path)
    try:
        try:
            sign_in(session)
            memory = resident_mb(session)
            if not effects:
                session.execute("sessionStorage.setItem(arguments[0], 'off');", EFFECTS_SWITCH_KEY)
            open_tap_screen(session)
        except Exception:
            print("the tap screen did not become ready; the page shows:\n" + session.execute("return document.body.innerText;"))
            raise
        # Profiling aid: rules added to the page before measuring, such as
        # `.tap-button__face { visibility: hidden }`, to price one piece at a time.
        for rule in filter(None, os.environ.get("RVB_TAP_BENCH_RULES", "").split(";;")):
            session.execute("document.styleSheets[0].insertRule(arguments[0], document.styleSheets[0].cssRules.length);", rule)
        return dict(measure(session), memory_ready=memory)
    finally:
        session.close()
        shutil.rmtree(home, ignore_errors=True)


def floor_round(binary, log_path):
    session = Session(binary, dict(os.environ, RVB_REPORT_FIRST_PAINT="1"), log_path)
    try:
        session.wait_for("return document.readyState === 'complete'")
        session.execute(FLOOR_PAGE)
        memory = resident_mb(session)
        return dict(measure(session), memory_ready=memory)
    finally:
        session.close()


def percentile(values, p):
    ordered = sorted(values)
    if not ordered:
        return float("nan")
    return ordered[min(len(ordered) - 1, max(0, int(-(-p * len(ordered) // 100)) - 1))]


def figures(run):
    load = run["load"]
    return {
        "counter_p95": percentile([s["dom"] for s in load], 95),
        "frame_median": percentile([s["frame"] for s in load], 50),
        "frame_p95": percentile([s["frame"] for s in load], 95),
        "real_counter_p95": percentile([s["dom"] for s in run["real"]], 95),
        "real_frame_median": percentile([s["frame"] for s in run["real"]], 50),
        "real_frame_p95": percentile([s["frame"] for s in run["real"]], 95),
        "frames": run["frames"],
        "gaps_over_100": run["gaps_over_100"],
        "longest_gap": run["longest_gap"],
        "cpu": run["cpu"],
        "script_cpu": run["script_cpu"],
        "memory_ready": run["memory_ready"],
        "memory_after": run["memory_after"],
    }


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def show(name, f, load):
    print(f"  {name:10} load {load}: 200 real presses: pointer-down → counter p95 {f['real_counter_p95']:.1f} ms, "
          f"→ next frame median {f['real_frame_median']:.1f} / p95 {f['real_frame_p95']:.1f} ms")
    print(f"  {'':10} 20/s for 10 s: {f['frames']} frames, gaps over 100 ms {f['gaps_over_100']} "
          f"(longest {f['longest_gap']:.0f} ms), pointer-down → counter p95 {f['counter_p95']:.1f} ms, "
          f"→ next frame median {f['frame_median']:.1f} / p95 {f['frame_p95']:.1f} ms, "
          f"web process CPU {f['cpu']:.2f} s (script thread {f['script_cpu']:.2f} s), "
          f"resident {f['memory_ready']:.0f} MB → {f['memory_after']:.0f} MB")


RENDERING_MARKER = "rvb-rendering "


def reported_rendering(log_path):
    """The way a window said it draws, from its output, or None if it said nothing."""
    try:
        with open(log_path, errors="replace") as f:
            for line in f:
                if line.startswith(RENDERING_MARKER):
                    return line[len(RENDERING_MARKER):].strip()
    except OSError:
        pass
    return None


def rendering_summary(seen):
    """One line on how the windows drew, from what each reported over its rounds."""
    ways = set().union(*seen.values())
    if len(ways) == 1 and all(seen.values()):
        who = "the windows" if len(seen) > 1 else f"the {next(iter(seen))}"
        return f"{who} drew: {next(iter(ways))}"
    shown = "; ".join(f"{name} {', '.join(sorted(w)) or 'reported nothing'}" for name, w in seen.items())
    return f"the windows did not report the same way of drawing: {shown}"


def ratio(a, b):
    return a / b if b else float("inf")


def summary(med, rounds):
    p, fl = med["product"], med["floor"]
    print(f"tap at 20/s, medians of {rounds} rounds (product / floor):")
    print(f"  frames rendered {p['frames']:.0f} / {fl['frames']:.0f}: ratio {ratio(p['frames'], fl['frames']):.2f} (target >= 0.9)")
    print(f"  frame gaps over 100 ms {p['gaps_over_100']:.0f} / {fl['gaps_over_100']:.0f}, "
          f"longest {p['longest_gap']:.0f} / {fl['longest_gap']:.0f} ms (target: none over 100 ms)")
    print(f"  pointer-down → next frame p95 {p['frame_p95']:.1f} / {fl['frame_p95']:.1f} ms: "
          f"ratio {ratio(p['frame_p95'], fl['frame_p95']):.2f}, {p['frame_p95'] - fl['frame_p95']:+.1f} ms "
          f"(target <= 2, or within 1 ms)")
    print(f"  pointer-down → counter p95 {p['counter_p95']:.1f} / {fl['counter_p95']:.1f} ms (target < 16 ms)")
    print(f"  web process CPU {p['cpu']:.2f} / {fl['cpu']:.2f} s: ratio {ratio(p['cpu'], fl['cpu']):.2f} (target <= 3)")
    off = med.get("no effects")
    if off:
        print(f"  the product without its effects: web process CPU {off['cpu']:.2f} s, ratio {ratio(off['cpu'], fl['cpu']):.2f}; "
              f"the effects cost {p['cpu'] - off['cpu']:.2f} s; next frame p95 {off['frame_p95']:.1f} ms")
    print("resident memory of the window's processes (UI, web, network), medians (product / bare window):")
    for key, when in (("memory_ready", "signed in (the floor: its page up)"), ("memory_after", "after the tap round")):
        print(f"  {when}: {p[key]:.0f} / {fl[key]:.0f} MB: ratio {ratio(p[key], fl[key]):.2f} (target <= 1.3)")


def breakdown(host, minimal, only=()):
    """One timeline round each of the product, the product without effects, and the floor."""
    template = tempfile.mkdtemp(prefix="rvb-tap-bench-home-")
    session = Session(host, host_env(template))
    try:
        sign_in(session)
    finally:
        session.close()
    scripts = types.SimpleNamespace(INSTRUMENT=INSTRUMENT, LOAD=LOAD, FLOOR_PAGE=FLOOR_PAGE,
                                    EFFECTS_SWITCH_KEY=EFFECTS_SWITCH_KEY)
    splits = {}
    try:
        for name, run in (("product", lambda: tap_breakdown.product(host, template, scripts, web_process_of, host_env)),
                          ("no effects", lambda: tap_breakdown.product(host, template, scripts, web_process_of,
                                                                       host_env, effects=False)),
                          ("floor", lambda: tap_breakdown.floor(minimal, scripts, web_process_of))):
            if only and name not in only:
                continue
            load = load_average()
            try:
                splits[name] = run()
                print(f"  timeline round: {name}, load {load}: main-thread CPU {splits[name]['main_cpu'] / 1000:.2f} s "
                      f"while recording")
            except Exception as error:  # a round lost to a busy machine; the others still show
                print(f"  timeline round: {name}, load {load}: failed: {type(error).__name__}: {str(error)[:200]}")
    finally:
        shutil.rmtree(template, ignore_errors=True)
    if splits:
        tap_breakdown.show(splits)


ROUNDS = (("floor", "floor"), ("product", "product"), ("no effects", "product"))


def main():
    host, minimal = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    # Some of "floor", "product", "no effects" (comma-separated), when working on one side.
    only = set(filter(None, os.environ.get("RVB_TAP_BENCH_ONLY", "").split(",")))
    try:
        sim_control("POST", "/users", {"email": EMAIL, "password": PASSWORD, "verified": True})
    except urllib.error.HTTPError:
        pass  # already there from an earlier run against the same stand-in
    sim_control("POST", "/config", {"freeDailyHits": 100000})
    results = {name: [] for name, _ in ROUNDS}
    seen = {name: set() for name, _ in ROUNDS}
    print(f"tap benchmark, {rounds} rounds alternating the floor, the product and the product without its effects:")
    log = tempfile.NamedTemporaryFile(prefix="rvb-tap-bench-", suffix=".log", delete=False)
    log.close()
    for _ in range(rounds):
        for name, kind in ROUNDS:
            if only and name not in only:
                continue
            load = load_average()
            try:
                if kind == "floor":
                    run = floor_round(minimal, log.name)
                else:
                    run = product_round(host, log.name, effects=name == "product")
                f = figures(run)
            except Exception as error:  # a round lost to a busy machine; the others still count
                print(f"  {name:10} load {load}: round failed: {type(error).__name__}: {str(error)[:200]}")
                continue
            finally:
                way = reported_rendering(log.name)
                if way:
                    seen[name].add(way)
            results[name].append(f)
            show(name, f, load)
    os.unlink(log.name)
    print(f"  drawing: {rendering_summary({k: v for k, v in seen.items() if not only or k in only})}")
    if not results["product"] or not results["floor"]:
        if not only:
            print("tap at 20/s: no ratio, a side has no completed round")
            sys.exit(1)
    else:
        med = {name: {key: statistics.median(r[key] for r in runs) for key in runs[0]} for name, runs in results.items() if runs}
        summary(med, rounds)
    if os.environ.get("RVB_TAP_BENCH_BREAKDOWN", "1") != "0":
        breakdown(host, minimal, only)


if __name__ == "__main__":
    main()
