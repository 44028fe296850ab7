"""The desktop update notice in the real host: the UI signs in against the
service stand-in, whose content store announces a newer version, and the host's
URL opener hands the update link to a test URL handler registered for https
in the throw-away home folder (never a real browser). Needs the Secret Service
for the vault (scripts/test-host-e2e runs under scripts/with-keyring)."""

import json
import os
import stat
import time
import unittest

from host import BINARY, ORIGIN, HostTest, host_env
from stand_in import SeededStandIn, sim_control
from signed_in import sign_in
from webdriver import Session

UPDATE_URL = "https://downloads.ravelbloom.example/Ravelbloom-Setup.exe"
CLICK = "[...document.querySelectorAll('button')].find((b) => b.textContent.trim() === arguments[0]).click();"
HAS_TEXT = "return document.body.innerText.includes(arguments[0]);"
BUTTON_SHOWN = "return [...document.querySelectorAll('button')].some((b) => b.textContent.trim() === arguments[0]);"


def announce(**entries):
    keys = {"latest": "desktop.update.latest_version", "url": "desktop.update.url"}
    sim_control("POST", "/content", {"entries": [{"key": keys[k], "content": v, "locale": "en"}
                                                  for k, v in entries.items()]})


class UpdateNoticeTest(SeededStandIn, HostTest):
    def setUp(self):
        super().setUp()
        self.opened = os.path.join(self.home, "opened.txt")
        self.install_url_handler()

    def install_url_handler(self):
        handler = os.path.join(self.home, "record-url")
        with open(handler, "w") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{self.opened}"\n')
        os.chmod(handler, stat.S_IRWXU)
        apps = os.path.join(self.home, ".local", "share", "applications")
        os.makedirs(apps, exist_ok=True)
        with open(os.path.join(apps, "rvb-e2e-url-recorder.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=URL recorder\nNoDisplay=true\n"
                    f"Exec={handler} %u\nMimeType=x-scheme-handler/https;x-scheme-handler/http;\n")
        config = os.path.join(self.home, ".config")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\nx-scheme-handler/https=rvb-e2e-url-recorder.desktop\n"
                    "x-scheme-handler/http=rvb-e2e-url-recorder.desktop\n")

    def opened_urls(self):
        if not os.path.exists(self.opened):
            return []
        with open(self.opened) as f:
            return f.read().split()

    def test_a_newer_minor_version_blocks_and_the_button_opens_the_https_link_through_the_host(self):
        announce(latest="4.1.0", url=UPDATE_URL)
        session = Session(BINARY, host_env(self.home))
        try:
            sign_in(session)
            session.wait_for("return document.querySelector('h1')?.textContent === 'New version available'")
            self.assertTrue(session.execute(HAS_TEXT, "Current version: 4.0.0 · Latest version: 4.1.0"))
            session.execute(CLICK, "Update now")
            deadline = time.time() + 20
            while time.time() < deadline and not self.opened_urls():
                time.sleep(0.2)
            self.assertEqual(self.opened_urls(), [UPDATE_URL])

            announce(url="http://downloads.ravelbloom.example/setup.exe")
            session.get(ORIGIN + "/")
            session.wait_for("return document.querySelector('h1')?.textContent === 'New version available'")
            session.execute(CLICK, "Update now")
            session.wait_for("return document.querySelector('[role=alert]')?.textContent === "
                             "'Update link must be an HTTPS URL.'")
            time.sleep(1)
            self.assertEqual(self.opened_urls(), [UPDATE_URL])
        finally:
            session.close()

    def test_a_newer_patch_version_shows_the_notice_for_about_five_seconds(self):
        announce(latest="4.0.1", url=UPDATE_URL)
        session = Session(BINARY, host_env(self.home))
        try:
            sign_in(session)
            toast = "A new Windows version is available. Click to update."
            session.wait_for(f"return {BUTTON_SHOWN.replace('return ', '').replace('arguments[0]', json.dumps(toast))}")
            shown = time.time()
            self.assertTrue(session.execute(HAS_TEXT, "Welcome back,"))
            while time.time() - shown < 15 and session.execute(BUTTON_SHOWN, toast):
                time.sleep(0.1)
            visible = time.time() - shown
            self.assertGreater(visible, 4.0)
            self.assertLess(visible, 9.0)
        finally:
            session.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
