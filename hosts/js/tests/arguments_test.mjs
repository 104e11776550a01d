// What the package makes of its arguments: its own message for each missing,
// non-numeric or wrong-typed one (and the warning for a NaN, which it
// computes), T in K or C and fractions by mole or by mass as ewmix-props
// converts them, the rules' warnings per call, and parseNumber reading text
// as ewmix-props does.
//
//   node arguments_test.mjs <staged package>/index.js
import { pathToFileURL } from "node:url";

import { Report } from "./support.mjs";

const [entry] = process.argv.slice(2);
const { load, parseNumber } = await import(pathToFileURL(entry).href);
const ew = await load();
const report = new Report();

// --- Wrong arguments: the error and its message, exactly -----------------------
{
  const cases = [
    [() => ew.viscosity(300), TypeError, "viscosity: x1 (the ethanol fraction) is missing"],
    [() => ew.viscosity(), TypeError, "viscosity: t (the temperature) is missing"],
    [() => ew.meanMolarMass(), TypeError, "meanMolarMass: x1 (the ethanol fraction) is missing"],
    [() => ew.density(undefined, 0.5), TypeError, "density: t (the temperature) is missing"],
    [() => ew.viscosity("300", 0.5), TypeError,
     "viscosity: t must be a number or an array of numbers, not a string"],
    [() => ew.enthalpy(300, null), TypeError,
     "enthalpy: x1 must be a number or an array of numbers, not null"],
    [() => ew.enthalpy(300, 0.5, true), TypeError,
     "enthalpy: x2 must be a number or an array of numbers, not a boolean"],
    [() => ew.density(300n, 0.5), TypeError,
     "density: t must be a number or an array of numbers, not a bigint"],
    [() => ew.density(new BigInt64Array(1), 0.5), TypeError,
     "density: t must be a number or an array of numbers, not a BigInt64Array"],
    [() => ew.viscosity(300, [0.5, "0.6"]), TypeError,
     "viscosity: x1[1] must be a number, not a string"],
    [() => ew.viscosity([300, undefined], 0.5), TypeError,
     "viscosity: t[1] must be a number, not an undefined"],
    [() => ew.viscosity(300, 0.5, 0.5, 7), TypeError,
     "viscosity: the options must be an object such as { tUnit: \"C\", basis: \"mass\" }, " +
     "not a number"],
    [() => ew.viscosity(300, 0.5, { unit: "C" }), TypeError,
     "viscosity: there is no option unit (the options are tUnit and basis)"],
    [() => ew.viscosity(300, 0.5, { tUnit: "F" }), RangeError,
     "viscosity: tUnit must be \"K\" or \"C\", not \"F\""],
    [() => ew.viscosity(300, 0.5, { basis: "volume" }), RangeError,
     "viscosity: basis must be \"mole\" or \"mass\", not \"volume\""],
    [() => ew.density([1, 2, 3], [0.1, 0.2]), RangeError,
     "density: arrays of lengths 3 and 2 do not broadcast together"],
    [() => ew.raw.SU55IF_PULVISC([298.15, 0, 0.5, 0.5], 2, [0], 0, [1, 2, 3], [1]), TypeError,
     "raw.SU55IF_PULVISC: yval must be a Float64Array (it is written), not an Array"],
    [() => ew.raw.SU55IF_PULENTH([298.15, 0, 0.5, 0.5], 1.5, new Float64Array(1), 0, [1, 2, 3],
                                 [1]), TypeError,
     "raw.SU55IF_PULENTH: nc must be an integer (a number or a BigInt), not 1.5"],
    [() => ew.raw.SU55IF_PULENTH([298.15, 0, 0.5, 0.5], 2, new Float64Array(1), 0, "123", [1]),
     TypeError,
     "raw.SU55IF_PULENTH: ixpos must be a BigInt64Array or an Array of integers, not a string"],
    [() => ew.raw.SU55IF_PULENTH([298.15, 0, 0.5, 0.5], 2, new Float64Array(4), 0, [1, 2, 3],
                                 [5]), RangeError,
     "raw.SU55IF_PULENTH: the routine would write yval(5), beyond the 4 elements of yval"],
    [() => parseNumber(298.15, "--T"), TypeError,
     "--T: the text to read must be a string, not a number"],
  ];
  for (const [call, type, message] of cases) {
    try {
      call();
      report.check(false, `${message}: nothing thrown`);
    } catch (e) {
      report.check(e instanceof type && e.message === message,
                   `expected ${type.name}: ${message}\n     got ${e?.name}: ${e?.message}`);
    }
  }
}

