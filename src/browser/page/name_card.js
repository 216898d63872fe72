// The name card: a dialog about one name of a kept combination, opened from
// the shortlist. It shows the name's births per year over the whole table
// (boys and girls where the table has it for both), its peak year, its
// births and rank in the latest year, how it went over the last ten years,
// the combination's initials with the last name and whether they spell a
// word, and a button that says the whole name with the browser's voice.
// Esc or Close closes it, and the focus goes back where it was.
import { birthsChart } from './chart.js';
import {
  asWritten, count, createWordCheck, initialsOf, peakOf, rankText, trendOf, trendText,
} from './name_facts.js';

export const SEXES = [
  { sex: 'M', label: 'Boys', colour: '#6cb6ff' },
  { sex: 'F', label: 'Girls', colour: '#ff8fc0' },
];

// The card's facts about `name` from `table` ({ firstYear, lastYear,
// find(name, sex) }): [{ sex, label, colour, births, rank, peak, trend }]
// for each sex the table holds it in, the combination's sex first.
export function factsOf(table, name, firstSex = 'M') {
  const sexes = firstSex === 'F' ? [SEXES[1], SEXES[0]] : SEXES;
  const facts = [];
  for (const { sex, label, colour } of sexes) {
    const entry = table.find(name, sex);
    if (!entry) continue;
    facts.push({ sex, label, colour, births: entry.births, rank: entry.rank,
                 peak: peakOf(entry.births, table.firstYear), trend: trendOf(entry.births, table.firstYear) });
  }
  return facts;
}

// The whole name as it is said: first, middle, last.
export const spokenName = (c) => [c.first, c.middle, asWritten(c.lastname)].filter(Boolean).join(' ');

// What the card says of a combination ({ first, middle, lastname }):
// its initials, and the word they spell when `words` has it.
export function initialsText(combination, words) {
  const initials = initialsOf(combination.first, combination.middle, combination.lastname);
  const shown = [...initials].join('.\u2009') + '.';
  const word = words.spells(initials);
  const whole = spokenName(combination);
  return word ? `${whole}: the initials ${shown} spell the word \u201c${word}\u201d.`
    : `${whole}: the initials ${shown}`;
}

function make(document, tag, attributes = {}, text = '') {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
  if (text) node.textContent = text;
  return node;
}

