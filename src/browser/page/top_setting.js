// The setting that cuts each name list to its most popular names for the
// runs that follow, a plug-in (the lists are in order of popularity, so these are its
// first N entries; empty for whole lists), and the preview of what a
// listing will be: its combinations, and the screens or sheets it takes.
// The preview is for the initials last chosen, or for the worked example
// (J, A, boys) until a listing has begun; while a listing runs, it is that
// listing's, for its destination.
import { extentText, listingExtent, readList } from './listing_extent.js';
import { Holdings } from './plugin.js';
import { MOST_TOP } from './runs.js';

export const EXAMPLE = { first: 'J', middle: 'A', lastname: 'SMITH', sex: 'M' };

// The cut a typed value asks for: a whole number from 1, or 0 for none
// (empty); null when it is not one.
export function topOf(value) {
  const text = String(value).trim();
  if (!text) return 0;
  if (!/^\d+$/.test(text) || Number(text) < 1) return null;
  return Math.min(Number(text), MOST_TOP);
}

const listName = (initial, sex) => `${initial}name-${sex === 'F' ? 'f' : 'm'}.dat`;

// The choice as the preview names it: "J A, boys".
const choiceOf = (a) => `${a.middle === '-' ? a.first : `${a.first} ${a.middle}`}, ${a.sex === 'F' ? 'girls' : 'boys'}`;

// The setting in `document`: the cut is the program's (program.setTop), for
// the runs that follow; the preview follows the model's listing and the
// next run's lists and cut.
export class TopSetting {
  constructor(document) {
    this.document = document;
  }

  activate(model, program) {
    this.model = model;
    this.fs = program.fs;
    const input = this.document.getElementById('top-names');
    const held = new Holdings();
    this.held = held;
    // Shown once the page call that changed it is over.
    const show = () => Promise.resolve().then(() => this.show());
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
    this.held.dispose();
  }

  readListFile(folder, initial, sex) {
    const wanted = listName(initial, sex).toLowerCase();
    const name = this.fs.readdir(folder).find((n) => n.toLowerCase() === wanted);
    return name ? readList(new TextDecoder('latin1').decode(this.fs.readFile(`${folder}/${name}`))) : null;
  }

  // The extent of a listing of `answers` with the lists of `folder` cut to
  // `cut`, or null when a list cannot be read.
  extentOf(answers, folder, cut) {
    try {
      const first = this.readListFile(folder, answers.first, answers.sex);
      const middle = this.readListFile(folder, answers.middle, answers.sex);
      return first && middle ? listingExtent(first, middle, cut) : null;
    } catch (e) {
      return null;
    }
  }

  show() {
    const { model } = this;
    const preview = this.document.getElementById('listing-preview');
    const listing = model.listing && !model.listing.ended ? model.listing.answers : null;
    const answers = listing || (model.listing && model.listing.answers) || EXAMPLE;
    const { lists, top: cut } = listing ? model.run : model.next;
    const extent = this.extentOf(answers, lists, cut);
    const names = cut ? `the ${cut.toLocaleString('en-US')} most popular names of each list` : 'every name';
    let text;
    if (!extent) text = `There is no list for ${choiceOf(answers)}.`;
    else if (listing) text = `This listing, ${choiceOf(answers)} with ${names}: ${extentText(extent, listing.dest)}.`;
    else {
      const what = model.listing ? choiceOf(answers) : `${choiceOf(answers)} (for example)`;
      text = `Next run, ${what} with ${names}: ${extentText(extent)}.`;
    }
    preview.textContent = text;
    // For the tests, which compare the figures with what the run makes.
    preview.dataset.sheets = extent ? extent.sheets : '';
    preview.dataset.screens = extent ? extent.screens : '';
    preview.dataset.combinations = extent ? extent.combinations : '';
  }
}