// --- NaN: computed, with the rules' warning naming it -----------------------------
{
  report.check(Number.isNaN(ew.viscosity(NaN, 0.5)), "viscosity(NaN, 0.5) is NaN");
  report.check(ew.warnings.length === 1 && ew.warnings[0].rule === "t_outside_checked" &&
               ew.warnings[0].message.startsWith("T = NaN K is outside 283.15 to 353.15 K"),
               `a NaN T warns: ${JSON.stringify(ew.warnings)}`);
  ew.density(298.15, NaN);
  report.check(ew.warnings.map((w) => w.rule).join() === "fraction_outside_unit,fractions_sum_not_one" &&
               ew.warnings[0].message === "the ethanol mole fraction NaN is outside [0, 1]",
               `a NaN fraction warns: ${JSON.stringify(ew.warnings)}`);
}

// --- Units and basis, as ewmix-props converts them ---------------------------------
{
  const [mw1, mw2] = ew.molarMasses();
  const mole = (w1, w2) => {
    const n1 = w1 / mw1;
    const n2 = w2 / mw2;
    return [n1 / (n1 + n2), n2 / (n1 + n2)];
  };
  const [x1, x2] = mole(0.4, 1 - 0.4);
  const cases = [
    ["viscosity in C", ew.viscosity(25, 0.5, { tUnit: "C" }), ew.viscosity(25 + 273.15, 0.5)],
    ["enthalpy by mass", ew.enthalpy(298.15, 0.4, { basis: "mass" }), ew.enthalpy(298.15, x1, x2)],
    ["both, x2 given", ew.viscosity(25, 0.4, 0.6, { tUnit: "C", basis: "mass" }),
     ew.viscosity(298.15, ...mole(0.4, 0.6))],
    ["the defaults", ew.density(298.15, 0.5, { tUnit: "K", basis: "mole" }), 847.7531192489944],
    ["mean molar mass by mass", ew.meanMolarMass(0.4, { basis: "mass" }), ew.meanMolarMass(x1, x2)],
    ["arrays in C by mass", ew.viscosity([20, 25], [0.4], { tUnit: "C", basis: "mass" })[1],
     ew.viscosity(298.15, x1, x2)],
    ["an array of mass fractions", ew.density(300, new Float64Array([0.1, 0.4]), { basis: "mass" })[1],
     ew.density(300, x1, x2)],
  ];
  for (const [what, got, expected] of cases) report.same(expected, got, what);
}

// --- The rules' warnings, per call -------------------------------------------------
{
  const cases = [
    [() => ew.viscosity(298.15, 0.5), []],
    [() => ew.viscosity(10, 0.5, { tUnit: "C" }), []],
    [() => ew.viscosity(0, 0.5), [["t_at_or_below_zero",
      "T = 0 K is at or below absolute zero, where the correlations mean nothing"]]],
    [() => ew.enthalpy(-300, 0.5, { tUnit: "C" }), [["t_at_or_below_zero",
      "T = -26.850000000000023 K is at or below absolute zero, where the correlations mean nothing"]]],
    [() => ew.density(2, 0.25, 0.5), [
      ["t_outside_checked", "T = 2 K is outside 283.15 to 353.15 K (10 to 80 C), the range in " +
                            "which the correlations have been compared with reference data"],
      ["fractions_sum_not_one", "the mole fractions 0.25 and 0.5 sum to 0.75, not 1"]]],
    [() => ew.density(298.15, 1.5, { basis: "mass" }), [
      ["fraction_outside_unit", "the ethanol mass fraction 1.5 is outside [0, 1]"]]],
    [() => ew.meanMolarMass(0.5, -0.1), [
      ["fraction_outside_unit", "the water mole fraction -0.1 is outside [0, 1]"],
      ["fractions_sum_not_one", "the mole fractions 0.5 and -0.1 sum to 0.4, not 1"]]],
    [() => ew.viscosity([300, 0, 310, 400], 0.5), [
      ["t_at_or_below_zero", "T = 0 K is at or below absolute zero, where the correlations mean " +
                             "nothing", [1]],
      ["t_outside_checked", "T = 400 K is outside 283.15 to 353.15 K (10 to 80 C), the range in " +
                            "which the correlations have been compared with reference data", [3]]]],
  ];
  for (const [call, expected] of cases) {
    call();
    const got = ew.warnings.map((w) => [w.rule, w.message, w.points]);
    const want = expected.map(([rule, message, points = [0]]) => [rule, message, points]);
    report.check(JSON.stringify(got) === JSON.stringify(want),
                 `warnings: ${JSON.stringify(got)}\n  expected ${JSON.stringify(want)}`);
  }
  report.check(Object.isFrozen(ew.warnings), "the warnings are frozen");
  // Across blocks of the module's work area: the indices are into the result.
  const t = new Float64Array(9000).fill(300);
  t[8999] = 500;
  ew.viscosity(t, 0.5);
  report.check(ew.warnings.length === 1 && ew.warnings[0].count === 1 &&
               ew.warnings[0].points[0] === 8999, "a point of the third block is found");
}

