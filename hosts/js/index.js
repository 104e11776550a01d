// ewmix for JavaScript: the properties of a liquid ethanol-water mixture,
// from the library's own WebAssembly module, bit for bit the values of the
// native library on every machine.
//
//   import { load } from "ewmix";          // or: const { load } = require("ewmix");
//   const ew = await load();
//   ew.viscosity(298.15, 0.5);              // 0.0009066725088275215 Pa*s
//   ew.viscosity(25, 0.4, { tUnit: "C", basis: "mass" });
//
// Component 1 is ethanol, component 2 is water. T is in kelvin, or in
// Celsius with { tUnit: "C" } (T [K] = T [C] + 273.15, one binary64 sum);
// the composition is in mole fractions, or in mass fractions with
// { basis: "mass" } (x_i = n_i / (n_1 + n_2), n_i = w_i / MW_i, with the
// library's own molar masses), the names and defaults of ewmix-props'
// --T-unit and --basis. A missing water fraction is 1 - x1, one binary64
// subtraction. Each property function takes numbers and returns a number,
// or takes arrays (Array or any typed array but a BigInt one) and returns a
// Float64Array: the inputs broadcast as numpy broadcasts one-dimensional
// arrays (a number, or an array of length 1, goes with every point; the
// other arrays have one common length).
//
// Input the correlations give no meaning to is computed all the same; the
// rules it breaks, with the texts every host of the library gives, are in
// `warnings` after each call (input-rules.js, generated from the rules all
// hosts read).
//
// The module's bytes are in wasm-bytes.js, as base64, so that loading needs
// no file system and no fetch: the same code runs in Node.js, in a bundle
// and in a page opened from disk.
import { wasmBase64 } from "./wasm-bytes.js";
import { inputRules } from "./input-rules.js";

// The calculations of the module, by the number the array loop of wasm_points.cpp
// gives them.
const MEAN_MOLAR_MASS = 0;
const DENSITY = 1;
const ENTHALPY = 2;
const VISCOSITY = 3;

// Points per crossing into the module in an array call: the inputs and the
// results of one block lie in a work area allocated once, at load.
const BLOCK = 4096;
// T, x1, x2, results (8 bytes each), the points flagged by errno (4 bytes
// each), those that break each of the four input rules (4 lists of 4-byte
// indices); the lists' lengths and the number of points that break any (5
// int32s, 24 bytes with padding), and what the module is to test them with
// (struct ewmix_js_rule_check of rule_points.h: six doubles and the two
// addresses, 56 bytes).
const WORK_BYTES = BLOCK * 52 + 24 + 56;

// T [K] = T [C] + 273.15, as ewmix-props converts it.
const CELSIUS_OFFSET = 273.15;
// The module's C library numbers errors as WebAssembly's system interface
// does: its ERANGE is 68, not Linux's 34.
const ERANGE = 68;

const NO_RANGE_ERRORS = Object.freeze({ count: 0, points: Object.freeze([]), errno: 0 });
const NO_WARNINGS = Object.freeze([]);

const T_NOT_ABOVE = inputRules.temperature_at_or_below_K;
const T_LOW = inputRules.temperature_checked_low_K;
const T_HIGH = inputRules.temperature_checked_high_K;
const FRACTION_LOW = inputRules.fraction_low;
const FRACTION_HIGH = inputRules.fraction_high;
const SUM_TOLERANCE = inputRules.fraction_sum_tolerance;
const RULES = ["t_at_or_below_zero", "t_outside_checked", "fraction_outside_unit",
               "fractions_sum_not_one"];

// --- Reading numbers as ewmix-props reads them -------------------------------

