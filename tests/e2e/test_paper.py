"""The listing on real paper with the person's own settings: on printers of
Debian's drivers (PDF through CUPS's text filter, a PostScript laser
printer, a gutenprint ink-jet printer) and on one that speaks IPP
Everywhere, each with lpoptions of the run's own. For every setting, what
the program tells before the listing and after the run is checked against
the finished job (its state and sheets as the print server counted them)
and the paper that came out (its size, and the text on its sheets), and
its sheets against lp's for the same text and options; --count tells the
same before the run."""

import contextlib
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

from harness import TIMEOUT, ZOBIRA, Terminal
from pdf_text import pdf_pages
from print_server import DESKJET_500, LASERJET_4250, IppPrinter, shared_server
from screens import END_PROMPT, GOOD_LUCK, answer_dialog
from test_printing import STILL_PRINTING, TWO_SHEETS, TWO_SHEETS_ANSWERS, TWO_SHEETS_PAGES, sheets

A4, LETTER, A5 = (595, 842), (612, 792), (420, 595)
FITS = ", so that 80 columns and 26 double-spaced rows fit "

# The printers, as add_queue makes them.
PDF_A4, PDF_LETTER, POSTSCRIPT, DESKJET, IPP = "PDF A4", "PDF Letter", "PS", "DeskJet", "IPP"
KINDS = {PDF_A4: {"paper": "A4"}, PDF_LETTER: {"paper": "Letter"},
         POSTSCRIPT: {"model": LASERJET_4250}, DESKJET: {"model": DESKJET_500},
         IPP: {"model": "everywhere"}}
# How each writes the paper's size: PostScript's media comment, PCL's page
# size command.
PAPER_CODES = {DESKJET: {LETTER: b"\x1b&l2A", A4: b"\x1b&l26A"}}

# what, printer, lpoptions, sheets, paper (width and length as it comes
# out), the lines above the end prompt ({q}: the queue), what is told after
# "N sheets of PAPER on printer Q", and whether each listing page has a
# sheet of its own (its text is then read back sheet by sheet).
CASES = [
    ("defaults", PDF_A4, [], 2, "A4", A4, [], "", True),
    ("defaults", PDF_LETTER, [], 2, "Letter", LETTER, [], "", True),
    ("defaults", POSTSCRIPT, [], 2, "Letter", LETTER, [], "", True),
    ("defaults", IPP, [], 2, "Letter", LETTER, [], "", True),
    ("cpi=10", PDF_LETTER, ["cpi=10"], 2, "Letter", LETTER, [],
     "set with a left margin of 0.25 inch" + FITS + "Letter", True),
    ("cpi=10", PDF_A4, ["cpi=10"], 2, "A4 landscape", A4[::-1], [],
     "set in landscape at 8 lines to the inch" + FITS + "A4", True),
    ("cpi=10", IPP, ["cpi=10"], 2, "Letter", LETTER, [],
     "set with a left margin of 0.25 inch" + FITS + "Letter", True),
    ("cpi=12 and A5", PDF_A4, ["cpi=12", "media=A5"], 2, "A5 landscape", A5[::-1], [],
     "set in landscape at 12 lines to the inch" + FITS + "A5", True),
    ("cpi=12 and A5", POSTSCRIPT, ["cpi=12", "media=A5"], 2, "A5 landscape", A5[::-1], [],
     "set in landscape at 12 lines to the inch" + FITS + "A5", True),
    ("lpi=6 and A5", PDF_A4, ["lpi=6", "media=A5"], 4, "A5", A5,
     ["your lpi=6 can't hold 26 double-spaced rows on A5",
      "each page of the listing takes 2 pages of paper"],
     "set at 17 characters to the inch, so that 80 columns fit A5", False),
    ("lpi=8", PDF_A4, ["lpi=8"], 2, "A4", A4, [], "", True),
    ("margins", PDF_A4, ["page-left=72", "page-right=72"], 2, "A4", A4, [],
     "set at 13 characters to the inch" + FITS + "A4", True),
    ("A5", PDF_LETTER, ["media=A5"], 2, "A5", A5, [],
     "set at 17 characters and 8 lines to the inch" + FITS + "A5", True),
    ("two pages a side", PDF_A4, ["number-up=2"], 1, "A4", A4[::-1], [], "", False),
    ("four pages a side", PDF_A4, ["number-up=4"], 1, "A4", A4, [], "", False),
    ("both sides", PDF_A4, ["sides=two-sided-long-edge"], 1, "A4", A4, [], "", False),
    ("landscape", PDF_A4, ["landscape"], 2, "A4 landscape", A4[::-1], [],
     "set at 8 lines to the inch" + FITS + "A4 landscape", True),
    ("landscape", IPP, ["landscape"], 2, "Letter landscape", LETTER[::-1], [],
     "set at 8 lines to the inch" + FITS + "Letter landscape", True),
    ("A5 on a printer without A5", DESKJET, ["media=A5"], 2, "Letter", LETTER,
     ["printer {q} has no A5 paper: the listing goes on Letter"], "", True),
    ("A5 on a printer without A5", IPP, ["media=A5"], 2, "Letter", LETTER,
     ["printer {q} has no A5 paper: the listing goes on Letter"], "", True),
    ("both sides on a one-sided printer", POSTSCRIPT, ["sides=two-sided-long-edge"], 2,
     "Letter", LETTER, ["printer {q} prints on one side only: the listing goes one-sided"], "",
     True),
    ("both sides on a one-sided printer", IPP, ["sides=two-sided-long-edge"], 2, "Letter",
     LETTER, ["printer {q} prints on one side only: the listing goes one-sided"], "", True),
]


