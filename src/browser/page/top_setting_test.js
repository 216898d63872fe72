import assert from 'node:assert/strict';
import { test } from 'node:test';

import { MOST_TOP } from './runs.js';
import { topOf } from './top_setting.js';

test('the number of names is a whole number from 1, or empty for all', () => {
  const cases = [['', 0], ['  ', 0], ['20', 20], [' 1 ', 1], ['0', null], ['-3', null], ['2.5', null],
                 ['1e3', null], ['abc', null], ['123456', MOST_TOP]];
  for (const [value, top] of cases) assert.equal(topOf(value), top, JSON.stringify(value));
});
