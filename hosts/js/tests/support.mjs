// Shared by the tests of the WebAssembly module: binary64 bit patterns, the
// hexadecimal literals of the suite's tables, and a small report.
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";

const view = new DataView(new ArrayBuffer(8));

export function bitsOf(value) {
  view.setFloat64(0, value, true);
  return view.getBigUint64(0, true);
}

export function fromBits(bits) {
  view.setBigUint64(0, BigInt.asUintN(64, bits), true);
  return view.getFloat64(0, true);
}

// Bit for bit; any NaN matches any NaN (the library promises NaN, not its
// payload or sign).
export function sameBits(expected, actual) {
  if (Number.isNaN(expected) || Number.isNaN(actual)) {
    return Number.isNaN(expected) && Number.isNaN(actual);
  }
  return bitsOf(expected) === bitsOf(actual);
}

export function hex(value) {
  return `${value} (0x${bitsOf(value).toString(16).padStart(16, "0")})`;
}

// A C literal of the tables: a decimal, or a hexadecimal floating-point
// constant such as -0x1.21f1f96cca07fp+0 (normal values and zeros only,
// which is all the tables hold).
export function literal(text) {
  const m = /^(-?)0x([01])\.([0-9a-f]+)p([+-]\d+)$/i.exec(text.trim());
  if (!m) return Number(text);
  const [, sign, lead, fraction, exponent] = m;
  let bits = 0n;
  if (lead === "1") {
    const f = BigInt("0x" + fraction.padEnd(13, "0").slice(0, 13));
    bits = (BigInt(Number(exponent) + 1023) << 52n) | f;
  } else if (/[^0]/.test(fraction)) {
    throw new Error(`not a normal value or zero: ${text}`);
  }
  if (sign) bits |= 1n << 63n;
  return fromBits(bits);
}

// The exports of the package's ewmix.wasm (beside its index.js), instantiated
// here as a host that fills its own vectors would, without the package.
export async function moduleExports(entry) {
  const bytes = readFileSync(join(dirname(entry), "ewmix.wasm"));
  const { instance } = await WebAssembly.instantiate(bytes, {});
  instance.exports._initialize();
  return instance.exports;
}

export function readSource(path) {
  return readFileSync(new URL(path, import.meta.url), "utf8");
}

// A test program's checks: each failure is printed, and the exit status is
// their number (at most 1).
export class Report {
  failures = 0;
  check(ok, what) {
    if (!ok) {
      ++this.failures;
      console.error(`FAILED: ${what}`);
    }
    return ok;
  }
  same(expected, actual, what) {
    return this.check(sameBits(expected, actual),
                      `${what}: expected ${hex(expected)}, got ${hex(actual)}`);
  }
  throws(f, type, what) {
    try {
      f();
    } catch (e) {
      return this.check(e instanceof type, `${what}: threw ${e}, not a ${type.name}`);
    }
    return this.check(false, `${what}: did not throw`);
  }
  finish(name) {
    console.log(this.failures === 0 ? `${name}: all checks passed`
                                    : `${name}: ${this.failures} checks failed`);
    process.exitCode = this.failures === 0 ? 0 : 1;
  }
}

// One start of headless Chromium on `url`, in a fresh, empty profile under
// `work`: the DOM it dumps, and the console lines of its log (a page that
// logs nothing leaves none).
export function chromiumDom(chromium, url, work, name) {
  const profile = join(work, `profile-${name}`);
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                `--user-data-dir=${profile}`, "--enable-logging=stderr", "--v=0",
                "--virtual-time-budget=10000", "--dump-dom", url];
  // Chromium's sandbox refuses to start as root; only then is it switched off.
  if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");
  const out = join(work, `run-${name}`);
  execFileSync("sh", ["-c", `"$0" "$@" >"${out}.dom" 2>"${out}.log"`, chromium, ...args],
               { timeout: 120000 });
  const log = readFileSync(`${out}.log`, "utf8");
  return { dom: readFileSync(`${out}.dom`, "utf8"),
           console: log.split("\n").filter((l) => /:CONSOLE[:(]/.test(l)) };
}
