// The page's chart: Z against Pr at one case's Tr, drawn as SVG. The chart
// fit's curve is solid, DAK's dashed, Hall-Yarborough's dash-dotted, the case's point marked and the band
// edges of the fit dotted, as in docs/z-vs-pr.png. Behind them, every row of
// the last table, coloured by the fit's temperature band. The band edges
// are the program's own (view.bounds), not written out here.
'use strict';

const chart_pr_to = 15;
// One colour a temperature band: below the fit's range, its four bands from
// cold to hot, above its range. They are six of Okabe and Ito's colours for
// readers with any colour vision ("Color Universal Design", 2008): grey,
// blue, sky blue, yellow, vermillion and black, which stay apart from each
// other and from the white ground under protanopia, deuteranopia and
// tritanopia as Machado, Oliveira and Fernandes (2009) model them.
const chart_band_colours = ['#999999', '#0072B2', '#56B4E9', '#F0E442', '#D55E00', '#000000'];
// A table's point, in CSS pixels a side: large enough to tell its colour.
const chart_point_px = 5;

function svg_element(name, attributes, text) {
  const element = document.createElementNS('http://www.w3.org/2000/svg', name);
  for (const key of Object.keys(attributes)) {
    element.setAttribute(key, attributes[key]);
  }
  if (text !== undefined) {
    element.textContent = text;
  }
  return element;
}

// Samples z_at over each band of Pr apart, so that a jump at an edge is
// drawn as one and not as a steep line. A NaN ends a piece of the curve.
function sample_curve(z_at, band_edges) {
  const edges = band_edges.concat([chart_pr_to]);
  const pieces = [];
  for (let band = 0; band + 1 < edges.length; ++band) {
    const from = edges[band];
    const to = edges[band + 1];
    const steps = Math.max(8, Math.round((to - from) * 24));
    let piece = [];
    for (let i = 0; i <= steps; ++i) {
      // The ends step just inside the band, whose rule then draws them.
      const t = i === 0 ? 1e-6 : i === steps ? 1 - 1e-6 : i / steps;
      const pr = from + (to - from) * t;
      const z = z_at(pr);
      if (Number.isFinite(z)) {
        piece.push([pr, z]);
      } else if (piece.length > 0) {
        pieces.push(piece);
        piece = [];
      }
    }
    if (piece.length > 0) {
      pieces.push(piece);
    }
  }
  return pieces;
}

function z_range(curves, point_z, points) {
  let low = Infinity;
  let high = -Infinity;
  for (const pieces of curves) {
    for (const piece of pieces) {
      for (const [, z] of piece) {
        low = Math.min(low, z);
        high = Math.max(high, z);
      }
    }
  }
  if (Number.isFinite(point_z)) {
    low = Math.min(low, point_z);
    high = Math.max(high, point_z);
  }
  if (points && points.drawn > 0) {
    low = Math.min(low, points.z_low);
    high = Math.max(high, points.z_high);
  }
  if (!Number.isFinite(low)) {
    return [0.2, 1.8];
  }
  low = Math.floor(low * 5 - 0.25) / 5;
  high = Math.ceil(high * 5 + 0.25) / 5;
  return [Math.max(0, low), high];
}

// The table's rows as an image: each cell of the worker's grid over Pr 0 to
// pr_to and Z 0 to z_to that holds a row, in its band's colour.
function table_points_image(points, x, y, area) {
  const canvas = document.createElement('canvas');
  const scale = 2;
  canvas.width = area.width * scale;
  canvas.height = area.height * scale;
  const context = canvas.getContext('2d');
  for (let row = 0; row < points.height; ++row) {
    for (let column = 0; column < points.width; ++column) {
      const band = points.cells[row * points.width + column];
      if (band === 0) {
        continue;
      }
      context.fillStyle = chart_band_colours[Math.min(band - 1, chart_band_colours.length - 1)];
      const at_x = (x((column + 0.5) / points.width * points.pr_to) - area.x) * scale;
      const at_y = (y((row + 0.5) / points.height * points.z_to) - area.y) * scale;
      const side = chart_point_px * scale;
      context.fillRect(at_x - side / 2, at_y - side / 2, side, side);
    }
  }
  return svg_element('image', {id: 'table-points', href: canvas.toDataURL(), x: area.x, y: area.y,
                               width: area.width, height: area.height, preserveAspectRatio: 'none',
                               'data-rows': points.drawn, 'data-beyond': points.beyond});
}

