"""The page for every parent, in real headless Chromium: a whole run at each
window size from a small phone to a large desktop, typed or tapped, with the
page's layout measured against its rules; a phone's keyboard up; the
keyboard alone, from the way in; what the live region says at each step;
axe-core in every state of a run; paper; and keeping only what was meant."""

import base64
import json
import re
import shutil
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from page import Page, expected_run
from test_page import ANSWER_KEYS, ANSWERS, ScreenTest

# What the live region says of Tab at the first question (keys.js, TAB_TOLD).
TAB_TOLD = ("Zobira's screen takes every key, Tab too; Ctrl+M lets Tab move through the "
            "page's controls, and Ctrl+M again gives Tab back.")

# The windows: name, CSS width and height, device pixels per CSS pixel,
# touch; each gets one whole run.
WINDOWS = [
    ("laptop", 1366, 768, 1, False),
    ("desktop", 1920, 1080, 1, False),
    ("phone", 390, 844, 3, True),
    ("small phone", 360, 640, 2, True),
    ("phone sideways", 844, 390, 3, True),
    ("tablet", 768, 1024, 2, True),
    ("small window", 800, 500, 1, False),
]

LEGIBLE_PX = 14   # text a person must read, on a phone
TARGET_PX = 24    # the least width and height of a control
FINGER_PX = 44    # the least height of a control on a touch screen
# A moment between two taps, as a person takes one: the answers take no
# second tap of a double tap (answer_buttons.js, SETTLE_MS).
SETTLE_S = 0.45

# One combination the shortlist holds, kept by both parents, so that every
# control of the shortlist shows.
BOTH_KEPT = json.dumps({"version": 1, "items": [
    {"text": "Jordan Taylor SMITH", "note": "", "from": "J T SMITH, boys", "first": "Jordan",
     "middle": "Taylor", "lastname": "SMITH", "sex": "M", "both": True, "theirs": "dad.txt",
     "theirNote": "love it"}]})

# Keys a phone does not have, named on the page.
KEYS_A_PHONE_LACKS = re.compile(r"\bCtrl\b|\bTab\b|\bESC\b|\bEsc\b|\bF\d+\b|\barrow keys\b")

# The page's layout as the person meets it: the visible text outside the
# screen with its size, the visible controls with theirs, and where the
# parts that must be in sight are.
LAYOUT = r"""
window.scrollTo(0, 0);
const visible = (el) => {
  const r = el.getBoundingClientRect();
  return r.width > 0 && r.height > 0 && getComputedStyle(el).visibility !== 'hidden';
};
// (The larger view is out of sight too where the screen's text is large.)
const outside = (el) => !el.closest('#screen, #print-view, #shortlist-sheets, .unseen, #way-in, ' +
                                    'body:not([data-small-text]) #mirror');
const texts = [];
const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
for (let n = walker.nextNode(); n; n = walker.nextNode()) {
  const el = n.parentElement;
  if (!n.textContent.trim() || !outside(el) || !visible(el) || el.closest('script, style')) continue;
  texts.push([n.textContent.trim().slice(0, 40), parseFloat(getComputedStyle(el).fontSize),
              !el.closest('#mirror')]);
}
const targets = [...document.querySelectorAll('button, input, select, a[href], [role=option]')]
  .filter((el) => outside(el) && visible(el) && el.id !== 'typing')
  .map((el) => {
    const r = el.getBoundingClientRect();
    return [el.id || el.className || el.textContent.trim().slice(0, 30), r.width, r.height];
  });
const box = (el) => {
  if (!el || !visible(el)) return null;
  const r = el.getBoundingClientRect();
  return [r.left, r.top, r.right, r.bottom];
};
const $ = (id) => document.getElementById(id);
const question = document.querySelector('#mirror .mirror-question');
const mirrored = document.body.dataset.smallText !== undefined;
const hint = (mirrored && document.querySelector('#mirror .mirror-hint')) || $('answers-hint');
return {
  texts, targets,
  scrollWidth: document.documentElement.scrollWidth,
  width: innerWidth, height: innerHeight,
  screen: box($('screen')), answers: box($('answers')), newRun: box($('new-run')),
  answered: [...document.querySelectorAll('#answers button')].filter(visible).map((b) => b.textContent),
  hint: hint && visible(hint) ? hint.textContent : '',
  hintBeforeFirst: Boolean(question && hint && hint.nextElementSibling &&
                           hint.nextElementSibling.matches('[role=listbox]')),
  question: question && visible(question) ? question.getBoundingClientRect().bottom : null,
  mirrored,
  screenFont: parseFloat(getComputedStyle($('rows')).fontSize),
  combinations: [...document.querySelectorAll('#mirror [role=option]')].map((b) => b.textContent),
  // What was shown so far, as its virtual list lays its rows: where each
  // stands, its height, its index.
  shownRows: [...document.querySelectorAll('#shown-list [role=option]')]
    .map((o) => [o.offsetTop, o.offsetHeight, Number(o.dataset.index)]),
};
"""


