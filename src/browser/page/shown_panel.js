// The panel beside the screen that lists what the screen listing has shown,
// page by page, with a search over it and "Find ahead" for a name not yet
// reached. A click or tap on a combination keeps it in the shortlist or
// lets it go. The screen stays the program's: Find ahead gives the program
// the same key a person presses to turn a page.
//
// createShownPanel(document, window, shortlist, turnPage) starts it on the
// page (#shown); `shortlist` is { isKept(text), toggle(combination,
// answers) },
// `turnPage()` gives the program the key that turns a page. What it gives
// back the page calls as the listing tells it: listingBegins(answers), combination(first,
// middle, page), pagePrompt(page) when a page waits for its key,
// listingComplete() at the end prompt, listingEnded(), and
// shortlistChanged() after any change of the shortlist.

import { FindAhead } from './find_ahead.js';
import { ShownList } from './shown_list.js';

// The most results of a search shown at once; the note tells the rest.
const MOST_RESULTS = 200;
const SCREEN_HINT = 'Every combination the listing has shown, page by page: ' +
  'click or tap one to keep it in the shortlist, again to let it go.';
const PRINTER_HINT = 'This listing goes to the printer: its sheets, and a search over ' +
  'them, come below the screen when it is complete.';

export function createShownPanel(document, window, shortlist, turnPage) {
  const $ = (id) => document.getElementById(id);
  const shown = new ShownList();
  let answers = null;      // the screen listing's answers, null when none runs
  let atPrompt = false;    // whether a page of it waits for its key
  let complete = false;    // whether it has shown all its pages
  let drawnUpTo = 0;       // combinations drawn in the list of pages
  let lastSearch = null;

  const finder = new FindAhead({
    turnPage: () => {
      if (answers && atPrompt) turnPage();
    },
    schedule: (f, ms) => window.setTimeout(f, ms),
    done: findDone,
  });

  function say(text) {
    $('search-note').textContent = text;
  }

  // One combination as a button that keeps it or lets it go.
  function entry(item) {
    const li = document.createElement('li');
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'shown-item';
    button.dataset.text = item.text;
    button.dataset.first = item.first;
    button.dataset.middle = item.middle;
    button.dataset.page = item.page;
    button.setAttribute('aria-pressed', String(shortlist.isKept(item.text)));
    const name = document.createElement('span');
    name.className = 'name';
    name.textContent = item.text;
    const page = document.createElement('span');
    page.className = 'page-number';
    page.textContent = `page ${item.page}`;
    button.append(name, page);
    li.append(button);
    return li;
  }

  // The pages shown since the last drawing, each under its heading.
  function drawPages() {
    const list = $('shown-pages');
    while (drawnUpTo < shown.length) {
      const { page } = shown.item(drawnUpTo);
      const group = document.createElement('li');
      group.className = 'shown-page';
      const heading = document.createElement('h3');
      heading.textContent = `Page ${page}`;
      const items = document.createElement('ul');
      const fresh = shown.onPage(page).filter((item) => item.number > drawnUpTo);
      for (const item of fresh) items.append(entry(item));
      drawnUpTo += fresh.length;
      group.append(heading, items);
      list.append(group);
    }
    $('shown-count').textContent = shown.length === 0 ? 'none yet'
      : `${shown.length} on ${shown.pages} page${shown.pages > 1 ? 's' : ''}`;
  }

  // The results of the search box, or the list of pages when it is empty.
  function showSearch({ announce = true } = {}) {
    const query = $('search').value;
    const results = $('shown-results');
    const { items, count } = shown.search(query, MOST_RESULTS);
    const searching = query.trim() !== '';
    $('shown-pages').hidden = searching;
    results.hidden = !searching;
    results.textContent = '';
    for (const item of items) results.append(entry(item));
    if (!announce || query === lastSearch) return;
    lastSearch = query;
    if (!searching) {
      say('');
    } else if (count === 0) {
      say(`None of the ${shown.length} shown so far match "${query.trim()}".` +
          (answers ? ' Find ahead turns the pages to look further.' : ''));
    } else {
      const more = count > items.length ? ` The first ${items.length} are listed.` : '';
      say(`${count} of the ${shown.length} shown so far match "${query.trim()}".${more}`);
    }
  }

  function findAhead(event) {
    event.preventDefault();
    const query = $('search').value.trim();
    if (!answers) {
      say('Find ahead works while a listing runs on the screen.');
    } else if (complete) {
      say('The listing has shown all its pages: what it has is in the list.');
    } else if (!query) {
      say('Type a first name, a middle name or both to look for.');
    } else if (finder.start(query, atPrompt)) {
      say(`Looking ahead for "${query}"\u2026`);
      $('find-stop').hidden = false;
    }
  }

  function findDone(outcome) {
    $('find-stop').hidden = true;
    const query = $('search').value.trim();
    lastSearch = null;
    showSearch({ announce: false });
    if (outcome.found) {
      const { text, page } = outcome.found;
      say(`${text} is on page ${page}, on the screen now.`);
    } else if (outcome.ended) {
      say(`The listing ended without "${query}": no combination of these lists has it.`);
    } else {
      say(`Stopped looking at page ${shown.pages}.`);
    }
  }

  function onListClick(event) {
    const button = event.target.closest('.shown-item');
    if (!button) return;
    const { text, first, middle } = button.dataset;
    shortlist.toggle({ text, first, middle }, shown.answers);
  }

  function shortlistChanged() {
    for (const button of document.querySelectorAll('#shown .shown-item')) {
      button.setAttribute('aria-pressed', String(shortlist.isKept(button.dataset.text)));
    }
  }

  $('search').addEventListener('input', () => showSearch());
  $('search-form').addEventListener('submit', findAhead);
  $('find-stop').addEventListener('click', () => finder.stop());
  $('shown').addEventListener('click', onListClick);
  // A key for the program while Find ahead turns the pages: the person
  // takes the pages back.
  for (const kind of ['keydown', 'pointerdown']) {
    window.addEventListener(kind, (event) => {
      if (finder.active && !$('shown').contains(event.target)) finder.stop();
    }, true);
  }

  return {
    listingBegins(listingAnswers) {
      finder.stop();
      answers = listingAnswers.dest === 'S' ? listingAnswers : null;
      atPrompt = false;
      complete = false;
      shown.begin(answers);
      drawnUpTo = 0;
      $('shown-pages').textContent = '';
      drawPages();
      lastSearch = null;
      showSearch({ announce: false });
      $('shown-hint').textContent = answers ? SCREEN_HINT : PRINTER_HINT;
    },
    combination(first, middle, page) {
      if (!answers) return;
      atPrompt = false;
      shown.add(first, middle, page);
    },
    pagePrompt(page) {
      if (!answers) return;
      atPrompt = true;
      drawPages();
      showSearch({ announce: !finder.active });
      finder.pageShown(shown.onPage(page));
    },
    listingComplete() {
      if (!answers) return;
      atPrompt = false;
      complete = true;
      drawPages();
      showSearch({ announce: !finder.active });
      finder.listingEnded();
    },
    listingEnded() {
      finder.listingEnded();
      answers = null;
      atPrompt = false;
    },
    shortlistChanged,
  };
}