// --- The rules over an array call, point for point as over numbers ----------
const firstDifference = (a, b) => {
  let i = 0;
  while (i < a.length && a[i] === b[i]) ++i;
  return `at ${i}: ${a.slice(Math.max(0, i - 40), i + 40)} | ${b.slice(Math.max(0, i - 40), i + 40)}`;
};
// Edge values of every rule (its bounds, one step beyond, NaN, the zeros,
// the tolerance of the sum), in every form the module's test reads them: an
// array one after another, a number for every point, x2 left out; lengths
// odd and even, and over a block.
{
  const ts = [298.15, 283.15, 353.15, 283.14999999999995, 353.15000000000003, 0, -0, 5e-324, -1,
              NaN, Infinity, 1e308];
  const fs = [0.5, 0, -0, 1, 1.0000000000000002, -5e-324, NaN, 0.25, 0.75, 0.5 + 2 ** -50,
              0.5 - 2 ** -49, 2];
  const n = 4099;
  const t = Float64Array.from({ length: n }, (_, i) => ts[i % ts.length]);
  const x1 = Float64Array.from({ length: n }, (_, i) => fs[(i * 7) % fs.length]);
  const x2 = Float64Array.from({ length: n }, (_, i) => fs[(i * 5 + 3) % fs.length]);
  const forms = [
    ["arrays", (f) => f(t, x1, x2), (i) => [t[i], x1[i], x2[i]]],
    ["x2 left out", (f) => f(t, x1), (i) => [t[i], x1[i]]],
    ["T a number", (f) => f(353.2, x1, x2), (i) => [353.2, x1[i], x2[i]]],
    ["x1 a number", (f) => f(t, 0.25, x2), (i) => [t[i], 0.25, x2[i]]],
    ["x2 a number", (f) => f(t, x1, 0.5), (i) => [t[i], x1[i], 0.5]],
    ["an odd length", (f) => f(t.subarray(0, 7), x1.subarray(0, 7)), (i) => [t[i], x1[i]], 7],
    ["Arrays", (f) => f(Array.from(t.subarray(0, 30)), Array.from(x1.subarray(0, 30))),
     (i) => [t[i], x1[i]], 30],
    ["mass fractions in C", (f) => f(t, x1, x2, { tUnit: "C", basis: "mass" }),
     (i) => [t[i], x1[i], x2[i], { tUnit: "C", basis: "mass" }]],
  ];
  for (const [property, call] of [["enthalpy", (...a) => ew.enthalpy(...a)],
                                  ["viscosity", (...a) => ew.viscosity(...a)],
                                  ["meanMolarMass", (...a) => ew.meanMolarMass(...a.slice(1))]]) {
    for (const [form, arrayCall, pointArgs, length = n] of forms) {
      arrayCall(call);
      const got = {};
      for (const w of ew.warnings) got[w.rule] = w.points.join();
      const want = {};
      for (let i = 0; i < length; ++i) {
        call(...pointArgs(i));
        for (const w of ew.warnings) want[w.rule] = want[w.rule] ? `${want[w.rule]},${i}` : `${i}`;
      }
      const canonical = (o) => JSON.stringify(Object.keys(o).sort().map((k) => [k, o[k]]));
      report.check(canonical(got) === canonical(want),
                   `${property}, ${form}: the array call's rules are the point calls'\n` +
                   `  ${firstDifference(canonical(got), canonical(want))}`);
    }
  }
}

// --- parseNumber, as ewmix-props reads a number -------------------------------------
{
  const nines = "9".repeat(100000);
  const cases = [
    ["298.15", 298.15], ["+1e-3", 0.001], ["-5", -5], [".5", 0.5], ["5.", 5], ["1e-400", 0],
    ["0x1F4", "SyntaxError: T: '0x1F4' is not a number"],
    ["0b101", "SyntaxError: T: '0b101' is not a number"],
    ["1_000", "SyntaxError: T: '1_000' is not a number"],
    [" 298", "SyntaxError: T: ' 298' is not a number"],
    ["", "SyntaxError: T: '' is not a number"],
    ["Infinity", "RangeError: T: 'Infinity' is not a finite number"],
    ["-inf", "RangeError: T: '-inf' is not a finite number"],
    ["NaN", "RangeError: T: 'NaN' is not a finite number"],
    ["1e309", "RangeError: T: '1e309' is beyond the range of binary64 numbers"],
    [nines, `RangeError: T: '${"9".repeat(80)}'... is beyond the range of binary64 numbers`],
    ["1\u001b[31m", "SyntaxError: T: '1\\x1b[31m' is not a number"],
  ];
  for (const [text, expected] of cases) {
    let got;
    try {
      got = parseNumber(text, "T");
    } catch (e) {
      got = `${e.name}: ${e.message}`;
    }
    report.check(Object.is(got, expected), `parseNumber(${JSON.stringify(text.slice(0, 20))}): ` +
                                           `${got}, expected ${expected}`);
  }
}

report.finish("arguments_test");
