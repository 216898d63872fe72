"""The program as a user installs it: `cmake --install --strip` into a prefix
of its own and the contents of the Debian package, each started through its
`zobira` launcher from an unrelated folder, checked as a packager checks them
(stripped and hardened program, menu entry, lintian), and the manual page."""

import configparser
import gzip
import os
import re
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

from harness import SOURCE, UTF8, ZOBIRA, Terminal
from screens import GOOD_LUCK, PAGE_PROMPT, answer_dialog, check_closing_screen

# The build folder the tests run from: the one that holds the program.
BUILD = Path(ZOBIRA).parent
SYSTEM_PATH = ("/usr/bin", "/bin")
NAME_LINE = "zobira - list first and middle name combinations for a new baby"
DESKTOP_ENTRY = "share/applications/zobira.desktop"
ICON = "share/icons/hicolor/scalable/apps/zobira.svg"
# Lintian's notes on a program that lacks part of Debian's hardening or
# keeps what Debian strips; they are only informational, so asked for by name.
LINTIAN_BUILD_TAGS = re.compile(r"^\w: zobira: (hardening-\S+|binary-has-unneeded-section)",
                                re.MULTILINE)


def run(*command, cwd=None, env=None):
    """Runs a command, failing with its output when it fails; returns its
    standard output."""
    result = subprocess.run([str(part) for part in command], cwd=cwd, capture_output=True,
                            text=True, env=env)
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
        run("cmake", "--install", BUILD, "--prefix", prefix, "--strip")
        return prefix

    def check_installed_files(self, prefix):
        for program in ("bin/zobira", "libexec/zobira/zobira"):
            self.assertTrue(os.access(prefix / program, os.X_OK), program)
        shipped = sorted(path.name for path in (SOURCE / "data").glob("*.dat"))
        self.assertEqual(56, len(shipped))  # 54 lists, the popularity table, the pronunciations
        self.assertEqual(shipped, sorted(path.name for path in (prefix / "share/zobira").iterdir()))
        for name in shipped:
            self.assertEqual((SOURCE / "data" / name).read_bytes(),
                             (prefix / "share/zobira" / name).read_bytes(), name)
        self.assertEqual((SOURCE / "packaging/zobira.1").read_bytes(),
                         self.read_gzip(prefix / "share/man/man1/zobira.1.gz"))
        self.assertRegex(self.read_gzip(prefix / "share/doc/zobira/changelog.gz").decode(),
                         r"^zobira \(\d+\.\d+\) ")
        for document in ("copyright", "README.names"):
            self.assertTrue((prefix / "share/doc/zobira" / document).is_file(), document)
        self.check_silent("desktop-file-validate", prefix / DESKTOP_ENTRY)
        desktop = configparser.ConfigParser(interpolation=None)
        desktop.optionxform = str
        desktop.read(prefix / DESKTOP_ENTRY)
        entry = desktop["Desktop Entry"]
        self.assertEqual(("true", Path(ICON).stem), (entry["Terminal"], entry["Icon"]))
        self.assertTrue(os.access(prefix / "bin" / entry["Exec"], os.X_OK), entry["Exec"])
        self.assertEqual("{http://www.w3.org/2000/svg}svg",
                         ElementTree.parse(prefix / ICON).getroot().tag)
        self.check_program(prefix / "libexec/zobira/zobira")

    def check_silent(self, *command):
        """Runs a checker, which must succeed and have nothing to say: no
        error, warning or hint."""
        result = subprocess.run([str(part) for part in command], capture_output=True, text=True)
        self.assertEqual((0, ""), (result.returncode, result.stdout + result.stderr), command[0])

    def read_gzip(self, path):
        """The contents of a gzip file whose header holds no file name and
        no time stamp, so that every build makes the same bytes."""
        header = path.read_bytes()[:10]
        self.assertEqual(b"\x1f\x8b", header[:2], path)
        self.assertEqual((0, b"\0\0\0\0"), (header[3] & 0x08, header[4:8]), path)
        return gzip.decompress(path.read_bytes())

    def check_program(self, program):
        """The installed program is stripped as Debian strips programs and
        hardened as Debian builds them."""
        sections = re.findall(r"^\s*\[\s*\d+\] (\S+)", run("readelf", "-S", "-W", program),
                              re.MULTILINE)
        self.assertIn(".text", sections)
        left = [name for name in sections
                if name in (".symtab", ".comment", ".note") or name.startswith(".debug")]
        self.assertEqual([], left)
        self.assertIn("Position-Independent Executable", run("readelf", "-h", program))
        self.assertIn("GNU_RELRO", run("readelf", "-l", "-W", program))
        self.assertRegex(run("readelf", "-d", program), r"\(FLAGS\)\s+BIND_NOW")
        symbols = run("readelf", "--dyn-syms", "-W", program)
        self.assertIn("__stack_chk_fail", symbols)
        self.assertRegex(symbols, r" __\w+_chk@")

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
        # The launcher gives its lists only when the command line names none.
        for arguments in (["--version"], ["--lists", "/nowhere", "--version"],
                          ["--lists=/nowhere", "--version"]):
            self.assertEqual("zobira 1.1\n", run(prefix / "bin/zobira", *arguments, cwd="/"))
        # The popularity table is installed beside the lists, where the
        # launcher's folder leads the program.
        self.assertRegex(run(prefix / "bin/zobira", "--popularity", "Joshua", cwd="/"),
                         r"^Joshua, boys: rank 57 in 2024, 5,244 births\n  1880s ")
        # And so are the pronunciations, which the settings of syllables read.
        # (--count asks for the printer too: a print server that is not there.)
        self.assertRegex(run(prefix / "bin/zobira", "--syllables", "3", "--count", "J", "boys",
                             cwd="/", env={**os.environ, "CUPS_SERVER": "/nonexistent.sock"}),
                         r"\n  first names    \d+ of 137 \(Jname-m.dat\)\n")

    def test_the_installed_program_without_lists_names_the_installed_ones(self):
        prefix = self.install()
        with Terminal(prefix / "libexec/zobira/zobira", path=SYSTEM_PATH) as t:
            answer_dialog(t, "j", " ", "smith", "m", "y", "s")
            t.wait_for("Press any key to continue...")
            t.type("x")
            self.assertEqual(1, t.wait_exit())
            self.assertEqual("zobira: name the folder of the name lists with --lists DIR; the"
                             f" shipped lists are in '{prefix / 'share/zobira'}'",
                             t.stderr().splitlines()[-1])

    def test_uninstall_removes_what_cmake_install_put_in_place_and_nothing_else(self):
        prefix = self.install()
        manifest = prefix.parent / "install_manifest.txt"
        installed = sorted(path for path in prefix.rglob("*") if not path.is_dir())
        manifest.write_text("".join(f"{path}\n" for path in installed))
        for other in ("bin/other", "share/doc/other/README", "share/applications/other.desktop"):
            (prefix / other).parent.mkdir(parents=True, exist_ok=True)
            (prefix / other).write_text("not Zobira's")
        uninstall = ["cmake", f"-DMANIFEST={manifest}", "-P", SOURCE / "packaging/uninstall.cmake"]
        run(*uninstall)
        self.assertEqual(["bin/other", "share/applications/other.desktop", "share/doc/other/README"],
                         sorted(str(path.relative_to(prefix)) for path in prefix.rglob("*")
                                if not path.is_dir()))
        self.assertEqual([], list(prefix.rglob("zobira")))
        run(*uninstall)  # once more: nothing left to remove is no fault
        manifest.unlink()
        result = subprocess.run([str(part) for part in uninstall], capture_output=True, text=True)
        self.assertNotEqual(0, result.returncode)
        self.assertIn("nothing was installed from this build folder", result.stderr)

    def test_manual_page(self):
        page = self.install() / "share/man/man1/zobira.1.gz"
        env = {name: value for name, value in os.environ.items()
               if name not in ("MAN_KEEP_FORMATTING", "MANOPT", "MANROFFOPT")}
        env.update(MANWIDTH="80", LC_ALL=UTF8)
        shown = subprocess.run(["man", "--warnings", "-l", str(page)], env=env,
                               capture_output=True, text=True)
        self.assertEqual((0, ""), (shown.returncode, shown.stderr))
        lines = shown.stdout.splitlines()
        self.assertEqual("NAME", lines[2])
        self.assertEqual(" " * 7 + NAME_LINE, lines[3])
        for heading in ("SYNOPSIS", "DESCRIPTION", "OPTIONS", "KEYS", "FILES", "PRINTING",
                        "EXIT STATUS"):
            self.assertIn(heading, lines)
        self.assertLessEqual(max(map(len, lines)), 80)
        source = SOURCE / "packaging/zobira.1"
        self.check_silent("groff", "-man", "-ww", "-z", source)
        self.check_silent("mandoc", "-Tlint", "-Wall", source)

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
        depends = [dep.split()[0] for dep in fields["Depends"].split(", ")]
        self.assertIn("libncursesw6", depends)
        self.assertIn("libcups2", depends)  # loaded when printing, so named by hand
        self.assertEqual("cups-client", fields["Suggests"])
        # Errors and warnings fail lintian itself; of its informational notes
        # only those about how the program was built and stripped matter here.
        # Lintian leaves a folder of its own in TMPDIR: one of the test's.
        notes = run("lintian", "--fail-on", "error,warning", "--display-info", "--pedantic", deb,
                    env={**os.environ, "TMPDIR": str(self.temporary_folder())})
        self.assertEqual([], LINTIAN_BUILD_TAGS.findall(notes), notes)

        root = self.temporary_folder() / "root"
        run("dpkg-deb", "-x", deb, root)
        self.check_installed_files(root / "usr")
        self.check_listing_from_anywhere(root / "usr/bin/zobira", root / "usr/share/zobira")


if __name__ == "__main__":
    unittest.main()