def ax_nodes(page):
    """Every node of Chromium's accessibility tree that is not ignored, as
    (role, name, the role of its parent)."""
    nodes = page.cdp("Accessibility.getFullAXTree", {})["nodes"]
    by_id = {node["nodeId"]: node for node in nodes}
    role = lambda node: node.get("role", {}).get("value", "")
    out = []
    for node in nodes:
        if node.get("ignored") or role(node) == "InlineTextBox":
            continue
        parent = by_id.get(node.get("parentId"))
        while parent is not None and parent.get("ignored"):
            parent = by_id.get(parent.get("parentId"))
        out.append((role(node), node.get("name", {}).get("value", ""), role(parent) if parent else ""))
    return out


def screen_combinations(page):
    """The combinations on the listing page the screen shows (rows 1 to 23)."""
    return [part.strip() for y in range(1, 24)
            for part in re.split(r"\s{2,}", page.row(y)) if part.strip()]


def answer_buttons(page):
    return page.js("return [...document.querySelectorAll('#answers button')]"
                   ".filter((b) => b.offsetParent).map((b) => b.textContent)")


def tap_answer(page, label):
    """Taps the answer `label` beside the screen, once it is there and after
    a person's moment."""
    page.wait_for(lambda: label in answer_buttons(page), f"the answer {label}")
    time.sleep(SETTLE_S)
    index = page.js("return [...document.querySelectorAll('#answers button')]"
                    ".findIndex((b) => b.textContent === arguments[0])", label)
    page.tap(f"#answers button[data-answer='{index}']")


