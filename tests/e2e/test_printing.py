"""Printing through a real CUPS print server of the tests' own (see
print_server.py): what reaches the paper, what the person is told when the
printer cannot take the job, and what becomes of a job when the run is cut
short. Runs that do not depend on each other go side by side."""

import contextlib
import errno
import os
import shutil
import signal
import socket
import sys
import tempfile
import time
import unittest
from pathlib import Path

from harness import TIMEOUT, ZOBIRA, Terminal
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


# What the line after the run adds for a job the server has not finished
# when the program stops waiting for it.
STILL_PRINTING = ("the print server has the job and was still printing it after 5 s; the sender "
                  "follows it to its end, and a failure is noted in {log}")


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


def own_options(test, server, queue, options):
    """The environment of a run whose person set `options` with lpoptions
    for `queue`, in a home of the run's own (removed with `test`), as lp
    would find them."""
    home = Path(tempfile.mkdtemp(prefix="zobira-home-"))
    test.addCleanup(shutil.rmtree, home, True)
    (home / "cups").mkdir()
    server.run("env", f"HOME={home}", f"CUPS_SERVERROOT={home / 'cups'}", "lpoptions",
               "-p", queue, *[a for option in options for a in ("-o", option)])
    return {**server.env(queue), "HOME": str(home), "CUPS_SERVERROOT": str(home / "cups")}


class JobEndTest(unittest.TestCase):
    def test_a_job_that_fails_after_the_server_took_it_is_told_as_such(self):
        # Each job is followed to its end, as lp -w would: one the server
        # stops (its text filter refuses the person's cpi) or holds (the
        # person's job-hold-until) is told with the server's words on stderr
        # and in the printing log, and the exit status says that it did not
        # print. The held one says how to release it, and that prints it.
        cases = [  # what, the queue, lpoptions, what is told
            ("stopped", {"paper": "A4"}, ["cpi=-12"],
             "the print server stopped the job (Bad cpi value -12.000000.)"),
            ("held", {}, ["job-hold-until=indefinite"],
             "the print server holds the job (job-hold-until-specified); "
             "lp -i {job} -H resume releases it"),
        ]
        server = shared_server()
        runs = []
        for _, kind, options, _ in cases:
            queue, output = server.new_queue(**kind)
            runs.append((SMALL_LISTS, own_options(self, server, queue, options), SMITH, queue,
                         output))
        with contextlib.ExitStack() as stack:
            terminals = start_all(stack, [run[:3] for run in runs])
            for t, (what, _, _, told), (_, env, _, queue, output) in zip(terminals, cases, runs):
                with self.subTest(what):
                    t.wait_for(END_PROMPT)
                    t.type("x")
                    self.assertEqual(1, t.wait_exit())
                    [job] = [line.split()[0] for line in server.jobs(queue, "all")]
                    told = told.format(job=job)
                    self.assertEqual(f"zobira: printing failed: {told}\n", t.stderr())
                    log = Path(env["HOME"]) / ".local/state/zobira/printing.log"
                    self.assertIn(f'the job "Zobira A B SMITH boys" was not printed: {told}\n',
                                  log.read_text())
                    self.assertEqual([job], [line.split()[0] for line in server.jobs(queue)],
                                     "the job stands in its queue")
                    if what == "held":
                        server.run(*told.split("; ")[1].removesuffix(" releases it").split())
                        self.assertTrue(server.wait_printed(output).startswith(b"Adam Ben SMITH"))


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


def children(pid):
    """The states of the processes whose parent is `pid`."""
    states = []
    for stat in Path("/proc").glob("[0-9]*/stat"):
        with contextlib.suppress(OSError):
            fields = stat.read_text().rsplit(")", 1)[1].split()
            if int(fields[1]) == pid:
                states.append(fields[0])
    return states


def sender_of(t):
    """The pid of the job's sender of the program running in `t`: the other
    process of the program's own that has the test's environment."""
    mark = f"ZOBIRA_E2E={t.dir}".encode()
    for proc in Path("/proc").glob("[0-9]*"):
        with contextlib.suppress(OSError):
            if (int(proc.name) != t.pid() and os.readlink(proc / "exe") == os.path.realpath(ZOBIRA)
                    and mark in (proc / "environ").read_bytes().split(b"\0")):
                return int(proc.name)
    return None


def open_files(pid):
    """What the process `pid` has open, as /proc names it."""
    names = []
    for fd in Path(f"/proc/{pid}/fd").iterdir():
        with contextlib.suppress(OSError):
            names.append(os.readlink(fd))
    return names


