"""What every host end-to-end test shares: where the built host is, the UI's origin, the
environment a host runs in (a throw-away home folder), a test base with that home, and the
recording default handler for outside links."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = os.path.join(ROOT, os.environ.get("BUILD_DIR", "build"))
BINARY = os.path.join(BUILD, "src", "ravelbloom")
# A build of the host that serves a probe document instead of the UI.
PROBE = os.path.join(BUILD, "tests", "ravelbloom-bridge-probe")
IDENTIFIER = "example.ravelbloom.desktop"
ORIGIN = "ravelbloom-ui://app"

# Runs `body` (an async function body using `bridge`) in the page through execute_async and
# returns {"value": …} or {"error": "<the rejection as the page saw it>"}.
RUN = """
const done = arguments[arguments.length - 1];
const bridge = window.__RAVELBLOOM_BRIDGE__;
(async () => { %s })().then(
  (value) => done({ value: value === undefined ? null : value }),
  (error) => done({ error: typeof error === 'string' ? error : 'not a string: ' + String(error) }));
"""


def host_env(home, **extra):
    """The environment of a host in `home`: no XDG folders of the machine's user, and the page's
    console on the host's output (a test build's RVB_LOG)."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_") or k == "XDG_RUNTIME_DIR"}
    env.update({"HOME": home, "RVB_LOG": "1", **extra})
    return env


def has_keyring():
    return os.environ.get("RVB_PRIVATE_KEYRING") == "1"


class HostTest(unittest.TestCase):
    """A fresh home folder per test, removed afterwards, and the host started in it."""

    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="rvb-e2e-")

    def tearDown(self):
        shutil.rmtree(self.home, ignore_errors=True)

    def start(self, **extra):
        return subprocess.Popen([BINARY], env=host_env(self.home, **extra), stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)

    def finish(self, process, timeout=60):
        try:
            out, err = process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            out, err = process.communicate()
            self.fail(f"the host did not exit; stderr: {err}")
        return process.returncode, out, err


def install_stand_in_launcher(home):
    """Makes a recording script the desktop's default handler for web, mail and
    telephone links, so that opening a URL starts no real browser."""
    record = os.path.join(home, "opened-urls.txt")
    script = os.path.join(home, "stand-in-browser")
    with open(script, "w") as f:
        f.write('#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' % record)
    os.chmod(script, 0o755)
    apps = os.path.join(home, ".local", "share", "applications")
    os.makedirs(apps, exist_ok=True)
    schemes = ["http", "https", "mailto", "tel"]
    with open(os.path.join(apps, "rvb-stand-in.desktop"), "w") as f:
        f.write("[Desktop Entry]\nType=Application\nName=Stand-in browser\n"
                f"Exec={script} %u\nNoDisplay=true\n"
                "MimeType=" + "".join(f"x-scheme-handler/{s};" for s in schemes) + "\n")
    config = os.path.join(home, ".config")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "mimeapps.list"), "w") as f:
        f.write("[Default Applications]\n" + "".join(f"x-scheme-handler/{s}=rvb-stand-in.desktop\n" for s in schemes))
    return record


def read_lines_now(path):
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return f.read().splitlines()


def read_lines(path, count, timeout=15.0):
    """The file's lines once it has `count` of them (or what it has after `timeout`)."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        lines = read_lines_now(path)
        if len(lines) >= count:
            return lines
        time.sleep(0.1)
    return read_lines_now(path)
