import { test } from 'node:test';
import assert from 'node:assert/strict';

import { Paper, printLabel } from './paper.js';

const page = () => ({ title: 'Zobira', body: { dataset: {} } });

test('what a print prints, and its title, before and after a job, and after each print', () => {
  const doc = page();
  const paper = new Paper(doc);
  // [what happens, data-printing while printing, title while printing]
  const steps = [
    [() => {}, 'screen', 'Zobira'],
    [() => paper.choose('shortlist'), 'shortlist', 'Zobira shortlist'],
    [() => {}, 'screen', 'Zobira'],  // the shortlist's choice lasted one print
    [() => paper.jobReady('Zobira J A SMITH boys', 306), 'listing', 'Zobira J A SMITH boys'],
    [() => paper.choose('shortlist'), 'shortlist', 'Zobira shortlist'],
    [() => paper.choose('listing'), 'listing', 'Zobira J A SMITH boys'],
    [() => paper.jobGone(), 'screen', 'Zobira'],
  ];
  for (const [step, printing, title] of steps) {
    step();
    paper.beforePrint();
    assert.deepEqual([doc.body.dataset.printing, doc.title], [printing, title]);
    paper.afterPrint();
    assert.deepEqual([doc.body.dataset.printing, doc.title], [undefined, 'Zobira']);
  }
});

test('the Print button counts the sheets', () => {
  assert.equal(printLabel(306), 'Print 306 sheets');
  assert.equal(printLabel(1183), 'Print 1,183 sheets');
  assert.equal(printLabel(1), 'Print 1 sheet');
});
