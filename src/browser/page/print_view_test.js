import assert from 'node:assert/strict';
import { test } from 'node:test';

import { pointerLabel } from './paper.js';
import { jobPages } from './run_model.js';
import { pageBounds, sheets, sheetsInView, tooLargeNote } from './print_view.js';

test('a print job is laid out as a printer does, one sheet per form feed', () => {
  const cases = [
    { what: 'the listing\'s two columns, double spaced',
      job: 'Adam Ben SMITH   Adam Bill SMITH\n\r\n\rAdam Bob SMITH\n\r\n\r\f',
      sheets: ['Adam Ben SMITH   Adam Bill SMITH\n\nAdam Bob SMITH\n\n'] },
    { what: 'a line feed keeps the column, a return goes back',
      job: 'abc\ndef\rX', sheets: ['abc\nX  def'] },
    { what: 'two sheets, the second after the form feed and its line feed',
      job: 'one\n\r\f\ntwo\n\r\f', sheets: ['one\n', '\ntwo\n'] },
    { what: 'a job of only a form feed is one empty sheet', job: '\f', sheets: [''] },
    { what: 'no form feed at the end: the last sheet is kept', job: 'a\fb', sheets: ['a', 'b'] },
    { what: 'an empty job', job: '', sheets: [''] },
    { what: 'a return at the start of a sheet', job: '\rab\n\rc', sheets: ['ab\nc'] },
    { what: 'a return after text, on a later line', job: 'ab\n\rcd\rX', sheets: ['ab\nXd'] },
    { what: 'line feeds keep the column until a return', job: 'ab\n\n\rc\nd',
      sheets: ['ab\n\nc\n d'] },
  ];
  for (const c of cases) {
    assert.deepEqual(sheets(c.job), c.sheets, c.what);
    // The view keeps a job as one text and where its pages begin and end.
    const [starts, ends] = pageBounds(c.job);
    assert.deepEqual(Array.from(starts, (start, n) => c.job.slice(start, ends[n])), jobPages(c.job), c.what);
  }
});

test('only the sheets in view are drawn, a row to spare on either side', () => {
  // [top, bottom, row height, per row, count, [first, end)]
  const cases = [
    [0, 900, 800, 2, 19_212, [0, 6]],
    [800 * 5000, 800 * 5000 + 900, 800, 2, 19_212, [9998, 10_006]],
    [800 * 9605, 800 * 9606 + 100, 800, 2, 19_212, [19_208, 19_212]],
    [-300, 600, 800, 3, 2, [0, 2]],
    [0, 900, 800, 1, 0, [0, 0]],
  ];
  for (const [top, bottom, height, columns, count, wanted] of cases) {
    assert.deepEqual(sheetsInView(top, bottom, height, columns, count), wanted, `${top} of ${count}`);
  }
});

test('the pointer to the sheets counts them', () => {
  assert.equal(pointerLabel(306), 'The print-out: 306 sheets \u2193');
  assert.equal(pointerLabel(1), 'The print-out: 1 sheet \u2193');
});

test('a job too large to keep is told with the limit and what to do', () => {
  for (const [before, when] of [[false, 'grew past 256 MB'], [true, 'would be over 256 MB']]) {
    const note = tooLargeNote(256e6, before);
    for (const words of [when, 'nothing to print or save', 'fewer names', 'most popular names',
                         'middle initial', 'terminal edition']) {
      assert.ok(note.includes(words), `${before}: ${words}`);
    }
  }
});
