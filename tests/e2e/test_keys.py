"""Keys and bytes as a person's terminal sends them, in a whole run: every
key press one key (modified keys, keypad keys, Shift+Tab), bytes that are no
character in the locale, a paste, a stop and a continue from job control, and
answers typed before the program has the terminal."""

import os
import shutil
import signal
import sys
import tempfile
import time
import unittest
from pathlib import Path

from harness import ZOBIRA, Terminal
from screens import (FIRST, GOOD_LUCK, LAST, MIDDLE, PAGE_PROMPT, SEX, prompt)

FIRST_NAMES = [f"Jon{n:03}" for n in range(200)]
# J, no middle name, boys: one name to a line and a blank row after it.
LISTS = {"Jname-m.dat": f"{len(FIRST_NAMES)}\n" + "".join(f"{n}\n" for n in FIRST_NAMES),
         "-name-m.dat": "1\n\n"}
JOB_CONTROL = str(Path(__file__).with_name("job_control.py"))

# tmux key, whether it ends the listing at a page prompt: every key but Esc
# and Alt+] (the extended key 0, 27) turns the page.
KEYS = [
    ("M-x", False), ("C-Left", False), ("S-F1", False), ("BTab", False), ("S-Up", False),
    ("KP5", False), ("C-Home", False), ("M-Enter", False), ("M-]", True),
]
INVALID = b"\xff\xfe\x80" * 66 + b"\xfe\xff"  # 200 bytes, none a character in UTF-8


def row_number(rows, question):
    """The number of the row that holds `question`'s prompt."""
    return next(y for y, row in enumerate(rows, 1) if row.startswith(prompt(question).rstrip()))


def row_of(rows, question):
    """The row of the screen that holds `question`'s prompt."""
    return next(row for row in rows if row.startswith(prompt(question).rstrip()))


class Run(Terminal):
    def __init__(self, job_control=False):
        """With `job_control`, the program runs as a job in the foreground
        of a shell with job control (see job_control.py)."""
        program = [sys.executable, JOB_CONTROL, ZOBIRA] if job_control else [ZOBIRA]
        super().__init__(*program, files=LISTS)

    def ask(self, question):
        """Waits until the cursor stands after `question`'s prompt."""
        rows = self.wait_for(prompt(question).rstrip())
        y = next(i for i, row in enumerate(rows, 1) if row.startswith(prompt(question).rstrip()))
        return self.wait_cursor(len(prompt(question)) + 1, y)

    def read_by_the_shell(self):
        """What the job's shell has read from the terminal while the program
        was stopped (see job_control.py)."""
        path = self.dir / "read-by-the-shell"
        return path.read_bytes() if path.exists() else b""

    def page(self):
        """Waits for a page prompt; returns the page's first row."""
        return self.wait_for(PAGE_PROMPT)[0]

    def turned(self, first_row):
        """Waits for the next page after the one that began with `first_row`."""
        self.wait_until(lambda rows: rows[0] != first_row and PAGE_PROMPT in "\n".join(rows),
                        "the next page")


class KeyTest(unittest.TestCase):
    def test_every_key_is_one_key_at_a_page_prompt_and_in_an_answer(self):
        with Run() as t:
            t.ask(FIRST)
            t.type("j\r \r")
            t.ask(LAST)
            t.type("sm")
            for key, _ in KEYS:
                t.press(key)
            t.type("ith")
            t.wait_for(prompt(LAST) + "smith")
            # Two ESC bytes in one read are Esc twice: two characters.
            t.send_bytes(b"\x1b\x1b")
            t.wait_for(prompt(LAST) + "smith←←")
            t.press("Backspace", "Backspace")
            t.wait_cursor(len(prompt(LAST)) + 6, row_number(t.rows(), LAST))
            t.press("Enter")
            t.ask(SEX)
            t.type("m\ry\rs\r")
            for key, ends in KEYS:
                with self.subTest(key):
                    first = t.page()
                    t.press(key)
                    if ends:
                        t.wait_for(GOOD_LUCK)
                    else:
                        t.turned(first)
            self.assertEqual(0, t.wait_exit())


