// The package's module as a host uses it, from the staged package: what
// ewmix.wasm imports and exports, the golden table through the raw routines
// and through the property functions, broadcasting, range errors, and the
// README's host through the raw routines.
//
//   node module_test.mjs <staged package>/index.js
import { pathToFileURL } from "node:url";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";

import { Report, bitsOf, fromBits, literal, readSource, sameBits } from "./support.mjs";

const [entry] = process.argv.slice(2);
const { load } = await import(pathToFileURL(entry).href);
const ew = await load();
const report = new Report();

// --- The module's surface -----------------------------------------------------
{
  const bytes = readFileSync(join(dirname(entry), "ewmix.wasm"));
  const module = new WebAssembly.Module(bytes);
  report.check(WebAssembly.Module.imports(module).length === 0, "ewmix.wasm imports nothing");
  const names = WebAssembly.Module.exports(module).map((e) => e.name);
  const promised = ["SU55IF_PULAVMOLW", "SU55IF_PULDMASS", "SU55IF_PULENTH", "SU55IF_PULMOLWTS",
                    "SU55IF_PULVISC", "memory", "malloc", "free", "__errno_location",
                    "ewmix_mean_molar_mass", "ewmix_density", "ewmix_enthalpy",
                    "ewmix_viscosity", "ewmix_points", "ewmix_rule_points"];
  // What emscripten adds to a module without an entry point.
  const toolchain = ["_initialize", "__indirect_function_table", "stackSave", "stackRestore",
                     "stackAlloc"];
  for (const name of promised) report.check(names.includes(name), `ewmix.wasm exports ${name}`);
  for (const name of names) {
    report.check(promised.includes(name) || toolchain.includes(name),
                 `ewmix.wasm exports nothing else: ${name}`);
  }
  // The same bytes as the package's embedded copy.
  const again = await load(bytes);
  report.same(ew.viscosity(298.15, 0.5), again.viscosity(298.15, 0.5), "a module loaded from bytes");
}

// --- The raw routines, as a host calls them -----------------------------------
// The layout of the suite's C tests: xval = (T, second, x1, x2), positions
// (1, 2, 3), or (3) for the mean molar mass; the result in yval(1).
const raw = ew.raw;
const three = new BigInt64Array([1n, 2n, 3n]);
const compositionOnly = new BigInt64Array([3n]);
const slot = new BigInt64Array([1n]);
function rawCall(routine, t, x1, x2, nc, second = 0) {
  const yval = new Float64Array([NaN]);
  raw[routine](new Float64Array([t, second, x1, x2]), nc, yval, 2,
               routine === "SU55IF_PULAVMOLW" ? compositionOnly : three, slot);
  return yval[0];
}

const ROUTINE_OF = {
  mean_molar_mass: "SU55IF_PULAVMOLW", mass_density: "SU55IF_PULDMASS",
  molar_enthalpy: "SU55IF_PULENTH", viscosity: "SU55IF_PULVISC",
};
const FUNCTION_OF = {
  mean_molar_mass: (t, x1, x2) => ew.meanMolarMass(x1, x2),
  mass_density: (t, x1, x2) => ew.density(t, x1, x2),
  molar_enthalpy: (t, x1, x2) => ew.enthalpy(t, x1, x2),
  viscosity: (t, x1, x2) => ew.viscosity(t, x1, x2),
};

// --- The golden table, bit for bit --------------------------------------------
const golden = [...readSource("../../../tests/support/golden_cases.inc").matchAll(
  /^\{Routine::(\w+), ([^,]+), ([^,]+), ([^,]+), (-?\d+), ([^}]+)\},/gm)];
report.check(golden.length > 30, `the golden table has its rows (${golden.length})`);
for (const [, routine, t, x1, x2, nc, expected] of golden) {
  const args = [literal(t), literal(x1), literal(x2)];
  const what = `${routine}(T=${t}, x=(${x1}, ${x2}), nc=${nc})`;
  report.same(literal(expected), rawCall(ROUTINE_OF[routine], ...args, Number(nc)), `raw ${what}`);
  if (Number(nc) === 2) {
    report.same(literal(expected), FUNCTION_OF[routine](...args), what);
    report.same(literal(expected), FUNCTION_OF[routine](...args.map((v) => [v]))[0],
                `${what} as arrays`);
  }
}
{
  const [mw1, mw2] = ew.molarMasses();
  report.same(46.069000244140625, mw1, "molarMasses()[0]");
  report.same(18.014999389648438, mw2, "molarMasses()[1]");
}

