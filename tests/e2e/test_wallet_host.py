"""The wallet's network reach inside the real host: a test build's content policy lets the UI
talk to the local wallet relay and the local chain nodes named in its build settings, and to
no other local endpoint. The stand-in runs the chains and the relay on the ports the build was
made for (the Makefile's RELAY_PORT, CHAIN56_PORT, CHAIN1_PORT). Needs the Secret Service for the
vault (scripts/test-host-e2e runs under scripts/with-keyring)."""

import os
import time
import unittest

from test_bridge import Session
from test_host import BINARY, ORIGIN, HostTest, host_env
from stand_in import HOST_API, Sim
from test_update_notice import DEMO_EMAIL, DEMO_PASSWORD, SIGN_IN

RELAY_PORT = int(os.environ.get("RELAY_PORT", HOST_API.port + 1))
CHAIN_PORTS = {56: int(os.environ.get("CHAIN56_PORT", HOST_API.port + 2)),
               1: int(os.environ.get("CHAIN1_PORT", HOST_API.port + 3))}
# Local, but in no build setting: the policy must refuse it.
UNLISTED_PORT = HOST_API.port + 9

# Opens a WebSocket and asks the relay for a subscription; answers the relay's reply or the failure.
RELAY_ROUND_TRIP = """
const [url, done] = [arguments[0], arguments[arguments.length - 1]];
const socket = new WebSocket(url);
socket.onopen = () => socket.send(JSON.stringify({ id: 1, jsonrpc: '2.0', method: 'irn_subscribe', params: { topic: 'ab'.repeat(32) } }));
socket.onmessage = (event) => { done({ reply: JSON.parse(event.data) }); socket.close(); };
socket.onerror = () => done({ error: 'socket error' });
"""

CHAIN_ID = """
const [url, done] = [arguments[0], arguments[arguments.length - 1]];
fetch(url, { method: 'POST', headers: { 'Content-Type': 'application/json' },
             body: JSON.stringify({ jsonrpc: '2.0', id: 1, method: 'eth_chainId', params: [] }) })
  .then((r) => r.json()).then((body) => done({ chainId: body.result }), (e) => done({ error: String(e) }));
"""

# A refused connection: WebKit throws a SecurityError from the constructor, other engines report
# the violation as an event naming the directive (the relay's own ws: address above opens, so the
# refusal is the policy's).
REFUSED = """
const [url, done] = [arguments[0], arguments[arguments.length - 1]];
document.addEventListener('securitypolicyviolation', (e) => done({ directive: e.violatedDirective, blocked: e.blockedURI }), { once: true });
try { new WebSocket(url); } catch (error) { done({ thrown: String(error) }); }
"""


class WalletReachTest(HostTest):
    @classmethod
    def setUpClass(cls):
        ports = ",".join(f"{chain}={port}" for chain, port in CHAIN_PORTS.items())
        # The chains start before the stand-in answers; give a busy machine time.
        cls.sim = Sim(["--chains", "--chain-ports", ports, "--wallet-relay-port", str(RELAY_PORT)], timeout=240)

    @classmethod
    def tearDownClass(cls):
        cls.sim.stop()

    def test_the_ui_reaches_the_relay_and_chains_of_its_build_settings_and_nothing_else_local(self):
        session = Session(BINARY, host_env(self.home))
        try:
            session.get(ORIGIN + "/login")
            session.wait_for("return document.querySelectorAll('input[type=password]').length > 0")
            session.execute(SIGN_IN, DEMO_EMAIL, DEMO_PASSWORD)
            session.wait_for("return location.pathname === '/' && document.readyState === 'complete'")

            relay = session.execute_async(RELAY_ROUND_TRIP, f"ws://127.0.0.1:{RELAY_PORT}")
            self.assertEqual(relay.get("reply", {}).get("id"), 1, relay)
            self.assertIn("result", relay["reply"])

            for chain, port in CHAIN_PORTS.items():
                answer = session.execute_async(CHAIN_ID, f"http://127.0.0.1:{port}")
                self.assertEqual(answer, {"chainId": hex(chain)})

            refused = session.execute_async(REFUSED, f"ws://127.0.0.1:{UNLISTED_PORT}")
            self.assertTrue(refused.get("directive") == "connect-src" or "SecurityError" in refused.get("thrown", ""), refused)
        finally:
            session.close()


if __name__ == "__main__":
    unittest.main()
