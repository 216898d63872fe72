// The page of Zobira's browser edition: it shows the program's 80x25 screen,
// turns the keyboard's events into the program's keys, shows a print job as
// paper, lets a person use name lists of their own, cut the lists to their
// most popular names and see how long a listing will be, and keeps a
// shortlist beside the screen, each kept name with its rank, its births over
// the years and a card of its own. Each job is a module of its own; here
// they are put together once the program is ready.
import { createBell, createKeyQueue, listenToKeys } from './keys.js';
import { createOwnLists } from './own_lists.js';
import { createPrintView, download } from './print_view.js';
import { createRuns, startProgram } from './runs.js';
import { createScreen } from './screen.js';
import { createNameCard } from './name_card.js';
import { createPopularity } from './popularity.js';
import { createShortlist } from './shortlist.js';
import { createRankRows } from './shortlist_ranks.js';
import { createTopSetting } from './top_setting.js';

startProgram(window, (program) => {
  const body = document.body;
  const palette = [];
  for (let i = 0; i < 16; ++i) palette.push(program.colour(i));
  let shortlist = null;
  const showMarks = () => { if (shortlist) shortlist.showMarks(); };

  const screen = createScreen(document, window, palette, showMarks);
  const queue = createKeyQueue((what) => {
    body.dataset.waiting = what;
    if (what === 'key') showMarks();
  }, (resolve, ms) => window.setTimeout(resolve, ms));
  const printView = createPrintView(document, window);
  const ownLists = createOwnLists(document, program.fs);
  const topSetting = createTopSetting(document, window, program.fs, ownLists.folder, (n) => runs.setTop(n));
  const runs = createRuns(document, program, ownLists.folder, () => {
    queue.clear();
    printView.hide();
    topSetting.runStarts();
  });
  const keyboard = listenToKeys(document, window, program, queue, runs.running);
  const loadTable = createPopularity(document).load;
  const words = document.getElementById('initial-words');
  const card = createNameCard(document, window, loadTable, words ? words.textContent : '');
  const rankRows = createRankRows(document, loadTable,
                                  (name, names, sex, from) => card.open(name, names, sex, from));
  shortlist = createShortlist(document, window, screen, () => body.dataset.waiting === 'key',
                              (name, text) => download(document, name, text), rankRows);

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
    printJob: printView.show,
    listing: (answers) => {
      shortlist.listingBegins(answers);
      topSetting.listingBegins(answers);
    },
    listingPage: shortlist.listingPage,
    combination: shortlist.combination,
    listingScrolled: shortlist.listingScrolled,
    listingEnded: () => {
      shortlist.listingEnded();
      topSetting.listingEnded();
    },
  };
});
