"""The remote test wallet (service-sim's remoteWallet.js) as a child process: commands go in as
JSON lines on its stdin, its events come back as JSON lines on its stdout and are kept in order,
so a test waits on what the wallet reports rather than on time."""

import json
import os
import subprocess
import threading
import time

from host import ROOT

WALLET_MAIN = os.path.join(ROOT, "service-sim", "dist", "src", "remoteWallet.js")


class RemoteWallet:
    def __init__(self, relay_url, private_key, chains, timeout=60):
        args = ["node", WALLET_MAIN, "--relay", relay_url, "--key", private_key]
        for chain_id, rpc_url in chains.items():
            args += ["--chain", f"{chain_id}={rpc_url}"]
        self.process = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True, bufsize=1)
        self.events = []
        self._changed = threading.Condition()
        self._stderr = []
        self._readers = [threading.Thread(target=self._read_events, daemon=True),
                         threading.Thread(target=self._read_errors, daemon=True)]
        for reader in self._readers:
            reader.start()
        try:
            self.address = self.wait_for(lambda e: e["event"] == "ready", timeout)["address"]
        except BaseException:
            self.stop()
            raise

    def _read_events(self):
        for line in self.process.stdout:
            try:
                event = json.loads(line)
            except ValueError:
                continue
            with self._changed:
                self.events.append(event)
                self._changed.notify_all()
        with self._changed:
            self._changed.notify_all()

    def _read_errors(self):
        for line in self.process.stderr:
            self._stderr.append(line)

    def send(self, **command):
        self.process.stdin.write(json.dumps(command) + "\n")
        self.process.stdin.flush()

    def pair(self, uri):
        self.send(cmd="pair", uri=uri)

    def refuse(self, method):
        self.send(cmd="refuse", method=method)

    def allow(self, method):
        self.send(cmd="allow", method=method)

    def wait_for(self, predicate, timeout=60.0, after=0):
        """The first event from index `after` on that the predicate accepts."""
        deadline = time.time() + timeout
        with self._changed:
            while True:
                for event in self.events[after:]:
                    if predicate(event):
                        return event
                errors = [e for e in self.events[after:] if e["event"] == "error"]
                if errors:
                    raise AssertionError(f"the remote wallet reported {errors}")
                left = deadline - time.time()
                if left <= 0 or self.process.poll() is not None:
                    raise AssertionError(f"the remote wallet did not report what was awaited; events {self.events},"
                                         f" stderr {''.join(self._stderr)[-2000:]}")
                self._changed.wait(min(left, 1.0))

    def requests(self, after=0):
        """The methods the wallet was asked for and the chains they named, in order."""
        return [(e["method"], e["chainId"]) for e in self.events[after:] if e["event"] == "request"]

    def stop(self):
        if self.process.poll() is None:
            # The wallet ends once its stdin closes.
            self.process.stdin.close()
            try:
                self.process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        # The readers end at the streams' end; close the streams only once they have.
        for reader in self._readers:
            reader.join(timeout=10)
        for stream in (self.process.stdout, self.process.stderr):
            stream.close()
