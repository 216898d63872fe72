// The page of Zobira's browser edition: it shows the program's 80x25 screen,
// turns the keyboard's events into the program's keys, shows a print job as
// paper, lets a person use name lists of their own, cut the lists to their
// most popular names and see how long a listing will be, and keeps a
// shortlist beside the screen, each kept name with its rank, its births over
// the years and a card of its own; it says in words what the screen asks,
// shows it larger where the screen's text is small, and lists what the
// listing has shown, with a search. Each job is a module of its own; here
// they are put together once the program is ready.
import { Announcer, liveRegion } from './announcer.js';
import { createBell, createKeyQueue, listenToKeys } from './keys.js';
import { createNameCard } from './name_card.js';
import { createOwnLists } from './own_lists.js';
import { PhoneView } from './phone_view.js';
import { createPopularity } from './popularity.js';
import { createPrintView, download } from './print_view.js';
import { watchProgramLoad } from './program_load.js';
import { createRuns, startProgram } from './runs.js';
import { createScreen } from './screen.js';
import { createSheetSearch } from './sheet_search.js';
import { createShortlist } from './shortlist.js';
import { createRankRows } from './shortlist_ranks.js';
import { createTopSetting } from './top_setting.js';
import { createShownPanel } from './shown_panel.js';

// The key a person presses to turn a listing page, as the Next page button.
const NEXT_PAGE = 32;

let started = false;
const module = startProgram(window, (program) => {
  started = true;
  const body = document.body;
  const palette = [];
  for (let i = 0; i < 16; ++i) palette.push(program.colour(i));
  let shortlist = null;
  let shown = null;
  let sheets = null;
  const showMarks = () => { if (shortlist) shortlist.showMarks(); };
  // Where the listing is: on the screen, its page, and whether it has
  // written all it will; a key read then is a page prompt or the end prompt.
  const listing = { onScreen: false, page: 0, complete: false };

  const screen = createScreen(document, window, palette, showMarks);
  const say = liveRegion(document.getElementById('spoken'));
  const announcer = new Announcer();
  let lastRead = 0;  // the code of the key the program read last
  let larger = null;
  // The larger view, where the screen's text is small: at a key wait with
  // the question asked, elsewhere the screen's lines.
  const showLarger = () => {
    if (!larger || !body.hasAttribute('data-small-text')) return;
    const asking = body.dataset.waiting === 'key';
    larger.show(screen.rows(), screen.cursor(), {
      question: asking ? announcer.question : null,
      combinations: shortlist.shown(),
      isKept: shortlist.isKept,
    });
  };
  const queue = createKeyQueue((what) => {
    body.dataset.waiting = what;
    if (what === 'key') {
      showMarks();
      const combinations = shortlist.shown();
      const words = announcer.atKey(screen.rows(), screen.cursor(),
                                    { lastKey: lastRead, listing: combinations !== null, combinations });
      if (words) say(words);
      if (listing.onScreen && !listing.complete) shown.pagePrompt(listing.page);
    }
    if (what !== '') showLarger();
  }, (resolve, ms) => window.setTimeout(resolve, ms));
  const printView = createPrintView(document, window);
  const ownLists = createOwnLists(document, program.fs);
  const topSetting = createTopSetting(document, window, program.fs, ownLists.folder, (n) => runs.setTop(n));
  const runs = createRuns(document, program, ownLists.folder, () => {
    queue.clear();
    printView.hide();
    announcer.reset();
    topSetting.runStarts();
  }, () => {
    const words = [announcer.atEnd(screen.rows()), printView.told()].filter(Boolean).join(' ');
    if (words) say(words);
    showLarger();
  });
  const keyboard = listenToKeys(document, window, program, queue, runs.running, say);
  // Whether the screen had the keys when a click on it began: a click that
  // only gives it them keeps nothing; a tap always may.
  let screenHadKeys = false;
  document.getElementById('screen').addEventListener('pointerdown', (event) => {
    screenHadKeys = event.pointerType === 'touch' || document.activeElement === document.getElementById('typing');
  }, true);
  // The table stands at the end of the page, after the scripts: it is read
  // the first time something needs it, once the page is parsed and its
  // first frame painted (inflating and reading it takes some 80 ms).
  const popularity = createPopularity(document);
  const painted = new Promise((resolve) => {
    const afterFrame = () => window.requestAnimationFrame(() => window.setTimeout(resolve, 0));
    if (document.readyState !== 'loading') afterFrame();
    else document.addEventListener('DOMContentLoaded', afterFrame, { once: true });
  });
  const loadTable = () => painted.then(popularity.load);
  const words = document.getElementById('initial-words');
  const card = createNameCard(document, window, loadTable, words ? words.textContent : '');
  const rows = createRankRows(document, loadTable, (name, names, sex, from) => card.open(name, names, sex, from));
  shortlist = createShortlist(document, window, { cell: screen.cell, hadKeys: () => screenHadKeys },
                              () => body.dataset.waiting === 'key',
                              (name, text) => download(document, name, text),
                              {
                                print: () => printView.print('shortlist'),
                                rows,
                                changed: () => {
                                  showLarger();
                                  shown.shortlistChanged();
                                  sheets.shortlistChanged();
                                },
                              });
  shown = createShownPanel(document, window, shortlist, () => queue.push(NEXT_PAGE));
  sheets = createSheetSearch(document, shortlist);
  larger = new PhoneView(document.getElementById('mirror'), (text) => shortlist.toggleShown(text));

  screen.build();
  screen.layOut();
  window.addEventListener('resize', () => {
    screen.layOut();
    showLarger();
  });
  document.getElementById('new-run').addEventListener('click', () => {
    runs.start();
    keyboard.focusTyping();
  });
  return {
    begin: () => {
      keyboard.focusTyping();
      runs.start();
    },
    show: screen.show,
    readKey: () => queue.read().then((key) => {
      lastRead = key & 0xFF;
      return key;
    }),
    sleep: queue.sleep,
    bell: createBell(window),
    printJob: (text, title) => {
      printView.show(text, title);
      sheets.jobShown();
    },
    printJobTooLarge: (limit) => {
      printView.tooLarge(limit);
      sheets.jobNotKept();
    },
    listing: (answers) => {
      Object.assign(listing, { onScreen: answers.dest === 'S', page: 0, complete: false });
      announcer.listingBegins();
      shortlist.listingBegins(answers);
      shown.listingBegins(answers);
      sheets.listingBegins(answers);
      topSetting.listingBegins(answers);
    },
    listingPage: (page) => {
      listing.page = page;
      shortlist.listingPage(page);
    },
    combination: (combination) => {
      shortlist.combination(combination);
      shown.combination(combination.first, combination.middle, combination.page);
    },
    listingScrolled: shortlist.listingScrolled,
    listingComplete: () => {
      listing.complete = true;
      shown.listingComplete();
    },
    listingEnded: () => {
      listing.onScreen = false;
      shortlist.listingEnded();
      shown.listingEnded();
      topSetting.listingEnded();
    },
    sheetName: (id, text) => sheets.name(id, text),
    sheetCombination: (first, middle, sheet) => sheets.combination(first, middle, sheet),
  };
});
watchProgramLoad(window, module, () => started);
