"""The whole program when the terminal or the keys misbehave: resizes,
ending signals and keys beyond code page 437. Every way out must come
quickly, leave the terminal's modes as they were and use no CPU while the
program waits. (What the printer does when things go wrong is in
test_printing.py.)"""

import os
import signal
import time
import unittest

from harness import ZOBIRA, Terminal
from print_server import shared_server

FIRST_PROMPT = "Enter an initial for your child's first name:"
PAGE_PROMPT = "Press ESC to exit or any key to continue..."
END_PROMPT = "Press any key to continue..."
LAST_LINE = "Good Luck and thanks......"
TITLE = "Congratulations!"
TOO_SMALL = "Please make the terminal at least 80 columns by 25 rows"
CLOCK_TICK = os.sysconf("SC_CLK_TCK")

# Boys' J names and middle names for K.
FIRST_NAMES = [f"Jon{n:02}" for n in range(40)]
MIDDLE_NAMES = [f"Kim{n:03}" for n in range(100)]
LISTS = {"Jname-m.dat": "".join(f"{len(FIRST_NAMES)}\n" + "".join(f"{n}\n" for n in FIRST_NAMES)),
         "Kname-m.dat": "".join(f"{len(MIDDLE_NAMES)}\n" + "".join(f"{n}\n" for n in MIDDLE_NAMES)),
         "-name-m.dat": "1\n\n"}


def cpu_ticks(pid):
    """User and system CPU time the process has used, in clock ticks."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


class Run(Terminal):
    """The program in a terminal of its own, with LISTS in its folder."""

    def __init__(self, **options):
        super().__init__(ZOBIRA, files=LISTS, **options)
        self.title_seen = False

    def answer(self, *answers):
        """Types each answer and Enter, once the title is up."""
        if not self.title_seen:
            self.wait_for(TITLE)
            self.title_seen = True
        for answer in answers:
            self.type(answer)
            self.press("Enter")

    def cpu_while_waiting(self, seconds=1.0):
        """CPU ticks the program uses over `seconds` of waiting."""
        before = cpu_ticks(self.pid())
        time.sleep(seconds)
        return cpu_ticks(self.pid()) - before

    def assert_modes_kept(self, test):
        before, after = self.stty()
        test.assertEqual(before, after, "terminal modes changed")


class SignalTest(unittest.TestCase):
    def check_ends_at_once(self, t, sig):
        start = time.monotonic()
        t.kill(sig)
        self.assertEqual(128 + sig, t.wait_exit())
        self.assertLess(time.monotonic() - start, 1.0)
        t.assert_modes_kept(self)

    def test_a_signal_during_a_pause_or_at_a_key_read(self):
        cases = [  # what, signal, what to wait for before it
            ("SIGHUP during the title's pause", signal.SIGHUP, TITLE),
            ("SIGHUP at a key read", signal.SIGHUP, FIRST_PROMPT),
            ("SIGTERM at a key read", signal.SIGTERM, FIRST_PROMPT),
        ]
        for what, sig, waiting in cases:
            with self.subTest(what), Run() as t:
                t.wait_for(waiting)
                self.assertLessEqual(t.cpu_while_waiting(), 2, "CPU ticks in a second of waiting")
                self.check_ends_at_once(t, sig)


class ResizeTest(unittest.TestCase):
    def shrink_and_restore(self, t, shown_again):
        """Makes the terminal too small and then right again; waits until
        the size message is gone and `shown_again(rows)` holds."""
        t.resize(60, 20)
        t.wait_for(TOO_SMALL)
        t.resize(80, 25)
        t.wait_until(lambda rows: TOO_SMALL not in "\n".join(rows) and shown_again(rows),
                     "the screen back")

    def test_resized_smaller_and_back_at_a_pause_a_question_and_a_page_prompt(self):
        with Run() as t:
            t.wait_for(TITLE)
            t.title_seen = True
            self.shrink_and_restore(t, lambda rows: "Quillmarch" in "\n".join(rows))
            for answers, waiting in (((), FIRST_PROMPT),
                                     (("j", " ", "smith", "m", "y", "s"), PAGE_PROMPT)):
                t.answer(*answers)
                t.wait_for(waiting)
                before = t.cells()
                self.shrink_and_restore(t, lambda rows: t.cells() == before)
            t.press("Esc")
            t.wait_for(LAST_LINE)
            self.assertEqual(0, t.wait_exit())
            t.assert_modes_kept(self)


class KeyTest(unittest.TestCase):
    def test_keys_beyond_code_page_437(self):
        # The euro sign has no code page 437 byte and is refused (with the
        # bell); u-umlaut is byte 0x81, shown as typed and upper-cased to
        # 0x9A in the last name.
        server = shared_server()
        queue, output = server.new_queue()
        with Run(env=server.env(queue)) as t:
            t.answer("€j", " ", "m€üller", "m")
            rows = t.wait_for("You have chosen")
            self.assertEqual(FIRST_PROMPT + " j", rows[14])
            self.assertEqual("Enter your family's last name: müller", rows[17])
            self.assertEqual("You have chosen J MÜLLER for your boy's name.", rows[19])
            t.answer("y", "p")
            t.wait_for(END_PROMPT)
            t.type("x")
            self.assertEqual(0, t.wait_exit())
            self.assertTrue(server.wait_printed(output).startswith(
                "Jon00  MÜLLER".ljust(39).encode() + b"\n\r"))


if __name__ == "__main__":
    unittest.main()
