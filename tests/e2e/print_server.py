"""A private CUPS print server for the printing tests: its own cupsd with
its own configuration, spool, cache, state and logs in a folder of its own,
listening only on a unix socket in that folder. It never touches the
machine's own print server: CUPS_SERVER in the tests' environment names its
socket. It works as root (cupsd then runs its filters as lp) and as a
normal user (cupsd runs as that user).

As a script it is the ctest fixture that the printing tests share:
    print_server.py start STATE_FILE    starts a server in a new temporary
                                        folder and writes the folder's name
                                        to STATE_FILE
    print_server.py stop STATE_FILE     stops it and removes the folder
"""

import atexit
import contextlib
import itertools
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
from pathlib import Path

from harness import TIMEOUT, wait_until

# A printer that makes PDF, for the queues that print text on paper of a size.
PDF_PPD = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd"
# Printers of Debian's drivers: a PostScript laser printer whose duplex unit
# is not installed, so that it prints on one side only, and an ink-jet
# printer of gutenprint's whose paper has no A5.
LASERJET_4250 = "postscript-hp:0/ppd/hplip/HP/hp-laserjet_4250-ps.ppd"
DESKJET_500 = "gutenprint.5.3://pcl-500/expert"
# A printer of the tests' own, `filter` its one cupsFilter2 line. As
# PASS_THROUGH it takes text as it comes: the job goes to the queue's file
# byte for byte (through a filter that copies what is not compressed, since
# a queue with no filter at all writes nothing to a file). As NO_TEXT it
# takes only a kind of document that nothing turns text into.
PASS_THROUGH = "text/plain application/vnd.cups-raw 0 gziptoany"
NO_TEXT = "image/x-xbitmap application/vnd.cups-raw 0 -"
OWN_PPD = """*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PASS.PPD"
*Manufacturer: "Zobira tests"
*Product: "(Pass-through)"
*ModelName: "Pass-through"
*ShortNickName: "Pass-through"
*NickName: "Pass-through"
*PSVersion: "(3010.000) 0"
*cupsFilter2: "{filter}"
*OpenUI *PageSize/Page Size: PickOne
*DefaultPageSize: A4
*PageSize A4/A4: ""
*CloseUI: *PageSize
*OpenUI *PageRegion/Page Region: PickOne
*DefaultPageRegion: A4
*PageRegion A4/A4: ""
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
"""
# Where Debian installs CUPS's server and its programs (cupsd, lpadmin and
# cupsreject are in sbin, which a normal user's PATH leaves out), looked in
# before PATH.
CUPS_FOLDERS = ("/usr/sbin", "/usr/bin", "/sbin", "/bin")

# An ipptool test that asks for every attribute of the job $job-id.
GET_JOB_ATTRIBUTES = """{
OPERATION Get-Job-Attributes
GROUP operation-attributes-tag
ATTR charset attributes-charset utf-8
ATTR naturalLanguage attributes-natural-language en
ATTR uri printer-uri $uri
ATTR integer job-id $job-id
ATTR keyword requested-attributes all
STATUS successful-ok
}
"""

CUPSD_CONF = """Listen {folder}/cups.sock
LogLevel info
AccessLogLevel all
PageLogFormat %p %j %{{job-name}}
MaxLogSize 0
WebInterface No
Browsing No
DefaultAuthType None
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
"""

CUPS_FILES_CONF = """ServerRoot {folder}/etc
RequestRoot {folder}/spool
CacheDir {folder}/cache
StateDir {folder}/state
TempDir {folder}/spool/tmp
ErrorLog {folder}/log/error_log
AccessLog {folder}/log/access_log
PageLog {folder}/log/page_log
Printcap {folder}/printcap
FileDevice Yes
Sandboxing Relaxed
{user}"""


