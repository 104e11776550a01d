// The calculator page in headless Chromium, opened from disk (no server, no
// network) and driven as a person would, through the DevTools protocol:
//
// - its values are the package's, as the shortest round-trip decimals, at
//   points whose values need 17 significant digits and fewer than 16;
// - beside each value, the published measurement and the model's deviation,
//   or "no measurement nearby"; the charts' squares are the measurements;
//   the page's copy of data/measurements.csv is the file;
// - the rough edges a first user met: an invalid field is marked (aria-
//   invalid, a visible border and a message) and nothing of the point before
//   stays; the °C button converts T; the summary says the unit in use; the
//   fields line up; no number breaks on a phone; the address carries the
//   inputs; the security policy allows the inlined style and script by their
//   hashes, with no 'unsafe-inline', and nothing is blocked;
// - the console stays empty (the page logs nothing: any line fails), and
//   no exception is thrown;
// - screenshots of the worked point at 1280×800 and 390×844, written for the
//   docs, and the load time from disk to the first values.
//
//   node page_test.mjs <chromium> <page> <work folder> <screenshot prefix>
//                      <package index.js> <measurements.csv>
import { createHash } from "node:crypto";
import { mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

import { Report } from "../../js/tests/support.mjs";
import { Chromium } from "./chromium.mjs";

const [chromiumPath, pagePath, work, screenshotPrefix, entry, measurementsPath] = process.argv.slice(2);
const report = new Report();
rmSync(work, { recursive: true, force: true });
mkdirSync(work, { recursive: true });

const { load } = await import(pathToFileURL(entry).href);
const ew = await load();
const [mw1, mw2] = ew.molarMasses();

// --- The file itself ---------------------------------------------------------------
const html = readFileSync(pagePath, "utf8");
report.check(!/\s(src|href)\s*=/i.test(html), "the page refers to no other file");
const policy = /http-equiv="Content-Security-Policy"\s+content="([^"]*)"/.exec(html)?.[1] ?? "";
report.check(!policy.includes("unsafe-inline"), `no 'unsafe-inline' in the policy: ${policy}`);
const sha256 = (text) => createHash("sha256").update(text, "utf8").digest("base64");
const script = /<script type="module">([\s\S]*?)<\/script>/.exec(html)?.[1] ?? "";
const style = /<style>([\s\S]*?)<\/style>/.exec(html)?.[1] ?? "";
report.check(policy.includes(`script-src 'sha256-${sha256(script)}'`), "the policy names the script's hash");
report.check(policy.includes(`style-src 'sha256-${sha256(style)}'`), "the policy names the style's hash");
const csv = readFileSync(measurementsPath, "utf8");
report.check(script.includes(`const measurementsCsv = ${JSON.stringify(csv).replace(/</g, "\\u003c")};`),
             "the page's measurements are data/measurements.csv as it stands");

// --- The browser -----------------------------------------------------------------
const browser = new Chromium(chromiumPath, join(work, "profile"), join(work, "chromium.log"));
const messages = [];
browser.listen((method, params) => {
  if (method === "Runtime.consoleAPICalled") {
    messages.push(`console.${params.type}: ${params.args.map((a) => a.value ?? a.description).join(" ")}`);
  } else if (method === "Runtime.exceptionThrown") {
    messages.push(`exception: ${params.exceptionDetails.exception?.description ?? params.exceptionDetails.text}`);
  } else if (method === "Log.entryAdded") {
    messages.push(`${params.entry.source} ${params.entry.level}: ${params.entry.text}`);
  }
});
const page = await browser.newPage();
// Before any of the page's code: a record of blocked content and of the
// moment the first values are shown (DevTools' own script, which the
// page's policy does not govern).
await page.send("Page.addScriptToEvaluateOnNewDocument", { source: `
  window.pageTest = { violations: [], readyAt: undefined };
  document.addEventListener("securitypolicyviolation",
    (e) => pageTest.violations.push(e.violatedDirective + " " + e.blockedURI));
  new MutationObserver(() => {
    if (pageTest.readyAt === undefined && document.body?.dataset.state === "ready") {
      pageTest.readyAt = performance.now();
    }
  }).observe(document, { subtree: true, childList: true, attributes: true });` });

