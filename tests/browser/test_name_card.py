"""Popularity on the page, in real headless Chromium: the ranks and small
charts of the kept combinations, the name card (its figures against the
shipped table, its chart drawn, labelled and readable on a phone, the
keyboard, its voice), and the preview of a listing's length against the
print job the run then makes."""

import base64
import io
import json
import unittest

from PIL import Image
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from page import SOURCE, Page
from test_page import ANSWERS

MILLER = ["j", Keys.ENTER, "a", Keys.ENTER, "miller", Keys.ENTER, "m", Keys.ENTER, "y", Keys.ENTER]


def read_table(path=SOURCE / "data" / "popularity.dat"):
    """The shipped popularity table read on its own, as its format is
    written down: {(name, sex): (rank, births)} and the first year."""
    data = path.read_bytes()
    at = len(b"ZOBIRA POPULARITY 1\n")

    def number():
        nonlocal at
        value, shift = 0, 0
        while True:
            byte = data[at]
            at += 1
            value |= (byte & 0x7F) << shift
            shift += 7
            if byte < 0x80:
                return value

    first_year, years, count = number(), number(), number()
    table = {}
    for _ in range(count):
        sex = chr(data[at])
        size = data[at + 1]
        name = data[at + 2:at + 2 + size].decode("ascii")
        at += 2 + size
        rank = number()
        births, total = [], 0
        for _ in range(years):
            n = number()
            total += -(n + 1) // 2 if n % 2 else n // 2
            births.append(total)
        table[(name.lower(), sex)] = (rank, births)
    return table, first_year


TABLE, FIRST_YEAR = read_table()


def births(name, sex, year):
    return TABLE[(name.lower(), sex)][1][year - FIRST_YEAR]


def rank(name, sex):
    return TABLE[(name.lower(), sex)][0]


def ranked(name, sex=None):
    """A name as the shortlist's print gives it: "Joshua #57"; of no known
    sex, in the sex it ranks higher in."""
    ranks = [TABLE[(name.lower(), s)][0] for s in ([sex] if sex else "MF") if (name.lower(), s) in TABLE]
    return f"{name} #{min(ranks, key=lambda r: r or 10**9)}"


def keep_first_combination(page, answers):
    page.keys(*answers, "s", Keys.ENTER)
    page.wait_for(lambda: "Press ESC" in page.screen_text(), "the first page")
    page.click_cell(5, 1)
    return page.wait_for(lambda: page.driver.find_elements(By.CSS_SELECTOR, "#shortlist-items .name-button"),
                         "the kept combination's names")


def card(page):
    return page.js("""
        const card = document.getElementById('name-card');
        const facts = {};
        for (const dd of card.querySelectorAll('dl[data-sex="M"] dd')) facts[dd.dataset.fact] = dd.textContent;
        return { open: card.open, name: card.querySelector('h2').textContent, facts,
                 year: document.getElementById('card-year').textContent,
                 initials: document.getElementById('card-initials').textContent,
                 lines: [...card.querySelectorAll('svg path.births')].map((p) => p.dataset.label),
                 focus: document.activeElement.dataset.name || document.activeElement.id };""")


