// The shortlist as a text file, saved by one parent and opened by the
// other: one combination a line, its note after a tab, the other parent's
// note after another.

export const LONGEST = 80;     // the longest line taken from a shortlist file

// Notes stay on their line in a saved file.
export const oneLine = (text) => text.replace(/[\t\r\n]+/g, ' ');

// The file of `items` ([{ text, note, theirNote }]).
export function shortlistText(items) {
  return items.map((item) => [item.text, item.note, item.theirNote || ''].join('\t').replace(/\t+$/, ''))
    .map((line) => `${line}\n`).join('');
}

// The lines of a saved shortlist: { entries: [{ text, note }], skipped }
// where skipped counts the lines that hold no combination; blank lines are
// neither.
export function parseShortlist(fileText) {
  return parseLines(fileText.split(/\r?\n/));
}

// The same for some of a file's lines.
export function parseLines(lines) {
  const entries = [];
  let skipped = 0;
  for (const line of lines) {
    if (!line.trim()) continue;
    const tab = line.indexOf('\t');
    const text = (tab < 0 ? line : line.slice(0, tab)).trim();
    // The note is the file's own; a third column is what it held of ours.
    const note = tab < 0 ? '' : oneLine(line.slice(tab + 1).split('\t')[0]).trim();
    if (!text || text.length > LONGEST) { ++skipped; continue; }
    entries.push({ text, note });
  }
  return { entries, skipped };
}

// What the page says after opening a file.
export function openedNote(fileName, { added, both }, skipped) {
  const left = skipped ? ` ${skipped} line${skipped > 1 ? 's were' : ' was'} not a combination.` : '';
  return `${fileName}: ${added} new, ${both} you both kept.${left}`;
}
