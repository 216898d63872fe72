import assert from 'node:assert/strict';
import { test } from 'node:test';

import { MOST_TOP } from './runs.js';
import { EXAMPLE, extentText, previewText, topOf } from './top_setting.js';

test('the number of names is a whole number from 1, or empty for all', () => {
  const cases = [['', 0], ['  ', 0], ['20', 20], [' 1 ', 1], ['0', null], ['-3', null], ['2.5', null],
                 ['1e3', null], ['abc', null], ['123456', MOST_TOP]];
  for (const [value, top] of cases) assert.equal(topOf(value), top, JSON.stringify(value));
});

test('the preview says what the program measured, of the next run or the listing under way', () => {
  const measured = (figures, missing = [], unread = []) => ({ ...figures, missing, unread });
  const forty = measured({ combinations: 400, screens: 9, sheets: 8 });
  const girls = { first: 'E', middle: '-', lastname: 'SMITH', sex: 'F', dest: 'P' };
  const cases = [
    [forty, EXAMPLE, { top: 20 },
     'Next run, J A, boys (for example) with the 20 most popular names of each list: ' +
     '400 combinations: 9 screens, or 8 sheets of paper.'],
    [measured({ combinations: 1, screens: 1, sheets: 1 }), girls, { chosen: true, top: 1500 },
     'Next run, E, girls with the 1,500 most popular names of each list: 1 combination: 1 screen, ' +
     'or 1 sheet of paper.'],
    [measured({ combinations: 9063, screens: 400, sheets: 349 }), { ...girls, dest: 'S' }, { underWay: true },
     'This listing, E, girls with every name: 9,063 combinations on 400 screens.'],
    [forty, girls, { underWay: true }, 'This listing, E, girls with every name: 400 combinations on 8 sheets of paper.'],
    [measured({ combinations: 0, screens: 0, sheets: 0 }, ['Ename-f.dat']), girls, {}, 'There is no list for E, girls.'],
    [measured({ combinations: 3, screens: 1, sheets: 1 }, [], ['-name-f.dat']), girls, {},
     'A list for E, girls cannot be read whole.'],
    // A print-out past what the page keeps: said, with what to do.
    [measured({ combinations: 16e6, screens: 347826, sheets: 307693, print_bytes: 256000040, page_keeps: 256e6 }),
     EXAMPLE, {}, 'Next run, J A, boys (for example) with every name: 16,000,000 combinations: ' +
     '347,826 screens, or 307,693 sheets of paper; its print-out would be over 256 MB, more than this ' +
     'page keeps: fewer names, or the terminal edition.'],
    [measured({ combinations: 400, screens: 9, sheets: 8, print_bytes: 16000, page_keeps: 256e6 }),
     girls, { underWay: true }, 'This listing, E, girls with every name: 400 combinations on 8 sheets of paper.'],
  ];
  for (const [extent, answers, when, said] of cases) assert.equal(previewText(extent, answers, when), said);
  assert.equal(extentText({ combinations: 2, screens: 1, sheets: 1 }, ''), '2 combinations: 1 screen, or 1 sheet of paper');
});