class NameCardTest(unittest.TestCase):
    def test_kept_names_show_ranks_and_charts_and_open_their_card(self):
        self.assertEqual((42198, 5244, 57), (births("Joshua", "M", 1985), births("Joshua", "M", 2024),
                                             rank("Joshua", "M")), "the figures read from the data")
        with Page() as page:
            buttons = keep_first_combination(page, MILLER)
            rows = page.js("""return [...document.querySelectorAll('#shortlist-items .name-button')].map((b) =>
                [b.dataset.name, b.querySelector('.rank').textContent,
                 (b.querySelector('svg.sparkline path').getAttribute('d').match(/[ML]/g) || []).length]);""")
            self.assertEqual([["Joshua", f"#{rank('Joshua', 'M')}", 145],
                              ["Andrew", f"#{rank('Andrew', 'M')}", 145]], rows)

            buttons[0].click()
            page.wait_for(lambda: card(page)["open"] and card(page)["facts"], "the card")
            shown = card(page)
            self.assertEqual("Joshua", shown["name"])
            self.assertEqual(["Boys"], shown["lines"], "Joshua is a boys' name alone in the table")
            self.assertEqual("5,244 births, #57 in 2024", shown["facts"]["latest"])
            joshua = TABLE[("joshua", "M")][1]
            peak = max(range(len(joshua)), key=lambda i: (joshua[i], -i))
            self.assertEqual(f"{FIRST_YEAR + peak} ({joshua[peak]:,} births)", shown["facts"]["peak"])
            then = births("Joshua", "M", 2014)
            self.assertIn("Fell" if then > 5244 else "Rose", shown["facts"]["trend"])
            self.assertIn(f"({then:,} in 2014, 5,244 in 2024)", shown["facts"]["trend"])
            self.assertEqual("2024: 5,244 boys born (#57 among boys).", shown["year"])
            self.assertIn("the initials J.\u2009A.\u2009M. spell the word \u201cjam\u201d", shown["initials"])

            # The chart picks a year by keyboard: 1985.
            chart = page.driver.find_element(By.CSS_SELECTOR, "#card-chart svg")
            chart.send_keys(Keys.HOME, *[Keys.PAGE_UP] * 10, *[Keys.ARROW_RIGHT] * 5)
            self.assertEqual("1985: 42,198 boys born.", card(page)["year"])

            # Esc closes it and gives the focus back; the listing never saw it.
            page.keys(Keys.ESCAPE)
            page.wait_for(lambda: not card(page)["open"], "the card to close")
            self.assertEqual("Joshua", card(page)["focus"])
            self.assertIn("Press ESC", page.screen_text())

    def test_say_it_speaks_the_whole_name_with_a_voice_of_this_device_only(self):
        voices = """speechSynthesis.getVoices = () => arguments[0];
                    speechSynthesis.dispatchEvent(new Event('voiceschanged'));"""
        far = {"name": "far", "lang": "en-US", "localService": False}
        with Page() as page:
            buttons = keep_first_combination(page, MILLER)
            # The browser's voices and utterances as a page sees them (no
            # voice can be made in a page).
            page.js("""window.__said = [];
                window.SpeechSynthesisUtterance = class { constructor(text) { this.text = text; } };
                speechSynthesis.speak = (u) => window.__said.push([u.text, u.voice.name]);""")
            page.js(voices, [])
            buttons[1].click()
            page.wait_for(lambda: card(page)["open"] and card(page)["name"] == "Andrew", "Andrew's card")
            say = page.driver.find_element(By.ID, "card-say")
            # None, or only one that sends the name to a service elsewhere.
            for offered in ([], [far]):
                page.js(voices, offered)
                self.assertFalse(say.is_enabled(), f"no voice of this device in {offered}")
                self.assertIn("no voice on this device", page.driver.find_element(By.ID, "card-say-note").text)

            page.js(voices, [far, {"name": "here", "lang": "en-GB", "localService": True}])
            self.assertTrue(say.is_enabled())
            self.assertEqual("", page.driver.find_element(By.ID, "card-say-note").text)
            # By keyboard: from Close, back to Say it.
            self.assertEqual("card-close", card(page)["focus"])
            page.chord(Keys.SHIFT, Keys.TAB)
            self.assertEqual("card-say", card(page)["focus"])
            page.keys(Keys.ENTER)
            self.assertEqual([["Joshua Andrew Miller", "here"]], page.js("return window.__said"))

    def test_the_card_is_drawn_labelled_and_readable_on_a_phone(self):
        stored = json.dumps({"version": 1, "items": [
            {"text": "Jordan Taylor SMITH", "note": "", "from": "J T SMITH, boys",
             "first": "Jordan", "middle": "Taylor", "lastname": "SMITH", "sex": "M"}]})
        with Page() as page:
            page.cdp("Emulation.setDeviceMetricsOverride",
                     {"width": 360, "height": 640, "deviceScaleFactor": 1, "mobile": True})
            page.js("localStorage.setItem('zobira-shortlist', arguments[0])", stored)
            page.driver.refresh()
            button = page.wait_for(lambda: page.driver.find_elements(By.CSS_SELECTOR, ".name-button"),
                                   "the kept names")[0]
            page.js("arguments[0].scrollIntoView()", button)
            button.click()
            page.wait_for(lambda: card(page)["open"] and card(page)["lines"], "Jordan's card")
            self.assertEqual(["Boys", "Girls"], card(page)["lines"], "both sexes, the boys' first")
            layout = page.js("""
                const box = (e) => { const r = e.getBoundingClientRect();
                                     return [r.left, r.top, r.right, r.bottom]; };
                const svg = document.querySelector('#card-chart svg');
                const labels = (cls) => [...svg.querySelectorAll('text.' + cls)].map((t) => ({
                    text: t.textContent, box: box(t), size: parseFloat(getComputedStyle(t).fontSize) }));
                return { card: box(document.getElementById('name-card')), chart: box(svg),
                         close: box(document.getElementById('card-close')),
                         years: labels('year-label'), births: labels('births-label'),
                         width: document.documentElement.clientWidth,
                         scroll: document.getElementById('name-card').scrollWidth
                                 - document.getElementById('name-card').clientWidth };""")
            self.assertGreaterEqual(layout["card"][0], 0)
            self.assertLessEqual(layout["card"][2], 360)
            # The whole card is in the window, its Close in the card.
            self.assertGreaterEqual(layout["card"][1], 0)
            self.assertLessEqual(layout["card"][3], 640)
            self.assertTrue(layout["card"][1] <= layout["close"][1] and layout["close"][3] <= layout["card"][3],
                            f"Close at {layout['close']} in the card at {layout['card']}")
            self.assertEqual(0, layout["scroll"], "nothing to scroll sideways")
            self.assertLessEqual(layout["chart"][2], layout["card"][2])
            years = [label["text"] for label in layout["years"]]
            self.assertGreaterEqual(len(years), 3)
            self.assertTrue(all(1880 <= int(y) <= 2024 for y in years), years)
            self.assertEqual("0", layout["births"][0]["text"])
            for labels in (layout["years"], layout["births"]):
                for label in labels:
                    self.assertGreaterEqual(label["size"], 14, label)
                    self.assertTrue(layout["chart"][0] <= label["box"][0] and label["box"][2] <= layout["chart"][2],
                                    label)
                for a, b in zip(labels, labels[1:]):
                    (l1, t1, r1, b1), (l2, t2, r2, b2) = a["box"], b["box"]
                    apart = r1 <= l2 or r2 <= l1 or b1 <= t2 or b2 <= t1
                    self.assertTrue(apart, f"{a['text']} and {b['text']} overlap")

            # Drawn: the plot holds both lines' colours, as the person sees it.
            left, top, right, bottom = (round(v) for v in layout["chart"])
            shot = page.cdp("Page.captureScreenshot", {})
            shot = Image.open(io.BytesIO(base64.b64decode(shot["data"]))).convert("RGB")
            plot = shot.crop((left, top, right, bottom))
            colours = plot.getcolors(maxcolors=1 << 20)
            near = lambda want: sum(n for n, c in colours if all(abs(a - b) < 40 for a, b in zip(c, want)))
            self.assertGreater(near((0x6C, 0xB6, 0xFF)), 100, "the boys' line")
            self.assertGreater(near((0xFF, 0x8F, 0xC0)), 100, "the girls' line")