class EveryWindowTest(ScreenTest):
    def test_a_whole_run_at_every_window_size_typed_or_tapped(self):
        typed = expected_run(*ANSWER_KEYS, "s", "<Enter>", "<Esc>")
        # The answers beside the screen type the letter their word begins with.
        tapped = expected_run(*ANSWER_KEYS[:6], "M", "<Enter>", "Y", "<Enter>", "S", "<Enter>", "<Esc>")
        with Page() as page:
            for name, width, height, zoom, touch in WINDOWS:
                with self.subTest(window=name):
                    page.js("localStorage.clear()")
                    page.js("localStorage.setItem('zobira-shortlist', arguments[0])", BOTH_KEPT)
                    page.window(width, height, touch, zoom)
                    page.wait_for(lambda: page.js("return !!document.getElementById('rows').children.length"),
                                  "the page")
                    if touch:
                        self.run_by_touch(page)
                    else:
                        self.run_typed(page)
                    layout = page.js(LAYOUT)
                    self.assert_rules(name, layout, width, touch)
                    self.keep_one(page, layout, touch)
                    self.find_a_name(page, touch)
                    if touch:
                        tap_answer(page, "End the listing\u2026")
                        tap_answer(page, "Yes, end it")
                    else:
                        page.keys(Keys.ESCAPE)
                    page.wait_for_run_end()
                    self.assert_same_screens(page.frames(), tapped if touch else typed)
                    end = page.js(LAYOUT)
                    self.assertIsNotNone(end["newRun"], "New run is shown")
                    self.assertLessEqual(end["newRun"][3], end["height"], "New run in view")
                    self.assertLessEqual(end["scrollWidth"], end["width"], "no sideways scrolling")

    def run_typed(self, page):
        page.wait_for(lambda: "first name" in page.screen_text(), "the first question")
        page.keys(*ANSWERS, "s", Keys.ENTER)
        page.wait_for(lambda: "Press ESC" in page.screen_text(), "the first page")

    def run_by_touch(self, page):
        """No key but the initials and the last name, from the phone's
        keyboard; every other answer is a tap."""
        page.wait_for(lambda: "first name" in page.screen_text(), "the first question")
        page.tap("#screen")  # brings up the keyboard
        for typed in ("j", "a", "smith"):
            page.insert_text(typed)
            tap_answer(page, "Enter")
        for answer in ("Male", "Yes", "Screen"):
            tap_answer(page, answer)
        page.wait_for(lambda: "Press ESC" in page.screen_text(), "the first page")

    def assert_rules(self, name, layout, width, touch):
        self.assertLessEqual(layout["scrollWidth"], layout["width"], "no sideways scrolling")
        # Where the screen's own text is small, the larger view carries it.
        self.assertEqual(layout["screenFont"] < LEGIBLE_PX, layout["mirrored"],
                         f"the larger view where the screen's text is {layout['screenFont']:.1f} px")
        if layout["mirrored"]:
            small = [(text, size) for text, size, _ in layout["texts"] if size < LEGIBLE_PX]
            self.assertEqual([], small, "text smaller than 14 px")
            self.assertEqual(46, len(layout["combinations"]), "each combination of the page")
            self.assertLessEqual(layout["question"], layout["height"], "the prompt in view")
            self.assertTrue(layout["hintBeforeFirst"], "how to keep one, beside the combinations")
        self.assertIn("keep", layout["hint"], "how to keep a combination")
        # The page prompt's answers, beside the screen and in view.
        self.assertEqual(["Next page", "Find a name\u2026", "End the listing\u2026"], layout["answered"])
        self.assertLessEqual(layout["answers"][3], layout["height"], "the answers in view")
        # The virtual list's rows one under the other at the height the
        # style sheet gives them (44 px on a touch screen): no gap, no
        # overlap.
        self.assertTrue(layout["shownRows"], "rows of what was shown")
        self.assertEqual([], [row for row in layout["shownRows"] if row[0] != row[2] * row[1]],
                         "rows out of place")
        narrow = [target for target in layout["targets"]
                  if target[1] < TARGET_PX or target[2] < TARGET_PX]
        self.assertEqual([], narrow, "controls smaller than 24 x 24 px")
        if touch:
            cramped = [target for target in layout["targets"]
                       if target[2] < FINGER_PX and target[0] != "both-only"]
            self.assertEqual([], cramped, f"controls lower than {FINGER_PX} px on a touch screen")
            needs_keys = [text for text, _, own in layout["texts"] if own and KEYS_A_PHONE_LACKS.search(text)]
            self.assertEqual([], needs_keys, "words of keys a touch screen lacks")
        if not touch or layout["width"] > layout["height"]:
            self.assertLessEqual(layout["screen"][3], layout["height"], "the whole screen in view")

    def find_a_name(self, page, touch):
        """The search of what was shown, one move from the screen; then the
        screen takes the keys again (a click on it keeps nothing)."""
        if touch:
            tap_answer(page, "Find a name\u2026")
        else:
            page.driver.find_element(By.XPATH, "//div[@id='answers']//button[.='Find a name\u2026']").click()
        found = page.js("""const r = document.getElementById('search').getBoundingClientRect();
            return [document.activeElement.id, r.top >= 0 && r.bottom <= innerHeight];""")
        self.assertEqual(["search", True], found, "the search, in view, takes the keys")
        if not touch:
            page.click_cell(80, 25)

    def keep_one(self, page, layout, touch):
        """Keeps the first combination: a tap in the larger view, or a tap or
        click on the screen, which has the focus."""
        if layout["mirrored"]:
            self.assertEqual(screen_combinations(page), layout["combinations"])
            if touch:
                page.tap("#mirror [role=option]")
            else:
                page.driver.find_element(By.CSS_SELECTOR, "#mirror [role=option]").click()
        elif touch:
            page.tap_at(*page.cell_point(5, 1))
        else:
            page.click_cell(5, 1)
        self.assertIn("2 kept", page.driver.find_element(By.ID, "shortlist-count").text)


class PhoneKeyboardTest(unittest.TestCase):
    # A phone upright, and the height its keyboard leaves it (still upright).
    CASES = [(390, 844, 465), (360, 640, 380)]

    def shown(self, page):
        """What the part of the window in sight shows: the larger view's
        question with its answer, the answers beside it, the larger view's
        newest lines, and where the keys go."""
        return page.js("""
            const view = visualViewport;
            const inView = (el) => { const r = el.getBoundingClientRect();
              return r.top >= view.offsetTop && r.bottom <= view.offsetTop + view.height; };
            const question = document.querySelector('#mirror .mirror-question');
            const lines = document.querySelector('#mirror .mirror-lines');
            return { question: inView(question) && question.textContent,
                     answers: inView(document.getElementById('answers')),
                     newest: lines.scrollTop + lines.clientHeight >= lines.scrollHeight - 1,
                     focus: document.activeElement.id };""")

    def test_with_the_keyboard_up_the_question_and_its_answer_stay_in_view(self):
        with Page() as page:
            for width, height, left in self.CASES:
                with self.subTest(window=(width, height), keyboard_leaves=left):
                    page.window(width, height, True, 3)
                    page.wait_for(lambda: "first name" in page.screen_text(), "the first question")
                    page.tap("#screen")
                    page.insert_text("j")
                    tap_answer(page, "Enter")
                    page.insert_text("a")
                    tap_answer(page, "Enter")
                    page.wait_for(lambda: "last name" in page.screen_text(), "the last name question")
                    page.insert_text("smi")
                    page.cdp("Emulation.setDeviceMetricsOverride", {
                        "width": width, "height": left, "deviceScaleFactor": 3, "mobile": True})
                    page.wait_for(lambda: self.shown(page)["question"], "the question in view")
                    self.assertEqual({"question": "Enter your family's last name: smi", "answers": True,
                                      "newest": True, "focus": "typing"}, self.shown(page))
                    page.js("localStorage.clear()")


