"""The browser edition in real headless Chromium: what the page shows, key
for key, is what the program shows on the scripted terminal."""

import base64
import io
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from PIL import Image
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from page import Page, distinct, expected_run

ANSWERS = ["j", Keys.ENTER, "a", Keys.ENTER, "smith", Keys.ENTER, "m", Keys.ENTER,
           "y", Keys.ENTER]
ANSWER_KEYS = ["j", "<Enter>", "a", "<Enter>", "smith", "<Enter>", "m", "<Enter>",
               "y", "<Enter>"]


def rgb(colour):
    """'#AA5500' as the 'rgb(170, 85, 0)' of a computed style."""
    return "rgb({}, {}, {})".format(*(int(colour[i:i + 2], 16) for i in (1, 3, 5)))


class ScreenTest(unittest.TestCase):
    def assert_same_screens(self, page_frames, expected):
        seen = distinct(page_frames)
        wanted = distinct(expected["frames"])
        for number, (got, want) in enumerate(zip(seen, wanted)):
            self.assertEqual(want["rows"], got["rows"], f"the text of screen {number}")
            self.assertEqual(want["attrs"], got["attrs"], f"the attributes of screen {number}")
            self.assertEqual(want["cursor"], got["cursor"], f"the cursor on screen {number}")
            self.assert_colours(got, expected["palette"], number)
        self.assertEqual(len(wanted), len(seen), "the number of screens")

    def assert_colours(self, frame, palette, number):
        """Text in its foreground colour; the canvas under it in the
        background colour, and full blocks in the foreground colour."""
        for y, runs in enumerate(frame["colours"]):
            x = 0
            for length, shape, colour in runs:
                fg = int(frame["attrs"][y][2 * x:2 * x + 2], 16) & 15
                want = "rgba(0, 0, 0, 0)" if shape else rgb(palette[fg])
                self.assertEqual(want, colour, f"screen {number}, row {y + 1}, column {x + 1}")
                x += length
        for cell, paint in enumerate(frame["paint"]):
            y, x = divmod(cell, 80)
            attr = int(frame["attrs"][y][2 * x:2 * x + 2], 16)
            block = frame["rows"][y][x] == "\u2588"
            colour = palette[attr & 15] if block else palette[(attr >> 4) & 7]
            self.assertEqual(rgb(colour), "rgb({}, {}, {})".format(*paint),
                             f"the paint of screen {number}, row {y + 1}, column {x + 1}")


class WholeRunTest(ScreenTest):
    def test_a_run_typed_as_key_events_shows_the_programs_screens(self):
        # A refused first initial, a start-over, two pages, ESC.
        keys = ["1", Keys.ENTER, *ANSWERS[:-2], "n", Keys.ENTER, *ANSWERS, "s", Keys.ENTER,
                "x", Keys.ESCAPE]
        script = ["1", "<Enter>", *ANSWER_KEYS[:-2], "n", "<Enter>", *ANSWER_KEYS,
                  "s", "<Enter>", "x", "<Esc>"]
        expected = expected_run(*script)
        self.assertTrue(expected["complete"])
        with Page() as page:
            page.keys(*keys)
            page.wait_for_run_end()
            self.assert_same_screens(page.frames(), expected)
            self.assertFalse(page.driver.find_element(By.ID, "new-run").get_attribute("hidden"))
            self.assertTrue(page.driver.find_element(By.ID, "print-view").get_attribute("hidden"))


class KeyTableTest(ScreenTest):
    def test_modified_keys_and_on_screen_keyboard_text(self):
        # The last name comes as an on-screen keyboard gives text; Alt+x and
        # Ctrl+Left turn a page, Alt+] ends the listing.
        expected = expected_run(*ANSWER_KEYS, "s", "<Enter>", "<0:45>", "<0:115>", "<0:27>")
        with Page() as page:
            page.keys("j", Keys.ENTER, "a", Keys.ENTER)
            page.wait_for(lambda: "last name" in page.screen_text(), "the last name question")
            page.insert_text("smith")
            page.keys(Keys.ENTER, "m", Keys.ENTER, "y", Keys.ENTER, "s", Keys.ENTER)
            page.chord(Keys.ALT, "x")
            page.chord(Keys.CONTROL, Keys.LEFT)
            page.chord(Keys.ALT, "]")
            page.wait_for_run_end()
            self.assert_same_screens(page.frames(), expected)


# Paper the browser prints on (inches), and its size as pdfinfo says it.
PAPERS = {"A4": {"paperWidth": 8.27, "paperHeight": 11.69},
          "Letter": {"paperWidth": 8.5, "paperHeight": 11},
          "A5": {"paperWidth": 5.83, "paperHeight": 8.27},
          "A4 landscape": {"paperWidth": 8.27, "paperHeight": 11.69, "landscape": True}}
