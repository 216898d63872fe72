// The shortlist: combinations a person keeps from the listing, with a note
// each, in the page's local storage. It lives beside the screen, never on
// it: a kept combination that a listing page shows is outlined by a layer
// over the screen, and the screen's cells stay the program's. Which
// combinations a page shows, and where, the listing tells as it writes
// them (PageCombinations); nothing is read back from the screen.

export const STORAGE_KEY = 'zobira-shortlist';
export const LONGEST = 80;     // the longest line taken from a shortlist file
export const PER_SHEET = 40;   // combinations on one printed page

// Where the combinations come from, as a person says it: "J A SMITH, boys".
export function choiceName(answers) {
  const initials = answers.middle === '-' ? answers.first : `${answers.first} ${answers.middle}`;
  return `${initials} ${answers.lastname}, ${answers.sex === 'F' ? 'girls' : 'boys'}`;
}

// Words with single spaces between them, in lower case: how a typed name
// is compared.
const words = (text) => text.trim().split(/\s+/).join(' ').toLowerCase();

// The combinations of the listing page on the screen, as the listing tells
// them: begin(answers) when a listing starts, page() as each page begins,
// add(combination) for each one it writes ({ first, middle, lastname, text,
// row, column, width }, 1-based cells), scrolled() when the screen moved
// up a row, end() when the listing is over.
export class PageCombinations {
  constructor() {
    this.answers = null;
    this.shown = [];
  }

  begin(answers) { this.answers = answers; this.shown = []; }
  page() { this.shown = []; }
  add(combination) { this.shown.push(combination); }
  scrolled() {
    this.shown = this.shown.filter((c) => c.row > 1).map((c) => ({ ...c, row: c.row - 1 }));
  }
  end() { this.answers = null; this.shown = []; }

  // Whether the listing is on the screen, rather than going to the printer.
  onScreen() { return this.answers !== null && this.answers.dest === 'S'; }

  // The combination whose column holds cell `x`, `y` (1-based), or null.
  at(x, y) {
    return this.shown.find((c) => c.row === y && x >= c.column && x < c.column + c.width) || null;
  }

  // The first combination of the page with these first and middle names,
  // in any case and spacing, or null.
  named(typed) {
    const wanted = words(typed);
    return this.shown.find((c) => words(`${c.first} ${c.middle}`) === wanted) || null;
  }
}

// The names a kept combination was made of, kept beside its text when the
// listing told them: its first, middle and last name and the sex of the
// lists they came from.
const NAME_FIELDS = ['first', 'middle', 'lastname', 'sex'];

// A shortlist read back from storage ([{ text, note, from }], with both,
// theirNote and theirs where the other parent's file had it too, and the
// NAME_FIELDS that were kept; duplicates dropped), or null when the value
// is not one.
export function readStored(value) {
  let data;
  try {
    data = JSON.parse(value);
  } catch (e) {
    return null;
  }
  if (!data || data.version !== 1 || !Array.isArray(data.items)) return null;
  const items = [];
  const seen = new Set();
  for (const item of data.items) {
    if (!item || typeof item.text !== 'string' || typeof item.note !== 'string' ||
        typeof item.from !== 'string' || !item.text.trim() || item.text.length > LONGEST) {
      return null;
    }
    if (seen.has(item.text)) continue;
    seen.add(item.text);
    items.push(keptFields(item));
  }
  return items;
}

// What is kept of a stored item: its text, note and choice, and what the
// other parent's file said of it (strings and true only).
function keptFields(item) {
  const kept = { text: item.text, note: item.note, from: item.from };
  if (item.both === true) kept.both = true;
  for (const field of NAME_FIELDS) {
    if (typeof item[field] === 'string' && item[field].length <= LONGEST) kept[field] = item[field];
  }
  for (const name of ['theirNote', 'theirs']) {
    if (typeof item[name] === 'string' && item[name]) kept[name] = item[name];
  }
  return kept;
}

export const storedValue = (items) => JSON.stringify({ version: 1, items });

// Notes stay on their line in a saved file.
export const oneLine = (text) => text.replace(/[\t\r\n]+/g, ' ');

// The shortlist as a file: one combination a line, the note after a tab,
// the other parent's note after another.
export function shortlistText(items) {
  return items.map((item) => [item.text, item.note, item.theirNote || ''].join('\t').replace(/\t+$/, ''))
    .map((line) => `${line}\n`).join('');
}

// The lines of a saved shortlist: { entries: [{ text, note }], skipped }
// where skipped counts the lines that hold no combination; blank lines are
// neither.
export function parseShortlist(fileText) {
  return parseLines(fileText.split(/\r?\n/));
}

