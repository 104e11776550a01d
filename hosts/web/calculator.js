// The calculator page: reads T and the composition from the form (or the
// query ?T=...&x1=...), shows the five properties as the shortest decimals
// that read back as the same binary64 values, each beside the published
// measurement nearest the point and the model's deviation from it, warns
// about input the correlations give no meaning to, and draws density,
// enthalpy and viscosity against T and against x1 with the measurements
// beside the model's curves. The address follows the form.
import { load } from "./index.js";
import { fractionSumTolerance, inputWarnings, readNumberText } from "./input_checks.js";
import { clearChart, drawChart } from "./charts.js";
import { dataSets, measuredAt, parseMeasurements, pointsAgainstT, pointsAgainstX } from "./measurements.js";
import { measurementsCsv } from "./measurements_data.js";  // data/measurements.csv, by the build

const ew = await load();
const [mwEthanol, mwWater] = ew.molarMasses();
const sets = dataSets(parseMeasurements(measurementsCsv));
const form = document.getElementById("inputs");
const field = (id) => document.getElementById(id);
const celsiusOffset = 273.15;

// T in kelvin from the form: T [K] = T [C] + 273.15, one binary64 sum.
function kelvin(value, unit) {
  return unit === "C" ? value + celsiusOffset : value;
}

// T in °C as the shortest decimal whose kelvin, by the sum above, is `k`
// again, so that switching the unit back and forth keeps T; where no
// decimal does (T near 0 K), the nearest difference.
function celsiusText(k) {
  const c = k - celsiusOffset;
  for (let digits = 1; digits <= 17; ++digits) {
    const text = String(Number(c.toPrecision(digits)));
    if (Number(text) + celsiusOffset === k) return text;
  }
  return String(c);
}

// Mole fractions from mass fractions with the library's own molar masses:
// n(i) = w(i)/MW(i), x(i) = n(i)/(n(1) + n(2)), as ewmix-props converts them.
function moleFractions(w1, w2) {
  const n1 = w1 / mwEthanol;
  const n2 = w2 / mwWater;
  const total = n1 + n2;
  return [n1 / total, n2 / total];
}

// Percent ethanol by mass of mole fractions that make a mixture, else NaN:
// the measurements are of mixtures, by mass.
function massPercent(x1, x2) {
  if (!(x1 >= 0 && x2 >= 0 && Math.abs(x1 + x2 - 1) <= fractionSumTolerance)) return NaN;
  const p1 = x1 * mwEthanol;
  return (100 * p1) / (p1 + x2 * mwWater);
}

function moleFractionOf(percent) {
  return moleFractions(percent / 100, (100 - percent) / 100)[0];
}

// A field's number, or its problem in words; `optional` fields may be empty.
// The number is read as ewmix-props reads one (input_checks.js).
function readField(id, name, optional) {
  const text = field(id).value.trim();
  if (text === "") return optional ? { value: undefined } : { problem: `${name} is empty` };
  return readNumberText(text, name);
}

function markField(id, problem) {
  const input = field(id);
  if (problem) input.setAttribute("aria-invalid", "true");
  else input.removeAttribute("aria-invalid");
  field(`${id}-error`).textContent = problem ?? "";
}

const shown = (v, digits) => Number(v.toPrecision(digits)).toString();

// A value as the page prints it: the shortest decimal that reads back as
// the same binary64 number; an infinity or a NaN as ewmix-props and
// python3 -m ewmix write them, "inf", "-inf" and "nan", the NaN's sign
// (the processor's, not the model's) not shown.
function decimal(v) {
  if (Number.isNaN(v)) return "nan";
  if (!Number.isFinite(v)) return v > 0 ? "inf" : "-inf";
  return String(v);
}
const ranged = (values, unit) => values.map((v) => `${v}`).join("–") + unit;

