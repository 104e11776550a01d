// ewmix for JavaScript: the properties of a liquid ethanol-water mixture,
// from the library's own WebAssembly module, bit for bit the values of the
// native library on every machine.
//
//   import { load } from "ewmix";
//   const ew = await load();
//   ew.viscosity(298.15, 0.5);           // 0.0009066725088275215 Pa*s
//
// Component 1 is ethanol, component 2 is water; T is in kelvin and the
// composition in mole fractions; a missing water fraction is 1 - x1, one
// binary64 subtraction. Each property function takes numbers and returns a
// number, or takes arrays (Array or any typed array but a BigInt one) and
// returns a Float64Array: the inputs broadcast as numpy broadcasts
// one-dimensional arrays (a number, or an array of length 1, goes with every
// point; the other arrays have one common length).
//
// The module's bytes are in wasm-bytes.js, as base64, so that loading needs
// no file system and no fetch: the same code runs in Node.js and in a page
// opened from disk.
import { wasmBase64 } from "./wasm-bytes.js";

// The routines of the module, by the property the calls of wasm_calls.c
// number them with.
const MEAN_MOLAR_MASS = 0;
const DENSITY = 1;
const ENTHALPY = 2;
const VISCOSITY = 3;

// Points per crossing into the module in an array call: the inputs and the
// results of one block lie in a work area allocated once, at load.
const BLOCK = 4096;

const NO_RANGE_ERRORS = Object.freeze({ count: 0, points: Object.freeze([]), errno: 0 });

function decodeBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

function isNumberArray(value) {
  return Array.isArray(value) ||
    (ArrayBuffer.isView(value) && !(value instanceof DataView) &&
     !(value instanceof BigInt64Array) && !(value instanceof BigUint64Array));
}

