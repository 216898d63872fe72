"""The combination listing in a whole run of the program in the real
terminal: two first names (Adam, Alan) with three middle names (Ben, Bill,
Bob) and SMITH, on the screen and on the printer through a print server of
the test's own."""

import unittest

from harness import ZOBIRA, Terminal
from print_server import shared_server
from screens import (END_PROMPT, GOOD_LUCK, NORMAL, answer_dialog, check_closing_screen,
                     coloured, expected_cells)

LISTS = {"Aname-m.dat": "2\nAdam\nAlan\n", "Bname-m.dat": "3\nBen\nBill\nBob\n"}
ANSWERS = ("a", "b", "smith", "m", "y")


def column(first, middle):
    """One combination as its 39-character column."""
    return f"{first} {middle} SMITH".ljust(39)


# Each first name gives a line with two columns and a line with Bob alone.
LINES = [(column(first, "Ben") + column(first, "Bill"), column(first, "Bob"))
         for first in ("Adam", "Alan")]


class WorkedExampleTest(unittest.TestCase):
    def test_on_the_screen_then_the_closing_screen(self):
        server = shared_server()
        queue, _ = server.new_queue()
        with Terminal(ZOBIRA, files=LISTS, env=server.env(queue)) as t:
            answer_dialog(t, *ANSWERS, "s")
            rows = t.wait_for(END_PROMPT)
            cells = t.cells()
            screen = [text for both, bob in LINES for text in (both, bob, "")]
            screen += [END_PROMPT] + [""] * 18
            self.assertEqual([text.rstrip(" ") for text in screen], rows)
            self.assertEqual(78, len(screen[0]))
            for y, (text, row) in enumerate(zip(screen, cells), 1):
                self.assertEqual(expected_cells([(text, NORMAL)]), coloured(row), f"row {y}")
            self.assertEqual((29, 7), t.cursor())

            t.type("x")
            t.wait_for(GOOD_LUCK)
            self.assertEqual((27, 20), t.cursor())
            self.assertEqual(0, t.wait_exit())
            check_closing_screen(self, t.screen_after_exit())
            self.assertEqual(([], ""), (server.jobs(queue, "all"), t.stderr()))

    def test_on_the_printer(self):
        server = shared_server()
        queue, output = server.new_queue()
        with Terminal(ZOBIRA, files=LISTS, env=server.env(queue)) as t:
            answer_dialog(t, *ANSWERS, "p")
            rows = t.wait_for(END_PROMPT)
            self.assertEqual([END_PROMPT] + [""] * 24, rows)
            self.assertEqual((29, 1), t.cursor())
            # The job is printed while the end prompt waits: the lines, and
            # no page end, since the server ends the last sheet itself.
            listing = b"".join(f"{both}\n\r\n\r{bob}\n\r\n\r".encode() for both, bob in LINES)
            self.assertEqual(listing, server.wait_printed(output))

            t.type("x")
            t.wait_for(GOOD_LUCK)
            self.assertEqual(0, t.wait_exit())
            self.assertEqual(1, len(server.jobs(queue, "completed")))
            self.assertEqual(f"zobira: printing: 1 sheet of A4 on printer {queue}\n", t.stderr())
            check_closing_screen(self, t.screen_after_exit())


if __name__ == "__main__":
    unittest.main()
