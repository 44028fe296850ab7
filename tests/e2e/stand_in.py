"""The service stand-in for the host tests: the one already answering at HOST_API, or one
started here (the host's UI was built against HOST_API, so the stand-in must answer there)."""

import json
import os
import subprocess
import time
import urllib.error
import urllib.parse
import urllib.request

from host import ROOT

SIM_MAIN = os.path.join(ROOT, "service-sim", "dist", "src", "main.js")
HOST_API = urllib.parse.urlsplit(os.environ.get("HOST_API", "http://127.0.0.1:8787/api"))
SIM = f"{HOST_API.scheme}://{HOST_API.netloc}"


def sim_control(method, path, body=None):
    """Calls the stand-in's control API; returns the decoded answer, or None for an empty one."""
    data = None if body is None else json.dumps(body).encode()
    request = urllib.request.Request(f"{SIM}/__sim{path}", data=data, method=method,
                                     headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=10) as response:
        text = response.read()
        return json.loads(text) if text else None


class Sim:
    """The stand-in for one test or test class; stop() ends it only if it was started here."""

    def __init__(self, extra_args=(), timeout=30):
        self.process = None
        if self.answers():
            return
        self.process = subprocess.Popen(["node", SIM_MAIN, "--port", str(HOST_API.port), "--no-web", *extra_args],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + timeout
        while time.time() < deadline and self.process.poll() is None:
            if self.answers():
                return
            time.sleep(0.1)
        self.stop()
        raise RuntimeError("the service stand-in did not start")

    @staticmethod
    def answers():
        try:
            sim_control("GET", "/clock")
            return True
        except OSError:
            return False

    control = staticmethod(sim_control)

    def request_paths(self):
        return [item["path"] for item in self.control("GET", "/requests")["items"]]

    def create_user(self, email, password):
        try:
            self.control("POST", "/users", {"email": email, "password": password})
        except urllib.error.HTTPError as error:
            if error.code != 400:  # already there from an earlier run against the same stand-in
                raise

    def stop(self):
        if self.process is None:
            return
        self.process.terminate()
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


class SeededStandIn:
    """For a host test class: one stand-in for the class, back to its seeded state before each test.
    Put it before HostTest in the bases so that both set-ups run."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.sim = Sim()

    @classmethod
    def tearDownClass(cls):
        cls.sim.stop()
        super().tearDownClass()

    def setUp(self):
        super().setUp()
        sim_control("POST", "/reset", {"seed": True})
