#!/usr/bin/env python3
"""Measures Zobira against its performance goals, all in one run, and prints
the figures as a Markdown table with the date and the machine.

    bench/measure.py [--build DIR] [--no-bench] [--accept-sizes N ...]

First the benchmark (DIR/zobira_bench, five repetitions, medians): the
listing's rates as shares of the yardsticks measured beside them (memcpy,
write(2) into a socket that another process reads, as the job's sender
reads the printer's, cat through a pseudo-terminal).

Then printer runs one at a time on generated lists of 999 and 3162 names:
from the listing's start to the job accepted by the print server (its
access log), each against lp of the same document from its start to the
same; the end prompt; and the most that the job's sender held in TMPDIR.
Then whole runs of DIR/zobira side by side, each on a pseudo-terminal of
80x25 of its own and driven with keys, printing to a CUPS print server of
the script's own (the tests' print_server.py) whose queues write each job to
a file:

- printer runs under /usr/bin/time -v, three on generated lists of 2 names
  and three on lists of 999 (DIR/zobira_bench_lists write): the median peak
  resident size of each three;
- screen runs with TERM=xterm-256color and with TERM=tmux-256color (no
  back-colour erase), each on three pairs of lists: the shipped lists for J
  and no middle name (the typical run: one column, a new first name on
  every other row), the shipped lists for J and A (two columns, the first
  name the same on most rows), and the generated lists of 999 names (two
  columns of names that differ in a few letters). For each, the bytes
  written to the terminal for the first two page turns, against the least
  bytes that show the cells that look different between the pages
  (DIR/zobira_bench_lists page-bytes: each such cell once, its colour codes,
  and the cheapest cursor moves between them). In the typical runs also the
  CPU time the process uses while it waits 10 s at the third page prompt.

Before those, one run at a time (three for each terminal type, the median
kept), the time from the start to the title screen's first frame: to the
first byte on the terminal, and to the last byte of the output that comes
before the title's first pause; and the same for a curses program that
draws one 80x25 screen and pauses (DIR/zobira_bench_one_screen).

The program is sent keys only while it waits for one: blocked in ppoll()
with no timeout, as /proc/PID/syscall shows, and having gone back to sleep
since the last key. A run takes about 30 s, mostly the program's own pauses.

It ends with how many goals are met and which are missed, and exits with 0
all the same: a missed goal is a figure. It exits with 1 only when a figure
could not be measured (a run that failed or did not come to its end).
"""

import argparse
import datetime
import fcntl
import itertools
import json
import os
import platform
import re
import select
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[1]
PPOLL = {"x86_64": 271, "aarch64": 73}[platform.machine()]
TIMEOUT = 120  # seconds for any one thing a run waits for
QUIET = 0.2  # seconds without output after which a waiting program's frame is whole
FRAME_GAP = 1.0  # the title's first frame ends with a pause of 2 s
CPU_WAIT = 10  # seconds at a page prompt
# The lists of the screen runs: the initials typed, and the list files.
LISTS = {"shipped J, none": ("j", " ", "shipped"), "shipped J, A": ("j", "a", "shipped"),
         "generated 999x999": ("a", "b", 999)}
TERMS = ("xterm-256color", "tmux-256color")
TYPICAL = "shipped J, none"

# The printer runs timed one at a time from the listing's start to the job
# accepted by the print server, against lp of the same document: lists of
# 999 and 3162 names (some 10^6 and 10^7 combinations).
ACCEPT_SIZES = (999, 3162)
ACCEPT_RUNS = 3
HAND_OVER = b"Now the fun starts!"
HAND_OVER_MS = 2500  # the listing begins this long after its hand-over message

sys.path.insert(0, str(SOURCE / "tests/e2e"))
from print_server import PrintServer, cups_program  # noqa: E402


