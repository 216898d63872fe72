// What a person who cannot see the screen is told of it, in words, for the
// page's polite live region: each question when it is asked (with what the
// screen wrote above it since the last one: the introduction, the summary),
// that an answer was not taken, each listing page as a short summary of its
// combinations (which the larger view lists, to be read one by one), the
// end prompt and the closing screen.
//
// An Announcer is told the screen each time the program waits for a key,
// and once when the run has ended; it gives back the words to say then, or
// null when nothing new is asked (a key typed into an answer). The
// LiveAnnouncer plug-in tells it the model's screens and says its words,
// but none for the pages Find ahead turns (it says where it is itself).

import { ENTER, TAB_TOLD } from './keys.js';
import { pointerLabel } from './paper.js';
import { Holdings } from './plugin.js';
import { ROWS } from './program_interface.js';

// Block and line glyphs draw pictures (the title's letters, frames): they
// say nothing in words.
const PICTURE = /[\u2500-\u259f]/g;

// A row as words: pictures left out, runs of spaces as one.
export function words(row) {
  return row.replace(PICTURE, ' ').replace(/\s+/g, ' ').trim();
}

// "Joshua with Andrew to Axel": a run of combinations of one first name.
function firstWith(first, middles) {
  if (middles.every((middle) => !middle)) return first;
  if (middles.length === 1) return `${first} with ${middles[0]}`;
  return `${first} with ${middles[0]} to ${middles[middles.length - 1]}`;
}

// A listing page's combinations ({ first, middle }) in a few words, as a
// glance at the page gives them: each first name with its first and last
// middle name, or, past two first names, the first and the last
// combination.
export function pageSummary(combinations) {
  const runs = [];
  for (const { first, middle } of combinations) {
    const run = runs[runs.length - 1];
    if (run && run.first === first) run.middles.push(middle); else runs.push({ first, middles: [middle] });
  }
  if (runs.length <= 2) return runs.map((run) => firstWith(run.first, run.middles)).join(' and ');
  const last = runs[runs.length - 1];
  const [from, to] = [runs[0], last].map((run, k) => {
    const middle = k === 0 ? run.middles[0] : run.middles[run.middles.length - 1];
    return middle ? `${run.first} ${middle}` : run.first;
  });
  return `${from} to ${to}, ${runs.length} first names`;
}

// What the live region says of listing page `page` with `combinations`
// ({ first, middle }) at the prompt `prompt`; `hint`, when given, tells
// where the combinations are read one by one.
export function pageWords(page, combinations, prompt, hint = '') {
  if (combinations.length === 0) return words(prompt);
  const count = `${combinations.length} combination${combinations.length === 1 ? '' : 's'}`;
  const where = hint ? `; ${hint}` : '';
  return `Page ${page}: ${pageSummary(combinations)}, ${count}${where}. ${words(prompt)}`.trim();
}

// Where a listing page's combinations are, one by one: the first Tab stop
// after the screen, the larger view's list; on a phone, which has no Tab,
// that list as it stands after the screen.
export const LISTED_HINT = 'Tab from the screen goes to them once Ctrl+M lets Tab move the focus';
export const LISTED_BY_TOUCH = 'the larger view after the screen lists them one by one';

// The page's polite live region `element` as say(text): words said again
// are news again (a space of difference, which a screen reader does not
// say).
export function liveRegion(element) {
  let last = '';
  return (text) => {
    last = text === last.trimEnd() && !last.endsWith(' ') ? `${text} ` : text;
    element.textContent = last;
  };
}

export class Announcer {
  // `keyboard`: the page may have one (not a phone).
  constructor({ keyboard = true } = {}) {
    this.listed = keyboard ? LISTED_HINT : LISTED_BY_TOUCH;
    this.reset();
  }

  // A new run: nothing said yet.
  reset() {
    this.said = new Array(ROWS).fill('');  // the rows as last said
    this.asked = null;                      // the question last said
    this.hinted = false;                    // where the combinations are, said
  }