class KeyboardTest(unittest.TestCase):
    def focused(self, page):
        return page.js("const e = document.activeElement;"
                       "return e.id || (e === document.body ? 'BODY' : e.textContent.trim())")

    def description(self, page, element_id):
        """What a screen reader says of the element beside its name."""
        node = page.cdp("DOM.getDocument", {})["root"]["nodeId"]
        found = page.cdp("DOM.querySelector", {"nodeId": node, "selector": f"#{element_id}"})["nodeId"]
        ax = page.cdp("Accessibility.getPartialAXTree", {"nodeId": found, "fetchRelatives": False})["nodes"][0]
        return ax.get("description", {}).get("value", "")

    def test_the_first_tab_reaches_the_way_in_then_tab_is_the_programs_until_the_toggle(self):
        with Page() as page:
            page.wait_for(lambda: "first name" in page.screen_text(), "the first question")
            self.assertEqual("BODY", self.focused(page), "the page opens with the focus nowhere")
            # The first Tab: the way in, in sight, telling Tab and Ctrl+M.
            page.keys(Keys.TAB)
            self.assertEqual("to-screen", self.focused(page))
            way_in = page.js("const r = document.getElementById('way-in').getBoundingClientRect();"
                             "return [r.width, r.height, document.getElementById('way-in').innerText]")
            self.assertGreater(way_in[0], 200, "the way in shows once it has the focus")
            self.assertIn("How to use this page", way_in[2])
            for element in ("to-screen", "typing"):
                told = self.description(page, element)
                self.assertIn("Tab too", told, element)
                self.assertIn("Ctrl+M lets Tab move", told, element)
            self.assertEqual("", page.row(15)[47:].strip(), "no Tab reached the program")
            page.keys(Keys.ENTER)
            self.assertEqual("typing", self.focused(page), "the way in leads to the screen")
            page.keys(Keys.TAB)
            page.wait_for(lambda: "\u25cb" in page.row(15), "Tab typed into the answer")
            self.assertEqual("typing", self.focused(page))
            toggle = page.driver.find_element(By.ID, "tab-mode")
            self.assertEqual("false", toggle.get_attribute("aria-pressed"))

            page.chord(Keys.CONTROL, "m")
            self.assertEqual("true", toggle.get_attribute("aria-pressed"))
            self.assertIn("Tab moves the focus", toggle.text)
            self.assertIn("Tab moves the focus", page.spoken())
            order = []
            for _ in range(6):
                page.keys(Keys.TAB)
                order.append(self.focused(page))
            # Save, Print and Clear wait for something kept.
            self.assertEqual(["own-lists-button", "top-names", "tab-mode", "mark-name", "Keep",
                              "shortlist-open-button"], order)
            self.assertNotIn("\u25cb\u25cb", page.row(15), "no Tab reached the program")
            page.chord(Keys.SHIFT, Keys.TAB)
            self.assertEqual("Keep", self.focused(page))
            page.keys(Keys.TAB)
            self.assertEqual("shortlist-open-button", self.focused(page))
            # A file picker is a button: Enter opens its chooser.
            page.js("""document.getElementById('shortlist-open').addEventListener('click', (e) => {
                         e.preventDefault(); window.__chooser = true; });""")
            # Enter opens its chooser, once the page has the parent's name,
            # asked the first time.
            page.keys(Keys.ENTER)
            self.assertEqual("parent-name-field", self.focused(page))
            page.keys("Anna", Keys.ENTER)
            page.wait_for(lambda: page.js("return window.__chooser === true"), "the file chooser")
            self.assertEqual("shortlist-open-button", self.focused(page), "the focus back where it was")
            # The toggle works from anywhere on the page; the focus ring shows.
            page.chord(Keys.CONTROL, "m")
            self.assertEqual("false", toggle.get_attribute("aria-pressed"))
            ring = page.js("return getComputedStyle(document.activeElement).outlineStyle")
            self.assertEqual("solid", ring)
            page.driver.find_element(By.ID, "screen").click()
            page.keys(Keys.TAB)
            page.wait_for(lambda: "\u25cb\u25cb" in page.row(15), "Tab typed again")

    def test_the_first_key_typed_gives_the_screen_the_focus_and_the_answers_take_enter(self):
        with Page() as page:
            page.wait_for(lambda: "first name" in page.screen_text(), "the first question")
            page.keys("j")
            page.wait_for(lambda: page.row(15).rstrip().endswith("j"), "the answer typed")
            self.assertEqual("typing", self.focused(page))
            page.keys(Keys.TAB)
            page.wait_for(lambda: page.row(15).rstrip().endswith("j\u25cb"), "Tab typed after it")
            # With Tab moving the focus, an answer beside the screen is a
            # button like any other: Enter gives its keys.
            page.keys(Keys.BACKSPACE, Keys.BACKSPACE, "j", Keys.ENTER, " ", Keys.ENTER, "smith", Keys.ENTER)
            page.wait_for(lambda: "Female" in answer_buttons(page), "the answers to boys or girls")
            page.chord(Keys.CONTROL, "m")
            page.driver.find_element(By.CSS_SELECTOR, "#answers button[data-answer='1']").send_keys(Keys.ENTER)
            page.wait_for(lambda: "girl's name" in page.row(20), "the summary")
            self.assertEqual(expected_run("j", "<Enter>", " ", "<Enter>", "smith", "<Enter>", "F",
                                          "<Enter>")["frames"][-1]["rows"], [page.row(y) for y in range(1, 26)])

    def tab_order(self, page):
        """The focus's stops from the screen's field, Tab after Tab, until
        it comes back: each as its id, or the list it is an option of."""
        page.js("document.getElementById('typing').focus()")
        stops = []
        for _ in range(60):
            page.keys(Keys.TAB)
            stop = page.js("""const e = document.activeElement;
                if (e === document.body || e === document.documentElement) return 'typing';
                const list = e.closest('[role=listbox]');
                return list ? `${list.id || list.classList[0]} list` : e.id || e.textContent.trim();""")
            if stop == "typing":  # back, or past the page's last stop
                return stops
            stops.append(stop)
        raise AssertionError(f"the focus never came back: {stops}")

    def test_a_run_by_keyboard_alone_its_tab_order_short_at_any_page(self):
        with Page() as page:
            page.keys(*ANSWERS, "s", Keys.ENTER)
            page.wait_for(lambda: "Press ESC" in page.screen_text(), "the first page")
            page.chord(Keys.CONTROL, "m")
            order = self.tab_order(page)
            # Each list of combinations one stop: the page's (the larger
            # view's, first after the screen, before the answers beside it)
            # and what was shown so far.
            self.assertEqual(["mirror-combinations list", "Next page", "Find a name\u2026",
                              "End the listing\u2026", "own-lists-button", "top-names", "tab-mode",
                              "mark-name", "Keep", "shortlist-open-button", "search", "find-ahead",
                              "shown-list list"], order)
            # In the page's list: the arrow keys move, Space keeps, Escape
            # gives the keys back to the screen (the listing goes on).
            page.js("document.getElementById('typing').focus()")
            page.keys(Keys.TAB)
            self.assertTrue(page.js("return document.getElementById('mirror').getBoundingClientRect()"
                                    ".height > 40"), "the list in sight once it has the focus")
            page.keys(Keys.ARROW_DOWN, Keys.ARROW_DOWN, " ")
            third = screen_combinations(page)[2]
            self.assertIn(third, page.driver.find_element(By.ID, "shortlist-items").text)
            self.assertEqual("true", page.js("return document.activeElement.getAttribute('aria-selected')"))
            page.keys(Keys.ESCAPE)
            self.assertEqual("typing", self.focused(page))
            self.assertIn("Press ESC", page.screen_text(), "Escape in the list ends nothing")
            order = self.tab_order(page)  # with the kept one's own controls

            # Five pages on, the order is the same.
            for turn in range(2, 7):
                page.keys(" ")
                page.wait_for(lambda: page.js("return Module.model.listing.page") == turn
                              and "Press ESC" in page.screen_text(), f"page {turn}")
            self.assertEqual(order, self.tab_order(page))
            # A name of the first page, typed to keep it, is found there.
            field = page.driver.find_element(By.ID, "mark-name")
            field.send_keys("joshua andrew", Keys.ENTER)
            self.assertEqual("Kept Joshua Andrew SMITH.",
                             page.driver.find_element(By.ID, "shortlist-note").text)

            # The run's end: the focus on New run; a printer run's end: on
            # the pointer to its sheets.
            page.js("document.getElementById('typing').focus()")
            page.keys(Keys.ESCAPE)
            page.wait_for_run_end()
            self.assertEqual("new-run", self.focused(page))
            page.keys(Keys.ENTER)
            page.wait_for(lambda: self.focused(page) == "typing", "the keys with the screen again")
            page.keys(*ANSWERS, "p", Keys.ENTER)
            page.wait_for(lambda: "Press any key" in page.screen_text(), "the end prompt")
            page.keys("x")
            page.wait_for_run_end()
            self.assertEqual("paper-pointer", self.focused(page))
            page.keys(Keys.ENTER)
            self.assertEqual("print", self.focused(page))

    def test_ctrl_letters_reach_the_program_as_on_a_terminal(self):
        # The last name: s Tab m ESC i Ctrl+C t h.
        expected = expected_run("j", "<Enter>", "a", "<Enter>", "s", "<Tab>", "m", "<Esc>", "i",
                                "\x03", "th")["frames"][-1]
        with Page() as page:
            page.keys("j", Keys.ENTER, "a", Keys.ENTER)
            page.wait_for(lambda: "last name" in page.screen_text(), "the last name question")
            page.keys("s", Keys.TAB, "m", Keys.ESCAPE, "i")
            page.chord(Keys.CONTROL, "c")
            page.keys("th")
            page.wait_for(lambda: page.row(18).rstrip().endswith("th"), "the last name")
            self.assertEqual(expected["rows"][17], page.row(18))
            self.assertIn("s\u25cbm\u2190i\u2665th", page.row(18))


