// The page of Zobira's browser edition: it shows the program's 80x25 screen,
// turns the keyboard's events into the program's keys, shows a print job as
// paper, lets a person use name lists of their own, cut the lists to their
// most popular names and see how long a listing will be, and keeps a
// shortlist beside the screen, each kept name with its rank, its births over
// the years and a card of its own; it says in words what the screen asks,
// shows it larger where the screen's text is small, offers the answers to
// its questions as buttons, and lists what the listing has shown, with a
// search.
//
// Each of these is a plug-in over the one model of the run (run_model.js,
// plugin.js): the lists below are the page. Once the program is ready the
// first list is activated in its order and the first run begins; the rest,
// which the first frame does not need, once that frame is painted.
import { AnswerButtons } from './answer_buttons.js';
import { LiveAnnouncer, liveRegion } from './announcer.js';
import { PageFinder } from './find_ahead.js';
import { Bell, Keyboard, NO_KEYBOARD } from './keys.js';
import { NameCard } from './name_card.js';
import { OwnLists } from './own_lists.js';
import { Paper } from './paper.js';
import { LargerView } from './phone_view.js';
import { PrintView, download } from './print_view.js';
import { watchProgramLoad } from './program_load.js';
import { RunControls } from './run_controls.js';
import { startProgram } from './runs.js';
import { ScreenMarks } from './screen_marks.js';
import { ScreenView } from './screen.js';
import { SheetSearch } from './sheet_search.js';
import { ShortlistPanel } from './shortlist_panel.js';
import { ShortlistStore } from './shortlist_store.js';
import { ShownPanel } from './shown_panel.js';
import { TopSetting } from './top_setting.js';

// What the plug-ins share: the live region, the paper, the shortlist, the
// screen's cells, Find ahead, the print view's sheets and the name card
// that the shortlist opens.
const say = liveRegion(document.getElementById('spoken'));
const paper = new Paper(document, window);
const shortlist = new ShortlistStore(window);
const screen = new ScreenView(document, window);
const words = () => {
  const element = document.getElementById('initial-words');
  return element ? element.textContent : '';
};
const card = new NameCard(document, window, words);
const finder = new PageFinder(window);
const printView = new PrintView(document, window, paper);
// The screen's frame fitted to the window at once, before the program has
// arrived: nothing moves when it starts.
screen.fit();

const module = startProgram(window, [
  screen,
  new Keyboard(document, window, say),
], [
  // The preview below the screen has its room kept (zobira.css); its worked
  // example is carried by the page, measured when the page was built.
  new TopSetting(document, window),
  new OwnLists(document),
  new Bell(window),
  // Before Find ahead: the page Find ahead stops at is one it turned, and
  // the announcer keeps quiet about it (the shown list says what it found).
  new LiveAnnouncer(say, finder, { keyboard: !window.matchMedia(NO_KEYBOARD).matches }),
  finder,
  new ScreenMarks(document, window, screen, shortlist, finder),
  new LargerView(document, screen, shortlist, finder),
  new AnswerButtons(document, window),
  new RunControls(document),
  printView,
  new ShortlistPanel(document, window, {
    shortlist, paper, save: (name, text) => download(document, name, text), openCard: card.open,
  }),
  new ShownPanel(document, window, shortlist, finder),
  new SheetSearch(document, shortlist, printView),
  card,
]);
watchProgramLoad(window, module, () => module.started);
