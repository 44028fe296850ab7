"""Idle cost: the host signed in on its dashboard against the bare WebKitGTK
window (rvb_minimal_webview), both left alone for the same minute in the same
X server, so the machine's load falls on both alike. Prints the CPU time of
each one's UI and web processes over the minute, their ratio, and the
stand-in's requests per path during the minute against what the polls'
intervals call for.

Run inside scripts/with-keyring and xvfb-run, with the stand-in listening at
HOST_API (scripts/bench does all three):

    python3 bench/idle_bench.py <host binary> <minimal binary> [seconds]
"""

import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
from collections import Counter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from cold_start import copy_home, load_average, signed_in_home  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from stand_in import sim_control  # noqa: E402
from test_host import descendants  # noqa: E402

TICK_SECONDS = 1.0 / os.sysconf("SC_CLK_TCK")
# Start-up work (first fetches, the screen's chunk, the texts) is over by then.
SETTLE_SECONDS = 10

# What an idle signed-in dashboard asks for, by path: (period in seconds,
# requests each time). Polls of one period fall due together (the shared tick),
# so a period longer than the window brings either none or all of its requests.
POLLS = {
    "/me/dashboard": [(30, 1)],
    # The session check every 30 s, and the keep-alive every 60 s.
    "/me/profile": [(30, 1), (60, 1)],
    # The unread notifications preview.
    "/me/notifications": [(30, 1)],
    # The open payments.
    "/payments/me": [(30, 1)],
    "/me/withdrawals/eligibility": [(30, 1)],
    "/public/maintenance": [(30, 1)],
    # Every 120 s: the shell's screen texts, the dashboard's (two slices of
    # keys) and the update settings.
    "/public/cms": [(120, 4)],
}


def comm(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except OSError:
        return ""


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * TICK_SECONDS


class Window:
    """A program started with the page probe on, its output drained in the background."""

    def __init__(self, binary, marker, home_template=None):
        self.home = tempfile.mkdtemp(prefix="rvb-idle-bench-")
        if home_template:
            copy_home(home_template, self.home)
        env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_") or k == "XDG_RUNTIME_DIR"}
        env.update(HOME=self.home, RVB_REPORT_FIRST_PAINT="1")
        self.ready = threading.Event()
        self.process = subprocess.Popen([binary], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        threading.Thread(target=self._drain, args=(marker,), daemon=True).start()

    def _drain(self, marker):
        for line in self.process.stdout:
            if marker in line:
                self.ready.set()

    def processes(self):
        """The UI process and its web process; the network process is reported apart."""
        children = {comm(pid): pid for pid in descendants(self.process.pid)}
        web = next((pid for name, pid in children.items() if name.startswith("WebKitWebProces")), None)
        network = next((pid for name, pid in children.items() if name.startswith("WebKitNetworkP")), None)
        if web is None:
            raise RuntimeError("no web process found")
        return {"ui": self.process.pid, "web": web, "network": network}

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.home, ignore_errors=True)


def thread_ms(pid):
    """CPU time of each thread (ms), from the scheduler's own counters."""
    times = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                used = int(f.read().split()[0]) / 1e6
            times[f"{comm_of_task(pid, task)}:{task}"] = used
        except OSError:
            pass
    return times


def comm_of_task(pid, task):
    try:
        with open(f"/proc/{pid}/task/{task}/comm") as f:
            return f.read().strip()
    except OSError:
        return "?"


def trace(pids, seconds):
    """Profiling aid (RVB_IDLE_BENCH_TRACE=1): each second's CPU of the processes, and the busiest threads."""
    watched = [(f"{name} {kind}", pid) for name, procs in pids.items() for kind, pid in procs.items() if pid]
    start = {label: thread_ms(pid) for label, pid in watched}
    last = {label: sum(t.values()) for label, t in start.items()}
    for second in range(seconds):
        time.sleep(1)
        row = []
        for label, pid in watched:
            now = sum(thread_ms(pid).values())
            row.append(f"{label} {now - last[label]:5.1f}")
            last[label] = now
        print(f"    {second + 1:3d} s: " + ", ".join(row) + " ms")
    for label, pid in watched:
        end = thread_ms(pid)
        busiest = sorted(((end[t] - start[label].get(t, 0.0), t) for t in end), reverse=True)[:6]
        print(f"    {label} threads: " + ", ".join(f"{t} {ms:.0f} ms" for ms, t in busiest))


def expected_range(polls, seconds):
    low = sum((seconds // period) * each for period, each in polls)
    high = sum(-(-seconds // period) * each for period, each in polls)
    return int(low), int(high)


def main():
    host, minimal = sys.argv[1], sys.argv[2]
    seconds = int(sys.argv[3]) if len(sys.argv) > 3 else 60
    home = signed_in_home(host)
    windows = {}
    try:
        windows["product"] = Window(host, "rvb-dashboard-data ", home_template=home)
        windows["floor"] = Window(minimal, "rvb-first-paint ")
        for name, window in windows.items():
            if not window.ready.wait(90):
                raise RuntimeError(f"the {name} window never became ready")
        time.sleep(SETTLE_SECONDS)
        pids = {name: window.processes() for name, window in windows.items()}
        sim_control("DELETE", "/requests")
        before = {name: {k: cpu_seconds(p) for k, p in procs.items() if p} for name, procs in pids.items()}
        if os.environ.get("RVB_IDLE_BENCH_TRACE"):
            trace(pids, seconds)
        else:
            time.sleep(seconds)
        after = {name: {k: cpu_seconds(p) for k, p in procs.items() if p} for name, procs in pids.items()}
        log = sim_control("GET", "/requests")["items"]
    finally:
        for window in windows.values():
            window.close()
        shutil.rmtree(home, ignore_errors=True)

    used = {name: {k: after[name][k] - before[name][k] for k in after[name]} for name in after}
    total = {name: used[name]["ui"] + used[name]["web"] for name in used}
    print(f"idle for {seconds} s, signed-in dashboard against the bare window, side by side (load {load_average()}):")
    for name in ("product", "floor"):
        u = used[name]
        network = f", network process {u['network']:.2f} s" if "network" in u else ""
        print(f"  {name:7} UI process {u['ui']:.2f} s + web process {u['web']:.2f} s = {total[name]:.2f} s CPU{network}")
    ratio = total["product"] / max(total["floor"], TICK_SECONDS)
    print(f"  CPU ratio {ratio:.2f} (target <= 2)")
    counts = Counter(entry["path"] for entry in log)
    print(f"  requests to the stand-in during the {seconds} s, by path (expected from the polls' intervals):")
    mismatched = False
    for path in sorted(set(counts) | set(POLLS)):
        low, high = expected_range(POLLS.get(path, []), seconds)
        ok = low <= counts[path] <= high
        mismatched |= not ok
        want = f"{low}" if low == high else f"{low} or {high}"
        print(f"    {path}: {counts[path]} (expected {want}){'' if ok else '  <- differs'}")
    if mismatched:
        print("  request counts differ from the polls' intervals")


if __name__ == "__main__":
    main()
