// The page of Zobira's browser edition: it shows the program's 80x25 screen,
// turns the keyboard's events into the program's keys, shows a print job as
// paper, lets a person use name lists of their own, keeps a shortlist
// beside the screen and lists what the listing has shown, with a search.
// Each job is a module of its own; here they are put together once the
// program is ready.
import { createBell, createKeyQueue, listenToKeys } from './keys.js';
import { createOwnLists } from './own_lists.js';
import { createPrintView, download } from './print_view.js';
import { watchProgramLoad } from './program_load.js';
import { createRuns, startProgram } from './runs.js';
import { createScreen } from './screen.js';
import { createSheetSearch } from './sheet_search.js';
import { createShortlist } from './shortlist.js';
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
  const showMarks = () => { if (shortlist) shortlist.showMarks(); };

  // Where the listing is: on the screen, its page, and whether it has
  // written all it will; a key read then is a page prompt or the end prompt.
  const listing = { onScreen: false, page: 0, complete: false };

  const screen = createScreen(document, window, palette, showMarks);
  const queue = createKeyQueue((what) => {
    body.dataset.waiting = what;
    if (what !== 'key') return;
    showMarks();
    if (listing.onScreen && !listing.complete) shown.pagePrompt(listing.page);
  }, (resolve, ms) => window.setTimeout(resolve, ms));
  const printView = createPrintView(document, window);
  const ownLists = createOwnLists(document, program.fs);
  const runs = createRuns(document, program, ownLists.folder, () => {
    queue.clear();
    printView.hide();
  });
  const keyboard = listenToKeys(document, window, program, queue, runs.running);
  shortlist = createShortlist(document, window, screen, () => body.dataset.waiting === 'key',
                              (name, text) => download(document, name, text),
                              () => { shown.shortlistChanged(); sheets.shortlistChanged(); });
  shown = createShownPanel(document, window, shortlist, () => queue.push(NEXT_PAGE));
  const sheets = createSheetSearch(document, shortlist);

  screen.build();
  screen.layOut();
  window.addEventListener('resize', screen.layOut);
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
    readKey: queue.read,
    sleep: queue.sleep,
    bell: createBell(window),
    printJob: (text) => {
      printView.show(text);
      sheets.jobShown();
    },
    printJobTooLarge: (limit) => {
      printView.tooLarge(limit);
      sheets.jobNotKept();
    },
    listing: (answers) => {
      Object.assign(listing, { onScreen: answers.dest === 'S', page: 0, complete: false });
      shortlist.listingBegins(answers);
      shown.listingBegins(answers);
      sheets.listingBegins(answers);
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
    },
    sheetName: sheets.name,
    sheetCombination: sheets.combination,
  };
});
watchProgramLoad(window, module, () => started);