PAPER_SIZES = {"A4": "595.92 x 841.92 pts (A4)", "Letter": "612 x 792 pts (letter)",
               "A5": "420 x 595.92 pts (A5)", "A4 landscape": "841.92 x 595.92 pts (A4)"}


class PrinterTest(unittest.TestCase):
    def test_the_print_job_as_sheets_printed_and_saved(self):
        folder = Path(tempfile.mkdtemp(prefix="zobira-print-"))
        self.addCleanup(shutil.rmtree, folder)
        document = folder / "expected.txt"
        expected_run(*ANSWER_KEYS, "p", "<Enter>", "x", document=document)
        text = document.read_bytes().decode("utf-8")
        pages = text.split("\f")[:-1]
        self.assertGreater(len(pages), 1)
        with Page(downloads=folder / "saved") as page:
            page.keys(*ANSWERS, "p", Keys.ENTER, "x")
            page.wait_for_run_end()
            page.wait_for(lambda: page.js("return !!document.getElementById('sheet-1')"), "the sheets")
            self.assertEqual(pages[0].replace("\r", ""), page.js(
                "return document.getElementById('sheet-1').textContent"))
            # Only the sheets in view are drawn; the last once scrolled to.
            self.assertLess(len(page.driver.find_elements(By.CSS_SELECTOR, "#sheets .sheet")), 20)
            page.js("window.scrollTo(0, document.documentElement.scrollHeight);"
                    "window.dispatchEvent(new Event('scroll'));")
            last = page.wait_for(lambda: page.js(
                f"const s = document.getElementById('sheet-{len(pages)}'); return s && s.textContent"),
                "the last sheet")
            self.assertEqual(pages[-1].replace("\r", ""), last)

            page.driver.find_element(By.ID, "save").click()
            saved = page.wait_for(lambda: [f for f in (folder / "saved").glob("*.txt")],
                                  "the saved file")
            page.wait_for(lambda: saved[0].read_bytes() == document.read_bytes(),
                          "the saved file to be the document")

            # Each sheet on a page of its own, whole, whatever the paper: as
            # many pages as the Print button says.
            self.assertEqual(f"Print {len(pages)} sheets",
                             page.driver.find_element(By.ID, "print").text)
            printed = {name: page.print_with("print", paper) for name, paper in PAPERS.items()}
        # pdftotext gives the sheet's words, with spaces of its own between
        # columns.
        words = lambda lines: [line.split() for line in lines if line.strip()]
        for name, pdf in printed.items():
            with self.subTest(name):
                path = folder / f"{name}.pdf"
                path.write_bytes(pdf)
                info = subprocess.run(["pdfinfo", str(path)], check=True, capture_output=True,
                                      text=True).stdout
                self.assertIn(f"Pages:           {len(pages)}\n", info)
                self.assertIn(f"Page size:       {PAPER_SIZES[name]}", info)
                for n in (1, len(pages)):
                    text = subprocess.run(["pdftotext", "-layout", "-f", str(n), "-l", str(n),
                                           str(path), "-"],
                                          check=True, capture_output=True, text=True).stdout
                    self.assertEqual(words(pages[n - 1].split("\n\r")),
                                     words(text.splitlines()))


class OfflineTest(unittest.TestCase):
    def test_from_disk_without_a_single_request(self):
        with Page() as page:
            page.wait_for(lambda: "first name" in page.screen_text(), "the first question")
            blocked = page.js_async("""
                const done = arguments[arguments.length - 1];
                let violations = 0;
                document.addEventListener('securitypolicyviolation', () => ++violations);
                fetch('http://127.0.0.1:9/').then(() => done('fetched'),
                    () => setTimeout(() => done(violations), 100));
            """)
            self.assertEqual(1, blocked, "the page's policy refuses a request")
            requests = page.network_requests()
        own = requests.index(page.url)
        self.assertEqual([page.url], requests[own:])


