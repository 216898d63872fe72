import assert from 'node:assert/strict';
import { test } from 'node:test';

import { createKeyQueue } from './keys.js';
import { PAGE_CALLS } from './program_interface.js';
import { RunModel, jobPageCount, jobPages, pageCalls } from './run_model.js';

const SMITH = { first: 'J', middle: 'A', lastname: 'SMITH', sex: 'M', dest: 'S' };

// A screen of 25 rows with `lines` ({row: text}) on it, as the program
// hands it to the page.
const screenText = (lines) => Array.from({ length: 25 }, (_, i) => (lines[i + 1] || '').padEnd(80)).join('\n');

// The model, the page calls that feed it, its keys, and every event it
// tells, as [name, ...arguments].
function setUp() {
  const model = new RunModel();
  const queue = createKeyQueue((resolve) => resolve());
  const calls = pageCalls(model, queue);
  const log = [];
  model.observe(new Proxy({}, { get: (_, name) => (...args) => log.push([name, ...args]) }));
  return { model, queue, calls, log };
}

// A combination as the listing tells it, at `column` of `row`.
const told = (first, middle, row, column, text = `${first} ${middle} SMITH`) =>
  ({ first, middle, lastname: 'SMITH', text, page: 1, row, column, width: 39 });

test('every page call feeds the model', () => {
  const { calls } = setUp();
  assert.deepEqual(Object.keys(calls).sort(), [...PAGE_CALLS].sort());
});

test('a question stays the one asked while its answer is typed, and a new one is new', async () => {
  const { model, queue, calls, log } = setUp();
  const FIRST = "Enter an initial for your child's first name: ";
  const ask = async (lines, x, y, key) => {
    calls.show(screenText(lines), new Uint8Array(2000), x, y);
    queue.push(key);
    await calls.readKey();
    return model.question;
  };
  model.runBegins();
  const first = await ask({ 15: FIRST }, 47, 15, 106);
  assert.deepEqual({ ...first, rows: undefined },
                   { row: 15, column: 47, prompt: FIRST.trimEnd(), rows: undefined, field: '', offered: [] });
  assert.equal(model.lastKey, 106);
  assert.equal(model.waiting, '');
  assert.equal(await ask({ 15: `${FIRST}j` }, 48, 15, 13), first, 'an answer typed');
  assert.equal(await ask({ 15: FIRST }, 47, 15, 13), first, 'the answer refused: asked again in place');
  const middle = await ask({ 15: `${FIRST}j`, 16: 'Enter an initial for the middle name: ' }, 39, 16, 13);
  assert.notEqual(middle, first);
  assert.equal(middle.prompt, 'Enter an initial for the middle name:');
  assert.notEqual(await ask({ 1: 'something new above', 16: 'Enter an initial for the middle name: ' }, 39, 16, 13),
                  middle, 'the rows above changed: a new question');
  assert.deepEqual(log.filter(([name]) => name.startsWith('key')).map(([name]) => name).slice(0, 4),
                   ['keyWait', 'keyRead', 'keyWait', 'keyRead']);
  calls.sleep(10);
  assert.equal(model.waiting, 'pause');
  model.runEnds(0);
  assert.deepEqual([model.running, model.question, model.waiting], [false, null, '']);
});

test('the model says what the key the program waits for answers', () => {
  const { model, calls, log } = setUp();
  const wait = (row) => {
    calls.show(screenText({ [row]: `question on row ${row} ` }), new Uint8Array(2000), 20, row);
    model.keyWait();
    return [model.question.field, model.question.offered];
  };
  model.runBegins();
  calls.questionAsked({ field: 'firstinitial', offered: '' });
  assert.deepEqual(wait(15), ['firstinitial', []]);
  calls.questionAsked({ field: 'sex', offered: 'Male/Female' });
  assert.deepEqual(wait(19), ['sex', ['Male', 'Female']]);
  assert.deepEqual(log.filter(([name]) => name === 'questionAsked').map(([, asked]) => asked),
                   [{ field: 'firstinitial', offered: '' }, { field: 'sex', offered: 'Male/Female' }], 'as told');
  calls.listingBegins(SMITH);
  calls.pageBegins(1);
  assert.deepEqual(wait(24), ['page', []]);
  assert.ok(model.atPagePrompt() && !model.atEndPrompt());
  calls.listingComplete();
  assert.deepEqual(wait(2), ['end', []]);
  assert.ok(!model.atPagePrompt() && model.atEndPrompt());
  calls.listingEnded();
  assert.ok(!model.atEndPrompt());
  model.runBegins();
  assert.equal(model.asking, null, 'a new run has asked nothing yet');
});

