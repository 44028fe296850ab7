"""The vault and the keyring under failure, in the real host with a real
gnome-keyring (scripts/with-keyring) under Xvfb: a locked keyring whose unlock
prompt is cancelled, vault files the stored password cannot open, no Secret
Service at all, a window that stays alive behind a prompt, private folders
under umask 000, and the inspector switches a release build ignores. Run by
scripts/test-host-e2e."""

import glob
import os
import shutil
import socket
import stat
import subprocess
import tempfile
import time
import unittest

import x11
from stand_in import Sim
from host import BINARY, IDENTIFIER, ORIGIN, host_env
from test_access_host import EMAIL, PASSWORD, SIGNED_IN_FRAME, READ_TOKENS, submit_sign_in
from webdriver import Session

TARGET = "stronghold-password.ravelbloom-desktop"
# The password of the throw-away keyring that scripts/with-keyring creates.
KEYRING_PASSWORD = "ravelbloom-test-keyring"
SET_ASIDE = "Your saved session could not be opened. Please sign in again."
SAVE_FAILED = "Your session could not be saved on this computer: "
FORM = "return document.querySelector('h1')?.textContent === 'Welcome Back'"
PAGE_TEXT = "return document.body.innerText"


def run(*command, **kwargs):
    return subprocess.run(list(command), capture_output=True, check=False, **kwargs)


def stored_blob():
    return run("secret-tool", "lookup", "target", TARGET).stdout


def lock_keyring():
    out = run("gdbus", "call", "--session", "--dest", "org.freedesktop.secrets", "--object-path",
              "/org/freedesktop/secrets", "--method", "org.freedesktop.Secret.Service.Lock",
              "[objectpath '/org/freedesktop/secrets/collection/login']")
    assert out.returncode == 0, out.stderr


def keyring_locked():
    out = run("gdbus", "call", "--session", "--dest", "org.freedesktop.secrets", "--object-path",
              "/org/freedesktop/secrets/collection/login", "--method", "org.freedesktop.DBus.Properties.Get",
              "org.freedesktop.Secret.Collection", "Locked").stdout
    return b"true" in out


def prompts():
    """Ids of the visible keyring prompts (gcr's system prompter windows)."""
    ids = run("xdotool", "search", "--onlyvisible", "--class", "gcr-prompter").stdout.split()
    # The prompter keeps a tiny helper window; the prompt is the big one.
    found = []
    for i in ids:
        try:
            width = x11.geometry(int(i))[2]
        except subprocess.CalledProcessError:
            continue  # the window closed between the search and the look at its size
        if width > 200:
            found.append(int(i))
    return found


def laid_out(window):
    """The dialog lays out its buttons after mapping: its size and picture stop changing."""
    try:
        first = (x11.geometry(window), x11.colour_count(window))
        time.sleep(0.1)
        return first == (x11.geometry(window), x11.colour_count(window)) and first[1] > 10
    except subprocess.CalledProcessError:
        return False


