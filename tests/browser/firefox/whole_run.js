// The browser edition in real headless Firefox ESR: a whole run typed as key
// events shows, screen for screen, what the program shows on the scripted
// terminal for the same keys (the same test as the whole run in Chromium,
// in real time here: Firefox has no virtual clock).
//
//   node whole_run.js    (firefox.js says what it needs)

'use strict';

const assert = require('node:assert/strict');

const {ANSWERS, expectedRun, typeKeys, waitFor, withFirefox} = require('./firefox.js');

// A refused first initial, a start-over, two pages, ESC.
const KEYS = ['1', 'Enter', ...ANSWERS.slice(0, -2), 'n', 'Enter', ...ANSWERS, 's', 'Enter',
              'x', 'Escape'];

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

withFirefox(async (browser, openPage) => {
  const expected = expectedRun(KEYS);
  assert.ok(expected.complete, 'screen_rows ran the script to its end');
  const page = await openPage();
  await typeKeys(page, KEYS);
  await waitFor(page, () => document.body.dataset.run === 'ended');
  assertSameScreens(await page.evaluate(() => window.__frames), expected);
  const hidden = await page.evaluate(() => [document.getElementById('new-run').hidden,
                                            document.getElementById('print-view').hidden]);
  assert.deepEqual(hidden, [false, true], 'New run shown, no printed sheets');
  console.log(`Firefox showed the program's ${distinct(expected.frames).length} screens.`);
});
