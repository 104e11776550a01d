// Types of the ewmix package: the properties of a liquid ethanol-water
// mixture from the library's WebAssembly module. Component 1 is ethanol,
// component 2 is water; T in K (or C), compositions in mole (or mass)
// fractions.

/** One input: a number, or an array of numbers (Array or a typed array). */
export type Values = number | ArrayLike<number>;

/** The units of a call's inputs, with the names and defaults of
 * ewmix-props' --T-unit and --basis. */
export interface Options {
  /** "K" (the default) or "C": T [K] = T [C] + 273.15. */
  tUnit?: "K" | "C";
  /** "mole" (the default) or "mass": mass fractions become mole fractions
   * with the library's own molar masses. */
  basis?: "mole" | "mass";
}

/** The rules of input the correlations give no meaning to, as every host
 * of the library checks them. */
export type Rule = "t_at_or_below_zero" | "t_outside_checked" | "fraction_outside_unit" |
  "fractions_sum_not_one";

/** One rule that points of the latest call broke; the value is computed
 * all the same. */
export interface InputWarning {
  readonly rule: Rule;
  /** The warning about the first point that broke it, in the words of
   * ewmix-props and the Python package. */
  readonly message: string;
  /** How many points. */
  readonly count: number;
  /** Their indices into the result (`[0]` for a call with numbers). */
  readonly points: readonly number[];
}

/** The points of the latest viscosity call at which a pure-component
 * viscosity overflowed to infinity or rounded to zero (where the native
 * library leaves ERANGE in errno). */
export interface RangeErrors {
  /** How many points. */
  readonly count: number;
  /** Their indices into the result (`[0]` for a call with numbers). */
  readonly points: readonly number[];
  /** The module's ERANGE (68), or 0 when count is 0. */
  readonly errno: number;
}

/** A count or a position: a safe integer or a BigInt (int64). */
export type Int64 = number | bigint;
/** Positions, 1-based: a BigInt64Array, or an array of integers. */
export type Positions = BigInt64Array | Int32Array | Uint32Array | readonly Int64[];

/** A routine with the host's argument list, from typed arrays: the arrays
 * are copied into the module, every position the routine uses is checked
 * against them first (a RangeError, and nothing written, for one beyond
 * them), and what the routine writes is copied back into yval. Returns the
 * errno the call left (0, or ERANGE). */
export type RawRoutine = (xval: ArrayLike<number> | null, nc: Int64, yval: Float64Array,
                          ncy: Int64, ixpos: Positions | null, iypos: Positions) => number;

export interface RawRoutines {
  readonly SU55IF_PULAVMOLW: RawRoutine;
  readonly SU55IF_PULDMASS: RawRoutine;
  readonly SU55IF_PULENTH: RawRoutine;
  readonly SU55IF_PULMOLWTS: RawRoutine;
  readonly SU55IF_PULVISC: RawRoutine;
}

export interface Ewmix {
  /** [MW ethanol, MW water], kg/kmol. */
  molarMasses(): [number, number];
  /** Mean molar mass, kg/kmol. */
  meanMolarMass(x1: number, options?: Options): number;
  meanMolarMass(x1: number, x2?: number, options?: Options): number;
  meanMolarMass(x1: Values, options?: Options): Float64Array;
  meanMolarMass(x1: Values, x2?: Values, options?: Options): Float64Array;
  /** Mass density, kg/m^3 (the correlation does not depend on T). */
  density(t: number, x1: number, options?: Options): number;
  density(t: number, x1: number, x2?: number, options?: Options): number;
  density(t: Values, x1: Values, options?: Options): Float64Array;
  density(t: Values, x1: Values, x2?: Values, options?: Options): Float64Array;
  /** Molar enthalpy relative to 273.15 K, kJ/mol. */
  enthalpy(t: number, x1: number, options?: Options): number;
  enthalpy(t: number, x1: number, x2?: number, options?: Options): number;
  enthalpy(t: Values, x1: Values, options?: Options): Float64Array;
  enthalpy(t: Values, x1: Values, x2?: Values, options?: Options): Float64Array;
  /** Dynamic viscosity, Pa*s; sets rangeErrors. */
  viscosity(t: number, x1: number, options?: Options): number;
  viscosity(t: number, x1: number, x2?: number, options?: Options): number;
  viscosity(t: Values, x1: Values, options?: Options): Float64Array;
  viscosity(t: Values, x1: Values, x2?: Values, options?: Options): Float64Array;
  /** The rules the latest property call's input broke (empty: none). */
  readonly warnings: readonly InputWarning[];
  /** The range errors of the latest viscosity call. */
  readonly rangeErrors: RangeErrors;
  /** The module's value of ERANGE (68). */
  readonly ERANGE: number;
  /** The five routines with the host's argument list, from typed arrays. */
  readonly raw: RawRoutines;
}

/** Instantiates the module (the package's own bytes, or another build of
 * ewmix.wasm) and returns its property functions. */
export function load(bytes?: BufferSource): Promise<Ewmix>;

/** Reads a number as ewmix-props does: a plain decimal, finite, within
 * binary64's range; a SyntaxError or RangeError that starts with `what`
 * otherwise. */
export function parseNumber(text: string, what?: string): number;
