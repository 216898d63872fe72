import { test } from 'node:test';
import assert from 'node:assert/strict';

import { Announcer, LISTED_BY_TOUCH, LISTED_HINT, LiveAnnouncer, jobTold, pageSummary, words } from './announcer.js';
import { TAB_TOLD } from './keys.js';
import { RunModel } from './run_model.js';

// A screen of 25 rows with `lines` ({row: text}) on it.
function screen(lines) {
  const rows = new Array(25).fill(' '.repeat(80));
  for (const [row, text] of Object.entries(lines)) rows[row - 1] = text.padEnd(80);
  return rows;
}

// The announcer told each screen as the page tells it: the model shown the
// screen, waiting for a key, its question and last key handed on.
function announcing(options) {
  const a = new Announcer(options);
  const model = new RunModel();
  const atKey = (rows, cursor, { lastKey = 0, listing = null } = {}) => {
    model.lastKey = lastKey;
    model.show(rows.join('\n'), new Uint8Array(2000), ...cursor);
    model.keyWait();
    return a.atKey(rows, cursor, { question: model.question, lastKey, listing });
  };
  return { a, atKey };
}

const FIRST = "Enter an initial for your child's first name: ";
const MIDDLE = "Enter an initial for your child's middle name (or space for none): ";

test('a dialog: the introduction with the first question, a refused answer, typing, the next question', () => {
  const { atKey } = announcing();
  const steps = [
    // [lines, cursor, last key, words or null]
    [{ 1: '   Congratulations on your new addition.', 15: FIRST }, [47, 15], 0,
      "Congratulations on your new addition. Enter an initial for your child's first name:"],
    [{ 1: '   Congratulations on your new addition.', 15: `${FIRST}1` }, [48, 15], 49, null],
    [{ 1: '   Congratulations on your new addition.', 15: FIRST }, [47, 15], 13,
      "Not taken. Enter an initial for your child's first name:"],
    [{ 1: '   Congratulations on your new addition.', 15: `${FIRST}j` }, [48, 15], 106, null],
    [{ 1: '   Congratulations on your new addition.', 15: `${FIRST}j`, 16: MIDDLE }, [68, 16], 13,
      "Enter an initial for your child's middle name (or space for none):"],
  ];
  for (const [lines, cursor, lastKey, said] of steps) {
    assert.equal(atKey(screen(lines), cursor, { lastKey }), said, JSON.stringify(lines));
  }
});

test('the summary comes with the question after it', () => {
  const { atKey } = announcing();
  atKey(screen({ 19: 'Male or Female? ' }), [17, 19]);
  const said = atKey(screen({ 19: 'Male or Female? m', 20: 'You have chosen J SMITH.',
                                21: 'Is this what you had in mind (Yes/No)? ' }), [40, 21],
                       { lastKey: 13 });
  assert.equal(said, 'You have chosen J SMITH. Is this what you had in mind (Yes/No)?');
});

// Combinations as the listing tells them, from "First Middle" texts.
const told = (...names) => names.map((name) => {
  const [first, middle = ''] = name.split(' ');
  return { first, middle, text: `${name} SMITH` };
});

test('a listing page said as a glance gives it: its first and middle names, how many', () => {
  const cases = [
    [told('Joshua Andrew', 'Joshua Anthony', 'Joshua Axel'), 'Joshua with Andrew to Axel'],
    [told('Joshua Andrew'), 'Joshua with Andrew'],
    [told('Joshua Axel', 'Josiah Aaron', 'Josiah Abel'), 'Joshua with Axel and Josiah with Aaron to Abel'],
    [told('Jo Al', 'Jo Bo', 'Ty Al', 'Ty Bo', 'Zed Al', 'Zed Bo'), 'Jo Al to Zed Bo, 3 first names'],
    // No middle names: the first names alone.
    [told('Jace', 'Jack'), 'Jace and Jack'],
    [told('Jace', 'Jack', 'Jade'), 'Jace to Jade, 3 first names'],
  ];
  for (const [combinations, summary] of cases) assert.equal(pageSummary(combinations), summary, summary);
});