def document():
    """The listing's print document, as the queue gets it."""
    pages = []
    for rows in TWO_SHEETS_PAGES:
        pages.append("\n\r\n\r".join(row.ljust(78) for row in rows) + "\n\r\f")
    return "\n\n\r".join(pages).encode()


class PaperTest(unittest.TestCase):
    def test_each_setting_on_each_printer_as_the_finished_job_shows(self):
        server = shared_server()
        work = Path(tempfile.mkdtemp(prefix="zobira-paper-"))
        self.addCleanup(shutil.rmtree, work, True)
        (work / "listing.txt").write_bytes(document())
        (work / "lists").mkdir()
        for name, content in TWO_SHEETS.items():
            (work / "lists" / name).write_text(content)
        with contextlib.ExitStack() as stack:
            runs = []
            for number, (_, kind, options, *_) in enumerate(CASES):
                ipp = None
                if kind == IPP:
                    ipp = IppPrinter(work / f"ipp{number}").start()
                    stack.callback(ipp.stop)
                queue, output = server.new_queue(**KINDS[kind], uri=ipp and ipp.uri)
                home = work / f"home{number}"
                env = {**server.env(queue), "HOME": str(home),
                       "CUPS_SERVERROOT": str(home / "cups")}
                (home / "cups").mkdir(parents=True)
                server.run("env", *[f"{k}={v}" for k, v in env.items()], "lpoptions", "-p",
                           queue, *[a for option in options for a in ("-o", option)])
                counted = subprocess.run([ZOBIRA, "--lists", work / "lists", "--count", "a", "b",
                                          "boys"], env={**os.environ, **env},
                                         capture_output=True, text=True, check=True).stdout
                t = stack.enter_context(Terminal(ZOBIRA, files=TWO_SHEETS, env=env))
                runs.append((t, queue, output, ipp, env, counted))
            for t, *_ in runs:
                answer_dialog(t, *TWO_SHEETS_ANSWERS)
            for case, (t, queue, output, ipp, env, counted) in zip(CASES, runs):
                with self.subTest(f"{case[0]} on {case[1]}"):
                    told = self.check(server, case, t, queue, output, ipp, env)
                    # --count told the same before the run, but for a last
                    # page that may take fewer sheets than the others.
                    misfit = any(line.startswith("your ") for line in told)
                    if misfit:
                        told[len(case[6])] = "up to " + told[len(case[6])]
                    self.assertIn("\n  on paper       " + "\n                 ".join(
                        told[:len(case[6]) + 1]) + "\n", counted)
                # lp of the same text with the same options, to compare.
                server.run("env", *[f"{k}={v}" for k, v in env.items()], "lp", "-d", queue,
                           str(work / "listing.txt"))
            for case, (_, queue, *_) in zip(CASES, runs):
                with self.subTest(f"{case[0]} on {case[1]}, with lp"):
                    self.check_lp(server, case, queue)

    def check(self, server, case, t, queue, output, ipp, env):
        what, kind, options, count, paper, size, before, notice, apart = case
        before = [line.format(q=queue) for line in before]
        rows = t.wait_for(END_PROMPT)
        self.assertEqual(before + [END_PROMPT], rows[:len(before) + 1])
        t.type("x")
        t.wait_for(GOOD_LUCK)
        self.assertEqual(0, t.wait_exit())
        told = [*before, f"{count} sheet{'s' if count > 1 else ''} of {paper} on printer {queue}"]
        told += [notice] if notice else []
        # A printer slower than the program's wait is still printing when
        # it ends, and that is said.
        still = STILL_PRINTING.format(log=Path(env["HOME"]) / ".local/state/zobira/printing.log")
        self.assertIn(t.stderr(), [f"zobira: printing: {'; '.join(told)}{end}\n"
                                   for end in ("", "; " + still)])
        told = told[:len(before) + 1]  # what is told before the run
        finished(server, queue)
        [job] = server.job_attributes(queue)
        self.assertEqual(("completed", str(count)),
                         (job.get("job-state"), job.get("job-media-sheets-completed")))
        printed = ipp.documents()[-1] if ipp else output
        self.check_paper(kind, printed, size, apart)
        return told

    def check_lp(self, server, case, queue):
        """lp of the same text with the same options takes no fewer sheets,
        or does not print at all where the program left out what the
        printer cannot do."""
        _, _, _, count, _, _, before, _, _ = case
        finished(server, queue, 2)
        _, lps = server.job_attributes(queue)
        if lps["job-state"] != "completed":
            self.assertTrue(before)
            self.assertEqual("Printer cannot print with supplied options.",
                             lps["job-printer-state-message"])
            return
        # The server counts two sides to a sheet where they were asked for,
        # but a printer that prints on one side only takes a sheet for each.
        one_sided = any("one side only" in line for line in before)
        taken = lps["job-impressions-completed" if one_sided else "job-media-sheets-completed"]
        self.assertLessEqual(count, int(taken), lps)

    def check_paper(self, kind, printed, size, apart):
        data = Path(printed).read_bytes()
        if kind in PAPER_CODES:
            self.assertIn(PAPER_CODES[kind][size], data)
            return
        if kind == POSTSCRIPT:
            # Its pages, and its paper upright (a page on its side is turned
            # inside it).
            media = re.search(rb"%%DocumentMedia: \S+ (\d+) (\d+)", data)
            self.assertEqual(sorted(size), sorted(map(int, media.groups())))
            if apart:
                self.assertIn(f"\n%%Pages: {len(TWO_SHEETS_PAGES)}\n".encode(), data)
            return
        info = subprocess.run(["pdfinfo", str(printed)], capture_output=True, text=True).stdout
        width, length = map(round, map(float, re.search(r"Page size:\s+([\d.]+) x ([\d.]+)",
                                                        info).groups()))
        self.assertEqual(size, (width, length))
        if apart:
            self.assertEqual(TWO_SHEETS_PAGES, sheets(printed))


def finished(server, queue, jobs=1):
    """Waits until the queue has finished `jobs` jobs and has none left."""
    deadline = time.monotonic() + TIMEOUT
    while server.jobs(queue) or len(server.jobs(queue, "completed")) < jobs:
        if time.monotonic() > deadline:
            raise AssertionError(f"{queue}: {server.jobs(queue, 'all')}")
        time.sleep(0.1)


if __name__ == "__main__":
    unittest.main()
