import assert from 'node:assert/strict';
import { test } from 'node:test';

import { factsOf, initialsText, localVoice, spokenName } from './name_card.js';
import { createWordCheck } from './name_facts.js';

// A table of three years, 2022 to 2024, as the popularity module gives it.
const TABLE = {
  firstYear: 2022,
  lastYear: 2024,
  entries: {
    'M jordan': { name: 'Jordan', sex: 'M', rank: 90, births: Int32Array.from([300, 200, 100]) },
    'F jordan': { name: 'Jordan', sex: 'F', rank: 0, births: Int32Array.from([0, 0, 0]) },
    'M joshua': { name: 'Joshua', sex: 'M', rank: 57, births: Int32Array.from([10, 40, 20]) },
  },
  find(name, sex) { return this.entries[`${sex} ${name.toLowerCase()}`] || null; },
};

test('a card has the facts of each sex the table holds the name in, its own sex first', () => {
  const girls = factsOf(TABLE, 'JORDAN', 'F');
  assert.deepEqual(girls.map((f) => [f.sex, f.label, f.rank]), [['F', 'Girls', 0], ['M', 'Boys', 90]]);
  assert.equal(girls[0].peak, null, 'no births in any year');
  assert.deepEqual(girls[1].peak, { year: 2022, births: 300 });
  assert.equal(girls[1].trend.way, 'fell');
  assert.deepEqual(factsOf(TABLE, 'joshua', 'M').map((f) => [f.sex, f.peak.year, f.trend.way]), [['M', 2023, 'rose']]);
  assert.deepEqual(factsOf(TABLE, 'Zzyzx', 'M'), []);
});

test('the whole name, said and with its initials', () => {
  const words = createWordCheck('jam ox');
  const jam = { first: 'Jacob', middle: 'Andrew', lastname: 'MILLER' };
  assert.equal(spokenName(jam), 'Jacob Andrew Miller');
  assert.equal(initialsText(jam, words), 'Jacob Andrew Miller: the initials J.\u2009A.\u2009M. spell the word \u201cjam\u201d.');
  const none = { first: 'Joshua', middle: '', lastname: 'SMITH' };
  assert.equal(spokenName(none), 'Joshua Smith');
  assert.equal(initialsText(none, words), 'Joshua Smith: the initials J.\u2009S.');
});

test('a name is said only by a voice of this device, in American English where there is one', () => {
  const voice = (name, lang, localService) => ({ name, lang, localService });
  const cases = [
    [[], null],
    [[voice('far', 'en-US', false)], null],
    [[voice('far', 'en-US', false), voice('here', 'de-DE', true)], 'here'],
    [[voice('de', 'de-DE', true), voice('gb', 'en-GB', true), voice('us', 'en_US', true)], 'us'],
    [[voice('de', 'de-DE', true), voice('gb', 'en-GB', true), voice('far', 'en-US', false)], 'gb'],
  ];
  for (const [voices, want] of cases) {
    const got = localVoice(voices);
    assert.equal(got && got.name, want, JSON.stringify(voices));
  }
});
