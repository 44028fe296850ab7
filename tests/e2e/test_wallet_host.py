"""The wallet inside the real host. Its network reach: a test build's content policy lets the UI
talk to the local wallet relay and the local chain nodes named in its build settings, and to
no other local endpoint. A payment from the remote test wallet, paired through the relay by the
connect dialog's pairing link, confirmed by the stand-in from the chain; the connection kept
across a restart of the host; a refusal in the wallet sends nothing. The stand-in runs the chains
and the relay on the ports the build was made for (the Makefile's RELAY_PORT, CHAIN56_PORT,
CHAIN1_PORT). Needs the Secret Service for the vault (scripts/test-host-e2e runs under
scripts/with-keyring)."""

import os
import time
import unittest

from remote_wallet import RemoteWallet
from webdriver import Session
from host import BINARY, ORIGIN, HostTest, host_env
from stand_in import HOST_API, Sim, sim_control
from signed_in import DEMO_EMAIL, DEMO_PASSWORD, SIGN_IN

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


SIM = None


def setUpModule():
    global SIM
    ports = ",".join(f"{chain}={port}" for chain, port in CHAIN_PORTS.items())
    # The chains start before the stand-in answers; give a busy machine time.
    SIM = Sim(["--chains", "--chain-ports", ports, "--wallet-relay-port", str(RELAY_PORT)], timeout=240)


def tearDownModule():
    SIM.stop()


class WalletReachTest(HostTest):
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


# The page's dialogs by their accessible names (their titles).
DIALOGS = """
const dialogNamed = (name) => [...document.querySelectorAll('[role=dialog]')]
  .find((d) => document.getElementById(d.getAttribute('aria-labelledby'))?.textContent.trim() === name) ?? null;
"""

# Marks the enabled button labelled arguments[1] inside the first element matching arguments[0] (and holding
# the text arguments[3], if given), so that WebDriver can click it as a user would.
MARK_BUTTON = """
const [scope, label, mark, containing] = arguments;
for (const root of document.querySelectorAll(scope)) {
  if (containing && !root.textContent.includes(containing)) continue;
  const button = [...root.querySelectorAll('button')].find((b) => b.textContent.trim() === label && !b.disabled);
  if (!button) continue;
  for (const old of document.querySelectorAll(`[data-e2e="${mark}"]`)) old.removeAttribute('data-e2e');
  button.setAttribute('data-e2e', mark);
  return true;
}
return false;
"""

PAIRING_LINK = DIALOGS + """
const dialog = dialogNamed('Connect Wallet');
const label = dialog && [...dialog.querySelectorAll('label')].find((l) => l.textContent.trim() === 'Pairing link');
const value = label && document.getElementById(label.htmlFor)?.value;
return value && value.startsWith('wc:') ? value : null;
"""

CONNECTED_ADDRESS = DIALOGS + """
const card = [...(dialogNamed('Payment')?.querySelectorAll('section') ?? [])]
  .find((s) => document.getElementById(s.getAttribute('aria-labelledby'))?.textContent.trim() === 'Connected Wallet');
return card?.querySelector('.connected-wallet__address')?.textContent ?? null;
"""

PAYMENT_ALERT = DIALOGS + "return dialogNamed('Payment')?.querySelector('[role=alert]')?.textContent ?? null;"
DIALOG_OPEN = DIALOGS + "return dialogNamed(arguments[0]) !== null;"
PENDING_CARD = "return [...document.querySelectorAll('article')].some((a) => a.textContent.includes(arguments[0]));"
STORED_CONNECTION = "return localStorage.getItem('ravelbloom-web-wallet.store');"
CANCELLED = "Payment was cancelled. No funds were sent."
# Two accounts past those the browser and stand-in tests pay from, so no nonce is shared.
WALLET_ACCOUNT = 6


