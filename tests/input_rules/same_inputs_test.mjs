// The same inputs in every host: twenty points, written as a user writes
// them, fed to ewmix-props, to `python3 -m ewmix value`, to the npm package
// (its parseNumber, then the viscosity with the point's units) and to the
// calculator page (its query, in headless Chromium). Each must accept or
// refuse each point as the others do, refuse it for the same reason, and
// warn by the same rules of data/input-rules.json; each outcome must be the
// one the table expects.
//
//   node same_inputs_test.mjs <ewmix-props> <python3> <python package folder>
//        <native library> <npm index.js> <page> <chromium> <input-rules.json> <work>
import { execFile } from "node:child_process";
import { mkdirSync, readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { promisify } from "node:util";

const run = promisify(execFile);
const [props, python, pythonPackage, library, entry, page, chromium, rulesFile, work] =
  process.argv.slice(2);
rmSync(work, { recursive: true, force: true });
mkdirSync(work, { recursive: true });

// T, x1, x2 (or undefined), the unit, the basis; what every host must do:
// refuse with that reason, or accept with those rules broken.
const NOT_A_NUMBER = "is not a number";
const NOT_FINITE = "is not a finite number";
const BEYOND = "is beyond the range of binary64 numbers";
const CASES = [
  ["298.15", "0.5", undefined, "K", "mole", []],
  ["25", "0.4", undefined, "C", "mass", []],
  ["+298.15", ".5", undefined, "K", "mole", []],
  ["10", "0.5", undefined, "C", "mole", []],
  ["298.15", "1e-400", undefined, "K", "mole", []],
  ["0", "0.5", undefined, "K", "mole", ["t_at_or_below_zero"]],
  ["-300", "0.5", undefined, "C", "mole", ["t_at_or_below_zero"]],
  ["283.1", "0.5", undefined, "K", "mole", ["t_outside_checked"]],
  ["353.2", "0.5", undefined, "K", "mass", ["t_outside_checked"]],
  ["298.15", "1.5", undefined, "K", "mole", ["fraction_outside_unit"]],
  ["298.15", "-0.1", "1.1", "K", "mass", ["fraction_outside_unit"]],
  ["298.15", "0.25", "0.5", "K", "mole", ["fractions_sum_not_one"]],
  ["2", "0.25", "0.5", "K", "mass", ["t_outside_checked", "fractions_sum_not_one"]],
  ["0x1F4", "0.5", undefined, "K", "mole", NOT_A_NUMBER],
  ["0b111110100", "0.5", undefined, "K", "mole", NOT_A_NUMBER],
  ["298.15", "1_0", undefined, "K", "mole", NOT_A_NUMBER],
  ["Infinity", "0.5", undefined, "K", "mole", NOT_FINITE],
  ["298.15", "nan", undefined, "K", "mole", NOT_FINITE],
  ["1e309", "0.5", undefined, "K", "mole", BEYOND],
  ["9".repeat(100000), "0.5", undefined, "K", "mole", BEYOND],
];

// Each rule's message as a pattern, its {names} standing for any text.
const rules = JSON.parse(readFileSync(rulesFile, "utf8")).warnings;
const patterns = Object.entries(rules).filter(([id]) => id !== "description").map(([id, r]) => [
  id, new RegExp(`^${r.message.replace(/[.*+?^$()[\]\\|]/g, "\\$&").replace(/\{\w+\}/g, ".+?")}$`),
]);
function rulesIn(messages) {
  const found = [];
  for (const message of messages) {
    for (const [id, pattern] of patterns) {
      if (pattern.test(message) && !found.includes(id)) found.push(id);
    }
  }
  return found;
}
// The reason of a refusal, whoever says it: "'<text>' is not a number".
const reason = (message) => /'(?:[^']*)'(?:\.\.\.)? (is .*)$/.exec(message)?.[1] ?? message;

async function ewmixProps([t, x1, x2, unit, basis]) {
  const args = [`--T=${t}`, x2 === undefined ? `--x1=${x1}` : `--x=${x1},${x2}`,
                `--T-unit=${unit}`, `--basis=${basis}`, "--properties=viscosity"];
  try {
    const { stderr } = await run(props, args, { maxBuffer: 1 << 24 });
    return { rules: rulesIn(stderr.split("\n").filter((l) => l)
      .map((l) => l.replace(/^ewmix-props: warning: /, ""))) };
  } catch (e) {
    return { refused: reason(e.stderr.trim()) };
  }
}

