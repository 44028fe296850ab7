"""The real host under Xvfb: its window, the embedded UI under its content
policy, the private origin's storage, and the exit status of a normal close
and of broken start-ups. Run by scripts/test-host-e2e inside xvfb-run."""

import os
import re
import signal
import subprocess
import threading
import time
import unittest

import x11
from host import BINARY, IDENTIFIER, ORIGIN, HostTest, host_env
from webdriver import Session

DOCUMENTS = ["/", "/login", "/register", "/verify-email", "/resend-verification", "/forgot-password",
             "/reset-password", "/updates", "/help", "/about", "/privacy", "/terms", "/404", "/_not-found"]


def read(path):
    with open(path) as f:
        return f.read()


def wait_until(condition, timeout=30.0):
    deadline = time.time() + timeout
    while not condition():
        if time.time() > deadline:
            raise AssertionError(f"timed out waiting for {condition.__code__.co_name}")
        time.sleep(0.1)


def logged_through_now(session, log_path):
    """Waits until the page's console has written everything up to now to the log: a marker
    logged now comes after every earlier line of the same page."""
    marker = f"rvb-log-marker-{time.monotonic_ns()}"
    session.execute("console.log(arguments[0])", marker)
    wait_until(lambda: marker in read(log_path))


class WindowTest(HostTest):
    def test_window_is_titled_sized_centred_shows_the_ui_and_closing_it_exits_with_zero(self):
        log_path = os.path.join(self.home, "host.log")
        # The first-paint probe's console line marks the moment the page has painted: any
        # content-policy report of its documents is in the log before it.
        with open(log_path, "w") as log:
            process = subprocess.Popen([BINARY], env=host_env(self.home, RVB_LOG="debug", RVB_REPORT_FIRST_PAINT="1"),
                                       stdout=log, stderr=subprocess.STDOUT, text=True)
        try:
            window = x11.find_window("Ravelbloom")
            screen_w, screen_h = x11.screen_size()
            # The window manager may place the window a moment after it maps.
            centred = ((screen_w - 1280) // 2, (screen_h - 840) // 2, 1280, 840)
            wait_until(lambda: all(abs(a - b) <= 1 for a, b in zip(x11.geometry(window), centred)))
            x, y, width, height = x11.geometry(window)
            self.assertEqual((width, height), (1280, 840))
            self.assertLessEqual(abs(x - (screen_w - width) // 2), 1)
            self.assertLessEqual(abs(y - (screen_h - height) // 2), 1)
            hints = subprocess.run(["xprop", "-id", str(window), "WM_NORMAL_HINTS"], capture_output=True,
                                   text=True).stdout
            self.assertIn("minimum size: 1024 by 720", hints)
            icon = subprocess.run(["xprop", "-id", str(window), "-notype", "-len", "1000000", "_NET_WM_ICON"],
                                  capture_output=True, text=True).stdout
            self.assertEqual(re.findall(r"Icon \((\d+) x \d+\)", icon), ["32", "128", "256"])
            # The class the installed desktop entry names as StartupWMClass.
            wm_class = subprocess.run(["xprop", "-id", str(window), "WM_CLASS"], capture_output=True, text=True).stdout
            self.assertEqual(re.findall(r'"([^"]*)"', wm_class), [IDENTIFIER, IDENTIFIER])
            # The start-up hook runs right after the window is created.
            folders = [os.path.join(self.home, f, IDENTIFIER) for f in (".local/share", ".local/state")]
            deadline = time.time() + 20
            while not all(map(os.path.isdir, folders)) and time.time() < deadline:
                time.sleep(0.2)
            self.assertTrue(all(map(os.path.isdir, folders)), folders)
            # The UI is drawn: the window holds far more than the blank page's one colour.
            deadline = time.time() + 60
            while x11.colour_count(window) < 50 and time.time() < deadline:
                time.sleep(0.5)
            self.assertGreaterEqual(x11.colour_count(window), 50)
            wait_until(lambda: "rvb-first-paint" in read(log_path))
            self.assertNotIn("Content Security Policy", read(log_path))
            x11.request_close(window)
            status, _, _ = self.finish(process)
            self.assertEqual(status, 0, open(log_path).read()[-2000:])
        finally:
            if process.poll() is None:
                process.kill()

    def test_a_data_folder_that_cannot_be_created_ends_with_101(self):
        blocker = os.path.join(self.home, "not-a-folder")
        with open(blocker, "w") as f:
            f.write("x")
        status, _, err = self.finish(self.start(XDG_DATA_HOME=blocker))
        self.assertEqual(status, 101)
        self.assertIn("Failed to setup app: error encountered during setup hook: Not a directory", err)

    def test_a_missing_web_view_runtime_shows_a_dialog_then_ends_with_101(self):
        process = self.start(WEBKIT_EXEC_PATH=os.path.join(self.home, "no-webkit"))
        try:
            dialog = x11.find_window("Ravelbloom")
            x11.request_close(dialog)
            status, _, err = self.finish(process)
            self.assertEqual(status, 101)
            self.assertIn("error while running Ravelbloom desktop app: the WebKitGTK web view runtime could not be found",
                          err)
        finally:
            if process.poll() is None:
                process.kill()


class OutputWatch:
    """Collects a stream's lines in the background; wait_for blocks until one holds a text."""

    def __init__(self, stream):
        self.lines = []
        self.changed = threading.Condition()
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for line in stream:
            with self.changed:
                self.lines.append(line)
                self.changed.notify_all()

    def count(self, text):
        with self.changed:
            return sum(text in line for line in self.lines)

    def wait_for(self, text, times=1, timeout=60):
        with self.changed:
            if not self.changed.wait_for(lambda: sum(text in line for line in self.lines) >= times, timeout):
                raise AssertionError(f"never saw {text!r} {times} time(s); last lines: {self.lines[-10:]}")


def web_process_of(pid, other_than=None, timeout=60):
    """The WebKit web process under the host, waiting for one that is not `other_than`."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        for child in descendants(pid):
            try:
                with open(f"/proc/{child}/comm") as f:
                    name = f.read().strip()
            except OSError:
                continue
            if name.startswith("WebKitWebProces") and child != other_than:
                return child
        time.sleep(0.1)
    raise AssertionError("no (new) web process under the host")


def descendants(pid):
    """Every process under `pid`, children first, from the kernel's child lists."""
    found = []
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/children") as f:
                for child in f.read().split():
                    found += [int(child)] + descendants(int(child))
    except OSError:
        pass
    return found


class PageProcessTest(HostTest):
    def test_a_page_process_that_ends_is_reloaded_and_one_that_keeps_ending_leaves_a_notice(self):
        process = subprocess.Popen([BINARY], env=host_env(self.home, RVB_REPORT_FIRST_PAINT="1"),
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        try:
            # The host's own messages and the page's console (the probe's lines) both come on standard error.
            out = err = OutputWatch(process.stdout)
            out.wait_for("rvb-first-paint ")
            web = web_process_of(process.pid)
            # Three ends in a row: each time the page comes back in a new process and paints again.
            for reload in range(1, 4):
                os.kill(web, signal.SIGKILL)
                err.wait_for("reloading the page", times=reload)
                out.wait_for("rvb-first-paint ", times=1 + reload)
                web = web_process_of(process.pid, other_than=web)
            # A fourth within the minute: the notice, and no further reload.
            os.kill(web, signal.SIGKILL)
            err.wait_for("showing the stopped notice instead of reloading")
            self.assertEqual(err.count("reloading the page"), 3)
            self.assertIsNone(process.poll(), "the window stays open with the notice")
            x11.request_close(x11.find_window("Ravelbloom"))
            self.assertEqual(process.wait(timeout=30), 0)
        finally:
            if process.poll() is None:
                process.kill()


THEME_APPLIED = "return document.documentElement.style.colorScheme !== '' && document.readyState === 'complete'"
MOUNTED = "return document.getElementById('root') !== null && document.getElementById('root').childElementCount > 0"

INJECT = """
const done = arguments[arguments.length - 1];
let violated = null;
document.addEventListener('securitypolicyviolation', (e) => { violated = e.violatedDirective; });
const script = document.createElement('script');
script.textContent = arguments[0];
document.head.appendChild(script);
setTimeout(() => done({ ran: window.__rvbInjected === true, violated }), 300);
"""


class UiTest(HostTest):
    def session(self, log_path=os.devnull):
        """A session on the host once its own start (signed out) has settled on /login.

        Navigating earlier races the main document, whose restore sends the
        window on to /login and can cut the test's own navigation short."""
        session = Session(BINARY, host_env(self.home), log_path)
        try:
            session.wait_for_url(ORIGIN + "/login")
        except Exception:
            session.close()
            raise
        return session

    def test_every_document_runs_under_its_policy_and_foreign_inline_scripts_are_refused(self):
        # One session per document: WebKit's automation loses track of a page
        # after several navigations in one session. The main document sends a
        # signed-out user on to /login, which the window test covers.
        log_path = os.path.join(self.home, "host.log")
        for route in DOCUMENTS[1:]:
            open(log_path, "w").close()  # each document's reports only: sessions append to the log
            session = self.session(log_path)
            try:
                session.get(ORIGIN + route)
                # The theme bootstrap is an inline script: it only runs when its hash is in the policy.
                # get() returns once the document has loaded; ask once, as a page
                # that navigates on its own leaves polling automation hanging.
                self.assertEqual(session.execute("return document.documentElement.style.colorScheme"), "dark", route)
                logged_through_now(session, log_path)
                reports = [line for line in read(log_path).splitlines()
                           if "Content Security Policy" in line or "Refused to" in line]
                self.assertEqual(reports, [], route)
                if route != "/about":
                    continue
                # Inline scripts whose hash is not in the document's list are refused.
                for source in ["window.__rvbInjected = true;", "(function(){window.__rvbInjected = true})();"]:
                    result = session.execute_async(INJECT, source)
                    self.assertFalse(result["ran"], source)
                    self.assertTrue(str(result["violated"]).startswith("script-src"), result)
                logged_through_now(session, log_path)
                self.assertIn("Content Security Policy", read(log_path))
            finally:
                session.close()

    def test_the_private_origin_is_secure_and_its_storage_persists(self):
        session = self.session()
        try:
            session.get(ORIGIN + "/about")
            session.wait_for(MOUNTED)
            facts = session.execute(
                "localStorage.setItem('rvb-e2e', 'kept');"
                "return { secure: window.isSecureContext, subtle: typeof crypto.subtle?.digest,"
                " origin: location.origin, session: (sessionStorage.setItem('s', '1'), sessionStorage.getItem('s')) };")
            self.assertEqual(facts, {"secure": True, "subtle": "function", "origin": ORIGIN, "session": "1"})
        finally:
            session.close()
        session = self.session()
        try:
            session.get(ORIGIN + "/about")
            self.assertEqual(session.wait_for("return localStorage.getItem('rvb-e2e')"), "kept")
        finally:
            session.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
