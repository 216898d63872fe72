// What the shortlist shows beside each kept combination: the first and the
// middle name, each with its rank in the latest year and a small chart of
// its births per year, a click on either opening its name card; and the
// same ranks on the shortlist's paper.
import { sparkline } from './chart.js';
import { rankText } from './name_facts.js';

// The names of a kept combination: { first, middle, lastname, sex } as the
// listing told them, or, for one read from a file, from its text (first
// and middle name, then the last name) and the choice it came from ("...,
// girls"); sex '' when nothing tells it.
export function namesOf(item) {
  if (item.first) {
    return { first: item.first, middle: item.middle || '', lastname: item.lastname || '', sex: item.sex || '' };
  }
  const words = item.text.trim().split(/\s+/);
  const lastname = words.length > 1 ? words.pop() : '';
  const sex = /, girls$/.test(item.from) ? 'F' : /, boys$/.test(item.from) ? 'M' : '';
  return { first: words[0] || '', middle: words.slice(1).join(' '), lastname, sex };
}

// The table's entry for `name` in `sex`, or when the sex is not known, the
// one of either sex that ranks higher in the latest year.
export function entryOf(table, name, sex) {
  if (sex) return table.find(name, sex);
  const found = ['M', 'F'].map((s) => table.find(name, s)).filter(Boolean);
  const ranked = (e) => (e.rank > 0 ? e.rank : Infinity);
  return found.sort((a, b) => ranked(a) - ranked(b))[0] || null;
}

// A name's rank on paper, "Joshua #57", or null when the table does not
// hold it.
export function rankNote(table, name, sex) {
  const entry = entryOf(table, name, sex);
  if (!entry) return null;
  return `${name} ${entry.rank > 0 ? `#${entry.rank}` : 'unranked'}`;
}

// A kept combination on paper: its text and its names' ranks, "Joshua
// Andrew SMITH (Joshua #57, Andrew #41 in 2024)".
export function sheetLineOf(table, item) {
  const names = namesOf(item);
  const ranks = [names.first, names.middle].filter(Boolean).map((n) => rankNote(table, n, names.sex))
    .filter(Boolean);
  return ranks.length ? `${item.text} (${ranks.join(', ')} in ${table.lastYear})` : item.text;
}

// The shortlist's rows in `document`: loadTable() gives a promise of the
// popularity table, openCard(name, names, sex, button) opens a name card.
export function createRankRows(document, loadTable, openCard) {
  let table = null;
  const loading = () => Promise.resolve().then(loadTable).then((t) => { table = t; return t; });

  function nameButton(name, names, t) {
    const entry = entryOf(t, name, names.sex);
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'name-button';
    button.dataset.name = name;
    const label = document.createElement('span');
    label.className = 'name';
    label.textContent = name;
    const rank = document.createElement('span');
    rank.className = 'rank';
    rank.textContent = entry && entry.rank > 0 ? `#${entry.rank}` : '\u2013';
    button.append(label, rank);
    if (entry) {
      button.appendChild(sparkline(document, entry.births, { label: `births of ${name} per year` }));
    }
    const ranked = entry ? rankText(entry.rank, t.lastYear) : 'not in the table';
    button.setAttribute('aria-label', `${name}, ${ranked}: open its card`);
    button.addEventListener('click', () => openCard(name, names, entry ? entry.sex : names.sex, button));
    return button;
  }

  function fill(box, item, t) {
    const names = namesOf(item);
    box.textContent = '';
    for (const name of [names.first, names.middle]) if (name) box.appendChild(nameButton(name, names, t));
  }

  return {
    decorate(entry, item) {
      const box = document.createElement('span');
      box.className = 'ranks';
      entry.appendChild(box);
      if (table) fill(box, item, table);
      else loading().then((t) => fill(box, item, t), () => { box.textContent = ''; });
    },
    sheetLine: (item) => (table ? sheetLineOf(table, item) : item.text),
    printReady: () => (table ? true : loading()),
    load: loading,
  };
}
