/*
 * The array loops of each instruction-set copy (array_loops.cpp, compiled
 * once per copy with its suffix), for the entry points that choose among
 * them (array_entry_points.cpp). The signatures are those of ewmix_arrays.h.
 */
#ifndef EWMIX_ARRAYS_ARRAY_COPIES_H
#define EWMIX_ARRAYS_ARRAY_COPIES_H

#include <stdint.h> /* NOLINT(modernize-deprecated-headers): a C header too */

/* The operands of ## are pasted as written, without macro expansion, so this helper must only be
   reached through EWMIX_ARRAY_PASTE. Its extra step expands the arguments first: with
   EWMIX_ARRAY_SUFFIX defined as _baseline, ewmix_array_density becomes
   ewmix_array_density_baseline. Pasted directly, it would end in the literal text
   EWMIX_ARRAY_SUFFIX. */
#define EWMIX_ARRAY_PASTE_(a, b) a##b
#define EWMIX_ARRAY_PASTE(a, b) EWMIX_ARRAY_PASTE_(a, b)

/* The parameter lists must stay in step with the definitions in array_loops.cpp and with the
   argument order the dispatch in array_entry_points.cpp forwards. The inside test takes no
   strides: it reads consecutive elements, needs a real x_water array, and expects five doubles in
   box (T low and high, fraction low and high, tolerance on the sum). */
#define EWMIX_ARRAY_COPY_DECLARATIONS(suffix)                                                  \
  void EWMIX_ARRAY_PASTE(ewmix_array_mean_molar_mass, suffix)(                                 \
      int64_t n, const double *x_ethanol, int64_t x_ethanol_stride, const double *x_water,     \
      int64_t x_water_stride, double *result, int64_t result_stride);                          \
  void EWMIX_ARRAY_PASTE(ewmix_array_density, suffix)(                                         \
      int64_t n, const double *x_ethanol, int64_t x_ethanol_stride, const double *x_water,     \
      int64_t x_water_stride, double *result, int64_t result_stride);                          \
  void EWMIX_ARRAY_PASTE(ewmix_array_enthalpy, suffix)(                                        \
      int64_t n, const double *t, int64_t t_stride, const double *x_ethanol,                   \
      int64_t x_ethanol_stride, const double *x_water, int64_t x_water_stride, double *result, \
      int64_t result_stride);                                                                  \
  int64_t EWMIX_ARRAY_PASTE(ewmix_array_viscosity, suffix)(                                    \
      int64_t n, const double *t, int64_t t_stride, const double *x_ethanol,                   \
      int64_t x_ethanol_stride, const double *x_water, int64_t x_water_stride, double *result, \
      int64_t result_stride, int *errors, int64_t errors_stride);                              \
  int EWMIX_ARRAY_PASTE(ewmix_array_inside, suffix)(int64_t n, const double *t,                \
                                                    const double *x_ethanol,                   \
                                                    const double *x_water, const double *box);

#ifdef __cplusplus
extern "C" {
#endif

/* Declared unconditionally because the dispatch's default case calls it; the other copies sit
   behind the same macros as their cases there. */
EWMIX_ARRAY_COPY_DECLARATIONS(_baseline)
#if defined(EWMIX_ARRAYS_X86_64_V3)
EWMIX_ARRAY_COPY_DECLARATIONS(_x86_64_v3)
#endif
#if defined(EWMIX_ARRAYS_X86_64_V4)
EWMIX_ARRAY_COPY_DECLARATIONS(_x86_64_v4)
#endif

#ifdef __cplusplus
}
#endif

#endif /* EWMIX_ARRAYS_ARRAY_COPIES_H */
