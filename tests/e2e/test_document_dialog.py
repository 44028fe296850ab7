"""The registration form's "Terms of Service" link in the real host, driven with real clicks and
keys: the link opens in a new window in a browser, and the host has none, so the terms show in a
dialog over the form; Escape closes it, focus is back on the link, the typed values and the ticked
box are still there, the window never left /register, and the desktop's default handler (a
recording script in the throw-away home folder) was asked for nothing. Needs the stand-in on
HOST_API and the Secret Service for the page's session check (scripts/test-host-e2e runs it so)."""

import os
import unittest

from host import BINARY, ORIGIN, HostTest, host_env, install_stand_in_launcher, read_lines
from stand_in import SeededStandIn
from webdriver import Session

REGISTER = ORIGIN + "/register?ref=FRIEND42"
TYPED = {"input[type=email]": "jane@example.com", "#register-password": "password1",
         "#register-password-again": "password1"}
ESCAPE, TAB = "\ue00c", "\ue004"

FORM_VALUES = """
const value = (selector) => document.querySelector(selector).value;
return { email: value('input[type=email]'), username: value('#register-username'),
         password: value('#register-password'), again: value('#register-password-again'),
         referral: value('input[placeholder=Optional]'),
         agreed: document.querySelector('input[type=checkbox]').checked };
"""
DIALOG = """
const dialog = document.querySelector('[role=dialog]');
if (!dialog) return null;
const date = [...dialog.querySelectorAll('p')].find((p) => p.textContent.startsWith('Last updated: '));
const content = dialog.querySelector('[role=region]');
if (!date || !content) return null;
return { title: dialog.querySelector('h2').textContent, date: date.textContent,
         content: content.textContent.trim().length > 0, focusInside: dialog.contains(document.activeElement) };
"""
FOCUS_INSIDE = "return document.querySelector('[role=dialog]').contains(document.activeElement)"
# Stands for "the next thing the default handler is asked to open": a new-window link to the web.
MARKER_LINK = """
const link = document.createElement('a');
link.href = 'https://ravelbloom.example/marker';
link.target = '_blank';
link.textContent = 'marker';
link.id = 'marker';
document.body.append(link);
"""


class DriverSession(Session):
    """Element clicks, typed keys and pressed keys through the automation, as real input events."""

    def element(self, css):
        found = self._call("POST", f"/session/{self.id}/element", {"using": "css selector", "value": css})
        return next(iter(found.values()))

    def type_into(self, css, text):
        self._call("POST", f"/session/{self.id}/element/{self.element(css)}/value", {"text": text})

    def press(self, key):
        actions = [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
        self._call("POST", f"/session/{self.id}/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": actions}]})


class DocumentDialogTest(SeededStandIn, HostTest):
    def setUp(self):
        super().setUp()
        self.opened = install_stand_in_launcher(self.home)

    def session(self):
        session = DriverSession(BINARY, host_env(self.home), os.path.join(self.home, "host.log"))
        self.addCleanup(session.close)
        # The signed-out start settles on /login first; navigating earlier races it.
        session.wait_for_url(ORIGIN + "/login")
        return session

    def test_the_terms_link_shows_the_terms_over_the_form_and_leaves_the_form_as_it_was(self):
        session = self.session()
        session.get(REGISTER)
        session.wait_for("return document.body.innerText.includes('Register your account and verify your email.')")
        for css, text in TYPED.items():
            session.type_into(css, text)
        session.click("input[type=checkbox]")
        filled = session.execute(FORM_VALUES)
        self.assertEqual(filled, {"email": "jane@example.com", "username": "jane", "password": "password1",
                                  "again": "password1", "referral": "FRIEND42", "agreed": True})

        session.click("a[href='/terms']")
        shown = session.wait_for(DIALOG)
        self.assertEqual(shown["title"], "Terms of Service")
        self.assertTrue(shown["content"])
        self.assertTrue(shown["focusInside"])
        for _ in range(5):
            session.press(TAB)
            self.assertTrue(session.execute(FOCUS_INSIDE))

        session.press(ESCAPE)
        session.wait_for("return document.querySelector('[role=dialog]') === null")
        self.assertEqual(session.execute("return document.activeElement.getAttribute('href')"), "/terms")
        self.assertEqual(session.execute(FORM_VALUES), filled)
        self.assertEqual(session.url(), REGISTER)

        # The default handler's first request is the marker's: the terms link asked it for nothing.
        session.execute(MARKER_LINK)
        session.click("#marker")
        self.assertEqual(read_lines(self.opened, 1), ["https://ravelbloom.example/marker"])
        self.assertEqual(session.url(), REGISTER)


if __name__ == "__main__":
    unittest.main()