// The length of the broadcast points of `inputs` (undefined entries are
// left out), or -1 when every input is a number.
function broadcastLength(what, inputs) {
  let length = -1;
  for (const value of inputs) {
    if (value === undefined || typeof value === "number") continue;
    if (!isNumberArray(value)) {
      throw new TypeError(`${what}: an input is neither a number nor an array of numbers`);
    }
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

class Ewmix {
  #exports;
  #f64;
  #i32;
  #errnoIndex;
  #work;

  constructor(instance) {
    const e = instance.exports;
    this.#exports = e;
    this.#f64 = new Float64Array(e.memory.buffer);
    this.#i32 = new Int32Array(e.memory.buffer);
    this.#errnoIndex = e.__errno_location() >> 2;
    // T, x1, x2, results (8 bytes each) and the flagged points (4 bytes).
    const base = e.malloc(BLOCK * 36);
    if (base === 0) throw new Error("ewmix: no memory for the work area");
    this.#work = { t: base, x1: base + 8 * BLOCK, x2: base + 16 * BLOCK,
                   out: base + 24 * BLOCK, flagged: base + 32 * BLOCK };
    this.rangeErrors = NO_RANGE_ERRORS;
    this.raw = e;
    this.memory = e.memory;
    this.ERANGE = 68;
  }

  // (MW ethanol, MW water), kg/kmol.
  molarMasses() {
    const e = this.#exports;
    const w = this.#work;
    // ncy = 2 and iypos = 1 as int64s, little-endian, after the two results.
    const counts = w.out + 16;
    this.#i32.set([2, 0, 1, 0], counts >> 2);
    e.SU55IF_PULMOLWTS(0, 0, w.out, counts, 0, counts + 8, 0);
    return [this.#f64[w.out >> 3], this.#f64[(w.out >> 3) + 1]];
  }

  meanMolarMass(x1, x2) {
    if (typeof x1 === "number" && (x2 === undefined || typeof x2 === "number")) {
      return this.#exports.ewmix_mean_molar_mass(x1, x2 === undefined ? 1 - x1 : x2);
    }
    return this.#points("meanMolarMass", MEAN_MOLAR_MASS, undefined, x1, x2);
  }

  density(t, x1, x2) {
    if (typeof t === "number" && typeof x1 === "number" &&
        (x2 === undefined || typeof x2 === "number")) {
      return this.#exports.ewmix_density(t, x1, x2 === undefined ? 1 - x1 : x2);
    }
    return this.#points("density", DENSITY, t, x1, x2);
  }

  enthalpy(t, x1, x2) {
    if (typeof t === "number" && typeof x1 === "number" &&
        (x2 === undefined || typeof x2 === "number")) {
      return this.#exports.ewmix_enthalpy(t, x1, x2 === undefined ? 1 - x1 : x2);
    }
    return this.#points("enthalpy", ENTHALPY, t, x1, x2);
  }

  // Also sets rangeErrors: the points (indices into the result; [0] for a
  // number) at which a pure viscosity overflowed or rounded to zero, where
  // the native library leaves ERANGE in errno.
  viscosity(t, x1, x2) {
    if (typeof t === "number" && typeof x1 === "number" &&
        (x2 === undefined || typeof x2 === "number")) {
      const value = this.#exports.ewmix_viscosity(t, x1, x2 === undefined ? 1 - x1 : x2);
      const errno = this.#i32[this.#errnoIndex];
      this.rangeErrors = errno === 0 ? NO_RANGE_ERRORS : { count: 1, points: [0], errno };
      return value;
    }
    return this.#points("viscosity", VISCOSITY, t, x1, x2);
  }

  #points(what, routine, t, x1, x2) {
    const inputs = routine === MEAN_MOLAR_MASS ? [x1, x2] : [t, x1, x2];
    for (const value of inputs) {
      if (value !== undefined && typeof value !== "number" && !isNumberArray(value)) {
        throw new TypeError(`${what}: an input is neither a number nor an array of numbers`);
      }
    }
    const length = broadcastLength(what, inputs);
    const n = length === -1 ? 1 : length;
    const result = new Float64Array(n);
    const flagged = [];
    const w = this.#work;
    const f64 = this.#f64;
    for (let start = 0; start < n; start += BLOCK) {
      const count = Math.min(BLOCK, n - start);
      const tStep = routine === MEAN_MOLAR_MASS ? 0 : this.#stage(what, t, w.t, start, count);
      const x1Step = this.#stage(what, x1, w.x1, start, count);
      const x2Step = x2 === undefined ? 0 : this.#stage(what, x2, w.x2, start, count);
      const errors = this.#exports.ewmix_points(
        routine, count, routine === MEAN_MOLAR_MASS ? 0 : w.t, tStep, w.x1, x1Step,
        x2 === undefined ? 0 : w.x2, x2Step, w.out, w.flagged);
      result.set(f64.subarray(w.out >> 3, (w.out >> 3) + count), start);
      for (let k = 0; k < errors; ++k) flagged.push(start + this.#i32[(w.flagged >> 2) + k]);
    }
    if (routine === VISCOSITY) {
      this.rangeErrors = flagged.length === 0 ? NO_RANGE_ERRORS
        : { count: flagged.length, points: flagged, errno: this.ERANGE };
    }
    return result;
  }

  // Copies the points start .. start + count of one input into the work
  // area at `address`; returns the step the module reads it with (0: one
  // value for every point).
  #stage(what, value, address, start, count) {
    const index = address >> 3;
    if (typeof value === "number") {
      this.#f64[index] = value;
      return 0;
    }
    if (value.length === 1) {
      this.#f64[index] = this.#number(what, value[0]);
      return 0;
    }
    if (Array.isArray(value)) {
      for (let i = 0; i < count; ++i) this.#f64[index + i] = this.#number(what, value[start + i]);
    } else if (value instanceof Float64Array) {
      this.#f64.set(value.subarray(start, start + count), index);
    } else {
      for (let i = 0; i < count; ++i) this.#f64[index + i] = value[start + i];
    }
    return 1;
  }

  #number(what, element) {
    if (typeof element !== "number") {
      throw new TypeError(`${what}: an array element is not a number (${typeof element})`);
    }
    return element;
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
