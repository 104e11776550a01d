// The result digest through the package's module: every routine over the
// suite's fixed input set (a grid and 200,000 random inputs with special
// values, any bit pattern and counts -1 to 3), called through ewmix.wasm's
// own exports from JavaScript, as a host that fills its own vectors calls
// them, against the independent model's digest in
// tests/support/result_digest.inc. The draws and the hashing are those of
// tests/support/result_digest.hpp, in BigInt arithmetic.
//
//   node digest_test.mjs <staged package>/index.js
import { pathToFileURL } from "node:url";

import { Report, bitsOf, fromBits, literal, moduleExports, readSource } from "./support.mjs";

const [entry] = process.argv.slice(2);
const { load } = await import(pathToFileURL(entry).href);
const ew = await load();
const raw = await moduleExports(entry);
const report = new Report();

// --- The input set's parameters and the model's digests -----------------------
const inc = readSource("../../../tests/support/result_digest.inc");
function constant(name) {
  const m = new RegExp(`\\b${name} = ([^;]+);`).exec(inc);
  if (!m) throw new Error(`${name} not found in result_digest.inc`);
  return m[1].replace(/u$/, "");
}
function array(name) {
  const m = new RegExp(`\\b${name}\\[\\] = \\{([^}]*)\\}`).exec(inc);
  if (!m) throw new Error(`${name} not found in result_digest.inc`);
  return m[1].replace(/\/\/[^\n]*/g, "").split(",").map((s) => s.trim().replace(/u$/, ""))
    .filter((s) => s !== "");
}
const seed = BigInt(constant("digest_seed"));
const gridTStart = literal(constant("digest_grid_t_start"));
const gridTStep = literal(constant("digest_grid_t_step"));
const gridTCount = Number(constant("digest_grid_t_count"));
const gridXStep = literal(constant("digest_grid_x_step"));
const gridXCount = Number(constant("digest_grid_x_count"));
const randomCount = Number(constant("digest_random_count"));
const sentinel = literal(constant("digest_sentinel"));
const specials = array("digest_specials").map(BigInt);
const anchors = array("digest_anchors").map(literal);
const counts = array("digest_counts").map(BigInt);
const expectedStreams = [...inc.matchAll(/(0x[0-9a-f]{16})u,\s*\/\/ (\w+): (\w+)/g)]
  .map(([, value, part, stream]) => ({ value: BigInt(value), part, stream }));
const expectedTotal = BigInt(constant("digest_total"));

// --- The generator and the hash -----------------------------------------------
const MASK = (1n << 64n) - 1n;
class SplitMix64 {
  constructor(state) { this.state = state; }
  next() {
    this.state = (this.state + 0x9e3779b97f4a7c15n) & MASK;
    let z = this.state;
    z = ((z ^ (z >> 30n)) * 0xbf58476d1ce4e5b9n) & MASK;
    z = ((z ^ (z >> 27n)) * 0x94d049bb133111ebn) & MASK;
    return z ^ (z >> 31n);
  }
}
class Fnv1a64 {
  h = 0xcbf29ce484222325n;
  add(word) {
    for (let i = 0; i < 8; ++i) {
      this.h = ((this.h ^ (word & 0xffn)) * 0x100000001b3n) & MASK;
      word >>= 8n;
    }
  }
}
const canonical = (v) => (Number.isNaN(v) ? 0x7ff8000000000000n : bitsOf(v));
const unit = (rng) => Number(rng.next() >> 11n) * 2 ** -53;
const special = (rng) => fromBits(specials[Number(rng.next() % BigInt(specials.length))]);
const specialOrAny = (rng) => ((rng.next() & 1n) !== 0n ? special(rng) : fromBits(rng.next()));

function temperature(rng) {
  switch (Number(rng.next() % 8n)) {
    case 0: return special(rng);
    case 1: return fromBits(rng.next());
    case 6: return -8.0 + 16.0 * unit(rng);
    case 7: {
      const anchor = anchors[Number(rng.next() % BigInt(anchors.length))];
      const ulps = BigInt(Number(rng.next() % 9n) - 4);
      return fromBits(bitsOf(anchor) + ulps);
    }
    default: return 150.0 + 500.0 * unit(rng);
  }
}