test('the combinations of the page on the screen, where the listing told them', () => {
  const { model, calls, log } = setUp();
  model.runBegins();
  calls.listingBegins(SMITH);
  calls.pageBegins(1);
  const andrew = told('Joshua', 'Andrew', 1, 1);
  const austin = told('Joshua', 'Austin', 1, 40);
  const cut = told('Maximilianchristoph', 'Bartholomewjones', 3, 1, 'Maximilianchristoph Bartholomewjones SM');
  [andrew, austin, cut].forEach((c) => calls.combinationWritten(c));
  assert.equal(model.keepable(), null, 'none to keep before the page waits for its key');
  model.keyWait();
  assert.ok(model.atPagePrompt());
  const cases = [
    [1, 1, andrew], [18, 1, andrew], [39, 1, andrew],  // the whole column, its padding too
    [40, 1, austin], [78, 1, austin], [79, 1, null], [80, 1, null],
    [1, 2, null], [39, 3, cut], [40, 3, null], [1, 24, null],
  ];
  for (const [x, y, want] of cases) assert.equal(model.combinationAt(x, y), want, `${x},${y}`);
  assert.equal(model.combinationNamed('joshua  AUSTIN'), austin);
  assert.equal(model.combinationNamed(' maximilianchristoph bartholomewjones '), cut, 'by its names, not its cut text');
  assert.equal(model.combinationNamed('Joshua'), null);

  calls.screenScrolled();  // the screen moved up a row: row 1's are gone
  assert.equal(model.combinationAt(1, 1), null);
  assert.equal(model.combinationAt(1, 2).text, cut.text);
  calls.pageBegins(2);
  assert.deepEqual(model.keepable(), [], 'a new page starts empty');
  // Kept by its names from any page the listing has shown; this page's first.
  const later = told('Joshua', 'Austin', 2, 1);
  later.page = 2;
  calls.combinationWritten(later);
  model.keyWait();
  assert.equal(model.combinationNamed('Joshua Austin'), later);
  assert.deepEqual(model.combinationNamed('joshua andrew'),
                   { first: 'Joshua', middle: 'Andrew', text: 'Joshua Andrew SMITH', page: 1, number: 1 });
  assert.deepEqual([model.listing.shown.length, model.listing.shown.pages], [4, 2]);
  calls.listingComplete();
  assert.ok(!model.atPagePrompt(), 'the end prompt turns no page');
  assert.deepEqual(model.keepable(), [later], 'its page can still be kept from');
  calls.listingEnded();
  assert.equal(model.keepable(), null);
  assert.equal(model.combinationNamed('joshua andrew').page, 1, 'what it showed stays, to keep from');
  assert.deepEqual(model.listing.answers, SMITH, 'the last listing stays known');
  assert.deepEqual(log.map(([name]) => name).filter((name) => name !== 'keyWait'), [
    'runBegins', 'listingBegins', 'pageBegins', 'combinationWritten', 'combinationWritten', 'combinationWritten',
    'screenScrolled', 'pageBegins', 'combinationWritten', 'listingComplete', 'listingEnded']);
});

test('a listing on paper: its combinations by their names and sheets, then its job', () => {
  const { model, calls, log } = setUp();
  model.runBegins();
  calls.listingBegins({ ...SMITH, dest: 'P' });
  calls.sheetName(0, 'Joshua');
  calls.sheetName(1, 'Andrew');
  calls.sheetCombination(0, 1, 1);
  calls.sheetName(2, 'Austin');
  calls.sheetCombination(0, 2, 2);
  model.keyWait();
  assert.equal(model.keepable(), null, 'nothing on the screen to keep');
  calls.listingEnded();
  // The document comes in pieces of UTF-8, split anywhere (here inside é).
  const bytes = new TextEncoder().encode('page \u00e9ne\n\r\fpage two\n\r\f');
  calls.printPiece(bytes.subarray(0, 6));
  calls.printPiece(bytes.subarray(6, 12));
  calls.printPiece(bytes.subarray(12));
  calls.printJob('Zobira J A SMITH boys');
  assert.deepEqual(model.job, { text: 'page \u00e9ne\n\r\fpage two\n\r\f', title: 'Zobira J A SMITH boys', sheets: 2 });
  assert.deepEqual(log.filter(([name]) => name === 'combinationWritten').map(([, c]) => c),
                   [{ first: 'Joshua', middle: 'Andrew', page: 1 }, { first: 'Joshua', middle: 'Austin', page: 2 }]);
  assert.deepEqual(model.listing.shown.search('austin').count, 1, 'the sheets\' combinations kept');
  model.runBegins();
  assert.equal(model.job, null, 'a new run has no job yet');
  calls.printPiece(bytes);
  calls.printJobTooLarge(256e6, false);
  assert.deepEqual(model.job, { tooLarge: 256e6, before: false });
  assert.equal(model.listing.shown.length, 0, 'a job too large to keep keeps no combinations either');
  calls.printJobTooLarge(256e6, true);
  assert.deepEqual(model.job, { tooLarge: 256e6, before: true });
  for (const text of ['a\fb', '\f', '', 'a', 'a\f', '\f\f', 'a\f\fb\f']) {
    assert.equal(jobPageCount(text), jobPages(text).length, JSON.stringify(text));
  }
  calls.printPiece(bytes.subarray(0, 4));
  calls.printJob('Zobira J A SMITH boys');
  assert.equal(model.job.text, 'page', 'what was told before a lost job is let go');
  assert.deepEqual([jobPages('a\fb'), jobPages('\f'), jobPages('')], [['a', 'b'], [''], ['']]);
});

test('the next run takes the lists and cut set for it; an observer comes and goes', () => {
  const { model } = setUp();
  const heard = [];
  const late = { runBegins: (run) => heard.push(['late', run]) };
  const first = model.observe({
    nextRunChanged: (next) => heard.push(['next', next]),
    // Another observer joins while this one is told: it hears the next event.
    runBegins: () => model.observe(late),
  });
  model.changeNext({ top: 20 });
  model.changeNext({ lists: '/own' });
  model.runBegins();
  model.changeNext({ top: 0 });
  assert.deepEqual(model.run, { lists: '/own', top: 20 }, 'the run keeps what it began with');
  first.dispose();
  model.runBegins();
  assert.deepEqual(heard, [['next', { lists: '/lists', top: 20 }], ['next', { lists: '/own', top: 20 }],
                           ['next', { lists: '/own', top: 0 }], ['late', { lists: '/own', top: 0 }]]);
});
