"""Idle cost: the host signed in on its dashboard against two floors, each
left alone in the same X server, so the machine's load falls on all alike:

- the bare WebKitGTK window (rvb_minimal_webview), which does nothing;
- the same window showing a bare page of the stand-in's (bench/pages/
  idle-floor.html) that makes the requests the signed-in shell makes, at the
  same instants, and reads their answers.

The shell's polls repeat every 120 s (periods of 30, 60 and 120 s on one
tick), so the requests of a first minute (window 1, beside the bare window)
are what the shell makes again 120 s later (window 2): the same-requests
floor replays them then, beside the shell and the bare window. Prints the CPU
time of each one's UI and web processes per window, the ratios, and the
stand-in's requests per path against what the polls' intervals call for.

Run inside scripts/with-keyring and xvfb-run, with the stand-in listening at
HOST_API and serving bench/pages (scripts/bench does all three):

    python3 bench/idle_bench.py <host binary> <minimal binary> [seconds]
"""

import json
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
from datetime import datetime  # noqa: E402
import urllib.parse  # noqa: E402
import urllib.request  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from stand_in import SIM, sim_control  # noqa: E402
from signed_in import DEMO_EMAIL, DEMO_PASSWORD  # noqa: E402
from test_host import descendants  # noqa: E402

TICK_SECONDS = 1.0 / os.sysconf("SC_CLK_TCK")
# Start-up work (first fetches, the screen's chunk, the texts) is over by then.
SETTLE_SECONDS = 10
# The shell's polls come round again after this long (the longest period; the others divide it).
POLL_CYCLE_SECONDS = 120
# The same-requests floor marks its requests with this query parameter.
FLOOR_MARK = "rvb-bench-floor=1"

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




class Window:
    """A program started with the page probe on, its output drained in the background."""

    def __init__(self, binary, marker, home_template=None, args=()):
        self.home = tempfile.mkdtemp(prefix="rvb-idle-bench-")
        if home_template:
            copy_home(home_template, self.home)
        env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_") or k == "XDG_RUNTIME_DIR"}
        env.update(HOME=self.home, RVB_REPORT_FIRST_PAINT="1")
        self.ready = threading.Event()
        self.replayed = []
        self.process = subprocess.Popen([binary, *args], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        text=True)
        threading.Thread(target=self._drain, args=(marker,), daemon=True).start()

    def _drain(self, marker):
        for line in self.process.stdout:
            if marker in line:
                self.ready.set()
            if "rvb-replayed " in line:
                # "rvb-replayed <n> <status> <method> <path>"
                self.replayed.append(line.split("rvb-replayed ", 1)[1].split()[1:])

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


def epoch_ms(iso):
    return datetime.fromisoformat(iso.replace("Z", "+00:00")).timestamp() * 1000


def access_token(email, password):
    """A session of the floor's own for the shell's account, through the service's sign-in."""
    request = urllib.request.Request(f"{SIM}/api/auth/login", method="POST",
                                     data=json.dumps({"email": email, "password": password}).encode(),
                                     headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=10) as response:
        return json.loads(response.read())["accessToken"]


def floor_url(log, token, shift_ms):
    """The same-requests floor's page, planned to make the logged requests `shift_ms` later."""
    requests = [{"at": epoch_ms(e["at"]) + shift_ms, "method": e["method"], "path": e["path"],
                 "query": e.get("query", "")} for e in log]
    plan = urllib.parse.quote(json.dumps({"token": token, "requests": requests}))
    return f"{SIM}/idle-floor.html#{plan}"


def cpu_of(pids):
    """Each process's threads' CPU so far, from the scheduler's nanosecond counters: an idle minute
    costs a few clock ticks, too few for the 10 ms ticks of /proc/<pid>/stat to tell apart."""
    return {name: {k: thread_ms(p) for k, p in procs.items() if p} for name, procs in pids.items()}


def used_between(before, after):
    """Seconds of CPU per process between two readings (a thread that ended meanwhile is left out)."""
    return {name: {k: sum(ms - before[name][k].get(t, 0.0) for t, ms in threads.items()) / 1000
                   for k, threads in after[name].items()} for name in after}


