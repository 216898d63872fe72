"""The whole program when the terminal, the keys or the file system
misbehave: resizes, ending signals, stops, a name list whose reads never
answer, a paste that never ends and keys beyond code page 437. Every way out
must come quickly, leave the terminal's modes as they were and use no CPU
while the program waits. (What the printer does when things go wrong is in
test_printing.py.)"""

import contextlib
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

from harness import SOURCE, TIMEOUT, ZOBIRA, Terminal, wait_until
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


HANGING_FS = os.environ.get("ZOBIRA_HANGING_FS", str(SOURCE / "build" / "hanging_fs"))
JOB_CONTROL = str(Path(__file__).with_name("job_control.py"))


def cpu_ticks(pid):
    """User and system CPU time the process has used, in clock ticks."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


class Run(Terminal):
    """The program in a terminal of its own, with LISTS in its folder, or
    with the lists in `lists` (--lists); with `job_control`, as a job in
    the foreground of a shell with job control (see job_control.py)."""

    def __init__(self, lists=None, job_control=False, **options):
        program = [sys.executable, JOB_CONTROL, ZOBIRA] if job_control else [ZOBIRA]
        arguments = [*program[1:], *(["--lists", str(lists)] if lists else [])]
        super().__init__(program[0], *arguments, files=LISTS, **options)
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


class HangingLists:
    """LISTS in a file system of the test's own (hanging_fs, through FUSE)
    whose reads of the middle-name list never answer but give way to a
    signal, as a network file system's do when its server has gone. Each
    read that hangs adds a line to `notes`."""

    def __enter__(self):
        self.dir = Path(tempfile.mkdtemp(prefix="zobira-fs-"))
        source, self.mount, self.notes = self.dir / "source", self.dir / "mount", self.dir / "notes"
        source.mkdir()
        self.mount.mkdir()
        for name, text in LISTS.items():
            (source / name).write_text(text)
        self.process = subprocess.Popen(
            [HANGING_FS, str(source), "Kname-m.dat", str(self.notes), str(self.mount)],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            wait_until(lambda: self.process.poll() is not None
                       or (self.mount / "Jname-m.dat").exists(), "file system mounted")
        except AssertionError:
            pass
        if self.process.poll() is not None or not (self.mount / "Jname-m.dat").exists():
            self.process.terminate()
            why = self.process.communicate()[1].decode(errors="replace").strip()
            self.__exit__()
            # Without FUSE (no /dev/fuse, or no right to mount) the same
            # read is shown with a pipe standing in for the file, in
            # WaitingTest.AHangingListReadEndsTheSessionAtTheFirstEndingSignal.
            raise unittest.SkipTest(f"FUSE cannot run here: {why}")
        return self

    def __exit__(self, *exc):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(TIMEOUT)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        subprocess.run(["umount", "-l", str(self.mount)], capture_output=True)
        shutil.rmtree(self.dir, ignore_errors=True)

    def reads_hanging(self):
        return len(self.notes.read_text().splitlines()) if self.notes.exists() else 0

    def wait_reads(self, count):
        wait_until(lambda: self.reads_hanging() >= count, f"{count} reads of the middle list")


class HangingListTest(unittest.TestCase):
    def test_a_middle_list_whose_reads_never_answer(self):
        # The first signal ends the run at the read it meets (before, each
        # signal cut one read short and the listing read the list again for
        # the next first name); a stop is taken there and the read goes on.
        server = shared_server()
        cases = [  # what, destination, job control, the signal that ends it
            ("SIGTERM on the screen", "s", False, signal.SIGTERM),
            ("SIGHUP (the terminal closed) to the printer", "p", False, signal.SIGHUP),
            ("SIGTSTP and fg, then SIGINT", "s", True, signal.SIGINT),
        ]
        with contextlib.ExitStack() as stack:
            runs = []
            for what, destination, job_control, sig in cases:
                lists = stack.enter_context(HangingLists())
                queue, output = server.new_queue()
                t = stack.enter_context(Run(lists.mount, job_control, env=server.env(queue)))
                t.answer("j", "k", "smith", "m", "y", destination)
                runs.append((t, lists, queue, output))
            for (what, _, job_control, sig), (t, lists, queue, output) in zip(cases, runs):
                with self.subTest(what):
                    lists.wait_reads(1)
                    if job_control:
                        t.kill(signal.SIGTSTP)
                        t.wait_until(lambda rows: (t.dir / "stopped").exists(), "the stop")
                        self.assertEqual((t.dir / "stty.before").read_text(), t.modes_now())
                        (t.dir / "fg").touch()
                        lists.wait_reads(2)  # the same read, once more
                    start = time.monotonic()
                    t.kill(sig)
                    self.assertEqual(128 + sig, t.wait_exit())
                    self.assertLess(time.monotonic() - start, 2.0)
                    t.assert_modes_kept(self)
                    self.assertEqual(2 if job_control else 1, lists.reads_hanging())
                    self.assertEqual("", t.stderr())
                    self.assertEqual([], server.jobs(queue, "all"))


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
            # Typed before the pause had the size message, the first answer
            # is kept for the first question; keys typed while the message
            # shows would be dropped.
            t.type("j")
            t.wait_until(lambda rows: t.unread() == 1, "the key in the terminal's queue")
            self.shrink_and_restore(t, lambda rows: "Quillmarch" in "\n".join(rows))
            for answers, waiting in (((), FIRST_PROMPT + " j"),
                                     (("", " ", "smith", "m", "y", "s"), PAGE_PROMPT)):
                t.answer(*answers)
                t.wait_for(waiting)
                before = t.cells()
                self.shrink_and_restore(t, lambda rows: t.cells() == before)
            t.press("Esc")
            t.wait_for(LAST_LINE)
            self.assertEqual(0, t.wait_exit())
            t.assert_modes_kept(self)


class KeyTest(unittest.TestCase):
    def test_a_paste_whose_closing_mark_never_comes(self):
        # Its opening mark alone turns the page (it is a key with no PC
        # code); once nothing has come for a moment the paste is over, and
        # Down is Down again, which turns the page too, rather than the ESC
        # of its sequence, which would end the listing.
        with Run() as t:
            t.answer("j", "k", "smith", "m", "y", "s")
            t.wait_for(PAGE_PROMPT)
            self.assertIn("Jon00 Kim000 SMITH", t.text())
            t.send_bytes(b"\x1b[200~")
            t.wait_for("Jon00 Kim046 SMITH")
            pasted = time.monotonic()
            t.wait_until(lambda rows: time.monotonic() > pasted + 1, "a moment", poll=0.2)
            t.press("Down")
            t.wait_for("Jon00 Kim092 SMITH")
            t.press("Esc")
            t.wait_for(LAST_LINE)
            self.assertEqual(0, t.wait_exit())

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
