"""The real terminal, end to end: glyphs, colours, keys, pauses, signals,
sizes and the way the terminal is left, through the test program
terminal_probe (see its source for its steps)."""

import fcntl
import os
import pty
import select
import signal
import struct
import subprocess
import termios
import time
import unittest

from harness import PROBE, UTF8, ZOBIRA, Cell, Terminal, wait_until
from screens import END_PROMPT, FAREWELL, GOOD_LUCK, answer_dialog

CONTROL_GLYPHS = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def glyph(byte):
    """What the PC shows for a code page 437 byte."""
    if byte < 0x20:
        return CONTROL_GLYPHS[byte]
    return "⌂" if byte == 0x7F else bytes([byte]).decode("cp437")


def glyph_cells(rows):
    """(byte, attribute, cell) for the two copies of every glyph the probe
    draws: attribute b & 0x7F at column 1 + b % 16, 0x1E at 21 + b % 16."""
    for byte in range(256):
        row = rows[byte // 16]
        yield byte, byte & 0x7F, row[byte % 16]
        yield byte, 0x1E, row[20 + byte % 16]


def expected_cell(ch, attr, colours):
    """The cell tmux should hold for `ch` in PC attribute `attr` on a
    terminal of 16 or 8 colours (8: bright foregrounds in bold)."""
    fg, bg = attr & 0x0F, attr >> 4
    if colours == 8:
        return Cell(ch, fg & 7, bg, fg >= 8)
    return Cell(ch, fg, bg, False)


class GlyphTest(unittest.TestCase):
    def test_every_glyph_in_its_colours_during_the_run_and_after_it(self):
        for term, colours, width, height in (("tmux-256color", 16, 80, 25),
                                             ("screen", 8, 80, 25),
                                             ("tmux-256color", 16, 100, 30)):
            with self.subTest(term=term, width=width, height=height), \
                    Terminal(PROBE, "glyphs", "wait", term=term, width=width,
                             height=height) as t:
                t.wait_for("READY")
                live = t.cells()
                for byte, attr, cell in glyph_cells(live):
                    self.assertEqual(expected_cell(glyph(byte), attr, colours), cell,
                                     f"byte {byte:#04x} in {attr:#04x}")
                self.assertEqual(expected_cell("Z", 0x4E, colours), live[24][79])
                self.assertEqual((6, 18), t.cursor())
                outside = [cell for row in live[:25] for cell in row[80:]] + sum(live[25:], [])
                self.assertEqual({Cell(" ")} if outside else set(), set(outside))
                t.type("x")
                self.assertEqual(0, t.wait_exit())
                self.assertEqual(live[:25], t.screen_after_exit())
                before, after = t.stty()
                self.assertEqual(before, after)

    def test_line_drawing_set_and_ascii_without_utf8(self):
        cases = [  # byte, what tmux shows in a locale without UTF-8
            (0xC4, "─"), (0xB3, "│"), (0xDA, "┌"), (0xBF, "┐"), (0xC0, "└"), (0xD9, "┘"),
            (0xC5, "┼"), (0xC3, "├"), (0xB4, "┤"), (0xC2, "┬"), (0xC1, "┴"),
            (0xCD, "─"), (0xBA, "│"), (0xC9, "┌"), (0xBC, "┘"), (0xB1, "▒"), (0xDB, " "),
            (0xF8, "°"), (0xF1, "±"), (0x82, "e"), (0x8E, "A"), (0x41, "A"), (0x01, "o"),
            (0x00, " "), (0x7F, "^"), (0xFF, " "),
        ]
        with Terminal(PROBE, "glyphs", "wait", locale="C") as t:
            t.wait_for("READY")
            live = t.cells()
            for byte, shown in cases:
                cell = live[byte // 16][byte % 16]
                self.assertEqual(shown, cell.ch, f"byte {byte:#04x}")
                self.assertEqual(byte == 0xDB, cell.reverse, f"byte {byte:#04x}")
            for byte, _, cell in glyph_cells(live):
                self.assertTrue(cell.ch.isascii() and cell.ch.isprintable() or cell.ch in "─│┌┐└┘┼├┤┬┴▒█°±·←→↑↓◆≤≥π£",
                                f"byte {byte:#04x} shows {cell.ch!r}")
            t.type("x")
            self.assertEqual(0, t.wait_exit())
            self.assertEqual(live, t.screen_after_exit())


# tmux key, what the program reads: (code, scan code).
KEYS = [
    ("Enter", (13, 0)), ("BSpace", (8, 0)), ("C-h", (8, 0)),
    ("Escape", (27, 0)), ("Tab", (9, 0)),
    ("Left", (0, 75)), ("Right", (0, 77)), ("Up", (0, 72)), ("Down", (0, 80)),
    ("Home", (0, 71)), ("End", (0, 79)), ("PPage", (0, 73)), ("NPage", (0, 81)),
    ("IC", (0, 82)), ("DC", (0, 83)),
    *[(f"F{n}", (0, 58 + n)) for n in range(1, 11)], ("F11", (0, 133)), ("F12", (0, 134)),
    ("C-c", (3, 0)), ("C-z", (26, 0)), ("C-\\", (28, 0)), ("C-s", (19, 0)), ("C-q", (17, 0)),
]


def echoed(rows, n):
    """The (code, scan) the probe echoed as its n-th key."""
    for row in rows:
        if row.startswith(f"#{n} "):
            _, code, scan = row.split()
            return int(code), int(scan)
    return None


class KeyTest(unittest.TestCase):
    def test_every_key_arrives_as_its_pc_code(self):
        with Terminal(PROBE, r"text:KEYS\n\r", "keys") as t:
            t.wait_for("KEYS")
            for n, (key, expected) in enumerate(KEYS, 1):
                t.press(key)
                rows = t.wait_for(f"#{n} ")
                self.assertEqual(expected, echoed(rows, n), key)
            n = len(KEYS)
            for typed, expected in (("é", 0x82), ("€½", 0xAB), ("ß", 0xE1), ("a", 97)):
                n += 1
                t.type(typed)  # € has no code page 437 byte: ignored
                self.assertEqual((expected, 0), echoed(t.wait_for(f"#{n} "), n), typed)
            t.type("q")
            self.assertEqual(0, t.wait_exit())

    def test_escape_alone_comes_at_once(self):
        # ESC waits a little for the rest of a key's sequence; measured
        # against a plain key, that wait must stay under 50 ms.
        def latency(t, n, key):
            start = time.monotonic()
            t.press(key)
            t.wait_for(f"#{n} ", poll=0.002)
            return time.monotonic() - start

        with Terminal(PROBE, r"text:KEYS\n\r", "keys") as t:
            t.wait_for("KEYS")
            plain = min(latency(t, n, "a") for n in (1, 2, 3))
            escape = min(latency(t, n, "Escape") for n in (4, 5, 6))
            self.assertEqual((27, 0), echoed(t.rows(), 6))
            self.assertLess(escape - plain, 0.050)

    def test_keys_typed_during_a_pause_come_afterwards_in_order(self):
        with Terminal(PROBE, r"text:PAUSING\n\r", "pause:1500", "keys") as t:
            t.wait_for("PAUSING")
            t.type("abc")
            t.press("Left")
            t.type("d")
            rows = t.wait_for("#5 ")
            slept = int(rows[1].split()[1])
            self.assertGreaterEqual(slept, 1500)
            self.assertEqual([(97, 0), (98, 0), (99, 0), (0, 75), (100, 0)],
                             [echoed(rows, n) for n in range(1, 6)])


class SessionEndTest(unittest.TestCase):
    def test_signal_while_waiting_for_a_key_ends_at_once_and_restores(self):
        for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGQUIT):
            with self.subTest(signal=sig.name), \
                    Terminal(PROBE, "attr:1E", "clear", "text:WAITING", "wait") as t:
                t.wait_for("WAITING")
                live = t.cells()
                start = time.monotonic()
                t.kill(sig)
                self.assertEqual(128 + sig, t.wait_exit())
                self.assertLess(time.monotonic() - start, 1.0)
                # Printed back down to the one row in use, the cursor's.
                self.assertEqual(live[:1], t.screen_after_exit())
                self.assertEqual(Cell("W", 14, 1), live[0][0])
                before, after = t.stty()
                self.assertEqual(before, after)
                self.assertEqual("", t.stderr())

    def test_lost_terminal_ends_with_status_1(self):
        # A terminal that is not the program's controlling terminal sends no
        # SIGHUP when it goes away: the program sees its input fail.
        master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = {"PATH": "/usr/bin:/bin", "TERM": "tmux-256color", "LC_ALL": UTF8}
        program = subprocess.Popen([PROBE, "text:READY", "wait"], stdin=slave, stdout=slave,
                                   stderr=subprocess.DEVNULL, env=env, start_new_session=True)
        self.addCleanup(program.kill)
        os.close(slave)
        shown = bytearray()

        def ready():
            if select.select([master], [], [], 0)[0]:
                shown.extend(os.read(master, 65536))
            return b"READY" in shown

        wait_until(ready, "READY on the terminal", describe=lambda: repr(bytes(shown)))
        os.close(master)
        self.assertEqual(1, program.wait(timeout=5))

    def test_without_a_terminal_says_so(self):
        for what, options, message in (
                ("input from /dev/null", {"stdin": "/dev/null"}, "needs an interactive terminal"),
                ("unknown TERM", {"env": {"TERM": "no-such-term"}},
                 "can't use the terminal type 'no-such-term'"),
                ("no cursor addressing", {"env": {"TERM": "dumb"}},
                 "the terminal type 'dumb' can't move the cursor")):
            with self.subTest(what), Terminal(ZOBIRA, **options) as t:
                self.assertEqual(1, t.wait_exit())
                self.assertEqual(f"zobira: {message}\n", t.stderr())
                self.assertEqual(*t.stty())
                self.assertEqual([], [row for row in t.rows(history=True)
                                      if row and not row.startswith("Pane is dead")])
        piped = subprocess.run([ZOBIRA], stdin=subprocess.DEVNULL, capture_output=True,
                               timeout=30)
        self.assertEqual((1, b"", b"zobira: needs an interactive terminal\n"),
                         (piped.returncode, piped.stdout, piped.stderr))


    def test_keys_typed_during_the_closing_pause_are_left_for_the_shell(self):
        # The program reads no key in its pauses: what is typed during the
        # last one waits in the terminal's queue, unread, and the shell that
        # started the program reads it once the program has ended.
        lists = {"Jname-m.dat": "1\nJames\n", "-name-m.dat": "1\n\n"}
        shell = ('"$0"; echo "zobira ended: $?"; IFS= read -r line; '
                 'echo "the shell read [$line]"; read end')
        with Terminal("/bin/sh", "-c", shell, ZOBIRA, files=lists) as t:
            answer_dialog(t, "j", " ", "smith", "m", "y", "s")
            t.wait_for(END_PROMPT)
            t.type("x")
            t.wait_for(GOOD_LUCK)
            typed = "left for the shell"
            t.type(typed)
            # Counted whole while the terminal is still in the program's
            # raw mode: typed before the end, and read by no one.
            t.wait_until(lambda rows: t.unread() == len(typed), "the keys in the queue")
            t.wait_for("zobira ended: 0")
            t.press("Enter")
            t.wait_for(f"the shell read [{typed}]")
            t.press("Enter")
            self.assertEqual(0, t.wait_exit())

    def test_without_an_alternate_screen_the_closing_screen_stays_whole(self):
        # The closing screen is still on such a terminal after the end: it
        # stays as it was, rows 1 to 20, and the shell goes on below it.
        lists = {"Jname-m.dat": "1\nJames\n", "-name-m.dat": "1\n\n"}
        for term in ("linux", "vt220"):
            with self.subTest(term), Terminal(ZOBIRA, files=lists, term=term, hold=True) as t:
                answer_dialog(t, "j", " ", "smith", "m", "y", "s")
                t.wait_for(END_PROMPT)
                t.type("x")
                closing = t.wait_for(GOOD_LUCK)
                self.assertEqual(FAREWELL[0], closing[0])
                t.wait_ended()
                self.assertEqual(closing[:20], t.rows()[:20])
                self.assertEqual((1, 21), t.cursor())
                self.assertEqual(0, t.release())


class FailureTest(unittest.TestCase):
    def test_running_out_of_memory_is_told_as_such(self):
        with Terminal(PROBE, r"text:READY", "nomemory") as t:
            self.assertEqual(1, t.wait_exit())
            self.assertEqual("zobira: out of memory\n", t.stderr())
            self.assertEqual(*t.stty())


class SizeTest(unittest.TestCase):
    def test_while_too_small_the_program_stands_still_and_drops_keys(self):
        # Shown too small during a pause: the message says the size needed
        # and the size now; the pause does not run down meanwhile, and the
        # key typed then is dropped. Readable down to 20 by 5.
        with Terminal(PROBE, r"text:READY\n\r", "pause:1000", "keys",
                      width=60, height=20) as t:
            rows = t.wait_for("(it is 60 by 20 now)")
            self.assertEqual("Please make the terminal at least 80 columns by 25 rows",
                             rows[9].strip())
            self.assertNotIn("READY", t.text())
            t.type("a")
            t.resize(20, 5)
            rows = t.wait_for("(it is 20 by 5 now)")
            self.assertEqual(["Please make the", "terminal at least 80", "columns by 25 rows",
                              "(it is 20 by 5 now)"], [row.strip() for row in rows[:4]])
            small = time.monotonic()
            t.wait_until(lambda rows: time.monotonic() > small + 2.0, "two seconds", poll=0.5)
            t.resize(80, 25)
            back = time.monotonic()
            t.wait_for("READY")
            rows = t.wait_for("slept")
            self.assertGreaterEqual(time.monotonic() - back, 0.9, "the pause went on unseen")
            self.assertGreaterEqual(int(rows[1].split()[1]), 3000)
            t.type("b")
            rows = t.wait_for("#1 ")
            self.assertEqual("#1 98 0", rows[2])
            self.assertNotIn("Please make", t.text())
            t.type("q")
            self.assertEqual(0, t.wait_exit())


if __name__ == "__main__":
    unittest.main()
