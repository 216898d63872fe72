"""The command line as a Unix user tries it first: help, version and
arguments the program does not know, none of which touches the terminal;
and a --lists folder whose name would drive the terminal, told plainly."""

import os
import subprocess
import unittest
from pathlib import Path

from harness import UTF8, ZOBIRA, Terminal
from screens import GOOD_LUCK, answer_dialog

# The pane holds nothing but what tmux writes when the program has ended.
PANE_IS_DEAD = "Pane is dead"


class CommandLineTest(unittest.TestCase):
    def test_help_version_and_arguments_it_does_not_know(self):
        cases = [  # arguments, exit status, first line on the pane, standard error
            (["--help"], 0, "Usage: zobira [--lists DIR] [SETTINGS]", ""),
            (["-h"], 0, "Usage: zobira [--lists DIR] [SETTINGS]", ""),
            (["--version"], 0, "zobira 1.1", ""),
            (["--bogus"], 2, "", "zobira: unknown option '--bogus' (see zobira --help)\n"),
            (["names.txt"], 2, "", "zobira: unexpected argument 'names.txt' (see zobira --help)\n"),
            (["--lists"], 2, "", "zobira: '--lists' needs a folder (see zobira --help)\n"),
            (["--top", "0"], 2, "",
             "zobira: '--top' needs a number of names from 1 up (see zobira --help)\n"),
            (["--popularity"], 2, "", "zobira: '--popularity' needs a name (see zobira --help)\n"),
            (["--popularity", "Joshua", "--top", "5"], 2, "",
             "zobira: '--top' is a setting of a listing, not of '--popularity'"
             " (see zobira --help)\n"),
        ]
        for arguments, status, first_line, stderr in cases:
            with self.subTest(arguments=arguments), Terminal(ZOBIRA, *arguments) as t:
                self.assertEqual(status, t.wait_exit())
                self.assertEqual(stderr, t.stderr())
                shown = [row for row in t.rows(history=True)
                         if row and not row.startswith(PANE_IS_DEAD)]
                self.assertEqual(first_line, shown[0] if shown else "")
                if arguments[0] in ("--help", "-h"):
                    help_text = "\n".join(shown)
                    for told in ("80 columns by 25 rows", "ESC ends the listing",
                                 "from another terminal", "Printing"):
                        self.assertIn(told, help_text)
                self.assertEqual(*t.stty())

    def test_popularity_of_names_in_block_characters_or_ascii(self):
        shipped = Path(__file__).resolve().parents[2] / "data"
        # A name with a right-to-left override in it is told with a '?' in
        # its place (in the C locale each of its bytes), so that the line
        # reads as it is written.
        charts = {UTF8: ("▁▁▁▁▁▁▁▁▁▃█▇▅▃▂", "▁▁▁▁▁▁▁▁▁▂▅██▄▃", "Ev?il"),
                  "C": (".........-@#+-:", ".........:+@@=-", "Ev???il")}
        for locale, (joshua, emily, evil) in charts.items():
            with self.subTest(locale=locale), Terminal(
                    ZOBIRA, "--lists", shipped, "--popularity", "Joshua", "Emily", "Zzyzx",
                    "Ev\u202eil", locale=locale) as t:
                self.assertEqual(1, t.wait_exit())
                self.assertEqual("zobira: 'Zzyzx' is in none of the name lists\n"
                                 f"zobira: '{evil}' is in none of the name lists\n", t.stderr())
                shown = [row for row in t.rows(history=True)
                         if row and not row.startswith(PANE_IS_DEAD)]
                self.assertEqual([
                    "Joshua, boys: rank 57 in 2024, 5,244 births",
                    f"  1880s {joshua} 2020s, births a year by decade; most 39,653 in the 1980s",
                    "Emily, girls: rank 25 in 2024, 5,955 births",
                    f"  1880s {emily} 2020s, births a year by decade; most 23,726 in the 1990s",
                ], shown)
                self.assertEqual(*t.stty())

    def test_count_lists_nothing_and_tells_what_the_listing_would_be(self):
        shipped = Path(__file__).resolve().parents[2] / "data"
        cases = [  # arguments, exit status, lines shown, standard error
            (["--popular-now", "--top", "20", "--count", "j", "a", "boys"], 0, [
                "J A, boys:",
                "  first names    20 of 137 (Jname-m.dat)",
                "  middle names   20 of 115 (Aname-m.dat)",
                "  combinations   400",
                "  screens        9",
                "  sheets         8",
            ], ""),
            (["--rank-at-most", "10", "--count", "q", "a", "girls"], 0, [
                "Q A, girls:",
                "  no first name beginning with Q is left by these settings",
                "  first names    0 of 6 (Qname-f.dat)",
                "  middle names   2 of 248 (Aname-f.dat)",
                "  combinations   0",
                "  screens        0",
                "  sheets         0",
            ], ""),
            (["--letters", "18"], 1, [],
             "zobira: these settings leave no name in any list (see zobira --count)\n"),
        ]
        for arguments, status, lines, stderr in cases:
            with self.subTest(arguments=arguments), Terminal(
                    ZOBIRA, "--lists", shipped, *arguments) as t:
                self.assertEqual(status, t.wait_exit())
                self.assertEqual(stderr, t.stderr())
                shown = [row for row in t.rows(history=True)
                         if row and not row.startswith(PANE_IS_DEAD)]
                self.assertEqual(lines, shown)

    def test_output_that_cannot_be_written_is_told_with_status_1(self):
        # As cat does: a full disk or a closed standard output is no success.
        shipped = Path(__file__).resolve().parents[2] / "data"
        told = "zobira: can't write to standard output: "
        cases = [  # arguments, standard output, what standard error ends with
            (["--help"], "/dev/full", "No space left on device\n"),
            (["--version"], "/dev/full", "No space left on device\n"),
            (["--lists", shipped, "--popularity", "Joshua"], "/dev/full",
             "No space left on device\n"),
            (["--lists", shipped, "--count", "j", "a", "boys"], "/dev/full",
             "No space left on device\n"),
            (["--version"], None, "Bad file descriptor\n"),
        ]
        for arguments, output, why in cases:
            with self.subTest(arguments=arguments, output=output):
                with open(output or os.devnull, "wb") as out:
                    run = subprocess.run(
                        [ZOBIRA, *arguments], stdout=out, stderr=subprocess.PIPE, timeout=30,
                        env={"LC_ALL": UTF8},
                        preexec_fn=None if output else lambda: os.close(1))
                self.assertEqual((1, told + why), (run.returncode, run.stderr.decode()))

    def test_a_folder_name_that_would_drive_the_terminal(self):
        # Standard error goes to the terminal, as in an ordinary shell.
        folder = "\033]0;PWNED\007\033[?25l"
        with Terminal(ZOBIRA, "--lists", folder, hold=True, stderr_on_screen=True) as t:
            title = t.title()
            answer_dialog(t, "j", " ", "smith", "m", "y", "s")
            t.wait_for("Press any key to continue...")
            t.type("x")
            t.wait_for(GOOD_LUCK)
            t.wait_ended()
            rows = t.rows()
            # Below the closing screen: what was told, and the cursor after it
            # (how many rows that takes depends on the folders' names).
            end = rows.index(GOOD_LUCK) + 1
            used = len(rows) - next(i for i, row in enumerate(reversed(rows)) if row)
            self.assertEqual((title, (1, used + 1)), (t.title(), t.cursor()))
            told = "".join(cell.ch for row in t.cells()[end:used] for cell in row)
            self.assertIn("zobira: can't open the name lists 'Jname-m.dat' and '-name-m.dat' in"
                          " the folder '", told)
            self.assertIn("/?]0;PWNED??[?25l'", told)
            self.assertIn("zobira: name the folder of the name lists with --lists DIR", told)
            self.assertEqual(1, t.release())

if __name__ == "__main__":
    unittest.main()