class ModalCardTest(unittest.TestCase):
    def listing_state(self, page):
        """Where the program is, as the page's model has it, and its screen."""
        return page.js("const m = window.Module.model;"
                       "return [m.listing.page, m.lastKey, m.waiting, document.querySelector('#rows').textContent];")

    def test_keys_with_the_card_open_reach_nothing_and_it_closes_three_ways(self):
        with Page() as page:
            buttons = keep_first_combination(page, MILLER)
            at_first_page = self.listing_state(page)
            inside = "return !!document.activeElement.closest('#name-card')"
            closes = [("Esc", lambda: page.keys(Keys.ESCAPE)),
                      ("Close", lambda: page.driver.find_element(By.ID, "card-close").click()),
                      ("a click on the backdrop", lambda: page.click_at(4, 4))]
            for how, close in closes:
                with self.subTest(closed_by=how):
                    buttons[0].click()
                    page.wait_for(lambda: card(page)["open"] and card(page)["facts"], "the card")
                    # Round the card's controls and past them, both ways.
                    for back in [False] * 7 + [True] * 5:
                        page.chord(Keys.SHIFT, Keys.TAB) if back else page.keys(Keys.TAB)
                        self.assertTrue(page.js(inside), "the focus stays in the card")
                    page.keys("x", Keys.PAGE_DOWN, Keys.ARROW_DOWN)
                    # Where the focus fell out of the card, keys go nowhere
                    # either, and Tab brings it back.
                    page.js("document.activeElement.blur()")
                    page.keys(" ", "x", Keys.ENTER)
                    self.assertEqual(at_first_page, self.listing_state(page), "the listing heard no key")
                    page.keys(Keys.TAB)
                    self.assertTrue(page.js(inside), "Tab from outside goes into the card")
                    close()
                    page.wait_for(lambda: not card(page)["open"], f"the card to close by {how}")
                    self.assertEqual(at_first_page, self.listing_state(page), f"{how} closed the card alone")
            # The listing still takes its keys once the card is closed.
            page.click_cell(80, 1)
            page.keys(" ")
            page.wait_for(lambda: self.listing_state(page)[0] == 2, "the second page")


