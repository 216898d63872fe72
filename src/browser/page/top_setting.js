// The setting that cuts each name list to its most popular names for the
// runs that follow (the lists are in order of popularity, so these are its
// first N entries; empty for whole lists), and the preview of what a
// listing will be: its combinations, and the screens or sheets it takes; a
// plug-in.
// The preview is for the initials last chosen, or for the worked example
// (J, A, boys) until a listing has begun; while a listing runs, it is that
// listing's, for its destination. The program counts it, by running the
// listing where nobody sees it.
import { grouped } from './number_text.js';
import { Holdings } from './plugin.js';
import { SHIPPED_LISTS } from './run_model.js';
import { MOST_TOP } from './runs.js';

// The worked example; src/browser/example_extent.cc measures the same when
// the page is built.
export const EXAMPLE = { first: 'J', middle: 'A', lastname: 'SMITH', sex: 'M' };

// The cut a typed value asks for: a whole number from 1, or 0 for none
// (empty); null when it is not one.
export function topOf(value) {
  const text = String(value).trim();
  if (!text) return 0;
  if (!/^\d+$/.test(text) || Number(text) < 1) return null;
  return Math.min(Number(text), MOST_TOP);
}

const plural = (n, one, many) => `${grouped(n)} ${n === 1 ? one : many}`;

// The extent as a person reads it, for the destination `dest` ('S', 'P'
// or '' for either): "400 combinations: 9 screens, or 8 sheets of paper".
export function extentText(extent, dest = '') {
  const combinations = plural(extent.combinations, 'combination', 'combinations');
  const screens = plural(extent.screens, 'screen', 'screens');
  const sheets = plural(extent.sheets, 'sheet', 'sheets');
  // A print-out past what the page keeps is said before it is chosen.
  const kept = extent.print_bytes > extent.page_keeps
    ? `; its print-out would be over ${grouped(extent.page_keeps / 1e6)} MB, more than this page ` +
      'keeps: fewer names, or the terminal edition'
    : '';
  if (dest === 'S') return `${combinations} on ${screens}`;
  if (dest === 'P') return `${combinations} on ${sheets} of paper${kept}`;
  return `${combinations}: ${screens}, or ${sheets} of paper${kept}`;
}

// The choice as the preview names it: "J A, boys".
const choiceOf = (a) => `${a.middle === '-' ? a.first : `${a.first} ${a.middle}`}, ${a.sex === 'F' ? 'girls' : 'boys'}`;

// What the preview says of `extent` (as the program's measureListing gives
// it) for `answers`: of the listing under way, or of the next run for the
// initials last `chosen` (else the example), each list cut to `top`.
export function previewText(extent, answers, { underWay = false, chosen = false, top = 0 } = {}) {
  const choice = choiceOf(answers);
  if (extent.missing.length) return `There is no list for ${choice}.`;
  if (extent.unread.length) return `A list for ${choice} cannot be read whole.`;
  const names = top ? `the ${grouped(top)} most popular names of each list` : 'every name';
  if (underWay) return `This listing, ${choice} with ${names}: ${extentText(extent, answers.dest)}.`;
  return `Next run, ${chosen ? choice : `${choice} (for example)`} with ${names}: ${extentText(extent)}.`;
}

// The setting in `document`: the cut is the program's (program.setTop), for
// the runs that follow; the preview follows the model's listing and the
// next run's lists and cut.
// The preview is measured once the changes that ask for it settle (typing
// a number, taking lists): the program runs the listing to count it, some
// 10 ms for the shipped lists but half a second for lists of 999 names.
export const SETTLE_MS = 150;

export class TopSetting {
  constructor(document, window) {
    this.document = document;
    this.window = window;
  }

  activate(model, program) {
    this.model = model;
    this.program = program;
    const input = this.document.getElementById('top-names');
    const held = new Holdings();
    this.held = held;
    const show = () => {
      this.window.clearTimeout(this.timer);
      this.timer = this.window.setTimeout(() => this.show(), SETTLE_MS);
    };
    held.observe(model, { listingBegins: show, listingEnded: show, nextRunChanged: show });
    held.listen(input, 'input', () => {
      const wanted = topOf(input.value);
      input.setAttribute('aria-invalid', wanted === null ? 'true' : 'false');
      if (wanted === null) {
        this.document.getElementById('listing-preview').textContent =
          'The number of names is a whole number from 1, or empty for every name.';
      } else {
        program.setTop(wanted);
      }
    });
    this.show();
  }

  dispose() {
    this.window.clearTimeout(this.timer);
    this.held.dispose();
  }

  // The worked example's figures as the page carries them (#example-extent,
  // measured when the page was built by the same code), for the shipped
  // lists whole: the page's start runs no listing for them.
  carried(lists, top) {
    if (lists !== SHIPPED_LISTS || top !== 0) return null;
    const element = this.document.getElementById('example-extent');
    try {
      return element ? JSON.parse(element.textContent) : null;
    } catch (e) {
      return null;
    }
  }

  show() {
    const { model } = this;
    const preview = this.document.getElementById('listing-preview');
    const underWay = model.listing && !model.listing.ended;
    const answers = model.listing ? model.listing.answers : EXAMPLE;
    const { lists, top } = underWay ? model.run : model.next;
    const { first, middle, sex, lastname } = answers;
    const extent = (!model.listing && this.carried(lists, top)) ||
      this.program.measureListing({ lists, first, middle, sex, lastname, top });
    const whole = extent.missing.length === 0 && extent.unread.length === 0;
    preview.textContent = previewText(extent, answers, { underWay, chosen: Boolean(model.listing), top });
    // For the tests, which compare the figures with what the run makes.
    for (const figure of ['combinations', 'screens', 'sheets']) preview.dataset[figure] = whole ? extent[figure] : '';
  }
}