class LayoutTest(unittest.TestCase):
    # Windows in CSS pixels, their zoom, and whether they are touch screens.
    WINDOWS = [
        (1100, 800, 1, False),
        (1100, 800, 1.25, False),
        (1100, 800, 1.5, False),
        (1000, 700, 2, False),
        (390, 844, 3, True),   # a phone upright
        (844, 390, 3, True),   # and sideways
    ]

    def test_title_blocks_join_at_every_zoom_and_the_grid_fits_the_window(self):
        with Page(virtual_time=False) as page:
            for width, height, zoom, touch in self.WINDOWS:
                with self.subTest(window=(width, height), zoom=zoom):
                    page.cdp("Emulation.setDeviceMetricsOverride", {
                        "width": width, "height": height, "deviceScaleFactor": zoom,
                        "mobile": touch})
                    page.cdp("Emulation.setTouchEmulationEnabled", {"enabled": touch})
                    page.driver.refresh()
                    page.wait_for(lambda: "Congratulations!" in page.row(2), "the title")
                    self.assert_blocks_join(page, zoom)
                    self.assert_fits(page, width, height, touch)

    def assert_blocks_join(self, page, zoom):
        """Every full block of the title is solid and every line of its
        outline reaches the next cell down, as the person sees it."""
        box = page.js("const c = document.getElementById('cells');"
                      "const r = c.getBoundingClientRect();"
                      "return [r.left + scrollX, r.top + scrollY, c.width, c.height];")
        shot = page.cdp("Page.captureScreenshot", {"captureBeyondViewport": True})
        shot = Image.open(io.BytesIO(base64.b64decode(shot["data"]))).convert("RGB")
        left, top = round(box[0] * zoom), round(box[1] * zoom)
        # The cells fill the canvas from its top left, in whole device pixels.
        cell_w, cell_h = box[2] // 80, box[3] // 25
        red = (255, 85, 85)
        rows = [page.row(y) for y in range(1, 26)]
        for y in range(5, 22):
            for x, glyph in enumerate(rows[y - 1]):
                x0, y0 = left + x * cell_w, top + (y - 1) * cell_h
                if glyph == "\u2588":
                    colours = {shot.getpixel((x0 + i, y0 + j))
                               for i in range(cell_w) for j in range(cell_h)}
                    self.assertEqual({red}, colours, f"the block at column {x + 1}, row {y}")
                if glyph == "\u2502" and rows[y][x] in "\u2502\u2514\u2524":
                    joins = [i for i in range(cell_w)
                             if shot.getpixel((x0 + i, y0 + cell_h - 1)) == red and
                             shot.getpixel((x0 + i, y0 + cell_h)) == red]
                    self.assertTrue(joins, f"the line at column {x + 1}, row {y}")

    def assert_fits(self, page, width, height, touch):
        frame = page.js("const r = document.getElementById('screen').getBoundingClientRect();"
                        "return [r.left, r.right, r.bottom];")
        self.assertGreaterEqual(frame[0], 0)
        self.assertLessEqual(frame[1], width)
        if touch and width < height:
            # The whole width, less the page's margins and whole pixels.
            self.assertGreater(frame[1] - frame[0], 0.93 * width)
        else:
            self.assertLessEqual(frame[2], height, "the whole screen in the window")
        if touch:
            page.driver.find_element(By.ID, "screen").click()
            self.assertEqual("typing", page.js("return document.activeElement.id"),
                             "a tap on the screen brings up the keyboard")


class OwnListsTest(unittest.TestCase):
    def test_chosen_lists_are_used_for_the_next_run(self):
        folder = Path(tempfile.mkdtemp(prefix="zobira-lists-"))
        self.addCleanup(shutil.rmtree, folder)
        (folder / "jname-m.dat").write_bytes(b"2\nJasper\nJolyon\n")
        (folder / "Aname-m.dat").write_bytes(b"1\nAmos\n")
        (folder / "notes.txt").write_bytes(b"not a list")
        with Page() as page:
            chooser = page.driver.find_element(By.ID, "own-lists")
            chooser.send_keys("\n".join(str(folder / name)
                                        for name in ("jname-m.dat", "Aname-m.dat", "notes.txt")))
            note = page.wait_for(lambda: page.driver.find_element(By.ID, "lists-note").text)
            self.assertIn("Jname-m.dat", note)
            self.assertIn("notes.txt", note)
            page.keys(*ANSWERS, "s", Keys.ENTER)
            page.wait_for(lambda: "Press ESC" in page.screen_text(), "the first page")
            self.assertIn("Joshua", page.row(1))  # this run still lists the shipped names
            page.keys(Keys.ESCAPE)
            page.wait_for_run_end()
            page.driver.find_element(By.ID, "new-run").click()
            page.keys(*ANSWERS, "s", Keys.ENTER)
            page.wait_for(lambda: "Press any key" in page.screen_text(), "the end prompt")
            self.assertEqual("Jasper Amos SMITH", page.row(1).strip())
            self.assertEqual("Jolyon Amos SMITH", page.row(3).strip())


if __name__ == "__main__":
    unittest.main()