class ListingPreviewTest(unittest.TestCase):
    def preview(self, page):
        return page.js("const p = document.getElementById('listing-preview');"
                       "return [p.textContent, Number(p.dataset.sheets)];")

    def run_to_paper(self, page, answers):
        page.click_cell(80, 25)  # the keys go to the screen
        page.keys(*answers, "p", Keys.ENTER)
        page.wait_for(lambda: "This listing" in self.preview(page)[0], "the listing's preview")
        during = self.preview(page)
        page.wait_for(lambda: "Press any key" in page.screen_text(), "the end of the listing")
        page.keys("x")
        page.wait_for_run_end()
        # The print view draws only the sheets in view: its Print button
        # counts them all ("Print 8 sheets").
        label = page.driver.find_element(By.ID, "print").get_attribute("textContent")
        return during, int(label.split()[1].replace(",", ""))

    def test_the_sheets_told_before_a_run_are_the_sheets_of_its_job(self):
        with Page() as page:
            page.wait_for(lambda: "first name" in page.screen_text(), "the first question")
            field = page.driver.find_element(By.ID, "top-names")
            field.send_keys("20")
            text, example = self.preview(page)
            self.assertIn("Next run, J A, boys (for example) with the 20 most popular names of each list", text)
            self.assertIn("400 combinations: 9 screens, or 8 sheets of paper", text)
            # The run under way began with whole lists: its listing is told so.
            page.click_cell(80, 25)
            page.keys(*ANSWERS, "s", Keys.ENTER)
            page.wait_for(lambda: "Press ESC" in page.screen_text(), "the first page")
            self.assertIn("This listing, J A, boys with every name: 15,755 combinations on 352 screens",
                          self.preview(page)[0])
            page.keys(Keys.ESCAPE)
            page.wait_for_run_end()
            text, chosen = self.preview(page)
            self.assertIn("Next run, J A, boys with the 20 most popular", text, "the initials once chosen")
            page.driver.find_element(By.ID, "new-run").click()
            during, printed = self.run_to_paper(page, ANSWERS)
            self.assertEqual(8, printed)
            self.assertEqual([example, chosen, during[1]], [printed] * 3)

            # Whole lists again, and other initials: girls' E with no middle name.
            field.send_keys(Keys.BACKSPACE, Keys.BACKSPACE)
            page.driver.find_element(By.ID, "new-run").click()
            girls = ["e", Keys.ENTER, " ", Keys.ENTER, "smith", Keys.ENTER, "f", Keys.ENTER, "y", Keys.ENTER]
            during, printed = self.run_to_paper(page, girls)
            self.assertIn("E, girls with every name", during[0])
            self.assertEqual(printed, during[1])
            self.assertGreater(printed, 1)


if __name__ == "__main__":
    unittest.main()
