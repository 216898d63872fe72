// What a person who cannot see the screen is told of it, in words, for the
// page's polite live region: each question when it is asked (with what the
// screen wrote above it since the last one: the introduction, the summary),
// that an answer was not taken, each listing page as its combinations, the
// end prompt and the closing screen.
//
// An Announcer is told the screen each time the program waits for a key,
// and once when the run has ended; it gives back the words to say then, or
// null when nothing new is asked (a key typed into an answer). The
// LiveAnnouncer plug-in tells it the model's screens and says its words.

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

// The combinations of a listing row, two to a line in columns: the parts of
// the row between runs of two spaces or more.
export function combinationsOf(row) {
  return row.replace(PICTURE, ' ').split(/\s{2,}/).map((part) => part.trim()).filter(Boolean);
}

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
  constructor() {
    this.reset();
  }

  // A new run: nothing said yet.
  reset() {
    this.said = new Array(ROWS).fill('');  // the rows as last said
    this.asked = null;                      // the question last said
    this.page = 0;                          // listing pages said in this listing
  }

  listingBegins() {
    this.page = 0;
  }

  // The words for the screen `rows` (25 strings) with the cursor at
  // `cursor` ([column, row], 1-based) as the program waits for a key:
  // `question` is the model's question being asked ({ row, column, prompt },
  // the same object while it is the same question), `lastKey` the key the
  // program read last (its character code), `listing` whether a listing to
  // the screen is on it, and `combinations` the texts of those the listing
  // wrote on this page, as it tells them (else they are the rows' columns).
  atKey(rows, cursor, { question, lastKey = 0, listing = false, combinations = null }) {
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
      const shown = combinations || above.flatMap(combinationsOf);
      this.page += 1;
      const count = `${shown.length} combination${shown.length === 1 ? '' : 's'}`;
      return [`Page ${this.page}, ${count}: ${shown.join(', ')}.`, words(question.prompt)]
        .filter(Boolean).join(' ');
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
// and of the run's end, said by `say(text)` (the page's live region); with
// `keyboard` (a page that may have one: not a phone), the first question of
// the page's first run says how Tab works here too.
export class LiveAnnouncer {
  constructor(say, { keyboard = true } = {}) {
    this.say = say;
    this.announcer = new Announcer();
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
          question: model.question, lastKey: model.lastKey, listing: keepable !== null,
          combinations: keepable && keepable.map((c) => c.text),
        });
        if (!said) return;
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
