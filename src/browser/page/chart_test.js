import assert from 'node:assert/strict';
import { test } from 'node:test';

import { birthsLabel, chartFrame, scaleOf, yearTicks } from './chart.js';

test('the births axis runs from 0 in round steps to hold the most', () => {
  const cases = [
    [52334, { top: 60000, step: 20000 }], [42198, { top: 60000, step: 20000 }], [38000, { top: 40000, step: 10000 }],
    [9, { top: 10, step: 5 }], [4, { top: 4, step: 1 }], [1, { top: 1, step: 1 }],
    [0, { top: 4, step: 1 }], [100000, { top: 100000, step: 50000 }],
  ];
  for (const [most, scale] of cases) {
    const got = scaleOf(most);
    assert.deepEqual(got, scale, String(most));
    assert.ok(got.top >= most && got.top / got.step <= 5, String(most));
  }
  assert.deepEqual([0, 800, 1500, 20000, 52000].map(birthsLabel), ['0', '800', '1.5k', '20k', '52k']);
});

test('round years are labelled, as many as there is room for', () => {
  assert.deepEqual(yearTicks(1880, 2024, 8), [1880, 1900, 1920, 1940, 1960, 1980, 2000, 2020]);
  assert.deepEqual(yearTicks(1880, 2024, 4), [1880, 1920, 1960, 2000]);
  assert.deepEqual(yearTicks(1880, 2024, 3), [1900, 1950, 2000]);
  assert.deepEqual(yearTicks(1880, 2024, 15), [1880, 1890, 1900, 1910, 1920, 1930, 1940, 1950, 1960,
                                               1970, 1980, 1990, 2000, 2010, 2020]);
});

test('the frame maps years and births into the plot and back', () => {
  const frame = chartFrame(320, 200, 1880, 145, 52334);
  const { box } = frame;
  assert.equal(frame.x(0), box.left);
  assert.equal(frame.x(144), box.right);
  assert.equal(frame.y(0), box.bottom);
  assert.equal(frame.y(frame.scale.top), box.top);
  assert.ok(box.left > 0 && box.right < 320 && box.bottom < 200, 'room for the labels');
  for (const year of [1880, 1985, 2024]) assert.equal(frame.yearAt(frame.x(year - 1880)), year);
  assert.equal(frame.yearAt(-50), 1880);
  assert.equal(frame.yearAt(1000), 2024);
});
