"""The real host signed in for a long run against the service stand-in with faults
on: every third tap batch's answer is lost after the stand-in counted it, the
stand-in stops listening for 30 s, and for a minute every answer is slow. Presses
come in bursts through WebKitWebDriver's pointer actions (real input events), with
a switch to another tab every few seconds.

It prints the presses made, the presses the page saw, the taps the stand-in
counted (they must all be equal), the UI and web processes' memory at the start
and the end (growth within 10 %), what the faults did, and every console error.
It exits with 1 when a count differs or memory grew by more than 10 %.

Run inside scripts/with-keyring and xvfb-run, with the stand-in listening at
HOST_API (scripts/soak does all three):

    python3 bench/soak.py <host binary> [seconds] [presses]
"""

import os
import random
import re
import shutil
import sys
import tempfile
import time
import urllib.error
from collections import Counter

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

from webdriver import Session, WebDriverError  # noqa: E402
from host import ORIGIN, host_env  # noqa: E402
from test_host import web_process_of  # noqa: E402
from stand_in import sim_control  # noqa: E402
from signed_in import SIGN_IN  # noqa: E402

EMAIL = "soak@ravelbloom.example"
PASSWORD = "soak-password-1"
BATCH_PATH = "/tap/sessions/*/batches"
LOSE_EVERY_THIRD = {"path": BATCH_PATH, "method": "POST", "every": 3, "dropAnswer": True}
SLOW = {"path": "**", "delayMs": 2500}
OTHER_TABS = ["Dashboard", "Activity", "Notifications", "Tasks & Rewards", "Community", "Referrals"]

# Counts the presses the tap button itself receives; the page is never reloaded in the run.
COUNT_PRESSES = """
if (!window.__soakPresses) {
  window.__soakPresses = { count: 0 };
  document.addEventListener('pointerdown', (event) => {
    if (event.target instanceof Element && event.target.closest('[data-testid="tap-button"]')) window.__soakPresses.count += 1;
  }, { capture: true });
}
return true;
"""
# The button's centre when it can be pressed, else null.
TAP_READY = """
const b = document.querySelector('[data-testid="tap-button"]');
if (!b || b.disabled || !b.textContent.includes('TAP TO EARN')) return null;
const r = b.getBoundingClientRect();
return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];
"""
OPEN_TAB = ("const b = [...document.querySelectorAll('nav button')].find((n) => n.textContent.trim() === arguments[0]);"
            " b?.click(); return !!b;")