def show_cpu(title, used, against):
    total = {name: u["ui"] + u["web"] for name, u in used.items()}
    print(title)
    for name, u in used.items():
        network = f", network process {u['network']:.3f} s" if "network" in u else ""
        print(f"  {name:21} UI process {u['ui']:.3f} s + web process {u['web']:.3f} s = {total[name]:.3f} s CPU{network}")
    for floor, target in against:
        ratio = total["product"] / max(total[floor], TICK_SECONDS)
        print(f"  CPU ratio to the {floor} {ratio:.2f} (target <= {target})")


def show_requests(title, counts, seconds, also=None):
    print(title)
    mismatched = False
    for path in sorted(set(counts) | set(POLLS) | set(also or {})):
        low, high = expected_range(POLLS.get(path, []), seconds)
        ok = low <= counts[path] <= high
        mismatched |= not ok
        want = f"{low}" if low == high else f"{low} or {high}"
        extra = f", same-requests floor {also[path]}" if also is not None else ""
        print(f"    {path}: {counts[path]} (expected {want}){extra}{'' if ok else '  <- differs'}")
    if mismatched:
        print("  request counts differ from the polls' intervals")


def main():
    host, minimal = sys.argv[1], sys.argv[2]
    seconds = int(sys.argv[3]) if len(sys.argv) > 3 else 60
    home = signed_in_home(host)
    windows = {}
    try:
        windows["product"] = Window(host, "rvb-dashboard-data ", home_template=home)
        windows["bare window"] = Window(minimal, "rvb-first-paint ")
        for name, window in windows.items():
            if not window.ready.wait(90):
                raise RuntimeError(f"the {name} window never became ready")
        time.sleep(SETTLE_SECONDS)
        pids = {name: window.processes() for name, window in windows.items()}
        sim_control("DELETE", "/requests")
        first_start = time.time()
        before = cpu_of(pids)
        if os.environ.get("RVB_IDLE_BENCH_TRACE"):
            trace(pids, seconds)
        else:
            time.sleep(seconds)
        first = used_between(before, cpu_of(pids))
        first_log = [e for e in sim_control("GET", "/requests")["items"]]
        first_load = load_average()

        # The same-requests floor, ready before the shell's polls come round again.
        url = floor_url(first_log, access_token(DEMO_EMAIL, DEMO_PASSWORD), POLL_CYCLE_SECONDS * 1000)
        windows["same-requests floor"] = Window(minimal, "rvb-replay-ready ", args=[url])
        if not windows["same-requests floor"].ready.wait(60):
            raise RuntimeError("the same-requests floor never became ready")
        pids["same-requests floor"] = windows["same-requests floor"].processes()
        time.sleep(max(0.0, first_start + POLL_CYCLE_SECONDS - time.time()))
        sim_control("DELETE", "/requests")
        before = cpu_of(pids)
        time.sleep(seconds)
        second = used_between(before, cpu_of(pids))
        second_log = sim_control("GET", "/requests")["items"]
        replayed = list(windows["same-requests floor"].replayed)
    finally:
        for window in windows.values():
            window.close()
        shutil.rmtree(home, ignore_errors=True)

    show_cpu(f"idle for {seconds} s, signed-in dashboard against the bare window, side by side (load {first_load}):",
             first, [("bare window", 2)])
    show_requests(f"  requests to the stand-in during the {seconds} s, by path (expected from the polls' intervals):",
                  Counter(e["path"] for e in first_log), seconds)
    show_cpu(f"idle for {seconds} s, {POLL_CYCLE_SECONDS} s later, against the same-requests floor and the bare window, "
             f"side by side (load {load_average()}):", second, [("same-requests floor", 1.3), ("bare window", 2)])
    shell = Counter(e["path"] for e in second_log if FLOOR_MARK not in e.get("query", ""))
    floor = Counter(e["path"] for e in second_log if FLOOR_MARK in e.get("query", ""))
    show_requests(f"  the shell's requests during these {seconds} s, by path (expected from the polls' intervals):",
                  shell, seconds, also=floor)
    failed = [r for r in replayed if not r or not r[0].startswith("2")]
    print(f"  the same-requests floor replayed {len(replayed)} of the {len(first_log)} requests of the first window"
          f"{f', {len(failed)} of them not answered 2xx' if failed else ''}")
    if Counter(e["path"] for e in first_log) != shell:
        print("  the shell's requests differ from the first window's, so the floor's do not match them")


if __name__ == "__main__":
    main()
