// The page of Zobira's browser edition: it shows the program's 80x25 screen,
// turns the keyboard's events into the program's keys, shows a print job as
// paper, lets a person use name lists of their own and keeps a shortlist
// beside the screen. Each job is a module of its own; here they are put
// together once the program is ready.
import { createBell, createKeyQueue, listenToKeys } from './keys.js';
import { createOwnLists } from './own_lists.js';
import { createPrintView, download } from './print_view.js';
import { createRuns, startProgram } from './runs.js';
import { createScreen } from './screen.js';
import { createShortlist } from './shortlist.js';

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
  const runs = createRuns(document, program, ownLists.folder, () => {
    queue.clear();
    printView.hide();
  });
  const keyboard = listenToKeys(document, window, program, queue, runs.running);
  shortlist = createShortlist(document, window, screen, () => body.dataset.waiting === 'key',
                              (name, text) => download(document, name, text));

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
    listing: shortlist.listingBegins,
    listingPage: shortlist.listingPage,
    combination: shortlist.combination,
    listingScrolled: shortlist.listingScrolled,
    listingEnded: shortlist.listingEnded,
  };
});