// The README's C host: T, the second input and the fractions at positions
// 3, 5, 7 and 8, the enthalpy into element 4; the other elements of yval
// stay as they were.
{
  const yval = new Float64Array([-1, -2, -3, -4]);
  const xval = [0, 0, 298.15, 0, 0, 0, 0.5, 0.5];
  report.check(raw.SU55IF_PULENTH(xval, 2, yval, 0, [3, 5, 7], new BigInt64Array([4n])) === 0,
               "the README's host leaves no errno");
  report.same(1.2111829277659054, yval[3], "the README's host through typed arrays");
  report.check(yval.slice(0, 3).join() === "-1,-2,-3", "only the result slot is written");
  const masses = new Float64Array([7, 7, 7]);
  raw.SU55IF_PULMOLWTS(null, 0, masses, 2, null, [2n]);
  report.check(masses.join() === "7,46.069000244140625,18.014999389648438",
               "the molar masses into yval(2) and yval(3)");
}

// --- Broadcasting, as numpy broadcasts one-dimensional arrays -----------------
{
  const t = [280, 298.15, 310];
  const got = ew.viscosity(t, 0.3);
  report.check(got instanceof Float64Array && got.length === 3, "arrays give a Float64Array");
  t.forEach((ti, i) => report.same(ew.viscosity(ti, 0.3, 0.7), got[i], `viscosity(T[${i}], 0.3)`));
  const column = ew.enthalpy([298.15], new Float32Array([0.25, 0.5]), [0.75]);
  report.same(ew.enthalpy(298.15, Math.fround(0.5), 0.75), column[1],
              "length-1 arrays and a Float32Array broadcast");
  report.same(ew.density(0, 0.3), ew.density(new Int32Array([0, 1]), 0.3)[1], "an Int32Array");
  report.check(ew.meanMolarMass([]).length === 0, "an empty array gives an empty result");
  report.throws(() => ew.density([1, 2, 3], [0.1, 0.2]), RangeError, "lengths 3 and 2");
  report.throws(() => ew.density(298.15, ["0.5"]), TypeError, "a string in an array");
  report.throws(() => ew.density(298.15, "0.5"), TypeError, "a string");
  report.throws(() => ew.density(298.15, new BigInt64Array(1)), TypeError, "a BigInt64Array");
  // More points than one block of the module's work area, each the point call.
  const n = 10007;
  const ts = Float64Array.from({ length: n }, (_, i) => 250 + 0.013 * i);
  const x1s = Array.from({ length: n }, (_, i) => (i % 101) / 100);
  const v = ew.viscosity(ts, x1s);
  const h = ew.enthalpy(ts, x1s, 0.5);
  let mismatches = 0;
  for (let i = 0; i < n; ++i) {
    if (!sameBits(ew.viscosity(ts[i], x1s[i]), v[i])) ++mismatches;
    if (!sameBits(ew.enthalpy(ts[i], x1s[i], 0.5), h[i])) ++mismatches;
  }
  report.check(mismatches === 0, `${n} points over three blocks match the point calls`);
}