def lists_read(pid):
    """The bytes the process `pid` has read so far: for a listing, of its
    lists (it reads the middle-name list again for every first name), which
    tells how far it has gone."""
    for line in Path(f"/proc/{pid}/io").read_text().splitlines():
        if line.startswith("rchar:"):
            return int(line.split()[1])
    raise AssertionError(f"no rchar for {pid}")


# 2000 by 2000 names: some 160 MB of document. Reading its middle-name list
# 2000 times takes 28 MB.
LONG_LISTS = {"Aname-m.dat": names_list([f"Ab{n:04}" for n in range(2000)]),
              "Bname-m.dat": names_list([f"Bc{n:04}" for n in range(2000)])}
LONG_LISTS_READ = 2000 * len(LONG_LISTS["Bname-m.dat"])


def system_log_missing():
    """Why there is no system log to note in, as the sender says it; None
    when there is one."""
    for kind in (socket.SOCK_DGRAM, socket.SOCK_STREAM):
        with socket.socket(socket.AF_UNIX, kind) as log:
            try:
                log.connect("/dev/log")
                return None
            except OSError as error:
                if error.errno != errno.EPROTOTYPE:
                    return os.strerror(error.errno)
    return os.strerror(errno.EPROTOTYPE)


def noted_instead(why):
    """Where a failure is noted when the printing log can't be written."""
    missing = system_log_missing()
    no_log = f"the printing log can't be written: {why}"
    if missing is None:
        return f"in the system log ({no_log})"
    return f"nowhere once the program has gone ({no_log}; there is no system log: {missing})"


