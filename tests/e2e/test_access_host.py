"""Sign-in inside the real host: the session survives a restart through the
encrypted vault, and no token is left in clear text anywhere on disk. Needs the
service stand-in built (service-sim/dist) and the host built against HOST_API;
run by scripts/test-host-e2e inside xvfb-run and a private keyring."""

import os
import shutil
import tempfile
import time
import unittest

from host import BINARY, IDENTIFIER, ORIGIN
from stand_in import Sim
from webdriver import Session

EMAIL = "host-session@example.com"
PASSWORD = "host-session-password"

SET_FIELD = """
const [selector, value] = arguments;
const field = document.querySelector(selector);
Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(field, value);
field.dispatchEvent(new Event('input', { bubbles: true }));
"""

# Reads both session tokens back through the same host requests the UI uses.
READ_TOKENS = """
const done = arguments[arguments.length - 1];
const bridge = window.__RAVELBLOOM_BRIDGE__;
(async () => {
  const folder = await bridge.invoke('path_resolve_directory', { directory: 14 });
  const snapshotPath = await bridge.invoke('path_join', { paths: [folder, 'ravelbloom-auth.stronghold'] });
  const read = async (key) => {
    const bytes = await bridge.invoke('vault_get_store_record', { snapshotPath, client: 'ravelbloom-auth', key });
    return bytes === null ? null : new TextDecoder().decode(new Uint8Array(bytes));
  };
  done({ snapshotPath, access: await read('ravelbloom_web_access_token'),
         refresh: await read('ravelbloom_desktop_refresh_token') });
})().catch((e) => done({ error: String(e) }));
"""

SIGNED_IN_FRAME = ("return location.pathname === '/' && document.querySelector('nav') !== null"
                   " && document.body.innerText.includes('Dashboard')")


def submit_sign_in(session):
    session.execute(SET_FIELD, "input[autocomplete=email]", EMAIL)
    session.execute(SET_FIELD, "input[autocomplete=current-password]", PASSWORD)
    session.execute("document.querySelector('button[type=submit]').click()")


def files_containing(folder, needles):
    hits = []
    for dirpath, _, filenames in os.walk(folder):
        for name in filenames:
            path = os.path.join(dirpath, name)
            try:
                with open(path, "rb") as f:
                    data = f.read()
            except OSError:
                continue
            hits.extend((path, needle[:8]) for needle in needles if needle in data)
    return hits


class SessionRestoreTest(unittest.TestCase):
    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="rvb-access-")
        self.env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_") or k == "XDG_RUNTIME_DIR"}
        self.env["HOME"] = self.home
        self.sim = Sim()
        self.sim.create_user(EMAIL, PASSWORD)

    def tearDown(self):
        self.sim.stop()
        shutil.rmtree(self.home, ignore_errors=True)

    def vault_file(self):
        return os.path.join(self.home, ".local", "share", IDENTIFIER, "ravelbloom-auth.stronghold")

    def sign_in(self, session):
        session.get(ORIGIN + "/login")
        session.wait_for("return document.querySelector('h1')?.textContent === 'Welcome Back'")
        # The session check has opened the vault and found nothing: nothing is written before a sign-in.
        self.assertFalse(os.path.exists(self.vault_file()))
        submit_sign_in(session)
        session.wait_for(SIGNED_IN_FRAME, timeout=60)

    def test_a_session_signed_in_inside_the_host_survives_a_restart_without_clear_text_tokens(self):
        session = Session(BINARY, self.env)
        try:
            self.sign_in(session)
            tokens = session.execute_async(READ_TOKENS)
        finally:
            session.close()
        self.assertNotIn("error", tokens)
        self.assertTrue(tokens["access"] and tokens["refresh"], "both tokens are in the vault")
        vault_file = self.vault_file()
        self.assertEqual(tokens["snapshotPath"], vault_file)
        self.assertTrue(os.path.isfile(vault_file))
        with open(vault_file, "rb") as f:
            self.assertEqual(f.read(5), b"PARTI")

        needles = []
        for token in (tokens["access"], tokens["refresh"]):
            needles += [token.encode(), token.encode("utf-16-le")]
        self.assertEqual(files_containing(self.home, needles), [])

        # A new host process restores the session from the vault: no form, no new sign-in.
        self.sim.control("DELETE", "/requests")
        session = Session(BINARY, self.env)
        try:
            session.get(ORIGIN + "/")
            session.wait_for(SIGNED_IN_FRAME, timeout=60)
            time.sleep(1)
            self.assertEqual(session.execute("return location.pathname"), "/")
            later = session.execute_async(READ_TOKENS)
        finally:
            session.close()
        for token in (later["access"], later["refresh"]):
            needles += [token.encode(), token.encode("utf-16-le")]
        paths = self.sim.request_paths()
        self.assertNotIn("/auth/login", paths)
        self.assertIn("/me/profile", paths)
        self.assertEqual(files_containing(self.home, needles), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
