"""Drives a program in a real terminal for the end-to-end tests.

Each Terminal is a private tmux server (its own socket in a folder of its
own, so tests running side by side never meet) with one pane of exactly the
size asked for, 80x25 unless told otherwise. The program runs in that
folder, which holds the files the test gives. It reaches no print server
unless the test gives it one (see print_server.py), and never the
machine's own. The test reads the screen as text or as cells with their
colours, types text and keys, and reads the exit status and the program's
standard error.

    with Terminal(ZOBIRA, files={"-M.nam": b"..."}) as term:
        term.wait_for("first initial")
        term.type("j")
        term.press("Enter")
        status = term.wait_exit()

Waits poll the screen until what they wait for is there, up to TIMEOUT
seconds; none sleeps a fixed time. wait_until is the one wait that every
test uses, for the screen and for anything else. A wait looks often at first and less
often the longer it lasts, so that many tests side by side, each waiting
through the program's pauses, leave the machine to the programs.
"""

import fcntl
import os
import re
import shlex
import shutil
import signal
import struct
import subprocess
import tempfile
import termios
import time
from dataclasses import dataclass
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
ZOBIRA = os.path.abspath(os.environ.get("ZOBIRA", SOURCE / "build" / "zobira"))
PROBE = os.path.abspath(os.environ.get("ZOBIRA_PROBE", SOURCE / "build" / "terminal_probe"))
TIMEOUT = float(os.environ.get("ZOBIRA_E2E_TIMEOUT", "60"))
UTF8 = "C.UTF-8"

# PC colour numbers of the eight ANSI colours (and the other way round).
ANSI_TO_PC = (0, 4, 2, 6, 1, 5, 3, 7)

# Our key names (as the scripted terminal knows them) to tmux's.
TMUX_KEYS = {
    "Enter": "Enter", "Esc": "Escape", "Backspace": "BSpace", "Tab": "Tab",
    "Left": "Left", "Right": "Right", "Up": "Up", "Down": "Down",
    "Home": "Home", "End": "End", "PgUp": "PPage", "PgDn": "NPage",
    "Ins": "IC", "Del": "DC",
    **{f"F{n}": f"F{n}" for n in range(1, 13)},
}

# What tmux shows for the characters of the line-drawing set. '0' is left
# as it is: many terminals draw it as a zero, so the program must not send it.
LINE_DRAWING = dict(zip("+,-.`afghjklmnqtuvwxyz{|}~",
                        "→←↑↓◆▒°±░┘┐┌└┼─├┤┴┬│≤≥π≠£·"))

# Runs the program, then notes how the terminal and the program ended.
WRAPPER = """#!/bin/sh
stty -g > "$ZOBIRA_E2E/stty.before"
/bin/sh -c 'echo $$ > "$ZOBIRA_E2E/pid"; exec "$@"' sh {command} {stdin}2>"$ZOBIRA_E2E/stderr"
status=$?
stty -g > "$ZOBIRA_E2E/stty.after"
echo $status > "$ZOBIRA_E2E/status.new"
mv "$ZOBIRA_E2E/status.new" "$ZOBIRA_E2E/status"
"""

# Runs the program in a shell that keeps the pane open once it has ended,
# until Enter, so that the screen and the cursor it left can be read before
# tmux notes the end; the exit status is the program's.
HOLD = '"$@"{stderr}; status=$?; : > "$ZOBIRA_E2E/ended"; read line; exit $status'

TMUX_CONFIG = """set -g escape-time 0
set -g status off
set -g remain-on-exit on
set -g history-limit 5000
set -g default-terminal {term}
"""


@dataclass(frozen=True)
class Cell:
    """One cell as tmux shows it: its character, its colours as PC colour
    numbers (None for the terminal's default), whether it is bold and
    whether it is in reverse video."""
    ch: str
    fg: int | None = None
    bg: int | None = None
    bold: bool = False
    reverse: bool = False

    def pc_colours(self):
        """(foreground, background) as a PC shows them, bold meaning bright
        the way an 8-colour terminal shows the bright colours."""
        fg = self.fg
        if self.bold and fg is not None and fg < 8:
            fg += 8
        return fg, self.bg

    def attr(self):
        """The PC attribute byte (background * 16 + foreground); None when
        either colour is the terminal's default."""
        fg, bg = self.pc_colours()
        return None if fg is None or bg is None else bg * 16 + fg