class LiveRegionTest(unittest.TestCase):
    def test_what_the_live_region_says_at_each_step_of_a_run(self):
        first = "Enter an initial for your child's first name:"
        # The keys of each step, and what is said then: a question, a
        # refused answer, the summary, a listing page, the end, the closing.
        steps = [
            # The first question says how Tab works here, once.
            ([], lambda text: text.endswith(f"{first} {TAB_TOLD}") and text.startswith("Congratulations")),
            (["1", Keys.ENTER], lambda text: text == f"Not taken. {first}"),
            (["j", Keys.ENTER], lambda text: text == "Enter an initial for your child's middle "
                                                     "name (or space for none):"),
            (["a", Keys.ENTER], lambda text: text == "Enter your family's last name:"),
            (["smith", Keys.ENTER],
             lambda text: text == "Do you want to look for Male or Female names (Male/Female)?"),
            (["m", Keys.ENTER], lambda text: text == "You have chosen J A SMITH for your boy's "
                                                     "name. Is this what you had in mind (Yes/No)?"),
            (["y", Keys.ENTER], lambda text: text == "Where do you want to send your output "
                                                     "(Screen/Printer)?"),
        ]
        with Page() as page:
            for keys, said in steps:
                if keys:
                    page.keys(*keys)
                page.wait_for(lambda: said(page.spoken()), f"the words after {keys}")
                self.assertIn(page.spoken(), page.live_regions(), "in the accessibility tree")
            page.keys("s", Keys.ENTER)
            page.wait_for(lambda: page.spoken().startswith("Page 1:"), "the first page")
            # A page as a glance at the screen gives it: its first name with
            # the first and the last middle name, how many, where to hear
            # them one by one.
            combinations = screen_combinations(page)
            first, middle = combinations[0].split()[:2]
            self.assertTrue(all(c.startswith(f"{first} ") for c in combinations))
            last = combinations[-1].split()[1]
            self.assertEqual(f"Page 1: {first} with {middle} to {last}, {len(combinations)} combinations; "
                             "Tab from the screen goes to them once Ctrl+M lets Tab move the focus. "
                             "Press ESC to exit or any key to continue...", page.spoken())
            self.assertIn(page.spoken(), page.live_regions())
            nodes = ax_nodes(page)
            # The screen's rows are not in the tree: the page's own text
            # (the live region, the larger view) says what they show.
            rows = {page.row(y).strip() for y in range(1, 26)} - {""}
            self.assertEqual([], [name for _, name, _ in nodes if name.strip() in rows and "  " in name.strip()])
            # Each combination one option in each list that holds it (the
            # page's, in the larger view; what was shown so far), its text
            # in no other node.
            page_list = [name for role, name, _ in nodes if role == "option" and " page " not in name]
            self.assertEqual(combinations, page_list, "the larger view's list, as the screen shows them")
            for text in combinations[:3]:
                named = sorted((role, parent) for role, name, parent in nodes if text in name)
                self.assertEqual([("StaticText", "option"), ("StaticText", "option"), ("option", "listbox"),
                                  ("option", "listbox")], named, text)
            # The search's count said once typing pauses, not at each key.
            page.js("""window.__notes = [];
                const note = document.getElementById('search-note');
                new MutationObserver(() => { if (note.textContent) __notes.push(note.textContent); })
                  .observe(note, { childList: true, characterData: true, subtree: true });
                const box = document.getElementById('search');
                for (const typed of ['j', 'jo', 'jos']) {
                  box.value = typed;
                  box.dispatchEvent(new Event('input'));
                }""")
            page.wait_for(lambda: page.js("return window.__notes.length"), "the count")
            self.assertEqual([f'{len(combinations)} of the {len(combinations)} shown so far match "jos".'],
                             page.js("return window.__notes"))
            page.keys(Keys.ESCAPE)
            page.wait_for_run_end()
            closing = " ".join(" ".join(page.row(y).split()) for y in range(1, 26)
                               if page.row(y).strip())
            page.wait_for(lambda: page.spoken() == closing, "the closing")
            # The rows stay text a person can select and copy.
            selected = page.js("""const row = document.querySelectorAll('#rows .row')[0];
                const range = document.createRange(); range.selectNodeContents(row);
                getSelection().removeAllRanges(); getSelection().addRange(range);
                return getSelection().toString();""")
            self.assertEqual(page.row(1), selected)