  listingBegins() {
    this.hinted = false;
  }

  // The words for the screen `rows` (25 strings) with the cursor at
  // `cursor` ([column, row], 1-based) as the program waits for a key:
  // `question` is the model's question being asked ({ row, column, prompt },
  // the same object while it is the same question), `lastKey` the key the
  // program read last (its character code), and `listing`, when a listing
  // page is on the screen, { page, combinations } ({ first, middle } as the
  // listing told them).
  atKey(rows, cursor, { question, lastKey = 0, listing = null }) {
    const [x, y] = cursor;
    if (question === this.asked) {
      const answer = rows[y - 1].slice(question.column - 1).trim();
      // Asked again in place: the answer was typed, Enter read, and the
      // answer is gone.
      if (lastKey === ENTER && answer === '' && x === question.column) {
        return `Not taken. ${words(question.prompt)}`;
      }
      return null;
    }
    const first = listing ? 0 : this.firstChanged(rows, y);
    const above = rows.slice(first, y - 1);
    this.said = rows.slice();
    this.asked = question;
    if (listing) {
      const hint = !this.hinted && listing.combinations.length > 0;
      if (hint) this.hinted = true;
      return pageWords(listing.page, listing.combinations, question.prompt, hint ? this.listed : '');
    }
    return [...above.map(words), words(question.prompt)].filter(Boolean).join(' ');
  }

  // The words for the last screen of a run (the closing): what it shows
  // that was not said before.
  atEnd(rows) {
    const first = this.firstChanged(rows, ROWS + 1);
    const text = rows.slice(first).map(words).filter(Boolean).join(' ');
    this.said = rows.slice();
    this.asked = null;
    return text || null;
  }

  // The first row (0-based) before row `y` (1-based) that differs from what
  // was said; the row of an answered question counts with its answer.
  firstChanged(rows, y) {
    const q = this.asked;
    for (let i = 0; i < y - 1; ++i) {
      let said = this.said[i];
      if (q && i === q.row - 1 && rows[i].slice(0, q.column - 1).trimEnd() === q.prompt) said = rows[i];
      if (rows[i] !== said) return i;
    }
    return y - 1;
  }
}

// What the page says once a run has ended with a print job.
export const jobTold = (job) =>
  (job && job.sheets ? `${pointerLabel(job.sheets).slice(0, -2)}, below the screen.` : '');

// The announcer, a plug-in: the words of each screen the program waits on,
// and of the run's end, said by `say(text)` (the page's live region); none
// for a page that `finder` (the PageFinder) turned while it looks ahead.
// With `keyboard` (a page that may have one: not a phone), the first
// question of the page's first run says how Tab works here too; without
// it, nothing names Tab.
export class LiveAnnouncer {
  constructor(say, finder, { keyboard = true } = {}) {
    this.say = say;
    this.finder = finder;
    this.announcer = new Announcer({ keyboard });
    this.tabTold = !keyboard;
  }

  activate(model) {
    const { announcer } = this;
    this.held = new Holdings();
    this.held.observe(model, {
      runBegins: () => announcer.reset(),
      listingBegins: () => announcer.listingBegins(),
      keyWait: () => {
        const keepable = model.keepable();
        const said = announcer.atKey(model.screen.rows, model.screen.cursor, {
          question: model.question, lastKey: model.lastKey,
          listing: keepable && { page: model.listing.page, combinations: keepable },
        });
        if (!said || (keepable && this.finder.quiet)) return;
        const first = !this.tabTold && model.question.field === 'firstinitial';
        this.tabTold = this.tabTold || first;
        this.say(first ? `${said} ${TAB_TOLD}` : said);
      },
      runEnds: () => {
        const said = [announcer.atEnd(model.screen.rows), jobTold(model.job)].filter(Boolean).join(' ');
        if (said) this.say(said);
      },
    });
  }

  dispose() {
    this.held.dispose();
  }
}