class RemoteWalletPaymentTest(HostTest):
    """Activity's open payments, paid from a phone wallet: the remote test wallet is paired with the
    link the connect dialog shows, as a user would copy it into a wallet app."""

    def setUp(self):
        super().setUp()
        sim_control("POST", "/reset", {"seed": True})
        chains = sim_control("GET", "/chains")
        self.wallet = RemoteWallet(f"ws://127.0.0.1:{RELAY_PORT}", chains["accounts"][WALLET_ACCOUNT]["privateKey"],
                                   {c["chainId"]: c["rpcUrl"] for c in chains["chains"]})
        self.addCleanup(self.wallet.stop)
        self.session = None

    def tearDown(self):
        if self.session:
            self.session.close()
        super().tearDown()

    def wait(self, script, *args, timeout=60.0, gone=False):
        """The script's first truthy answer (or, with gone, waits for a falsy one)."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            value = self.session.execute(script, *args)
            if bool(value) != gone:
                return value
            time.sleep(0.1)
        self.fail(f"timed out waiting for {script} with {args}" + (" to turn false" if gone else ""))

    def press(self, scope, label, containing=None, timeout=60.0):
        self.wait(MARK_BUTTON, scope, label, "press", containing, timeout=timeout)
        self.session.click("[data-e2e=press]")

    def start_host(self):
        self.session = Session(BINARY, host_env(self.home))
        self.session.get(ORIGIN + "/")
        # A restarted host keeps its sign-in; a first start lands on the sign-in page.
        where = self.wait("return document.readyState === 'complete' && ("
                          "document.querySelectorAll('input[type=password]').length > 0 ? 'login' :"
                          " document.querySelectorAll('nav button').length > 0 ? 'signed-in' : null)")
        if where == "login":
            self.session.execute(SIGN_IN, DEMO_EMAIL, DEMO_PASSWORD)
            self.wait("return location.pathname === '/' && document.querySelectorAll('nav button').length > 0")

    def restart_host(self):
        self.session.close()
        self.session = None
        self.start_host()

    def open_payment(self, amount_text):
        self.press("nav", "Activity")
        self.wait(PENDING_CARD, amount_text)
        self.press("article", "Pay Now", amount_text)
        self.wait(DIALOG_OPEN, "Payment")

    def intent(self, chain_key, amount):
        return sim_control("POST", "/payment-intents", {"chainKey": chain_key, "expectedAmount": amount})

    def test_paired_by_its_link_the_remote_wallet_pays_stays_connected_after_a_restart_and_a_refusal_sends_nothing(self):
        paid = self.intent("bsc", "12.5")
        refused = self.intent("ethereum", "4.75")
        self.start_host()

        self.open_payment("12.5 USDT")
        self.press("[role=dialog]", "Connect Wallet")
        self.wait(DIALOG_OPEN, "Connect Wallet")
        self.press("[role=dialog]", "Remote wallet (WalletConnect)")
        self.wallet.pair(self.wait(PAIRING_LINK))
        session_event = self.wallet.wait_for(lambda e: e["event"] == "session", timeout=90)
        self.assertEqual(session_event["address"], self.wallet.address)
        self.wait(DIALOG_OPEN, "Connect Wallet", gone=True)
        self.assertEqual(self.wait(CONNECTED_ADDRESS), self.wallet.address)
        # The UI's own scheme keeps no cookies in WebKit: the kit's connection is in local storage.
        self.assertEqual(self.session.execute("return document.cookie;"), "")
        self.assertIn(self.wallet.address.lower(), self.session.execute(STORED_CONNECTION).lower())

        asked = len(self.wallet.events)
        self.press("[role=dialog]", "Pay Now")
        # The dialog closes once the hash is reported; the card leaves the open payments once confirmed.
        self.wait(DIALOG_OPEN, "Payment", timeout=180, gone=True)
        sent = self.wallet.wait_for(lambda e: e["event"] == "sent", after=asked)
        settled = sim_control("POST", f"/payment-intents/{paid['id']}/settled")
        self.assertEqual(settled["status"], "confirmed", settled.get("rejectionReason"))
        self.assertEqual(settled["submittedTxHash"], sent["hash"].lower())
        self.assertEqual(sent["chainId"], 56)
        # The session holds both chains, so the switch to the intent's chain is the connector's own
        # (no round trip): the wallet is asked on that chain.
        self.assertEqual(self.wallet.requests(asked), [("personal_sign", "eip155:56"), ("eth_sendTransaction", "eip155:56")])
        self.wait(PENDING_CARD, "12.5 USDT", gone=True)

        self.restart_host()
        self.open_payment("4.75 USDT")
        self.assertEqual(self.wait(CONNECTED_ADDRESS), self.wallet.address)
        self.assertEqual([e["event"] for e in self.wallet.events].count("session"), 1, "no second pairing")

        self.wallet.refuse("personal_sign")
        asked = len(self.wallet.events)
        sim_control("DELETE", "/requests")
        self.press("[role=dialog]", "Pay Now")
        self.assertEqual(self.wait(PAYMENT_ALERT), CANCELLED)
        refusal = self.wallet.wait_for(lambda e: e["event"] == "answered" and e["method"] == "personal_sign", after=asked)
        self.assertFalse(refusal["ok"])
        paths = [r["path"] for r in sim_control("GET", "/requests")["items"]]
        self.assertNotIn(f"/purchase/{refused['id']}/authorize-wallet", paths)
        self.assertNotIn(f"/purchase/{refused['id']}/submit", paths)
        self.assertNotIn("sent", [e["event"] for e in self.wallet.events[asked:]])
        self.assertEqual(sim_control("GET", f"/payment-intents/{refused['id']}")["status"], "pending")

        # Signing out ends the connection and leaves no address stored.
        self.press("[role=dialog]", "Close")
        self.wait(DIALOG_OPEN, "Payment", gone=True)
        self.session.click("button[aria-label='Logout']")
        self.wait("return location.pathname === '/login';")
        self.assertNotIn(self.wallet.address.lower(), (self.session.execute(STORED_CONNECTION) or "").lower())


if __name__ == "__main__":
    unittest.main()
