// Two tabs of the page in real headless Firefox ESR share one shortlist:
// each change is made to what the page's storage holds, and the other tab
// takes it in at once (the same test as in Chromium).
//
//   node two_tabs.js    (firefox.js says what it needs)

'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const {waitFor, withFirefox} = require('./firefox.js');

const texts = (page) => page.evaluate(() =>
  [...document.querySelectorAll('#shortlist-items .combination')].map((c) => c.textContent));
const stored = (page) => page.evaluate(() =>
  JSON.parse(localStorage.getItem('zobira-shortlist')).items.map((i) => [i.text, i.note]));

// Opens the shortlist `file` as the Open button's chooser would; `name`
// answers the question of the parent's name, the first time.
async function openFile(page, file, name) {
  await (await page.$('#shortlist-open')).uploadFile(file);
  if (name) {
    // Asked first, as each parent is the first time.
    await waitFor(page, () => document.getElementById('parent-name').open);
    await page.type('#parent-name-field', name);
    await page.keyboard.press('Enter');
  }
}

async function until(page, want, what) {
  await waitFor(page, (wanted) => JSON.stringify(
    [...document.querySelectorAll('#shortlist-items .combination')].map((c) => c.textContent)) === wanted,
  JSON.stringify(want)).catch(async () => assert.fail(`${what}: ${JSON.stringify(await texts(page))}`));
}

withFirefox(async (browser, openPage) => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zobira-tabs-'));
  try {
    const files = {};
    for (const name of ['Anna', 'Carl']) {
      files[name] = path.join(folder, `${name.toLowerCase()}.txt`);
      fs.writeFileSync(files[name], `${name} B SMITH\n`);
    }
    const a = await openPage();
    const b = await openPage();
    await openFile(a, files.Anna, 'Mum');
    await until(a, ['Anna B SMITH'], 'Anna in tab A');
    await openFile(b, files.Carl);
    await until(b, ['Anna B SMITH', 'Carl B SMITH'], 'both in tab B');
    await until(a, ['Anna B SMITH', 'Carl B SMITH'], 'Carl taken into tab A');
    await a.type('#shortlist-items .note', 'x');
    assert.deepEqual(await stored(a), [['Anna B SMITH', 'x'], ['Carl B SMITH', '']], 'a note kept Carl');
    await waitFor(b, () => document.querySelector('#shortlist-items .note').value === 'x');
    await b.click("[aria-label='Remove Carl B SMITH']");
    await until(a, ['Anna B SMITH'], 'Carl gone from tab A');
    await a.reload();
    await until(a, ['Anna B SMITH'], 'after a reload');
    assert.equal(await a.evaluate(() => document.querySelector('#shortlist-items .note').value), 'x');
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
  console.log('Firefox\'s two tabs kept one shortlist between them.');
});