async function viewport(width, height, mobile = false) {
  await page.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: 1, mobile });
}

// Opens the page at `query` and waits for its values. The time from the
// start of each navigation to the first values, in ms, as the page measured
// it, goes into loadTimes.
const loadTimes = [];
async function open(query) {
  await page.navigate(`${pathToFileURL(pagePath).href}${query}`);
  await page.until(`window.pageTest && pageTest.readyAt !== undefined || document.body?.dataset.state === "invalid"`);
  const readyAt = await page.eval("pageTest.readyAt");
  if (readyAt !== undefined) loadTimes.push(readyAt);
}

const text = (id) => page.eval(`document.getElementById(${JSON.stringify(id)}).textContent`);
// Types `value` into a field as a person would: the field's text replaced,
// an input event.
async function type(id, value) {
  await page.eval(`(() => { const e = document.getElementById(${JSON.stringify(id)});
    e.focus(); e.value = ${JSON.stringify(value)};
    e.dispatchEvent(new InputEvent("input", { bubbles: true })); })()`);
}
const click = (id) => page.eval(`document.getElementById(${JSON.stringify(id)}).click()`);
const significantDigits = (s) => s.replace(/^-/, "").replace(/e.*$/, "").replace(".", "").replace(/^0+/, "").length;

await viewport(1280, 800);

// --- Values and digits -------------------------------------------------------------
// At 298.15 K, x1 = 0.25 the enthalpy and the mean molar mass need 17
// significant digits; at x1 = 0.01 the density needs 15. A page printing a
// fixed number of digits fails one or the other.
for (const [x1, needs] of [[0.25, { enthalpy: 17, "mean-molar-mass": 17 }], [0.01, { density: 15 }]]) {
  await open(`?T=298.15&x1=${x1}`);
  const x2 = 1 - x1;
  const expected = {
    "molar-mass-ethanol": String(mw1), "molar-mass-water": String(mw2),
    "mean-molar-mass": String(ew.meanMolarMass(x1, x2)), density: String(ew.density(298.15, x1, x2)),
    enthalpy: String(ew.enthalpy(298.15, x1, x2)), viscosity: String(ew.viscosity(298.15, x1, x2)),
  };
  for (const [id, digits] of Object.entries(needs)) {
    report.check(significantDigits(expected[id]) === digits, `${id} at x1 = ${x1} has ${digits} digits`);
  }
  for (const [id, value] of Object.entries(expected)) {
    const shown = await text(id);
    report.check(shown === value, `${id} at x1 = ${x1}: ${shown}, expected ${value}`);
  }
}

// The worked point: the sentence on the digits, the values' worth.
await open("?T=298.15&x1=0.5");
report.check((await text("exact-bits")).replace(/\s+/g, " ").includes("the model's bits, not its accuracy"),
             "the digits are said to be the model's bits");
report.check(await page.eval(`document.getElementById("warnings-box").hidden`), "no warning at the worked point");
report.check(await page.eval(`document.querySelectorAll("path.curve").length`) === 6, "six charts drawn");
// 25 °C, 71.9 % ethanol by mass: the mixture viscosity between Bingham and
// Jackson's 20 and 40 °C and 70 and 80 %; the density table is at 20 °C
// only, and no mixture enthalpy is measured.
const viscosityWorth = await text("viscosity-worth");
report.check(/Bingham & Jackson, interpolated \(20–40 °C, 70–80 % ethanol by mass\); model −\d+\.\d %$/.test(viscosityWorth),
             `the viscosity's measurement: ${viscosityWorth}`);
report.check((await page.eval(`document.querySelector("#viscosity-worth .measured").title`)).includes("chestofbooks.com"),
             "the source's citation in the measurement's tooltip");
for (const id of ["density-worth", "enthalpy-worth"]) {
  report.check((await text(id)) === "no measurement nearby", `${id}: ${await text(id)}`);
}

