"""tools/check-layers on a small tree of its own: two layers, low below high,
and every way an include can run upward or around the table."""

import os
import subprocess
import tempfile
import unittest
from pathlib import Path

CHECK = Path(__file__).resolve().parent / "check-layers"

TABLE = """# layer  right below it  system headers  its tests also use
low      -               none            -
high     low             any             -
side     -               any             -
"""


class CheckLayersTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="zobira-layers-")
        self.root = Path(self.folder.name)
        self.write("src/layers.txt", TABLE)
        self.write("src/low/low.h", "#pragma once\n")
        self.write("src/high/high.h", "#pragma once\n")
        self.write("src/side/side.h", "#pragma once\n")
        self.write("tests/support/fixture.h", "#pragma once\n")

    def tearDown(self):
        self.folder.cleanup()

    def write(self, name, text):
        path = self.root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
        return path

    def check(self, *args):
        result = subprocess.run([str(CHECK), "--source", str(self.root), *args],
                                capture_output=True, text=True)
        return result.returncode, result.stdout + result.stderr

    def test_includes_the_table_allows_pass(self):
        self.write("src/low/low.cc", '#include "low/low.h"\n#include <string>\n')
        self.write("src/high/high.cc", '#include "high/high.h"\n#include "low/low.h"\n'
                   "#include <unistd.h>\n")
        self.write("src/low/low_test.cc", '#include "low/low.h"\n#include "fixture.h"\n'
                   "#include <unistd.h>\n")
        self.write("tests/e2e/probe.cc", '#include "high/high.h"\n#include "fixture.h"\n')
        self.write("bench/own.h", "#pragma once\n")
        self.write("bench/bench.cc", '#include "own.h"\n#include "side/side.h"\n')
        status, output = self.check()
        self.assertEqual(0, status, output)

    def test_each_way_around_the_table_is_refused_and_named(self):
        os.symlink("../high", self.root / "src/low/up")
        cases = [  # (what low.cc includes, what the refusal says)
            ('"high/high.h"', "lets it use no high"),
            ('"../high/high.h"', "by a path"),
            (f'"{self.root}/src/high/high.h"', "by a path"),
            ('"low/../high/high.h"', "by a path"),
            ('"high.h"', "no header named from src/"),  # as with -I src/high
            ('"low.h"', "no header named from src/"),  # its own folder, unnamed
            ('<high/high.h>', "the project's header"),
            ('<high.h>', "the project's header"),
            ('"low/up/high.h"', "through a link"),
            ("UPWARD", "a macro"),
            ('"fixture.h"', "only tests"),
            ("<unistd.h>", "built by both editions"),
            ('"side/side.h"', "lets it use no side"),
        ]
        for include, refusal in cases:
            self.write("src/low/low.cc", f"#include {include}\n")
            status, output = self.check()
            self.assertEqual(1, status, include)
            self.assertIn("src/low/low.cc:1: ", output, include)
            self.assertIn(refusal, output, include)
        self.write("src/low/low.cc", '%:  include_next "high/high.h"\n')
        self.assertEqual(1, self.check()[0], "a digraph and include_next")

    def test_headers_really_compiled_from_are_checked_in_the_build(self):
        self.write("src/low/low.cc", '#include "low/low.h"\n')
        build = self.root / "build"
        depfile = self.write("build/src/low/low.cc.o.d",
                             f"src/low/low.cc.o: {self.root}/src/low/low.cc \\\n"
                             f" {self.root}/src/low/low.h /usr/include/stdio.h\n")
        self.assertEqual(0, self.check("--build", str(build))[0])
        # As if low.cc had reached high.h through a -I of src/high, or a
        # header of low had pulled it in.
        depfile.write_text(f"src/low/low.cc.o: {self.root}/src/low/low.cc \\\n"
                           f" {self.root}/src/low/../high/high.h\n")
        status, output = self.check("--build", str(build))
        self.assertEqual(1, status)
        self.assertIn("src/low/low.cc: compiled with", output)
        self.assertIn("high", output)
        depfile.unlink()
        status, output = self.check("--build", str(build))
        self.assertEqual(1, status, "a build with nothing to check")
        self.assertIn("build it first", output)


if __name__ == "__main__":
    unittest.main()
