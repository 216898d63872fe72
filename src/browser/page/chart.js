// Charts of births per year, drawn as SVG: the name card's chart with its
// axes, the years and the births labelled, and the shortlist's small chart
// without them. The scales are pure functions, tested on their own.

const SVG = 'http://www.w3.org/2000/svg';

// A scale from 0 that holds `most`, in round steps: { top, step } with
// `top` a multiple of `step`, step 1, 2 or 5 times a power of ten (and at
// least 1), about `steps` of them.
export function scaleOf(most, steps = 4) {
  if (!(most > 0)) return { top: steps, step: 1 };
  const rough = most / steps;
  const power = 10 ** Math.floor(Math.log10(rough));
  const step = Math.max(1, [1, 2, 5, 10].map((m) => m * power).find((s) => s >= rough));  // whole births
  return { top: Math.ceil(most / step) * step, step };
}

// The years to label between `first` and `last`: round years (a multiple of
// 10, 20, 40 ...) at most `most` of them, always `first`'s decade or later.
export function yearTicks(first, last, most) {
  for (const every of [10, 20, 25, 40, 50, 100]) {
    const ticks = [];
    for (let y = Math.ceil(first / every) * every; y <= last; y += every) ticks.push(y);
    if (ticks.length <= most) return ticks;
  }
  return [first, last];
}

// Births as an axis label: 52k, 1.5k, 800.
export function birthsLabel(n) {
  if (n >= 1000) return `${Number((n / 1000).toFixed(n % 1000 && n < 10000 ? 1 : 0))}k`;
  return String(n);
}

function element(document, name, attributes = {}, text = '') {
  const node = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, String(value));
  if (text) node.textContent = text;
  return node;
}

const pathOf = (births, x, y) =>
  Array.from(births, (n, i) => `${i ? 'L' : 'M'}${x(i).toFixed(1)},${y(n).toFixed(1)}`).join('');

export const FONT_PX = 14;  // labels: the size a phone's reader needs

// The geometry of a chart `width` by `height` px of `years` years from
// `firstYear` up to `most` births: the plot's box and its x and y mappings,
// and yearAt(px) for a point along it.
export function chartFrame(width, height, firstYear, years, most) {
  const scale = scaleOf(most);
  const left = Math.ceil(FONT_PX * 0.6 * (birthsLabel(scale.top).length + 1)) + 4;
  const box = { left, top: FONT_PX, right: width - FONT_PX, bottom: height - FONT_PX * 2 };
  const x = (i) => box.left + (box.right - box.left) * (years > 1 ? i / (years - 1) : 0.5);
  const y = (n) => box.bottom - (box.bottom - box.top) * (n / scale.top);
  const yearAt = (px) => {
    const i = Math.round(((px - box.left) / (box.right - box.left)) * (years - 1));
    return firstYear + Math.max(0, Math.min(years - 1, i));
  };
  return { box, scale, x, y, yearAt };
}

// The name card's chart: `series` is [{ label, births, colour }] over the
// same years from `firstYear`; it is `width` by `height` CSS px, with its
// labels at FONT_PX. `marked` is a year to mark, or null.
export function birthsChart(document, series, firstYear, { width, height, marked = null, title = '' }) {
  const years = series[0].births.length;
  const most = Math.max(...series.map((s) => Math.max(...s.births)));
  const frame = chartFrame(width, height, firstYear, years, most);
  const { box, scale, x, y } = frame;
  const svg = element(document, 'svg', { width, height, viewBox: `0 0 ${width} ${height}`,
                                          class: 'births-chart', role: 'img', 'font-size': FONT_PX });
  if (title) svg.appendChild(element(document, 'title', {}, title));
  for (let n = 0; n <= scale.top; n += scale.step) {
    svg.appendChild(element(document, 'line', { x1: box.left, x2: box.right, y1: y(n), y2: y(n), class: 'grid' }));
    svg.appendChild(element(document, 'text', { x: box.left - 6, y: y(n) + FONT_PX * 0.35,
                                                 'text-anchor': 'end', class: 'births-label' }, birthsLabel(n)));
  }
  const lastYear = firstYear + years - 1;
  const ticks = yearTicks(firstYear, lastYear, Math.max(2, Math.floor((box.right - box.left) / (FONT_PX * 3.2))));
  for (const year of ticks) {
    const px = x(year - firstYear);
    svg.appendChild(element(document, 'line', { x1: px, x2: px, y1: box.bottom, y2: box.bottom + 4, class: 'axis' }));
    svg.appendChild(element(document, 'text', { x: px, y: box.bottom + FONT_PX + 4, 'text-anchor': 'middle',
                                                 class: 'year-label' }, String(year)));
  }
  svg.appendChild(element(document, 'path', { d: `M${box.left},${box.top}V${box.bottom}H${box.right}`, class: 'axis' }));
  for (const s of series) {
    svg.appendChild(element(document, 'path', { d: pathOf(s.births, x, y), class: 'births', stroke: s.colour,
                                                 'data-label': s.label }));
  }
  if (marked !== null && marked >= firstYear && marked <= lastYear) {
    const px = x(marked - firstYear);
    svg.appendChild(element(document, 'line', { x1: px, x2: px, y1: box.top, y2: box.bottom, class: 'marked' }));
  }
  return { svg, frame };
}

// The shortlist's small chart of one name's births: a line, no labels.
export function sparkline(document, births, { width = 64, height = 18, label = '' } = {}) {
  const most = Math.max(1, ...births);
  const x = (i) => 1 + (width - 2) * (births.length > 1 ? i / (births.length - 1) : 0.5);
  const y = (n) => height - 1 - (height - 2) * (n / most);
  const svg = element(document, 'svg', { width, height, viewBox: `0 0 ${width} ${height}`, class: 'sparkline',
                                          role: 'img', 'aria-label': label });
  svg.appendChild(element(document, 'path', { d: pathOf(births, x, y), class: 'births' }));
  return svg;
}
