"""Runs a program the way a shell with job control runs a job in the
foreground, for the tests of stopping and going on:

    job_control.py PROGRAM ARG...

The job gets a process group of its own and the terminal. When it stops,
the terminal comes back to this shell and the file `stopped` appears in
$ZOBIRA_E2E; what waits in the terminal's queue meanwhile the shell reads,
as a shell reads its next command, and adds to `read-by-the-shell` there.
When the test then makes the file `fg` there, the job gets the terminal
again and SIGCONT, as `fg` does. The job's pid replaces the one in
$ZOBIRA_E2E/pid; its exit status becomes this one's (128 + N for signal N).
"""

import os
import select
import signal
import sys

from harness import wait_until

home = os.environ["ZOBIRA_E2E"]
tty = os.open("/dev/tty", os.O_RDWR)
signal.signal(signal.SIGTTOU, signal.SIG_IGN)  # to hand the terminal over from the background
job = os.fork()
if job == 0:
    os.setpgid(0, 0)
    os.tcsetpgrp(tty, os.getpgrp())
    signal.signal(signal.SIGTTOU, signal.SIG_DFL)
    os.execv(sys.argv[1], sys.argv[1:])
try:
    os.setpgid(job, job)
except OSError:
    pass  # the job has set it, and may have run exec already
with open(home + "/pid.new", "w") as f:
    f.write(str(job))
os.replace(home + "/pid.new", home + "/pid")
while True:
    _, status = os.waitpid(job, os.WUNTRACED)
    if not os.WIFSTOPPED(status):
        sys.exit(os.waitstatus_to_exitcode(status) % 256 if os.WIFEXITED(status)
                 else 128 + os.WTERMSIG(status))
    os.tcsetpgrp(tty, os.getpgrp())
    open(home + "/stopped", "w").close()

    def read_by_the_shell():
        # A shell reads the terminal while its job is stopped.
        if select.select([tty], [], [], 0)[0]:
            with open(home + "/read-by-the-shell", "ab") as f:
                f.write(os.read(tty, 4096))
        return os.path.exists(home + "/fg")

    wait_until(read_by_the_shell, "fg from the test")
    os.remove(home + "/fg")
    os.remove(home + "/stopped")
    os.tcsetpgrp(tty, job)
    os.killpg(job, signal.SIGCONT)
