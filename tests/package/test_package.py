"""The Debian package: what it holds, and a user's whole round with it (dpkg
-i, /usr/bin/ravelbloom showing our window against the stand-in, dpkg --purge
leaving nothing behind but the user's own data). Run by scripts/test-package
inside xvfb-run and a private keyring, as root or with sudo; RVB_PACKAGE and
RVB_DBGSYM_PACKAGE name the built packages, HOST_API the stand-in they use."""

import configparser
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ET

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import x11  # noqa: E402
from test_access_host import Sim  # noqa: E402

with open(os.path.join(ROOT, "build-settings.json")) as f:
    SETTINGS = json.load(f)
APP_ID = SETTINGS["appIdentifier"]
PACKAGE = "ravelbloom"
DEB = os.path.abspath(os.environ.get("RVB_PACKAGE", ""))
DBGSYM = os.path.abspath(os.environ.get("RVB_DBGSYM_PACKAGE", ""))
HOST_API = os.environ.get("HOST_API", "http://127.0.0.1:8787/api")
SUDO = [] if os.geteuid() == 0 else ["sudo", "-n"]
ICON_SIZES = [32, 128, 256]
# What a test build reads and does: none of it may be in the program a user gets.
TEST_SWITCH_NAMES = [b"RVB_AUTOMATION", b"RVB_LOG", b"RVB_REPORT_FIRST_PAINT", b"RVB_DEVTOOLS",
                     b"webkit_web_context_set_automation_allowed", b"rvb-first-paint", b"rvb-rendering"]

