import assert from 'node:assert/strict';
import { test } from 'node:test';

import { nextFocus, outside } from './modal.js';

test('Tab goes round the dialog\'s controls and comes in from outside', () => {
  const [say, close, chart] = ['say', 'close', 'chart'];
  const order = [chart, say, close];
  const cases = [
    // [from, Shift, where the page takes the focus (null: the browser's own Tab)]
    [close, false, chart], [chart, true, close], [chart, false, null], [say, true, null],
    ['the body', false, chart], ['the body', true, close],
  ];
  for (const [from, back, to] of cases) assert.equal(nextFocus(order, from, back), to, `${from} ${back}`);
  assert.equal(nextFocus([say], say, false), say, 'one control: it keeps the focus');
  assert.equal(nextFocus([], 'the body', false), null);
});

test('a tap outside the dialog\'s box is on its backdrop', () => {
  const box = { left: 16, top: 100, right: 344, bottom: 540 };
  const cases = [[5, 300, true], [16, 100, false], [200, 300, false], [344, 540, false], [200, 600, true], [350, 90, true]];
  for (const [x, y, yes] of cases) assert.equal(outside(box, x, y), yes, `${x},${y}`);
});
