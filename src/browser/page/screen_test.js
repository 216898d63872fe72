import assert from 'node:assert/strict';
import { test } from 'node:test';

import { drawnAsShape } from './cell_shapes.js';
import { COLUMNS, ROWS } from './program_interface.js';
import { ANSWERS_BESIDE_PX, answersFitBeside, changedRows, decodeAttr, rowRuns, wholePixels } from './screen.js';

test('an attribute byte gives its foreground, background and blink', () => {
  const cases = [
    [0x17, { foreground: 7, background: 1, blink: false }],   // light grey on blue
    [0x1e, { foreground: 14, background: 1, blink: false }],  // yellow on blue
    [0x8f, { foreground: 15, background: 0, blink: true }],
    [0xf0, { foreground: 0, background: 7, blink: true }],    // bit 7 is blink, not a bright background
  ];
  for (const [attr, want] of cases) assert.deepEqual(decodeAttr(attr), want, attr.toString(16));
});

test('line, block and shade glyphs are shapes; letters and spaces are text', () => {
  for (const ch of ['│', '╬', '┌', '█', '▀', '░', '▓']) assert.ok(drawnAsShape(ch), ch);
  for (const ch of ['A', ' ', '·', '■', 'é']) assert.ok(!drawnAsShape(ch), ch);
});

// A screen of blanks in `attr`, with `row` (padded) as row `y`.
function screenWith(y, row, attrs) {
  const glyphs = [...row.padEnd(COLUMNS)];
  const all = new Uint8Array(COLUMNS * ROWS).fill(0x17);
  attrs.forEach(([from, to, attr]) => all.fill(attr, y * COLUMNS + from, y * COLUMNS + to));
  return { glyphs, all };
}

test('a row is split into runs of one attribute, shapes apart from text', () => {
  const cases = [
    { what: 'one attribute', row: 'Joshua Aaron SMITH', attrs: [],
      runs: [['Joshua Aaron SMITH'.padEnd(COLUMNS), 0x17, 'f7']] },
    { what: 'a yellow prompt after grey text', row: 'ab', attrs: [[2, COLUMNS, 0x1e]],
      runs: [['ab', 0x17, 'f7'], [' '.repeat(COLUMNS - 2), 0x1e, 'f14']] },
    { what: 'a frame drawn as shapes around text', row: '║ Hi ║', attrs: [],
      runs: [['║', 0x17, 'f7 shape'], [' Hi ', 0x17, 'f7'], ['║', 0x17, 'f7 shape'],
             [' '.repeat(COLUMNS - 6), 0x17, 'f7']] },
    { what: 'blinking text', row: 'X', attrs: [[0, 1, 0x9c]],
      runs: [['X', 0x9c, 'f12 blink'], [' '.repeat(COLUMNS - 1), 0x17, 'f7']] },
  ];
  for (const c of cases) {
    const { glyphs, all } = screenWith(3, c.row, c.attrs);
    const runs = rowRuns(glyphs, all, 3).map((r) => [r.text, r.attr, r.className]);
    assert.deepEqual(runs, c.runs, c.what);
  }
});

test('only rows whose text or attributes changed are drawn again', () => {
  const text = Array.from({ length: ROWS }, () => ' '.repeat(COLUMNS));
  const attrs = new Uint8Array(COLUMNS * ROWS).fill(0x17);
  const rows = [...text];
  rows[2] = 'x'.padEnd(COLUMNS);
  const newAttrs = attrs.slice();
  newAttrs[24 * COLUMNS + 79] = 0x1e;  // the last cell of the last row
  assert.deepEqual(changedRows(text, attrs, rows, newAttrs), [2, 24]);
  assert.deepEqual(changedRows(text, attrs, text, attrs), []);
});

test('lengths are whole in CSS pixels and in device pixels', () => {
  const cases = [[10.2, 1, 11], [10, 1.5, 10], [10.5, 1.5, 12], [3, 1.25, 4], [0, 2, 0]];
  for (const [x, ratio, want] of cases) assert.equal(wholePixels(x, ratio), want, `${x} at ${ratio}`);
});

test("the answers stand at the screen's right only where that costs the screen no size", () => {
  const cases = [
    // [window, monitor width, widest the height allows, device pixels a CSS pixel, beside]
    ['1366 x 768: 800 wide either way', 1006, 856, 1, true],
    ['1280 x 720: 720 wide either way', 920, 794, 1, true],
    ['1100 x 757: no room beside', 725, 736, 1, false],
    ['1920 x 1080: the screen would lose 240 px', 1040, 1274, 1, false],
    ['room for the answers exactly', 800 + ANSWERS_BESIDE_PX, 805, 1, true],
    ['a pixel short of it, at twice the pixels', 799.5 + ANSWERS_BESIDE_PX, 805, 2, false],
  ];
  for (const [what, room, width, ratio, beside] of cases) {
    assert.equal(answersFitBeside(room, width, ratio), beside, what);
  }
});
