"""A minimal W3C WebDriver client (HTTP + JSON) for Debian's WebKitWebDriver,
which starts the host in its automation mode and drives its own window."""

import json
import os
import socket
import subprocess
import time
import urllib.error
import urllib.request


def _free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class WebDriverError(Exception):
    pass


class Session:
    def __init__(self, binary, env, log_path=os.devnull, **capabilities):
        self.port = _free_port()
        driver_env = dict(env, RVB_AUTOMATION="1")
        # The driver starts the host, so the host's output (its console lines) lands in this log;
        # the sessions of one test append to it.
        with open(log_path, "a") as log:
            self.driver = subprocess.Popen(["WebKitWebDriver", f"--port={self.port}"], env=driver_env,
                                           stdout=log, stderr=subprocess.STDOUT)
        self.base = f"http://127.0.0.1:{self.port}"
        self._wait_for_driver()
        always = dict(capabilities, **{"webkitgtk:browserOptions": {"binary": binary, "args": []}})
        self.id = self._call("POST", "/session", {"capabilities": {"alwaysMatch": always}})["sessionId"]

    def _wait_for_driver(self):
        deadline = time.time() + 30
        while time.time() < deadline:
            try:
                urllib.request.urlopen(self.base + "/status", timeout=2).read()
                return
            except OSError:
                time.sleep(0.1)
        raise WebDriverError("WebKitWebDriver did not start")

    def _call(self, method, path, body=None, timeout=None):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=timeout or int(os.environ.get("RVB_WD_TIMEOUT", "60"))) as response:
                return json.loads(response.read() or b"{}").get("value")
        except urllib.error.HTTPError as e:
            raise WebDriverError(e.read().decode(errors="replace")) from None

    def click(self, css):
        """A real click at the element's centre, as the user's pointer makes it."""
        element = self._call("POST", f"/session/{self.id}/element", {"using": "css selector", "value": css})
        element_id = next(iter(element.values()))
        self._call("POST", f"/session/{self.id}/element/{element_id}/click", {})

    def get(self, url):
        self._call("POST", f"/session/{self.id}/url", {"url": url})

    def url(self):
        return self._call("GET", f"/session/{self.id}/url")

    def wait_for_url(self, url, timeout=30.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.url() == url:
                return
            time.sleep(0.1)
        raise WebDriverError(f"timed out waiting for {url}; at {self.url()}")

    def title(self):
        return self._call("GET", f"/session/{self.id}/title")

    def execute(self, script, *args):
        return self._call("POST", f"/session/{self.id}/execute/sync", {"script": script, "args": list(args)})

    def execute_async(self, script, *args):
        return self._call("POST", f"/session/{self.id}/execute/async", {"script": script, "args": list(args)})

    def wait_for(self, script, timeout=30.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                value = self.execute(script)
            except WebDriverError as e:
                # The page went on to its next document while the script ran
                # (the main page sends a signed-out user to the sign-in page):
                # ask the new document on the next round.
                if "no such frame" not in str(e):
                    raise
                value = None
            if value:
                return value
            time.sleep(0.1)
        raise WebDriverError(f"timed out waiting for: {script}")

    def _host_pids(self):
        pids = []
        for task in os.listdir(f"/proc/{self.driver.pid}/task"):
            with open(f"/proc/{self.driver.pid}/task/{task}/children") as f:
                pids += [int(p) for p in f.read().split()]
        return pids

    def close(self):
        """Ends the session; a host that does not end with it is stopped by its pid."""
        try:
            hosts = self._host_pids()
        except OSError:
            hosts = []
        try:
            self._call("DELETE", f"/session/{self.id}", timeout=15)
        except (WebDriverError, OSError):
            pass
        finally:
            for pid in hosts:
                try:
                    os.kill(pid, 15)
                except ProcessLookupError:
                    pass
            self.driver.terminate()
            self.driver.wait(timeout=30)