function band_names(bounds) {
  const names = [`below ${bounds[0]}`];
  for (let i = 0; i + 1 < bounds.length; ++i) {
    names.push(`${bounds[i]} to ${bounds[i + 1]}`);
  }
  names.push(`above ${bounds[bounds.length - 1]}`);
  return names;
}

// view: {tr, pr, z (NaN when the fit has no rule), fit_z(tr, pr), dak_z(tr, pr),
// bounds: {pressure, temperature} (the fit's band edges), dak_tr: [low, high],
// table_points (the worker's, or null)}.
// Returns the note that belongs under the chart.
function draw_z_chart(container, view) {
  const width = 520;
  const height = 400;
  const left = 52;
  const right = 14;
  const top = 34;
  const bottom = 44;
  const band_edges = view.bounds.pressure;
  const fit = Number.isFinite(view.tr) ? sample_curve((pr) => view.fit_z(view.tr, pr), band_edges) : [];
  const dak = Number.isFinite(view.tr) ? sample_curve((pr) => view.dak_z(view.tr, pr), band_edges) : [];
  const hy = Number.isFinite(view.tr) ? sample_curve((pr) => view.hy_z(view.tr, pr), band_edges) : [];
  const points = view.table_points && view.table_points.drawn > 0 ? view.table_points : null;
  const [z_low, z_high] = z_range([fit, dak, hy], view.z, points);
  const x = (pr) => left + (pr / chart_pr_to) * (width - left - right);
  const y = (z) => top + (1 - (z - z_low) / (z_high - z_low)) * (height - top - bottom);

  const svg = svg_element('svg', {id: 'chart-svg', viewBox: `0 0 ${width} ${height}`, role: 'img'});
  const title = Number.isFinite(view.tr) ? `Z against Pr at Tr = ${view.tr_text}` : 'Z against Pr';
  svg.appendChild(svg_element('text', {x: width / 2, y: 18, 'text-anchor': 'middle', 'font-size': 13}, title));
  const axes = svg_element('g', {'font-size': 11, fill: '#333'});
  for (let pr = 0; pr <= chart_pr_to; pr += 2) {
    axes.appendChild(svg_element('line', {x1: x(pr), x2: x(pr), y1: top, y2: height - bottom, stroke: '#eee'}));
    axes.appendChild(svg_element('text', {x: x(pr), y: height - bottom + 15, 'text-anchor': 'middle'}, String(pr)));
  }
  for (let z = z_low; z <= z_high + 1e-9; z += 0.2) {
    axes.appendChild(svg_element('line', {x1: left, x2: width - right, y1: y(z), y2: y(z), stroke: '#eee'}));
    axes.appendChild(svg_element('text', {x: left - 6, y: y(z) + 4, 'text-anchor': 'end'}, z.toFixed(1)));
  }
  axes.appendChild(svg_element('rect', {x: left, y: top, width: width - left - right, height: height - top - bottom,
                                        fill: 'none', stroke: '#555'}));
  axes.appendChild(svg_element('text', {x: (left + width - right) / 2, y: height - 8, 'text-anchor': 'middle'},
                               'reduced pressure Pr'));
  axes.appendChild(svg_element('text', {x: 14, y: (top + height - bottom) / 2, 'text-anchor': 'middle',
                                        transform: `rotate(-90 14 ${(top + height - bottom) / 2})`}, 'Z'));
  svg.appendChild(axes);
  if (points !== null) {
    const area = {x: left, y: top, width: width - left - right, height: height - top - bottom};
    svg.appendChild(table_points_image(points, x, y, area));
  }
  for (const edge of band_edges) {
    svg.appendChild(svg_element('line', {class: 'band-edge', x1: x(edge), x2: x(edge), y1: top, y2: height - bottom,
                                         stroke: '#888', 'stroke-dasharray': '1 3'}));
  }
  const path_of = (pieces) => pieces.map((piece) => piece.map(([pr, z], i) =>
    `${i === 0 ? 'M' : 'L'}${x(pr).toFixed(1)},${y(z).toFixed(1)}`).join('')).join('');
  if (fit.length > 0) {
    svg.appendChild(svg_element('path', {id: 'fit-curve', d: path_of(fit), fill: 'none', stroke: '#1f5fa8',
                                         'stroke-width': 2}));
  }
  if (dak.length > 0) {
    svg.appendChild(svg_element('path', {id: 'dak-curve', d: path_of(dak), fill: 'none', stroke: '#d0661b',
                                         'stroke-width': 1.5, 'stroke-dasharray': '6 4'}));
  }
  if (hy.length > 0) {
    svg.appendChild(svg_element('path', {id: 'hy-curve', d: path_of(hy), fill: 'none', stroke: '#2e8b57',
                                         'stroke-width': 1.5, 'stroke-dasharray': '8 3 2 3'}));
  }
  const point_shown = Number.isFinite(view.pr) && Number.isFinite(view.z) && view.pr >= 0 && view.pr <= chart_pr_to;
  if (point_shown) {
    svg.appendChild(svg_element('circle', {id: 'case-point', cx: x(view.pr), cy: y(view.z), r: 5, fill: '#c0162c',
                                           stroke: '#fff', 'stroke-width': 1.5,
                                           'data-pr': view.pr_text, 'data-z': view.z_text}));
  }
  const legend = svg_element('g', {'font-size': 11});
  const legend_row = (row, label, attributes) => {
    const at = top + 14 + row * 16;
    legend.appendChild(svg_element('line', Object.assign({x1: width - right - 150, x2: width - right - 124,
                                                          y1: at - 4, y2: at - 4}, attributes)));
    legend.appendChild(svg_element('text', {x: width - right - 118, y: at}, label));
  };
  legend_row(0, 'chart fit', {stroke: '#1f5fa8', 'stroke-width': 2});
  legend_row(1, 'DAK', {stroke: '#d0661b', 'stroke-width': 1.5, 'stroke-dasharray': '6 4'});
  legend_row(2, 'Hall-Yarborough', {stroke: '#2e8b57', 'stroke-width': 1.5, 'stroke-dasharray': '8 3 2 3'});
  legend_row(3, 'band edges', {stroke: '#888', 'stroke-dasharray': '1 3'});
  if (points !== null) {
    band_names(points.bounds).forEach((name, band) => {
      const at = top + 14 + (4 + band) * 16;
      legend.appendChild(svg_element('rect', {x: width - right - 142, y: at - 8, width: 8, height: 8,
                                              fill: chart_band_colours[band]}));
      legend.appendChild(svg_element('text', {x: width - right - 118, y: at}, `table, Tr ${name}`));
    });
  }
  svg.appendChild(legend);
  container.replaceChildren(svg);

  const notes = [];
  const tr_bounds = view.bounds.temperature;
  if (Number.isFinite(view.tr) && !Number.isFinite(view.z)) {
    notes.push(`Tr = ${view.tr_text} is outside the fit's range (${tr_bounds[0].toFixed(2)} to ` +
               `${tr_bounds[tr_bounds.length - 1].toFixed(1)}): the fit gives no Z here.`);
  }
  if (dak.length === 0 && Number.isFinite(view.tr)) {
    notes.push(`DAK covers Tr from ${view.dak_tr[0].toFixed(1)} to ${view.dak_tr[1].toFixed(1)} only.`);
  }
  if (Number.isFinite(view.z) && !point_shown) {
    notes.push(`The case's Pr, ${view.pr_text}, lies beyond the chart's 0 to 15.`);
  }
  if (point_shown) {
    notes.push(`The case: Pr = ${view.pr_text}, Z = ${view.z_text}.`);
  }
  if (points !== null) {
    notes.push(`The table: ${points.drawn} rows drawn` +
               (points.beyond > 0 ? `, ${points.beyond} beyond the chart.` : '.'));
  }
  return notes.join(' ');
}
