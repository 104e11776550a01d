// Nothing but a host's own fault changes a result of the package:
//
// - A call interrupted inside the module, by a trap or by a JavaScript
//   stack at its limit (a RangeError, as code that recurses and catches it
//   meets), skips giving back its frames on the module's stack in linear
//   memory. Such interruptions of a module used without the package (its
//   bare exports) walk its stack pointer down past its stack, into its
//   data. Through the package: 10^4 calls of every kind interrupted by a
//   real RangeError, and 10^4 interrupted inside the module as a trap or a
//   RangeError there would (each leaving a frame behind), then the worked
//   values, bit for bit.
// - Raw calls whose positions lie beyond the caller's arrays are refused
//   before anything is written, and the results after them are unchanged.
//
//   node no_corruption_test.mjs <staged package>/index.js
import { pathToFileURL } from "node:url";

import { Report, moduleExports } from "./support.mjs";

const [entry] = process.argv.slice(2);
const { load } = await import(pathToFileURL(entry).href);
const report = new Report();

// The package's own instance, whose exports the test may wrap: while
// `interrupt` is set, every call into the module leaves a 48-byte frame
// behind on its stack and throws, as a call interrupted inside it does.
let interrupt = false;
let packageModule = null;
const instantiate = WebAssembly.instantiate;
WebAssembly.instantiate = async (...args) => {
  const { instance } = await instantiate(...args);
  const real = instance.exports;
  packageModule = real;
  const exports = {};
  for (const [name, value] of Object.entries(real)) {
    exports[name] = typeof value !== "function" || name.startsWith("stack") ? value
      : (...a) => {
        if (!interrupt) return value(...a);
        real.stackRestore(real.stackSave() - 48);
        throw new RangeError("Maximum call stack size exceeded (in the module, as a test)");
      };
  }
  return { instance: { exports } };
};
const ew = await load();
WebAssembly.instantiate = instantiate;

const WORKED = [
  ["viscosity", () => ew.viscosity(298.15, 0.5), 0.0009066725088275215],
  ["enthalpy", () => ew.enthalpy(298.15, 0.5, 0.5), 1.2111829277659054],
  ["density", () => ew.density(298.15, 0.5), 847.7531192489944],
  ["meanMolarMass", () => ew.meanMolarMass(0.5), 32.04199981689453],
  ["viscosity of an array", () => ew.viscosity(new Float64Array([298.15, 298.15]), 0.5)[1],
   0.0009066725088275215],
  ["molarMasses", () => ew.molarMasses()[1], 18.014999389648438],
  ["raw enthalpy", () => {
    const y = new Float64Array(4);
    ew.raw.SU55IF_PULENTH([0, 0, 298.15, 0, 0, 0, 0.5, 0.5], 2, y, 0, [3, 5, 7], [4]);
    return y[3];
  }, 1.2111829277659054],
];
function checkWorked(when) {
  for (const [name, f, expected] of WORKED) report.same(expected, f(), `${name} ${when}`);
}

// --- Calls interrupted by a RangeError ----------------------------------------
// One descent: recurse until the JavaScript stack runs out, then on the way
// back up make the call `probe` 20 times at every depth; near the bottom it
// throws a RangeError, at some depths from inside the module. Returns how
// many threw.
function descend(probe) {
  let interrupted = 0;
  const down = () => {
    try {
      down();
    } catch {
      // the stack's limit, below
    }
    for (let repeat = 0; repeat < 20; ++repeat) {
      try {
        probe();
      } catch (e) {
        if (!(e instanceof RangeError)) throw e;
        ++interrupted;
      }
    }
  };
  down();
  return interrupted;
}

// Descents with the probes in turn until 10^4 calls were interrupted.
function interruptCalls(probes) {
  let interrupted = 0;
  let descents = 0;
  while (interrupted < 10000 && descents < 10000) {
    interrupted += descend(probes[descents % probes.length]);
    ++descents;
  }
  return { interrupted, descents };
}

