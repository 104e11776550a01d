// The page and the Python package's charts read data/measurements.csv with
// code of their own (hosts/web/measurements.js, hosts/python/ewmix/plot.py)
// by the same rules: at points inside, between and outside the data sets,
// both find the same measurement from the same source and place the same
// points beside a curve (to 12 significant digits: the interpolation of a
// viscosity takes a logarithm, whose last bit each language's library may
// round its own way).
//
//   node measurements_test.mjs <measurements.csv> <python3> <python package folder>
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";

import { Report } from "../../js/tests/support.mjs";
import { dataSets, measuredAt, parseMeasurements, pointsAgainstT, pointsAgainstX } from "../measurements.js";

const [csvPath, python, packageFolder] = process.argv.slice(2);
const report = new Report();
const sets = dataSets(parseMeasurements(readFileSync(csvPath, "utf8")));

// [quantity, T in °C, percent by mass]: nodes, between nodes, the pure
// liquids, within and beyond 1 K of a set at one temperature, outside all.
const cases = [];
for (const quantity of ["density", "viscosity", "enthalpy_from_0C", "heat_capacity"]) {
  for (const [tC, percent] of [[20, 30], [25, 71.9], [33.3, 0], [60, 100], [20.9, 45], [21.2, 45],
                               [19, 100], [5, 50], [85, 0], [80, 0], [10, 0], [40, 99.5]]) {
    cases.push([quantity, tC, percent]);
  }
}

const python_code = `
import json, sys
from ewmix import plot
sets = plot.data_sets(plot.read_measurements(sys.argv[1]))
out = []
for quantity, t, w in json.loads(sys.argv[2]):
    s = sets.get(quantity, [])
    first = next((d for d in s if d.covers_temperature(t) and d.covers_composition(w)), None)
    out.append({"at": None if first is None else [first.source, first.at(t, w)],
                "against_t": [[p[0], p[1], p[2]] for p in plot.points_against_t(s, w)],
                "against_x": [[p[0], p[1], p[2]] for p in plot.points_against_x(s, t)]})
print(json.dumps(out))
`;
const fromPython = JSON.parse(execFileSync(python, ["-c", python_code, csvPath, JSON.stringify(cases)], {
  env: { ...process.env, PYTHONPATH: packageFolder, PYTHONDONTWRITEBYTECODE: "1" }, encoding: "utf8",
}));

const sources = parseMeasurements(readFileSync(csvPath, "utf8")).sources;
const labelOf = (key) => sources[key].label;
const near = (a, b) => a.toPrecision(12) === b.toPrecision(12);
const samePoints = (js, py) => js.length === py.length &&
  js.every((p, i) => p.label === labelOf(py[i][0]) && p.at === py[i][1] && near(p.value, py[i][2]));

let covered = 0;
cases.forEach(([quantity, tC, percent], i) => {
  const what = `${quantity} at ${tC} °C, ${percent} %`;
  const js = measuredAt(sets[quantity], tC, percent);
  const py = fromPython[i].at;
  if (js !== undefined) ++covered;
  report.check((js === undefined) === (py === null), `${what}: covered ${js !== undefined} here, ${py !== null} in Python`);
  if (js !== undefined && py !== null) {
    report.check(js.label === labelOf(py[0]) && near(js.value, py[1]),
                 `${what}: ${js.label} ${js.value} here, ${labelOf(py[0])} ${py[1]} in Python`);
  }
  const againstT = pointsAgainstT(sets[quantity], percent).map((p) => ({ ...p, at: p.tC }));
  const againstX = pointsAgainstX(sets[quantity], tC).map((p) => ({ ...p, at: p.percent }));
  report.check(samePoints(againstT, fromPython[i].against_t), `${what}: the points against T`);
  report.check(samePoints(againstX, fromPython[i].against_x), `${what}: the points against x`);
});
// The cases reach both sides of the rules.
report.check(covered > 10 && covered < cases.length - 10, `${covered} of ${cases.length} cases covered`);
report.finish("measurements_test");