class PrintServer:
    """A cupsd of the test's own in `folder` (made if missing)."""

    def __init__(self, folder):
        self.folder = Path(folder)
        self.socket = self.folder / "cups.sock"
        self.out = self.folder / "out"
        self._process = None  # the server, when this object started it

    def env(self, destination=None):
        """The environment that makes CUPS's clients use this server, and
        `destination` as their printer when it is given."""
        return {"CUPS_SERVER": str(self.socket),
                **({"LPDEST": destination} if destination else {})}

    def new_queue(self, **kind):
        """A queue of its own for the calling test (`kind` as for
        add_queue): its name and the path of its file."""
        name = f"q{os.getpid()}_{next(_queue_numbers)}"
        return name, self.add_queue(name, **kind)

    def start(self):
        for sub in ("etc", "spool/tmp", "cache", "state", "log", "out"):
            (self.folder / sub).mkdir(parents=True, exist_ok=True)
        # cupsd runs its filters as lp when it runs as root: they need a way in.
        for path in (self.folder, self.out):
            path.chmod(0o755 if os.getuid() == 0 else 0o700)
        user = "" if os.getuid() == 0 else f"User {os.getuid()}\nGroup {os.getgid()}\n"
        (self.folder / "etc/cupsd.conf").write_text(CUPSD_CONF.format(folder=self.folder))
        (self.folder / "etc/cups-files.conf").write_text(
            CUPS_FILES_CONF.format(folder=self.folder, user=user))
        with open(self.folder / "log/cupsd.out", "ab") as log:
            process = subprocess.Popen(
                [cups_program("cupsd"), "-f", "-c", str(self.folder / "etc/cupsd.conf"),
                 "-s", str(self.folder / "etc/cups-files.conf")],
                stdin=subprocess.DEVNULL, stdout=log, stderr=log, start_new_session=True)
        (self.folder / "cupsd.pid").write_text(str(process.pid))
        self._process = process
        self._wait(lambda: self.answers(), "the print server answering")

    def answers(self):
        """Whether the server answers (lpstat -r exits 0 either way)."""
        return self.run("lpstat", "-r", check=False).stdout.strip() == "scheduler is running"

    def pid(self):
        return int((self.folder / "cupsd.pid").read_text())

    def stop(self):
        """Stops the server (a stopped one too) and waits for it to end."""
        try:
            pid = self.pid()
            os.kill(pid, signal.SIGCONT)
            os.kill(pid, signal.SIGTERM)
        except (FileNotFoundError, ProcessLookupError):
            return
        if self._process:
            self._process.wait(TIMEOUT)
        else:
            self._wait(lambda: _ended(pid), "the print server's end")

    def run(self, *command, check=True):
        """Runs a CUPS command (lpadmin, lpstat, ...) against this server."""
        result = subprocess.run([cups_program(command[0]), *command[1:]], capture_output=True,
                                text=True, check=False, env={**os.environ, **self.env()})
        if check and result.returncode != 0:
            raise RuntimeError(f"{' '.join(command)}: {result.stderr}")
        return result

    def add_queue(self, name, paper=None, own=PASS_THROUGH, model=None, uri=None):
        """A queue that prints into the file out/NAME: with `paper` ("A4",
        "Letter"), through CUPS's text filter to PDF on that paper; with
        `model`, through the driver of that name (as `lpinfo -m` lists it:
        DESKJET_500, LASERJET_4250); otherwise on a printer of the tests'
        own, by default one that prints the job as it is. With `uri` (and
        the model "everywhere") it prints on that IPP printer instead of a
        file. Returns the file's path."""
        output = self.out / name
        if paper:
            driver = ["-P", PDF_PPD, "-o", f"PageSize={paper}"]
        elif model:
            driver = ["-m", model]
        else:
            ppd = self.folder / f"{name}.ppd"
            ppd.write_text(OWN_PPD.format(filter=own))
            driver = ["-P", str(ppd)]
        self.run("lpadmin", "-p", name, "-v", uri or f"file://{output}", *driver, "-E")
        return output

    def titles(self, name):
        """The titles of the jobs that the queue has finished, in order."""
        log = self.folder / "log/page_log"
        lines = log.read_text().splitlines() if log.exists() else []
        return [line.split(" ", 2)[2] for line in lines if line.split(" ", 1)[0] == name]

    def jobs(self, name, which="not-completed"):
        """Lines of `lpstat -W WHICH -o NAME`: the queue's jobs."""
        return self.run("lpstat", "-W", which, "-o", name).stdout.splitlines()

    def receiving(self):
        """Whether the server is taking in a document: a file it writes a
        request's document to while it comes (its spool's files named by
        eight hexadecimal digits) holds something."""
        for path in (self.folder / "spool").iterdir():
            with contextlib.suppress(OSError):
                if re.fullmatch(r"[0-9a-f]{8}", path.name) and path.stat().st_size:
                    return True
        return False

    def job_attributes(self, name):
        """The attributes of each job that the queue has finished, as the
        server recorded them ({name: value as ipptool shows it}), in order."""
        test = self.folder / "get-job-attributes.test"
        test.write_text(GET_JOB_ATTRIBUTES)
        uri = "ipp://" + str(self.socket).replace("/", "%2F") + f"/printers/{name}"
        ids = sorted(int(line.split()[0].rsplit("-", 1)[1])
                     for line in self.jobs(name, "completed"))
        jobs = []
        for job in ids:
            shown = self.run("ipptool", "-tv", "-d", f"job-id={job}", uri, str(test)).stdout
            received = shown.split("RECEIVED:", 1)[1]
            jobs.append({m.group(1): m.group(2) for m in
                         re.finditer(r"^\s+([\w-]+) \([^)]*\) = (.*)$", received, re.M)})
        return jobs

    def wait_printed(self, output, timeout=TIMEOUT):
        """Waits until the queue writing `output` has finished its jobs;
        returns the file's bytes."""
        name = Path(output).name
        self._wait(lambda: not self.jobs(name) and Path(output).exists(),
                   f"a finished job in {name}", timeout)
        return Path(output).read_bytes()

    def _wait(self, done, what, timeout=TIMEOUT):
        log = self.folder / "log/error_log"
        wait_until(done, what, timeout, poll=0.05, describe=lambda: "the server's log:\n"
                   + (log.read_text() if log.exists() else ""))


