// The four properties from JavaScript through the npm package's WebAssembly
// module, against the native baseline library called from C: the same
// million points (those of python_arrays_driver.c), one call per point from
// JavaScript with numbers, one array call for all of them, and the C loop of
// python_arrays_driver over libewmix.so.1 (the baseline copy, whose 10^x has
// what WebAssembly has: no fused multiply-add, two lanes), and for
// information over the x86-64-v3 copy. The ways run in turn, round after
// round, and each keeps its fastest run, so that a shared machine's load
// falls on all alike; that is one run, and the figures are the minimum,
// median and maximum over the runs of each ratio.
//
// Where the array call's time goes is measured beside it, on the package's
// own module instantiated again: its array loop (ewmix_points) over blocks
// of the package's size already in the module's memory, without the input
// rules and with them, and the copies of the inputs in and of the results
// out. The rest of the call is the package's JavaScript.
//
// Given the staged package of an earlier build as well, its array calls run
// in the same rounds, for a before/after comparison in one process (its
// calls per point are not timed: with two modules the call site is no
// longer monomorphic, which slows whichever is timed second). A benchmark,
// not a test: it prints figures and judges nothing.
//
//   node wasm_calls.mjs <python_arrays_driver> <libewmix.so.1> <package index.js>
//                       [--rounds=N] [--runs=N] [--earlier=<index.js>]
//                       [--v3=<x86-64-v3 libewmix.so.1>] [--only=viscosity,...]
import { spawn } from "node:child_process";
import { createInterface } from "node:readline";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { pathToFileURL } from "node:url";

const [driver, library, entry, ...options] = process.argv.slice(2);
const option = (name, fallback) => {
  const given = options.find((o) => o.startsWith(`--${name}=`));
  return given === undefined ? fallback : given.slice(name.length + 3);
};
// On a shared machine whose load swings from second to second, seven rounds
// left the fastest runs up to a third apart; thirty settle them within a few
// per cent.
const rounds = Number(option("rounds", 30));
const runs = Number(option("runs", 5));
const earlierEntry = option("earlier", "");
const v3Library = option("v3", "");
const points = 1000000;
const loadPackage = async (path) => (await import(pathToFileURL(path).href)).load();
const ew = await loadPackage(entry);
const earlier = earlierEntry ? await loadPackage(earlierEntry) : null;

const t = new Float64Array(points);
const x1 = new Float64Array(points);
const x2 = new Float64Array(points);
for (let i = 0; i < points; ++i) {
  t[i] = 273.15 + (i % 1000) * 0.08;
  x1[i] = (i % 1001) / 1000.0;
  x2[i] = 1.0 - x1[i];
}
const y = new Float64Array(points);

// The module's number for each calculation (hosts/js/index.js).
const PROPERTIES = [
  { name: "meanMolarMass", routine: "SU55IF_PULAVMOLW", calculation: 0,
    point: (e, i) => e.meanMolarMass(x1[i], x2[i]), array: (e) => e.meanMolarMass(x1, x2) },
  { name: "density", routine: "SU55IF_PULDMASS", calculation: 1,
    point: (e, i) => e.density(t[i], x1[i], x2[i]), array: (e) => e.density(t, x1, x2) },
  { name: "enthalpy", routine: "SU55IF_PULENTH", calculation: 2,
    point: (e, i) => e.enthalpy(t[i], x1[i], x2[i]), array: (e) => e.enthalpy(t, x1, x2) },
  { name: "viscosity", routine: "SU55IF_PULVISC", calculation: 3,
    point: (e, i) => e.viscosity(t[i], x1[i], x2[i]), array: (e) => e.viscosity(t, x1, x2) },
];
const only = option("only", "");
const properties = only ? PROPERTIES.filter((p) => only.split(",").includes(p.name)) : PROPERTIES;

const elapsed = (f) => {
  const start = process.hrtime.bigint();
  f();
  return Number(process.hrtime.bigint() - start) / points;
};
const perCall = (p) => elapsed(() => { for (let i = 0; i < points; ++i) y[i] = p.point(ew, i); });
const arrayCall = (p, module) => elapsed(() => { y[0] = p.array(module)[points >> 1]; });
// The C loop runs in a driver started once per routine and library, which
// times a run each time it is asked: a child started for every round would
// cost this process a fault at its first write to each page after it (the
// pages are shared with the child until then), which the array call's
// result and work area would pay.
const drivers = [];
const startDriver = (path, routine) => {
  const child = spawn(driver, [path, routine, String(points), "serve"],
                      { stdio: ["pipe", "pipe", "inherit"] });
  const lines = createInterface({ input: child.stdout })[Symbol.asyncIterator]();
  drivers.push(child);
  return async () => {
    child.stdin.write("\n");
    const { value } = await lines.next();
    return Number(/([\d.]+) ns\/point/.exec(value)[1]);
  };
};

// --- Inside the module ------------------------------------------------------------
// The package's own ewmix.wasm, its work area laid out as index.js lays it
// out, the inputs of one block in place.
const BLOCK = 4096;
const { instance } = await WebAssembly.instantiate(
  readFileSync(join(dirname(entry), "ewmix.wasm")), {});
