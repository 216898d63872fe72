// What a name card and the shortlist say about a name, worked out from its
// births per year in the popularity table: its peak, how it went over the
// last years, the initials of a combination and whether they spell a word.
// Pure functions: no page, no table of their own.

// Births as a person reads them: 42,198.
export const count = (n) => String(n).replace(/\B(?=(\d{3})+(?!\d))/g, ',');

// The year with the most births (the earliest of equal ones) and those
// births; null when the name has none in any year.
export function peakOf(births, firstYear) {
  let best = -1;
  for (let i = 0; i < births.length; ++i) if (births[i] > 0 && (best < 0 || births[i] > births[best])) best = i;
  return best < 0 ? null : { year: firstYear + best, births: births[best] };
}

export const TREND_YEARS = 10;
const STEADY = 0.05;  // a change of at most 5% either way is no change

// How the name went from `years` years before the last year of `births` to
// the last: { way: 'rose' | 'fell' | 'steady' | 'new' | 'none', from, to,
// fromYear, toYear, change (a fraction, null for 'new' and 'none') }.
export function trendOf(births, firstYear, years = TREND_YEARS) {
  const last = births.length - 1;
  const before = Math.max(0, last - years);
  const from = births[before];
  const to = births[last];
  const result = { from, to, fromYear: firstYear + before, toYear: firstYear + last, change: null };
  if (from === 0) return { ...result, way: to > 0 ? 'new' : 'none' };
  const change = (to - from) / from;
  const way = change > STEADY ? 'rose' : change < -STEADY ? 'fell' : 'steady';
  return { ...result, way, change };
}

// The trend in words, for a line headed "Last ten years": "Rose 35%
// (3,879 in 2014, 5,244 in 2024)."
export function trendText(trend) {
  const span = `${count(trend.from)} in ${trend.fromYear}, ${count(trend.to)} in ${trend.toYear}`;
  const percent = trend.change === null ? '' : ` ${Math.round(Math.abs(trend.change) * 100)}%`;
  switch (trend.way) {
    case 'rose': return `Rose${percent} (${span}).`;
    case 'fell': return `Fell${percent} (${span}).`;
    case 'steady': return `About the same (${span}).`;
    case 'new': return `New (none in ${trend.fromYear}, ${count(trend.to)} in ${trend.toYear}).`;
    default: return `No births in ${trend.fromYear} or ${trend.toYear}.`;
  }
}

// The rank in the last year as a person reads it.
export const rankText = (rank, year) => (rank > 0 ? `#${rank} in ${year}` : `not ranked in ${year}`);

// A last name as it is said and written in a sentence: SMITH as Smith,
// O'NEIL as O'Neil.
export const asWritten = (name) => name.toLowerCase().replace(/(^|[^a-z])([a-z])/g, (m, a, b) => a + b.toUpperCase());

// The initials of a combination, its first, middle (may be empty) and last
// name, in capitals: "JAS".
export function initialsOf(first, middle, lastname) {
  return [first, middle, lastname].map((name) => (name || '').trim().charAt(0)).join('').toUpperCase();
}

// The check of initials against a word list: `wordsText` holds the two- and
// three-letter words, lower case, separated by white space. spells(initials)
// gives the word they spell (lower case), or null.
export function createWordCheck(wordsText) {
  const words = new Set(wordsText.split(/\s+/).filter((w) => /^[a-z]{2,3}$/.test(w)));
  return {
    size: words.size,
    spells(initials) {
      const word = initials.toLowerCase();
      return words.has(word) ? word : null;
    },
  };
}
