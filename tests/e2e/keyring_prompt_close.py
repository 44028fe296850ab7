"""The window keeps painting behind a keyring unlock prompt and closes when
asked, withdrawing the prompt. gnome-keyring 42 aborts after a prompt was
withdrawn this way, so scripts/test-host-e2e runs this in a keyring of its own,
after the rest of the suite:
  cd tests/e2e && ../../scripts/with-keyring xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
    /usr/bin/python3 -m unittest -v keyring_prompt_close"""

import subprocess
import time
import unittest

import x11
from test_vault_failures import (BINARY, TARGET, VaultFailureTest, lock_keyring, run, stored_blob,
                                 wait_for_prompt, wait_until_gone)


class PromptCloseTest(VaultFailureTest):
    def tearDown(self):
        # The keyring stays locked: the next unlock would end its daemon.
        self.sim.stop()

    def test_the_window_paints_and_closes_while_an_unlock_prompt_is_up(self):
        # Something to unlock: a stored password.
        if not stored_blob():
            run("secret-tool", "store", "--label=stronghold-password.ravelbloom-desktop", "target", TARGET,
                "service", "ravelbloom-desktop", "user", "stronghold-password", input=("7" * 64).encode("utf-16-le"))
        lock_keyring()
        process = subprocess.Popen([BINARY], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            prompt = wait_for_prompt()
            window = x11.find_window("Ravelbloom")
            # The UI is drawn behind the prompt: far more than a blank window's one colour.
            deadline = time.time() + 60
            while x11.colour_count(window) < 50 and time.time() < deadline:
                time.sleep(0.5)
            self.assertGreaterEqual(x11.colour_count(window), 50)
            x11.request_close(window)
            self.assertEqual(process.wait(timeout=30), 0)
            # Closing withdrew the question.
            wait_until_gone(prompt)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()



# Only this class's own test, not the ones it inherits its setup from.
def load_tests(loader, tests, pattern):
    return loader.loadTestsFromNames(
        ["keyring_prompt_close.PromptCloseTest.test_the_window_paints_and_closes_while_an_unlock_prompt_is_up"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