async function pythonModule([t, x1, x2, unit, basis]) {
  const args = ["-m", "ewmix", "value", "--T-unit", unit, "--basis", basis, "viscosity", t, x1,
                ...(x2 === undefined ? [] : [x2])];
  const env = { ...process.env, PYTHONPATH: pythonPackage, EWMIX_LIBRARY: library,
                PYTHONDONTWRITEBYTECODE: "1" };
  try {
    const { stderr } = await run(python, args, { env, maxBuffer: 1 << 24 });
    const messages = stderr.split("\n").filter((l) => l.startsWith("python3 -m ewmix: warning: "))
      .flatMap((l) => l.replace(/^python3 -m ewmix: warning: \w+: /, "").split("; "));
    return { rules: rulesIn(messages) };
  } catch (e) {
    return { refused: reason(e.stderr.trim()) };
  }
}

const { load, parseNumber } = await import(pathToFileURL(entry).href);
const ew = await load();
function npmPackage([t, x1, x2, unit, basis]) {
  try {
    const values = [parseNumber(t, "T"), parseNumber(x1, "x1"),
                    x2 === undefined ? undefined : parseNumber(x2, "x2")];
    ew.viscosity(...values, { tUnit: unit, basis });
    return { rules: ew.warnings.map((w) => w.rule) };
  } catch (e) {
    return { refused: reason(e.message) };
  }
}

let pages = 0;
// The page says it is done on its body: data-state "ready" or "invalid".
// Under load Chromium may dump the DOM before the module has compiled (its
// compilation runs outside the virtual time that --virtual-time-budget
// waits for); such a page shows neither, and no warnings, so it is loaded
// again rather than read as a page that warns of nothing.
const kPageAttempts = 5;
async function calculatorPage(inputs, attempt = 1) {
  const [t, x1, x2, unit, basis] = inputs;
  const query = new URLSearchParams({ T: t, x1, ...(x2 === undefined ? {} : { x2 }), unit, basis });
  const name = `page-${++pages}`;
  const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync",
                `--user-data-dir=${join(work, `profile-${name}`)}`, "--virtual-time-budget=10000",
                "--dump-dom", `${pathToFileURL(page).href}?${query}`];
  if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");
  const { stdout: dom } = await run(chromium, args, { maxBuffer: 1 << 26, timeout: 120000 });
  const state = /<body\b[^>]*\bdata-state="([a-z]+)"/.exec(dom)?.[1];
  if (state !== "ready" && state !== "invalid") {
    if (attempt < kPageAttempts) {
      console.error(`the page had not finished (load ${attempt}), loading it again: ?${query}`);
      return calculatorPage(inputs, attempt + 1);
    }
    throw new Error(`the page did not finish in ${kPageAttempts} loads: ?${query}`);
  }
  const status = /id="status"[^>]*>([^<]*)</.exec(dom)?.[1] ?? "";
  if (status !== "") return { refused: reason(status.replace(/&#39;|&apos;/g, "'")) };
  const list = /<ul id="warnings"[^>]*>(.*?)<\/ul>/s.exec(dom)?.[1] ?? "";
  return { rules: rulesIn([...list.matchAll(/<li>([^<]*)<\/li>/g)].map((m) => m[1])) };
}

// Four pages at a time: each is a Chromium of its own.
async function inTurn(tasks, width) {
  const results = [];
  for (let i = 0; i < tasks.length; i += width) {
    results.push(...await Promise.all(tasks.slice(i, i + width).map((task) => task())));
  }
  return results;
}
const hosts = {
  "ewmix-props": await inTurn(CASES.map((c) => () => ewmixProps(c)), 8),
  "python3 -m ewmix": await inTurn(CASES.map((c) => () => pythonModule(c)), 8),
  "the npm package": CASES.map(npmPackage),
  "the page": await inTurn(CASES.map((c) => () => calculatorPage(c)), 4),
};

let failures = 0;
const shown = (v) => (v.length > 24 ? `${v.slice(0, 12)}...(${v.length} characters)` : v);
CASES.forEach((c, i) => {
  const [t, x1, x2, unit, basis, expected] = c;
  const want = Array.isArray(expected) ? `warns [${expected}]` : `refused: ${expected}`;
  const what = `T=${shown(t)} ${unit}, x1=${x1}${x2 === undefined ? "" : `, x2=${x2}`} ${basis}`;
  for (const [host, outcomes] of Object.entries(hosts)) {
    const o = outcomes[i];
    const got = o.refused !== undefined ? `refused: ${o.refused}` : `warns [${o.rules}]`;
    if (got !== want) {
      ++failures;
      console.error(`FAILED: ${what}: ${host} ${got}; expected ${want}`);
    }
  }
  console.log(`${what}: ${want}`);
});
console.log(`${CASES.length} inputs, ${Object.keys(hosts).length} hosts: ${failures} disagreements`);
console.log(failures === 0 ? "same_inputs_test: all checks passed"
                           : `same_inputs_test: ${failures} checks failed`);
process.exitCode = failures === 0 ? 0 : 1;
