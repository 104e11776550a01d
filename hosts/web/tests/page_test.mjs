// The calculator page in headless Chromium, opened from disk (no server, no
// network): at the worked point the DOM shows the worked values, a doubtful
// input shows ewmix-props' warnings, a point in Celsius and mass fractions
// shows what the package computes for it, and the console stays empty (the
// page logs nothing; every console line, an error or a blocked fetch
// included, fails the test). Screenshots of the worked point, at 100 % and
// as at 200 % zoom, are saved for the docs.
//
//   node page_test.mjs <chromium> <page> <work folder> <screenshot> <package index.js>
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

import { Report } from "../../js/tests/support.mjs";

const [chromium, page, work, screenshot, entry] = process.argv.slice(2);
const report = new Report();
rmSync(work, { recursive: true, force: true });
mkdirSync(work, { recursive: true });

const html = readFileSync(page, "utf8");
report.check(!/\s(src|href)\s*=/i.test(html), "the page refers to no other file");

let runs = 0;

// One start of Chromium on the page with `query`, in a fresh, empty profile
// in the build tree; its output and log are files of the work folder.
function load(query, extra = ["--dump-dom"]) {
  const profile = join(work, `profile-${++runs}`);
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                `--user-data-dir=${profile}`, "--enable-logging=stderr", "--v=0",
                "--virtual-time-budget=10000", ...extra, `${pathToFileURL(page).href}${query}`];
  // Chromium's sandbox refuses to start as root; only then is it switched off.
  if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");
  const out = join(work, `run-${runs}`);
  const command = `"$0" "$@" >"${out}.dom" 2>"${out}.log"`;
  try {
    execFileSync("sh", ["-c", command, chromium, ...args], { timeout: 120000 });
  } catch (e) {
    report.check(false, `chromium ${query} failed: ${e.message}`);
  }
  const dom = existsSync(`${out}.dom`) ? readFileSync(`${out}.dom`, "utf8") : "";
  const log = existsSync(`${out}.log`) ? readFileSync(`${out}.log`, "utf8") : "";
  const consoleLines = log.split("\n").filter((l) => /:CONSOLE[:(]/.test(l));
  report.check(consoleLines.length === 0, `the console is empty for ${query}: ${consoleLines}`);
  return dom;
}

function text(dom, id) {
  const m = new RegExp(`id="${id}"[^>]*>([^<]*)<`).exec(dom);
  return m ? m[1] : undefined;
}

// --- The worked point -----------------------------------------------------------
{
  const dom = load("?T=298.15&x1=0.5");
  report.check(/data-ready="true"/.test(dom), "the page computed its values");
  const worked = {
    "molar-masses": "46.069000244140625, 18.014999389648438",
    "mean-molar-mass": "32.04199981689453",
    density: "847.7531192489944",
    enthalpy: "1.2111829277659054",
    viscosity: "0.0009066725088275215",
  };
  for (const [id, value] of Object.entries(worked)) {
    report.check(text(dom, id) === value, `${id}: ${text(dom, id)}, expected ${value}`);
  }
  report.check(/id="warnings-box" hidden/.test(dom), "no warning at the worked point");
  report.check((dom.match(/class="curve"/g) ?? []).length === 6, "six charts drawn");
}

// --- Doubtful input: the warnings of ewmix-props ---------------------------------
{
  const dom = load("?T=2&x1=0.25&x2=0.5");
  report.check(!/id="warnings-box" hidden/.test(dom), "warnings shown");
  report.check(/outside 283.15 to 353.15 K/.test(dom), "T outside the compared range");
  report.check(/sum to 0.75, not 1/.test(dom), "fractions that do not sum to 1");
  report.check(/out of range/.test(text(dom, "viscosity") ?? ""), "the viscosity's range error");
}

// --- Celsius and mass fractions, against the package's own values -------------
{
  const { load: loadModule } = await import(pathToFileURL(entry).href);
  const ew = await loadModule();
  const t = 25 + 273.15;
  const [mw1, mw2] = ew.molarMasses();
  const n1 = 0.4 / mw1;
  const n2 = (1 - 0.4) / mw2;
  const x1 = n1 / (n1 + n2);
  const x2 = n2 / (n1 + n2);
  const dom = load("?T=25&unit=C&x1=0.4&basis=mass");
  report.check(text(dom, "density") === String(ew.density(t, x1, x2)), "density, °C and mass fractions");
  report.check(text(dom, "viscosity") === String(ew.viscosity(t, x1, x2)),
               "viscosity, °C and mass fractions");
}

// --- The screenshot for the docs ------------------------------------------------
// Also as at 200 % zoom: a window half as wide in CSS pixels, each drawn
// as two device pixels. The layout reflows into fewer columns.
const zoomed = screenshot.replace(/\.png$/, "-200-percent.png");
for (const [file, size, scale] of [[screenshot, "1280,1000", "1"], [zoomed, "640,1400", "2"]]) {
  load("?T=298.15&x1=0.5", [`--screenshot=${file}`, `--window-size=${size}`,
                            `--force-device-scale-factor=${scale}`, "--hide-scrollbars"]);
  report.check(existsSync(file), `screenshot ${file}`);
}
report.finish("page_test");