class AxeTest(unittest.TestCase):
    """axe-core against the page in every state of a run, at a phone's size
    and at a desktop's."""

    SIZES = [("phone", 390, 844, 3, True), ("desktop", 1366, 768, 1, False)]

    def states(self, page, touch):
        """Each state of a run, as the steps that reach it from the one
        before: its name, and a function that takes the page there."""
        def wait_text(text):
            return lambda: page.wait_for(lambda: text in page.screen_text(), text)

        def keep_and_open_a_card():
            if touch:
                page.tap("#mirror [role=option]")
            else:
                page.click_cell(5, 1)
            page.wait_for(lambda: page.driver.find_elements(By.CSS_SELECTOR, "#shortlist-items .name-button"),
                          "the kept combination's names")[0].click()
            page.wait_for(lambda: page.js("return document.getElementById('name-card').open"), "the name card")

        def search():
            page.keys(Keys.ESCAPE)  # the card closes
            page.wait_for(lambda: not page.js("return document.getElementById('name-card').open"), "no card")
            page.driver.find_element(By.ID, "search").send_keys("asher")
            page.wait_for(lambda: page.driver.find_element(By.ID, "search-note").text, "the search's count")

        def run(*keys, until):
            page.js("document.getElementById('typing').focus()")
            page.keys(Keys.ESCAPE)
            page.wait_for_run_end()
            page.driver.find_element(By.ID, "top-names").send_keys("2")  # a listing of one page
            page.driver.find_element(By.ID, "new-run").click()
            page.keys(*ANSWERS, *keys)
            until()

        def print_view():
            page.keys("x")
            page.wait_for_run_end()
            page.driver.find_element(By.ID, "new-run").click()
            page.keys(*ANSWERS, "p", Keys.ENTER, "x")
            page.wait_for_run_end()
            page.driver.find_element(By.ID, "sheet-search").send_keys("j")

        return [
            ("question", wait_text("first name")),
            ("refusal", lambda: (page.keys("1", Keys.ENTER),
                                 page.wait_for(lambda: page.spoken().startswith("Not taken"), "Not taken"))),
            ("summary", lambda: (page.keys(*ANSWERS[:-2]), wait_text("in mind")())),
            ("listing", lambda: (page.keys("y", Keys.ENTER, "s", Keys.ENTER), wait_text("Press ESC")())),
            ("name card", keep_and_open_a_card),
            ("search", search),
            ("end prompt", lambda: run("s", Keys.ENTER, until=wait_text("Press any key"))),
            ("print view", print_view),
        ]

    def test_every_state_is_clean_for_axe_and_a_phone_is_told_of_no_key_it_lacks(self):
        found = {}
        for size, width, height, zoom, touch in self.SIZES:
            with Page() as page:
                page.window(width, height, touch, zoom)
                for state, reach in self.states(page, touch):
                    reach()
                    found[(size, state)] = page.axe() + (self.keys_named(page) if touch else [])
        self.assertEqual(16, len(found), "every state at each size")
        self.assertEqual({}, {where: rules for where, rules in found.items() if rules})

    def keys_named(self, page):
        """The page's own words in sight that name a key a phone lacks (the
        screen and the larger view's lines are the program's words)."""
        texts = page.js("""const out = [];
            const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
            for (let n = walker.nextNode(); n; n = walker.nextNode()) {
              const el = n.parentElement;
              const r = el.getBoundingClientRect();
              if (r.width && r.height && !el.closest('#screen, #mirror, script, style, .unseen, #way-in')) {
                out.push(n.textContent.trim());
              }
            }
            return out;""")
        return [["names a key a phone lacks", text] for text in texts if KEYS_A_PHONE_LACKS.search(text)]


class PaperTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="zobira-paper-"))
        self.addCleanup(shutil.rmtree, self.folder)

    def pdf_pages(self, pdf):
        path = self.folder / "print.pdf"
        path.write_bytes(pdf)
        count = len(re.findall(rb"/Type\s*/Page\b(?!s)", pdf))
        text = subprocess.run(["pdftotext", "-layout", str(path), "-"], check=True,
                              capture_output=True, text=True).stdout
        return count, text

    def browser_print(self, page):
        """The browser's own print (as Ctrl+P), with its headers and footers
        on: the PDF, and the document's title while it printed."""
        page.js("""window.__titles = [];
                   addEventListener('beforeprint', () => __titles.push(document.title));""")
        pdf = base64.b64decode(page.cdp("Page.printToPDF", {"displayHeaderFooter": True})["data"])
        return pdf, page.js("return window.__titles.pop()")

    def test_the_browsers_print_prints_the_screen_then_the_job_never_a_stale_one(self):
        document = self.folder / "expected.txt"
        expected_run(*ANSWER_KEYS, "p", "<Enter>", "x", document=document)
        form_feeds = document.read_bytes().count(b"\f")
        with Page() as page:
            page.window(1366, 768, False)
            page.keys(*ANSWERS, "s", Keys.ENTER)
            page.wait_for(lambda: "Press ESC" in page.screen_text(), "the first page")
            pdf, title = self.browser_print(page)
            count, text = self.pdf_pages(pdf)
            self.assertEqual(1, count, "the screen on one sheet")
            self.assertIn("Joshua Andrew SMITH", text)
            self.assertEqual("Zobira", title)
            page.keys(Keys.ESCAPE)
            page.wait_for_run_end()

            page.driver.find_element(By.ID, "new-run").click()
            page.keys(*ANSWERS, "p", Keys.ENTER, "x")
            page.wait_for_run_end()
            self.assertEqual(306, form_feeds)
            self.assertEqual("Print 306 sheets", page.driver.find_element(By.ID, "print").text)
            self.assertTrue(page.spoken().endswith("The print-out: 306 sheets, below the screen."),
                            "the live region tells of the sheets")
            pointer = page.driver.find_element(By.ID, "paper-pointer")
            self.assertIn("306 sheets", pointer.text)
            bottom = page.js("return document.getElementById('paper-pointer')"
                             ".getBoundingClientRect().bottom")
            self.assertLessEqual(bottom, 768, "the pointer to the sheets in view")
            pointer.click()
            page.wait_for(lambda: page.js("const r = document.getElementById('print')"
                                          ".getBoundingClientRect(); return r.top >= 0 && "
                                          "r.bottom <= innerHeight"), "the sheets in view")

            # The shortlist's Print once, then the browser's own: the job.
            kept = self.folder / "kept.txt"
            kept.write_text("Joshua Andrew SMITH\n")
            page.open_shortlist(kept, name="Anna")
            page.wait_for(lambda: "1 kept" in page.driver.find_element(By.ID, "shortlist-count").text,
                          "the shortlist")
            page.print_with("shortlist-print")
            pdf, title = self.browser_print(page)
            count, text = self.pdf_pages(pdf)
        self.assertEqual(form_feeds, count, "one sheet per form feed")
        self.assertEqual("Zobira J A SMITH boys", title)
        self.assertFalse("Our shortlist" in text, "the shortlist printed again")
        # The browser's headers and footers (title, address, page numbers)
        # found no room.
        found = [words for words in ("zobira.html", "Zobira J A SMITH boys", "1/306") if words in text]
        self.assertEqual([], found, "the browser's headers and footers on the sheets")


