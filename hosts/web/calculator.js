// The calculator page: reads T and the composition from the form (or the
// query ?T=...&x1=...), shows the five properties as the shortest decimals
// that read back as the same binary64 values, warns about input the
// correlations give no meaning to, and draws density, enthalpy and
// viscosity against T and against x1.
import { load } from "./index.js";
import { inputWarnings } from "./input_checks.js";
import { drawChart } from "./charts.js";

const ew = await load();
const [mwEthanol, mwWater] = ew.molarMasses();
const form = document.getElementById("inputs");
const field = (id) => document.getElementById(id);

// T in kelvin from the form: T [K] = T [C] + 273.15, one binary64 sum.
function kelvin(value, unit) {
  return unit === "C" ? value + 273.15 : value;
}

// Mole fractions from mass fractions with the library's own molar masses:
// n(i) = w(i)/MW(i), x(i) = n(i)/(n(1) + n(2)), as ewmix-props converts them.
function moleFractions(w1, w2) {
  const n1 = w1 / mwEthanol;
  const n2 = w2 / mwWater;
  const total = n1 + n2;
  return [n1 / total, n2 / total];
}

function readNumber(id) {
  const text = field(id).value.trim();
  return text === "" ? undefined : Number(text);
}

function showValue(id, text) {
  field(id).textContent = text;
}

// `count` evenly spaced values from lo to hi, each lo + i * step.
function grid(lo, hi, count) {
  const step = (hi - lo) / (count - 1);
  return Float64Array.from({ length: count }, (_, i) => (i === count - 1 ? hi : lo + i * step));
}

function update() {
  const unit = form.elements.tunit.value;
  const basis = form.elements.basis.value;
  const tGiven = readNumber("t");
  const x1Given = readNumber("x1");
  const x2Typed = readNumber("x2");
  const problems = [];
  if (tGiven === undefined || Number.isNaN(tGiven)) problems.push("T is not a number");
  if (x1Given === undefined || Number.isNaN(x1Given)) problems.push("x1 is not a number");
  if (x2Typed !== undefined && Number.isNaN(x2Typed)) problems.push("x2 is not a number");
  const status = field("status");
  if (problems.length > 0) {
    status.textContent = problems.join("; ");
    return;
  }
  status.textContent = "";
  const x2Given = x2Typed === undefined ? 1 - x1Given : x2Typed;
  const t = kelvin(tGiven, unit);
  const [x1, x2] = basis === "mass" ? moleFractions(x1Given, x2Given) : [x1Given, x2Given];

  const warnings = field("warnings");
  warnings.replaceChildren(...inputWarnings(t, x1Given, x2Given, basis).map((text) => {
    const li = document.createElement("li");
    li.textContent = text;
    return li;
  }));
  field("warnings-box").hidden = warnings.children.length === 0;

  showValue("point", `T = ${t} K, x = (${x1}, ${x2}) mole fractions (ethanol, water)`);
  showValue("molar-masses", `${mwEthanol}, ${mwWater}`);
  showValue("mean-molar-mass", String(ew.meanMolarMass(x1, x2)));
  const rho = ew.density(t, x1, x2);
  const h = ew.enthalpy(t, x1, x2);
  const mu = ew.viscosity(t, x1, x2);
  const rangeError = ew.rangeErrors.count > 0;
  showValue("density", String(rho));
  showValue("enthalpy", String(h));
  showValue("viscosity", String(mu) + (rangeError ? " (a pure viscosity is out of range)" : ""));

  // Against T, 0 to 100 C, at this composition; against x1, 0 to 1, with
  // x2 = 1 - x1, at this T.
  const tLow = 273.15;
  const tHigh = 373.15;
  const ts = grid(tLow, tHigh, 101);
  const tAxis = unit === "C" ? ts.map((v) => v - 273.15) : ts;
  const tShown = unit === "C" ? t - 273.15 : t;
  const tLabel = unit === "C" ? "T, °C" : "T, K";
  const x1s = grid(0, 1, 101);
  const charts = [
    ["density", "mass density, kg/m³", (tv, xv, yv) => ew.density(tv, xv, yv), rho],
    ["enthalpy", "molar enthalpy, kJ/mol", (tv, xv, yv) => ew.enthalpy(tv, xv, yv), h],
    ["viscosity", "viscosity, mPa·s", (tv, xv, yv) => ew.viscosity(tv, xv, yv).map((v) => v * 1000),
     mu * 1000],
  ];
  for (const [name, label, f, value] of charts) {
    drawChart(field(`chart-${name}-t`), {
      xs: tAxis, ys: f(ts, x1, x2), xLabel: tLabel, yLabel: label, marker: [tShown, value],
      title: `${label} against temperature at x1 = ${x1}`,
    });
    drawChart(field(`chart-${name}-x`), {
      xs: x1s, ys: f(t, x1s, undefined), xLabel: "x1, ethanol mole fraction", yLabel: label,
      marker: [x1, value], title: `${label} against x1 at T = ${t} K`,
    });
  }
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

form.addEventListener("input", update);
form.addEventListener("submit", (event) => {
  event.preventDefault();
  update();
});
update();