// The same for some of a file's lines.
export function parseLines(lines) {
  const entries = [];
  let skipped = 0;
  for (const line of lines) {
    if (!line.trim()) continue;
    const tab = line.indexOf('\t');
    const text = (tab < 0 ? line : line.slice(0, tab)).trim();
    // The note is the file's own; a third column is what it held of ours.
    const note = tab < 0 ? '' : oneLine(line.slice(tab + 1).split('\t')[0]).trim();
    if (!text || text.length > LONGEST) { ++skipped; continue; }
    entries.push({ text, note });
  }
  return { entries, skipped };
}

// Merges `entries`, the other parent's file `theirs`, into `items`: new
// combinations at the end, known ones marked as kept by both; the file's
// notes are kept as theirs (theirNote), beside our own. Gives the numbers
// added and kept by both. `known` maps the text of each of `items` to it,
// and is kept so: a file is merged in time linear in its length.
export function mergeShortlist(items, entries, theirs,
                               known = new Map(items.map((item) => [item.text, item]))) {
  let added = 0;
  let both = 0;
  for (const { text, note } of entries) {
    const found = known.get(text);
    const item = found || { text, note: '', from: '' };
    if (!found) {
      items.push(item);
      known.set(text, item);
      ++added;
    } else if (!item.both && item.theirs !== theirs) {
      item.both = true;
      ++both;
    }
    item.theirs = theirs;
    if (note && note !== item.note) item.theirNote = note;
  }
  return { added, both };
}

// What the page says when the shortlist will not last: a storage that is
// full, or none.
export const STORAGE_FULL = 'This browser\'s storage for this page is full: the shortlist ' +
  'lasts only until the page closes. Save it to keep it.';
export const NO_STORAGE = 'This browser keeps nothing for this page: the shortlist lasts ' +
  'only until the page closes. Save it to keep it.';
export const storageTrouble = (error) =>
  (error && (error.name === 'QuotaExceededError' || error.code === 22) ? STORAGE_FULL : NO_STORAGE);

// A file is merged this many lines at a time, the page answering between.
export const LINES_AT_ONCE = 20000;

// The shortlist's panel lists this many combinations, and as many more at
// each "Show more".
export const LISTED_AT_ONCE = 100;

// What the page says after opening a file.
export function openedNote(fileName, { added, both }, skipped) {
  const left = skipped ? ` ${skipped} line${skipped > 1 ? 's were' : ' was'} not a combination.` : '';
  return `${fileName}: ${added} new, ${both} you both kept.${left}`;
}