class KeepingTest(unittest.TestCase):
    def test_a_click_that_gives_the_screen_focus_keeps_nothing(self):
        with Page() as page:
            page.keys(*ANSWERS, "s", Keys.ENTER)
            page.wait_for(lambda: "Press ESC" in page.screen_text(), "the first page")
            page.driver.find_element(By.ID, "mark-name").click()
            page.click_cell(5, 1)
            self.assertEqual("typing", page.js("return document.activeElement.id"))
            self.assertIn("0 kept", page.driver.find_element(By.ID, "shortlist-count").text)
            page.click_cell(5, 1)
            self.assertIn("1 kept", page.driver.find_element(By.ID, "shortlist-count").text)

    def test_a_long_shortlist_scrolls_in_its_panel_beside_the_screen(self):
        folder = Path(tempfile.mkdtemp(prefix="zobira-long-"))
        self.addCleanup(shutil.rmtree, folder)
        names = folder / "many.txt"
        names.write_text("".join(f"Name{n} Middle SMITH\n" for n in range(1, 51)))
        with Page() as page:
            page.window(1366, 768, False)
            page.open_shortlist(names, name="Anna")
            page.wait_for(lambda: "50 kept" in page.driver.find_element(By.ID, "shortlist-count").text,
                          "the opened file")
            notes = page.driver.find_elements(By.CSS_SELECTOR, "#shortlist-items .note")
            notes[-1].send_keys("the last one")
            screen = page.js("return document.getElementById('screen').getBoundingClientRect().bottom")
            height = page.js("return document.documentElement.scrollHeight")
        self.assertLessEqual(screen, 768, "the screen stays in view")
        self.assertLessEqual(height, 768 + 1, "the page no taller than the window")


if __name__ == "__main__":
    unittest.main()