class BadInputTest(unittest.TestCase):
    def stop_and_go_on(self, t, what):
        """Stops the program as job control does and lets it go on: while
        stopped the terminal is back in its own modes with the cursor shown
        on the normal screen; afterwards the pane is the same, cell by cell
        with colours, as before the stop. Returns when it went on."""
        with self.subTest(f"stop and go on at {what}"):
            before, cursor = t.cells(), t.cursor()
            typed_ahead = t.unread()
            t.kill(signal.SIGTSTP)
            t.wait_until(lambda rows: (t.dir / "stopped").exists(), "the program stopped")
            rows = t.wait_until(lambda rows: t.cursor() is not None, "the cursor shown")
            self.assertEqual([""] * 25, rows)
            self.assertEqual((t.dir / "stty.before").read_text(), t.modes_now())
            stopped = time.monotonic()
            t.wait_until(lambda rows: time.monotonic() > stopped + 2.5, "a while stopped",
                         poll=0.5)
            (t.dir / "fg").touch()
            going_on = time.monotonic()
            t.wait_until(lambda rows: t.cells() == before, "the screen painted again")
            self.assertEqual(cursor, t.cursor())
            # What was typed for the program went with it, not to the shell.
            self.assertEqual(b"", t.read_by_the_shell(), f"{typed_ahead} bytes typed ahead")
            return going_on

    def test_bad_bytes_a_paste_and_stops(self):
        with Run(job_control=True) as t:
            # During the title's pause: its rest comes after the stop, and
            # the first answer typed before it waits for the first question.
            t.wait_for("Mazel-Tov!", poll=0.01, max_poll=0.01)
            t.type("j")
            t.wait_until(lambda rows: t.unread() == 1, "the key in the terminal's queue")
            going_on = self.stop_and_go_on(t, "the title")
            t.wait_for("Sygharitiria!")
            self.assertGreater(time.monotonic() - going_on, 1.0, "the rest of the pause")

            with self.subTest("200 invalid bytes at a question"):
                rows = t.wait_for(prompt(FIRST) + "j")
                t.wait_cursor(len(prompt(FIRST)) + 2, row_number(rows, FIRST))
                t.send_bytes(INVALID)
                t.type("\r")
                rows = t.ask(MIDDLE)
                self.assertEqual(prompt(FIRST) + "j", row_of(rows, FIRST))
            t.type(" \r")
            t.ask(LAST)
            self.stop_and_go_on(t, "a question")
            with self.subTest("a paste with an invalid byte"):
                t.send_bytes(b"ab\xffcdefgh")
                t.wait_for(prompt(LAST) + "abcdefgh")
            t.type("\r")
            t.ask(SEX)
            t.type("m\ry\rs\r")
            first = t.page()
            with self.subTest("200 invalid bytes at a page prompt"):
                t.send_bytes(INVALID)
                t.type("x")
                t.turned(first)
            self.stop_and_go_on(t, "a page prompt")
            t.send_bytes(b"\x1b\x1b")  # Esc twice in one read: the first ends the listing
            t.wait_for(GOOD_LUCK)
            self.assertEqual(0, t.wait_exit())
            self.assertEqual("", t.stderr())

    def test_two_million_keys_typed_ahead_cost_the_program_no_memory(self):
        # Typed during the title, the keys wait in the terminal's queue (and
        # tmux holds what that cannot) until the dialog reads them: the
        # program holds at most one read of them, where a queue of its own
        # without a limit grew by 2 bytes a key, 4 MB here.
        with Run() as t:
            t.wait_for("Mazel-Tov!")
            before = t.memory_kb("VmRSS")
            t.paste(b"j" * 2_000_000)
            t.type("\r")
            t.ask(MIDDLE)
            self.assertLess(t.memory_kb() - before, 1024)

    def test_answers_typed_before_the_program_has_the_terminal(self):
        # The program starts once the answers are typed: the terminal's line
        # discipline has made line feeds of their Enter.
        # The shell waits for a line from the test on a pipe of its own.
        gate = Path(tempfile.mkdtemp(prefix="zobira-gate-"))
        self.addCleanup(shutil.rmtree, gate)
        os.mkfifo(gate / "go")
        with Terminal("/bin/sh", "-c", 'read go < "$1"; exec "$0"', ZOBIRA, gate / "go",
                      files=LISTS) as t:
            for answer in ("j", " ", "smith", "m"):
                t.type(answer)
                t.press("Enter")
            t.wait_for("smith")
            (gate / "go").write_text("go\n")
            t.wait_for("You have chosen J SMITH for your boy's name.")


if __name__ == "__main__":
    unittest.main()
