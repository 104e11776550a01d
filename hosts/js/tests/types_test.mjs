// The package's TypeScript declarations, as a TypeScript host sees them: a
// program in the scratch project of npm_install_test.mjs imports "ewmix" by
// name (as an ES module, and with require() from CommonJS) and is checked by
// tsc in strict mode. Its right uses must compile and each wrong one (marked
// @ts-expect-error) must be refused: numbers give a number, arrays a
// Float64Array, a string is no input, the raw routines take no addresses.
//
//   node types_test.mjs <tsc> <scratch project>
import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";

import { Report } from "./support.mjs";

const [tsc, project] = process.argv.slice(2);
const report = new Report();
writeFileSync(join(project, "check.mts"), `
import { load, parseNumber, type Ewmix, type InputWarning, type RangeErrors } from "ewmix";
const ew: Ewmix = await load();
const [mw1, mw2]: [number, number] = ew.molarMasses();
const mu: number = ew.viscosity(298.15, 0.5);
const h: number = ew.enthalpy(298.15, 0.5, 0.5);
const rho: Float64Array = ew.density([280, 300], new Float64Array([0.1, 0.2]));
const m: Float64Array = ew.meanMolarMass([0.5], 0.5);
const errors: RangeErrors = ew.rangeErrors;
const count: number = errors.count + errors.points.length + ew.ERANGE;
const yval = new Float64Array(4);
const errno: number = ew.raw.SU55IF_PULENTH([0, 0, 298.15, 0, 0, 0, 0.5, 0.5], 2, yval, 0n,
                                            new BigInt64Array([3n, 5n, 7n]), [4]);
const inC: number = ew.viscosity(25, 0.4, { tUnit: "C", basis: "mass" });
const inCArray: Float64Array = ew.enthalpy([20, 25], 0.4, 0.6, { tUnit: "C" });
const rules: readonly string[] = ew.warnings.map((w: InputWarning) => w.rule + w.message + w.count);
const parsed: number = parseNumber("298.15", "T");
const pages = errno + inC + inCArray.length + rules.length + parsed;
// @ts-expect-error: no such unit
ew.viscosity(25, 0.4, { tUnit: "F" });
// @ts-expect-error: the raw routines take arrays, not addresses
ew.raw.SU55IF_PULVISC(8, 16, 24, 32, 40, 48);
// @ts-expect-error: an array call gives a Float64Array, not a number
const wrong: number = ew.viscosity([298.15], 0.5);
// @ts-expect-error: a string is not an input
ew.density("298.15", 0.5);
// @ts-expect-error: the viscosity needs T
ew.viscosity();
console.log(mw1, mw2, mu, h, rho, m, count, pages, wrong);
`);
// The CommonJS side: require() in a .cts file gets the declarations of
// index.d.cts.
writeFileSync(join(project, "check-require.cts"), `
import ewmix = require("ewmix");
ewmix.load().then((ew: ewmix.Ewmix) => {
  const mu: number = ew.viscosity(298.15, 0.5);
  // @ts-expect-error: an array call gives a Float64Array, not a number
  const wrong: number = ew.density([298.15], 0.5);
  console.log(mu, wrong);
});
`);
for (const file of ["check.mts", "check-require.cts"]) {
  try {
    execFileSync(tsc, ["--noEmit", "--strict", "--target", "es2022", "--module", "nodenext",
                       "--moduleResolution", "nodenext", "--lib", "es2022,dom", file],
                 { cwd: project, encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });
    report.check(true, "tsc");
  } catch (e) {
    report.check(false, `tsc refused ${file}:\n${e.stdout}${e.stderr}`);
  }
}
report.finish("types_test");