class Terminal:
    """A program running in a pane of its own tmux server.

    program, args: what to run. files: {name: bytes or str} put in the
    program's folder. width, height: the pane's size. term: TERM in the pane.
    locale: LC_ALL for the program. stdin: a file to read instead of the
    terminal. env: more environment for the program, such as a print
    server's (by default CUPS_SERVER names a socket that does not exist,
    and the CUPS client's configuration and lpoptions are the test's own,
    empty). cwd: the folder to start in instead of the one with the files.
    path: folders for PATH (by default it is empty). hold: keep the pane
    open after the program (see wait_ended and release). stderr_on_screen:
    with hold, the program's standard error goes to the terminal, as in a
    shell, instead of to stderr().
    """

    def __init__(self, program, *args, files=None, width=80, height=25,
                 term="tmux-256color", locale=UTF8, stdin=None,
                 env=None, cwd=None, path=(), hold=False, stderr_on_screen=False):
        self.dir = Path(tempfile.mkdtemp(prefix="zobira-e2e-"))
        self.work = self.dir / "work"
        self.work.mkdir()
        for name, content in (files or {}).items():
            data = content.encode() if isinstance(content, str) else content
            (self.work / name).write_bytes(data)
        (self.dir / "cups").mkdir()
        program_env = {"PATH": ":".join(map(str, path)), "LC_ALL": locale,
                       "ZOBIRA_E2E": str(self.dir), "HOME": str(self.dir),
                       "TMPDIR": str(self.dir), "CUPS_SERVERROOT": str(self.dir / "cups"),
                       "CUPS_SERVER": str(self.dir / "no-print-server.sock"), **(env or {})}
        if hold:
            stderr = " 2>/dev/tty" if stderr_on_screen else ""
            args = ("-c", HOLD.format(stderr=stderr), "sh", program, *args)
            program = "/bin/sh"
        command = " ".join(["/usr/bin/env"] +
                           [shlex.quote(f"{k}={v}") for k, v in program_env.items()] +
                           [shlex.quote(str(a)) for a in (program, *args)])
        redirect = f"<{shlex.quote(str(stdin))} " if stdin is not None else ""
        _write_script(self.dir / "run", WRAPPER.format(command=command, stdin=redirect))
        (self.dir / "tmux.conf").write_text(TMUX_CONFIG.format(term=term))
        self.socket = self.dir / "tmux.socket"
        self._tmux("-f", str(self.dir / "tmux.conf"), "new-session", "-d",
                   "-x", str(width), "-y", str(height), "-c", str(cwd or self.work),
                   "-s", "e2e", f"ZOBIRA_E2E={shlex.quote(str(self.dir))} "
                   f"/bin/sh {shlex.quote(str(self.dir / 'run'))}")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        subprocess.run(self._tmux_command("kill-server"), capture_output=True)
        if not os.environ.get("ZOBIRA_E2E_KEEP"):
            shutil.rmtree(self.dir, ignore_errors=True)

    # Input.

    def type(self, text):
        """Types `text` character by character, as it is."""
        self._tmux("send-keys", "-t", "e2e", "-l", "--", text)

    def press(self, *keys):
        """Presses keys by name: our names ("Esc", "PgUp", "F1") or tmux's
        ("C-c", "Escape")."""
        self._tmux("send-keys", "-t", "e2e", *[TMUX_KEYS.get(k, k) for k in keys])

    def send_bytes(self, data):
        """Sends `data` to the program's terminal as it is, in one piece."""
        self._tmux("send-keys", "-t", "e2e", "-H", *[f"{b:02x}" for b in data])

    def paste(self, data):
        """Sends `data` to the program's terminal as a paste without its
        marks, in one go: tmux holds what the terminal's queue cannot."""
        path = self.dir / "paste"
        path.write_bytes(data)
        self._tmux("load-buffer", "-b", "paste", str(path))
        self._tmux("paste-buffer", "-d", "-b", "paste", "-t", "e2e")

    def unread(self):
        """How many bytes typed wait in the terminal's queue, read by no one
        yet (in canonical mode: those of whole lines)."""
        tty = self._tmux("display", "-p", "-t", "e2e", "#{pane_tty}").strip()
        fd = os.open(tty, os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
        try:
            return struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0" * 4))[0]
        finally:
            os.close(fd)

    def resize(self, width, height):
        self._tmux("resize-window", "-t", "e2e", "-x", str(width), "-y", str(height))

    def kill(self, sig=signal.SIGTERM):
        os.kill(self.pid(), sig)

    # The screen.

    def rows(self, history=False):
        """The pane's rows as text, trailing blanks removed (line-drawing
        characters as they show)."""
        return [text_of(row) for row in self.cells(history)]

    def text(self, history=False):
        return "\n".join(self.rows(history))

    def cells(self, history=False):
        """The pane's rows as lists of Cell, each as wide as the pane; with
        `history`, the lines scrolled off the top come first."""
        width = int(self._tmux("display", "-p", "-t", "e2e", "#{pane_width}"))
        return [row + [Cell(" ")] * (width - len(row))
                for row in parse_capture(self._capture("-e", history=history))]

    def cursor(self):
        """The cursor's column and row, 1-based, while it is shown; None
        while it is hidden."""
        x, y, shown = self._tmux("display", "-p", "-t", "e2e",
                                 "#{cursor_x} #{cursor_y} #{cursor_flag}").split()
        return (int(x) + 1, int(y) + 1) if shown == "1" else None

    def screen_after_exit(self):
        """The last 25 rows the program left on the terminal once it has
        ended, as cells: what is above tmux's closing note and the blank
        lines in default colours below."""
        rows = self.cells(history=True)
        while rows and (text_of(rows[-1]).startswith("Pane is dead")
                        or all(cell == Cell(" ") for cell in rows[-1])):
            rows.pop()
        return rows[-25:]

    def title(self):
        """The pane's title, as the program's output may set it."""
        return self._tmux("display", "-p", "-t", "e2e", "#{pane_title}").rstrip("\n")

    def wait_for(self, text, timeout=TIMEOUT, poll=0.02, max_poll=0.25):
        """Waits until `text` is on the screen; returns the rows."""
        return self.wait_until(lambda rows: text in "\n".join(rows), f"{text!r} on the screen",
                               timeout, poll, max_poll)

    def wait_cursor(self, x, y, timeout=TIMEOUT):
        """Waits until the cursor is shown at column `x`, row `y`; returns
        the rows."""
        return self.wait_until(lambda rows: self.cursor() == (x, y),
                               f"cursor at column {x}, row {y}", timeout)

    def wait_until(self, predicate, what, timeout=TIMEOUT, poll=0.02, max_poll=0.25):
        """Waits until predicate(rows) holds; returns the rows."""
        seen = []

        def holds():
            seen[:] = [self.rows()]
            return seen[0] if predicate(seen[0]) else None

        return wait_until(holds, what, timeout, poll, max_poll,
                          lambda: "the screen:\n" + "\n".join(seen[0] if seen else [])
                          + "\nstandard error:\n" + self.stderr())

    # How it ended.

    def memory_kb(self, field="VmHWM"):
        """A figure of the program's memory from /proc, in kB: by default the
        most it has held in RAM so far."""
        for line in Path(f"/proc/{self.pid()}/status").read_text().splitlines():
            if line.startswith(field + ":"):
                return int(line.split()[1])
        raise AssertionError(f"no {field} in /proc/{self.pid()}/status")

    def pid(self):
        path = self.dir / "pid"
        self._wait_for_file(path, "the program's pid")
        return int(path.read_text())

    def wait_ended(self, timeout=TIMEOUT):
        """With hold: waits until the program has ended, its pane still open."""
        self._wait_for_file(self.dir / "ended", "the program's end", timeout)

    def release(self, timeout=TIMEOUT):
        """With hold: lets the pane close; returns the program's exit status."""
        self.press("Enter")
        return self.wait_exit(timeout)

    def exited(self):
        return (self.dir / "status").exists()

    def wait_exit(self, timeout=TIMEOUT):
        """Waits for the program to end; returns its exit status."""
        self._wait_for_file(self.dir / "status", "exit status", timeout)
        return int((self.dir / "status").read_text())

    def stderr(self):
        path = self.dir / "stderr"
        return path.read_text(errors="replace") if path.exists() else ""

    def modes_now(self):
        """The terminal's settings (stty -g) as they are now."""
        tty = self._tmux("display", "-p", "-t", "e2e", "#{pane_tty}").strip()
        return subprocess.run(["stty", "-g", "-F", tty], capture_output=True, text=True,
                              check=True).stdout

    def stty(self):
        """The terminal's settings (stty -g) before and after the program."""
        return ((self.dir / "stty.before").read_text(), (self.dir / "stty.after").read_text())

    # tmux.

    def _tmux_command(self, *args):
        return ["tmux", "-u", "-S", str(self.socket), *args]

    def _tmux(self, *args):
        result = subprocess.run(self._tmux_command(*args), capture_output=True, env=_tmux_env())
        if result.returncode != 0:
            raise RuntimeError(f"tmux {' '.join(args)}: {result.stderr.decode(errors='replace')}")
        return result.stdout.decode()

    def _capture(self, *options, history=False):
        start = ["-S", "-"] if history else []
        return self._tmux("capture-pane", "-p", "-N", *options, *start, "-t", "e2e")[:-1]

    def _wait_for_file(self, path, what, timeout=TIMEOUT, size=0):
        """Waits until `path` exists and holds at least `size` bytes."""
        wait_until(lambda: path.exists() and path.stat().st_size >= size, what, timeout,
                   describe=lambda: "the screen:\n" + self.text())


def wait_until(condition, what, timeout=TIMEOUT, poll=0.02, max_poll=0.25, describe=None):
    """The one wait of the tests: waits until condition() gives something
    true, and returns that. It looks every `poll` seconds at first, then
    every tenth of the time waited so far, at most every `max_poll` seconds.
    After `timeout` seconds it fails with "no `what`", and what describe()
    says of the state of things, if given."""
    start = time.monotonic()
    while True:
        result = condition()
        if result:
            return result
        waited = time.monotonic() - start
        if waited > timeout:
            told = f"; {describe()}" if describe else ""
            raise AssertionError(f"no {what} after {timeout} s{told}")
        time.sleep(max(poll, min(max_poll, waited / 10)))


def text_of(cells):
    """A row of cells as text, trailing blanks removed."""
    return "".join(cell.ch for cell in cells).rstrip(" ")


def parse_capture(text):
    """Rows of Cell from `tmux capture-pane -e` output: SGR colour and bold
    codes, and SO/SI for the line-drawing set; other attributes are left
    out. The state runs on from one row to the next, as tmux writes it."""
    fg, bg, bold, reverse, line_drawing = None, None, False, False, False
    rows, row = [], []
    for token in re.finditer(r"\x1b\[([0-9;:]*)m|\x0e|\x0f|\n|.", text, re.S):
        piece = token.group(0)
        if piece == "\n":
            rows.append(row)
            row = []
        elif piece == "\x0e":
            line_drawing = True
        elif piece == "\x0f":
            line_drawing = False
        elif token.group(1) is not None:
            fg, bg, bold, reverse = _apply_sgr(token.group(1), fg, bg, bold, reverse)
        else:
            ch = LINE_DRAWING.get(piece, piece) if line_drawing else piece
            row.append(Cell(ch, fg, bg, bold, reverse))
    rows.append(row)
    return rows


def _apply_sgr(params, fg, bg, bold, reverse):
    codes = [int(p) if p else 0 for p in re.split("[;:]", params)]
    i = 0
    while i < len(codes):
        code = codes[i]
        if code == 0:
            fg, bg, bold, reverse = None, None, False, False
        elif code in (1, 22):
            bold = code == 1
        elif code in (7, 27):
            reverse = code == 7
        elif code in (38, 48, 39, 49) or 30 <= code <= 47 or 90 <= code <= 107:
            colour, used = _sgr_colour(codes[i:])
            if 30 <= code <= 39 or 90 <= code <= 97:
                fg = colour
            else:
                bg = colour
            i += used - 1
        i += 1
    return fg, bg, bold, reverse


def _sgr_colour(codes):
    """The PC colour an SGR colour code sets (None for the default, 1000 +
    n beyond the 16), and how many codes it takes."""
    code = codes[0]
    if code in (38, 48):
        if len(codes) > 2 and codes[1] == 5:
            n = codes[2]
            return (ANSI_TO_PC[n % 8] + 8 * (n >= 8) if n < 16 else 1000 + n), 3
        return 1000, 5 if len(codes) > 1 and codes[1] == 2 else 1
    if code in (39, 49):
        return None, 1
    return ANSI_TO_PC[code % 10] + (8 if code >= 90 else 0), 1


def _write_script(path, text):
    path.write_text(text)
    path.chmod(0o755)


def _tmux_env():
    env = {k: v for k, v in os.environ.items() if not k.startswith("TMUX")}
    env.update(LANG=UTF8, LC_ALL=UTF8, TERM=env.get("TERM", "xterm"))
    return env
