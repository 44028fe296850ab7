"""Cold start to first paint: the real host against the minimal WebKitGTK
program (or, with --names, any two programs that report their first paint,
such as the release against the development build), alternating, each run
with a fresh profile. Run inside xvfb-run.

    python3 bench/cold_start.py <host binary> <minimal binary> [runs]
    python3 bench/cold_start.py --names release,development <binary> <binary> [runs]
    python3 bench/cold_start.py --usable <host binary> <minimal binary> [runs]

--usable compares, against the minimal program's first paint, the host's
start to a sign-in form that takes input (no session) and to the signed-in
dashboard showing its data (a stored session, copied afresh for each run).
It needs the service stand-in at HOST_API and a Secret Service (run it inside
scripts/with-keyring).
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def _copy_if_present(src, dst):
    try:
        return shutil.copy2(src, dst)
    except FileNotFoundError:
        # The web view's storage journals come and go while the engine's
        # processes of the signing-in run finish; one that is gone was not needed.
        return dst


def copy_home(template, home):
    """Copies a signed-in home folder into `home` for one run."""
    shutil.copytree(template, home, dirs_exist_ok=True, symlinks=True, copy_function=_copy_if_present)


def first_paint_ms(binary, marker="rvb-first-paint ", home_template=None):
    """Milliseconds from the start to the probe's `marker` line, and to the navigation's start."""
    home = tempfile.mkdtemp(prefix="rvb-bench-")
    if home_template:
        copy_home(home_template, home)
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_") or k == "XDG_RUNTIME_DIR"}
    env.update(HOME=home, RVB_REPORT_FIRST_PAINT="1")
    start = time.time() * 1000.0
    # WebKitGTK writes console messages, the probe's line among them, to standard error.
    # `timeout` ends a program that never reports, so the read below cannot block forever.
    process = subprocess.Popen(["timeout", "60", binary], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    try:
        deadline = time.time() + 60
        for line in process.stdout:
            if marker in line:
                fields = line.rsplit(marker, 1)[1].split()
                painted = float(fields[0])
                navigation = float(fields[2]) if len(fields) > 2 else float("nan")
                return painted - start, navigation - start
            if time.time() > deadline:
                break
        raise RuntimeError(f"{binary} reported no {marker.strip()}")
    finally:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        shutil.rmtree(home, ignore_errors=True)


def compare(names, binaries, runs):
    first_paint_ms(binaries[1])  # warm the shared libraries once for both
    times = {name: [] for name in names}
    for _ in range(runs):
        for name, binary in zip(names, binaries):
            times[name].append(first_paint_ms(binary)[0])
    a, b = (statistics.median(times[name]) for name in names)
    print(f"cold start to first paint, median of {runs} alternating runs: {names[0]} {a:.0f} ms, "
          f"{names[1]} {b:.0f} ms, ratio {a / b:.2f}")
    for name in names:
        print(f"  {name} runs:", " ".join(f"{t:.0f}" for t in times[name]))


def signed_in_home(host):
    """A home folder holding a stored session: signed in once through the automation mode."""
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
    from webdriver import Session
    from test_host import ORIGIN, host_env
    from test_update_notice import DEMO_EMAIL, DEMO_PASSWORD, SIGN_IN

    home = tempfile.mkdtemp(prefix="rvb-bench-session-")
    session = Session(host, host_env(home))
    try:
        session.get(ORIGIN + "/login")
        session.wait_for("return document.querySelectorAll('input[type=password]').length > 0", timeout=60)
        session.execute(SIGN_IN, DEMO_EMAIL, DEMO_PASSWORD)
        session.wait_for("return !!document.querySelector('.dash[aria-busy=false]')", timeout=60)
    finally:
        session.close()
    return home


def usable(host, minimal, runs):
    home = signed_in_home(host)
    try:
        first_paint_ms(minimal)  # warm the shared libraries once for all
        times = {"minimal first paint": [], "sign-in form usable": [], "signed-in dashboard with data": []}
        for _ in range(runs):
            times["minimal first paint"].append(first_paint_ms(minimal)[0])
            times["sign-in form usable"].append(first_paint_ms(host, "rvb-sign-in-usable ")[0])
            times["signed-in dashboard with data"].append(
                first_paint_ms(host, "rvb-dashboard-data ", home_template=home)[0])
    finally:
        shutil.rmtree(home, ignore_errors=True)
    floor = statistics.median(times["minimal first paint"])
    print(f"start to a usable page, median of {runs} alternating runs (load {load_average()}):")
    print(f"  minimal WebKitGTK first paint {floor:.0f} ms")
    for name, target in (("sign-in form usable", 1.5), ("signed-in dashboard with data", 2.5)):
        value = statistics.median(times[name])
        print(f"  {name} {value:.0f} ms, ratio to the minimal first paint {value / floor:.2f} (target <= {target})")
    for name, values in times.items():
        print(f"    {name} runs:", " ".join(f"{t:.0f}" for t in values))


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def main():
    if sys.argv[1] == "--usable":
        usable(sys.argv[2], sys.argv[3], int(sys.argv[4]) if len(sys.argv) > 4 else 5)
        return
    if sys.argv[1] == "--names":
        names = sys.argv[2].split(",")
        rest = sys.argv[3:]
        compare(names, rest[:2], int(rest[2]) if len(rest) > 2 else 5)
        return
    host, minimal = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    first_paint_ms(minimal)  # warm the shared libraries once for both
    times = {"host": [], "minimal": []}
    navigations = {"host": [], "minimal": []}
    for _ in range(runs):
        for name, binary in (("minimal", minimal), ("host", host)):
            painted, navigation = first_paint_ms(binary)
            times[name].append(painted)
            navigations[name].append(navigation)
    h, m = statistics.median(times["host"]), statistics.median(times["minimal"])
    print(f"cold start to first paint, median of {runs}: host {h:.0f} ms, minimal WebKitGTK {m:.0f} ms, "
          f"ratio {h / m:.2f} (target <= 1.3)")
    for name in ("host", "minimal"):
        print(f"  {name} runs:", " ".join(f"{t:.0f}" for t in times[name]),
              f"(navigation started at median {statistics.median(navigations[name]):.0f} ms)")


if __name__ == "__main__":
    main()
