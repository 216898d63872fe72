"""The popularity table the page carries and the program's runs of the most
popular names: the page holds the shipped table, gzipped, which the browser
inflates to the very bytes of data/popularity.dat; and the program, asked by
the page for a run of each list's first N names, lists those alone."""

import base64
import gzip
import unittest

from selenium.webdriver.common.keys import Keys

from page import SOURCE, Page
from test_page import ANSWERS

# The page's table inflated as popularity.js inflates it, given back in
# base64: the browser's own DecompressionStream on the bytes of the element.
INFLATE = r"""
const done = arguments[arguments.length - 1];
const text = document.getElementById('popularity-table').textContent.trim();
const packed = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
const stream = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
new Response(stream).arrayBuffer().then((buffer) => {
  const bytes = new Uint8Array(buffer);
  let binary = '';
  for (let i = 0; i < bytes.length; i += 8192) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 8192));
  }
  done({ packed: text, inflated: btoa(binary) });
}, (error) => done({ error: String(error) }));
"""

# Runs in the page before its scripts: every zobira_run the page asks for
# is noted, and made with each list cut to its first two names.
TOP_TWO = r"""
(() => {
  window.__runs = [];
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (m) => {
      if (m === module) return;  // the program's script sets it again
      module = m;
      const initialized = m.onRuntimeInitialized;
      m.onRuntimeInitialized = () => {
        const ccall = m.ccall;
        m.ccall = (name, returns, types, args, options) => {
          if (name !== 'zobira_run') return ccall(name, returns, types, args, options);
          window.__runs.push([...args]);
          return ccall(name, returns, types, [args[0], 2], options);
        };
        initialized();
      };
    },
  });
})();
"""


class PopularityTableTest(unittest.TestCase):
    def test_the_page_carries_the_shipped_table_and_the_browser_inflates_it(self):
        shipped = (SOURCE / "data" / "popularity.dat").read_bytes()
        with Page() as page:
            got = page.js_async(INFLATE)
        self.assertNotIn("error", got)
        self.assertEqual(shipped, gzip.decompress(base64.b64decode(got["packed"])))
        self.assertEqual(shipped, base64.b64decode(got["inflated"]))
        self.assertLess(len(got["packed"]), 0.9 * len(shipped))  # gzipped, not the file


class TopRunTest(unittest.TestCase):
    def test_a_run_of_the_first_two_names_of_each_list_lists_those_alone(self):
        with Page(probe=TOP_TWO) as page:
            page.keys(*ANSWERS, "s", Keys.ENTER)
            page.wait_for(lambda: "Press any key" in page.screen_text(), "the end prompt")
            self.assertEqual("Joshua Andrew SMITH".ljust(39) + "Joshua Anthony SMITH",
                             page.row(1).rstrip())
            self.assertEqual("James Andrew SMITH".ljust(39) + "James Anthony SMITH",
                             page.row(2).rstrip())
            self.assertEqual("Press any key to continue...", page.row(3).rstrip())
            # The page itself asks for whole lists until it is set otherwise.
            self.assertEqual([["/lists", 0]], page.js("return window.__runs"))


if __name__ == "__main__":
    unittest.main()
