"""Printing through a real CUPS print server of the tests' own (see
print_server.py): what reaches the paper, what the person is told when the
printer cannot take the job, and what becomes of a job when the run is cut
short. Runs that do not depend on each other go side by side."""

import contextlib
import os
import shutil
import signal
import sys
import tempfile
import time
import unittest
from pathlib import Path

from harness import TIMEOUT, ZOBIRA, Terminal, wait_until
from pdf_text import pdf_pages
from print_server import NO_TEXT, PrintServer, shared_server
from screens import END_PROMPT, GOOD_LUCK, HAND_OVER, answer_dialog

# Why a job file cannot be made in /proc: root may write there but the file
# system takes no files; anyone else may not write there at all.
PROC_REFUSES = "Operation not supported" if os.geteuid() == 0 else "Permission denied"

SMALL_LISTS = {"Aname-m.dat": "2\nAdam\nAlan\n", "Bname-m.dat": "3\nBen\nBill\nBob\n"}
SMITH = ("a", "b", "smith", "m", "y", "p")
JOB_CONTROL = str(Path(__file__).with_name("job_control.py"))
# How long the background sender gave a print server that did not answer,
# before it kept trying: 1 + 60 s.
OLD_PATIENCE = 61


def names_list(names):
    return f"{len(names)}\n" + "".join(f"{name}\n" for name in names)


def printed(lines):
    """The document for output lines of (left, right) columns, right None for
    a one-column line: each line double-spaced, a form feed after every 26th
    that more text follows, nothing after the last line's two line ends."""
    document = ""
    for n, (left, right) in enumerate(lines, 1):
        document += left.ljust(39) + (right.ljust(39) if right else "") + "\n\r"
        if n % 26 == 0 and n < len(lines):
            document += "\f\n"
        document += "\n\r"
    return document.encode()


# Two first names with 52 middle names each make 52 lines: two full sheets,
# the second ending with the listing, and so no blank one. Each row is 78
# characters long: one that does not fit its paper wraps.
TWO_SHEETS_MIDDLE = [f"Bo{n:02}" for n in range(1, 53)]
TWO_SHEETS = {"Aname-m.dat": names_list(["Adam", "Alan"]),
              "Bname-m.dat": names_list(TWO_SHEETS_MIDDLE)}
TWO_SHEETS_ANSWERS = ("a", "b", "müller-Ñúñez-wolfeschleg", "m", "y", "p")
_LAST = "MÜLLER-ÑúÑEZ-WOLFESCHLEG"  # 24 letters
_ROWS = [f"{first} {TWO_SHEETS_MIDDLE[k]} {_LAST}".ljust(39) +
         f"{first} {TWO_SHEETS_MIDDLE[k + 1]} {_LAST}"
         for first in ("Adam", "Alan") for k in range(0, 52, 2)]
TWO_SHEETS_PAGES = [_ROWS[:26], _ROWS[26:]]


def sheets(output):
    """The text rows of each sheet of the PDF at `output`, blank rows left out."""
    return [[row.strip() for row in page if row.strip()] for page in pdf_pages(output)]


def start_all(stack, runs):
    """Starts a terminal for each (lists, env) and answers its dialog with
    the answers that go with it; returns the terminals."""
    terminals = [stack.enter_context(Terminal(ZOBIRA, files=lists, env=env))
                 for lists, env, _ in runs]
    for t, (_, _, answers) in zip(terminals, runs):
        answer_dialog(t, *answers)
    return terminals


