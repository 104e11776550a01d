// The package in a bundler's output: a page's script that imports "ewmix"
// (and another that requires it) bundled by esbuild from the project the
// package is installed in, for browsers, and run in headless Chromium from
// disk; each shows the worked values, bit for bit, and logs nothing.
//
//   node bundle_test.mjs <tools> <chromium> <scratch project> <work>
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdirSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

import { Report, chromiumDom } from "./support.mjs";

const [tools, chromium, project, work] = process.argv.slice(2);
const report = new Report();
rmSync(work, { recursive: true, force: true });
mkdirSync(work, { recursive: true });
copyFileSync(fileURLToPath(new URL("entry_points/worked.cjs", import.meta.url)),
             join(project, "worked.cjs"));

// The page's script: the values as JSON in the page, once computed.
const show = (values) => `document.getElementById("values").textContent = JSON.stringify(${values});`;
const entries = {
  "import": `import { load } from "ewmix";\nimport worked from "./worked.cjs";\n` +
            `load().then((ew) => { ${show("worked(ew, \"import\")")} });\n`,
  "require": `const { load } = require("ewmix");\nconst worked = require("./worked.cjs");\n` +
             `load().then((ew) => { ${show("worked(ew, \"require\")")} });\n`,
};
const WORKED = {
  mw1: 46.069000244140625, mw2: 18.014999389648438, meanMolarMass: 32.04199981689453,
  density: 847.7531192489944, enthalpy: 1.2111829277659054, viscosity: 0.0009066725088275215,
  viscosityCelsiusMass: 0.0008230372453602485,
};
const esbuild = join(tools, "node_modules", "esbuild", "bin", "esbuild");
for (const [how, code] of Object.entries(entries)) {
  const source = join(project, `page-${how}.${how === "import" ? "mjs" : "cjs"}`);
  writeFileSync(source, code);
  const bundle = join(work, `bundle-${how}.js`);
  execFileSync(process.execPath, [esbuild, source, "--bundle", "--platform=browser",
                                  "--format=iife", "--target=es2020", `--outfile=${bundle}`],
               { cwd: project, stdio: "inherit" });
  const page = join(work, `page-${how}.html`);
  writeFileSync(page, `<!DOCTYPE html><html><head><meta charset="utf-8"><title>ewmix bundle</title>` +
                      `</head><body><pre id="values"></pre><script src="bundle-${how}.js"></script>` +
                      `</body></html>\n`);
  const { dom, console: lines } = chromiumDom(chromium, pathToFileURL(page).href, work, how);
  report.check(lines.length === 0, `the ${how} bundle's page logs nothing: ${lines}`);
  const m = /<pre id="values">([^<]*)<\/pre>/.exec(dom);
  let got = {};
  try {
    got = JSON.parse((m?.[1] ?? "").replace(/&quot;/g, "\"").replace(/&amp;/g, "&"));
  } catch {
    report.check(false, `the ${how} bundle's page shows its values: ${m?.[1]}`);
  }
  for (const [name, value] of Object.entries(WORKED)) report.same(value, got[name], `${how} bundle: ${name}`);
}
report.finish("bundle_test");
