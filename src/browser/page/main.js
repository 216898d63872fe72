// The page of Zobira's browser edition: it shows the program's 80x25 screen,
// turns the keyboard's events into the program's keys, shows a print job as
// paper, lets a person use name lists of their own, cut the lists to their
// most popular names and see how long a listing will be, and keeps a
// shortlist beside the screen, each kept name with its rank, its births over
// the years and a card of its own; it says in words what the screen asks,
// and shows it larger where the screen's text is small. Each job is a module
// of its own; here they are put together once the program is ready.
import { Announcer, liveRegion } from './announcer.js';
import { createBell, createKeyQueue, listenToKeys } from './keys.js';
import { createNameCard } from './name_card.js';
import { createOwnLists } from './own_lists.js';
import { PhoneView } from './phone_view.js';
import { createPopularity } from './popularity.js';
import { createPrintView, download } from './print_view.js';
import { createRuns, startProgram } from './runs.js';
import { createScreen } from './screen.js';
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
                              { print: () => printView.print('shortlist'), changed: showLarger, rows });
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
    printJob: printView.show,
    listing: (answers) => {
      announcer.listingBegins();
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
