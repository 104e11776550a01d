// The npm package as a user takes it in: packed from the staged folder,
// installed offline into a scratch project, imported by name, and its worked
// values checked bit for bit. npm's cache, the tarball and the project all
// lie in <work>; no registry is reached (the package has no dependencies).
//
//   node npm_install_test.mjs <npm> <staged package> <work>
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { Report } from "./support.mjs";

const [npm, stage, work] = process.argv.slice(2);
const report = new Report();
rmSync(work, { recursive: true, force: true });
const project = join(work, "project");
mkdirSync(project, { recursive: true });
const env = {
  ...process.env,
  npm_config_cache: join(work, "cache"),
  npm_config_userconfig: join(work, "npmrc"),
  npm_config_offline: "true",
  npm_config_audit: "false",
  npm_config_fund: "false",
  npm_config_update_notifier: "false",
};
const run = (args, cwd) => execFileSync(npm, args, { cwd, env, encoding: "utf8" });

run(["pack", "--silent", "--pack-destination", work], stage);
const tarballs = readdirSync(work).filter((f) => /^ewmix-\d+\.\d+\.\d+\.tgz$/.test(f));
report.check(tarballs.length === 1, `npm pack wrote one ewmix-<version>.tgz: ${tarballs}`);

writeFileSync(join(project, "package.json"),
              JSON.stringify({ name: "scratch", private: true, type: "module" }, null, 2));
run(["install", "--offline", "--no-audit", "--no-fund", join(work, tarballs[0])], project);
report.check(existsSync(join(project, "package-lock.json")), "the project has a lock file");
for (const file of ["index.js", "index.cjs", "index.d.ts", "index.d.cts", "wasm-bytes.js",
                    "wasm-bytes.cjs", "input-rules.js", "input-rules.cjs", "ewmix.wasm", "LICENSE"]) {
  report.check(existsSync(join(project, "node_modules", "ewmix", file)), `the package ships ${file}`);
}

// The README's worked point, from the installed package, by name.
writeFileSync(join(project, "worked.mjs"), `
import { load } from "ewmix";
const ew = await load();
const [mw1, mw2] = ew.molarMasses();
const values = {
  mw1, mw2,
  meanMolarMass: ew.meanMolarMass(0.5, 0.5),
  density: ew.density(298.15, 0.5),
  enthalpy: ew.enthalpy(298.15, 0.5, 0.5),
  viscosity: ew.viscosity(298.15, 0.5),
  viscosityArray: Array.from(ew.viscosity([298.15], new Float64Array([0.5]))),
};
console.log(JSON.stringify(values));
`);
const got = JSON.parse(execFileSync(process.execPath, ["worked.mjs"],
                                    { cwd: project, encoding: "utf8" }));
const worked = {
  mw1: 46.069000244140625, mw2: 18.014999389648438, meanMolarMass: 32.04199981689453,
  density: 847.7531192489944, enthalpy: 1.2111829277659054, viscosity: 0.0009066725088275215,
};
for (const [name, value] of Object.entries(worked)) report.same(value, got[name], name);
report.same(worked.viscosity, got.viscosityArray[0], "viscosity of arrays");
report.finish("npm_install_test");