class IppPrinter:
    """A printer that speaks IPP Everywhere (CUPS's ippeveprinter) in
    `folder`, on a port of the loopback address: one-sided, its paper
    Letter, Legal, A4 and envelopes, no A5; it takes PDF and keeps each
    job's document in its spool folder. Its service discovery talks to a
    message bus of its own, on which nobody offers any."""

    def __init__(self, folder):
        self.folder = Path(folder)
        self.spool = self.folder / "spool"
        self._processes = []
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            self.port = probe.getsockname()[1]
        self.uri = f"ipp://localhost:{self.port}/ipp/print"

    def start(self):
        self.spool.mkdir(parents=True, exist_ok=True)
        bus = self.folder / "bus"
        log = self._log = open(self.folder / "printer.log", "ab")
        self._processes.append(subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile",
             f"--address=unix:path={bus}"], stdin=subprocess.DEVNULL, stdout=log, stderr=log))
        _wait_until(bus.exists, "the message bus")
        self._processes.append(subprocess.Popen(
            [cups_program("ippeveprinter"), "-r", "off", "-n", "localhost",
             "-p", str(self.port), "-f", "application/pdf", "-k", "-d", str(self.spool),
             "Everywhere"],
            stdin=subprocess.DEVNULL, stdout=log, stderr=log,
            env={**os.environ, "DBUS_SYSTEM_BUS_ADDRESS": f"unix:path={bus}"}))
        _wait_until(self._answers, "the IPP printer answering", log=self.folder / "printer.log")
        return self

    def _answers(self):
        with socket.socket() as probe:
            return probe.connect_ex(("127.0.0.1", self.port)) == 0

    def documents(self):
        """The documents it has printed, in order."""
        return sorted(self.spool.glob("*.pdf"), key=lambda path: int(path.name.split("-")[0]))

    def stop(self):
        for process in reversed(self._processes):
            process.terminate()
            process.wait(TIMEOUT)
        self._log.close()


def _wait_until(done, what, timeout=TIMEOUT, log=None):
    """Waits until done() holds; past `timeout`, fails with the `log`."""
    wait_until(done, what, timeout, poll=0.05, describe=lambda: "the log:\n"
               + (log.read_text() if log and log.exists() else ""))


def cups_program(name):
    """The path of a CUPS program: where Debian puts it, else on PATH."""
    path = os.pathsep.join([*CUPS_FOLDERS, os.environ.get("PATH", "")])
    found = shutil.which(name, path=path)
    if not found:
        raise FileNotFoundError(f"{name} is in none of {path}: is CUPS installed?")
    return found


def _ended(pid):
    try:
        finished, _ = os.waitpid(pid, os.WNOHANG)
        return finished == pid
    except ChildProcessError:
        return not Path(f"/proc/{pid}").exists() or \
            Path(f"/proc/{pid}/stat").read_text().split()[2] == "Z"


_queue_numbers = itertools.count()
_own_server = []


def shared_server():
    """The server of the ctest fixture; for a test run on its own, a server
    of this process's own, stopped when it ends."""
    state = os.environ.get("ZOBIRA_PRINT_SERVER")
    if state and Path(state).exists():
        return PrintServer(Path(state).read_text().strip())
    if not _own_server:
        server = PrintServer(tempfile.mkdtemp(prefix="zobira-cups-"))
        server.start()
        atexit.register(lambda: (server.stop(), shutil.rmtree(server.folder, True)))
        _own_server.append(server)
    return _own_server[0]


def main(action, state_file):
    state = Path(state_file)
    if action == "start":
        if state.exists():
            main("stop", state_file)
        server = PrintServer(tempfile.mkdtemp(prefix="zobira-cups-"))
        server.start()
        state.write_text(str(server.folder))
    elif action == "stop" and state.exists():
        server = PrintServer(state.read_text().strip())
        server.stop()
        shutil.rmtree(server.folder, ignore_errors=True)
        state.unlink()


if __name__ == "__main__":
    main(*sys.argv[1:])