class StoppedServerTest(unittest.TestCase):
    def test_a_print_server_that_stops_once_the_printer_is_found(self):
        # Each run finds its printer, then the server is stopped (SIGSTOP)
        # for longer than the sender's old patience before it goes on; the
        # job is kept meanwhile and waited for at the end. Each says where a
        # failure would be noted, and never names a log it can't write.
        server = PrintServer(tempfile.mkdtemp(prefix="zobira-cups-"))
        self.addCleanup(shutil.rmtree, server.folder, True)
        self.addCleanup(server.stop)
        server.start()
        gone_on = ("the print server had not taken the job after 5 s; it goes on in the "
                   "background for up to {} s, and a failure is noted {}")
        read_only = Path(tempfile.mkdtemp(prefix="zobira-home-"))
        self.addCleanup(shutil.rmtree, read_only, True)
        read_only.chmod(0o555)
        as_nobody = ["/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
        big = {"Aname-m.dat": names_list([f"Ab{n:03}" for n in range(500)]),
               "Bname-m.dat": names_list([f"Bc{n:03}" for n in range(500)])}
        limited = ["/bin/sh", "-c", "trap '' XFSZ; ulimit -f 64; exec \"$0\" \"$@\""]
        log = ".local/state/zobira/printing.log"
        cases = [  # what, at the last wait, exit status, printed, env, noted, program, lists
            # (first, so that the program has gone when the sender gives up)
            dict(what="the sender gives up", status=1, printed=False,
                 env={"ZOBIRA_PRINT_PATIENCE": "15"}, patience=15, noted="in {home}/" + log),
            dict(what="the sender waits", status=1, printed=True, noted="in {home}/" + log),
            *[dict(what=f"{sig.name} at the last wait", sig=sig, status=128 + sig, printed=True)
              for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGQUIT, signal.SIGHUP)],
            dict(what="SIGTSTP at the last wait, then fg", sig=signal.SIGTSTP, status=1,
                 printed=True, noted="in {home}/" + log,
                 program=[sys.executable, JOB_CONTROL]),
            dict(what="printing.log a symbolic link", status=1, printed=True, link=True,
                 noted=noted_instead("printing.log is a symbolic link")),
            dict(what="XDG_STATE_HOME a file", status=1, printed=True,
                 env={"XDG_STATE_HOME": "/etc/hostname"}, noted=noted_instead("Not a directory")),
            # An ordinary user's HOME that they may not write in (root may
            # write anywhere: the run is made nobody's).
            dict(what="a read-only HOME", status=1, printed=True,
                 env={"HOME": str(read_only), "TMPDIR": "/tmp"},
                 noted=noted_instead("Permission denied"),
                 program=as_nobody if os.geteuid() == 0 else []),
            # A job file that cannot grow past 64 KiB while the server does
            # not take the job: the job is lost at once, told on the
            # listing's screen.
            dict(what="the job cannot be kept", status=1, printed=False, lists=big,
                 program=limited,
                 rows=["Can't write to printer", "can't keep the job: File too large"],
                 told="printing failed: can't keep the job: File too large"),
        ]
        with contextlib.ExitStack() as stack:
            runs = []
            for c in cases:
                queue, output = server.new_queue()
                t = stack.enter_context(Terminal(*c.get("program", []), ZOBIRA,
                                                 files=c.get("lists", SMALL_LISTS),
                                                 env={**server.env(queue), **c.get("env", {})}))
                if c.get("link"):
                    (t.dir / log).parent.mkdir(parents=True)
                    (t.dir / log).symlink_to(t.dir / "elsewhere")
                if c.get("program") == as_nobody:
                    for folder in (t.dir, t.work):
                        folder.chmod(0o755)
                runs.append((t, queue, output))
            for t, _, _ in runs:  # their titles side by side
                answer_dialog(t, *SMITH[:-1])
            # Each run is held still once it has found its printer (its
            # look-up helper has ended), until the server has stopped; a
            # job's stop is job control's, and so is its going on.
            for c, (t, _, _) in zip(cases, runs):
                t.wait_for("Where do you want to send your output")
                t.type("p\r")
                t.wait_for(HAND_OVER)
                os.kill(t.pid(), signal.SIGSTOP)
                t.wait_until(lambda rows: set(children(t.pid())) <= {"Z"}, "the look-up's end")
                if c.get("sig") == signal.SIGTSTP:
                    t.wait_until(lambda rows: (t.dir / "stopped").exists(), "the job stopped")
            os.kill(server.pid(), signal.SIGSTOP)
            stopped = time.monotonic()
            for c, (t, _, _) in zip(cases, runs):
                if c.get("sig") == signal.SIGTSTP:
                    (t.dir / "fg").touch()
                    t.wait_until(lambda rows: not (t.dir / "stopped").exists(), "the job going on")
                else:
                    os.kill(t.pid(), signal.SIGCONT)
            # The runs without a signal end side by side; those with one
            # are signalled in turn, each in its last wait.
            for c, (t, _, _) in sorted(zip(cases, runs), key=lambda run: "sig" in run[0]):
                with self.subTest(c["what"]):
                    sig = c.get("sig")
                    rows = t.wait_for(END_PROMPT)
                    told = c.get("rows", [])
                    self.assertEqual(told + [END_PROMPT], rows[:len(told) + 1])
                    t.type("x")
                    if not sig:
                        continue
                    t.wait_for(GOOD_LUCK)
                    start = time.monotonic()
                    t.kill(sig)
                    if sig == signal.SIGTSTP:
                        t.wait_until(lambda rows: (t.dir / "stopped").exists(), "the stop")
                        self.assertLess(time.monotonic() - start, 1.0)
                        (t.dir / "fg").touch()
                    else:
                        self.assertEqual(c["status"], t.wait_exit())
                        self.assertLess(time.monotonic() - start, 1.0)
            for c, (t, _, _) in zip(cases, runs):
                with self.subTest(c["what"]):
                    sig = c.get("sig")
                    self.assertEqual(c["status"], t.wait_exit())
                    if "told" in c:
                        self.assertEqual(f"zobira: {c['told']}\n", t.stderr())
                    elif sig and sig != signal.SIGTSTP:
                        self.assertEqual("", t.stderr())
                    else:
                        noted = c["noted"].format(home=t.dir)
                        self.assertEqual(f"zobira: {gone_on.format(c.get('patience', 3600), noted)}\n",
                                         t.stderr())
            # The sender that gave up says why, truthfully, where it can be
            # read after the program has gone.
            giving_up = runs[0][0]
            giving_up.wait_until(lambda rows: (giving_up.dir / log).stat().st_size,
                                 "the sender's note")
            self.assertIn(f'the job "Zobira A B SMITH boys" was not printed: the print server '
                          "had not taken the job after 15 s (the print server does not answer)",
                          (giving_up.dir / log).read_text())
            giving_up.wait_until(lambda rows: time.monotonic() > stopped + OLD_PATIENCE + 5,
                                 "the server stopped for longer than the old patience",
                                 timeout=OLD_PATIENCE + 10, poll=1, max_poll=1)
            os.kill(server.pid(), signal.SIGCONT)
            for c, (t, queue, output) in zip(cases, runs):
                with self.subTest(c["what"]):
                    if c["printed"]:
                        # The server catches up on what came while it stood
                        # still: the job may come a little after it goes on.
                        t.wait_until(lambda rows: output.exists() and
                                     output.read_bytes().startswith(b"Adam Ben SMITH"),
                                     "the job printed")
                        self.assertTrue(server.wait_printed(output).startswith(b"Adam Ben SMITH"))
                        self.assertEqual(["Zobira A B SMITH boys"], server.titles(queue))
                    noted = t.dir / log
                    if c["printed"] and noted.is_file() and not noted.is_symlink():
                        self.assertEqual("", noted.read_text(), "a note only of a job not printed")
            # Every request the server had waiting is answered by now: none
            # of those the sender gave up on left a job behind.
            for c, (_, queue, _) in zip(cases, runs):
                if not c["printed"]:
                    self.assertEqual([], server.jobs(queue, "all"), c["what"])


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

    def test_a_long_listing_goes_to_the_server_as_it_is_written_and_a_hang_up_cancels_it(self):
        # The server takes the document in while the listing writes it. The
        # program is held there (SIGSTOP), then hung up.
        server = PrintServer(tempfile.mkdtemp(prefix="zobira-cups-"))
        self.addCleanup(shutil.rmtree, server.folder, True)
        self.addCleanup(server.stop)
        server.start()
        queue, output = server.new_queue()
        with Terminal(ZOBIRA, files=LONG_LISTS, env=server.env(queue)) as t:
            answer_dialog(t, *SMITH)
            t.wait_for(HAND_OVER)
            pid = t.pid()
            t.wait_until(lambda rows: server.receiving(), "the server taking the job in",
                         poll=0.002, max_poll=0.002)
            os.kill(pid, signal.SIGSTOP)
            self.assertLess(lists_read(pid), LONG_LISTS_READ * 0.9, "the listing had ended")
            self.assertNotIn(END_PROMPT, "\n".join(t.rows()))
            self.assertEqual(1, len(server.jobs(queue)), "the job, coming in")
            # The sender works in / and holds nothing of the program's
            # folder (the lists'); the job is in no file in TMPDIR.
            sender = sender_of(t)
            self.assertIsNotNone(sender)
            self.assertEqual("/", os.readlink(f"/proc/{sender}/cwd"))
            held = open_files(sender)
            self.assertEqual([], [name for name in held if str(t.work) in name])
            self.assertEqual([], [name for name in held if name.startswith(str(t.dir))
                                  and name.endswith(" (deleted)")])
            os.kill(pid, signal.SIGHUP)
            os.kill(pid, signal.SIGCONT)
            self.assertEqual(128 + signal.SIGHUP, t.wait_exit())
            self.assertNotIn(END_PROMPT, t.text(history=True))
            t.wait_until(lambda rows: not server.jobs(queue), "the job's end")
        self.assertEqual(["canceled"], [job["job-state"] for job in server.job_attributes(queue)])
        self.assertFalse(output.exists() and output.stat().st_size, "nothing printed")

    def test_a_stop_in_the_middle_of_a_long_listing_is_taken_at_once(self):
        # The long listing is written without a wait; the stop is taken
        # between two batches of it.
        server = shared_server()
        queue, output = server.new_queue()
        with Terminal(sys.executable, JOB_CONTROL, ZOBIRA, files=LONG_LISTS,
                      env=server.env(queue)) as t:
            answer_dialog(t, *SMITH)
            t.wait_for(HAND_OVER)
            pid = t.pid()
            t.wait_until(lambda rows: lists_read(pid) > LONG_LISTS_READ * 0.05,
                         "the listing under way", poll=0.002, max_poll=0.002)
            t.kill(signal.SIGTSTP)
            t.wait_until(lambda rows: (t.dir / "stopped").exists(), "the stop", poll=0.01)
            so_far = lists_read(pid)
            self.assertLess(so_far, LONG_LISTS_READ * 0.9, "the stop waited for the listing's end")
            rows = t.wait_until(lambda rows: t.cursor() is not None, "the terminal given back")
            self.assertNotIn(END_PROMPT, "\n".join(rows))
            stopped = time.monotonic()
            t.wait_until(lambda rows: time.monotonic() > stopped + 1, "a while stopped", poll=0.5)
            self.assertEqual(so_far, lists_read(pid), "the listing went on stopped")
            (t.dir / "fg").touch()
            t.wait_until(lambda rows: lists_read(pid) > so_far, "the listing going on")
            t.kill(signal.SIGHUP)
            self.assertEqual(128 + signal.SIGHUP, t.wait_exit())
            t.wait_until(lambda rows: not server.jobs(queue), "the job's end")
        self.assertEqual(["canceled"], [job["job-state"] for job in server.job_attributes(queue)])


if __name__ == "__main__":
    unittest.main()
