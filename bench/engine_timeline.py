"""The engine's own account of where a page's main thread spends its time:
WebKit's timeline (the records its Web Inspector draws), read over the
inspector's HTTP server (WEBKIT_INSPECTOR_HTTP_SERVER, which the host keeps
only in its test-only automation mode) with a minimal WebSocket client.

The records are nested spans on the web process's main thread: a run-loop
turn (RenderingFrame) holding script entries (event dispatch, timers,
animation-frame callbacks), style recalculations, layouts and paints, in
any depth (a script that reads a box forces a layout inside itself). Each
span's self time (its length less its children's) goes to one bucket, so
the buckets add up to the recorded time without counting a nested span twice.
"""

import base64
import json
import os
import re
import socket
import struct
import time
import urllib.request

STYLE = {"RecalculateStyles"}
LAYOUT = {"Layout"}
PAINT = {"Paint", "Composite"}
# The rest of a run-loop turn: the engine's own work around the spans above
# (animation ticks, event routing, sending the drawn frame to the UI process).
FRAME = {"RenderingFrame"}
BUCKETS = ("script", "style", "layout", "paint", "other")


class WebSocket:
    """Text frames over one TCP connection; enough for the inspector's JSON messages."""

    def __init__(self, host, port, path, timeout=60):
        self.sock = socket.create_connection((host, port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET {path} HTTP/1.1\r\nHost: {host}:{port}\r\nUpgrade: websocket\r\n"
                           f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n").encode())
        self.buffer = b""
        head = b""
        while b"\r\n\r\n" not in head:
            head += self._read(1)
        if b" 101 " not in head.split(b"\r\n", 1)[0]:
            raise ConnectionError(f"the inspector refused the socket: {head[:200]!r}")

    def send(self, text):
        data = text.encode()
        mask = os.urandom(4)
        size = len(data)
        if size < 126:
            header = struct.pack(">BB", 0x81, 0x80 | size)
        elif size < 1 << 16:
            header = struct.pack(">BBH", 0x81, 0x80 | 126, size)
        else:
            header = struct.pack(">BBQ", 0x81, 0x80 | 127, size)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(data))
        self.sock.sendall(header + mask + masked)

    def _read(self, size):
        while len(self.buffer) < size:
            chunk = self.sock.recv(1 << 16)
            if not chunk:
                raise EOFError("the inspector closed the socket")
            self.buffer += chunk
        out, self.buffer = self.buffer[:size], self.buffer[size:]
        return out

    def receive(self):
        parts = []
        while True:
            first, second = self._read(2)
            size = second & 0x7F
            if size == 126:
                size = struct.unpack(">H", self._read(2))[0]
            elif size == 127:
                size = struct.unpack(">Q", self._read(8))[0]
            mask = self._read(4) if second & 0x80 else None
            payload = self._read(size)
            if mask:
                payload = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
            opcode = first & 0x0F
            if opcode == 8:
                raise EOFError("the inspector closed the socket")
            if opcode in (9, 10):  # ping, pong
                continue
            parts.append(payload)
            if first & 0x80:
                return b"".join(parts).decode()

    def close(self):
        self.sock.close()


class InspectorError(Exception):
    pass


class Inspector:
    """The page of a window whose engine listens on 127.0.0.1:`port` for inspectors."""

    def __init__(self, port, timeout=60):
        listing = self._listing(port, timeout)
        path = re.search(r"/socket/\d+/\d+/WebPage", listing)
        if not path:
            raise InspectorError("the inspector lists no page")
        self.ws = WebSocket("127.0.0.1", port, path.group(0), timeout)
        self.page = None
        self.next_id = 0
        self.records = []
        self._answers = {}
        self._pump(until=lambda: self.page is not None, timeout=timeout)

    @staticmethod
    def _listing(port, timeout):
        deadline = time.time() + timeout
        while time.time() < deadline:
            try:
                with urllib.request.urlopen(f"http://127.0.0.1:{port}/", timeout=5) as response:
                    listing = response.read().decode(errors="replace")
                if "/socket/" in listing:
                    return listing
            except OSError:
                pass
            time.sleep(0.2)
        raise InspectorError(f"no inspector listening on port {port}")

    def _handle(self, message):
        """Follows the page's current target; keeps timeline records; returns an answer to a call."""
        method = message.get("method")
        if method == "Target.targetCreated" and message["params"]["targetInfo"].get("type") == "page":
            if self.page is None:
                self.page = message["params"]["targetInfo"]["targetId"]
        elif method == "Target.didCommitProvisionalTarget":
            self.page = message["params"]["newTargetId"]
        elif method == "Target.dispatchMessageFromTarget":
            inner = json.loads(message["params"]["message"])
            if inner.get("method") == "Timeline.eventRecorded":
                self.records.append(inner["params"]["record"])
            elif "id" in inner:
                return inner
        elif "error" in message and "id" in message:
            return message  # the page target itself refused the message
        return None

    def _pump(self, until, timeout):
        self.ws.sock.settimeout(timeout)
        deadline = time.time() + timeout
        while not until():
            if time.time() > deadline:
                raise InspectorError("the inspector did not answer in time")
            answer = self._handle(json.loads(self.ws.receive()))
            if answer is not None:
                self._answers[answer["id"]] = answer

    def call(self, method, timeout=60, **params):
        self.next_id += 1
        call_id = self.next_id
        message = json.dumps({"id": call_id, "method": method, "params": params})
        self.ws.send(json.dumps({"id": call_id, "method": "Target.sendMessageToTarget",
                                 "params": {"targetId": self.page, "message": message}}))
        self._pump(until=lambda: call_id in self._answers, timeout=timeout)
        answer = self._answers.pop(call_id)
        if "error" in answer:
            raise InspectorError(f"{method}: {answer['error'].get('message')}")
        return answer.get("result", {})

    def evaluate(self, expression, timeout=60):
        """The value of an expression in the page; a promise is waited for."""
        result = self.call("Runtime.evaluate", timeout, expression=expression)
        value = result.get("result", {})
        if not result.get("wasThrown") and value.get("type") == "object" and "objectId" in value:
            if value.get("className") == "Promise":
                result = self.call("Runtime.awaitPromise", timeout, promiseObjectId=value["objectId"], returnByValue=True)
            else:
                result = self.call("Runtime.callFunctionOn", timeout, objectId=value["objectId"],
                                   functionDeclaration="function() { return this; }", returnByValue=True)
        if result.get("wasThrown"):
            raise InspectorError(f"the page threw: {result['result'].get('description', '')[:300]}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout=60):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.evaluate(expression):
                return
            time.sleep(0.2)
        raise InspectorError(f"timed out waiting for: {expression}")

    def start_recording(self):
        self.records = []
        self.call("Timeline.setInstruments", instruments=["Timeline"])
        # No stacks: a recorded stack per span would cost more than many spans do.
        self.call("Timeline.start", maxCallStackDepth=0)

    def stop_recording(self):
        self.call("Timeline.stop")
        return self.records

    def close(self):
        self.ws.close()


def span_ms(record):
    return (record.get("endTime", record["startTime"]) - record["startTime"]) * 1000


def bucket_of(kind):
    if kind in STYLE:
        return "style"
    if kind in LAYOUT:
        return "layout"
    if kind in PAINT:
        return "paint"
    if kind in FRAME:
        return "other"
    return "script"


def breakdown(records):
    """Milliseconds of self time per bucket over the records' trees, and their sum."""
    totals = dict.fromkeys(BUCKETS, 0.0)
    stack = list(records)
    while stack:
        record = stack.pop()
        children = record.get("children", [])
        totals[bucket_of(record["type"])] += span_ms(record) - sum(span_ms(c) for c in children)
        stack.extend(children)
    totals["recorded"] = sum(span_ms(r) for r in records)
    return totals


def paint_count(records):
    """How many paints the records hold, at any depth."""
    stack, count = list(records), 0
    while stack:
        record = stack.pop()
        count += record["type"] in PAINT
        stack.extend(record.get("children", []))
    return count
