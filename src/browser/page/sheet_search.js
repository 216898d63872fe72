// The search over a print job's sheets, in the print view: the listing to
// the printer tells each combination it writes and its sheet, and a search
// by first name, middle name or both gives them with their sheet numbers,
// each a way to its sheet and a button that keeps it in the shortlist.
//
// createSheetSearch(document, shortlist) starts it on the page; `shortlist` is
// { isKept(text), toggle(combination, answers) }. The page calls what it gives
// back: listingBegins(answers), name(id, text) for each name the first
// time the listing writes it, combination(first, middle, sheet) with the
// ids of its names, jobShown() once the sheets are on the page,
// jobNotKept() when the job is too large to keep, and shortlistChanged().

import { ShownList } from './shown_list.js';

const MOST_RESULTS = 200;

export function createSheetSearch(document, shortlist) {
  const $ = (id) => document.getElementById(id);
  const sheets = new ShownList();
  const names = [];
  let recording = false;

  function say(text) {
    $('sheet-search-note').textContent = text;
  }

  function result(item) {
    const li = document.createElement('li');
    li.className = 'sheet-result';
    li.dataset.text = item.text;
    li.dataset.first = item.first;
    li.dataset.middle = item.middle;
    li.dataset.sheet = item.sheet;
    const keep = document.createElement('button');
    keep.type = 'button';
    keep.className = 'keep';
    keep.textContent = item.text;
    keep.setAttribute('aria-pressed', String(shortlist.isKept(item.text)));
    keep.title = 'Keep it in the shortlist, or let it go';
    const link = document.createElement('a');
    link.href = `#sheet-${item.sheet}`;
    link.textContent = `sheet ${item.sheet}`;
    li.append(keep, ' ', link);
    return li;
  }

  function showSearch() {
    const query = $('sheet-search').value;
    const list = $('sheet-results');
    list.textContent = '';
    if (!query.trim()) {
      say('');
      return;
    }
    const { items, count } = sheets.search(query, MOST_RESULTS);
    for (const item of items) list.append(result({ ...item, sheet: item.page }));
    if (count === 0) {
      say(`No combination on the ${sheets.pages} sheets matches "${query.trim()}".`);
    } else if (count === 1) {
      say(`${items[0].text} is on sheet ${items[0].page}.`);
    } else {
      const more = count > items.length ? ` The first ${items.length} are listed.` : '';
      say(`${count} combinations on the sheets match "${query.trim()}", the first on sheet ` +
          `${items[0].page}.${more}`);
    }
  }

  function onResultClick(event) {
    const keep = event.target.closest('.keep');
    if (keep) {
      const { text, first, middle } = keep.closest('.sheet-result').dataset;
      shortlist.toggle({ text, first, middle }, sheets.answers);
      return;
    }
    const link = event.target.closest('a');
    if (!link) return;
    const sheet = document.getElementById(link.hash.slice(1));
    if (!sheet) return;
    event.preventDefault();
    sheet.focus({ preventScroll: true });
    sheet.scrollIntoView({ block: 'start' });
  }

  $('sheet-search').addEventListener('input', showSearch);
  $('sheet-search-form').addEventListener('submit', (event) => event.preventDefault());
  $('sheet-results').addEventListener('click', onResultClick);

  return {
    listingBegins(answers) {
      recording = answers.dest === 'P';
      sheets.begin(recording ? answers : null);
      names.length = 0;
      $('sheet-search-form').hidden = true;
      $('sheet-search').value = '';
      $('sheet-results').textContent = '';
      say('');
    },
    name(id, text) {
      names[id] = text;
    },
    combination(first, middle, sheet) {
      if (recording) sheets.add(names[first], names[middle], sheet);
    },
    jobShown() {
      recording = false;
      $('sheet-search-form').hidden = sheets.length === 0;
    },
    jobNotKept() {
      recording = false;
      sheets.begin(null);
      names.length = 0;
      $('sheet-search-form').hidden = true;
    },
    shortlistChanged() {
      for (const keep of document.querySelectorAll('#sheet-results .keep')) {
        keep.setAttribute('aria-pressed',
                          String(shortlist.isKept(keep.closest('.sheet-result').dataset.text)));
      }
    },
  };
}
