"""The host request channel in the real host under Xvfb, driven through
WebKitWebDriver: the bridge exists before a document's first script, a vault
written by one host process is read by the next, refusals carry their exact
texts, links open through the default handler, and an https: iframe cannot
reach the bridge. Needs the private D-Bus session with an unlocked keyring
that scripts/with-keyring provides (scripts/test-host-e2e runs it so)."""

import http.server
import json
import os
import shutil
import ssl
import subprocess
import tempfile
import threading
import unittest

from host import BINARY, IDENTIFIER, ORIGIN, PROBE, RUN, has_keyring, host_env, install_stand_in_launcher, read_lines
from webdriver import Session

# A public page: it stays put while the test works in it (the main page would
# move on to sign-in).
PAGE = ORIGIN + "/help"

TOKEN = [0, 1, 2, 127, 128, 200, 255, 34, 92, 10]


class BridgeTest(unittest.TestCase):
    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="rvb-bridge-e2e-")
        self.sessions = []

    def tearDown(self):
        for session in self.sessions:
            try:
                session.close()
            except Exception:
                pass
        shutil.rmtree(self.home, ignore_errors=True)

    def open(self, binary=BINARY, url=PAGE, **caps):
        session = Session(binary, host_env(self.home), os.path.join(self.home, "host.log"), **caps)
        self.sessions.append(session)
        session.get(url)
        session.wait_for("return document.readyState === 'complete'")
        return session

    def end(self, session):
        self.sessions.remove(session)
        session.close()

    def run_in_page(self, session, body):
        return session.execute_async(RUN % body)

    def value(self, session, body):
        result = self.run_in_page(session, body)
        self.assertIn("value", result, result)
        return result["value"]


class FirstScriptTest(BridgeTest):
    def test_bridge_and_marker_exist_before_the_first_script_of_every_document(self):
        self.assertTrue(os.path.exists(PROBE), "the probe build of the host is missing: " + PROBE)
        session = self.open(binary=PROBE, url=ORIGIN + "/index.html")
        expected = {"bridge": "object", "invoke": "function", "host": True}
        self.assertEqual(session.execute("return window.__firstScriptSaw"), expected)
        # A second document load gets them again, before its first script too.
        session.get(ORIGIN + "/index.html?again")
        session.wait_for("return document.readyState === 'complete'")
        self.assertEqual(session.execute("return window.__firstScriptSaw"), expected)
        # The page cannot swap them for its own.
        swapped = session.execute(
            "try { window.__RAVELBLOOM_BRIDGE__ = null; window.__RAVELBLOOM_HOST__ = false; } catch (e) {}"
            "return [typeof window.__RAVELBLOOM_BRIDGE__.invoke, window.__RAVELBLOOM_HOST__];")
        self.assertEqual(swapped, ["function", True])


@unittest.skipUnless(has_keyring(), "needs scripts/with-keyring (a private Secret Service)")
class VaultAcrossProcessesTest(BridgeTest):
    def test_a_record_saved_by_one_host_is_read_by_the_next_and_a_removed_key_reads_null(self):
        first = self.open()
        written = self.value(first, """
          const dir = await bridge.invoke('path_resolve_directory', { directory: 14 });
          const path = await bridge.invoke('path_join', { paths: [dir, 'ravelbloom-auth.stronghold'] });
          const password = await bridge.invoke('get_or_create_stronghold_password',
                                               { generatedPassword: 'a'.repeat(64) });
          await bridge.invoke('vault_open', { snapshotPath: path, password });
          let missing = null;
          try { await bridge.invoke('vault_load_client', { snapshotPath: path, client: 'e2e' }); }
          catch (e) { missing = e; }
          await bridge.invoke('vault_create_client', { snapshotPath: path, client: 'e2e' });
          await bridge.invoke('vault_save_store_record',
                              { snapshotPath: path, client: 'e2e', key: 'ravelbloom_token', value: %s });
          await bridge.invoke('vault_save', { snapshotPath: path });
          return { dir, path, password, missing, version: await bridge.invoke('app_version', {}) };
        """ % json.dumps(TOKEN))
        data_dir = os.path.join(self.home, ".local", "share", IDENTIFIER)
        self.assertEqual(written["dir"], data_dir)
        self.assertEqual(written["path"], data_dir + "/ravelbloom-auth.stronghold")
        self.assertEqual(written["version"], "4.0.0")
        self.assertIsInstance(written["missing"], str, "loading a client that was never created must fail")
        with open(written["path"], "rb") as f:
            self.assertEqual(f.read(7), b"PARTI\x03\x00")
        self.end(first)

        second = self.open()
        read = self.value(second, """
          const path = %s;
          const password = await bridge.invoke('get_or_create_stronghold_password',
                                               { generatedPassword: 'b'.repeat(64) });
          await bridge.invoke('vault_open', { snapshotPath: path, password });
          await bridge.invoke('vault_load_client', { snapshotPath: path, client: 'e2e' });
          const before = await bridge.invoke('vault_get_store_record',
                                             { snapshotPath: path, client: 'e2e', key: 'ravelbloom_token' });
          const removed = await bridge.invoke('vault_remove_store_record',
                                              { snapshotPath: path, client: 'e2e', key: 'ravelbloom_token' });
          const after = await bridge.invoke('vault_get_store_record',
                                            { snapshotPath: path, client: 'e2e', key: 'ravelbloom_token' });
          return { password, before, removed, after };
        """ % json.dumps(written["path"]))
        self.assertEqual(read["password"], written["password"], "the stored password is kept, the new offer dropped")
        self.assertEqual(read["before"], TOKEN)
        self.assertEqual(read["removed"], TOKEN)
        self.assertIsNone(read["after"])