class DocumentTest(unittest.TestCase):
    def test_letters_beyond_ascii_tab_and_ctrl_l_print_as_their_glyphs(self):
        server = shared_server()
        queue, output = server.new_queue()
        with Terminal(ZOBIRA, files=SMALL_LISTS, env=server.env(queue)) as t:
            answer_dialog(t, "a", "b", "müller\tñúñez\x0c", "m", "y", "p")
            t.wait_for(END_PROMPT)
            name = "MÜLLER○ÑúÑEZ♀"
            lines = [(f"{first} Ben {name}", f"{first} Bill {name}") if k == 0
                     else (f"{first} Bob {name}", None)
                     for first in ("Adam", "Alan") for k in (0, 1)]
            self.assertEqual(printed(lines), server.wait_printed(output))
            t.type("x")
            self.assertEqual(0, t.wait_exit())
            self.assertEqual(f"zobira: printing: 1 sheet of A4 on printer {queue}\n", t.stderr())
            self.assertEqual(1, len(server.jobs(queue, "completed")))
            self.assertEqual([f"Zobira A B {name} boys"], server.titles(queue))

    def test_an_empty_lpdest_names_no_printer(self):
        # As lp takes it: PRINTER names the printer then.
        server = shared_server()
        queue, output = server.new_queue()
        env = {**server.env(), "LPDEST": "", "PRINTER": queue}
        with Terminal(ZOBIRA, files=SMALL_LISTS, env=env) as t:
            answer_dialog(t, *SMITH)
            self.assertEqual(END_PROMPT, t.wait_for(END_PROMPT)[0])
            self.assertTrue(server.wait_printed(output).startswith(b"Adam Ben SMITH"))
            t.type("x")
            self.assertEqual(0, t.wait_exit())
            self.assertEqual(f"zobira: printing: 1 sheet of A4 on printer {queue}\n", t.stderr())

    def test_a4_and_letter_hold_the_listing_sheet_for_sheet(self):
        server = shared_server()
        queues = {paper: server.new_queue(paper=paper) for paper in ("A4", "Letter")}
        with contextlib.ExitStack() as stack:
            runs = [(TWO_SHEETS, server.env(queue), TWO_SHEETS_ANSWERS)
                    for queue, _ in queues.values()]
            for t, (paper, (_, output)) in zip(start_all(stack, runs), queues.items()):
                with self.subTest(paper):
                    t.wait_for(END_PROMPT)
                    server.wait_printed(output)
                    self.assertEqual(TWO_SHEETS_PAGES, sheets(output))
                    t.type("x")
                    self.assertEqual(0, t.wait_exit())


class RefusalTest(unittest.TestCase):
    def test_what_stands_in_the_way_is_told_before_the_listing(self):
        server = shared_server()
        stopped = PrintServer(tempfile.mkdtemp(prefix="zobira-cups-"))
        self.addCleanup(shutil.rmtree, stopped.folder, True)
        self.addCleanup(stopped.stop)
        stopped.start()
        os.kill(stopped.pid(), signal.SIGSTOP)
        queue = {what: server.new_queue(**kind)[0] for what, kind in
                 (("rejects", {}), ("paused", {}), ("no text", {"own": NO_TEXT}))}
        server.run("cupsreject", "-r", "out of paper", queue["rejects"])
        server.run("cupsdisable", "-r", "paper jam", queue["paused"])
        not_running = {"CUPS_SERVER": str(server.folder / "none.sock")}
        paused = f"printer {queue['paused']} is paused, the listing waits in its queue (paper jam)"
        cases = [  # what, environment, rows above the end prompt, status
            ("no default printer", server.env(),
             ["Can't open printer", "no default printer (lpoptions -d chooses one)"], 1),
            ("no such printer", server.env("nosuch"),
             ["Can't open printer", "printer nosuch does not exist"], 1),
            ("not accepting jobs", server.env(queue["rejects"]),
             ["Can't open printer",
              f"printer {queue['rejects']} is not accepting jobs (out of paper)"], 1),
            ("paused", server.env(queue["paused"]), [paused], 0),
            ("server not running", not_running,
             ["Can't open printer", "the print server is not running"], 1),
            ("server stopped", stopped.env(),
             ["Can't open printer", "the print server does not answer"], 1),
            ("refused when sent", server.env(queue["no text"]), [], 1),
            ("a TMPDIR that takes no files", {**server.env(queue["paused"]), "TMPDIR": "/proc"},
             ["Can't open printer",
              "can't make a file for the job: " + PROC_REFUSES], 1),
        ]
        with contextlib.ExitStack() as stack:
            terminals = start_all(stack, [(SMALL_LISTS, env, SMITH) for _, env, _, _ in cases])
            for t, (what, _, told, status) in zip(terminals, cases):
                with self.subTest(what):
                    # No key read waits for the server.
                    rows = t.wait_for(END_PROMPT)
                    self.assertEqual(told + [END_PROMPT], rows[:len(told) + 1])
                    t.type("x")
                    t.wait_for(GOOD_LUCK)
                    self.assertEqual(status, t.wait_exit())
                    # One line on stderr says the same, or what the server
                    # said to the job.
                    said = told[-1] if told else 'Unsupported document-format "text/plain'
                    self.assertEqual(1, len(t.stderr().splitlines()), t.stderr())
                    self.assertIn(said, t.stderr())
        self.assertEqual(1, len(server.jobs(queue["paused"])), "one job: not the one from /proc")
        for what in ("rejects", "no text"):
            self.assertEqual([], server.jobs(queue[what]), what)

    def test_a_reason_from_the_server_never_drives_the_terminal(self):
        # The server relays a reason that anyone who can manage the queue set.
        server = shared_server()
        queue, _ = server.new_queue()
        server.run("cupsreject", "-r", "\033]0;PWNED\007\033[?25l", queue)
        with Terminal(ZOBIRA, files=SMALL_LISTS, env=server.env(queue), hold=True,
                      stderr_on_screen=True) as t:
            title = t.title()
            answer_dialog(t, *SMITH)
            reason = f"printer {queue} is not accepting jobs (?]0;PWNED??[?25l)"
            self.assertIn(reason, t.wait_for(END_PROMPT))
            t.type("x")
            t.wait_for(GOOD_LUCK)
            t.wait_ended()
            self.assertEqual(title, t.title())
            self.assertIsNotNone(t.cursor(), "the cursor was hidden")
            self.assertIn("zobira: can't print: " + reason, "\n".join(t.rows()))
            self.assertEqual(1, t.release())


