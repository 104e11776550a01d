// The viscosity from JavaScript through the npm package's WebAssembly
// module, against the native baseline library called from C: the same
// million points (those of python_arrays_driver.c), one call per point from
// JavaScript with numbers, one array call for all of them, and the C loop of
// python_arrays_driver over libewmix.so.1 (the baseline copy). The three run
// in turn, round after round, and each keeps its fastest run, so that a
// shared machine's load falls on all three alike. Given the staged package
// of an earlier build as well, its array call runs in the same rounds, for a
// before/after comparison in one process (its calls per point are not
// timed: with two modules the call site is no longer monomorphic, which
// slows whichever is timed second). A benchmark, not a test: it prints
// figures and judges nothing.
//
//   node wasm_calls.mjs <python_arrays_driver> <libewmix.so.1> <package index.js> [rounds]
//                       [earlier package index.js]
import { execFileSync } from "node:child_process";
import { pathToFileURL } from "node:url";

const [driver, library, entry, roundsText, earlierEntry] = process.argv.slice(2);
// On a shared machine whose load swings from second to second, seven rounds
// left the fastest runs up to a third apart; thirty settle them within a few
// per cent.
const rounds = Number(roundsText || 30);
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

function perCall() {
  const start = process.hrtime.bigint();
  for (let i = 0; i < points; ++i) y[i] = ew.viscosity(t[i], x1[i], x2[i]);
  return Number(process.hrtime.bigint() - start) / points;
}

function arrayCall(module) {
  const start = process.hrtime.bigint();
  const out = module.viscosity(t, x1, x2);
  const ns = Number(process.hrtime.bigint() - start) / points;
  y[0] = out[points >> 1];
  return ns;
}

function native() {
  const out = execFileSync(driver, [library, "SU55IF_PULVISC", String(points), "3"],
                           { encoding: "utf8" });
  return Number(/([\d.]+) ns\/point/.exec(out)[1]);
}

// Warm-up: the JIT compiles both paths before any timing counts.
perCall();
arrayCall(ew);
if (earlier) arrayCall(earlier);
const best = { native: Infinity, perCall: Infinity, array: Infinity, earlier: Infinity };
for (let r = 0; r < rounds; ++r) {
  best.native = Math.min(best.native, native());
  best.perCall = Math.min(best.perCall, perCall(), perCall());
  best.array = Math.min(best.array, arrayCall(ew), arrayCall(ew));
  if (earlier) best.earlier = Math.min(best.earlier, arrayCall(earlier), arrayCall(earlier));
}
const f = (v) => v.toFixed(2);
const line = (what, ns) => console.log(`  ${what}${f(ns)}  (${f(ns / best.native)} x native)`);
console.log(`viscosity, ${points} points, fastest of ${rounds} rounds (ns per point):`);
console.log(`  native C loop, baseline library   ${f(best.native)}`);
line("JavaScript, one call per point     ", best.perCall);
line("JavaScript, one array call         ", best.array);
if (earlier) line("earlier package, one array call    ", best.earlier);
