import assert from 'node:assert/strict';
import { test } from 'node:test';

import { moveKey, rowsInView, scrollFor } from './listbox.js';

test('the keys that move the focus in a list, and where they stop', () => {
  // [key, from, count, rows in view, to]
  const cases = [
    ['ArrowDown', 0, 10, 5, 1], ['ArrowDown', 9, 10, 5, 9], ['ArrowUp', 3, 10, 5, 2],
    ['ArrowUp', 0, 10, 5, 0], ['Home', 7, 10, 5, 0], ['End', 2, 10, 5, 9],
    // A page keeps one row of the last in view.
    ['PageDown', 0, 10, 5, 4], ['PageDown', 8, 10, 5, 9], ['PageUp', 9, 10, 5, 5],
    ['PageUp', 2, 10, 5, 0], ['PageDown', 0, 10, 1, 1],
    ['ArrowDown', 0, 1, 5, 0], ['End', 0, 1_000_000, 20, 999_999],
    ['a', 0, 10, 5, null], ['Tab', 0, 10, 5, null], ['Enter', 0, 10, 5, null],
  ];
  for (const [key, from, count, rows, to] of cases) {
    assert.equal(moveKey(key, from, count, rows), to, `${key} from ${from} of ${count}`);
  }
});

test('only the rows in view are drawn, a few to spare, however long the list', () => {
  // [top, height, row height, count, [first, end)]
  const cases = [
    [0, 320, 32, 1_000_000, [0, 14]],
    [32_000_000 - 320, 320, 32, 1_000_000, [999_986, 1_000_000]],
    [3200, 320, 32, 1_000_000, [96, 114]],
    [0, 320, 32, 3, [0, 3]],
    [0, 320, 32, 0, [0, 0]],
    [100, 0, 32, 50, [0, 8]],
  ];
  for (const [top, height, row, count, wanted] of cases) {
    assert.deepEqual(rowsInView(top, height, row, count), wanted, `${top} of ${count}`);
  }
  // A row brought into view moves the view as little as it can.
  assert.equal(scrollFor(5, 0, 320, 32), 0, 'in view already');
  assert.equal(scrollFor(20, 0, 320, 32), 21 * 32 - 320, 'below: at the bottom');
  assert.equal(scrollFor(2, 640, 320, 32), 64, 'above: at the top');
});
