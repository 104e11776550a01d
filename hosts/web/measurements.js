// The published measurements of data/measurements.csv, which the build
// embeds in the page, and where they cover a point: the rules of the Python
// package's charts (hosts/python/ewmix/plot.py), so that both show the same
// points.
//
// A data set is the values of one quantity from one source: a grid of
// temperatures (°C) by compositions (percent ethanol by mass). It covers a
// point whose composition lies within its compositions (a pure liquid's
// set: that composition exactly) and whose temperature lies within its
// temperatures, or within 1 K of a set measured at one temperature. The
// value there is interpolated between the nearest entries: linearly in
// composition, then in temperature, linearly but for the viscosity, whose
// logarithm is interpolated (it falls about exponentially with T).

export const temperatureMarginK = 1;

// {sources: {key: {label, citation}}, rows: [{quantity, unit, tC, percent,
// pressureMPa, value, source}]} from the file's text: its header lines
// "# source key | label | citation", then CSV with a header line.
export function parseMeasurements(text) {
  const sources = {};
  const lines = [];
  for (const line of text.split("\n")) {
    if (line.startsWith("# source ")) {
      const [key, label, citation] = line.slice(9).split("|").map((s) => s.trim());
      sources[key] = { label, citation };
    } else if (!line.startsWith("#") && line.trim() !== "") {
      lines.push(line.trim());
    }
  }
  const names = lines.shift().split(",");
  const rows = lines.map((line) => {
    const cells = Object.fromEntries(line.split(",").map((cell, i) => [names[i], cell]));
    if (!(cells.source in sources)) throw new Error(`measurements: no source ${cells.source}`);
    return {
      quantity: cells.quantity, unit: cells.unit, tC: Number(cells.T_C),
      percent: Number(cells.ethanol_mass_percent), pressureMPa: Number(cells.pressure_MPa),
      value: Number(cells.value), source: cells.source,
    };
  });
  return { sources, rows };
}

const sortedUnique = (values) => [...new Set(values)].sort((a, b) => a - b);

// The nodes on either side of v and v's fraction of the way between them;
// a single node, or v at or beyond an end, gives that node.
function bracket(nodes, v) {
  if (nodes.length === 1 || v <= nodes[0]) return [nodes[0], nodes[0], 0];
  for (let i = 0; i + 1 < nodes.length; ++i) {
    if (v < nodes[i + 1]) return [nodes[i], nodes[i + 1], (v - nodes[i]) / (nodes[i + 1] - nodes[i])];
  }
  return [nodes[nodes.length - 1], nodes[nodes.length - 1], 0];
}

class DataSet {
  constructor(rows, source) {
    this.quantity = rows[0].quantity;
    this.unit = rows[0].unit;
    this.source = rows[0].source;
    this.label = source.label;
    this.citation = source.citation;
    this.temperatures = sortedUnique(rows.map((r) => r.tC));
    this.percents = sortedUnique(rows.map((r) => r.percent));
    this.values = new Map(rows.map((r) => [`${r.tC}/${r.percent}`, r.value]));
    if (this.values.size !== this.temperatures.length * this.percents.length) {
      throw new Error(`measurements: the ${this.quantity} of ${this.source} is not a full grid`);
    }
  }

  coversTemperature(tC) {
    const t = this.temperatures;
    if (t.length === 1) return Math.abs(tC - t[0]) <= temperatureMarginK;
    return t[0] <= tC && tC <= t[t.length - 1];
  }

  coversComposition(percent) {
    return this.percents[0] <= percent && percent <= this.percents[this.percents.length - 1];
  }

  // The value at (tC, percent), which the set covers, with the entries it
  // comes from: {value, temperatures: [t0, t1], percents: [w0, w1]}.
  at(tC, percent) {
    const [t0, t1, ft] = bracket(this.temperatures, tC);
    const [w0, w1, fw] = bracket(this.percents, percent);
    const alongComposition = (t) => {
      const a = this.values.get(`${t}/${w0}`);
      const b = this.values.get(`${t}/${w1}`);
      return fw === 0 ? a : a + fw * (b - a);
    };
    const a = alongComposition(t0);
    const b = alongComposition(t1);
    let value = a;
    if (ft !== 0) {
      value = this.quantity === "viscosity" ? Math.exp(Math.log(a) + ft * (Math.log(b) - Math.log(a)))
                                            : a + ft * (b - a);
    }
    return { value, temperatures: ft === 0 ? [t0] : [t0, t1], percents: fw === 0 ? [w0] : [w0, w1] };
  }
}

// {quantity: [DataSet]}: those of a single composition (a pure liquid) first,
// then in the file's order.
export function dataSets({ sources, rows }) {
  const groups = new Map();
  for (const r of rows) {
    const key = `${r.quantity}/${r.source}`;
    if (!groups.has(key)) groups.set(key, []);
    groups.get(key).push(r);
  }
  const sets = {};
  for (const group of groups.values()) {
    const set = new DataSet(group, sources[group[0].source]);
    (sets[set.quantity] ??= []).push(set);
  }
  for (const list of Object.values(sets)) {
    list.sort((a, b) => (a.percents.length === 1 ? 0 : 1) - (b.percents.length === 1 ? 0 : 1));
  }
  return sets;
}

// The measurement of the first set that covers the point, or undefined:
// {value, label, citation, temperatures, percents}, the label and the
// citation the source's.
export function measuredAt(sets, tC, percent) {
  for (const set of sets ?? []) {
    if (set.coversTemperature(tC) && set.coversComposition(percent)) {
      return { ...set.at(tC, percent), label: set.label, citation: set.citation, unit: set.unit };
    }
  }
  return undefined;
}

// The points beside a curve against T at `percent`: every covering set's
// values at its temperatures, [{tC, value, label}].
export function pointsAgainstT(sets, percent) {
  return (sets ?? []).filter((s) => s.coversComposition(percent)).flatMap((s) =>
    s.temperatures.map((tC) => ({ tC, value: s.at(tC, percent).value, label: s.label })));
}

// The points beside a curve against composition at `tC`: every covering
// set's values at its compositions, [{percent, value, label}].
export function pointsAgainstX(sets, tC) {
  return (sets ?? []).filter((s) => s.coversTemperature(tC)).flatMap((s) =>
    s.percents.map((percent) => ({ percent, value: s.at(tC, percent).value, label: s.label })));
}
