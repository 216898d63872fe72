"""The program as a user installs it: `cmake --install` into a prefix of its
own and the contents of the Debian package, each started through its
`zobira` launcher from an unrelated folder, and the manual page."""

import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from harness import SOURCE, UTF8, ZOBIRA, Terminal
from screens import GOOD_LUCK, PAGE_PROMPT, answer_dialog, check_closing_screen

# The build folder the tests run from: the one that holds the program.
BUILD = Path(ZOBIRA).parent
SYSTEM_PATH = ("/usr/bin", "/bin")
NAME_LINE = "zobira - list first and middle name combinations for a new baby"


def run(*command, cwd=None):
    """Runs a command, failing with its output when it fails; returns its
    standard output."""
    result = subprocess.run([str(part) for part in command], cwd=cwd, capture_output=True,
                            text=True)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(map(str, command))} failed ({result.returncode}):\n"
                             f"{result.stdout}{result.stderr}")
    return result.stdout


class InstallTest(unittest.TestCase):
    def temporary_folder(self):
        folder = Path(tempfile.mkdtemp(prefix="zobira-install-"))
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        return folder

    def install(self):
        prefix = self.temporary_folder() / "prefix"
        run("cmake", "--install", BUILD, "--prefix", prefix)
        return prefix

    def check_installed_files(self, prefix):
        for program in ("bin/zobira", "libexec/zobira/zobira"):
            self.assertTrue(os.access(prefix / program, os.X_OK), program)
        shipped = sorted(path.name for path in (SOURCE / "data").glob("*.dat"))
        self.assertEqual(54, len(shipped))
        self.assertEqual(shipped, sorted(path.name for path in (prefix / "share/zobira").iterdir()))
        for name in shipped:
            self.assertEqual((SOURCE / "data" / name).read_bytes(),
                             (prefix / "share/zobira" / name).read_bytes(), name)
        for page in ("share/man/man1/zobira.1", "share/doc/zobira/LICENSE",
                     "share/doc/zobira/README.names"):
            self.assertTrue((prefix / page).is_file(), page)

    def check_listing_from_anywhere(self, launcher, lists):
        """Starts `launcher` from / and lists J with no middle name for boys:
        the first page holds the first twelve names of the installed list,
        Joshua first."""
        boys = (lists / "Jname-m.dat").read_text().splitlines()[1:13]
        self.assertEqual("Joshua", boys[0])
        with Terminal(launcher, cwd="/", path=SYSTEM_PATH) as t:
            answer_dialog(t, "j", " ", "smith", "m", "y", "s")
            rows = t.wait_for(PAGE_PROMPT)
            page = [text for name in boys for text in (f"{name}  SMITH", "")]
            self.assertEqual(page + [PAGE_PROMPT], rows)
            t.press("Esc")
            t.wait_for(GOOD_LUCK)
            self.assertEqual(0, t.wait_exit())
            check_closing_screen(self, t.screen_after_exit())
            self.assertEqual("", t.stderr())

    def test_cmake_install_into_a_prefix(self):
        prefix = self.install()
        self.check_installed_files(prefix)
        self.check_listing_from_anywhere(prefix / "bin/zobira", prefix / "share/zobira")

    def test_manual_page(self):
        page = self.install() / "share/man/man1/zobira.1"
        env = {name: value for name, value in os.environ.items()
               if name not in ("MAN_KEEP_FORMATTING", "MANOPT", "MANROFFOPT")}
        env.update(MANWIDTH="80", LC_ALL=UTF8)
        shown = subprocess.run(["man", "--warnings", "-l", str(page)], env=env,
                               capture_output=True, text=True)
        self.assertEqual((0, ""), (shown.returncode, shown.stderr))
        lines = shown.stdout.splitlines()
        self.assertEqual("NAME", lines[2])
        self.assertEqual(" " * 7 + NAME_LINE, lines[3])
        for heading in ("SYNOPSIS", "DESCRIPTION", "KEYS", "FILES", "PRINTING", "EXIT STATUS"):
            self.assertIn(heading, lines)
        self.assertLessEqual(max(map(len, lines)), 80)
        checked = subprocess.run(["groff", "-man", "-ww", "-z", str(page)], capture_output=True,
                                 text=True)
        self.assertEqual((0, ""), (checked.returncode, checked.stderr))

    def test_debian_package(self):
        out = self.temporary_folder()
        run("cpack", "-G", "DEB", "-B", out, cwd=BUILD)
        (deb,) = out.glob("*.deb")
        fields = run("dpkg-deb", "-f", deb, "Package", "Version", "Architecture", "Depends",
                     "Suggests")
        fields = dict(line.split(": ", 1) for line in fields.splitlines())
        self.assertEqual("zobira", fields["Package"])
        self.assertEqual("1.1", fields["Version"])
        self.assertEqual(run("dpkg", "--print-architecture").strip(), fields["Architecture"])
        self.assertIn("libncursesw6", [dep.split()[0] for dep in fields["Depends"].split(", ")])
        self.assertEqual("cups-client", fields["Suggests"])

        root = self.temporary_folder() / "root"
        run("dpkg-deb", "-x", deb, root)
        self.check_installed_files(root / "usr")
        self.check_listing_from_anywhere(root / "usr/bin/zobira", root / "usr/share/zobira")


if __name__ == "__main__":
    unittest.main()
