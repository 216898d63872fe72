// The setting that cuts each name list to its most popular names for the
// runs that follow (the lists are in order of popularity, so these are its
// first N entries; empty for whole lists), and the preview of what a
// listing will be: its combinations, and the screens or sheets it takes.
// The preview is for the initials last chosen, or for the worked example
// (J, A, boys) until a listing has begun; while a listing runs, it is that
// listing's, for its destination.
import { extentText, listingExtent, readList } from './listing_extent.js';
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

// The setting in `document` of `window`: `fs` the program's file system, `listsFolder()`
// the folder the next run reads, `setTop(n)` hands the cut to the runs.
// listingBegins(answers) and listingEnded() follow the listing; runStarts()
// is called as each run begins, and fixes the cut for it.
export function createTopSetting(document, window, fs, listsFolder, setTop) {
  const $ = (id) => document.getElementById(id);
  const input = $('top-names');
  const preview = $('listing-preview');
  let top = 0;
  let runTop = 0;
  let chosen = null;    // the answers of the last listing
  let listing = null;   // the answers of the listing under way

  function readListFile(initial, sex) {
    const folder = listsFolder();
    const wanted = listName(initial, sex).toLowerCase();
    const name = fs.readdir(folder).find((n) => n.toLowerCase() === wanted);
    return name ? readList(new TextDecoder('latin1').decode(fs.readFile(`${folder}/${name}`))) : null;
  }

  // The extent of a listing of `answers` cut to `cut`, or null when a list
  // cannot be read.
  function extentOf(answers, cut) {
    try {
      const first = readListFile(answers.first, answers.sex);
      const middle = readListFile(answers.middle, answers.sex);
      return first && middle ? listingExtent(first, middle, cut) : null;
    } catch (e) {
      return null;
    }
  }

  function show() {
    const answers = listing || chosen || EXAMPLE;
    const cut = listing ? runTop : top;
    const extent = extentOf(answers, cut);
    const names = cut ? `the ${cut.toLocaleString('en-US')} most popular names of each list` : 'every name';
    let text;
    if (!extent) text = `There is no list for ${choiceOf(answers)}.`;
    else if (listing) text = `This listing, ${choiceOf(answers)} with ${names}: ${extentText(extent, listing.dest)}.`;
    else {
      const what = chosen ? choiceOf(answers) : `${choiceOf(answers)} (for example)`;
      text = `Next run, ${what} with ${names}: ${extentText(extent)}.`;
    }
    preview.textContent = text;
    preview.dataset.sheets = extent ? extent.sheets : '';
    preview.dataset.screens = extent ? extent.screens : '';
    preview.dataset.combinations = extent ? extent.combinations : '';
  }

  function onInput() {
    const wanted = topOf(input.value);
    input.setAttribute('aria-invalid', wanted === null ? 'true' : 'false');
    if (wanted === null) {
      preview.textContent = 'The number of names is a whole number from 1, or empty for every name.';
      return;
    }
    top = wanted;
    setTop(top);
    show();
  }

  input.addEventListener('input', onInput);
  // The lists' note changes whenever other lists are taken for the next run.
  new window.MutationObserver(show).observe($('lists-note'), { childList: true, characterData: true, subtree: true });
  show();

  return {
    runStarts() { runTop = top; },
    listingBegins(answers) { listing = answers; chosen = answers; show(); },
    listingEnded() { listing = null; show(); },
    top: () => top,
  };
}