// The card in `document`. `loadTable()` gives a promise of the popularity
// table, `wordsText` the two- and three-letter words. open(name,
// combination, sex) shows the card for one name of `combination` ({ first,
// middle, lastname }), `sex` the combination's.
export function createNameCard(document, window, loadTable, wordsText) {
  const words = createWordCheck(wordsText);
  const dialog = make(document, 'dialog', { id: 'name-card', 'aria-labelledby': 'card-name' });
  const heading = make(document, 'h2', { id: 'card-name' });
  const chart = make(document, 'div', { id: 'card-chart' });
  const year = make(document, 'p', { id: 'card-year', 'aria-live': 'polite' });
  const figures = make(document, 'div', { id: 'card-figures' });
  const initials = make(document, 'p', { id: 'card-initials' });
  const say = make(document, 'button', { type: 'button', id: 'card-say' }, 'Say it');
  const sayNote = make(document, 'span', { id: 'card-say-note' });
  const close = make(document, 'button', { type: 'button', id: 'card-close' }, 'Close');
  const buttons = make(document, 'p', { class: 'card-buttons' });
  buttons.append(say, sayNote, close);
  dialog.append(heading, chart, year, figures, initials, buttons);
  document.body.appendChild(dialog);

  let shown = null;  // { name, combination, facts, table, marked }
  let opener = null;

  const speech = window.speechSynthesis;
  const hasVoice = () => Boolean(speech && window.SpeechSynthesisUtterance && speech.getVoices().length);
  function showVoice() {
    const voice = hasVoice();
    say.disabled = !voice;
    sayNote.textContent = voice ? '' : 'This browser has no voice to say it.';
  }
  if (speech) speech.addEventListener('voiceschanged', showVoice);
  say.addEventListener('click', () => {
    if (!shown || !hasVoice()) return;
    speech.cancel();
    const utterance = new window.SpeechSynthesisUtterance(spokenName(shown.combination));
    utterance.lang = 'en-US';
    speech.speak(utterance);
  });

  close.addEventListener('click', () => dialog.close());
  dialog.addEventListener('close', () => {
    if (speech) speech.cancel();
    if (opener && opener.isConnected) opener.focus();
    opener = null;
  });
  window.addEventListener('resize', () => { if (dialog.open) drawChart(); });

  function showYear() {
    const { facts, table, marked } = shown;
    const parts = facts.map((f) => `${count(f.births[marked - table.firstYear])} ${f.label.toLowerCase()}`);
    const ranked = (f) => `${f.rank > 0 ? `#${f.rank}` : 'unranked'} among ${f.label.toLowerCase()}`;
    const rank = marked === table.lastYear ? ` (${facts.map(ranked).join(', ')})` : '';
    year.textContent = `${marked}: ${parts.join(', ')} born${rank}.`;
  }

  function drawChart() {
    const { facts, table, marked, name } = shown;
    chart.textContent = '';
    if (!facts.length) return;
    const width = Math.max(240, Math.min(640, chart.clientWidth || 320));
    const title = `Babies named ${name} per year, ${table.firstYear} to ${table.lastYear}`;
    const { svg, frame } = birthsChart(document, facts, table.firstYear,
                                       { width, height: Math.round(Math.min(260, width * 0.62)), marked, title });
    svg.setAttribute('tabindex', '0');
    svg.setAttribute('aria-label', `${title}; arrow keys pick a year`);
    const pick = (y) => {
      shown.marked = Math.max(table.firstYear, Math.min(table.lastYear, y));
      drawChart();
      showYear();
      chart.querySelector('svg').focus();
    };
    svg.addEventListener('click', (event) => {
      const box = svg.getBoundingClientRect();
      pick(frame.yearAt((event.clientX - box.left) * (width / box.width)));
    });
    svg.addEventListener('keydown', (event) => {
      const step = { ArrowLeft: -1, ArrowRight: 1, PageDown: -10, PageUp: 10 }[event.key];
      if (event.key === 'Home') pick(table.firstYear);
      else if (event.key === 'End') pick(table.lastYear);
      else if (step) pick(shown.marked + step);
      else return;
      event.preventDefault();
    });
    chart.appendChild(svg);
    const legend = make(document, 'p', { class: 'legend' });
    legend.appendChild(make(document, 'span', {}, 'Babies a year:'));
    for (const f of facts) {
      const key = make(document, 'span', { class: 'legend-key' });
      key.style.background = f.colour;
      legend.append(key, make(document, 'span', {}, f.label));
    }
    legend.appendChild(make(document, 'span', { class: 'hint' }, 'Tap the chart, or use the arrow keys, for a year.'));
    chart.appendChild(legend);
  }

  function showFigures() {
    const { facts, table, name } = shown;
    figures.textContent = '';
    if (!facts.length) {
      figures.appendChild(make(document, 'p', {}, `${name} is not in the table of births.`));
      return;
    }
    for (const f of facts) {
      const list = make(document, 'dl', { 'data-sex': f.sex });
      const add = (term, value, key) => {
        list.append(make(document, 'dt', {}, term), make(document, 'dd', { 'data-fact': key }, value));
      };
      const last = f.births[f.births.length - 1];
      add(`${f.label}, ${table.lastYear}`, `${count(last)} births, ${rankText(f.rank, table.lastYear)}`, 'latest');
      add('Peak year', f.peak ? `${f.peak.year} (${count(f.peak.births)} births)` : 'none', 'peak');
      add('Last ten years', trendText(f.trend), 'trend');
      figures.appendChild(list);
    }
  }

  async function open(name, combination, sex, from) {
    opener = from || document.activeElement;
    const table = await loadTable();
    const facts = factsOf(table, name, sex);
    shown = { name, combination, facts, table, marked: table.lastYear };
    heading.textContent = name;
    initials.textContent = initialsText(combination, words);
    if (!dialog.open) dialog.showModal();
    drawChart();
    if (facts.length) showYear(); else year.textContent = '';
    showFigures();
    showVoice();
    close.focus();
  }

  return { open, close: () => dialog.close(), isOpen: () => dialog.open };
}
