"""Where the web process's main thread spends its time while tapping at 20/s:
the engine's own timeline (engine_timeline.py) over the same load the tap
benchmark drives, for the product (with and without its effects) and the
floor page, one window at a time.

The timeline needs the inspector attached, which WebDriver cannot share, so
these rounds drive the page through the inspector alone. Their CPU figures
are printed too: recording costs a little, so the benchmark's CPU ratios
come from its own rounds, and these rounds only split the time.
"""

import json
import os
import shutil
import socket
import subprocess
import tempfile
import time

import engine_timeline
from cold_start import copy_home

TICK_SECONDS = 1.0 / os.sysconf("SC_CLK_TCK")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main_thread_seconds(pid):
    with open(f"/proc/{pid}/task/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * TICK_SECONDS


def as_function(body, *args):
    """A WebDriver script body (it reads `arguments`) as an expression the inspector evaluates."""
    return f"(function() {{ {body} }}).apply(null, {json.dumps(list(args))})"


def as_promise(body):
    """A WebDriver async script body (it ends by calling its last argument) as a promise."""
    return f"new Promise((resolve) => (function() {{ {body} }}).call(null, resolve))"


class Window:
    """A program whose engine listens for an inspector on a port of its own."""

    def __init__(self, argv, env):
        self.port = free_port()
        self.process = subprocess.Popen(argv, env=dict(env, WEBKIT_INSPECTOR_HTTP_SERVER=f"127.0.0.1:{self.port}"),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.inspector = engine_timeline.Inspector(self.port)
        # The page agent's enable starts the clock the records are timed by;
        # left enabled, it would make every paint cover the whole view.
        self.inspector.call("Page.enable")
        self.inspector.call("Page.disable")

    def close(self):
        try:
            self.inspector.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def record_load(window, web_pid, scripts):
    """The load under the timeline: the split, and the main thread's CPU meanwhile."""
    inspector = window.inspector
    inspector.evaluate(as_function(scripts.INSTRUMENT, '[data-testid="tap-remaining"]'))
    time.sleep(1.0)
    inspector.start_recording()
    before = main_thread_seconds(web_pid)
    load = inspector.evaluate(as_promise(scripts.LOAD), timeout=180)
    after = main_thread_seconds(web_pid)
    records = inspector.stop_recording()
    split = engine_timeline.breakdown(records)
    split["main_cpu"] = (after - before) * 1000
    split["paints"] = engine_timeline.paint_count(records)
    split["presses"] = load["presses"]
    return split


def product(host, home_template, scripts, web_process_of, host_env, effects=True):
    home = tempfile.mkdtemp(prefix="rvb-tap-breakdown-")
    copy_home(home_template, home)
    # The automation mode keeps the inspector's server; no driver is attached.
    window = Window([host], host_env(home, RVB_AUTOMATION="1"))
    try:
        page = window.inspector
        page.wait_for("document.readyState === 'complete' && !!document.querySelector('nav button')", timeout=90)
        if not effects:
            page.evaluate(f"sessionStorage.setItem('{scripts.EFFECTS_SWITCH_KEY}', 'off')")
        page.wait_for("(() => { const b = [...document.querySelectorAll('nav button')]"
                      ".find((n) => n.textContent.includes('Tap to Earn')); b?.click(); return !!b; })()", timeout=60)
        page.wait_for("(() => { const b = document.querySelector('[data-testid=tap-button]');"
                      "return !!b && !b.disabled && b.textContent.includes('TAP TO EARN'); })()", timeout=60)
        return record_load(window, web_process_of(window.process.pid), scripts)
    finally:
        window.close()
        shutil.rmtree(home, ignore_errors=True)


def floor(minimal, scripts, web_process_of):
    window = Window([minimal], os.environ)
    try:
        window.inspector.wait_for("document.readyState === 'complete'")
        window.inspector.evaluate(as_function(scripts.FLOOR_PAGE))
        return record_load(window, web_process_of(window.process.pid), scripts)
    finally:
        window.close()


COLUMNS = ("script", "style", "layout", "paint", "other")


def show(splits):
    """The split of each window, and of the product against the floor."""
    print("  main thread at 20/s, from the engine's timeline (ms; other = the rest of the engine's frames;"
          " unrecorded = main-thread CPU outside any record):")
    print(f"    {'':22}" + "".join(f"{c:>9}" for c in COLUMNS) + f"{'recorded':>10}{'main CPU':>10}{'unrecorded':>11}{'paints':>8}")
    for name, s in splits.items():
        unrecorded = s["main_cpu"] - s["recorded"]
        print(f"    {name:22}" + "".join(f"{s[c]:9.0f}" for c in COLUMNS)
              + f"{s['recorded']:10.0f}{s['main_cpu']:10.0f}{unrecorded:11.0f}{s['paints']:8d}")
    floor_split = splits.get("floor")
    if not floor_split:
        return
    for name, s in splits.items():
        if name == "floor":
            continue
        ratios = "".join(f"{s[c] / max(floor_split[c], 1):9.1f}" for c in COLUMNS)
        print(f"    {name + ' ÷ floor':22}{ratios}{s['recorded'] / max(floor_split['recorded'], 1):10.1f}"
              f"{s['main_cpu'] / max(floor_split['main_cpu'], 1):10.1f}")
