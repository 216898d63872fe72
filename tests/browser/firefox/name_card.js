// The name card in real headless Firefox ESR: while it is open no key
// reaches the program (Tab round its controls and past them, keys where the
// focus fell out of it, Esc), the focus stays in it, and Esc, Close or a
// click on its backdrop closes it (the same test as in Chromium).
//
//   node name_card.js    (firefox.js says what it needs)

'use strict';

const assert = require('node:assert/strict');

const {ANSWERS, typeKeys, waitFor, withFirefox} = require('./firefox.js');

// Where the program is, as the page's model has it, and its screen.
const listingState = (page) => page.evaluate(() => {
  const m = window.Module.model;
  return [m.listing.page, m.lastKey, m.waiting, document.getElementById('rows').textContent];
});
const focusInCard = (page) => page.evaluate(() => Boolean(document.activeElement.closest('#name-card')));
const cardOpen = (page) => page.evaluate(() => document.getElementById('name-card').open);

async function openCard(page) {
  await page.click('#shortlist-items .name-button');
  await waitFor(page, () => document.getElementById('name-card').open &&
                           document.querySelector('#card-figures dl'));
}

withFirefox(async (browser, openPage) => {
  const page = await openPage();
  await typeKeys(page, [...ANSWERS, 's', 'Enter']);
  await waitFor(page, () => document.getElementById('rows').textContent.includes('Press ESC'));
  // Keep the first combination: a click on the screen's first cell.
  const cell = await page.evaluate(() => {
    const r = document.getElementById('cells').getBoundingClientRect();
    return [r.left + r.width / 160, r.top + r.height / 50];
  });
  await page.mouse.click(...cell);
  await waitFor(page, () => document.querySelector('#shortlist-items .name-button'));
  const atFirstPage = await listingState(page);
  const closes = [
    ['Esc', () => page.keyboard.press('Escape')],
    ['Close', () => page.click('#card-close')],
    ['a click on the backdrop', () => page.mouse.click(4, 4)],
  ];
  for (const [how, close] of closes) {
    await openCard(page);
    for (let n = 0; n < 12; ++n) {
      const back = n >= 7;
      if (back) await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      if (back) await page.keyboard.up('Shift');
      assert.ok(await focusInCard(page), `${how}: the focus stays in the card after Tab ${n + 1}`);
    }
    await typeKeys(page, ['x']);
    await page.evaluate(() => document.activeElement.blur());
    await typeKeys(page, [' ', 'x', 'Enter']);
    assert.deepEqual(await listingState(page), atFirstPage, `${how}: the listing heard no key`);
    await page.keyboard.press('Tab');
    assert.ok(await focusInCard(page), `${how}: Tab from outside goes into the card`);
    await close();
    await waitFor(page, () => !document.getElementById('name-card').open);
    assert.equal(await cardOpen(page), false);
    assert.deepEqual(await listingState(page), atFirstPage, `${how} closed the card alone`);
  }
  console.log('Firefox kept every key from the program while the card was open.');
});