class Run:
    """One program on a pseudo-terminal of its own: its output with the time
    each piece came, and keys typed while it waits."""

    def __init__(self, argv, folder, term, program_pid_is_child=False, printer=None):
        self.folder = folder
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        # No print server but the one given, never the machine's own.
        env = {"PATH": "/usr/bin:/bin", "TERM": term, "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
               "HOME": str(folder), "TMPDIR": str(folder),
               "CUPS_SERVER": str(folder / "no-print-server.sock"), **(printer or {})}
        self.master = master
        self.chunks = []  # (seconds since start, bytes)
        self.start = time.monotonic()
        self.process = subprocess.Popen(
            argv, stdin=slave, stdout=slave, stderr=open(folder / "stderr", "wb"),
            cwd=folder, env=env, start_new_session=True,
            preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        os.close(slave)
        self.pid = self._program_pid() if program_pid_is_child else self.process.pid
        self.sleeps = -1  # voluntary context switches when the last key was sent

    def _program_pid(self):
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            children = Path(f"/proc/{self.process.pid}/task/{self.process.pid}/children")
            found = children.read_text().split() if children.exists() else []
            if found:
                return int(found[0])
            self.pump(0.001)
        raise RuntimeError("the program did not start")

    def output(self):
        return b"".join(chunk for _, chunk in self.chunks)

    def pump(self, timeout):
        """Takes what the program wrote, waiting up to `timeout` seconds for it."""
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return False
        try:
            data = os.read(self.master, 65536)
        except OSError:  # the program has gone and closed the terminal
            data = b""
        if not data:
            time.sleep(timeout)
            return False
        self.chunks.append((time.monotonic() - self.start, data))
        return True

    def _status(self, field):
        for line in Path(f"/proc/{self.pid}/status").read_text().splitlines():
            if line.startswith(field + ":"):
                return int(line.split()[1])
        raise KeyError(field)

    def _waits_for_key(self):
        words = Path(f"/proc/{self.pid}/syscall").read_text().split()
        return len(words) > 3 and words[0] == str(PPOLL) and int(words[3], 16) == 0

    def wait_for_key_read(self):
        """Returns once the program waits for a key, its frame all taken."""
        deadline = time.monotonic() + TIMEOUT
        while not (self._waits_for_key() and self._status("voluntary_ctxt_switches") > self.sleeps):
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise RuntimeError("the program did not come to a key read")
            self.pump(0.002)
        while self.pump(QUIET):
            pass

    def type(self, text):
        self.sleeps = self._status("voluntary_ctxt_switches")
        os.write(self.master, text.encode())

    def answer(self, *texts):
        for text in texts:
            self.wait_for_key_read()
            self.type(text)

    def cpu_ms(self):
        """CPU time used so far: from /proc/PID/stat (clock ticks) and from
        /proc/PID/schedstat (nanoseconds)."""
        fields = Path(f"/proc/{self.pid}/stat").read_text().rsplit(")", 1)[1].split()
        ticks = int(fields[11]) + int(fields[12])
        on_cpu_ns = int(Path(f"/proc/{self.pid}/schedstat").read_text().split()[0])
        return ticks * 1000 / os.sysconf("SC_CLK_TCK"), on_cpu_ns / 1e6

    def finish(self):
        deadline = time.monotonic() + TIMEOUT
        while self.process.poll() is None:
            if time.monotonic() > deadline:
                self.process.kill()
                raise RuntimeError("the program did not end")
            self.pump(0.01)
        while self.pump(0):
            pass
        os.close(self.master)
        return self.process.returncode

    def first_frame(self):
        """Milliseconds from the start to the first byte and to the last byte
        of the first frame (the output before the first pause)."""
        first = self.chunks[0][0]
        last = first
        for when, _ in self.chunks:
            if when - last > FRAME_GAP:
                break
            last = when
        return first * 1000, last * 1000


class AccessLog:
    """The print server's access log as it grows: when a request on a queue
    is answered, as seen from here."""

    def __init__(self, server):
        self.path = server.folder / "log/access_log"
        self.offset = self.path.stat().st_size if self.path.exists() else 0

    def wait_for(self, queue, operation, meanwhile=lambda: time.sleep(0.0005)):
        """The time at which `operation` on `queue` had been answered, looking
        every half millisecond (or after each meanwhile())."""
        mark = f"/printers/{queue} ".encode()
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            with open(self.path, "rb") as log:
                log.seek(self.offset)
                for line in log.read().splitlines():
                    if mark in line and operation.encode() in line:
                        return time.monotonic()
            meanwhile()
        raise RuntimeError(f"no {operation} on {queue}")


class SpoolWatch(threading.Thread):
    """Watches the processes of the program that run with `folder` as their
    TMPDIR (the program and its job's sender): the most that their files
    without a name there (the job's) held at any time."""

    def __init__(self, folder, program):
        super().__init__(daemon=True)
        self.folder, self.program = str(folder), os.path.realpath(program)
        self.most = 0
        self.stopping = threading.Event()

    def processes(self):
        mark = f"TMPDIR={self.folder}".encode()
        found = []
        for proc in Path("/proc").glob("[0-9]*"):
            try:
                if (os.readlink(proc / "exe") == self.program
                        and mark in (proc / "environ").read_bytes().split(b"\0")):
                    found.append(proc)
            except OSError:
                pass
        return found

    def run(self):
        processes, looked = [], 0.0
        while not self.stopping.is_set():
            if time.monotonic() - looked > 0.05:  # a sender may have started since
                processes, looked = self.processes(), time.monotonic()
            held = 0
            for fd in (fd for proc in processes for fd in (proc / "fd").glob("*")):
                try:
                    name = os.readlink(fd)  # the job's files have no name: "(deleted)"
                    if name.startswith(self.folder) and name.endswith(" (deleted)"):
                        held += os.stat(fd).st_blocks * 512
                except OSError:
                    pass
            self.most = max(self.most, held)
            time.sleep(0.005)


def accepted_run(build, server, folder):
    """One printer run, alone: milliseconds from the listing's start to the
    end prompt and to the job accepted by the server, the most the sender
    kept in TMPDIR, the exit status and the document the server got."""
    queue, output = server.new_queue()
    log = AccessLog(server)
    watch = SpoolWatch(folder, build / "zobira")
    run = Run([str(build / "zobira")], folder, "xterm-256color", printer=server.env(queue))
    run.answer(*answers("a", "b", "p"))
    while HAND_OVER not in run.output():
        run.pump(0.001)
    start = run.start + run.chunks[-1][0] + HAND_OVER_MS / 1000
    watch.start()
    # The terminal is read meanwhile, so that the end prompt is seen when it comes.
    accepted = log.wait_for(queue, "Send-Document", meanwhile=lambda: run.pump(0.0005))
    run.wait_for_key_read()  # the end prompt
    ended = run.start + next(when for when, _ in run.chunks if run.start + when > start)
    watch.stopping.set()
    run.type("x")
    status = run.finish()
    watch.join()
    server.wait_printed(output, TIMEOUT)
    return {"accepted_ms": (accepted - start) * 1000, "end_prompt_ms": (ended - start) * 1000,
            "kept_bytes": watch.most, "status": status, "job_bytes": output.stat().st_size}, output


def lp_run(server, document):
    """Milliseconds from lp's start to the job accepted, for `document`."""
    queue, _ = server.new_queue()
    log = AccessLog(server)
    start = time.monotonic()
    subprocess.run([cups_program("lp"), "-d", queue, str(document)], check=True,
                   stdout=subprocess.DEVNULL, env={**os.environ, **server.env()})
    accepted = log.wait_for(queue, "Send-Document")
    server.run("cancel", "-x", "-a", queue, check=False)
    return (accepted - start) * 1000


def acceptance(build, root, server, sizes):
    """For each size, ACCEPT_RUNS printer runs, each followed by lp of the
    document it printed: the medians and every figure."""
    tool = str(build / "zobira_bench_lists")
    results = {}
    for n in sizes:
        folder = make_folder(root, f"a{n}", tool, n)
        runs, lps = [], []
        for _ in range(ACCEPT_RUNS):
            figures, output = accepted_run(build, server, folder)
            lps.append(lp_run(server, output))
            runs.append(figures)
            output.unlink()
        results[n] = {"runs": runs, "lp_ms": lps}
    return results


def answers(first, middle, dest):
    return [first + "\r", middle + "\r", "smith\r", "m\r", "y\r", dest + "\r"]


def make_folder(root, name, lists_tool, lists):
    """A folder for one run: the lists (the shipped ones, or generated ones
    of `lists` names)."""
    folder = Path(root) / name
    folder.mkdir(parents=True)
    if lists == "shipped":
        for path in (SOURCE / "data").glob("*.dat"):
            (folder / path.name).write_bytes(path.read_bytes())
    else:
        subprocess.run([lists_tool, "write", str(folder), str(lists)], check=True)
    return folder


def page_bytes(lists_tool, folder, first, middle, term):
    """For the first two page turns: (cells that differ, least bytes)."""
    out = subprocess.run([lists_tool, "page-bytes", str(folder), first, middle.strip() or "-",
                          term], check=True, capture_output=True, text=True).stdout
    return [tuple(int(word) for word in line.split()[1:]) for line in out.splitlines()]


def printer_run(build, server, folder, results, key):
    report = folder / "time.txt"
    queue, output = server.new_queue()
    run = Run(["/usr/bin/time", "-v", "-o", str(report), str(build / "zobira")], folder,
              "xterm-256color", program_pid_is_child=True, printer=server.env(queue))
    run.answer(*answers("a", "b", "p"), "x")  # the last key answers the end prompt
    status = run.finish()
    peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", report.read_text())[1])
    job = len(server.wait_printed(output, TIMEOUT))
    results[key] = {"status": status, "peak_kib": peak, "job_bytes": job}


def screen_run(build, folder, term, first, middle, wait, results, key):
    run = Run([str(build / "zobira")], folder, term)
    run.answer(*answers(first, middle, "s"))
    turns = []
    run.wait_for_key_read()  # the first page prompt
    for _ in range(2):
        before = len(run.output())
        run.type("x")
        run.wait_for_key_read()
        turns.append(len(run.output()) - before)
    result = {"turn_bytes": turns}
    if wait:
        ticks_before, ns_before = run.cpu_ms()
        time.sleep(CPU_WAIT)
        ticks_after, ns_after = run.cpu_ms()
        result["wait_cpu_ms"] = (ticks_after - ticks_before, ns_after - ns_before)
    run.type("\x1b")
    result["status"] = run.finish()
    results[key] = result


def title_run(program, folder, term):
    """Milliseconds to the first frame (first byte, frame whole)."""
    run = Run([str(program)], folder, term)
    deadline = time.monotonic() + TIMEOUT
    while not run.chunks or time.monotonic() - run.start - run.chunks[-1][0] < FRAME_GAP:
        if time.monotonic() > deadline:
            raise RuntimeError("no title screen")
        run.pump(0.01)
    run.process.terminate()
    run.finish()
    return run.first_frame()


def whole_runs(build, accept_sizes):
    tool = str(build / "zobira_bench_lists")
    results, cells, jobs = {}, {}, []
    with tempfile.TemporaryDirectory(prefix="zobira-measure-") as root:
        os.chmod(root, 0o755)  # the server's filters run as lp when it runs as root
        server = PrintServer(Path(root) / "print-server")
        server.start()
        try:
            results["accept"] = acceptance(build, root, server, accept_sizes)
            folder = make_folder(root, "title", tool, 2)
            for term in TERMS:
                for key, program in (("title", build / "zobira"),
                                     ("one curses screen", build / "zobira_bench_one_screen")):
                    times = sorted(title_run(program, folder, term) for _ in range(3))
                    results[(key, term)] = times[1]
            for n, k in itertools.product((2, 999), range(3)):
                folder = make_folder(root, f"p{n}-{k}", tool, n)
                jobs.append((printer_run, (server, folder, results, (f"{n}x{n}", k))))
            for number, (name, (first, middle, lists)) in enumerate(LISTS.items()):
                for term in TERMS:
                    folder = make_folder(root, f"s{number}-{term}", tool, lists)
                    cells[(name, term)] = page_bytes(tool, folder, first, middle, term)
                    jobs.append((screen_run, (folder, term, first, middle, name == TYPICAL, results,
                                              (name, term))))
            threads = [threading.Thread(target=job, args=(build, *args)) for job, args in jobs]
            for thread in threads:
                thread.start()
            for thread in threads:
                thread.join()
            missing = [str(args[-1]) for _, args in jobs if args[-1] not in results]
            if missing:
                raise RuntimeError(f"runs that failed: {', '.join(missing)}")
        finally:
            server.stop()
    return results, cells


def benchmark(build):
    out = subprocess.run(
        [str(build / "zobira_bench"), "--benchmark_repetitions=5",
         "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
        check=True, capture_output=True, text=True).stdout
    medians = {}
    for entry in json.loads(out)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            medians[entry["run_name"].split("/manual_time")[0]] = entry
    return medians


def machine():
    model = "unknown CPU"
    for line in Path("/proc/cpuinfo").read_text().splitlines():
        if line.startswith("model name"):
            model = line.split(":", 1)[1].strip()
            break
    return f"{os.cpu_count()} × {model}, Linux {platform.release()}"


def median(values):
    values = sorted(values)
    return values[len(values) // 2]


def mib(rate):
    return f"{rate / 2**20:,.0f} MiB/s" if rate >= 2**20 else f"{rate / 2**10:,.0f} KiB/s"


def table(bench, runs, cells):
    rows = []

    def row(what, figure, goal, met):
        rows.append(f"| {what} | {figure} | {goal} | "
                    f"{'' if met is None else 'yes' if met else '**no**'} |")

    if bench:
        # (benchmark, sizes, yardstick the goal is held against, goal at 999, other yardsticks)
        for name, sizes, against, goal, others in (
                ("ListingToMemory", (2, 100, 999), "memcpy", None, ()),
                ("ListingToPrinter", (2, 100, 999), "write", 0.5, ("memcpy",)),
                ("ListingToScreen", (100, 999), "cat", 0.2, ("memcpy",)),
                ("CursesToScreen", (100,), "cat", None, ("memcpy",))):
            for n in sizes:
                b = bench[f"BM_{name}/{n}"]
                shares = ", ".join(f"{b['of_' + other]:.2%} of {other}" for other in others)
                figure = (f"{mib(b['bytes_per_second'])} vs {against} "
                          f"{mib(b[against + '_bytes_per_second'])}: {b['of_' + against]:.1%}"
                          + (f" ({shares})" if shares else ""))
                if "pages" in b:
                    figure += f"; {b['pages']:,.0f} pages/s, {b['bytes_per_page']:,.0f} bytes a page"
                judged = goal is not None and n == 999
                row(f"{name}/{n}", figure, f"≥ {goal:.0%} of {against}" if judged else "(orientation)",
                    b["of_" + against] >= goal if judged else None)
        # What the printer goal asks of the listing alone: the listing into
        # memory, against the write(2) that the printer is held against.
        alone = bench["BM_ListingToMemory/999"]["bytes_per_second"]
        write = bench["BM_ListingToPrinter/999"]["write_bytes_per_second"]
        row("the listing alone (to memory) as a share of the printer's write(2), 999",
            f"{mib(alone)} vs {mib(write)}: {alone / write:.1%}", "(the printer's ceiling)", None)
    peaks, jobs = {}, {}
    for lists in ("2x2", "999x999"):
        peaks[lists] = sorted(runs[(lists, k)]["peak_kib"] for k in range(3))
        jobs[lists] = {runs[(lists, k)]["job_bytes"] for k in range(3)}
    small, large = peaks["2x2"][1], peaks["999x999"][1]
    row("peak RSS, printer run 2x2 / 999x999 (median of 3)",
        f"{small} KiB / {large} KiB ({large / small - 1:+.1%}); "
        f"all: {peaks['2x2']} / {peaks['999x999']}", "≤ +5%, < 8 MB",
        large <= small * 1.05 and large < 8 * 1024)
    row("print job bytes 2x2 / 999x999", f"{jobs['2x2']} / {jobs['999x999']}",
        "164 / 40958461", jobs == {"2x2": {164}, "999x999": {40958461}})
    for n, figures in runs["accept"].items():
        accepted = sorted(run["accepted_ms"] for run in figures["runs"])
        lp = sorted(figures["lp_ms"])
        ratio = median(accepted) / median(lp)
        row(f"listing start to job accepted, {n}x{n} (median of {len(accepted)})",
            f"{median(accepted):,.0f} ms; lp of the same file {median(lp):,.0f} ms: {ratio:.2f}× "
            f"(all: {', '.join(f'{a:,.0f}' for a in accepted)} / "
            f"{', '.join(f'{b:,.0f}' for b in lp)})", "≤ 1.1× lp", ratio <= 1.1)
        prompt = median(sorted(run["end_prompt_ms"] for run in figures["runs"]))
        row(f"listing start to the end prompt, {n}x{n}", f"{prompt:,.0f} ms", "(orientation)", None)
        kept = max(run["kept_bytes"] for run in figures["runs"])
        row(f"the job in TMPDIR at most, {n}x{n}", f"{kept:,} bytes",
            "a bounded buffer (none while the server takes it)", kept == 0)
        statuses = {run["status"] for run in figures["runs"]}
        row(f"exit status and job bytes, timed printer runs {n}x{n}",
            f"{statuses}, {sorted({run['job_bytes'] for run in figures['runs']})}", "0",
            statuses == {0})
    for name in LISTS:
        for term in TERMS:
            result = runs[(name, term)]
            for (turn, sent), (differ, least) in zip(enumerate(result["turn_bytes"], 1),
                                                     cells[(name, term)]):
                row(f"page turn {turn}-{turn + 1}, {name}, {term}",
                    f"{sent} bytes for {differ} cells, least {least}: {sent / least:.2f}×",
                    "≤ 1.05×", sent <= 1.05 * least)
            row(f"exit status, {name}, {term}", str(result["status"]), "0",
                result["status"] == 0)
    for term in TERMS:
        result = runs[(TYPICAL, term)]
        ticks, ns = result["wait_cpu_ms"]
        row(f"CPU over {CPU_WAIT} s at a page prompt, {term}",
            f"{ticks:.0f} ms (stat), {ns:.3f} ms (schedstat)", "0 ms", ticks == 0)
        first, last = runs[("title", term)]
        _, curses_last = runs[("one curses screen", term)]
        row(f"start to the title's first frame, {term}",
            f"first byte {first:.1f} ms, frame whole {last:.1f} ms; one curses screen "
            f"{curses_last:.1f} ms: {last / curses_last:.2f}×", "≤ 1.5×", last <= 1.5 * curses_last)
    header = [f"Measured {datetime.date.today().isoformat()} on {machine()}.", "",
              "| Figure | Measured | Goal | Met |", "|---|---|---|---|"]
    return "\n".join(header + rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=str(SOURCE / "build"), help="the build folder")
    parser.add_argument("--no-bench", action="store_true", help="skip the benchmark")
    parser.add_argument("--accept-sizes", type=int, nargs="*", default=list(ACCEPT_SIZES),
                        help="the list sizes timed from the listing's start to the job accepted")
    args = parser.parse_args()
    build = Path(args.build).resolve()
    bench = None if args.no_bench else benchmark(build)
    runs, cells = whole_runs(build, args.accept_sizes)
    report = table(bench, runs, cells)
    print(report)
    met = report.count(" | yes |")
    missed = [line.split(" | ")[0].lstrip("| ") for line in report.splitlines()
              if line.endswith(" | **no** |")]
    print(f"\n{met} of {met + len(missed)} goals met"
          + (f"; missed: {', '.join(missed)}" if missed else ""))
    # A missed goal is a figure (docs/performance.md records them); only a
    # figure that could not be measured fails the run.
    return 0


if __name__ == "__main__":
    sys.exit(main())