// At a node of the data the measurement is the file's value, and the
// deviation is the model's from it: 20 °C, 30 % ethanol by mass.
{
  await open("?T=20&unit=C&x1=0.3&basis=mass");
  const x = [0.3 / mw1, 0.7 / mw2];
  const x1 = x[0] / (x[0] + x[1]);
  const x2 = x[1] / (x[0] + x[1]);
  const t = 20 + 273.15;
  report.check((await text("density")) === String(ew.density(t, x1, x2)), "density, °C and mass fractions");
  report.check((await text("viscosity")) === String(ew.viscosity(t, x1, x2)), "viscosity, °C and mass fractions");
  const worth = [["density-worth", "954.0 kg/m³, density table (20 °C, 30 % ethanol by mass); model ", ew.density(t, x1, x2), 954],
                 ["viscosity-worth", "0.002710 Pa·s, Bingham & Jackson (20 °C, 30 % ethanol by mass); model ",
                  ew.viscosity(t, x1, x2) * 1000, 2.71]];
  for (const [id, start, model, measured] of worth) {
    const deviation = (100 * (model - measured)) / measured;
    const expected = `${start}${deviation < 0 ? "−" : "+"}${Math.abs(deviation).toFixed(1)} %`;
    report.check((await text(id)) === expected, `${id}: ${await text(id)}, expected ${expected}`);
  }
  report.check((await text("point")).startsWith(`T = 20 °C (${t} K), w = (0.3, 0.7) mass fractions`),
               `the summary in °C: ${await text("point")}`);
  // Against composition at 20 °C: Bingham and Jackson's eleven, IAPWS 2008
  // and the ethanol data page at the ends; against T at 30 %, theirs at 20,
  // 40 and 60 °C.
  const squares = (id) => page.eval(`document.querySelectorAll("#${id} .measured rect").length`);
  report.check((await squares("chart-viscosity-x")) === 13, `viscosity against x1: ${await squares("chart-viscosity-x")} measurements`);
  report.check((await squares("chart-viscosity-t")) === 3, `viscosity against T: ${await squares("chart-viscosity-t")} measurements`);
}

// --- Doubtful input: the warnings of ewmix-props ---------------------------------
{
  await open("?T=2&x1=0.25&x2=0.5");
  report.check(!(await page.eval(`document.getElementById("warnings-box").hidden`)), "warnings shown");
  const warnings = await text("warnings");
  report.check(/outside 283.15 to 353.15 K/.test(warnings), "T outside the compared range");
  report.check(/sum to 0.75, not 1/.test(warnings), "fractions that do not sum to 1");
  report.check(/out of range/.test(await text("viscosity-range")), "the viscosity's range error");
  report.check((await text("viscosity-worth")) === "no measurement nearby", "no measurement at 2 K");
  // An empty composition: 0/0 in the density, the viscosity infinite at 0 K.
  await open("?T=0&x1=0&x2=0");
  report.check((await text("density")) === "nan", `the density of nothing: ${await text("density")}`);
  report.check((await text("viscosity")) === "nan", `the viscosity at 0 K of nothing: ${await text("viscosity")}`);
  await open("?T=0&x1=0.5");
  report.check((await text("viscosity")) === "inf", `the viscosity at 0 K: ${await text("viscosity")}`);
}

// --- An invalid field after a valid point ------------------------------------------
{
  await open("?T=2&x1=0.5");  // a point with a warning, which must go too
  const mark = (id) => page.eval(`(() => { const e = document.getElementById("${id}");
    return [e.getAttribute("aria-invalid"), getComputedStyle(e).borderTopColor,
            document.getElementById("${id}-error").textContent]; })()`);
  const [, validBorder] = await mark("t");
  for (const [id, typed, message] of [["t", "", "T is empty"], ["x1", "50%", "x1: '50%' is not a number"]]) {
    await open("?T=2&x1=0.5");
    await type(id, typed);
    const [invalid, border, said] = await mark(id);
    report.check(invalid === "true", `${id} = '${typed}': aria-invalid is ${invalid}`);
    report.check(border !== validBorder, `${id} = '${typed}': a visible mark (border ${border})`);
    report.check(said === message, `${id} = '${typed}': its message is '${said}'`);
    report.check((await text("status")).includes(message), `${id} = '${typed}': the status line`);
    for (const value of ["density", "enthalpy", "viscosity", "mean-molar-mass"]) {
      report.check((await text(value)) === "—", `${id} = '${typed}': ${value} shows ${await text(value)}`);
    }
    report.check((await text("viscosity-worth")) === "", `${id} = '${typed}': no measurement left`);
    report.check(await page.eval(`document.getElementById("warnings-box").hidden`), `${id} = '${typed}': no warning left`);
    report.check(await page.eval(`document.querySelectorAll("path.curve").length`) === 0, `${id} = '${typed}': no chart left`);
    report.check(!(await text("point")), `${id} = '${typed}': no summary left`);
    await type(id, id === "t" ? "298.15" : "0.5");
    report.check((await mark(id))[0] === null, `${id}: aria-invalid gone once the field is valid`);
    report.check((await text("density")) !== "—", `${id}: values back once the field is valid`);
  }
}

