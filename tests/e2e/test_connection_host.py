"""The service out of reach, inside the real host: a start keeps the session in the
vault, says so on the restoring card and signs in by itself once the service answers;
a signed-in outage shows one strip and a failure box with Try again, and both go when
the service is back. WebKit's own "Load failed" shows nowhere. Needs the stand-in
built and the host built against HOST_API; run by scripts/test-host-e2e inside
xvfb-run and a private keyring. With RVB_SCREENSHOT_DIR set, the states are saved
there as PNG files in both themes, for a person to look at."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

import x11
from stand_in import Sim, sim_control
from test_access_host import READ_TOKENS, SIGNED_IN_FRAME
from webdriver import Session
from host import BINARY, ORIGIN, host_env
from signed_in import open_tab, sign_in

CONNECTION_LOST = "Ravelbloom can't be reached. Check your connection; we'll keep trying."
UNREACHABLE = "Ravelbloom can't be reached. Check your connection and try again."
ENGINE_TEXTS = ("Load failed", "Failed to fetch", "NetworkError", "fetch failed")

CARD_SAYS_UNREACHABLE = ("const card = document.querySelector('main .shell-center__card');"
                         f" return !!card && card.innerText.includes({CONNECTION_LOST!r})"
                         " && [...card.querySelectorAll('button')].some((b) => b.textContent === 'Try again');")
STRIP_SHOWN = (f"return [...document.querySelectorAll('[role=status]')].some((s) => s.textContent === {CONNECTION_LOST!r});")
STRIP_GONE = f"return ![...document.querySelectorAll('[role=status]')].some((s) => s.textContent === {CONNECTION_LOST!r});"
FAILURE_BOX = (f"const box = [...document.querySelectorAll('[role=alert]')].find((a) => a.textContent.includes({UNREACHABLE!r}));"
               " return !!box && [...box.querySelectorAll('button')].some((b) => b.textContent === 'Try again');")
NO_FAILURE_BOX = "return document.querySelectorAll('[role=alert]').length === 0;"
SET_THEME = ("const theme = arguments[0];"
             " if (!document.documentElement.classList.contains(theme))"
             " document.querySelector('button[aria-label=\"Toggle theme\"]').click();")


def cut_off():
    """Every /api request is refused at the connection: the service is out of reach."""
    sim_control("POST", "/failures", {"rules": [{"path": "**", "refuse": True}]})


def restore():
    sim_control("DELETE", "/failures")


class ConnectionHostTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sim = Sim()

    @classmethod
    def tearDownClass(cls):
        restore()
        cls.sim.stop()

    def setUp(self):
        restore()
        sim_control("POST", "/reset", {"seed": True})
        self.home = tempfile.mkdtemp(prefix="rvb-connection-")

    def tearDown(self):
        restore()
        shutil.rmtree(self.home, ignore_errors=True)

    def screenshot(self, session, name):
        folder = os.environ.get("RVB_SCREENSHOT_DIR")
        if not folder:
            return
        os.makedirs(folder, exist_ok=True)
        # The window as the X server shows it (WebDriver's own screenshot can stall while the
        # page waits on the service).
        subprocess.run(["import", "-window", str(x11.find_window("Ravelbloom")), os.path.join(folder, f"{name}.png")],
                       check=True, timeout=30)

    def assert_no_engine_text(self, session):
        text = session.execute("return document.body.innerText;")
        for engine_text in ENGINE_TEXTS:
            self.assertNotIn(engine_text, text)

    def test_a_start_while_the_service_is_out_of_reach_keeps_the_vault_session_and_signs_in_by_itself(self):
        session = Session(BINARY, host_env(self.home))
        try:
            sign_in(session)
            session.wait_for(SIGNED_IN_FRAME, timeout=60)
            session.execute("localStorage.setItem('theme', 'dark');")
        finally:
            session.close()

        cut_off()
        sim_control("DELETE", "/requests")
        session = Session(BINARY, host_env(self.home))
        try:
            session.get(ORIGIN + "/")
            session.wait_for(CARD_SAYS_UNREACHABLE, timeout=60)
            session.wait_for(STRIP_SHOWN)
            self.assert_no_engine_text(session)
            tokens = session.execute_async(READ_TOKENS)
            self.assertNotIn("error", tokens)
            self.assertTrue(tokens["access"] and tokens["refresh"], "both tokens stay in the vault")
            self.screenshot(session, "restoring-unreachable-dark")
            # Try again asks once more; the stand-in sees it refused like the others.
            refused = len([r for r in sim_control("GET", "/requests")["items"] if r["status"] == 0])
            session.execute("[...document.querySelectorAll('button')].find((b) => b.textContent === 'Try again').click();")
            self._wait_for_more_refused(refused)
            session.execute("localStorage.setItem('theme', 'light'); location.reload();")
            session.wait_for(CARD_SAYS_UNREACHABLE, timeout=60)
            session.wait_for("return document.documentElement.classList.contains('light');")
            self.screenshot(session, "restoring-unreachable-light")

            restore()
            # No press and no reload: the retry finds the service and the frame opens.
            session.wait_for(SIGNED_IN_FRAME, timeout=90)
            session.wait_for(STRIP_GONE, timeout=60)
            self.assertEqual(session.execute("return location.pathname"), "/")
        finally:
            session.close()
        paths = [r["path"] for r in sim_control("GET", "/requests")["items"]]
        self.assertNotIn("/auth/login", paths, "signed in again without the password")
        self.assertIn("/me/profile", paths)

    def _wait_for_more_refused(self, count, timeout=20):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if len([r for r in sim_control("GET", "/requests")["items"] if r["status"] == 0]) > count:
                return
            time.sleep(0.1)
        self.fail("Try again sent nothing")

    def test_an_outage_while_signed_in_shows_one_strip_and_the_screens_recover(self):
        session = Session(BINARY, host_env(self.home))
        try:
            sign_in(session)
            open_tab(session, "Tasks & Rewards")
            session.wait_for("return document.body.innerText.includes('Follow Ravelbloom');", timeout=60)
            cut_off()
            open_tab(session, "Activity")
            session.wait_for(FAILURE_BOX, timeout=60)
            session.wait_for(STRIP_SHOWN, timeout=60)
            self.assertEqual(session.execute(
                f"return [...document.querySelectorAll('[role=status]')].filter((s) => s.textContent === {CONNECTION_LOST!r}).length;"), 1)
            self.assert_no_engine_text(session)
            for theme in ("dark", "light"):
                session.execute(SET_THEME, theme)
                session.wait_for(f"return document.documentElement.classList.contains('{theme}');")
                self.screenshot(session, f"outage-activity-{theme}")
            # Another screen read for the first time fails the same way, its counts unknown rather than zero.
            open_tab(session, "Notifications")
            session.wait_for(FAILURE_BOX, timeout=60)
            self.assert_no_engine_text(session)
            self.assertEqual(session.execute(
                "return [...document.querySelectorAll('.info-tile')].filter((t) => /Unread|Loaded Items/.test(t.textContent))"
                ".map((t) => t.querySelector('.info-tile__value').textContent);"), ["—", "—"])

            restore()
            # The strip's probe finds the service; the failed screen reads again with no press and no reload.
            session.wait_for(STRIP_GONE, timeout=90)
            session.wait_for(NO_FAILURE_BOX, timeout=60)
            session.wait_for("return document.querySelectorAll('.notification-card').length > 0;", timeout=30)
            open_tab(session, "Activity")
            session.wait_for("return document.body.innerText.includes('Starter Package Purchase');", timeout=30)
            self.assert_no_engine_text(session)
            self.assertEqual(session.execute("return performance.getEntriesByType('navigation').length;"), 1)
        finally:
            session.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
