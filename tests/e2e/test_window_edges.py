"""Where the real window meets the world, driven with real clicks: outside addresses (links in
service HTML, the sign-in page's "← Home", location, forms, window.open, a redirect, a site that
cannot be reached) go to the desktop's default handler (a recording script in the throw-away home
folder) and the window stays on the UI; downloads are never written; pages cannot read the
clipboard while the UI's copy buttons still copy; the vault operations touch no file but the vault
file. Needs the Secret Service for the vault (scripts/test-host-e2e runs under scripts/with-keyring)
and the stand-in on HOST_API."""

import http.server
import json
import os
import subprocess
import threading
import unittest

from host import BINARY, IDENTIFIER, ORIGIN, RUN, HostTest, host_env, install_stand_in_launcher, read_lines
from webdriver import Session
from stand_in import SeededStandIn, sim_control
from signed_in import open_tab, sign_in

# Links as the service writes them in a help page (the UI keeps http(s), mailto and tel links;
# the titles let the test find them, ids do not survive the cleaning).
HELP_HTML = """
<h1>Help</h1>
<p><a title="faq" href="https://ravelbloom.example/faq">FAQ</a></p>
<p><a title="dead" href="https://unreachable.invalid/guide">Guide</a></p>
<p><a title="mail" href="mailto:help@ravelbloom.example?subject=Hello&amp;attach=/etc/passwd">Write to us</a></p>
<p><a title="redirect" href="{local}/moved">Moved</a></p>
<p><a title="attachment" href="{local}/report.txt">Report</a></p>
"""

SHOWS_HELP = "return location.href === arguments[0] && !!document.querySelector('a[title=faq]') && document.querySelector('h1')?.textContent"
CLIPBOARD_SECRET = "test test test seed phrase never to be read"


class LocalSite:
    """An outside web server on loopback: a redirect, an attachment and a page, and the paths asked for."""

    def __init__(self):
        asked = self.asked = []

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                asked.append(self.path)
                if self.path == "/moved":
                    self.send_response(302)
                    self.send_header("Location", "https://ravelbloom.example/moved-here")
                    self.end_headers()
                    return
                if self.path == "/page":
                    body = b"<h1>Sign in again</h1><form><input type=password></form>"
                    self.send_response(200)
                    self.send_header("Content-Type", "text/html")
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                    return
                body = b"quarterly report\n"
                self.send_response(200)
                self.send_header("Content-Type", "text/plain")
                self.send_header("Content-Disposition", 'attachment; filename="report.txt"')
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def files_under(folder):
    found = set()
    for directory, _, names in os.walk(folder):
        found.update(os.path.relpath(os.path.join(directory, n), folder) for n in names)
    return found