// --- The °C button converts T; the address follows the form ---------------------
{
  await open("?T=298.15&x1=0.5");
  await click("tunit-c");
  report.check(await page.eval(`document.getElementById("t").value`) === "25", "298.15 K is 25 °C");
  report.check((await text("density")) === String(ew.density(298.15, 0.5, 0.5)), "the same T after the switch");
  report.check((await text("point")).startsWith("T = 25 °C (298.15 K)"), `the summary in °C: ${await text("point")}`);
  const search = await page.eval("location.search");
  report.check(search === "?T=25&x1=0.5&unit=C", `the address: ${search}`);
  await type("t", "26.85");
  await click("tunit-k");
  report.check(await page.eval(`document.getElementById("t").value`) === "300", "26.85 °C is 300 K");
  await type("x2", "0.25");
  await click("basis-mass");
  report.check(await page.eval("location.search") === "?T=300&x1=0.5&x2=0.25&basis=mass",
               `the address: ${await page.eval("location.search")}`);
  // The address opens the same point.
  const shownDensity = await text("density");
  await open(await page.eval("location.search"));
  report.check((await text("density")) === shownDensity, "the address gives the same point back");
}

// --- Layout at 1280×800 and on a phone ---------------------------------------------
async function fieldTops() {
  return page.eval(`["t", "x1", "x2"].map((id) => document.getElementById(id).getBoundingClientRect().top)`);
}
// Every number on one line: an inline box broken over lines has a
// rectangle per line.
async function brokenNumbers() {
  return page.eval(`(() => { const numbers = [...document.querySelectorAll("#results .number")];
    return numbers.length !== 6 ? ["not six numbers"]
                               : numbers.filter((e) => e.getClientRects().length !== 1).map((e) => e.id); })()`);
}
for (const [width, height, mobile] of [[1280, 800, false], [390, 844, true]]) {
  await viewport(width, height, mobile);
  await open("?T=298.15&x1=0.5");
  const tops = await fieldTops();
  if (width > 700) {
    report.check(Math.max(...tops) - Math.min(...tops) < 0.5, `at ${width}: the fields line up: ${tops}`);
  }
  const broken = await brokenNumbers();
  report.check(broken.length === 0, `at ${width}: numbers broken over lines: ${broken}`);
  const overflow = await page.eval("document.documentElement.scrollWidth");
  report.check(overflow <= width, `at ${width}: the page is ${overflow} px wide`);
  // On a phone the form fills the first screen: the picture shows the
  // results, from the heading above them.
  if (mobile) await page.eval(`document.getElementById("properties-heading").scrollIntoView()`);
  const { data } = await page.send("Page.captureScreenshot", { format: "png" });
  const png = Buffer.from(data, "base64");
  const file = `${screenshotPrefix}-${width}x${height}.png`;
  writeFileSync(file, png);
  report.check(png.readUInt32BE(16) === width && png.readUInt32BE(20) === height,
               `${file} is ${png.readUInt32BE(16)}×${png.readUInt32BE(20)}`);
}

// --- Nothing blocked, nothing logged --------------------------------------------
const violations = await page.eval("pageTest.violations");
report.check(violations.length === 0, `blocked by the policy: ${violations}`);
report.check(messages.length === 0, `the console is empty: ${messages.join(" | ")}`);
await browser.close();

const sorted = [...loadTimes].sort((a, b) => a - b);
console.log(`load from disk to the first values: the first ${loadTimes[0].toFixed(0)} ms, then ` +
            `${sorted[0].toFixed(0)} to ${sorted[sorted.length - 1].toFixed(0)} ms, median ` +
            `${sorted[Math.floor(sorted.length / 2)].toFixed(0)} ms over ${sorted.length} loads`);
report.finish("page_test");