def wait_file(path, holds, timeout=TIMEOUT):
    """Waits until the file `path` exists and holds(its bytes) is true."""
    wait_until(lambda: path.exists() and holds(path.read_bytes()), f"{path} as expected", timeout,
               poll=0.1, describe=lambda: repr(path.read_bytes()[:200] if path.exists()
                                               else "no file"))


def children(pid):
    """The states of the processes whose parent is `pid`."""
    states = []
    for stat in Path("/proc").glob("[0-9]*/stat"):
        with contextlib.suppress(OSError):
            fields = stat.read_text().rsplit(")", 1)[1].split()
            if int(fields[1]) == pid:
                states.append(fields[0])
    return states


class StoppedServerTest(unittest.TestCase):
    def test_a_print_server_that_stops_once_the_printer_is_found(self):
        # Each run finds its printer, then the server is stopped (SIGSTOP)
        # for longer than the sender's old patience before it goes on; the
        # job is sent meanwhile and waited for at the end.
        server = PrintServer(tempfile.mkdtemp(prefix="zobira-cups-"))
        self.addCleanup(shutil.rmtree, server.folder, True)
        self.addCleanup(server.stop)
        server.start()
        gone_on = "the print server had not taken the job after 5 s; it goes on in the background"
        cases = [  # what, at the last wait, exit status, printed, more environment
            # (first, so that the program has gone when the sender gives up)
            ("the sender gives up", None, 1, False, {"ZOBIRA_PRINT_PATIENCE": "15"}),
            ("the sender waits", None, 1, True, {}),
            *[(f"{sig.name} at the last wait", sig, 128 + sig, True, {})
              for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGQUIT, signal.SIGHUP)],
            ("SIGTSTP at the last wait, then fg", signal.SIGTSTP, 1, True, {}),
        ]
        with contextlib.ExitStack() as stack:
            runs = []
            for what, sig, _, _, env in cases:
                queue, output = server.new_queue()
                program = ([sys.executable, JOB_CONTROL, ZOBIRA] if sig == signal.SIGTSTP
                           else [ZOBIRA])
                t = stack.enter_context(Terminal(*program, files=SMALL_LISTS,
                                                 env={**server.env(queue), **env}))
                answer_dialog(t, *SMITH[:-1])
                runs.append((t, queue, output))
            # Each run is held still once it has found its printer (its
            # look-up helper has ended), until the server has stopped; a
            # job's stop is job control's, and so is its going on.
            for (_, sig, _, _, _), (t, _, _) in zip(cases, runs):
                t.wait_for("Where do you want to send your output")
                t.type("p\r")
                t.wait_for(HAND_OVER)
                os.kill(t.pid(), signal.SIGSTOP)
                t.wait_until(lambda rows: set(children(t.pid())) <= {"Z"}, "the look-up's end")
                if sig == signal.SIGTSTP:
                    t.wait_until(lambda rows: (t.dir / "stopped").exists(), "the job stopped")
            os.kill(server.pid(), signal.SIGSTOP)
            stopped = time.monotonic()
            for (_, sig, _, _, _), (t, _, _) in zip(cases, runs):
                if sig == signal.SIGTSTP:
                    (t.dir / "fg").touch()
                    t.wait_until(lambda rows: not (t.dir / "stopped").exists(), "the job going on")
                else:
                    os.kill(t.pid(), signal.SIGCONT)
            for (what, sig, status, _, env), (t, _, _) in zip(cases, runs):
                with self.subTest(what):
                    t.wait_for(END_PROMPT)
                    t.type("x")
                    t.wait_for(GOOD_LUCK)
                    start = time.monotonic()
                    if sig == signal.SIGTSTP:
                        t.kill(sig)
                        t.wait_until(lambda rows: (t.dir / "stopped").exists(), "the stop")
                        self.assertLess(time.monotonic() - start, 1.0)
                        (t.dir / "fg").touch()
                    elif sig:
                        t.kill(sig)
                        self.assertEqual(status, t.wait_exit())
                        self.assertLess(time.monotonic() - start, 1.0)
                    self.assertEqual(status, t.wait_exit())
                    if sig and sig != signal.SIGTSTP:
                        self.assertEqual("", t.stderr())
                    else:
                        self.assertIn(gone_on, t.stderr())
                        self.assertEqual(1, len(t.stderr().splitlines()), t.stderr())
            # The sender that gave up says why, truthfully, where it can be
            # read after the program has gone.
            log = runs[0][0].dir / ".local/state/zobira/printing.log"
            runs[0][0].wait_until(lambda rows: log.exists(), "the sender's note")
            self.assertIn(f'the job "Zobira A B SMITH boys" was not printed: the print server '
                          "had not taken the job after 15 s (the print server does not answer)",
                          log.read_text())
            runs[0][0].wait_until(lambda rows: time.monotonic() > stopped + OLD_PATIENCE + 5,
                                  "the server stopped for longer than the old patience",
                                  timeout=OLD_PATIENCE + 10, poll=1, max_poll=1)
            os.kill(server.pid(), signal.SIGCONT)
            for (what, _, _, printed_, _), (t, queue, output) in zip(cases, runs):
                with self.subTest(what):
                    if printed_:
                        # The server catches up on what came while it stood
                        # still: the job may come a little after it goes on.
                        wait_file(output, lambda data: data.startswith(b"Adam Ben SMITH"))
                        self.assertTrue(server.wait_printed(output).startswith(b"Adam Ben SMITH"))
                        self.assertEqual(["Zobira A B SMITH boys"], server.titles(queue))
                        self.assertFalse((t.dir / ".local/state/zobira/printing.log").exists())
            self.assertEqual([], server.jobs(runs[0][1], "all"))