// The shortlist's panel in `document`. `screen.cell()` gives a cell's width
// and height in CSS pixels, `screen.hadKeys()` whether the screen had the
// keys when the click on it began, `waitingForKey()` whether the program
// waits for a key; `save(name, text)` saves a text file, `print()` prints
// the shortlist's sheets, `changed()` is told of every change of what is
// kept. `rows` adds to the list: rows.decorate(entry, item) fills in what an
// entry shows beside its text, rows.sheetLine(item) gives an entry's line on
// paper, and rows.printReady() is true, or a promise, once both can be
// given. It gives back what the program's listing tells (listingBegins,
// listingPage, combination, listingScrolled, listingEnded), showMarks(),
// for every change of the screen, and for the larger view shown() (the
// texts of the page's combinations while they can be kept, else null),
// isKept(text) and toggleShown(text); for the page's other panels
// toggle({ text, first, middle }, answers) keeps any combination or lets
// it go (`answers`
// those of its listing, or null).
export function createShortlist(document, window, screen, waitingForKey, save,
                                { print: printSheets = () => window.print(), changed = () => {},
                                  rows = null } = {}) {
  const $ = (id) => document.getElementById(id);
  let items = [];  // each { text, note, from }
  let kept = new Map();  // text -> its item
  let listed = LISTED_AT_ONCE;
  const page = new PageCombinations();

  function setItems(list) {
    items = list;
    kept = new Map(items.map((item) => [item.text, item]));
  }

  function letGo(item) {
    items.splice(items.indexOf(item), 1);
    kept.delete(item.text);
  }

  // Combinations can be kept while a listing page waits for its key.
  const markable = () => page.onScreen() && waitingForKey();

  // Keeps `combination` ({ text, first, middle, lastname }) or lets it go;
  // gives what the page has to say when the change will not last, or ''.
  function toggle(combination, answers) {
    const { text } = combination;
    const item = kept.get(text);
    if (item) {
      letGo(item);
    } else {
      const fresh = { text, note: '', from: answers ? choiceName(answers) : '' };
      if (combination.first) {
        Object.assign(fresh, { first: combination.first, middle: combination.middle,
                               lastname: combination.lastname || (answers ? answers.lastname : ''),
                               sex: answers ? answers.sex : '' });
      }
      items.push(fresh);
      kept.set(text, fresh);
    }
    return keep();
  }

  // A click or tap on a combination of a listing page.
  function onScreenClick(event) {
    if (!screen.hadKeys()) return;  // a click that only gives the screen the keys
    const selection = window.getSelection();
    if (selection && !selection.isCollapsed) return;  // a person selecting text
    if (!markable()) return;
    const box = $('screen').getBoundingClientRect();
    const [width, height] = screen.cell();
    const x = Math.floor((event.clientX - box.left) / width);
    const y = Math.floor((event.clientY - box.top) / height);
    const combination = page.at(x + 1, y + 1);
    if (combination) toggle(combination, page.answers);
  }

  // The keyboard's way: a combination of the page by its first and middle
  // name, as typed in the panel.
  function onMarkByName(event) {
    event.preventDefault();
    const field = $('mark-name');
    if (!field.value.trim()) return;
    const found = markable() ? page.named(field.value) : null;
    if (!found) {
      say(page.answers ? `No "${field.value.trim()}" on this page.` : 'Marking works on a listing page.');
      return;
    }
    const trouble = toggle(found, page.answers);
    say(`${kept.has(found.text) ? `Kept ${found.text}.` : `Let go of ${found.text}.`} ${trouble}`.trim());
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
    if (!markable() || items.length === 0) return;
    for (const combination of page.shown) {
      if (!kept.has(combination.text)) continue;
      const mark = document.createElement('div');
      mark.className = 'mark';
      mark.dataset.text = combination.text;
      // Half a cell of room on either side, so that the outline leaves
      // the letters clear.
      mark.style.left = `${(combination.column - 1.5) * width}px`;
      mark.style.top = `${(combination.row - 1) * height}px`;
      mark.style.width = `${([...combination.text].length + 1) * width}px`;
      mark.style.height = `${height}px`;
      layer.appendChild(mark);
    }
  }

  function load() {
    let value = null;
    try {
      value = window.localStorage.getItem(STORAGE_KEY);
    } catch (e) {
      say(NO_STORAGE);
      return;
    }
    if (value === null) return;
    const stored = readStored(value);
    if (stored === null) {
      say('The shortlist kept in this browser could not be read; it starts empty.');
      return;
    }
    setItems(stored);
  }

  // Stores the shortlist; gives what the page has to say when it will not
  // last, or ''.
  function store() {
    try {
      window.localStorage.setItem(STORAGE_KEY, storedValue(items));
      return '';
    } catch (e) {
      return storageTrouble(e);
    }
  }

  // After every change: stored, listed, outlined and told; gives what
  // store() says, and says it.
  function keep() {
    const trouble = store();
    render();
    showMarks();
    changed();
    if (trouble) say(trouble);
    return trouble;
  }

  function render() {
    const list = $('shortlist-items');
    list.textContent = '';
    const anyBoth = items.some((item) => item.both);
    $('both-only-label').hidden = !anyBoth;
    const bothOnly = anyBoth && $('both-only').checked;
    const chosen = bothOnly ? items.filter((item) => item.both) : items;
    for (const item of chosen.slice(0, listed)) {
      const entry = document.createElement('li');
      if (item.both) entry.className = 'both';
      const name = document.createElement('span');
      name.className = 'combination';
      name.textContent = item.text;
      const from = document.createElement('span');
      from.className = 'from';
      from.textContent = item.from || (item.theirs ? `from ${item.theirs}` : 'from a file');
      const note = document.createElement('input');
      note.className = 'note';
      note.type = 'text';
      note.value = item.note;
      note.placeholder = item.theirs ? 'your note' : 'a note';
      note.setAttribute('aria-label', `Your note for ${item.text}`);
      note.addEventListener('input', () => {
        item.note = oneLine(note.value);
        const trouble = store();
        if (trouble) say(trouble);
      });
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.className = 'remove';
      remove.textContent = 'Remove';
      remove.setAttribute('aria-label', `Remove ${item.text}`);
      remove.addEventListener('click', () => {
        if (kept.get(item.text) === item) letGo(item);
        keep();
      });
      entry.append(name, from);
      if (rows) rows.decorate(entry, item);
      entry.append(note);
      if (item.theirNote) {
        const theirs = document.createElement('span');
        theirs.className = 'whose';
        theirs.textContent = `Note from ${item.theirs}: ${item.theirNote}`;
        entry.append(theirs);
      }
      entry.append(remove);
      list.appendChild(entry);
    }
    const count = items.length;
    const more = $('shortlist-more');
    more.hidden = chosen.length <= listed;
    more.textContent = `Show ${Math.min(LISTED_AT_ONCE, chosen.length - listed)} more of ` +
      `${chosen.length - listed}`;
    $('shortlist-count').textContent = `${count} kept`;
    for (const id of ['shortlist-save', 'shortlist-print', 'shortlist-clear']) $(id).disabled = count === 0;
  }

  // A saved shortlist merged into this one.
  async function open(file) {
    const lines = (await file.text()).split(/\r?\n/);
    const counts = { added: 0, both: 0 };
    let skipped = 0;
    for (let from = 0; from < lines.length; from += LINES_AT_ONCE) {
      if (from > 0) {
        say(`${file.name}: ${from} of ${lines.length} lines\u2026`);
        await new Promise((resolve) => window.setTimeout(resolve, 0));
      }
      const part = parseLines(lines.slice(from, from + LINES_AT_ONCE));
      const merged = mergeShortlist(items, part.entries, file.name, kept);
      counts.added += merged.added;
      counts.both += merged.both;
      skipped += part.skipped;
    }
    const trouble = keep();
    say(`${openedNote(file.name, counts, skipped)} ${trouble}`.trim());
  }

  function askToClear() {
    $('clear-confirm').hidden = false;
    $('clear-yes').focus();
  }

  function clear(yes) {
    $('clear-confirm').hidden = true;
    if (!yes) return;
    setItems([]);
    const trouble = keep();
    say(`The shortlist is empty. ${trouble}`.trim());
  }

  // The shortlist on paper: PER_SHEET combinations a page.
  // With the ranks when the rows give them, once they can.
  function print() {
    const ready = rows ? rows.printReady() : true;
    if (ready === true) makeSheets();
    else ready.then(makeSheets, makeSheets);
  }

  function makeSheets() {
    const sheets = $('shortlist-sheets');
    sheets.textContent = '';
    const pages = Math.ceil(items.length / PER_SHEET);
    for (let n = 0; n < pages; ++n) {
      const sheet = document.createElement('section');
      sheet.className = 'shortlist-sheet';
      const heading = document.createElement('h2');
      heading.textContent = pages > 1 ? `Our shortlist (${n + 1} of ${pages})` : 'Our shortlist';
      const list = document.createElement('ol');
      list.start = n * PER_SHEET + 1;
      for (const item of items.slice(n * PER_SHEET, (n + 1) * PER_SHEET)) {
        const entry = document.createElement('li');
        const line = rows ? rows.sheetLine(item) : item.text;
        entry.textContent = [line, item.note, item.theirNote].filter(Boolean).join(' \u2014 ');
        list.appendChild(entry);
      }
      sheet.append(heading, list);
      sheets.appendChild(sheet);
    }
    printSheets();
  }

  load();
  render();
  $('screen').addEventListener('click', onScreenClick);
  $('mark-form').addEventListener('submit', onMarkByName);
  $('shortlist-save').addEventListener('click', () => save('zobira-shortlist.txt', shortlistText(items)));
  $('shortlist-open-button').addEventListener('click', () => $('shortlist-open').click());
  $('both-only').addEventListener('change', render);
  $('shortlist-open').addEventListener('change', (event) => {
    const [file] = event.target.files;
    if (file) open(file);
    event.target.value = '';
  });
  $('shortlist-print').addEventListener('click', print);
  $('shortlist-clear').addEventListener('click', askToClear);
  $('clear-yes').addEventListener('click', () => clear(true));
  $('clear-no').addEventListener('click', () => clear(false));
  $('shortlist-more').addEventListener('click', () => {
    listed += LISTED_AT_ONCE;
    render();
  });

  return {
    listingBegins: (answers) => page.begin(answers),
    listingPage: () => page.page(),
    combination: (combination) => page.add(combination),
    listingScrolled: () => page.scrolled(),
    listingEnded: () => { page.end(); showMarks(); },
    showMarks,
    shown: () => (markable() ? page.shown.map((c) => c.text) : null),
    isKept: (text) => kept.has(text),
    toggleShown(text) {
      const combination = markable() && page.shown.find((c) => c.text === text);
      if (combination) toggle(combination, page.answers);
    },
    toggle: (combination, answers) => { toggle(combination, answers); },
  };
}