// --- The array call against the point calls, where the array code differs ------
// The module's array viscosity computes its powers of ten in passes over
// chunks of points, the fast path of 10^x over every lane and the lanes it
// cannot settle from lists afterwards; its point call is the routine's own.
// Points of every kind, in arrays whose lengths end on and around the
// chunks' and the blocks' edges; and exponents that are integers, which the
// array code leaves to the fast path and its rounding test (exact powers,
// and 10^23 halfway between two doubles) where the routine answers them
// before it.
{
  const rng = (() => {
    let state = 0x2545f491;
    return () => {
      state ^= state << 13; state ^= state >>> 17; state ^= state << 5;
      return (state >>> 0) / 2 ** 32;
    };
  })();
  const specials = [0, -0, 1e-300, 5e-324, -1, 2.15, 1.5, Infinity, -Infinity, NaN, 1e308,
                    283.16000366210938, 300.8800048828125];
  const point = () => {
    const u = rng();
    const t = u < 0.1 ? specials[Math.floor(rng() * specials.length)]
      : u < 0.2 ? (rng() - 0.5) * 2000 : 250 + 150 * rng();
    const x1 = rng() < 0.05 ? specials[Math.floor(rng() * specials.length)] : rng();
    return [t, x1, rng() < 0.5 ? 1 - x1 : rng()];
  };
  let mismatches = 0;
  let checked = 0;
  for (const n of [0, 1, 2, 3, 5, 17, 255, 256, 257, 511, 513, 4095, 4096, 4097, 8193]) {
    const points = Array.from({ length: n }, point);
    const t = Float64Array.from(points, (p) => p[0]);
    const x1 = Float64Array.from(points, (p) => p[1]);
    const x2 = Float64Array.from(points, (p) => p[2]);
    const v = ew.viscosity(t, x1, x2);
    const errors = ew.rangeErrors.points.join();
    const expectedErrors = [];
    for (let i = 0; i < n; ++i) {
      if (!sameBits(ew.viscosity(t[i], x1[i], x2[i]), v[i])) ++mismatches;
      if (ew.rangeErrors.count !== 0) expectedErrors.push(i);
      ++checked;
    }
    report.check(errors === expectedErrors.join(), `${n} points: the range errors of the point calls`);
  }
  report.check(mismatches === 0, `${checked} points of every kind match the point calls`);

  // A large result is made without a zero fill under Node.js (from
  // Buffer.allocUnsafe): it must be an ArrayBuffer of its own, also where
  // Buffer's pool is made large enough to hold it, and hold every point.
  {
    const n = 10000;
    const t = Float64Array.from({ length: n }, (_, i) => 280 + (i % 97) * 0.75);
    const own = (r) => r.byteOffset === 0 && r.buffer.byteLength === 8 * n;
    const first = ew.viscosity(t, 0.25);
    const poolSize = Buffer.poolSize;
    Buffer.poolSize = 1 << 24;
    const pooled = Buffer.allocUnsafe(16);
    const second = ew.viscosity(t, 0.25);
    Buffer.poolSize = poolSize;
    const same = first.every((v, i) => sameBits(v, second[i]) && sameBits(v, ew.viscosity(t[i], 0.25)));
    report.check(own(first) && own(second) && first.buffer !== second.buffer &&
                 second.buffer !== pooled.buffer && same,
                 "a large result has an ArrayBuffer of its own, every point written");
  }

  // T such that one component's exponent (1/T - 1/T0) B is the integer k,
  // with B and 1/T0 read from the component data.
  const data = readSource("../../../src/data/component_data.hpp");
  const values = (name) => new RegExp(`\\b${name}\\[component_count\\] = \\{([^}]*)\\}`)
    .exec(data)[1].replace(/\/\/[^\n]*/g, "").split(",").map((s) => s.trim()).filter((s) => s)
    .map(literal);
  const b = values("viscosity_b");
  const inverseT0 = values("viscosity_inverse_t0");
  // Not every integer is some binary64 T's exponent (the exponents of
  // neighbouring T step over some); the exact 10^2 and 10^22 and the halfway
  // 10^23 are, through the ethanol's.
  const ts = [];
  const reached = new Set();
  for (let c = 0; c < 2; ++c) {
    for (let k = -2; k <= 40; ++k) {
      if (k === 0) continue;
      const near = 1 / (k / b[c] + inverseT0[c]);
      for (let step = 0; step < 4000; ++step) {
        const t = fromBits(bitsOf(near) + BigInt(step % 2 === 0 ? step / 2 : -(step + 1) / 2));
        if ((1 / t - inverseT0[c]) * b[c] === k) {
          ts.push(t);
          reached.add(k);
          break;
        }
      }
    }
  }
  report.check(ts.length > 50 && [2, 22, 23].every((k) => reached.has(k)),
               `temperatures whose exponent is an integer: ${ts.length}`);
  const got = ew.viscosity(ts, 0.3);
  let integerMismatches = 0;
  ts.forEach((t, i) => { if (!sameBits(ew.viscosity(t, 0.3), got[i])) ++integerMismatches; });
  report.check(integerMismatches === 0, "integer exponents match the point calls");
}

// --- Range errors: the points where errno would be ERANGE ---------------------
{
  report.same(Infinity, ew.viscosity(2.15, 0.5), "viscosity at 2.15 K");
  report.check(ew.rangeErrors.count === 1 && ew.rangeErrors.points[0] === 0 &&
               ew.rangeErrors.errno === 68, "one range error at 2.15 K, ERANGE 68");
  ew.viscosity(298.15, 0.5);
  report.check(ew.rangeErrors.count === 0, "a clean call clears the range errors");
  ew.viscosity(0, 0.5);
  report.check(ew.rangeErrors.count === 0, "T = +0 overflows without a range error");
  const t = new Float64Array(9000).fill(298.15);
  t[3] = 2.15;
  t[5000] = -1;  // rounds to zero
  t[8999] = -0;  // no range error
  ew.viscosity(t, 0.5);
  report.check(ew.rangeErrors.count === 2 && ew.rangeErrors.points.join() === "3,5000",
               `range errors of an array call at 3 and 5000: ${ew.rangeErrors.points}`);
  const y = new Float64Array(1);
  report.check(raw.SU55IF_PULVISC([2.15, 0, 0.5, 0.5], 2, y, 2, three, slot) === 68,
               "the raw viscosity returns the ERANGE it leaves");
  report.check(raw.SU55IF_PULVISC([298.15, 0, 0.5, 0.5], 2, y, 2, three, slot) === 0,
               "and 0 after a clean call");
}

report.finish("module_test");
