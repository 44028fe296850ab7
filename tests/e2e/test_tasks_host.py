"""A task's link inside the real host: the UI signs in against the service stand-in and
opens a task; the link must go to the desktop's default URL handler (a recording script
in the throw-away home folder, never a real browser), while the host's window stays on
the UI and no second web view appears. Needs the Secret Service for the vault
(scripts/test-host-e2e runs under scripts/with-keyring)."""

import time
import unittest

from host import BINARY, ORIGIN, HostTest, host_env, install_stand_in_launcher, read_lines, read_lines_now
from webdriver import Session
from stand_in import SeededStandIn
from signed_in import open_tab, sign_in

TASK_TITLE = "Follow Ravelbloom"
TASK_LINK = "https://ravelbloom.example/community"

# Marks the task's action button so that WebDriver can click it like a user would.
MARK_TASK_BUTTON = """
const card = [...document.querySelectorAll('article')].find((a) => a.querySelector('h3')?.textContent === arguments[0]);
const button = card?.querySelector('button');
if (!button || button.disabled || button.textContent.trim() !== arguments[1]) return false;
button.setAttribute('data-e2e', 'task-action');
return true;
"""
COUNTING_DOWN = "return /^Verifying \\d+s$/.test(document.querySelector('[data-e2e=task-action]')?.textContent.trim() ?? '');"


class TaskLinkTest(SeededStandIn, HostTest):
    def setUp(self):
        super().setUp()
        self.record = install_stand_in_launcher(self.home)

    def test_a_task_link_opens_in_the_default_handler_and_the_window_stays_on_the_ui(self):
        session = Session(BINARY, host_env(self.home))
        try:
            sign_in(session)
            open_tab(session, "Tasks & Rewards")
            session.wait_for("return (function () {" + MARK_TASK_BUTTON + "}).apply(null, "
                             + f"[{TASK_TITLE!r}, 'Visit']);")
            handles = session._call("GET", f"/session/{session.id}/window/handles")
            session.click("[data-e2e=task-action]")

            self.assertEqual(read_lines(self.record, 1), [TASK_LINK])
            session.wait_for(COUNTING_DOWN)
            self.assertEqual(session.url(), ORIGIN + "/#tasks")
            self.assertEqual(session._call("GET", f"/session/{session.id}/window/handles"), handles)
            time.sleep(1)
            self.assertEqual(read_lines_now(self.record), [TASK_LINK], "the link is opened once")
        finally:
            session.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
