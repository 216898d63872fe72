import assert from 'node:assert/strict';
import { test } from 'node:test';

import { grouped } from './number_text.js';

test('numbers are grouped as toLocaleString writes them in English', () => {
  for (const n of [0, 7, 999, 1000, 15755, 100000, 1234567, 999999999, 2 ** 53 - 1]) {
    assert.equal(grouped(n), n.toLocaleString('en-US'), String(n));
  }
});
