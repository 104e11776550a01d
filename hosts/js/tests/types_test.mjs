// The package's TypeScript declarations, as a TypeScript host sees them: a
// program in the scratch project of npm_install_test.mjs imports "ewmix" by
// name and is checked by tsc in strict mode. Its right uses must compile and
// each wrong one (marked @ts-expect-error) must be refused: numbers give a
// number, arrays a Float64Array, a string is no input.
//
//   node types_test.mjs <tsc> <scratch project>
import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";

import { Report } from "./support.mjs";

const [tsc, project] = process.argv.slice(2);
const report = new Report();
writeFileSync(join(project, "check.mts"), `
import { load, type Ewmix, type RangeErrors } from "ewmix";
const ew: Ewmix = await load();
const [mw1, mw2]: [number, number] = ew.molarMasses();
const mu: number = ew.viscosity(298.15, 0.5);
const h: number = ew.enthalpy(298.15, 0.5, 0.5);
const rho: Float64Array = ew.density([280, 300], new Float64Array([0.1, 0.2]));
const m: Float64Array = ew.meanMolarMass([0.5], 0.5);
const errors: RangeErrors = ew.rangeErrors;
const count: number = errors.count + errors.points.length + ew.ERANGE;
const address: number = ew.raw.malloc(64);
ew.raw.SU55IF_PULVISC(address, address, address, address, address, address, 0);
ew.raw.free(address);
const pages: number = ew.memory.buffer.byteLength;
// @ts-expect-error: an array call gives a Float64Array, not a number
const wrong: number = ew.viscosity([298.15], 0.5);
// @ts-expect-error: a string is not an input
ew.density("298.15", 0.5);
// @ts-expect-error: the viscosity needs T
ew.viscosity();
console.log(mw1, mw2, mu, h, rho, m, count, pages, wrong);
`);
try {
  execFileSync(tsc, ["--noEmit", "--strict", "--target", "es2022", "--module", "nodenext",
                     "--moduleResolution", "nodenext", "--lib", "es2022,dom", "check.mts"],
               { cwd: project, encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });
  report.check(true, "tsc");
} catch (e) {
  report.check(false, `tsc refused the program:\n${e.stdout}${e.stderr}`);
}
report.finish("types_test");
