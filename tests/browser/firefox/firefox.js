// What the browser edition's tests in real headless Firefox ESR share:
// Firefox driven through WebDriver BiDi by puppeteer-core, with a profile,
// home and temporary folder in a temporary folder of its own, removed at
// the end; the page opened from disk with the recorder of screens
// installed; the program's screens from screen_rows for the same keys.
//
// Each test is run with node as ctest runs it, with ZOBIRA_PAGE,
// ZOBIRA_SCREEN_ROWS and ZOBIRA_NODE_MODULES (the folder that holds
// puppeteer-core) set.

'use strict';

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
// A whole run lasts some 17 s of real pauses; a busy machine may take far longer.
const TIMEOUT_MS = 1000 * Number(process.env.ZOBIRA_BROWSER_TIMEOUT || 120);
const RECORDER = fs.readFileSync(path.join(__dirname, '..', 'recorder.js'), 'utf8');

// The answers of a run of J A SMITH, boys, as puppeteer names the keys (one
// character is typed, a name is pressed) and as screen_rows takes them.
const ANSWERS = ['j', 'Enter', 'a', 'Enter', 'smith', 'Enter', 'm', 'Enter', 'y', 'Enter'];
const SCRIPT_NAMES = {Enter: '<Enter>', Escape: '<Esc>'};

function expectedRun(keys) {
  const script = keys.map((key) => SCRIPT_NAMES[key] || key);
  const output = execFileSync(SCREEN_ROWS, [path.join(SOURCE, 'data'), ...script],
                              {encoding: 'utf8', maxBuffer: 1 << 28});
  return JSON.parse(output);
}

// Types `keys` on `page`: a key's name is pressed, anything else typed.
async function typeKeys(page, keys) {
  for (const key of keys) {
    if (key in SCRIPT_NAMES) {
      await page.keyboard.press(key);
    } else {
      await page.keyboard.type(key);
    }
  }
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

// Runs `test(browser, openPage)` in a Firefox of its own; openPage() opens
// the page in a new tab (sharing the page's storage with the others).
// Ends the process with status 1 and the error when the test fails.
function withFirefox(test) {
  const run = async () => {
    if (!fs.existsSync(PAGE)) throw new Error(`no page at ${PAGE}: build it first`);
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
      const openPage = async () => {
        const page = await browser.newPage();
        await page.evaluateOnNewDocument(RECORDER);
        await page.goto(pathToFileURL(PAGE).href);
        return page;
      };
      await test(browser, openPage);
    } finally {
      if (browser) await browser.close();
      fs.rmSync(folder, {recursive: true, force: true});
    }
  };
  run().catch((error) => {
    console.error(error);
    process.exit(1);
  });
}

// Waits until `condition` (a function run in `page`) holds.
function waitFor(page, condition, ...args) {
  return page.waitForFunction(condition, {timeout: TIMEOUT_MS, polling: 100}, ...args);
}

module.exports = {ANSWERS, SCRIPT_NAMES, expectedRun, typeKeys, waitFor, withFirefox};
