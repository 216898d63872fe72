"""The title screen as a person sees it in the real terminal, with its
greetings in time and in their colours; keys typed meanwhile answering the
questions; and the closing screen left on the terminal after the program."""

import os
import time
import unittest

from harness import SOURCE, ZOBIRA, Terminal, text_of
from screens import (CONFIRM, DEST, END_PROMPT, FIRST, GOOD_LUCK, HAND_OVER, INTRO, LAST,
                     LIGHT_GREEN, LIGHT_RED, MIDDLE, NORMAL, SEX, asked,
                     check_closing_screen, coloured, shown, summary)

# Column, row, attribute, text.
GREETINGS = [
    (2, 2, 0x1F, "Congratulations!"),
    (5, 5, 0x1A, "Mazel-Tov!"),
    (8, 8, 0x1B, "Sygharitiria!"),
    (11, 11, 0x1C, "Félicitations!"),
    (14, 14, 0x1D, "Congratulazione!"),
    (17, 17, 0x1E, "Felicitación!"),
]
# The two words of the title: first row, number of letters.
WORDS = [(5, 4), (15, 2)]
TITLE_COLUMN = 39
STYLE = set("█┌│─┘└┼┤")
LOWER_OUTLINE = set("└─┘ ")
CREDIT_COLUMN = 55


def title_cells(cells):
    """{(x, y): cell} of the title's letter cells and the columns between
    them, 1-based."""
    return {(x, y): cells[y - 1][x - 1]
            for top, letters in WORDS for y in range(top, top + 7)
            for x in range(TITLE_COLUMN, TITLE_COLUMN + 7 * letters - 1)}


def greetings_shown(rows):
    """Which greetings are on the screen, in order."""
    text = "\n".join(rows)
    return [greeting[3] in text for greeting in GREETINGS]