// What a value is worth, into its cell: the measurement that covers the
// point, its source and how it was read, and the model's deviation from it;
// else "no measurement nearby".
function showWorth(id, measurement, model, { unitText, factor }) {
  const cell = field(id);
  if (!measurement || !Number.isFinite(model)) {
    const none = document.createElement("span");
    none.className = "none";
    none.textContent = "no measurement nearby";
    cell.replaceChildren(none);
    return;
  }
  const { value, label, citation, temperatures, percents } = measurement;
  const interpolated = temperatures.length > 1 || percents.length > 1;
  const where = `${ranged(temperatures, " °C")}, ${ranged(percents, " % ethanol by mass")}`;
  const deviation = (100 * (model * factor - value)) / value;
  const sign = deviation > 0 ? "+" : deviation < 0 ? "−" : "±";
  const text = document.createElement("span");
  text.className = "measured";
  text.title = citation;
  text.textContent = `${(value / factor).toPrecision(4)} ${unitText}, ${label}` +
                     `${interpolated ? ", interpolated" : ""} (${where}); model `;
  const dev = document.createElement("span");
  dev.className = "deviation";
  dev.textContent = `${sign}${Math.abs(deviation).toFixed(1)} %`;
  cell.replaceChildren(text, dev);
}

// `count` evenly spaced values from lo to hi, each lo + i * step.
function grid(lo, hi, count) {
  const step = (hi - lo) / (count - 1);
  return Float64Array.from({ length: count }, (_, i) => (i === count - 1 ? hi : lo + i * step));
}

// The address carries the form as typed, so that a link or a reload shows
// the same point (and the same mistake).
function updateAddress() {
  const query = new URLSearchParams();
  query.set("T", field("t").value.trim());
  query.set("x1", field("x1").value.trim());
  if (field("x2").value.trim() !== "") query.set("x2", field("x2").value.trim());
  if (form.elements.tunit.value === "C") query.set("unit", "C");
  if (form.elements.basis.value === "mass") query.set("basis", "mass");
  const search = `?${query}`;
  if (search !== location.search) history.replaceState(null, "", search);
}

const properties = ["molar-mass-ethanol", "molar-mass-water", "mean-molar-mass", "density",
                    "enthalpy", "viscosity"];
const chartNames = ["density", "enthalpy", "viscosity"];

// No valid point: nothing of an earlier one may stay on the page.
function clearResults(message) {
  for (const id of properties) field(id).textContent = "—";
  for (const name of chartNames) field(`${name}-worth`).textContent = "";
  field("viscosity-range").textContent = "";
  field("point").textContent = "";
  field("warnings").replaceChildren();
  field("warnings-box").hidden = true;
  for (const name of chartNames) {
    for (const axis of ["t", "x"]) clearChart(field(`chart-${name}-${axis}`), message);
  }
}