{
  // The bare module first: each interruption inside it leaves its frame
  // behind, and its stack pointer (stackSave() reads it) walks down past
  // the 64 KiB of its stack, into its data.
  const bare = await moduleExports(entry);
  const top = bare.stackSave();
  const { interrupted, descents } = interruptCalls([() => bare.ewmix_viscosity(298.15, 0.5, 0.5)]);
  const walked = top - bare.stackSave();
  report.check(walked > 65536, `${interrupted} interrupted calls in ${descents} descents walk a ` +
                               `bare module's stack pointer past its stack: ${walked} bytes down`);
  console.log(`[ figures  ] bare module: ${interrupted} interrupted calls, stack pointer ${walked} ` +
              `bytes down, viscosity(298.15, 0.5) = ${bare.ewmix_viscosity(298.15, 0.5, 0.5)}`);
}
{
  const probes = [
    () => ew.viscosity(298.15, 0.5),
    () => ew.viscosity(new Float64Array([298.15, 310, 320]), 0.5),
    () => ew.enthalpy(298.15, 0.5, 0.5),
    () => ew.density([298.15], 0.5, { tUnit: "K", basis: "mass" }),
    () => ew.meanMolarMass(0.5),
    () => ew.molarMasses(),
    () => ew.raw.SU55IF_PULVISC([298.15, 0, 0.5, 0.5], 2, new Float64Array(1), 0, [1, 2, 3], [1]),
  ];
  const { interrupted, descents } = interruptCalls(probes);
  report.check(interrupted >= 10000, `10^4 interrupted calls: ${interrupted} in ${descents} descents`);
  console.log(`[ figures  ] the package: ${interrupted} calls interrupted in ${descents} descents`);
  checkWorked("after 10^4 interrupted calls");

  // Interrupted inside the module, each leaving a frame: 10^4 of them would
  // take the stack pointer 480,000 bytes down, far past the 64 KiB stack.
  const top = packageModule.stackSave();
  let inside = 0;
  interrupt = true;
  for (let i = 0; i < 10000; ++i) {
    try {
      probes[i % probes.length]();
    } catch (e) {
      if (e instanceof RangeError) ++inside;
    }
  }
  interrupt = false;
  report.check(inside === 10000, `10^4 calls interrupted inside the module: ${inside}`);
  report.check(packageModule.stackSave() === top - 48, "the last one's frame is left until the next call");
  checkWorked("after 10^4 calls interrupted inside the module");
  report.check(packageModule.stackSave() === top, "the stack pointer is back where it started");
  const mu = ew.viscosity(new Float64Array(10000).fill(298.15), 0.5);
  report.check(mu.every((v) => v === 0.0009066725088275215),
               "an array call of 10^4 points after them: every point the worked value");
}

// --- Raw calls beyond the caller's arrays ---------------------------------------
{
  const xval = [0, 0, 298.15, 0, 0, 0, 0.5, 0.5];
  // Each: the routine, ixpos, iypos, the length of yval, and whether the
  // call is refused (a RangeError) or allowed; an allowed one with a
  // position that names no place (0 or below, or beyond 2^28) writes
  // nothing, as the native library.
  const cases = [
    ["SU55IF_PULENTH", [3, 5, 7], [5], 4, "refused"],          // one beyond yval
    ["SU55IF_PULENTH", [3, 5, 7], [2 ** 20], 4, "refused"],    // far into the module's heap
    ["SU55IF_PULENTH", [3, 5, 7], [2 ** 28], 4, "refused"],    // the farthest place
    ["SU55IF_PULENTH", [3, 5, 9], [4], 4, "refused"],          // x beyond xval
    ["SU55IF_PULENTH", [3, 5], [4], 4, "refused"],             // ixpos too short
    ["SU55IF_PULENTH", [3, 5, 7], [], 4, "refused"],           // iypos empty
    ["SU55IF_PULVISC", [3, 5, 8], [1], 1, "refused"],          // x(2) one beyond xval
    ["SU55IF_PULMOLWTS", [], [4], 4, "refused"],               // two values from yval(4)
    ["SU55IF_PULENTH", [3, 5, 7], [0], 4, "nothing"],
    ["SU55IF_PULENTH", [3, 5, 7], [-1462], 4, "nothing"],
    ["SU55IF_PULENTH", [3, 5, 7], [2 ** 28 + 1], 4, "nothing"],
    ["SU55IF_PULENTH", [3, 5, 7], [2n ** 63n - 1n], 4, "nothing"],
    ["SU55IF_PULENTH", [3, 5, 7], [-(2n ** 63n)], 4, "nothing"],
    ["SU55IF_PULVISC", [-(2n ** 62n), 5, 7], [1], 1, "nothing"],
  ];
  for (const [routine, ixpos, iypos, length, expected] of cases) {
    const what = `${routine} ixpos ${ixpos} iypos ${iypos} into ${length} elements`;
    const yval = new Float64Array(length).fill(-7);
    const ncy = routine === "SU55IF_PULMOLWTS" ? 2 : 0;
    let outcome = "written";
    try {
      ew.raw[routine](xval, 2, yval, ncy, ixpos, iypos);
      if (yval.every((v) => v === -7)) outcome = "nothing";
    } catch (e) {
      outcome = e instanceof RangeError ? "refused" : `${e}`;
    }
    report.check(outcome === expected, `${what}: ${outcome}, expected ${expected}`);
    report.check(yval.every((v) => v === -7), `${what}: yval unchanged`);
  }
  checkWorked("after the refused raw calls");
}

report.finish("no_corruption_test");