class TitleScreenTest(unittest.TestCase):
    def check_title(self, cells):
        """The title in light red, drawn with the letter glyphs only, every
        letter cell holding blocks, the columns between letters empty and
        the last row of each word only the lower outline."""
        title = title_cells(cells)
        for (x, y), cell in title.items():
            if cell.ch != " ":
                self.assertIn(cell.ch, STYLE, (x, y))
                self.assertEqual(LIGHT_RED, cell.attr(), (x, y))
        for top, letters in WORDS:
            for letter in range(letters):
                left = TITLE_COLUMN + 7 * letter
                body = [title[(x, y)].ch for x in range(left, left + 6)
                        for y in range(top, top + 6)]
                self.assertIn("█", body, (left, top))
                if letter:
                    self.assertEqual({" "}, {title[(left - 1, y)].ch
                                             for y in range(top, top + 7)}, (left - 1, top))
            self.assertLessEqual({title[(x, top + 6)].ch for x in
                                  range(TITLE_COLUMN, TITLE_COLUMN + 7 * letters - 1)},
                                 LOWER_OUTLINE)

    def check_credit(self, cells):
        """The credit block in light green at column 55 of rows 17 to 19."""
        credit = [text_of(row)[CREDIT_COLUMN - 1:] for row in cells[16:19]]
        self.assertRegex(credit[0], r"^\S.*\b(19|20)\d\d\b")
        self.assertLess(CREDIT_COLUMN - 1 + len(credit[0]), 80)
        self.assertEqual(["    Quillmarch", "    Version 1.1"], credit[1:])
        for y, text in enumerate(credit, 17):
            self.assertEqual({LIGHT_GREEN}, {cells[y - 1][x].attr() for x in
                                             range(CREDIT_COLUMN - 1,
                                                   CREDIT_COLUMN - 1 + len(text))})

    def check_greetings(self, cells, count):
        """The first `count` greetings at their places in their colours, and
        nothing else on the screen but the title and the credit block."""
        drawn = set(title_cells(cells)) | {
            (x, y) for y in range(17, 20) for x in range(CREDIT_COLUMN, 81)}
        for x, y, attr, text in GREETINGS[:count]:
            self.assertEqual([(ch, attr) for ch in text],
                             coloured(cells[y - 1][x - 1:x - 1 + len(text)]), text)
            drawn |= {(x + i, y) for i in range(len(text))}
        for y, row in enumerate(cells, 1):
            for x, cell in enumerate(row, 1):
                self.assertEqual(1, cell.bg, (x, y))
                if (x, y) not in drawn:
                    self.assertEqual((" ", NORMAL), (cell.ch, cell.attr()), (x, y))

    def test_title_blocks_without_utf8_are_reversed_spaces(self):
        # xterm draws the line-drawing set's '0' as a zero, not a block.
        title_up = (lambda rows: rows[18].endswith("Version 1.1"), "the title")
        with Terminal(ZOBIRA) as unicode, Terminal(ZOBIRA, locale="C", term="xterm") as plain:
            blocks = {place for place, cell in
                      title_cells(unicode.wait_until(*title_up) and unicode.cells()).items()
                      if cell.ch == "█"}
            shown = title_cells(plain.wait_until(*title_up) and plain.cells())
            self.assertTrue(blocks)
            self.assertEqual(blocks, {place for place, cell in shown.items()
                                      if cell.ch == "█" or cell.ch == " " and cell.reverse})
            self.assertNotIn("0", {cell.ch for cell in shown.values()})

    def test_title_in_time_then_typed_ahead_answers_and_the_closing_screen(self):
        with Terminal(ZOBIRA, hold=True) as t:
            t.wait_until(lambda rows: rows[1].endswith("Congratulations!")
                         and rows[18].endswith("Version 1.1") and rows[20],
                         "the title", poll=0.01, max_poll=0.01)
            appeared = time.monotonic()
            first = t.cells()
            self.check_title(first)
            self.check_credit(first)
            self.check_greetings(first, 1)

            # Greeting 2 two seconds later; meanwhile the cursor waits where
            # it will stand.
            time.sleep(max(0.0, appeared + 1.0 - time.monotonic()))
            self.assertEqual([True] + [False] * 5, greetings_shown(t.rows()))
            self.assertEqual((5, 5), t.cursor())
            t.wait_for("Mazel-Tov!", poll=0.01, max_poll=0.02)
            self.assertTrue(1.5 < time.monotonic() - appeared < 3.5,
                            time.monotonic() - appeared)

            def in_order(rows):
                shown_now = greetings_shown(rows)
                self.assertEqual(sorted(shown_now, reverse=True), shown_now)
                return all(shown_now)

            t.wait_until(in_order, "all six greetings in order")
            last = t.cells()
            self.check_greetings(last, 6)
            self.assertEqual(title_cells(first), title_cells(last))
            self.check_credit(last)
            self.assertEqual((30, 17), t.cursor())

            # Answers typed during the title's last pause wait for the
            # questions; neither list opens in an empty folder, which is
            # told once the terminal is back.
            t.type("j\r \rsmith\rm\ry\rs\r")
            t.wait_for(HAND_OVER)
            questions = {15: asked(FIRST, "j"), 16: asked(MIDDLE, " "), 18: asked(LAST, "smith"),
                         19: asked(SEX, "m"), 20: summary("J SMITH", "boy's name."),
                         21: asked(CONFIRM, "y"), 24: asked(DEST, "s")}
            rows = t.rows()
            self.assertEqual(INTRO[1:], rows[:10])
            self.assertEqual([shown(questions.get(y + 1, ([], NORMAL))) for y in range(11, 24)],
                             rows[10:23])
            self.assertEqual([HAND_OVER, ""], rows[23:])
            rows = t.wait_for(END_PROMPT)
            self.assertEqual(["Can't open file 1", "Can't open file 2", "", END_PROMPT]
                             + [""] * 21, rows)

            t.press("Enter")
            t.wait_for(GOOD_LUCK)
            self.assertEqual((27, 20), t.cursor())
            closing = t.cells()
            # The closing screen stays whole where it was, with the shell's
            # next line below it.
            t.wait_ended()
            after = t.cells()
            self.assertEqual(closing[:20], after[:20])
            self.assertEqual((1, 21), t.cursor())
            check_closing_screen(self, after[:20])
            self.assertEqual(1, t.release())
            # and then how to name the lists' folder, and where this build's are.
            self.assertEqual("zobira: can't open the name lists 'Jname-m.dat' and '-name-m.dat'"
                             f" in the folder '{os.path.realpath(t.work)}'\n"
                             "zobira: name the folder of the name lists with --lists DIR; the"
                             f" shipped lists are in '{SOURCE / 'data'}'\n", t.stderr())


if __name__ == "__main__":
    unittest.main()