test('listing pages numbered as the listing numbers them; where to hear them said once', () => {
  const { a, atKey } = announcing();
  a.listingBegins();
  const page = (row = 'the combinations') => screen({ 1: row, 24: 'Press ESC to exit or any key to continue...' });
  const prompt = 'Press ESC to exit or any key to continue...';
  const first = told('Ann Bo', 'Ann Cy', 'Ann Di');
  assert.equal(atKey(page(), [44, 24], { listing: { page: 1, combinations: first } }),
               `Page 1: Ann with Bo to Di, 3 combinations; ${LISTED_HINT}. ${prompt}`);
  // The same prompt again is a new page.
  assert.equal(atKey(page('the next'), [44, 24], { listing: { page: 2, combinations: told('Bea Bo') }, lastKey: 32 }),
               `Page 2: Bea with Bo, 1 combination. ${prompt}`);
  // A page with nothing on it (the end prompt alone): the prompt alone.
  assert.equal(atKey(screen({ 2: 'Press any key to continue...' }), [29, 2],
                     { listing: { page: 3, combinations: [] }, lastKey: 32 }),
               'Press any key to continue...');
  a.listingBegins();
  assert.ok(atKey(page(), [44, 24], { listing: { page: 1, combinations: first } }).includes(LISTED_HINT),
            'told again in the next listing');
  // A phone is told where they are without a key it lacks.
  const phone = announcing({ keyboard: false });
  phone.a.listingBegins();
  assert.equal(phone.atKey(page(), [44, 24], { listing: { page: 1, combinations: first } }),
               `Page 1: Ann with Bo to Di, 3 combinations; ${LISTED_BY_TOUCH}. ${prompt}`);
});

test('the closing says what was not said before; pictures say nothing', () => {
  const { a, atKey } = announcing();
  atKey(screen({ 24: 'Press any key to continue...' }), [29, 24]);
  assert.equal(a.atEnd(screen({ 1: 'I sure hope this helps.', 3: '  \u2554\u2550\u2550\u2557  Good luck!' })),
               'I sure hope this helps. Good luck!');
  assert.equal(words('\u2588\u2588 Mazel-Tov!  \u2502\u2588'), 'Mazel-Tov!');
});

test('a run that made a print job ends with where its sheets are', () => {
  assert.equal(jobTold({ text: '', title: '', sheets: 306 }), 'The print-out: 306 sheets, below the screen.');
  assert.equal(jobTold({ tooLarge: 256e6 }), '');
  assert.equal(jobTold(null), '');
});

test('the first question of the page says how Tab works here, once, where there may be a keyboard', () => {
  const model = new RunModel();
  const said = [];
  const onPhone = [];
  const finder = { quiet: false };
  new LiveAnnouncer((text) => said.push(text), finder).activate(model);
  new LiveAnnouncer((text) => onPhone.push(text), finder, { keyboard: false }).activate(model);
  const ask = (field, lines, cursor) => {
    model.questionAsked({ field, offered: '' });
    model.show(screen(lines).join('\n'), new Uint8Array(2000), ...cursor);
    model.keyWait();
  };
  model.runBegins();
  ask('firstinitial', { 15: FIRST }, [47, 15]);
  ask('middleinitial', { 15: `${FIRST}j`, 16: MIDDLE }, [68, 16]);
  ask('firstinitial', { 15: FIRST, 16: MIDDLE }, [47, 15]);  // asked again after a No
  model.runEnds(0);
  model.runBegins();
  ask('firstinitial', { 1: 'Another run', 15: FIRST }, [47, 15]);
  assert.deepEqual(said.map((text) => text.endsWith(TAB_TOLD)), [true, false, false, false]);
  assert.equal(said[0], `${FIRST.trim()} ${TAB_TOLD}`);
  assert.deepEqual(onPhone.map((text) => text.endsWith(TAB_TOLD)), [false, false, false, false], 'a phone has no Tab');
});