function update() {
  updateAddress();
  const unit = form.elements.tunit.value;
  const basis = form.elements.basis.value;
  const tRead = readField("t", "T", false);
  const x1Read = readField("x1", "x1", false);
  const x2Read = readField("x2", "x2", true);
  markField("t", tRead.problem);
  markField("x1", x1Read.problem);
  markField("x2", x2Read.problem);
  const problems = [tRead, x1Read, x2Read].map((r) => r.problem).filter(Boolean);
  field("status").textContent = problems.join("; ");
  if (problems.length > 0) {
    clearResults("no valid input");
    document.body.dataset.state = "invalid";
    return;
  }
  const x1Given = x1Read.value;
  const x2Given = x2Read.value === undefined ? 1 - x1Given : x2Read.value;
  const t = kelvin(tRead.value, unit);
  const [x1, x2] = basis === "mass" ? moleFractions(x1Given, x2Given) : [x1Given, x2Given];

  const warnings = field("warnings");
  warnings.replaceChildren(...inputWarnings(ew, t, x1Given, x2Given, basis).map((text) => {
    const li = document.createElement("li");
    li.textContent = text;
    return li;
  }));
  field("warnings-box").hidden = warnings.children.length === 0;

  const tText = unit === "C" ? `T = ${tRead.value} °C (${t} K)` : `T = ${t} K`;
  const given = basis === "mass" ? `w = (${x1Given}, ${x2Given}) mass fractions, ` : "";
  field("point").textContent = `${tText}, ${given}x = (${x1}, ${x2}) mole fractions (ethanol, water)`;
  field("molar-mass-ethanol").textContent = String(mwEthanol);
  field("molar-mass-water").textContent = String(mwWater);
  field("mean-molar-mass").textContent = decimal(ew.meanMolarMass(x1, x2));
  const rho = ew.density(t, x1, x2);
  const h = ew.enthalpy(t, x1, x2);
  const mu = ew.viscosity(t, x1, x2);
  field("density").textContent = decimal(rho);
  field("enthalpy").textContent = decimal(h);
  field("viscosity").textContent = decimal(mu);
  field("viscosity-range").textContent =
    ew.rangeErrors.count > 0 ? " (a pure viscosity is out of range)" : "";

  // Measurements: of the liquid mixture at this T, by mass.
  const tC = t - celsiusOffset;
  const percent = massPercent(x1, x2);
  const quantities = {
    density: { quantity: "density", unitText: "kg/m³", factor: 1, chartFactor: 1 },
    enthalpy: { quantity: "enthalpy_from_0C", unitText: "kJ/mol", factor: 1, chartFactor: 1 },
    viscosity: { quantity: "viscosity", unitText: "Pa·s", factor: 1000, chartFactor: 1 },
  };
  const models = { density: rho, enthalpy: h, viscosity: mu };
  for (const name of chartNames) {
    const q = quantities[name];
    showWorth(`${name}-worth`, measuredAt(sets[q.quantity], tC, percent), models[name], q);
  }

  // Against T, 0 to 100 C, at this composition; against x1, 0 to 1, with
  // x2 = 1 - x1, at this T.
  const ts = grid(273.15, 373.15, 101);
  const shownT = (k) => (unit === "C" ? k - celsiusOffset : k);
  const tAxis = ts.map(shownT);
  const tLabel = unit === "C" ? "T, °C" : "T, K";
  const x1s = grid(0, 1, 101);
  const charts = [
    ["density", "mass density, kg/m³", (tv, xv, yv) => ew.density(tv, xv, yv), rho],
    ["enthalpy", "molar enthalpy, kJ/mol", (tv, xv, yv) => ew.enthalpy(tv, xv, yv), h],
    ["viscosity", "viscosity, mPa·s", (tv, xv, yv) => ew.viscosity(tv, xv, yv).map((v) => v * 1000),
     mu * 1000],
  ];
  for (const [name, label, f, value] of charts) {
    const measured = sets[quantities[name].quantity];
    const tPoints = Number.isNaN(percent) ? [] : pointsAgainstT(measured, percent).map((p) => ({
      x: shownT(p.tC + celsiusOffset), y: p.value,
      title: `${p.label}: ${shown(p.value, 4)} at ${p.tC} °C`,
    }));
    const xPoints = pointsAgainstX(measured, tC).map((p) => ({
      x: moleFractionOf(p.percent), y: p.value,
      title: `${p.label}: ${shown(p.value, 4)} at ${p.percent} % ethanol by mass`,
    }));
    drawChart(field(`chart-${name}-t`), {
      xs: tAxis, ys: f(ts, x1, x2), xLabel: tLabel, yLabel: label, marker: [shownT(t), value],
      points: tPoints, title: `${label} against temperature at x1 = ${x1}`,
    });
    drawChart(field(`chart-${name}-x`), {
      xs: x1s, ys: f(t, x1s, undefined), xLabel: "x1, ethanol mole fraction", yLabel: label,
      marker: [x1, value], points: xPoints, title: `${label} against x1 at T = ${t} K`,
    });
  }
  document.body.dataset.state = "ready";
  document.body.dataset.ready = "true";
}

// The query fills the form: ?T=298.15&x1=0.5, and optionally x2, unit=C,
// basis=mass.
const query = new URLSearchParams(location.search);
if (query.has("T")) field("t").value = query.get("T");
if (query.has("x1")) field("x1").value = query.get("x1");
if (query.has("x2")) field("x2").value = query.get("x2");
if (query.get("unit") === "C") form.elements.tunit.value = "C";
if (query.get("basis") === "mass") form.elements.basis.value = "mass";

// A change of the temperature's unit converts the number in the field, so
// that T stays the same temperature.
let unitShown = form.elements.tunit.value;
function convertTemperature() {
  const unit = form.elements.tunit.value;
  if (unit === unitShown) return;
  const read = readField("t", "T", false);
  if (read.value !== undefined && Number.isFinite(read.value)) {
    field("t").value = unit === "C" ? celsiusText(read.value) : String(read.value + celsiusOffset);
  }
  unitShown = unit;
}

form.addEventListener("input", (event) => {
  if (event.target.name === "tunit") convertTemperature();
  update();
});
form.addEventListener("submit", (event) => {
  event.preventDefault();
  update();
});
update();
