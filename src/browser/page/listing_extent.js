// How long a listing will be before it runs: its combinations, the screens
// it fills and the sheets its print job has, from the two lists it reads.
// It follows the listing's own rules: the first-name list's count gives the
// number of first names; for each, the middle-name list is read again from
// its count, two entries an output line; a right column equal to the left
// (the list ran out, or two equal names) leaves the line one column wide,
// which on the screen takes a second, empty row. A screen page ends when 23
// rows are used; a sheet holds 26 text rows, and a sheet with no text is no
// sheet. A cut to the first `top` names makes a longer count that number and
// reads past it as past the file's end.

export const SCREEN_ROWS = 23;
export const SHEET_ROWS = 26;

// A list file's count line and entries, as the listing reads them: the
// count as a C program's number (white space, a sign, digits), the entries
// one a line without their line ends.
export function readList(text) {
  const lines = text.split('\n');
  const match = /^\s*([+-]?)(\d*)/.exec(lines[0]);
  const digits = match[2].slice(0, 6);
  const value = digits ? Number(digits) : 0;
  const entries = lines.slice(1).map((line) => line.replace(/\r$/, ''));
  if (entries.length && entries[entries.length - 1] === '') entries.pop();  // the last line end
  return { count: match[1] === '-' ? -value : value, entries };
}

const cut = (list, top) => ({
  count: top > 0 ? Math.min(list.count, top) : list.count,
  entries: top > 0 ? list.entries.slice(0, top) : list.entries,
});

// Whether each output line of one first name has both columns: the same
// for every first name, since the middle-name list is read afresh for each.
export function lineShapes(middle) {
  const shapes = [];
  let held = '';
  const read = (k) => {
    if (k < middle.entries.length) held = middle.entries[k];
    return k < middle.entries.length;
  };
  for (let j = 0; j < middle.count; j += 2) {
    read(j);
    const left = held;
    const took = read(j + 1);
    shapes.push(took && held.toLowerCase() !== left.toLowerCase());
  }
  return shapes;
}

// { combinations, screens, sheets } of a listing of `first` and `middle`
// (each { count, entries }, as readList gives), cut to `top` names (0 for
// all); screens counts the screen pages that show combinations.
export function listingExtent(first, middle, top = 0) {
  const firsts = Math.max(0, cut(first, top).count);
  const shapes = lineShapes(cut(middle, top));
  const perFirst = shapes.reduce((sum, both) => sum + (both ? 2 : 1), 0);
  const rows = firsts * shapes.length;
  let screens = 0;
  let used = 0;
  for (let i = 0; i < firsts && shapes.length; ++i) {
    for (const both of shapes) {
      used += both ? 1 : 2;
      if (used >= SCREEN_ROWS) { ++screens; used = 0; }
    }
  }
  if (used > 0) ++screens;
  return { combinations: firsts * perFirst, screens, sheets: Math.ceil(rows / SHEET_ROWS) };
}

// A whole number with its thousands apart, "15,755": as toLocaleString('en')
// writes it, without the 15 ms its first call takes to set up the locale,
// which the page's start would pay.
export const grouped = (n) => String(n).replace(/\B(?=(\d{3})+$)/g, ',');

const plural = (n, one, many) => `${grouped(n)} ${n === 1 ? one : many}`;

// The extent as a person reads it, for the destination `dest` ('S', 'P'
// or '' for either): "400 combinations: 9 screens, or 8 sheets of paper".
export function extentText(extent, dest = '') {
  const combinations = plural(extent.combinations, 'combination', 'combinations');
  const screens = plural(extent.screens, 'screen', 'screens');
  const sheets = plural(extent.sheets, 'sheet', 'sheets');
  if (dest === 'S') return `${combinations} on ${screens}`;
  if (dest === 'P') return `${combinations} on ${sheets} of paper`;
  return `${combinations}: ${screens}, or ${sheets} of paper`;
}
