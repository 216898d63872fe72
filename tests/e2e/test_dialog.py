"""The choice dialog typed as a person would in the real terminal, with
refused answers and a No at the confirmation, then the listing's first page
and ESC, which leads straight to the closing screen."""

import unittest

from harness import ZOBIRA, Terminal, text_of
from screens import (CONFIRM, DEST, FIRST, GOOD_LUCK, HAND_OVER, INTRO, LAST, MIDDLE, NORMAL,
                     PAGE_PROMPT, SEX, YELLOW, asked, check_closing_screen, coloured,
                     expected_cells, shown, summary)

FIRST_NAMES = ["Aaron", "Abel", "Abraham", "Adam", "Adrian", "Alan", "Albert", "Alex",
               "Alfred", "Allen", "Alvin", "Amos", "Andrew", "Angel"]
# A first initial A, no middle initial, boys' names: one one-column line,
# and so two rows, for every first name.
LISTS = {"Aname-m.dat": f"{len(FIRST_NAMES)}\n" + "".join(f"{n}\n" for n in FIRST_NAMES),
         "-name-m.dat": "1\n\n"}


class DialogTest(unittest.TestCase):
    def answer(self, t, text, then):
        """Types `text` where the cursor stands, waits for its echo, presses
        Enter and waits for the cursor at `then`, where the dialog goes on."""
        x, y = t.cursor()
        t.type(text)
        t.wait_cursor(x + len(text), y)
        t.press("Enter")
        t.wait_cursor(*then)

    def check(self, t, expected, colours=False):
        """The introduction on rows 1 to 11 and, on rows 12 to 25, the rows
        of `expected` ({row: (pieces, blank)}) with every other row blank."""
        cells = t.cells()
        self.assertEqual(INTRO, [text_of(row) for row in cells[:11]])
        for y in range(12, 26):
            row = expected.get(y, ([], NORMAL))
            self.assertEqual(shown(row), text_of(cells[y - 1]), f"row {y}")
            if colours:
                self.assertEqual(expected_cells(*row), coloured(cells[y - 1]), f"row {y}")

    def test_a_dialog_with_refused_answers_and_a_no(self):
        with Terminal(ZOBIRA, files=LISTS) as t:
            t.wait_cursor(47, 15)
            rows = {15: asked(FIRST)}
            self.check(t, rows, colours=True)
            self.answer(t, "7", then=(47, 15))
            self.check(t, rows)
            self.answer(t, "a", then=(68, 16))
            rows |= {15: asked(FIRST, "a"), 16: asked(MIDDLE)}
            self.check(t, rows)
            self.answer(t, "", then=(68, 16))  # Enter alone: asked again
            self.answer(t, "b", then=(32, 18))
            rows |= {16: asked(MIDDLE, "b"), 18: asked(LAST)}
            self.check(t, rows)
            self.answer(t, "x", then=(32, 18))
            self.check(t, rows)
            self.answer(t, "smith", then=(61, 19))
            self.answer(t, "m", then=(40, 21))
            rows |= {18: asked(LAST, "smith"), 19: asked(SEX, "m"),
                     20: summary("A B SMITH", "boy's name."), 21: asked(CONFIRM)}
            self.check(t, rows, colours=True)

            # No: the questions again from the first, the earlier answers
            # standing until each is asked anew.
            self.answer(t, "n", then=(47, 15))
            rows |= {15: asked(FIRST), 21: asked(CONFIRM, "n")}
            self.check(t, rows, colours=True)
            self.answer(t, "a", then=(68, 16))
            rows |= {15: asked(FIRST, "a"), 16: asked(MIDDLE)}
            self.check(t, rows)
            self.answer(t, " ", then=(32, 18))
            rows |= {16: asked(MIDDLE, " "), 18: asked(LAST)}
            self.check(t, rows, colours=True)
            self.answer(t, "smith", then=(61, 19))
            rows |= {18: asked(LAST, "smith"), 19: asked(SEX)}
            self.check(t, rows)
            self.answer(t, "m", then=(40, 21))
            rows |= {19: asked(SEX, "m"), 20: summary("A SMITH", "boy's name."),
                     21: asked(CONFIRM)}
            self.check(t, rows, colours=True)
            self.answer(t, "", then=(40, 21))  # Enter alone: asked again
            self.answer(t, "y", then=(57, 24))
            rows |= {21: asked(CONFIRM, "y"), 24: asked(DEST)}
            self.check(t, rows, colours=True)
            self.answer(t, "x", then=(57, 24))
            self.check(t, rows)

            # The hand-over message scrolls the screen up one row.
            self.answer(t, "s", then=(1, 25))
            cells = t.cells()
            rows |= {24: asked(DEST, "s")}
            self.assertEqual(INTRO[1:], [text_of(row) for row in cells[:10]])
            for y in range(11, 24):
                self.assertEqual(shown(rows.get(y + 1, ([], NORMAL))), text_of(cells[y - 1]),
                                 f"row {y}")
            self.assertEqual(expected_cells([(HAND_OVER, NORMAL)]), coloured(cells[23]))
            self.assertEqual(expected_cells([]), coloured(cells[24]))

            # The first page: a one-column line takes the count from 22 to
            # 24, so the prompt stands on row 25.
            t.wait_for(PAGE_PROMPT)
            cells = t.cells()
            page = [text for name in FIRST_NAMES[:12] for text in (f"{name}  SMITH", "")]
            for y, (text, row) in enumerate(zip(page, cells), 1):
                self.assertEqual(expected_cells([(text, NORMAL)]), coloured(row), f"row {y}")
            self.assertEqual(expected_cells([(PAGE_PROMPT, YELLOW)]), coloured(cells[24]))
            self.assertEqual((44, 25), t.cursor())

            # ESC ends the listing at once: no end prompt, no key read.
            t.press("Esc")
            t.wait_for(GOOD_LUCK)
            self.assertEqual(0, t.wait_exit())
            check_closing_screen(self, t.screen_after_exit())
            self.assertEqual("", t.stderr())

    def test_control_characters_in_a_last_name_show_and_never_act(self):
        # Ctrl-G and Ctrl-J are characters of the answer, shown as their
        # glyphs: no bell that lets Backspace eat the prompt, no line feed
        # that moves the dialog or splits the listing's rows.
        lists = {"Jname-m.dat": "1\nJames\n", "Aname-m.dat": "2\nAdam\nAlan\n"}
        with Terminal(ZOBIRA, files=lists) as t:
            t.wait_cursor(47, 15)
            self.answer(t, "j", then=(68, 16))
            self.answer(t, "a", then=(32, 18))
            t.send_bytes(b"\x07\x7f" * 6)
            t.type("be")
            t.send_bytes(b"\x07")
            t.type("l")
            t.send_bytes(b"\n" * 12)
            typed = "be•l" + "◙" * 12
            t.wait_cursor(32 + len(typed), 18)
            self.answer(t, "l", then=(61, 19))
            name = "BE•L" + "◙" * 12 + "L"
            rows = {15: asked(FIRST, "j"), 16: asked(MIDDLE, "a"), 18: asked(LAST, typed + "l"),
                    19: asked(SEX)}
            self.check(t, rows, colours=True)
            self.answer(t, "m", then=(40, 21))
            rows |= {19: asked(SEX, "m"), 20: summary(f"J A {name}", "boy's name."),
                     21: asked(CONFIRM)}
            self.check(t, rows, colours=True)
            t.type("y\rs\r")
            rows = t.wait_for("Press any key to continue...")
            self.assertEqual([f"James Adam {name}".ljust(39) + f"James Alan {name}",
                              "Press any key to continue..."], rows[:2])
            t.type("x")
            t.wait_for(GOOD_LUCK)
            self.assertEqual(0, t.wait_exit())


if __name__ == "__main__":
    unittest.main()