// A decimal as ewmix-props takes it: an optional sign, digits with an
// optional point, an optional exponent. Nothing else: no hexadecimal or
// binary, no "Infinity", no spaces or underscores.
const DECIMAL = /^[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?$/;
const NOT_FINITE = /^[+-]?(?:nan|inf|infinity)$/i;
const QUOTED_LIMIT = 80;

// User text in a message: quoted, control characters escaped, cut at 80
// characters.
function quoted(text) {
  const shown = Array.from(text.slice(0, QUOTED_LIMIT), (c) => {
    const code = c.charCodeAt(0);
    return code < 0x20 || code === 0x7f ? `\\x${code.toString(16).padStart(2, "0")}` : c;
  }).join("");
  return `'${shown}'${text.length > QUOTED_LIMIT ? "..." : ""}`;
}

// A finite binary64 from a decimal written in full, as ewmix-props and
// `python3 -m ewmix` read their values: one that rounds to a subnormal or
// to zero is taken; NaN, an infinity, a magnitude beyond the largest
// binary64 and anything that is not a plain decimal are refused, with a
// message that starts with `what`.
export function parseNumber(text, what = "value") {
  if (typeof text !== "string") {
    throw new TypeError(`${what}: the text to read must be a string, not ${describe(text)}`);
  }
  if (NOT_FINITE.test(text)) throw new RangeError(`${what}: ${quoted(text)} is not a finite number`);
  if (!DECIMAL.test(text)) throw new SyntaxError(`${what}: ${quoted(text)} is not a number`);
  // Number() rounds a decimal correctly, as strtod does.
  const value = Number(text);
  if (!Number.isFinite(value)) {
    throw new RangeError(`${what}: ${quoted(text)} is beyond the range of binary64 numbers`);
  }
  return value;
}

// --- The rules of doubtful input -------------------------------------------

function fill(text, values) {
  return text.replace(/\{(\w+)\}/g, (whole, name) => (name in values ? String(values[name]) : whole));
}

// The warning of `rule` about one point: T in K, the fractions as given.
function ruleMessage(rule, t, f1, f2, basis) {
  const text = inputRules.warnings[rule].message;
  switch (rule) {
    case "t_at_or_below_zero": return fill(text, { T: t });
    case "t_outside_checked": return fill(text, { T: t, low: T_LOW, high: T_HIGH });
    case "fraction_outside_unit": {
      const first = !(f1 >= FRACTION_LOW && f1 <= FRACTION_HIGH);
      return fill(text, { component: first ? "ethanol" : "water", basis, value: first ? f1 : f2 });
    }
    default: return fill(text, { basis, x1: f1, x2: f2, sum: f1 + f2 });
  }
}

// The rules one point breaks, as bits: 1 << (index into RULES); t
// undefined is not checked. A NaN temperature is outside the checked range,
// a NaN fraction outside [0, 1] (and its sum is not 1).
function brokenRules(t, f1, f2) {
  let bits = 0;
  if (t !== undefined) {
    if (t <= T_NOT_ABOVE) bits = 1;
    else if (!(t >= T_LOW && t <= T_HIGH)) bits = 2;
  }
  if (!(f1 >= FRACTION_LOW && f1 <= FRACTION_HIGH && f2 >= FRACTION_LOW && f2 <= FRACTION_HIGH)) {
    bits |= 4;
  }
  if (!(Math.abs(f1 + f2 - 1) <= SUM_TOLERANCE)) bits |= 8;
  return bits;
}

// The warnings of one call, collected point by point: for each rule the
// points that break it and the first such point's values. The messages are
// written only when the warnings are looked at, so that a call with many
// doubtful points costs little more than one without.
class Findings {
  // Per rule: the indices of its points as the module listed them, block
  // after block, each block's relative to its start, in one Int32Array that
  // grows by doubling (a copy per block rather than an array per block);
  // where each block's indices begin in it and the block's start, in pairs;
  // and the values of the first point.
  #indices = [null, null, null, null];
  #lengths = [0, 0, 0, 0];
  #blocks = [null, null, null, null];
  #first = [null, null, null, null];
  #basis;
  constructor(basis) {
    this.#basis = basis;
  }
  // One point, breaking the rules of `bits`.
  add(index, bits, t, f1, f2) {
    for (let rule = 0; rule < 4; ++rule) {
      if ((bits & (1 << rule)) !== 0) this.addBlock(rule, 0, [index], t, f1, f2);
    }
  }
  // The points `start + indices[k]` break `rule`; t, f1, f2 are the first's.
  addBlock(rule, start, indices, t, f1, f2) {
    let list = this.#indices[rule];
    if (list === null) {
      list = this.#indices[rule] = new Int32Array(Math.max(indices.length, 64));
      this.#blocks[rule] = [];
      this.#first[rule] = [t, f1, f2];
    }
    const length = this.#lengths[rule];
    if (length + indices.length > list.length) {
      const grown = new Int32Array(Math.max(2 * list.length, length + indices.length));
      grown.set(list.subarray(0, length));
      list = this.#indices[rule] = grown;
    }
    list.set(indices, length);
    this.#blocks[rule].push(length, start);
    this.#lengths[rule] = length + indices.length;
  }
  get empty() {
    return this.#indices.every((p) => p === null);
  }
  result() {
    const found = [];
    for (let rule = 0; rule < 4; ++rule) {
      const list = this.#indices[rule];
      if (list === null) continue;
      const length = this.#lengths[rule];
      const blocks = this.#blocks[rule];
      const points = new Array(length);
      for (let b = 0; b < blocks.length; b += 2) {
        const end = b + 2 < blocks.length ? blocks[b + 2] : length;
        for (let k = blocks[b]; k < end; ++k) points[k] = blocks[b + 1] + list[k];
      }
      const [t, f1, f2] = this.#first[rule];
      found.push(Object.freeze({ rule: RULES[rule], message: ruleMessage(RULES[rule], t, f1, f2, this.#basis),
                                 count: points.length, points: Object.freeze(points) }));
    }
    return found.length === 0 ? NO_WARNINGS : Object.freeze(found);
  }
}

// --- Results --------------------------------------------------------------

// Node.js's Buffer.allocUnsafe, where there is one (not in a browser).
const allocUnsafe = typeof globalThis.Buffer?.allocUnsafe === "function"
  ? globalThis.Buffer.allocUnsafe : null;
// From this many bytes on, Buffer.allocUnsafe gives a buffer of its own
// (smaller ones are slices of a pool shared with other buffers).
const UNPOOLED_BYTES = 64 * 1024;

// The result array of n points, every one of which the caller writes before
// it is returned (a call that throws first returns nothing). A new
// Float64Array is filled with zeros, which for a million points is a
// tenth of a nanosecond per point of 8 MB written in vain: under Node.js a
// large result takes the memory of a Buffer made without the fill, where
// that is an ArrayBuffer of exactly its n points, shared with no other
// buffer (Buffer.poolSize can be set larger than our threshold).
function resultArray(n) {
  if (allocUnsafe !== null && 8 * n >= UNPOOLED_BYTES) {
    const bytes = allocUnsafe(8 * n);
    if (bytes.byteOffset === 0 && bytes.buffer.byteLength === 8 * n) {
      return new Float64Array(bytes.buffer, 0, n);
    }
  }
  return new Float64Array(n);
}

// --- Arguments ------------------------------------------------------------

function describe(value) {
  if (value === null) return "null";
  if (Array.isArray(value)) return "an Array";
  if (typeof value === "object") {
    const name = value.constructor?.name;
    return name ? `a${/^[AEIOU]/.test(name) ? "n" : ""} ${name}` : "an object";
  }
  return `a${/^[aeiou]/.test(typeof value) ? "n" : ""} ${typeof value}`;
}

function isNumberArray(value) {
  return Array.isArray(value) ||
    (ArrayBuffer.isView(value) && !(value instanceof DataView) &&
     !(value instanceof BigInt64Array) && !(value instanceof BigUint64Array));
}

function isOptions(value) {
  return typeof value === "object" && value !== null && !isNumberArray(value) &&
    !ArrayBuffer.isView(value);
}

const ARGUMENT_ROLE = { t: "the temperature", x1: "the ethanol fraction", x2: "the water fraction" };

function checkInput(what, name, value) {
  if (typeof value === "number" || isNumberArray(value)) return;
  if (value === undefined) {
    throw new TypeError(`${what}: ${name} (${ARGUMENT_ROLE[name]}) is missing`);
  }
  throw new TypeError(`${what}: ${name} must be a number or an array of numbers, not ` +
                      describe(value));
}

// { tUnit, basis } with the defaults of ewmix-props: "K" and "mole".
function readOptions(what, options) {
  if (options === undefined) return { celsius: false, mass: false };
  if (!isOptions(options)) {
    throw new TypeError(`${what}: the options must be an object such as { tUnit: "C", basis: ` +
                        `"mass" }, not ${describe(options)}`);
  }
  for (const key of Object.keys(options)) {
    if (key !== "tUnit" && key !== "basis") {
      throw new TypeError(`${what}: there is no option ${key} (the options are tUnit and basis)`);
    }
  }
  const { tUnit = "K", basis = "mole" } = options;
  if (tUnit !== "K" && tUnit !== "C") {
    throw new RangeError(`${what}: tUnit must be "K" or "C", not ${JSON.stringify(tUnit) ?? tUnit}`);
  }
  if (basis !== "mole" && basis !== "mass") {
    throw new RangeError(`${what}: basis must be "mole" or "mass", not ` +
                         `${JSON.stringify(basis) ?? basis}`);
  }
  return { celsius: tUnit === "C", mass: basis === "mass" };
}

// The length of the broadcast points of `inputs` (undefined entries are
// left out), or -1 when every input is a number.
function broadcastLength(what, inputs) {
  let length = -1;
  for (const value of inputs) {
    if (value === undefined || typeof value === "number") continue;
    if (value.length === 1 && length !== -1) continue;
    if (length === -1 || length === 1) {
      length = value.length;
    } else if (value.length !== length) {
      throw new RangeError(`${what}: arrays of lengths ${length} and ${value.length} ` +
                           "do not broadcast together");
    }
  }
  return length;
}

function numberAt(what, name, value, i) {
  const v = value[i];
  if (typeof v !== "number") {
    throw new TypeError(`${what}: ${name}[${i}] must be a number, not ${describe(v)}`);
  }
  return v;
}

// --- The raw routines -------------------------------------------------------

// What each routine reads and writes, as the library's boundary decides it
// (src/boundary/exported_routines.cpp): the count that gates its inputs, the
// inputs (their position in ixpos and how many values from there) and the
// values it writes. A composition has min(count, 2) entries; the viscosity
// always reads two and no count.
const entries = (count) => (count >= 2n ? 2 : 1);
const RAW_ROUTINES = {
  SU55IF_PULMOLWTS: { gate: "ncy", inputs: () => [], results: (nc, ncy) => entries(ncy) },
  SU55IF_PULAVMOLW: { gate: "nc", inputs: (nc) => [[0, entries(nc)]], results: () => 1 },
  SU55IF_PULDMASS: { gate: "nc", inputs: (nc) => [[2, entries(nc)]], results: () => 1 },
  SU55IF_PULENTH: { gate: "nc", inputs: (nc) => [[0, 1], [2, entries(nc)]], results: () => 1 },
  SU55IF_PULVISC: { gate: null, inputs: () => [[0, 1], [2, 2]], results: () => 1 },
};
// A position names a place when 1 <= p <= 2^28, the largest element offset
// plus one that a wasm32 pointer can be moved by (src/boundary/addressing.hpp).
const LARGEST_POSITION = 2n ** 28n;
const namesPlace = (p) => p >= 1n && p <= LARGEST_POSITION;

function integer(what, name, value) {
  if (typeof value === "bigint") return BigInt.asIntN(64, value);
  if (Number.isSafeInteger(value)) return BigInt(value);
  throw new TypeError(`${what}: ${name} must be an integer (a number or a BigInt), not ` +
                      (typeof value === "number" ? String(value) : describe(value)));
}

function positions(what, name, value) {
  if (value instanceof BigInt64Array) return value;
  if (Array.isArray(value) || value instanceof Int32Array || value instanceof Uint32Array) {
    return BigInt64Array.from(value, (v, i) => integer(what, `${name}[${i}]`, v));
  }
  throw new TypeError(`${what}: ${name} must be a BigInt64Array or an Array of integers, not ` +
                      describe(value));
}

// --- The package ------------------------------------------------------------

class Ewmix {
  #exports;
  #f64;
  #i32;
  #i64;
  #errnoIndex;
  #work;
  #stackTop;
  #molarMasses;
  // True from just before a call into the module until just after it: still
  // true at the next call, it says that the previous one never came back (a
  // trap, or a RangeError of a JavaScript stack at its limit), leaving its
  // frames on the module's stack in linear memory. The next call then puts
  // the stack pointer back first, so that no interrupted call can walk it
  // down into the module's data. The module imports nothing, so nothing
  // re-enters it while a call runs, and at the start of a call its stack is
  // empty.
  #inside = false;
  // The latest property call's findings (null: no rule broken), and their
  // warnings once looked at.
  #findings = null;
  #warnings = NO_WARNINGS;
  // Or the rules one point broke (bits, 0: none) and its T, x1 and x2.
  #pointRules = 0;
  #pointValues = [0, 0, 0];
  #pointMass = false;

  constructor(instance) {
    const e = instance.exports;
    this.#exports = e;
    this.#f64 = new Float64Array(e.memory.buffer);
    this.#i32 = new Int32Array(e.memory.buffer);
    this.#i64 = new BigInt64Array(e.memory.buffer);
    this.#errnoIndex = e.__errno_location() >> 2;
    this.#stackTop = e.stackSave();
    const base = e.malloc(WORK_BYTES);
    if (base === 0) throw new Error("ewmix: no memory for the work area");
    this.#work = { base, t: base, x1: base + 8 * BLOCK, x2: base + 16 * BLOCK,
                   out: base + 24 * BLOCK, flagged: base + 32 * BLOCK,
                   broken: base + 36 * BLOCK, brokenCounts: base + 52 * BLOCK,
                   ruleCheck: base + 52 * BLOCK + 24 };
    const check = this.#work.ruleCheck;
    this.#f64.set([T_NOT_ABOVE, T_LOW, T_HIGH, FRACTION_LOW, FRACTION_HIGH, SUM_TOLERANCE],
                  check >> 3);
    this.#i32.set([this.#work.broken, this.#work.brokenCounts], (check + 48) >> 2);
    this.rangeErrors = NO_RANGE_ERRORS;
    this.ERANGE = ERANGE;
    this.raw = Object.freeze(Object.fromEntries(Object.keys(RAW_ROUTINES).map((name) => [
      name, (xval, nc, yval, ncy, ixpos, iypos) => this.#raw(name, xval, nc, yval, ncy, ixpos, iypos),
    ])));
    this.#molarMasses = this.molarMasses();
  }

  #enter() {
    if (this.#inside) this.#restoreStack();
    this.#inside = true;
  }

  #restoreStack() {
    this.#exports.stackRestore(this.#stackTop);
  }

  // The rules the latest property call's input broke: [] when none.
  get warnings() {
    if (this.#pointRules !== 0) {
      this.#findings = new Findings(this.#pointMass ? "mass" : "mole");
      this.#findings.add(0, this.#pointRules, ...this.#pointValues);
      this.#pointRules = 0;
    }
    if (this.#findings !== null) {
      this.#warnings = this.#findings.result();
      this.#findings = null;
    }
    return this.#warnings;
  }

  #setFindings(findings) {
    this.#pointRules = 0;
    if (findings === null || findings.empty) {
      this.#findings = null;
      this.#warnings = NO_WARNINGS;
    } else {
      this.#findings = findings;
    }
  }

  // (MW ethanol, MW water), kg/kmol.
  molarMasses() {
    const w = this.#work;
    // ncy = 2 and iypos = 1 as int64s, after the two results.
    const counts = w.out + 16;
    this.#i64.set([2n, 1n], counts >> 3);
    this.#enter();
    this.#exports.SU55IF_PULMOLWTS(0, 0, w.out, counts, 0, counts + 8, 0);
    this.#inside = false;
    this.#setFindings(null);
    return [this.#f64[w.out >> 3], this.#f64[(w.out >> 3) + 1]];
  }

  // Each property's call with numbers, in the default units, is written
  // out in full: the common call, kept small enough for the JIT to inline.
  meanMolarMass(x1, x2, options) {
    if (typeof x1 === "number" && (x2 === undefined || typeof x2 === "number") &&
        options === undefined) {
      const f2 = x2 === undefined ? 1 - x1 : x2;
      if (this.#inside) this.#restoreStack();
      this.#inside = true;
      const value = this.#exports.ewmix_mean_molar_mass(x1, f2);
      this.#inside = false;
      this.#rulesAt(undefined, x1, f2, false);
      return value;
    }
    return this.#call("meanMolarMass", MEAN_MOLAR_MASS, undefined, x1, x2, options);
  }

  density(t, x1, x2, options) {
    if (typeof t === "number" && typeof x1 === "number" &&
        (x2 === undefined || typeof x2 === "number") && options === undefined) {
      const f2 = x2 === undefined ? 1 - x1 : x2;
      if (this.#inside) this.#restoreStack();
      this.#inside = true;
      const value = this.#exports.ewmix_density(t, x1, f2);
      this.#inside = false;
      this.#rulesAt(t, x1, f2, false);
      return value;
    }
    return this.#call("density", DENSITY, t, x1, x2, options);
  }

  enthalpy(t, x1, x2, options) {
    if (typeof t === "number" && typeof x1 === "number" &&
        (x2 === undefined || typeof x2 === "number") && options === undefined) {
      const f2 = x2 === undefined ? 1 - x1 : x2;
      if (this.#inside) this.#restoreStack();
      this.#inside = true;
      const value = this.#exports.ewmix_enthalpy(t, x1, f2);
      this.#inside = false;
      this.#rulesAt(t, x1, f2, false);
      return value;
    }
    return this.#call("enthalpy", ENTHALPY, t, x1, x2, options);
  }

  // Also sets rangeErrors: the points (indices into the result; [0] for a
  // number) at which a pure viscosity overflowed or rounded to zero, where
  // the native library leaves ERANGE in errno.
  viscosity(t, x1, x2, options) {
    if (typeof t === "number" && typeof x1 === "number" &&
        (x2 === undefined || typeof x2 === "number") && options === undefined) {
      const f2 = x2 === undefined ? 1 - x1 : x2;
      if (this.#inside) this.#restoreStack();
      this.#inside = true;
      const value = this.#exports.ewmix_viscosity(t, x1, f2);
      this.#inside = false;
      this.#noteErrno();
      this.#rulesAt(t, x1, f2, false);
      return value;
    }
    return this.#call("viscosity", VISCOSITY, t, x1, x2, options);
  }

  #noteErrno() {
    const errno = this.#i32[this.#errnoIndex];
    this.rangeErrors = errno === 0 ? NO_RANGE_ERRORS
      : Object.freeze({ count: 1, points: Object.freeze([0]), errno });
  }

  // The rules at one point (T in K, undefined for none; the fractions as
  // given): the common case, no rule broken, in one test.
  #rulesAt(t, f1, f2, mass) {
    if ((t === undefined || (t > T_NOT_ABOVE && t >= T_LOW && t <= T_HIGH)) &&
        f1 >= FRACTION_LOW && f1 <= FRACTION_HIGH && f2 >= FRACTION_LOW && f2 <= FRACTION_HIGH &&
        Math.abs(f1 + f2 - 1) <= SUM_TOLERANCE) {
      this.#findings = null;
      this.#pointRules = 0;
      this.#warnings = NO_WARNINGS;
      return;
    }
    // Kept as numbers; the warnings are made when looked at.
    this.#findings = null;
    this.#pointRules = brokenRules(t, f1, f2);
    this.#pointValues[0] = t;
    this.#pointValues[1] = f1;
    this.#pointValues[2] = f2;
    this.#pointMass = mass;
  }

  // The arguments as given: options in the place of x2 (which is then
  // 1 - x1), numbers or arrays, each checked.
  #call(what, routine, t, x1, x2, options) {
    const takesT = routine !== MEAN_MOLAR_MASS;
    if (options === undefined && isOptions(x2)) {
      options = x2;
      x2 = undefined;
    }
    const { celsius, mass } = readOptions(what, options);
    if (takesT) checkInput(what, "t", t);
    checkInput(what, "x1", x1);
    if (x2 !== undefined) checkInput(what, "x2", x2);
    if ((!takesT || typeof t === "number") && typeof x1 === "number" &&
        (x2 === undefined || typeof x2 === "number")) {
      return this.#point(routine, takesT ? t : undefined, x1, x2 === undefined ? 1 - x1 : x2,
                         celsius, mass);
    }
    return this.#points(what, routine, takesT ? t : undefined, x1, x2, celsius, mass);
  }

  // One point in any units: T as given (undefined for the mean molar mass),
  // the fractions as given, x2 already resolved.
  #point(routine, tGiven, f1, f2, celsius, mass) {
    const t = celsius && tGiven !== undefined ? tGiven + CELSIUS_OFFSET : tGiven;
    let x1 = f1;
    let x2 = f2;
    if (mass) [x1, x2] = this.#moleFractions(f1, f2);
    const e = this.#exports;
    this.#enter();
    const value = routine === VISCOSITY ? e.ewmix_viscosity(t, x1, x2)
      : routine === ENTHALPY ? e.ewmix_enthalpy(t, x1, x2)
        : routine === DENSITY ? e.ewmix_density(t, x1, x2)
          : e.ewmix_mean_molar_mass(x1, x2);
    this.#inside = false;
    if (routine === VISCOSITY) this.#noteErrno();
    this.#rulesAt(t, f1, f2, mass);
    return value;
  }

  // Mole fractions from mass fractions with the library's own molar masses,
  // as ewmix-props converts them.
  #moleFractions(w1, w2) {
    const n1 = w1 / this.#molarMasses[0];
    const n2 = w2 / this.#molarMasses[1];
    const total = n1 + n2;
    return [n1 / total, n2 / total];
  }

  #points(what, routine, t, x1, x2, celsius, mass) {
    const takesT = routine !== MEAN_MOLAR_MASS;
    const length = broadcastLength(what, [t, x1, x2]);
    const n = length === -1 ? 1 : length;
    const result = resultArray(n);
    const flagged = [];
    const findings = new Findings(mass ? "mass" : "mole");
    const w = this.#work;
    const f64 = this.#f64;
    for (let start = 0; start < n; start += BLOCK) {
      const count = Math.min(BLOCK, n - start);
      const tStep = takesT ? this.#stage(what, "t", t, w.t, start, count, celsius) : 0;
      const x1Step = this.#stage(what, "x1", x1, w.x1, start, count, false);
      let x2Step = x2 === undefined ? -1 : this.#stage(what, "x2", x2, w.x2, start, count, false);
      const staged = [start, count, takesT ? w.t >> 3 : -1, tStep, w.x1 >> 3, x1Step, w.x2 >> 3,
                      x2Step];
      // Mass fractions are tested as given, before they become mole
      // fractions; mole fractions by the module, in the same pass as the
      // calculation.
      if (mass) {
        this.#check(findings, ...staged);
        this.#massToMole(count, x1Step, x2Step);
        x2Step = 1;
      }
      this.#enter();
      const errors = this.#exports.ewmix_points(
        routine, count, takesT ? w.t : 0, tStep, w.x1, mass ? 1 : x1Step,
        x2Step === -1 ? 0 : w.x2, x2Step === -1 ? 0 : x2Step, w.out, w.flagged,
        mass ? 0 : w.ruleCheck);
      this.#inside = false;
      if (!mass) this.#collect(findings, ...staged);
      result.set(f64.subarray(w.out >> 3, (w.out >> 3) + count), start);
      for (let k = 0; k < errors; ++k) flagged.push(start + this.#i32[(w.flagged >> 2) + k]);
    }
    if (routine === VISCOSITY) {
      this.rangeErrors = flagged.length === 0 ? NO_RANGE_ERRORS
        : Object.freeze({ count: flagged.length, points: Object.freeze(flagged), errno: ERANGE });
    }
    this.#setFindings(findings);
    return result;
  }

  // Copies the points start .. start + count of one input into the work
  // area at `address` (T in kelvin); returns the step the module reads it
  // with (0: one value for every point).
  #stage(what, name, value, address, start, count, celsius) {
    const index = address >> 3;
    const f64 = this.#f64;
    if (typeof value === "number" || value.length === 1) {
      const v = typeof value === "number" ? value : numberAt(what, name, value, 0);
      f64[index] = celsius ? v + CELSIUS_OFFSET : v;
      return 0;
    }
    if (Array.isArray(value)) {
      for (let i = 0; i < count; ++i) f64[index + i] = numberAt(what, name, value, start + i);
    } else if (value instanceof Float64Array) {
      f64.set(value.subarray(start, start + count), index);
    } else {
      for (let i = 0; i < count; ++i) f64[index + i] = value[start + i];
    }
    if (celsius) for (let i = 0; i < count; ++i) f64[index + i] += CELSIUS_OFFSET;
    return 1;
  }

  // The rules over one staged block on their own: the module lists, for
  // each rule, the points that break it (rule_points.c). f2Step -1: the
  // water fraction is 1 - x1; tAt -1: no temperature.
  #check(findings, start, count, tAt, tStep, f1At, f1Step, f2At, f2Step) {
    const w = this.#work;
    this.#enter();
    const found = this.#exports.ewmix_rule_points(
      count, tAt === -1 ? 0 : tAt << 3, tStep, f1At << 3, f1Step, f2Step === -1 ? 0 : f2At << 3,
      f2Step === -1 ? 0 : f2Step, T_NOT_ABOVE, T_LOW, T_HIGH, FRACTION_LOW, FRACTION_HIGH,
      SUM_TOLERANCE, w.broken, w.brokenCounts);
    this.#inside = false;
    this.#i32[(w.brokenCounts >> 2) + 4] = found;
    this.#collect(findings, start, count, tAt, tStep, f1At, f1Step, f2At, f2Step);
  }

  // The block's lists of the points that break each rule, as the module
  // left them, into the call's findings.
  #collect(findings, start, count, tAt, tStep, f1At, f1Step, f2At, f2Step) {
    const w = this.#work;
    const counts = w.brokenCounts >> 2;
    if (this.#i32[counts + 4] === 0) return;
    const f64 = this.#f64;
    for (let rule = 0; rule < 4; ++rule) {
      const n = this.#i32[counts + rule];
      if (n === 0) continue;
      const list = (w.broken >> 2) + rule * count;
      const i = this.#i32[list];
      const f1 = f64[f1At + i * f1Step];
      findings.addBlock(rule, start, this.#i32.subarray(list, list + n),
                        tAt === -1 ? undefined : f64[tAt + i * tStep], f1,
                        f2Step === -1 ? 1 - f1 : f64[f2At + i * f2Step]);
    }
  }

  // The staged mass fractions of one block, as mole fractions at every
  // point (x2 was 1 - w1 where not given).
  #massToMole(count, x1Step, x2Step) {
    const f64 = this.#f64;
    const a = this.#work.x1 >> 3;
    const b = this.#work.x2 >> 3;
    // Read before written over: a step of 0 reads one value for every point.
    const w1s = Float64Array.from({ length: count }, (_, i) => f64[a + i * x1Step]);
    const w2s = Float64Array.from({ length: count },
                                  (_, i) => (x2Step === -1 ? 1 - w1s[i] : f64[b + i * x2Step]));
    for (let i = 0; i < count; ++i) {
      const [x1, x2] = this.#moleFractions(w1s[i], w2s[i]);
      f64[a + i] = x1;
      f64[b + i] = x2;
    }
  }

  // One routine with the host's argument list, from typed arrays: each is
  // copied into the module, the positions the routine will use are checked
  // against the arrays' lengths first, and the values it writes are copied
  // back into yval. Returns the errno it left (0, or ERANGE).
  #raw(name, xval, nc, yval, ncy, ixpos, iypos) {
    const what = `raw.${name}`;
    const routine = RAW_ROUTINES[name];
    const x = xval === undefined || xval === null ? new Float64Array(0) : xval;
    if (!isNumberArray(x)) {
      throw new TypeError(`${what}: xval must be a Float64Array or an array of numbers, not ` +
                          describe(xval));
    }
    if (!(yval instanceof Float64Array)) {
      throw new TypeError(`${what}: yval must be a Float64Array (it is written), not ` +
                          describe(yval));
    }
    const counts = [routine.gate === "nc" ? integer(what, "nc", nc) : 0n,
                    routine.gate === "ncy" ? integer(what, "ncy", ncy) : 0n];
    const ix = ixpos === undefined || ixpos === null ? new BigInt64Array(0)
      : positions(what, "ixpos", ixpos);
    const iy = positions(what, "iypos", iypos);
    // The places the call reads and writes, refused before anything is
    // written when one lies outside its array.
    const gateCount = routine.gate === "nc" ? counts[0] : routine.gate === "ncy" ? counts[1] : 1n;
    const reads = gateCount >= 1n ? routine.inputs(counts[0]) : [];
    const need = (array, arrayName, at) => {
      if (at >= array.length) {
        throw new RangeError(`${what}: ${arrayName} has ${array.length} elements, and the routine ` +
                             `reads ${arrayName}(${at + 1})`);
      }
      return array[at];
    };
    const written = gateCount >= 1n || routine.gate === "nc" ? routine.results(counts[0], counts[1]) : 0;
    const slot = written > 0 ? need(iy, "iypos", 0) : 0n;
    const places = reads.map(([at, n]) => [need(ix, "ixpos", at), n]);
    const writes = written > 0 && namesPlace(slot) && places.every(([p]) => namesPlace(p));
    if (writes) {
      for (const [p, n] of places) {
        if (p - 1n + BigInt(n) > BigInt(x.length)) {
          throw new RangeError(`${what}: the routine would read xval(${p}) to xval(${p - 1n + BigInt(n)}), ` +
                               `beyond the ${x.length} elements of xval`);
        }
      }
      if (slot - 1n + BigInt(written) > BigInt(yval.length)) {
        throw new RangeError(`${what}: the routine would write yval(${slot})` +
                             `${written > 1 ? ` to yval(${slot + 1n})` : ""}, beyond the ` +
                             `${yval.length} elements of yval`);
      }
    }
    for (let i = 0; i < x.length; ++i) {
      if (typeof x[i] !== "number") {
        throw new TypeError(`${what}: xval[${i}] must be a number, not ${describe(x[i])}`);
      }
    }
    // The layout in the module: the counts, ixpos, iypos, xval, yval, each
    // at an 8-byte boundary; in the work area, or allocated for the call
    // when larger.
    const elements = 2 + ix.length + iy.length + x.length + yval.length;
    const bytes = 8 * Math.max(elements, 1);
    const e = this.#exports;
    const base = bytes <= WORK_BYTES ? this.#work.base : e.malloc(bytes);
    if (base === 0) throw new RangeError(`${what}: the arrays do not fit into the module's memory`);
    try {
      const at = base >> 3;
      this.#i64.set(counts, at);
      this.#i64.set(ix, at + 2);
      this.#i64.set(iy, at + 2 + ix.length);
      const xAt = at + 2 + ix.length + iy.length;
      const yAt = xAt + x.length;
      this.#f64.set(x, xAt);
      this.#f64.set(yval, yAt);
      this.#i32[this.#errnoIndex] = 0;
      this.#enter();
      e[name](xAt << 3, at << 3, yAt << 3, (at + 1) << 3, (at + 2) << 3,
              (at + 2 + ix.length) << 3, 0);
      this.#inside = false;
      if (writes) {
        const first = Number(slot - 1n);
        yval.set(this.#f64.subarray(yAt + first, yAt + first + written), first);
      }
      return this.#i32[this.#errnoIndex];
    } finally {
      if (base !== this.#work.base) e.free(base);
    }
  }
}

// Instantiates the module (its bytes from this package, or `bytes` given:
// another build of ewmix.wasm) and returns its property functions.
export async function load(bytes) {
  const source = bytes === undefined ? decodeBase64(wasmBase64) : bytes;
  const { instance } = await WebAssembly.instantiate(source, {});
  // A module without a start function exports _initialize, which a host
  // calls once before anything else (it sets up the C library's state; the
  // library itself has nothing to set up).
  if (typeof instance.exports._initialize === "function") instance.exports._initialize();
  return new Ewmix(instance);
}

function decodeBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}
