import assert from 'node:assert/strict';
import { test } from 'node:test';

import { FindAhead, PAGE_MS } from './find_ahead.js';

// A listing of pages of items, its keys counted, on a clock of its own.
function harness() {
  const h = { keys: 0, outcomes: [], timers: [], now: 0 };
  h.finder = new FindAhead({
    turnPage: () => { ++h.keys; },
    schedule: (f, ms) => h.timers.push([h.now + ms, f]),
    done: (outcome) => h.outcomes.push(outcome),
  });
  h.advance = (ms) => {
    h.now += ms;
    const due = h.timers.filter(([at]) => at <= h.now);
    h.timers = h.timers.filter(([at]) => at > h.now);
    for (const [, f] of due) f();
  };
  return h;
}

const page = (...names) => names.map((name) => {
  const [first, middle] = name.split(' ');
  return { first, middle, text: `${name} SMITH` };
});

test('turns page after page, each shown a moment, until one holds the name', () => {
  const h = harness();
  assert.ok(h.finder.start('james a', true));
  assert.equal(h.keys, 0, 'the page shown stands a moment first');
  h.advance(PAGE_MS);
  assert.equal(h.keys, 1);
  h.finder.pageShown(page('Joshua Adam', 'Joshua James'));
  h.advance(PAGE_MS - 1);
  assert.equal(h.keys, 1);
  h.advance(1);
  assert.equal(h.keys, 2);
  h.finder.pageShown(page('Jacob Adam', 'James Alan', 'Joshua Ames', 'James Alex'));
  h.advance(10 * PAGE_MS);
  assert.equal(h.keys, 2, 'no key once found');
  assert.deepEqual(h.outcomes, [{ found: page('James Alan')[0], all: page('James Alan', 'James Alex') }]);
  assert.ok(!h.finder.active);
});

test('the end of the listing, a stop and an empty search', () => {
  const h = harness();
  assert.ok(!h.finder.start('   ', true), 'nothing to look for');
  // Started while the program is busy: the first key waits for a page.
  h.finder.start('xavier', false);
  h.advance(PAGE_MS);
  assert.equal(h.keys, 0);
  h.finder.pageShown(page('Joshua Adam'));
  h.advance(PAGE_MS);
  h.finder.listingEnded();
  assert.deepEqual(h.outcomes, [{ ended: true }]);
  // Stopped between two pages: the key already scheduled is not given.
  h.finder.start('xavier', true);
  h.finder.stop();
  h.advance(PAGE_MS);
  assert.equal(h.keys, 1);
  assert.deepEqual(h.outcomes.at(-1), { stopped: true });
  // A new search after a stop does not take the old one's key.
  h.finder.start('xavier', true);
  h.finder.stop();
  h.finder.start('yusuf', true);
  h.advance(PAGE_MS);
  assert.equal(h.keys, 2);
  h.finder.listingEnded();
  h.finder.listingEnded();
  assert.equal(h.outcomes.length, 4, 'told once');
});
