"""The page's popularity table and its runs of the most popular names: the
table the page carries is the shipped one, inflated when first asked for,
and a run set to the first N names lists those alone."""

import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from page import SOURCE, Page
from test_page import ANSWERS

# Figures read once from the database the table was drawn from.
TABLE_FIGURES = r"""
const done = arguments[arguments.length - 1];
const before = document.getElementById('popularity-table').textContent.trim().length;
zobiraPopularity.load().then((table) => {
  const joshua = table.find('JOSHUA', 'M');
  let refusal = '';
  try { zobiraPopularity.parse(new Uint8Array([90, 79, 66])); } catch (e) { refusal = e.message; }
  done({
    years: [table.firstYear, table.lastYear],
    entries: table.entries.map((e) => `${e.name} ${e.sex}`),
    joshua: [joshua.name, joshua.rank, joshua.births[1985 - table.firstYear],
             joshua.births[2024 - table.firstYear]],
    emily: [table.find('emily', 'F').rank, table.find('emily', 'F').births[2024 - 1880]],
    unknown: [table.find('Zzyzx', 'M'), table.find('Joshua', 'F')],
    once: zobiraPopularity.load() === zobiraPopularity.load(),
    packed: before,
    refusal,
  });
}, (error) => done(String(error)));
"""


def listed_names():
    """Every name of the shipped lettered lists with its sex, boys' A to Z
    and then girls', in list order."""
    names = []
    for sex in "mf":
        for initial in "ABCDEFGHIJKLMNOPQRSTUVWXYZ":
            lines = (SOURCE / "data" / f"{initial}name-{sex}.dat").read_text().splitlines()
            names += [f"{name} {sex.upper()}" for name in lines[1:]]
    return names


class PopularityTableTest(unittest.TestCase):
    def test_the_page_carries_the_shipped_table(self):
        with Page() as page:
            figures = page.js_async(TABLE_FIGURES)
        self.assertIsInstance(figures, dict, figures)
        self.assertEqual([1880, 2024], figures["years"])
        self.assertEqual(listed_names(), figures["entries"])
        self.assertEqual(["Joshua", 57, 42198, 5244], figures["joshua"])
        self.assertEqual([25, 5955], figures["emily"])
        self.assertEqual([None, None], figures["unknown"])
        self.assertTrue(figures["once"])
        self.assertGreater(figures["packed"], 100000)  # gzipped, base64: not the raw file
        self.assertIn("not a popularity table", figures["refusal"])


class TopRunTest(unittest.TestCase):
    def test_a_run_set_to_the_first_two_names_lists_those_alone(self):
        with Page() as page:
            page.keys(*ANSWERS, "s", Keys.ENTER)
            page.wait_for(lambda: "Press ESC" in page.screen_text(), "the first page")
            page.keys(Keys.ESCAPE)
            page.wait_for_run_end()
            page.js("zobiraRuns.setTop(2)")
            page.driver.find_element(By.ID, "new-run").click()
            page.keys(*ANSWERS, "s", Keys.ENTER)
            page.wait_for(lambda: "Press any key" in page.screen_text(), "the end prompt")
            self.assertEqual("Joshua Andrew SMITH".ljust(39) + "Joshua Anthony SMITH",
                             page.row(1).rstrip())
            self.assertEqual("James Andrew SMITH".ljust(39) + "James Anthony SMITH",
                             page.row(2).rstrip())
            self.assertEqual("Press any key to continue...", page.row(3).rstrip())


if __name__ == "__main__":
    unittest.main()
