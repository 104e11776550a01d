/*
 * The properties over arrays of points, for the hosts this project builds
 * (the Python package's array calls, and any other host module that links
 * the array code): plain C, linked statically and hidden, never exported by
 * libewmix, which keeps exactly its five routines.
 *
 * Every function takes n points, each input as a base pointer and a stride
 * counted in elements (binary64 values, or ints for the error codes): point
 * i reads base[i * stride], so a stride of 0 repeats one value and a
 * negative one walks backwards. Each result is bit for bit the one the
 * library's routine gives for that point with a composition count of 2;
 * every input of a point is read before its result is written, so a result
 * may overwrite its own point's input. n <= 0 does nothing.
 *
 * x_water may be NULL: each point's water fraction is then 1 - x_ethanol,
 * rounded once in binary64, as the Python package's calls form it.
 *
 * The caller's floating-point environment is looked at once per array, not
 * per point. In round-to-nearest with subnormals kept (the default) the loop
 * runs as it is; otherwise the loop runs in that default, and the caller's
 * rounding and flush controls are put back afterwards, with every status
 * flag the arithmetic raised left raised and none cleared, exactly as each
 * routine does around one point.
 *
 * On x86-64 each function runs the loop compiled for the highest of
 * baseline x86-64, x86-64-v3 and x86-64-v4 that the processor and the system
 * support, chosen at the first call (nothing runs at load); the results are
 * the same bits in each.
 */
#ifndef EWMIX_ARRAYS_H
#define EWMIX_ARRAYS_H

#include <stdint.h> /* NOLINT(modernize-deprecated-headers): a C header too */

#ifdef __cplusplus
extern "C" {
#endif

/* Mean molar mass, kg/kmol. */
void ewmix_array_mean_molar_mass(int64_t n, const double *x_ethanol, int64_t x_ethanol_stride,
                                 const double *x_water, int64_t x_water_stride, double *result,
                                 int64_t result_stride);

/* Mass density, kg/m^3 (it depends on the composition only). */
void ewmix_array_density(int64_t n, const double *x_ethanol, int64_t x_ethanol_stride,
                         const double *x_water, int64_t x_water_stride, double *result,
                         int64_t result_stride);

/* Molar enthalpy relative to 273.15 K, kJ/mol. */
void ewmix_array_enthalpy(int64_t n, const double *t, int64_t t_stride, const double *x_ethanol,
                          int64_t x_ethanol_stride, const double *x_water, int64_t x_water_stride,
                          double *result, int64_t result_stride);

/* Dynamic viscosity, Pa*s. A point whose pure viscosity overflows or rounds
 * to zero is a range error, as the routine reports it through errno: when
 * `errors` is not NULL, errors[i * errors_stride] receives the errno of
 * point i alone (ERANGE or 0). Returns the number of points with a range
 * error; errno is then ERANGE if there was one, else as it was, as after
 * the routine's calls one point after another. */
int64_t ewmix_array_viscosity(int64_t n, const double *t, int64_t t_stride, const double *x_ethanol,
                              int64_t x_ethanol_stride, const double *x_water,
                              int64_t x_water_stride, double *result, int64_t result_stride,
                              int *errors, int64_t errors_stride);

/* Whether each of n points lies inside the box {t_low, t_high,
 * fraction_low, fraction_high, sum_tolerance} (five values): t_low <= T <=
 * t_high, fraction_low <= x(1) <= fraction_high and the same for x(2), and
 * |x(1) + x(2) - 1| <= sum_tolerance, that sum rounded as binary64 in the
 * caller's environment; a NaN lies outside. 1 if every point does, else 0.
 * The inputs are contiguous (stride 1), none NULL. For a host's test of its
 * input rules over a block of points: a block inside passes whole. */
int ewmix_array_inside(int64_t n, const double *t, const double *x_ethanol, const double *x_water,
                       const double *box);

#ifdef __cplusplus
}
#endif

#endif /* EWMIX_ARRAYS_H */