class WindowEdgesTest(SeededStandIn, HostTest):
    def setUp(self):
        super().setUp()
        self.record = install_stand_in_launcher(self.home)
        self.site = LocalSite()
        self.addCleanup(self.site.stop)
        sim_control("POST", "/content", {"entries": [
            {"key": "help_page", "locale": "en", "title": "Help", "content": HELP_HTML.format(local=self.site.url)}]})

    def session(self):
        session = Session(BINARY, host_env(self.home), os.path.join(self.home, "host.log"))
        self.addCleanup(session.close)
        return session

    def open_help(self, session):
        session.get(ORIGIN + "/help")
        session.wait_for("return !!document.querySelector('a[title=faq]')")

    def assert_still_on_help(self, session):
        self.assertEqual(session.url(), ORIGIN + "/help")
        self.assertTrue(session.execute(SHOWS_HELP, ORIGIN + "/help"))

    def test_outside_addresses_go_to_the_default_handler_and_the_window_stays_on_the_ui(self):
        session = self.session()
        self.open_help(session)
        expected = []

        def opens(action, url):
            action()
            expected.append(url)
            self.assertEqual(read_lines(self.record, len(expected)), expected)
            self.assert_still_on_help(session)

        opens(lambda: session.click("a[title=faq]"), "https://ravelbloom.example/faq")
        # A site that cannot be reached leaves no engine error page behind.
        opens(lambda: session.click("a[title=dead]"), "https://unreachable.invalid/guide")
        # A mail program gets the message's own fields only.
        opens(lambda: session.click("a[title=mail]"), "mailto:help@ravelbloom.example?subject=Hello")
        # The window never follows a redirect: the address goes out as it was pressed.
        opens(lambda: session.click("a[title=redirect]"), self.site.url + "/moved")
        opens(lambda: session.execute("location.href = 'https://ravelbloom.example/from-script'"),
              "https://ravelbloom.example/from-script")
        # window.open from a press (without one the engine blocks the popup itself).
        session.execute("const b = document.createElement('button'); b.id = 'popup'; b.textContent = 'Open';"
                        "b.onclick = () => window.open('https://ravelbloom.example/popup'); document.body.prepend(b);")
        opens(lambda: session.click("#popup"), "https://ravelbloom.example/popup")
        opens(lambda: session.execute(
            "const f = document.createElement('form'); f.action = 'https://ravelbloom.example/search';"
            "const q = document.createElement('input'); q.name = 'q'; q.value = 'taps'; f.append(q);"
            "document.body.append(f); f.submit();"), "https://ravelbloom.example/search?q=taps")

        # Other schemes are refused outright; the next outside link shows they were handled.
        session.execute("location.href = 'file:///etc/passwd'")
        session.execute("setTimeout(() => { location.href = 'data:text/html,<h1>Sign in again</h1>'; }, 0)")
        opens(lambda: session.execute("setTimeout(() => { location.href = 'https://ravelbloom.example/after'; }, 50)"),
              "https://ravelbloom.example/after")
        # A pressed link never reaches the outside site from here.
        self.assertNotIn("/moved", self.site.asked)
        # A script's navigation is let through until its frame is known: the main frame's answer
        # (here a redirect to a site that cannot be reached) never shows, its address goes out.
        opens(lambda: session.execute("location.href = arguments[0]", self.site.url + "/moved"),
              "https://ravelbloom.example/moved-here")
        # ...and a page that answers, one that could pose as the app, is never shown.
        opens(lambda: session.execute("location.href = arguments[0]", self.site.url + "/page"), self.site.url + "/page")
        handles = session._call("GET", f"/session/{session.id}/window/handles")
        self.assertEqual(len(handles), 1, "no second window")

    def test_the_sign_in_pages_home_link_goes_to_the_default_handler(self):
        session = self.session()
        session.get(ORIGIN + "/login")
        home = session.wait_for("const a = [...document.querySelectorAll('a')].find((x) => x.textContent.includes('Home'));"
                                "if (a) a.setAttribute('data-e2e', 'home'); return a?.href;")
        session.click("[data-e2e=home]")
        self.assertEqual(read_lines(self.record, 1), [home])
        self.assertEqual(session.url(), ORIGIN + "/login")
        self.assertTrue(session.execute("return document.querySelectorAll('input[type=password]').length > 0"))

    def test_downloads_are_never_written(self):
        session = self.session()
        self.open_help(session)
        before = files_under(self.home)
        # An attachment behind an outside link: the default handler gets the address.
        session.click("a[title=attachment]")
        self.assertEqual(read_lines(self.record, 1), [self.site.url + "/report.txt"])
        self.assertNotIn("/report.txt", self.site.asked)
        # A download the page makes itself, pressed by the user.
        session.execute("const a = document.createElement('a'); a.id = 'blob'; a.textContent = 'Save';"
                        "a.download = 'export.txt'; a.href = URL.createObjectURL(new Blob(['secret export']));"
                        "document.body.prepend(a);")
        session.click("#blob")
        session.execute("location.href = 'https://ravelbloom.example/marker'")
        self.assertEqual(read_lines(self.record, 2), [self.site.url + "/report.txt", "https://ravelbloom.example/marker"])
        self.assertEqual(session.url(), ORIGIN + "/help")
        written = {f for f in files_under(self.home) - before
                   if not f.startswith((".cache/", f".local/state/{IDENTIFIER}/webview/", ".local/share/applications/"))
                   and f != "opened-urls.txt"}
        self.assertEqual(written, set(), "a download must write nothing")
        for name in ("report.txt", "export.txt"):
            self.assertFalse(any(os.path.basename(f) == name for f in files_under(self.home)), name)

    def test_pages_cannot_read_the_clipboard_and_the_copy_buttons_still_copy(self):
        owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-loops", "0", "-quiet"],
                                 stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        owner.stdin.write(CLIPBOARD_SECRET.encode())
        owner.stdin.close()
        self.addCleanup(owner.kill)
        session = self.session()
        sign_in(session)
        read = session.execute_async(RUN % """
          const area = document.createElement('textarea');
          document.body.append(area);
          area.focus();
          const pasted = document.execCommand('paste');
          let text = null, refused = null;
          try { text = await navigator.clipboard.readText(); } catch (e) { refused = e.name; }
          const items = [];
          try { for (const item of await navigator.clipboard.read()) items.push(item.types); } catch (e) { items.push(e.name); }
          area.remove();
          return { pasted, area: area.value, text, refused, items };
        """)
        self.assertNotIn(CLIPBOARD_SECRET, json.dumps(read))
        self.assertEqual(read["value"]["area"], "")

        open_tab(session, "Referrals")
        code = session.wait_for("const b = document.querySelector('button[aria-label=\"Copy referral code\"]');"
                                "if (!b || b.disabled) return null; b.setAttribute('data-e2e', 'copy-code');"
                                "return b.closest('section, article, div')?.textContent;")
        session.click("[data-e2e=copy-code]")
        session.wait_for("return document.body.innerText.includes('Copied')")
        copied = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True, text=True,
                                timeout=10).stdout
        self.assertNotEqual(copied, CLIPBOARD_SECRET)
        self.assertTrue(copied and copied in code, f"{copied!r} is not the shown code")

    def test_the_opener_refuses_an_overlong_address_and_hands_on_only_a_mails_own_fields(self):
        session = self.session()
        self.open_help(session)
        answer = session.execute_async(RUN % """
          const answers = [];
          for (const url of ['https://ravelbloom.example/' + 'a'.repeat(9000),
                             'mailto:help@ravelbloom.example?body=Hi&attach=%2Fetc%2Fpasswd&cc=a@b.example']) {
            try { answers.push(await bridge.invoke('opener_open_url', { url })); } catch (e) { answers.push(e); }
          }
          return answers;
        """)
        self.assertEqual(answer["value"], ["Not allowed to open a url longer than 8192 bytes", None])
        self.assertEqual(read_lines(self.record, 1), ["mailto:help@ravelbloom.example?body=Hi&cc=a@b.example"])

    def test_the_vault_operations_leave_files_outside_the_data_folder_untouched(self):
        bashrc = os.path.join(self.home, ".bashrc")
        with open(bashrc, "wb") as f:
            f.write(b"export PATH=$HOME/bin:$PATH\n")
        session = self.session()
        self.open_help(session)
        answer = session.execute_async(RUN % """
          const path = %s;
          const password = await bridge.invoke('get_or_create_stronghold_password', { generatedPassword: 'a'.repeat(64) });
          const errors = [];
          for (const [operation, args] of [['vault_open', { password }], ['vault_create_client', { client: 'c' }],
                                           ['vault_save', {}]]) {
            try { await bridge.invoke(operation, { snapshotPath: path, ...args }); errors.push(null); }
            catch (e) { errors.push(e); }
          }
          return errors;
        """ % json.dumps(bashrc))
        self.assertEqual(answer["value"], ["The vault can only be kept in the application's data folder"] * 3)
        with open(bashrc, "rb") as f:
            self.assertEqual(f.read(), b"export PATH=$HOME/bin:$PATH\n")
        self.assertEqual([n for n in os.listdir(self.home) if n.startswith(".bashrc")], [".bashrc"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