EXPECTED_FILES = sorted([
    "usr/bin/ravelbloom",
    f"usr/share/applications/{APP_ID}.desktop",
    f"usr/share/metainfo/{APP_ID}.metainfo.xml",
    *[f"usr/share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in ICON_SIZES],
    "usr/share/doc/ravelbloom/copyright",
    "usr/share/doc/ravelbloom/changelog.gz",
    "usr/share/man/man1/ravelbloom.1.gz",
])

# Where a package like ours puts things, and where dpkg keeps its records of it.
WATCHED = ["/usr/bin", "/usr/share/applications", "/usr/share/metainfo", "/usr/share/icons/hicolor",
           "/usr/share/doc", "/usr/share/man/man1", "/usr/lib/debug", "/etc", "/var/lib/dpkg/info"]
# Indexes the system's triggers rebuild for every package; not ours to remove.
SYSTEM_CACHES = {"icon-theme.cache", "mimeinfo.cache"}


def process_tree(root):
    """The pid and the pids of all descendants (the web view's processes)."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    parent = int(f.read().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                continue
            children.setdefault(parent, []).append(int(entry))
    found, todo = set(), [root]
    while todo:
        pid = todo.pop()
        found.add(pid)
        todo += children.get(pid, [])
    return found


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def run(*args, **kwargs):
    return subprocess.run(list(args), capture_output=True, text=True, **kwargs)


def dpkg(*args):
    """dpkg as root, waiting while another program holds the dpkg lock."""
    deadline = time.time() + 300
    while True:
        result = run(*SUDO, "dpkg", *args)
        if result.returncode == 0 or "lock" not in result.stderr or time.time() > deadline:
            return result
        time.sleep(2)


def is_installed():
    return "install ok installed" in run("dpkg-query", "-W", "-f=${Status}", PACKAGE).stdout


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    assert header[:8] == b"\x89PNG\r\n\x1a\n", path
    return int.from_bytes(header[16:20], "big"), int.from_bytes(header[20:24], "big")


def desktop_entry(path):
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(path)
    return parser["Desktop Entry"]


def elf_sections(path):
    return set(re.findall(r"\]\s+(\.\S+)", run("readelf", "-S", "-W", path).stdout))


def build_id(path):
    return re.search(r"Build ID: ([0-9a-f]+)", run("readelf", "-n", path).stdout).group(1)


def snapshot():
    paths = set()
    for top in WATCHED:
        for dirpath, dirnames, filenames in os.walk(top):
            paths.update(os.path.join(dirpath, name) for name in dirnames + filenames)
    return paths


def premultiplied(rgba):
    return [c * rgba[i - i % 4 + 3] // 255 if i % 4 != 3 else c for i, c in enumerate(rgba)]


def window_icon(window, size):
    """RGBA bytes of the window's _NET_WM_ICON image of the given size."""
    out = run("xprop", "-id", str(window), "-notype", "-f", "_NET_WM_ICON", "32c", " $0+", "_NET_WM_ICON").stdout
    values = [int(v) for v in re.findall(r"\d+", out.partition(" ")[2])]
    while values:
        width, height, pixels = values[0], values[1], values[2:2 + values[0] * values[1]]
        if width == size:
            return bytes(b for argb in pixels for b in ((argb >> 16) & 255, (argb >> 8) & 255, argb & 255, argb >> 24))
        values = values[2 + width * height:]
    raise AssertionError(f"the window has no {size} px icon")


def file_icon(path):
    """RGBA bytes of a PNG file."""
    return subprocess.run(["convert", path, "-depth", "8", "rgba:-"], capture_output=True, check=True).stdout


class PackageContentsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for path in (DEB, DBGSYM):
            if not os.path.isfile(path):
                raise AssertionError(f"{path} is missing: run scripts/build-package")
        cls.tree = tempfile.mkdtemp(prefix="rvb-deb-")
        cls.debug_tree = tempfile.mkdtemp(prefix="rvb-dbgsym-")
        subprocess.run(["dpkg-deb", "-x", DEB, cls.tree], check=True)
        subprocess.run(["dpkg-deb", "-x", DBGSYM, cls.debug_tree], check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tree, ignore_errors=True)
        shutil.rmtree(cls.debug_tree, ignore_errors=True)

    def path(self, relative):
        return os.path.join(self.tree, relative)

    def test_holds_exactly_our_files_owned_by_root_with_plain_modes(self):
        listing = run("dpkg-deb", "-c", DEB).stdout.splitlines()
        files = sorted(line.split()[-1].removeprefix("./") for line in listing if line.startswith("-"))
        self.assertEqual(files, EXPECTED_FILES)
        for line in listing:
            mode, owner, *_, name = line.split()
            self.assertEqual(owner, "root/root", name)
            expected = "drwxr-xr-x" if mode.startswith("d") else \
                "-rwxr-xr-x" if name.endswith("/usr/bin/ravelbloom") else "-rw-r--r--"
            self.assertEqual(mode, expected, name)

    def test_depends_on_the_package_of_every_library_the_program_loads(self):
        fields = {name: run("dpkg-deb", "-f", DEB, name).stdout.strip()
                  for name in ("Package", "Version", "Depends", "Installed-Size")}
        self.assertEqual((fields["Package"], fields["Version"]), (PACKAGE, SETTINGS["version"]))
        self.assertGreater(int(fields["Installed-Size"]), 0)
        depends = {re.split(r"[ (]", d.strip())[0] for d in fields["Depends"].split(",")}
        needed = re.findall(r"\(NEEDED\).*\[(.+)\]", run("readelf", "-d", self.path("usr/bin/ravelbloom")).stdout)
        self.assertIn("libwebkit2gtk-4.1.so.0", needed)
        for soname in needed:
            owners = run("dpkg", "-S", f"*/{soname}").stdout
            packages = {line.split(":")[0] for line in owners.splitlines()}
            self.assertTrue(packages & depends, f"{soname} ({packages}) is not in Depends: {fields['Depends']}")
        # The reaction buttons' emoji are drawn by the system's emoji font.
        self.assertEqual(run("dpkg-deb", "-f", DEB, "Recommends").stdout.strip(), "fonts-noto-color-emoji")

    def test_desktop_entry_icon_metainfo_and_window_class_share_the_application_id(self):
        entry = desktop_entry(self.path(f"usr/share/applications/{APP_ID}.desktop"))
        self.assertEqual(entry["Name"], SETTINGS["productName"])
        self.assertEqual((entry["Icon"], entry["StartupWMClass"]), (APP_ID, APP_ID))
        self.assertTrue(os.path.isfile(self.path("usr/bin/" + entry["Exec"])), entry["Exec"])
        for size in ICON_SIZES:
            icon = self.path(f"usr/share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png")
            self.assertEqual(png_size(icon), (size, size))
        metainfo = ET.parse(self.path(f"usr/share/metainfo/{APP_ID}.metainfo.xml")).getroot()
        self.assertEqual(metainfo.findtext("id"), APP_ID)
        self.assertEqual(metainfo.findtext("launchable"), f"{APP_ID}.desktop")
        self.assertEqual(metainfo.find("releases/release").get("version"), SETTINGS["version"])

    def test_program_is_stripped_and_its_debug_information_is_in_the_dbgsym_package(self):
        program = self.path("usr/bin/ravelbloom")
        sections = elf_sections(program)
        self.assertFalse(sections & {".symtab", ".debug_info", ".debug_line"}, sections)
        self.assertIn(".gnu_debuglink", sections)
        identifier = build_id(program)
        debug_file = os.path.join(self.debug_tree, "usr/lib/debug/.build-id", identifier[:2], identifier[2:] + ".debug")
        self.assertTrue(os.path.isfile(debug_file), debug_file)
        self.assertEqual(build_id(debug_file), identifier)
        self.assertIn(".debug_info", elf_sections(debug_file))
        self.assertEqual(run("dpkg-deb", "-f", DBGSYM, "Build-Ids").stdout.strip(), identifier)
        # The release really is optimised: far smaller than the debug information split off it.
        self.assertLess(os.path.getsize(program) * 4, os.path.getsize(debug_file))

    def test_program_talks_to_the_service_it_was_built_for(self):
        with open(self.path("usr/bin/ravelbloom"), "rb") as f:
            program = f.read()
        origin = re.match(r"https?://[^/]+", HOST_API).group(0)
        self.assertIn(origin.encode(), program)  # the content policy's connect-src
        self.assertNotIn(b"https://api.ravelbloom.example", program)

    def test_program_holds_no_test_switch_and_has_control_flow_protection(self):
        with open(self.path("usr/bin/ravelbloom"), "rb") as f:
            program = f.read()
        for name in TEST_SWITCH_NAMES:
            self.assertNotIn(name, program)
        # Built with -fcf-protection: indirect-branch landing pads throughout (the program's own
        # marking is left unset by this Debian's C start files, which carry none).
        code = run("objdump", "-d", "--no-show-raw-insn", self.path("usr/bin/ravelbloom")).stdout
        self.assertGreater(code.count("endbr64"), 1000)

    def test_copyright_is_machine_readable_and_names_the_fonts_and_program_licences(self):
        with open(self.path("usr/share/doc/ravelbloom/copyright")) as f:
            text = f.read()
        paragraphs = [dict(re.findall(r"^([A-Za-z-]+): ?(.*)$", p, re.MULTILINE)) for p in text.split("\n\n")]
        self.assertEqual(paragraphs[0]["Format"], "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
        files = {p["Files"]: p["License"] for p in paragraphs if "Files" in p}
        self.assertEqual(files["*"], "proprietary")
        self.assertEqual(files["web/pages/public/fonts/*"], "OFL-1.1")
        self.assertIn("MIT", files["web/node_modules/react/*"])
        licences = {p["License"] for p in paragraphs if "License" in p and "Files" not in p}
        self.assertTrue({lic for value in files.values() for lic in re.split(r" or | and ", value)} <= licences)
        self.assertIn("SIL OPEN FONT LICENSE Version 1.1", text)


class InstalledPackageTest(unittest.TestCase):
    def setUp(self):
        if not os.path.isfile(DEB):
            raise AssertionError(f"{DEB} is missing: run scripts/build-package")
        # Never purge an installation this test did not make.
        self.assertFalse(is_installed(), "ravelbloom is already installed here; remove it (dpkg --purge ravelbloom)")
        self.home = tempfile.mkdtemp(prefix="rvb-package-")
        self.addCleanup(shutil.rmtree, self.home, True)

    def purge(self):
        result = dpkg("--purge", PACKAGE)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_installed_program_shows_our_window_and_purge_leaves_only_the_users_data(self):
        before = snapshot()
        self.addCleanup(lambda: dpkg("--purge", PACKAGE))  # also when anything below fails
        result = dpkg("-i", DEB)
        self.assertEqual(result.returncode, 0, result.stderr)
        installed = [p for p in run("dpkg", "-L", PACKAGE).stdout.splitlines() if not os.path.isdir(p)]
        self.assertEqual(sorted(p.lstrip("/") for p in installed), EXPECTED_FILES)
        entry = desktop_entry(f"/usr/share/applications/{APP_ID}.desktop")
        self.assertEqual(shutil.which(entry["Exec"]), "/usr/bin/ravelbloom")

        user_data = self.run_program()

        self.purge()
        self.assertFalse(is_installed())
        self.assertEqual([p for p in installed if os.path.lexists(p)], [])
        leftovers = sorted(p for p in snapshot() - before
                           if os.path.basename(p) not in SYSTEM_CACHES
                           and (not p.startswith("/var/lib/dpkg/info/") or os.path.basename(p).startswith(PACKAGE + "."))
                           and run("dpkg", "-S", p).returncode != 0)  # another package's new file is not ours
        self.assertEqual(leftovers, [])
        self.assertEqual([d for d in user_data if not os.path.isdir(d)], [])

    def run_program(self):
        """Starts the installed program against the stand-in and closes it; returns the user's data folders."""
        sim = Sim()
        self.addCleanup(sim.stop)
        sim.control("DELETE", "/requests")
        env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_") or k == "XDG_RUNTIME_DIR"}
        env["HOME"] = self.home
        # The switches of test builds, and WebKit's own inspector server: all ignored.
        inspector = f"127.0.0.1:{free_port()}"
        env.update(RVB_AUTOMATION="1", RVB_LOG="1", RVB_REPORT_FIRST_PAINT="1", RVB_DEVTOOLS="1",
                   WEBKIT_INSPECTOR_SERVER=inspector, WEBKIT_INSPECTOR_HTTP_SERVER=inspector)
        log_path = os.path.join(self.home, "program.log")
        with open(log_path, "w") as log:
            process = subprocess.Popen(["/usr/bin/ravelbloom"], env=env, stdout=log, stderr=subprocess.STDOUT)
        self.addCleanup(lambda: process.poll() is None and process.kill())

        window = x11.find_window(SETTINGS["productName"])
        wm_class = run("xprop", "-id", str(window), "WM_CLASS").stdout
        self.assertEqual(re.findall(r'"([^"]*)"', wm_class), [APP_ID, APP_ID])
        icons = run("xprop", "-id", str(window), "-notype", "-len", "1000000", "_NET_WM_ICON").stdout
        self.assertEqual([int(n) for n in re.findall(r"Icon \((\d+) x \d+\)", icons)], ICON_SIZES)
        # The window shows the installed icon: the same picture, scaled by another filter.
        shown = premultiplied(window_icon(window, 32))
        installed = premultiplied(file_icon(f"/usr/share/icons/hicolor/32x32/apps/{APP_ID}.png"))
        self.assertEqual(len(shown), len(installed))
        difference = sum(abs(a - b) for a, b in zip(shown, installed)) / len(shown)
        self.assertLess(difference, 6, "the window's icon is not the installed one")

        # The UI inside talks to the stand-in it was built for.
        deadline = time.time() + 60
        while not sim.request_paths() and time.time() < deadline:
            time.sleep(0.5)
        self.assertNotEqual(sim.request_paths(), [], "the program sent the stand-in no request")
        # Nothing listens for a remote inspector or a WebDriver session, and the page's console stays in.
        listening = run("ss", "-Hltnp").stdout
        self.assertNotIn(":" + inspector.split(":")[1] + " ", listening)
        ours = process_tree(process.pid)
        self.assertEqual([line for line in listening.splitlines()
                          if ours & {int(p) for p in re.findall(r"pid=(\d+)", line)}], [])

        x11.request_close(window)
        try:
            status = process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.fail("the program did not exit after its window was closed")
        with open(log_path) as f:
            output = f.read()
        self.assertEqual(status, 0, output[-2000:])
        for marker in ("CONSOLE", "rvb-first-paint", "rvb-rendering"):
            self.assertNotIn(marker, output)
        folders = [os.path.join(self.home, base, APP_ID) for base in (".local/share", ".local/state")]
        self.assertEqual([d for d in folders if not os.path.isdir(d)], [])
        return folders


if __name__ == "__main__":
    unittest.main(verbosity=2)
