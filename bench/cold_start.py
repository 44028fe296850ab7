"""Cold start to first paint: the real host against the minimal WebKitGTK
program (or, with --names, any two programs that report their first paint,
such as the release against the development build), alternating, each run
with a fresh profile. Run inside xvfb-run.

    python3 bench/cold_start.py <host binary> <minimal binary> [runs]
    python3 bench/cold_start.py --names release,development <binary> <binary> [runs]
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def first_paint_ms(binary):
    home = tempfile.mkdtemp(prefix="rvb-bench-")
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
    env.update(HOME=home, RVB_REPORT_FIRST_PAINT="1")
    start = time.time() * 1000.0
    # WebKitGTK writes console messages, the probe's line among them, to standard error.
    # `timeout` ends a program that never reports, so the read below cannot block forever.
    process = subprocess.Popen(["timeout", "60", binary], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    try:
        deadline = time.time() + 60
        for line in process.stdout:
            if "rvb-first-paint " in line:
                fields = line.rsplit("rvb-first-paint ", 1)[1].split()
                painted, navigation = float(fields[0]), float(fields[2])
                return painted - start, navigation - start
            if time.time() > deadline:
                break
        raise RuntimeError(f"{binary} reported no first paint")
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


def main():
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
