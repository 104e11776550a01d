/*
 * ewmix: physical properties of a liquid ethanol-water mixture.
 *
 * Component 1 is ethanol, component 2 is water. Every routine takes the same
 * seven arguments, all by address (the calling convention of Fortran hosts):
 *
 *   xval   host's input vector (read only)
 *   nc     number of composition entries (read only)
 *   yval   host's result vector, read-write: only the result slot is
 *          written, every other element keeps its value
 *   ncy    number of entries of a vector result (read only)
 *   ixpos  1-based positions in xval where each input starts (read only)
 *   iypos  iypos[0] is the 1-based position in yval of the result
 *   spare  never read; may be NULL
 *
 * Inputs: temperature T in kelvin, composition as mole fractions x(1), x(2).
 * Results: kg/kmol, kg/m^3, kJ/mol and Pa*s. Arithmetic is IEEE-754 binary64,
 * every operation rounded on its own, so results are identical bit for bit on
 * every platform.
 *
 * Nothing is validated or reported. A count of 0 or below gives +0.0 (no write
 * at all for SU55IF_PULMOLWTS); a count above two is treated as two, since the
 * library knows two components. A position that names no place, 0 or below
 * or so large that its element offset (8 bytes each) does not fit in
 * ptrdiff_t (above 2^60 on 64-bit targets, 2^28 on 32-bit ones), makes a
 * routine that would read or write through it return without writing;
 * positions it never uses (the second input's, the temperature's for the
 * density, the composition's for a count of 0 or below, and all the others
 * of a call that returns without writing) may hold any value.
 * The host keeps every other position inside its vectors. yval may alias
 * xval: a routine reads all of its inputs before it writes its result.
 * An argument a routine does not read may be NULL (named for each below).
 *
 * Results do not depend on the caller's floating-point environment: in any
 * rounding direction and with flush-to-zero or denormals-are-zero, a routine
 * computes in round-to-nearest with subnormals kept and puts the caller's
 * controls back. The flags it raises are the default environment's; an
 * exception the caller unmasked traps where the arithmetic raises it.
 */
#ifndef EWMIX_H
#define EWMIX_H

#include <stdint.h> /* NOLINT(modernize-deprecated-headers): a C header too */

#if defined(EWMIX_BUILDING_LIBRARY) && !defined(_WIN32)
#define EWMIX_API __attribute__((visibility("default")))
#else
/* On Windows the module-definition file names the exports. */
#define EWMIX_API
#endif

/* The calling convention: cdecl (the caller removes the arguments from the
 * stack) on 32-bit Windows, said here because a host may be compiled with
 * another default there (stdcall, /Gz or -mrtd), under which a routine
 * declared with no convention would be called wrongly. Other targets have
 * one convention only. */
#if defined(_WIN32) && !defined(_WIN64)
#define EWMIX_CALL __cdecl
#else
#define EWMIX_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The type every routine has, for hosts that resolve the routines by name
 * (dlsym, GetProcAddress) and call them through a pointer. A typedef, not a
 * using-declaration: this header is C as well. */
/* NOLINTNEXTLINE(modernize-use-using) */
typedef void EWMIX_CALL ewmix_property_routine(const double *xval, const int64_t *nc, double *yval,
                                               const int64_t *ncy, const int64_t *ixpos,
                                               const int64_t *iypos, void *spare);

/* Mean molar mass sum(x(i) * MW(i)), kg/kmol.
 * Reads nc, iypos[0] and, for nc >= 1, ixpos[0] and the composition there:
 * the composition is this routine's first input, where the others have T.
 * Writes yval at iypos[0]. Not read, so may be NULL: ncy, spare. */
EWMIX_API void EWMIX_CALL SU55IF_PULAVMOLW(const double *xval, const int64_t *nc, double *yval,
                                           const int64_t *ncy, const int64_t *ixpos,
                                           const int64_t *iypos, void *spare);

/* Mass density, kg/m^3: mass-fraction weighted mean of the pure liquid
 * densities. Depends on the composition only.
 * Reads nc, iypos[0] and, for nc >= 1, ixpos[2] and the composition there;
 * not ixpos[0] or ixpos[1], nor T or the second input. Writes yval at
 * iypos[0]. Not read, so may be NULL: ncy, spare. */
EWMIX_API void EWMIX_CALL SU55IF_PULDMASS(const double *xval, const int64_t *nc, double *yval,
                                          const int64_t *ncy, const int64_t *ixpos,
                                          const int64_t *iypos, void *spare);

/* Molar enthalpy relative to 273.15 K (single precision), kJ/mol: the
 * integrated heat-capacity polynomials weighted by mole fraction.
 * Reads nc, iypos[0] and, for nc >= 1, T at ixpos[0] and the composition at
 * ixpos[2]; not ixpos[1] or the second input. Writes yval at iypos[0].
 * Not read, so may be NULL: ncy, spare. */
EWMIX_API void EWMIX_CALL SU55IF_PULENTH(const double *xval, const int64_t *nc, double *yval,
                                         const int64_t *ncy, const int64_t *ixpos,
                                         const int64_t *iypos, void *spare);

/* Component molar masses MW(1) .. MW(ncy), kg/kmol, written from iypos[0] on;
 * nothing is written when ncy <= 0. Reads ncy and iypos[0] only. Not read,
 * so may be NULL: xval, nc, ixpos, spare. */
EWMIX_API void EWMIX_CALL SU55IF_PULMOLWTS(const double *xval, const int64_t *nc, double *yval,
                                           const int64_t *ncy, const int64_t *ixpos,
                                           const int64_t *iypos, void *spare);

/* Dynamic viscosity, Pa*s: mole-fraction weighted mean of the pure-component
 * viscosities 10^(B * (1/T - 1/T0)) cP. Always two components; nc is not read.
 * Reads T at ixpos[0], x(1), x(2) at ixpos[2], iypos[0]; not ixpos[1] or the
 * second input. Writes yval at iypos[0]. Not read, so may be NULL: nc, ncy,
 * spare. May set the calling thread's errno to ERANGE when a pure viscosity
 * overflows or underflows to zero (on Windows the universal C runtime's); the
 * other routines never touch errno. */
EWMIX_API void EWMIX_CALL SU55IF_PULVISC(const double *xval, const int64_t *nc, double *yval,
                                         const int64_t *ncy, const int64_t *ixpos,
                                         const int64_t *iypos, void *spare);

#ifdef __cplusplus
}
#endif

#endif /* EWMIX_H */