class CutShortTest(unittest.TestCase):
    def test_a_hang_up_at_the_end_prompt_prints_the_complete_job_once(self):
        server = shared_server()
        queue, output = server.new_queue()
        with Terminal(ZOBIRA, files=SMALL_LISTS, env=server.env(queue)) as t:
            answer_dialog(t, *SMITH)
            t.wait_for(END_PROMPT)
            t.kill(signal.SIGHUP)
            self.assertEqual(128 + signal.SIGHUP, t.wait_exit())
        self.assertEqual(printed([("Adam Ben SMITH", "Adam Bill SMITH"), ("Adam Bob SMITH", None),
                                  ("Alan Ben SMITH", "Alan Bill SMITH"), ("Alan Bob SMITH", None)]),
                         server.wait_printed(output))
        self.assertEqual(["Zobira A B SMITH boys"], server.titles(queue))

    def test_a_hang_up_in_the_middle_of_a_long_listing_prints_nothing(self):
        # 999 by 999 names: some 40 MB of document.
        lists = {"Aname-m.dat": names_list([f"Ab{n:03}" for n in range(999)]),
                 "Bname-m.dat": names_list([f"Bc{n:03}" for n in range(999)])}
        server = shared_server()
        queue, output = server.new_queue()
        with Terminal(ZOBIRA, files=lists, env=server.env(queue)) as t:
            answer_dialog(t, *SMITH)
            t.wait_for(HAND_OVER)
            pid = t.pid()
            job_file = self.wait_for_job_file(pid, t.dir)
            os.kill(pid, signal.SIGSTOP)
            written = os.stat(job_file).st_size
            self.assertLess(written, 30_000_000, "the listing had ended")
            os.kill(pid, signal.SIGHUP)
            os.kill(pid, signal.SIGCONT)
            self.assertEqual(128 + signal.SIGHUP, t.wait_exit())
            self.assertNotIn(END_PROMPT, t.text(history=True))
        self.assertEqual([], server.jobs(queue, "all"))
        self.assertFalse(output.exists())

    def test_a_stop_in_the_middle_of_a_long_listing_is_taken_at_once(self):
        # 2000 by 2000 names: some 160 MB of document, written without a
        # wait; the stop is taken between two batches of it.
        lists = {"Aname-m.dat": names_list([f"Ab{n:04}" for n in range(2000)]),
                 "Bname-m.dat": names_list([f"Bc{n:04}" for n in range(2000)])}
        server = shared_server()
        queue, output = server.new_queue()
        with Terminal(sys.executable, JOB_CONTROL, ZOBIRA, files=lists,
                      env=server.env(queue)) as t:
            answer_dialog(t, *SMITH)
            t.wait_for(HAND_OVER)
            job_file = self.wait_for_job_file(t.pid(), t.dir)
            t.kill(signal.SIGTSTP)
            t.wait_until(lambda rows: (t.dir / "stopped").exists(), "the stop", poll=0.01)
            written = os.stat(job_file).st_size
            self.assertLess(written, 80_000_000, "the stop waited for the listing's end")
            rows = t.wait_until(lambda rows: t.cursor() is not None, "the terminal given back")
            self.assertNotIn(END_PROMPT, "\n".join(rows))
            stopped = time.monotonic()
            t.wait_until(lambda rows: time.monotonic() > stopped + 1, "a while stopped", poll=0.5)
            self.assertEqual(written, os.stat(job_file).st_size, "the listing went on stopped")
            (t.dir / "fg").touch()
            t.wait_until(lambda rows: os.stat(job_file).st_size > written, "the listing going on")
            t.kill(signal.SIGHUP)
            self.assertEqual(128 + signal.SIGHUP, t.wait_exit())
        self.assertEqual([], server.jobs(queue, "all"))

    def wait_for_job_file(self, pid, folder):
        """The path under /proc of the program's unnamed job file in
        `folder`, once it holds something. It looks without a pause, so as
        to catch the listing early."""
        fds = Path(f"/proc/{pid}/fd")

        def job_file():
            for fd in fds.iterdir():
                with contextlib.suppress(OSError):
                    if (os.readlink(fd).startswith(str(folder)) and
                            os.readlink(fd).endswith(" (deleted)") and os.stat(fd).st_size):
                        return fd
            return None

        return wait_until(job_file, "job file", poll=0, max_poll=0)