PENDING = "return document.querySelector('[data-testid=\"tap-pending\"]')?.textContent ?? null;"
STRIP_SHOWN = "return document.querySelector('.connection-banner') !== null;"


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def memory(pids, samples=5):
    """Median RSS (KiB) of each process over a few seconds, so one collection does not decide."""
    seen = {name: [] for name in pids}
    for _ in range(samples):
        for name, pid in pids.items():
            seen[name].append(rss_kib(pid))
        time.sleep(1)
    return {name: sorted(values)[len(values) // 2] for name, values in seen.items()}


def counted_taps():
    items = sim_control("GET", f"/tap-sessions?email={EMAIL}")["items"]
    batches = [b for s in items for b in s["batches"]]
    return sum(b["rawTapCount"] for b in batches), len(batches)


def set_faults(*rules):
    sim_control("POST", "/failures", {"rules": list(rules)})


def press_burst(session, x, y, count, gap_ms):
    actions = [{"type": "pointerMove", "duration": 0, "x": x, "y": y, "origin": "viewport"}]
    for _ in range(count):
        actions += [{"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0},
                    {"type": "pause", "duration": gap_ms}]
    body = {"actions": [{"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": actions}]}
    session._call("POST", f"/session/{session.id}/actions", body, timeout=120)
    session._call("DELETE", f"/session/{session.id}/actions")


class Phases:
    """The faults over time: lost answers throughout, a 30 s outage, then a minute of slow answers."""

    def __init__(self, seconds):
        self.outage_at = seconds * 0.25
        self.slow_at = seconds * 0.5
        self.slow_until = self.slow_at + min(60, seconds * 0.1)
        self.done = set()

    def step(self, elapsed, log):
        if "outage" not in self.done and elapsed >= self.outage_at:
            self.done.add("outage")
            sim_control("POST", "/outage", {"ms": 30_000})
            log(f"{elapsed:6.1f} s: the stand-in stops listening for 30 s")
        if "slow" not in self.done and elapsed >= self.slow_at:
            try:
                set_faults(LOSE_EVERY_THIRD, SLOW)
            except OSError:
                return  # still in the outage on a short run; tried again next round
            self.done.add("slow")
            log(f"{elapsed:6.1f} s: every answer {SLOW['delayMs']} ms late")
        if "slow" in self.done and "fast" not in self.done and elapsed >= self.slow_until:
            set_faults(LOSE_EVERY_THIRD)
            self.done.add("fast")
            log(f"{elapsed:6.1f} s: answers on time again")


def wait_ready(session, timeout=120):
    deadline = time.time() + timeout
    while time.time() < deadline:
        point = session.execute(TAP_READY)
        if point:
            return point
        time.sleep(0.2)
    raise RuntimeError("the tap button did not become ready; the page shows:\n" + session.execute("return document.body.innerText;"))


def run(binary, seconds, target):
    sim_control("POST", "/reset", {"seed": True})
    sim_control("POST", "/config", {"freeDailyHits": 10_000_000})
    sim_control("POST", "/users", {"email": EMAIL, "password": PASSWORD})
    home = tempfile.mkdtemp(prefix="rvb-soak-")
    log_path = os.path.join(home, "host.log")
    session = Session(line_buffered(binary, home), host_env(home, RVB_LOG="1"), log_path)
    rng = random.Random(31)
    try:
        session._call("POST", f"/session/{session.id}/timeouts", {"script": 180_000})
        session.get(ORIGIN + "/login")
        session.wait_for("return document.querySelectorAll('input[type=password]').length > 0", timeout=60)
        session.execute(SIGN_IN, EMAIL, PASSWORD)
        session.wait_for("return location.pathname === '/' && document.readyState === 'complete'", timeout=60)
        session.wait_for(OPEN_TAB.replace("arguments[0]", "'Tap to Earn'"), timeout=60)
        x, y = wait_ready(session)
        session.execute(COUNT_PRESSES)
        host = next(pid for pid in session._host_pids())
        pids = {"UI": host, "web": web_process_of(host)}
        signed_in_memory = memory(pids, samples=1)
        # Every screen's code and first data are loaded once before the start figure is taken,
        # so what grows afterwards is what the run itself leaves behind.
        for tab in OTHER_TABS:
            session.execute(OPEN_TAB, tab)
            time.sleep(1.5)
        session.execute(OPEN_TAB, "Tap to Earn")
        x, y = wait_ready(session)
        press_burst(session, x, y, 20, 25)
        warm_up_presses = 20
        time.sleep(3)
        start_memory = memory(pids)
        set_faults(LOSE_EVERY_THIRD)

        phases = Phases(seconds)
        events = []

        def log(line):
            events.append(line)
            print(line, flush=True)

        strip_shown = False
        timeline = []
        next_sample = 60
        presses = warm_up_presses
        bursts = 1
        switches = 0
        started = time.time()
        next_switch = started + rng.uniform(3, 6)
        while True:
            elapsed = time.time() - started
            if elapsed >= seconds:
                break
            phases.step(elapsed, log)
            if elapsed >= next_sample:
                sample = memory(pids, samples=1)
                timeline.append((elapsed, sample))
                next_sample += 60
            strip = session.execute(STRIP_SHOWN)
            if strip != strip_shown:
                strip_shown = strip
                log(f"{elapsed:6.1f} s: the connection strip {'shows' if strip else 'is gone'}")
            if presses >= target:
                time.sleep(1)
                continue
            if time.time() >= next_switch:
                session.execute(OPEN_TAB, rng.choice(OTHER_TABS))
                time.sleep(rng.uniform(0.8, 2.0))
                session.execute(OPEN_TAB, "Tap to Earn")
                x, y = wait_ready(session)
                switches += 1
                next_switch = time.time() + rng.uniform(3, 6)
                continue
            # Enough presses a burst to reach the target in the time left, at the pace of the bursts so far
            # (tab switches included).
            left = max(seconds - elapsed, 1)
            cycle = elapsed / bursts if bursts > 3 else 2.4
            size = max(5, min(150, round((target - presses) / left * cycle * 1.1 * rng.uniform(0.8, 1.2))))
            size = min(size, target - presses)
            point = session.execute(TAP_READY)
            if not point:
                time.sleep(0.2)
                continue
            x, y = point
            press_burst(session, x, y, size, rng.choice([10, 15, 25]))
            presses += size
            bursts += 1
            time.sleep(rng.uniform(0.85, 1.4))
        run_seconds = time.time() - started

        # Everything pressed must reach the stand-in by itself; nothing else is pressed.
        session.execute(OPEN_TAB, "Tap to Earn")
        settle_deadline = time.time() + 240
        counted, batches = counted_taps()
        while time.time() < settle_deadline and (counted != presses or session.execute(PENDING)):
            time.sleep(1)
            counted, batches = counted_taps()
        page_presses = session.execute("return window.__soakPresses.count;")
        end_memory = memory(pids)
        requests = sim_control("GET", "/requests")["items"]
        rules = sim_control("GET", "/failures")["rules"]
        sim_control("DELETE", "/failures")
    finally:
        session.close()

    console = console_lines(log_path)
    if os.environ.get("SOAK_LOG"):
        shutil.copy(log_path, os.environ["SOAK_LOG"])
    shutil.rmtree(home, ignore_errors=True)
    batch_requests = [r for r in requests if re.fullmatch(r"/tap/sessions/[^/]+/batches", r["path"])]
    faults = Counter(r.get("fault", "no fault") for r in requests)
    print(f"soak: {run_seconds:.0f} s signed in with faults on, {bursts} bursts, {switches} tab switches")
    print(f"presses made {presses}, presses the page saw {page_presses}, taps the stand-in counted {counted} "
          f"in {batches} batches ({len(batch_requests)} batch requests logged since the last log trim)")
    print("faults: " + ", ".join(f"{kind} {count}" for kind, count in sorted(faults.items()))
          + f"; the lost-answer rule fired {rules[0]['fired'] if rules else '?'} times in its last setting; "
          + f"a 30 s outage; {phases.slow_until - phases.slow_at:.0f} s of answers {SLOW['delayMs']} ms late")
    ok = presses == page_presses == counted
    for name in pids:
        print(f"{name} process memory right after sign-in, before every screen was loaded once: {signed_in_memory[name] / 1024:.1f} MiB")
    for name in pids:
        growth = (end_memory[name] - start_memory[name]) / start_memory[name] * 100
        within = abs(growth) <= 10
        ok = ok and within
        print(f"{name} process memory: start {start_memory[name] / 1024:.1f} MiB, end {end_memory[name] / 1024:.1f} MiB, "
              f"growth {growth:+.1f} % ({'within' if within else 'over'} 10 %)")
    print("memory over the run (MiB): " + "; ".join(
        f"{at:.0f} s UI {sample['UI'] / 1024:.1f} web {sample['web'] / 1024:.1f}" for at, sample in timeline))
    print(f"console errors: {sum(console.values())}")
    for text, count in console.most_common():
        print(f"  {count:5d} × {text}")
    print("soak: " + ("passed" if ok else "FAILED"))
    return 0 if ok else 1


def line_buffered(binary, folder):
    """The host behind a wrapper that writes its output line by line: the page's console goes to
    its standard output, and a host stopped at the end must not take a full buffer with it."""
    wrapper = os.path.join(folder, "ravelbloom-line-buffered")
    with open(wrapper, "w") as f:
        f.write(f'#!/bin/sh\nexec stdbuf -oL -eL "{os.path.abspath(binary)}" "$@"\n')
    os.chmod(wrapper, 0o755)
    return wrapper


def console_lines(log_path):
    """The page's console errors, from the host's output, counted by text (addresses and numbers blurred)."""
    found = Counter()
    try:
        with open(log_path, errors="replace") as f:
            for line in f:
                if "CONSOLE" in line and "ERROR" in line:
                    text = re.sub(r"https?://\S+|ravelbloom-ui://\S+", "<url>", line.strip())
                    found[re.sub(r"\d+", "N", text)[:200]] += 1
    except OSError:
        pass
    return found


if __name__ == "__main__":
    binary = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 600
    target = int(sys.argv[3]) if len(sys.argv) > 3 else 10_000
    try:
        sys.exit(run(binary, seconds, target))
    except (WebDriverError, urllib.error.URLError, RuntimeError) as error:
        print(f"soak: could not run: {error}")
        sys.exit(2)
