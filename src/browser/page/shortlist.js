// The shortlist of Zobira's browser edition: combinations a person keeps
// from the listing, with a note each, in the page's local storage. It lives
// beside the screen, never on it: a kept combination that a listing page
// shows is outlined by a layer over the screen, and the screen's cells stay
// the program's.
//
// zobiraShortlist(screen, download) starts it on the page; `screen` tells
// what the screen shows: rowText(y) the 80 glyphs of row y (0-based),
// cursorRow() the cursor's row (1-based), waitingForKey() whether the
// program waits for a key, cell() a cell's width and height in CSS pixels.
// `download(name, text)` saves a text file. It gives back what the page
// tells it: listingBegins(answers), listingEnded(), and showMarks() after
// every change of the screen.
'use strict';

window.zobiraShortlist = function (screen, download) {
  const ROWS = 25;
  const STORAGE_KEY = 'zobira-shortlist';
  const COLUMN = 39;           // a combination's column on the screen
  const LONGEST = 80;          // the longest line taken from a shortlist file
  const PER_SHEET = 40;        // combinations on one printed page

  const shortlist = { items: [] };  // each { text, note, from }
  let listing = null;                // the answers of the listing on the screen
  const $ = (id) => document.getElementById(id);

  function listingBegins(answers) {
    listing = answers;
  }

  function listingEnded() {
    listing = null;
    showMarks();
  }

  // Where the combinations come from, as a person says it: "J A SMITH, boys".
  function choiceName(answers) {
    const initials = answers.middle === '-' ? answers.first : `${answers.first} ${answers.middle}`;
    return `${initials} ${answers.lastname}, ${answers.sex === 'F' ? 'girls' : 'boys'}`;
  }

  // The combination in column `half` (0 left, 1 right) of screen row `y`
  // (0-based), when a listing page is shown and waits for its key; null
  // elsewhere. A combination ends with the last name, or with the start of
  // it where the column cut it; the row with the cursor is the prompt.
  function combinationAt(y, half) {
    if (!listing || listing.dest !== 'S' || !screen.waitingForKey()) return null;
    if (y + 1 === screen.cursorRow()) return null;
    const cells = [...screen.rowText(y)].slice(half * COLUMN, (half + 1) * COLUMN).join('');
    const text = cells.trimEnd();
    const last = listing.lastname;
    if (text.endsWith(` ${last}`) && text.length > last.length + 1) return text;
    if (cells.length === COLUMN && cells === text) {
      for (let k = Math.min(last.length - 1, COLUMN - 2); k >= 1; --k) {
        if (text.endsWith(` ${last.slice(0, k)}`) && text.length > k + 1) return text;
      }
    }
    return null;
  }

  function indexOfItem(text) {
    return shortlist.items.findIndex((item) => item.text === text);
  }

  function toggle(text) {
    const at = indexOfItem(text);
    if (at >= 0) {
      shortlist.items.splice(at, 1);
    } else {
      shortlist.items.push({ text, note: '', from: choiceName(listing) });
    }
    keepShortlist();
  }

  // A click or tap on a combination of a listing page.
  function onScreenClick(event) {
    const selection = window.getSelection();
    if (selection && !selection.isCollapsed) return;  // a person selecting text
    const box = $('screen').getBoundingClientRect();
    const [width, height] = screen.cell();
    const x = Math.floor((event.clientX - box.left) / width);
    const y = Math.floor((event.clientY - box.top) / height);
    if (x < 0 || y < 0 || y >= ROWS || x >= 2 * COLUMN) return;
    const text = combinationAt(y, x < COLUMN ? 0 : 1);
    if (text) toggle(text);
  }

  // The keyboard's way: a combination of the page by its first and middle
  // name, as typed in the panel.
  function onMarkByName(event) {
    event.preventDefault();
    const field = $('mark-name');
    const wanted = field.value.trim().split(/\s+/).join(' ').toLowerCase();
    if (!wanted) return;
    const found = [];
    for (let y = 0; y < ROWS; ++y) {
      for (const half of [0, 1]) {
        const text = combinationAt(y, half);
        if (!text) continue;
        const names = text.slice(0, text.length - listing.lastname.length).trim();
        if (names.split(/\s+/).join(' ').toLowerCase() === wanted) found.push(text);
      }
    }
    if (found.length === 0) {
      say(listing ? `No "${field.value.trim()}" on this page.` : 'Marking works on a listing page.');
      return;
    }
    toggle(found[0]);
    say(indexOfItem(found[0]) >= 0 ? `Kept ${found[0]}.` : `Let go of ${found[0]}.`);
    field.value = '';
  }

  function say(text) {
    $('shortlist-note').textContent = text;
  }

  // The outlines over the kept combinations that the screen shows.
  function showMarks() {
    const layer = $('marks');
    const [width, height] = screen.cell();
    if (!width) return;
    if (layer.firstChild) layer.textContent = '';
    if (!listing || shortlist.items.length === 0) return;
    for (let y = 0; y < ROWS; ++y) {
      for (const half of [0, 1]) {
        const text = combinationAt(y, half);
        if (!text || indexOfItem(text) < 0) continue;
        const mark = document.createElement('div');
        mark.className = 'mark';
        mark.dataset.text = text;
        // Half a cell of room on either side, so that the outline leaves
        // the letters clear.
        mark.style.left = `${(half * COLUMN - 0.5) * width}px`;
        mark.style.top = `${y * height}px`;
        mark.style.width = `${([...text].length + 1) * width}px`;
        mark.style.height = `${height}px`;
        layer.appendChild(mark);
      }
    }
  }

  // A shortlist read back from storage, or null when it is not one.
  function readStored(value) {
    let data;
    try {
      data = JSON.parse(value);
    } catch (e) {
      return null;
    }
    if (!data || data.version !== 1 || !Array.isArray(data.items)) return null;
    const items = [];
    for (const item of data.items) {
      if (!item || typeof item.text !== 'string' || typeof item.note !== 'string' ||
          typeof item.from !== 'string' || !item.text.trim() || item.text.length > LONGEST) {
        return null;
      }
      if (indexOfIn(items, item.text) < 0) items.push({ text: item.text, note: item.note, from: item.from });
    }
    return items;
  }

  function indexOfIn(items, text) {
    return items.findIndex((item) => item.text === text);
  }

  function loadShortlist() {
    let value = null;
    try {
      value = window.localStorage.getItem(STORAGE_KEY);
    } catch (e) {
      say('This browser keeps no shortlist for this page.');
      return;
    }
    if (value === null) return;
    const items = readStored(value);
    if (items === null) {
      say('The shortlist kept in this browser could not be read; it starts empty.');
      return;
    }
    shortlist.items = items;
  }

  function storeShortlist() {
    try {
      window.localStorage.setItem(STORAGE_KEY, JSON.stringify({ version: 1, items: shortlist.items }));
    } catch (e) {
      say('This browser could not keep the shortlist: it lasts until the page closes.');
    }
  }

  function keepShortlist() {
    storeShortlist();
    renderShortlist();
    showMarks();
  }

  // Notes stay on their line in a saved file.
  const oneLine = (text) => text.replace(/[\t\r\n]+/g, ' ');

  function renderShortlist() {
    const list = $('shortlist-items');
    list.textContent = '';
    for (const item of shortlist.items) {
      const entry = document.createElement('li');
      const name = document.createElement('span');
      name.className = 'combination';
      name.textContent = item.text;
      const from = document.createElement('span');
      from.className = 'from';
      from.textContent = item.from || 'from a file';
      const note = document.createElement('input');
      note.className = 'note';
      note.type = 'text';
      note.value = item.note;
      note.placeholder = 'a note';
      note.setAttribute('aria-label', `Note for ${item.text}`);
      note.addEventListener('input', () => {
        item.note = oneLine(note.value);
        storeShortlist();
      });
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.className = 'remove';
      remove.textContent = 'Remove';
      remove.setAttribute('aria-label', `Remove ${item.text}`);
      remove.addEventListener('click', () => {
        const at = indexOfItem(item.text);
        if (at >= 0) shortlist.items.splice(at, 1);
        keepShortlist();
      });
      entry.append(name, from, note, remove);
      list.appendChild(entry);
    }
    const count = shortlist.items.length;
    $('shortlist-count').textContent = `${count} kept`;
    for (const id of ['shortlist-save', 'shortlist-print', 'shortlist-clear']) $(id).disabled = count === 0;
  }

  function shortlistText() {
    return shortlist.items.map((item) => (item.note ? `${item.text}\t${item.note}` : item.text))
      .map((line) => `${line}\n`).join('');
  }

  // A saved shortlist merged into this one: new combinations at the end,
  // known ones keep their note unless they had none.
  async function openShortlist(file) {
    const lines = (await file.text()).split(/\r?\n/);
    let added = 0;
    let skipped = 0;
    for (const line of lines) {
      if (!line.trim()) continue;
      const tab = line.indexOf('\t');
      const text = (tab < 0 ? line : line.slice(0, tab)).trim();
      const note = tab < 0 ? '' : oneLine(line.slice(tab + 1)).trim();
      if (!text || text.length > LONGEST) { ++skipped; continue; }
      const at = indexOfItem(text);
      if (at >= 0) {
        if (!shortlist.items[at].note) shortlist.items[at].note = note;
        continue;
      }
      shortlist.items.push({ text, note, from: '' });
      ++added;
    }
    keepShortlist();
    const left = skipped ? ` ${skipped} line${skipped > 1 ? 's were' : ' was'} not a combination.` : '';
    say(`${file.name}: ${added} new.${left}`);
  }

  function askToClear() {
    $('clear-confirm').hidden = false;
    $('clear-yes').focus();
  }

  function clearShortlist(yes) {
    $('clear-confirm').hidden = true;
    if (!yes) return;
    shortlist.items = [];
    keepShortlist();
    say('The shortlist is empty.');
  }

  // The shortlist on paper: PER_SHEET combinations a page.
  function printShortlist() {
    const sheets = $('shortlist-sheets');
    sheets.textContent = '';
    const pages = Math.ceil(shortlist.items.length / PER_SHEET);
    for (let page = 0; page < pages; ++page) {
      const sheet = document.createElement('section');
      sheet.className = 'shortlist-sheet';
      const heading = document.createElement('h2');
      heading.textContent = pages > 1 ? `Our shortlist (${page + 1} of ${pages})` : 'Our shortlist';
      const list = document.createElement('ol');
      list.start = page * PER_SHEET + 1;
      for (const item of shortlist.items.slice(page * PER_SHEET, (page + 1) * PER_SHEET)) {
        const entry = document.createElement('li');
        entry.textContent = item.note ? `${item.text} \u2014 ${item.note}` : item.text;
        list.appendChild(entry);
      }
      sheet.append(heading, list);
      sheets.appendChild(sheet);
    }
    document.body.dataset.printing = 'shortlist';
    window.print();
  }

  loadShortlist();
  renderShortlist();
  $('screen').addEventListener('click', onScreenClick);
  $('mark-form').addEventListener('submit', onMarkByName);
  $('shortlist-save').addEventListener('click', () => download('zobira-shortlist.txt', shortlistText()));
  $('shortlist-open').addEventListener('change', (event) => {
    const [file] = event.target.files;
    if (file) openShortlist(file);
    event.target.value = '';
  });
  $('shortlist-print').addEventListener('click', printShortlist);
  $('shortlist-clear').addEventListener('click', askToClear);
  $('clear-yes').addEventListener('click', () => clearShortlist(true));
  $('clear-no').addEventListener('click', () => clearShortlist(false));

  return { listingBegins, listingEnded, showMarks };
};