class JobFileTest(unittest.TestCase):
    def test_a_job_file_that_cannot_be_written_ends_the_listing_and_is_told_on_its_screen(self):
        # A full file system under TMPDIR needs root and a mount; a limit on
        # the size of the files the program writes (with SIGXFSZ ignored, as
        # a shell's trap leaves it) fails the job file's writes the same way
        # for anyone, with EFBIG instead of ENOSPC.
        lists = {"Aname-m.dat": names_list([f"Ab{n:03}" for n in range(200)]),
                 "Bname-m.dat": names_list([f"Bc{n:03}" for n in range(200)])}
        server = shared_server()
        queue, output = server.new_queue()
        limited = "trap '' XFSZ; ulimit -f 64; exec \"$0\" \"$@\""
        with Terminal("/bin/sh", "-c", limited, ZOBIRA, files=lists, env=server.env(queue)) as t:
            answer_dialog(t, *SMITH)
            rows = t.wait_for(END_PROMPT)
            self.assertEqual(["Can't write to printer", "can't write the job: File too large",
                              END_PROMPT], rows[:3])
            t.type("x")
            t.wait_for(GOOD_LUCK)
            self.assertEqual(1, t.wait_exit())
            self.assertEqual("zobira: printing failed: can't write the job: File too large\n",
                             t.stderr())
        self.assertEqual([], server.jobs(queue, "all"))
        self.assertFalse(output.exists())


if __name__ == "__main__":
    unittest.main()
