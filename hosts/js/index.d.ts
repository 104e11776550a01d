// Types of the ewmix package: the properties of a liquid ethanol-water
// mixture from the library's WebAssembly module. Component 1 is ethanol,
// component 2 is water; T in K, compositions in mole fractions.

/** One input: a number, or an array of numbers (Array or a typed array). */
export type Values = number | ArrayLike<number>;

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

/** The exports of ewmix.wasm, for a host that fills its own vectors.
 * Addresses are 32-bit byte offsets into `memory`; counts and positions are
 * int64 values stored there (little-endian); `spare` may be 0. */
export interface RawModule {
  readonly memory: WebAssembly.Memory;
  malloc(bytes: number): number;
  free(address: number): void;
  /** The address of errno (an int32) in `memory`. */
  __errno_location(): number;
  SU55IF_PULAVMOLW(xval: number, nc: number, yval: number, ncy: number, ixpos: number,
                   iypos: number, spare: number): void;
  SU55IF_PULDMASS(xval: number, nc: number, yval: number, ncy: number, ixpos: number,
                  iypos: number, spare: number): void;
  SU55IF_PULENTH(xval: number, nc: number, yval: number, ncy: number, ixpos: number,
                 iypos: number, spare: number): void;
  SU55IF_PULMOLWTS(xval: number, nc: number, yval: number, ncy: number, ixpos: number,
                   iypos: number, spare: number): void;
  SU55IF_PULVISC(xval: number, nc: number, yval: number, ncy: number, ixpos: number,
                 iypos: number, spare: number): void;
}

export interface Ewmix {
  /** [MW ethanol, MW water], kg/kmol. */
  molarMasses(): [number, number];
  /** Mean molar mass, kg/kmol. */
  meanMolarMass(x1: number, x2?: number): number;
  meanMolarMass(x1: Values, x2?: Values): Float64Array;
  /** Mass density, kg/m^3 (the correlation does not depend on T). */
  density(t: number, x1: number, x2?: number): number;
  density(t: Values, x1: Values, x2?: Values): Float64Array;
  /** Molar enthalpy relative to 273.15 K, kJ/mol. */
  enthalpy(t: number, x1: number, x2?: number): number;
  enthalpy(t: Values, x1: Values, x2?: Values): Float64Array;
  /** Dynamic viscosity, Pa*s; sets rangeErrors. */
  viscosity(t: number, x1: number, x2?: number): number;
  viscosity(t: Values, x1: Values, x2?: Values): Float64Array;
  /** The range errors of the latest viscosity call. */
  readonly rangeErrors: RangeErrors;
  /** The module's value of ERANGE (68). */
  readonly ERANGE: number;
  /** The module's own exports. */
  readonly raw: RawModule;
  readonly memory: WebAssembly.Memory;
}

/** Instantiates the module (the package's own bytes, or another build of
 * ewmix.wasm) and returns its property functions. */
export function load(bytes?: BufferSource): Promise<Ewmix>;