def wait_for_prompt(timeout=60.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        found = prompts()
        if found and laid_out(found[0]):
            return found[0]
        time.sleep(0.2)
    raise AssertionError("no keyring prompt appeared")


def wait_until_gone(window, timeout=30.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if window not in prompts():
            return
        time.sleep(0.2)
    raise AssertionError("the keyring prompt stayed up")


def click(window, dx_from_right, dy_from_bottom):
    x, y, width, height = x11.geometry(window)
    run("xdotool", "mousemove", "--sync", str(x + width - dx_from_right), str(y + height - dy_from_bottom),
        "click", "1")


def press_cancel(window):
    # gcr's prompt: "Cancel" then "Unlock" along the bottom right.
    click(window, 135, 20)
    wait_until_gone(window)


def unlock_with_password(window):
    x, y, width, _ = x11.geometry(window)
    run("xdotool", "mousemove", "--sync", str(x + width // 2 + 60), str(y + 85), "click", "1")
    run("xdotool", "type", "--delay", "30", KEYRING_PASSWORD)
    run("xdotool", "key", "Return")
    wait_until_gone(window)


def unlock_keyring():
    """Unlocks the login keyring through its prompt, as its user would."""
    if not keyring_locked():
        return
    lookup = subprocess.Popen(["secret-tool", "lookup", "target", TARGET], stdout=subprocess.DEVNULL)
    try:
        unlock_with_password(wait_for_prompt())
        lookup.wait(timeout=30)
    finally:
        if lookup.poll() is None:
            lookup.kill()
    assert not keyring_locked()


class VaultFailureTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # The prompter is started by the bus, which began before the display.
        run("dbus-update-activation-environment", "DISPLAY", "XAUTHORITY")

    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="rvb-vault-")
        self.env = host_env(self.home)
        self.sim = Sim()
        self.sim.create_user(EMAIL, PASSWORD)
        self.sessions = []

    def tearDown(self):
        for session in self.sessions:
            session.close()
        unlock_keyring()
        self.sim.stop()
        shutil.rmtree(self.home, ignore_errors=True)

    def session(self, env=None):
        session = Session(BINARY, env or self.env)
        self.sessions.append(session)
        return session

    def roaming(self, *parts):
        return os.path.join(self.home, ".local", "share", IDENTIFIER, *parts)

    def salt_file(self):
        return os.path.join(self.home, ".local", "state", IDENTIFIER, "stronghold-salt.txt")

    def set_aside_files(self):
        return sorted(glob.glob(self.roaming("ravelbloom-auth.stronghold.unreadable-*")))

    def sign_in(self, session):
        session.get(ORIGIN + "/login")
        session.wait_for(FORM, timeout=60)
        submit_sign_in(session)
        session.wait_for(SIGNED_IN_FRAME, timeout=60)

    def logins_and_logouts(self):
        return [p for p in self.sim.request_paths() if p in ("/auth/login", "/auth/logout")]

    def test_unopenable_vaults_are_set_aside_and_one_sign_in_signs_in_again(self):
        session = self.session()
        self.sign_in(session)
        vault = self.roaming("ravelbloom-auth.stronghold")

        def damage_bytes(change):
            def apply():
                with open(vault, "rb") as f:
                    data = f.read()
                with open(vault, "wb") as f:
                    f.write(change(data))
            return apply

        def flip(data):
            return data[:len(data) // 2] + bytes([data[len(data) // 2] ^ 1]) + data[len(data) // 2 + 1:]

        def work_factor_24(data):
            stanza = data.index(b"-> scrypt ")
            end = data.index(b"\n", stanza)
            return data[:end - 2] + b"24" + data[end:]

        def over_limit():
            with open(vault, "r+b") as f:
                f.truncate(300 << 20)  # holes: never read, so never large in memory

        def short_salt():
            with open(self.salt_file(), "wb") as f:
                f.write(os.urandom(31))

        cases = [
            ("one flipped byte", damage_bytes(flip)),
            ("cut short", damage_bytes(lambda d: d[:len(d) - 40])),
            ("empty", damage_bytes(lambda d: b"")),
            ("over the size limit", over_limit),
            ("work factor 24", damage_bytes(work_factor_24)),
            ("salt deleted", lambda: os.remove(self.salt_file())),
            ("salt of 31 bytes", short_salt),
            ("credential deleted", lambda: run("secret-tool", "clear", "target", TARGET)),
        ]
        for what, damage in cases:
            with self.subTest(what):
                before = self.set_aside_files()
                damage()
                damaged_size = os.path.getsize(vault)
                self.sim.control("DELETE", "/requests")
                session.get(ORIGIN + "/")
                # The restore fails, the sign-in page says why, and the old file is kept aside.
                session.wait_for(FORM, timeout=60)
                session.wait_for(f"return document.body.innerText.includes({SET_ASIDE!r})", timeout=30)
                added = [f for f in self.set_aside_files() if f not in before]
                self.assertEqual(len(added), 1, self.set_aside_files())
                self.assertEqual(os.path.getsize(added[0]), damaged_size)
                self.assertFalse(os.path.exists(vault))
                # One sign-in is enough, and it is stored in a fresh vault.
                submit_sign_in(session)
                session.wait_for(SIGNED_IN_FRAME, timeout=60)
                tokens = session.execute_async(READ_TOKENS)
                self.assertNotIn("error", tokens)
                self.assertTrue(tokens["access"] and tokens["refresh"])
                self.assertEqual(self.logins_and_logouts(), ["/auth/login"])

    def test_a_cancelled_unlock_prompt_keeps_the_stored_password_and_asks_once_per_need(self):
        session = self.session()
        self.sign_in(session)
        password_blob = stored_blob()
        self.assertEqual(len(password_blob), 128)
        vault_bytes = open(self.roaming("ravelbloom-auth.stronghold"), "rb").read()

        lock_keyring()
        self.sim.control("DELETE", "/requests")
        session.get(ORIGIN + "/")
        # The restore asks to unlock; Cancel is not "no password stored".
        press_cancel(wait_for_prompt())
        session.wait_for(FORM, timeout=60)
        self.assertEqual(prompts(), [], "a second prompt after Cancel")
        self.assertTrue(keyring_locked())
        self.assertEqual(self.logins_and_logouts(), [])

        # Signing in asks once more; Cancel again: the sign-in fails with the store's
        # message and the new session is logged out at the service.
        submit_sign_in(session)
        press_cancel(wait_for_prompt())
        message = session.wait_for(
            f"return [...document.querySelectorAll('[role=alert]')].map(e => e.textContent)"
            f".find(t => t.startsWith({SAVE_FAILED!r}))", timeout=60)
        self.assertIn("Could not read Stronghold password: ", message)
        self.assertEqual(prompts(), [])
        deadline = time.time() + 30
        while self.logins_and_logouts() != ["/auth/login", "/auth/logout"] and time.time() < deadline:
            time.sleep(0.2)
        self.assertEqual(self.logins_and_logouts(), ["/auth/login", "/auth/logout"])

        # Unlocking at the next sign-in opens the same vault with the same password.
        submit_sign_in(session)
        unlock_with_password(wait_for_prompt())
        session.wait_for(SIGNED_IN_FRAME, timeout=60)
        self.assertEqual(stored_blob(), password_blob, "the stored password was replaced")
        self.assertEqual(self.set_aside_files(), [])
        self.assertNotEqual(open(self.roaming("ravelbloom-auth.stronghold"), "rb").read(), vault_bytes)

    def test_without_a_secret_service_the_sign_in_says_why_and_leaves_no_session_open(self):
        session = self.session(dict(self.env, DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/rvb-test-bus"))
        session.get(ORIGIN + "/login")
        session.wait_for(FORM, timeout=60)
        self.sim.control("DELETE", "/requests")
        submit_sign_in(session)
        message = session.wait_for(
            "return document.querySelector('.auth-error-line')?.textContent", timeout=60)
        self.assertTrue(message.startswith(
            SAVE_FAILED + "Could not read Stronghold password: Platform secure storage failure: "), message)
        deadline = time.time() + 30
        while self.logins_and_logouts() != ["/auth/login", "/auth/logout"] and time.time() < deadline:
            time.sleep(0.2)
        self.assertEqual(self.logins_and_logouts(), ["/auth/login", "/auth/logout"])
        self.assertFalse(os.path.exists(self.roaming("ravelbloom-auth.stronghold")))

    def test_folders_and_files_are_private_under_umask_000(self):
        old = os.umask(0)
        try:
            session = self.session()
        finally:
            os.umask(old)
        self.sign_in(session)
        session.execute("localStorage.setItem('ravelbloom-web-probe', '1')")
        session.close()
        self.sessions.remove(session)
        roots = [os.path.join(self.home, ".local", "share", IDENTIFIER),
                 os.path.join(self.home, ".local", "state", IDENTIFIER),
                 os.path.join(self.home, ".cache", IDENTIFIER)]
        loose = []
        for root in roots:
            self.assertTrue(os.path.isdir(root), root)
            for dirpath, dirnames, filenames in os.walk(root):
                for name in [dirpath] + [os.path.join(dirpath, n) for n in filenames]:
                    info = os.lstat(name)
                    if stat.S_ISLNK(info.st_mode):
                        continue
                    if stat.S_IMODE(info.st_mode) & 0o077:
                        loose.append((name, oct(stat.S_IMODE(info.st_mode))))
        for parent in (".local", ".local/share", ".local/state", ".cache"):
            mode = stat.S_IMODE(os.stat(os.path.join(self.home, parent)).st_mode)
            if mode & 0o077:
                loose.append((parent, oct(mode)))
        self.assertEqual(loose, [])
        self.assertTrue(os.path.isfile(self.roaming("ravelbloom-auth.stronghold")))

    def test_a_release_build_ignores_the_inspector_switches(self):
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            port = s.getsockname()[1]
        env = dict(self.env, WEBKIT_INSPECTOR_HTTP_SERVER=f"127.0.0.1:{port}",
                   WEBKIT_INSPECTOR_SERVER=f"127.0.0.1:{port}", RVB_DEVTOOLS="1")
        process = subprocess.Popen([BINARY], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            window = x11.find_window("Ravelbloom")
            deadline = time.time() + 60
            while x11.colour_count(window) < 50 and time.time() < deadline:
                time.sleep(0.5)
            with socket.socket() as probe:
                self.assertNotEqual(probe.connect_ex(("127.0.0.1", port)), 0, "an inspector server is listening")
            x11.request_close(window)
            self.assertEqual(process.wait(timeout=30), 0)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()


if __name__ == "__main__":
    unittest.main(verbosity=2)
