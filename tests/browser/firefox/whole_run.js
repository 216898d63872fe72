// The browser edition in real headless Firefox ESR, driven through WebDriver
// BiDi by puppeteer-core: a whole run typed as key events shows, screen for
// screen, what the program shows on the scripted terminal for the same keys
// (the same test as the whole run in Chromium, in real time here: Firefox
// has no virtual clock).
//
//   node whole_run.js    with ZOBIRA_PAGE, ZOBIRA_SCREEN_ROWS and
//                        ZOBIRA_NODE_MODULES (the folder that holds
//                        puppeteer-core) set, as ctest sets them.
//
// Firefox gets a profile, home and temporary folder in a temporary folder of
// its own, removed at the end.

'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {pathToFileURL} = require('node:url');

const SOURCE = path.resolve(__dirname, '..', '..', '..');
const PAGE = path.resolve(process.env.ZOBIRA_PAGE || path.join(SOURCE, 'build/web/zobira.html'));
const SCREEN_ROWS = process.env.ZOBIRA_SCREEN_ROWS || path.join(SOURCE, 'build/tools/screen_rows');
const MODULES = process.env.ZOBIRA_NODE_MODULES || path.join(SOURCE, 'build/firefox/node_modules');
const FIREFOX = '/usr/bin/firefox-esr';
// The run lasts some 17 s of real pauses; a busy machine may take far longer.
const TIMEOUT_MS = 1000 * Number(process.env.ZOBIRA_BROWSER_TIMEOUT || 120);
const RECORDER = fs.readFileSync(path.join(__dirname, '..', 'recorder.js'), 'utf8');

// A refused first initial, a start-over, two pages, ESC: as puppeteer names
// the keys (one character is typed, a name is pressed) and as screen_rows
// takes them.
const ANSWERS = ['j', 'Enter', 'a', 'Enter', 'smith', 'Enter', 'm', 'Enter', 'y', 'Enter'];
const KEYS = ['1', 'Enter', ...ANSWERS.slice(0, -2), 'n', 'Enter', ...ANSWERS, 's', 'Enter',
              'x', 'Escape'];
const SCRIPT_NAMES = {Enter: '<Enter>', Escape: '<Esc>'};

function expectedRun(keys) {
  const script = keys.map((key) => SCRIPT_NAMES[key] || key);
  const output = execFileSync(SCREEN_ROWS, [path.join(SOURCE, 'data'), ...script],
                              {encoding: 'utf8', maxBuffer: 1 << 28});
  return JSON.parse(output);
}

// The frames without repeats of the one before: what a person sees.
function distinct(frames) {
  const out = [];
  const view = (frame) => JSON.stringify([frame.rows, frame.attrs, frame.cursor]);
  for (const frame of frames) {
    if (out.length === 0 || view(out[out.length - 1]) !== view(frame)) out.push(frame);
  }
  return out;
}

// '#AA5500' as the 'rgb(170, 85, 0)' of a computed style.
function rgb(colour) {
  return `rgb(${[1, 3, 5].map((i) => parseInt(colour.slice(i, i + 2), 16)).join(', ')})`;
}

// Text in its foreground colour; the canvas under it in the background
// colour, and full blocks in the foreground colour.
function assertColours(frame, palette, number) {
  frame.colours.forEach((runs, y) => {
    let x = 0;
    for (const [length, shape, colour] of runs) {
      const fg = parseInt(frame.attrs[y].slice(2 * x, 2 * x + 2), 16) & 15;
      const want = shape ? 'rgba(0, 0, 0, 0)' : rgb(palette[fg]);
      assert.equal(colour, want, `screen ${number}, row ${y + 1}, column ${x + 1}`);
      x += length;
    }
  });
  frame.paint.forEach((paint, cell) => {
    const y = Math.floor(cell / 80);
    const x = cell % 80;
    const attr = parseInt(frame.attrs[y].slice(2 * x, 2 * x + 2), 16);
    const block = [...frame.rows[y]][x] === '\u2588';
    const colour = block ? palette[attr & 15] : palette[(attr >> 4) & 7];
    assert.equal(`rgb(${paint.join(', ')})`, rgb(colour),
                 `the paint of screen ${number}, row ${y + 1}, column ${x + 1}`);
  });
}

function assertSameScreens(pageFrames, expected) {
  const seen = distinct(pageFrames);
  const wanted = distinct(expected.frames);
  for (let number = 0; number < Math.min(seen.length, wanted.length); ++number) {
    assert.deepEqual(seen[number].rows, wanted[number].rows, `the text of screen ${number}`);
    assert.deepEqual(seen[number].attrs, wanted[number].attrs,
                     `the attributes of screen ${number}`);
    assert.deepEqual(seen[number].cursor, wanted[number].cursor,
                     `the cursor on screen ${number}`);
    assertColours(seen[number], expected.palette, number);
  }
  assert.equal(seen.length, wanted.length, 'the number of screens');
}

// Where Firefox keeps its every file: its home, configuration, cache and
// data folders and its temporary files, all in `folder`.
function privateEnvironment(folder) {
  const env = {...process.env};
  for (const [name, sub] of [['HOME', 'home'], ['XDG_CONFIG_HOME', 'home/.config'],
                             ['XDG_CACHE_HOME', 'home/.cache'],
                             ['XDG_DATA_HOME', 'home/.local/share'], ['TMPDIR', 'tmp']]) {
    env[name] = path.join(folder, sub);
    fs.mkdirSync(env[name], {recursive: true});
  }
  return env;
}

async function main() {
  assert.ok(fs.existsSync(PAGE), `no page at ${PAGE}: build it first`);
  const expected = expectedRun(KEYS);
  assert.ok(expected.complete, 'screen_rows ran the script to its end');

  const puppeteer = require(path.join(MODULES, 'puppeteer-core'));
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zobira-firefox-'));
  let browser;
  try {
    browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: FIREFOX,
      headless: true,
      userDataDir: path.join(folder, 'profile'),
      env: privateEnvironment(folder),
      args: ['--width=1100', '--height=900'],
      protocolTimeout: TIMEOUT_MS,
    });
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(RECORDER);
    await page.goto(pathToFileURL(PAGE).href);
    for (const key of KEYS) {
      if (key in SCRIPT_NAMES) {
        await page.keyboard.press(key);
      } else {
        await page.keyboard.type(key);
      }
    }
    await page.waitForFunction(() => document.body.dataset.run === 'ended',
                               {timeout: TIMEOUT_MS, polling: 100});
    assertSameScreens(await page.evaluate(() => window.__frames), expected);
    const hidden = await page.evaluate(() => [document.getElementById('new-run').hidden,
                                              document.getElementById('print-view').hidden]);
    assert.deepEqual(hidden, [false, true], 'New run shown, no printed sheets');
  } finally {
    if (browser) await browser.close();
    fs.rmSync(folder, {recursive: true, force: true});
  }
  console.log(`Firefox showed the program's ${distinct(expected.frames).length} screens.`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