class RefusalTest(BridgeTest):
    def test_operations_outside_the_grant_and_bad_arguments_are_refused_with_their_texts(self):
        session = self.open()
        cases = [
            ("path_normalize", {"path": "/a/../b"}, "Command path_normalize not found"),
            ("vault_close", {"snapshotPath": "/tmp/x"}, "Command vault_close not allowed by ACL"),
            ("vault_remove_secret", {}, "Command vault_remove_secret not allowed by ACL"),
            ("path_resolve_directory", {},
             "invalid args `directory` for command `path_resolve_directory`: missing required key"),
            ("path_join", {"paths": "a/b"}, "invalid args `paths` for command `path_join`: expected an array of strings"),
            ("opener_open_url", {"url": "javascript:alert(1)"}, "Not allowed to open url javascript:alert(1)"),
            ("opener_open_url", {"url": "file:///etc/passwd"}, "Not allowed to open url file:///etc/passwd"),
        ]
        for operation, args, expected in cases:
            result = self.run_in_page(session, "return await bridge.invoke(%s, %s);" %
                                      (json.dumps(operation), json.dumps(args)))
            self.assertEqual(result, {"error": expected}, operation)


class LinkTest(BridgeTest):
    def test_open_url_and_external_link_clicks_go_to_the_default_handler(self):
        record = install_stand_in_launcher(self.home)
        session = self.open()
        self.assertEqual(self.value(session, "return await bridge.invoke('opener_open_url', "
                                             "{ url: 'https://example.com/opened' });"), None)
        session.execute("""
          const add = (id, href, target) => {
            const a = document.createElement('a');
            a.id = id; a.href = href; if (target) a.target = target; a.textContent = id;
            a.style.cssText = 'position:fixed;left:10px;z-index:2147483647;display:block;padding:4px;background:#fff';
            a.style.top = (10 + 30 * document.querySelectorAll('a[id^=e2e-]').length) + 'px';
            document.body.appendChild(a);
          };
          add('e2e-blank', 'https://example.com/clicked', '_blank');
          add('e2e-mail', 'mailto:help@example.com', '_blank');
        """)
        before = session.execute("return location.href")
        session.click("#e2e-blank")
        session.click("#e2e-mail")
        lines = read_lines(record, 3)
        self.assertEqual(lines, ["https://example.com/opened", "https://example.com/clicked",
                                 "mailto:help@example.com"])
        self.assertEqual(session.execute("return location.href"), before, "the host's document stays")


class FramePage(http.server.BaseHTTPRequestHandler):
    BODY = b"""<!doctype html><html><body><script>
const seen = {};
seen.bridge = typeof window.__RAVELBLOOM_BRIDGE__;
seen.marker = typeof window.__RAVELBLOOM_HOST__;
try { seen.parentBridge = typeof window.parent.__RAVELBLOOM_BRIDGE__; } catch (e) { seen.parentBridge = 'blocked'; }
const handlers = window.webkit && window.webkit.messageHandlers;
seen.handler = handlers ? typeof handlers.ravelbloom : 'none';
// Speak the relay's event protocol on this document: nobody may answer.
let answered = false;
document.addEventListener('rvb-host-reply:ravelbloom', () => { answered = true; });
document.dispatchEvent(new CustomEvent('rvb-host-request:ravelbloom', { detail: JSON.stringify(
  { id: 1, text: JSON.stringify({ operation: 'app_version', args: {} }) }) }));
const finish = (posted) => setTimeout(() => {
  seen.relayAnswered = answered;
  seen.posted = posted;
  window.parent.postMessage(JSON.stringify(seen), '*');
}, 500);
if (handlers && handlers.ravelbloom) {
  Promise.resolve(handlers.ravelbloom.postMessage({ uri: 'ravelbloom-ui://app/index.html',
    body: JSON.stringify({ operation: 'app_version', args: {} }) }))
    .then((v) => finish('answered ' + JSON.stringify(v)), (e) => finish('refused ' + e));
} else {
  finish('no handler');
}
</script></body></html>"""

    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(self.BODY)))
        self.end_headers()
        self.wfile.write(self.BODY)

    def log_message(self, *args):
        pass


class IframeTest(BridgeTest):
    def serve_https(self):
        cert = os.path.join(self.home, "cert.pem")
        key = os.path.join(self.home, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                        "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert],
                       check=True, capture_output=True)
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), FramePage)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        self.addCleanup(server.server_close)
        self.addCleanup(server.shutdown)
        return f"https://127.0.0.1:{server.server_address[1]}/frame.html"

    def test_an_https_iframe_can_neither_see_nor_call_the_bridge(self):
        url = self.serve_https()
        session = self.open(acceptInsecureCerts=True)
        seen = session.execute_async("""
          const done = arguments[arguments.length - 1];
          window.addEventListener('message', (e) => done(JSON.parse(e.data)));
          const frame = document.createElement('iframe');
          frame.src = arguments[0];
          document.body.appendChild(frame);
          setTimeout(() => done({ timedOut: true }), 20000);
        """, url)
        handler = seen.pop("handler", None)
        self.assertIn(handler, ("none", "undefined"), "the frame must not see the channel's handler")
        self.assertEqual(seen, {"bridge": "undefined", "marker": "undefined", "parentBridge": "blocked",
                                "relayAnswered": False, "posted": "no handler"})
        # The top document keeps its bridge.
        self.assertEqual(self.value(session, "return await bridge.invoke('app_version', {});"), "4.0.0")


if __name__ == "__main__":
    unittest.main(verbosity=2)
