// Fails when the page and the program no longer agree: each name and number
// of program_interface.js against the program's own in the C++ sources,
// every export the page calls against those web_main.cc has, the waits the
// page answers with promises against those the build lets wait, and the
// page's modules against modules.cmake, their one list. The build runs it
// before it bundles the page.
//
//   node check_interface.mjs

import { readFileSync, readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import * as page from './program_interface.js';

const here = dirname(fileURLToPath(import.meta.url));
const source = (path) => readFileSync(join(here, path), 'utf8');
const faults = [];

// The number `name` is given in a C++ source: "constexpr int kName = 80;"
// or "kName = 1," in an enum.
function cxxNumber(text, name, file) {
  const found = new RegExp(`\\b${name}\\s*=\\s*(-?\\d+)\\s*[;,]`).exec(text);
  if (!found) faults.push(`${file} gives no ${name}`);
  return found ? Number(found[1]) : NaN;
}

function same(what, pageValue, programValue) {
  const a = JSON.stringify(pageValue);
  const b = JSON.stringify(programValue);
  if (a !== b) faults.push(`${what}: the page has ${a}, the program ${b}`);
}

// Two lists of names that must hold the same names: what is in one alone.
function sameNames(what, [oneName, one], [otherName, other]) {
  const only = (a, b) => [...new Set(a)].filter((x) => !b.includes(x)).sort();
  const ones = only(one, other);
  const others = only(other, one);
  if (ones.length) faults.push(`${what}: only ${oneName} has ${ones.join(', ')}`);
  if (others.length) faults.push(`${what}: only ${otherName} has ${others.join(', ')}`);
}

const matches = (text, pattern) => [...text.matchAll(pattern)].map((m) => m[1]);

function checkNumbers() {
  const screen = source('../../console/screen.h');
  same('the screen\'s columns', page.COLUMNS, cxxNumber(screen, 'kColumns', 'screen.h'));
  same('the screen\'s rows', page.ROWS, cxxNumber(screen, 'kRows', 'screen.h'));
  same('a combination\'s column', page.COLUMN, cxxNumber(source('../../phases/listing.cc'), 'kColumnWidth', 'listing.cc'));
  const keys = source('../key_events.h');
  const bits = { shift: 'kShift', ctrl: 'kCtrl', alt: 'kAlt', meta: 'kMeta', altGraph: 'kAltGraph' };
  same('the modifier bits', page.MODIFIER_BITS,
       Object.fromEntries(Object.entries(bits).map(([key, name]) => [key, cxxNumber(keys, name, 'key_events.h')])));
  const main = source('../web_main.cc');
  same('a key that is the browser\'s', page.FOR_BROWSER, cxxNumber(main, 'kForBrowser', 'web_main.cc'));
  same('a key taken but no key', page.NO_KEY, cxxNumber(main, 'kDropped', 'web_main.cc'));
  same('the bytes of a key\'s value and code', page.KEY_TEXT, cxxNumber(main, 'kKeyTextBytes', 'web_main.cc'));
}

function checkCalls() {
  const terminal = source('../browser_terminal.cc');
  sameNames('the page calls', ['program_interface.js', page.PAGE_CALLS],
            ['browser_terminal.cc', matches(terminal, /Module\.page\.(\w+)\(/g)]);
  const waits = /-sASYNCIFY_IMPORTS=\[([^\]]*)\]/.exec(source('../CMakeLists.txt'));
  sameNames('the waits', ['browser_terminal.cc', matches(terminal, /EM_ASYNC_JS\(\w+,\s*(\w+)/g)],
            ['the build\'s ASYNCIFY_IMPORTS', waits ? waits[1].split(',').map((w) => w.trim()) : []]);
  const exported = new Set(matches(source('../web_main.cc'), /EMSCRIPTEN_KEEPALIVE[^(]*\b(zobira_\w+)\(/g));
  for (const file of pageModules()) {
    const text = source(file);
    for (const name of [...matches(text, /\b_(zobira_\w+)/g), ...matches(text, /'(zobira_\w+)'/g)]) {
      if (!exported.has(name)) faults.push(`${file} calls ${name}, which web_main.cc does not export`);
    }
  }
}

function pageModules() {
  return readdirSync(here).filter((f) => f.endsWith('.js') && !f.endsWith('_test.js'));
}

// Every module main.js imports, and the modules those import.
function imported(from = 'main.js', seen = new Set()) {
  seen.add(from);
  for (const name of matches(source(from), /^import .* from '\.\/([\w.]+)';$/gm)) {
    if (!seen.has(name)) imported(name, seen);
  }
  return seen;
}

function checkModules() {
  const listed = (name) => {
    const list = new RegExp(`set\\(${name}([^)]*)\\)`).exec(source('modules.cmake'));
    return list ? list[1].split(/\s+/).filter(Boolean) : [];
  };
  sameNames('the page\'s modules', ['modules.cmake', listed('ZOBIRA_PAGE_MODULES')],
            ['what main.js imports', [...imported()]]);
  sameNames('the page\'s tests', ['modules.cmake', listed('ZOBIRA_PAGE_TESTS')],
            ['the folder', readdirSync(here).filter((f) => f.endsWith('_test.js'))]);
}

checkNumbers();
checkCalls();
checkModules();
if (faults.length) {
  console.error(`check_interface: the page and the program differ:\n  ${faults.join('\n  ')}`);
  process.exit(1);
}
console.log('check_interface: the page and the program agree on their names and numbers');