const m = instance.exports;
m._initialize();
const base = m.malloc(BLOCK * 52 + 24 + 56);
const w = { t: base, x1: base + 8 * BLOCK, x2: base + 16 * BLOCK, out: base + 24 * BLOCK,
            flagged: base + 32 * BLOCK, broken: base + 36 * BLOCK, counts: base + 52 * BLOCK,
            check: base + 52 * BLOCK + 24 };
const f64 = new Float64Array(m.memory.buffer);
const rules = JSON.parse(readFileSync(new URL("../data/input-rules.json", import.meta.url)));
f64.set([rules.temperature_at_or_below_K, rules.temperature_checked_low_K,
         rules.temperature_checked_high_K, rules.fraction_low, rules.fraction_high,
         rules.fraction_sum_tolerance], w.check >> 3);
new Int32Array(m.memory.buffer).set([w.broken, w.counts], (w.check + 48) >> 2);
const blocks = Math.floor(points / BLOCK);
// Blocks of the million points in turn, the first block's inputs in place
// for all of them; per point of the blocks.
const inModule = (f) => {
  const start = process.hrtime.bigint();
  for (let b = 0; b < blocks; ++b) f();
  return Number(process.hrtime.bigint() - start) / (blocks * BLOCK);
};
f64.set(t.subarray(0, BLOCK), w.t >> 3);
f64.set(x1.subarray(0, BLOCK), w.x1 >> 3);
f64.set(x2.subarray(0, BLOCK), w.x2 >> 3);
const loop = (p, check) => inModule(() => m.ewmix_points(
  p.calculation, BLOCK, p.calculation >= 2 ? w.t : 0, 1, w.x1, 1, w.x2, 1, w.out, w.flagged,
  check ? w.check : 0));
const copyIn = (p) => {
  const start = process.hrtime.bigint();
  for (let s = 0; s + BLOCK <= points; s += BLOCK) {
    if (p.calculation >= 1) f64.set(t.subarray(s, s + BLOCK), w.t >> 3);
    f64.set(x1.subarray(s, s + BLOCK), w.x1 >> 3);
    f64.set(x2.subarray(s, s + BLOCK), w.x2 >> 3);
  }
  return Number(process.hrtime.bigint() - start) / (blocks * BLOCK);
};
const copyOut = () => {
  const start = process.hrtime.bigint();
  const result = new Float64Array(points);
  for (let s = 0; s + BLOCK <= points; s += BLOCK) {
    result.set(f64.subarray(w.out >> 3, (w.out >> 3) + BLOCK), s);
  }
  y[0] = result[1];
  return Number(process.hrtime.bigint() - start) / (blocks * BLOCK);
};

// --- The runs ---------------------------------------------------------------------
const ways = (p) => ({
  native: startDriver(library, p.routine),
  ...(v3Library ? { v3: startDriver(v3Library, p.routine) } : {}),
  perCall: () => Math.min(perCall(p), perCall(p)),
  array: () => Math.min(arrayCall(p, ew), arrayCall(p, ew)),
  ...(earlier ? { earlier: () => Math.min(arrayCall(p, earlier), arrayCall(p, earlier)) } : {}),
  loop: () => Math.min(loop(p, false), loop(p, false)),
  loopRules: () => Math.min(loop(p, true), loop(p, true)),
  copyIn: () => copyIn(p),
  copyOut: () => copyOut(),
});
const f = (v) => v.toFixed(2);
const summary = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return `${f(sorted[0])} / ${f(sorted[sorted.length >> 1])} / ${f(sorted[sorted.length - 1])}`;
};
const LINES = [
  ["v3", "native C loop, x86-64-v3 library      ", true],
  ["perCall", "JavaScript, one call per point         ", true],
  ["array", "JavaScript, one array call             ", true],
  ["earlier", "earlier package, one array call        ", true],
  ["loop", "  of it, the module's loop, no rules     ", true],
  ["loopRules", "  of it, the module's loop with the rules", true],
  ["copyIn", "  of it, the inputs copied in            ", false],
  ["copyOut", "  of it, a result array and the copy out ", false],
];
console.log(`${points} points, fastest of ${rounds} rounds in each of ${runs} runs; ns per point ` +
            "(min / median / max over the runs), and against the native loop over the baseline " +
            "library (min / median / max of the runs' ratios):");
for (const p of properties) {
  const each = ways(p);
  for (const way of Object.values(each)) await way();  // the JIT compiles every path first
  const seen = Object.fromEntries(Object.keys(each).map((k) => [k, []]));
  for (let run = 0; run < runs; ++run) {
    const best = Object.fromEntries(Object.keys(each).map((k) => [k, Infinity]));
    for (let r = 0; r < rounds; ++r) {
      for (const [k, way] of Object.entries(each)) best[k] = Math.min(best[k], await way());
    }
    for (const k of Object.keys(each)) seen[k].push(best[k]);
  }
  const ratio = (k) => seen[k].map((v, i) => v / seen.native[i]);
  console.log(`${p.name}:`);
  console.log(`  native C loop, baseline library        ${summary(seen.native)}`);
  for (const [k, what, against] of LINES) {
    if (!seen[k]) continue;
    console.log(`  ${what} ${summary(seen[k])}` + (against ? `   (${summary(ratio(k))} x native)` : ""));
  }
}
for (const child of drivers) child.stdin.end();