function composition(rng) {
  const kind = Number(rng.next() % 8n);
  if (kind <= 3) {
    const x1 = unit(rng);
    return [x1, 1.0 - x1];
  }
  if (kind === 4) {
    const x1 = -0.5 + 2.0 * unit(rng);
    return [x1, -0.5 + 2.0 * unit(rng)];
  }
  if (kind === 5) {
    const x1 = specialOrAny(rng);
    return [x1, unit(rng)];
  }
  if (kind === 6) {
    const x1 = unit(rng);
    return [x1, specialOrAny(rng)];
  }
  const x1 = specialOrAny(rng);
  return [x1, specialOrAny(rng)];
}

function forEachInput(part, visit) {
  if (part === 0) {
    for (let i = 0; i < gridTCount; ++i) {
      const t = gridTStart + i * gridTStep;
      for (let j = 0; j < gridXCount; ++j) {
        const x1 = j * gridXStep;
        visit(t, 0.0, x1, 1.0 - x1, 2n, 2n);
      }
    }
    return;
  }
  const rng = new SplitMix64(seed);
  for (let i = 0; i < randomCount; ++i) {
    const t = temperature(rng);
    const [x1, x2] = composition(rng);
    const nc = counts[Number(rng.next() % BigInt(counts.length))];
    const ncy = BigInt(Number(rng.next() % 5n) - 1);
    const second = fromBits(rng.next());
    visit(t, second, x1, x2, nc, ncy);
  }
}

// --- The calls, through the module's memory -----------------------------------
const area = raw.malloc(160);
const xval = area;             // T, second, x1, x2
const yval = area + 32;        // three places
const ints = area + 64;        // nc, ncy, ixpos (3), composition position, iypos
const f64 = new Float64Array(raw.memory.buffer);
const i64 = new BigInt64Array(raw.memory.buffer);
const i32 = new Int32Array(raw.memory.buffer);
const errnoIndex = raw.__errno_location() >> 2;
i64.set([0n, 0n, 1n, 2n, 3n, 3n, 1n], ints >> 3);
const nc = ints, ncy = ints + 8, three = ints + 16, compositionOnly = ints + 40, slot = ints + 48;

function call(routine, ixpos) {
  f64[yval >> 3] = NaN;
  raw[routine](xval, nc, yval, ncy, ixpos, slot, 0);
  return f64[yval >> 3];
}

const totals = new Fnv1a64();
const got = [];
for (const [part, name] of [[0, "grid"], [1, "random"]]) {
  const h = Array.from({ length: 6 }, () => new Fnv1a64());
  forEachInput(part, (t, second, x1, x2, count, vectorCount) => {
    f64.set([t, second, x1, x2], xval >> 3);
    i64[nc >> 3] = count;
    i64[ncy >> 3] = vectorCount;
    f64.fill(sentinel, yval >> 3, (yval >> 3) + 3);
    raw.SU55IF_PULMOLWTS(xval, nc, yval, ncy, three, slot, 0);
    for (let k = 0; k < 3; ++k) h[0].add(canonical(f64[(yval >> 3) + k]));
    h[1].add(canonical(call("SU55IF_PULAVMOLW", compositionOnly)));
    h[2].add(canonical(call("SU55IF_PULDMASS", three)));
    h[3].add(canonical(call("SU55IF_PULENTH", three)));
    i32[errnoIndex] = 0;
    const mu = call("SU55IF_PULVISC", three);
    const rangeError = i32[errnoIndex] === ew.ERANGE;
    h[4].add(canonical(mu));
    h[5].add(rangeError ? 1n : 0n);
  });
  for (let s = 0; s < 6; ++s) {
    got.push({ part: name, index: s, value: h[s].h });
    totals.add(h[s].h);
  }
}
raw.free(area);

const hex = (v) => "0x" + v.toString(16).padStart(16, "0");
report.check(expectedStreams.length === 12, "twelve stream digests in result_digest.inc");
expectedStreams.forEach((e, i) => {
  report.check(got[i].value === e.value,
               `${e.part} inputs, ${e.stream}: ${hex(got[i].value)}, model ${hex(e.value)}`);
});
report.check(totals.h === expectedTotal, `total digest ${hex(totals.h)}, model ${hex(expectedTotal)}`);
console.log(`[ figures  ] digest ${hex(totals.h).slice(2)} through ewmix.wasm over ` +
            `${gridTCount * gridXCount + randomCount} inputs, five routines each`);
report.finish("digest_test");
