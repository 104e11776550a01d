/*
 * The calls JavaScript makes into ewmix.wasm besides the five routines: one
 * point with its values as arguments (no vectors to fill in memory first),
 * and a loop over many points inside the module, so that an array call
 * crosses from JavaScript into WebAssembly once per block of points rather
 * than once per point. Each point is the host's call of the routine, with
 * the layout the Python package uses: xval = (T, 0, x(1), x(2)), positions
 * (1, 2, 3) (the composition's alone, 3, for the mean molar mass), a count
 * of two and the result in element 1 of a one-element yval. A missing water
 * fraction is 1 - x(1), one binary64 subtraction. The viscosity's array
 * loop is the exception: it calls the library's calculation directly
 * (viscosity_points.cpp), the same bits and the same errno per point.
 *
 * errno is cleared before every call, so after a point it says whether that
 * point's viscosity set it.
 */
#include <errno.h>
#include <stddef.h>
#include <stdint.h>

#include "ewmix.h"

/* The viscosity's loop, in viscosity_points.cpp: each point the library's
 * calculation called directly, without the routine's host layout. */
int32_t ewmix_viscosity_points(int32_t count, const double *t, int32_t t_step, const double *x1,
                               int32_t x1_step, const double *x2, int32_t x2_step, double *out,
                               int32_t *flagged);

#define EWMIX_JS_EXPORT(name) __attribute__((export_name(name), used))

static const int64_t two = 2;
static const int64_t three_inputs[3] = {1, 2, 3};
static const int64_t composition_only[1] = {3};
static const int64_t first_slot[1] = {1};

static double at_point(ewmix_property_routine *routine, const int64_t *ixpos, double t, double x1,
                       double x2) {
  const double xval[4] = {t, 0.0, x1, x2};
  double result = 0.0;
  errno = 0;
  routine(xval, &two, &result, &two, ixpos, first_slot, NULL);
  return result;
}

EWMIX_JS_EXPORT("ewmix_mean_molar_mass")
double ewmix_mean_molar_mass(double x1, double x2) {
  return at_point(SU55IF_PULAVMOLW, composition_only, 0.0, x1, x2);
}

EWMIX_JS_EXPORT("ewmix_density")
double ewmix_density(double t, double x1, double x2) {
  return at_point(SU55IF_PULDMASS, three_inputs, t, x1, x2);
}

EWMIX_JS_EXPORT("ewmix_enthalpy")
double ewmix_enthalpy(double t, double x1, double x2) {
  return at_point(SU55IF_PULENTH, three_inputs, t, x1, x2);
}

EWMIX_JS_EXPORT("ewmix_viscosity")
double ewmix_viscosity(double t, double x1, double x2) {
  return at_point(SU55IF_PULVISC, three_inputs, t, x1, x2);
}

/* The loop of ewmix_points for one routine; inlined into each case of its
 * switch, so that each loop calls its routine directly rather than through
 * a pointer (about 5 % of the viscosity's time per point). */
static inline __attribute__((always_inline)) int32_t points_of(ewmix_property_routine *routine,
                                                               const int64_t *ixpos, int32_t count,
                                                               const double *t, int32_t t_step,
                                                               const double *x1, int32_t x1_step,
                                                               const double *x2, int32_t x2_step,
                                                               double *out, int32_t *flagged) {
  int32_t errors = 0;
  for (int32_t i = 0; i < count; ++i) {
    const double first = x1[i * x1_step];
    const double second = x2 != NULL ? x2[i * x2_step] : 1.0 - first;
    out[i] = at_point(routine, ixpos, t != NULL ? t[i * t_step] : 0.0, first, second);
    if (errno != 0) flagged[errors++] = i;
  }
  return errors;
}

/*
 * `count` points: T, x(1) and x(2) of point i at t[i * t_step], x1[i *
 * x1_step] and x2[i * x2_step] (a step of 0 gives every point the same
 * value; x2 null means 1 - x(1)), the result to out[i]. The routine is 0 for
 * the mean molar mass, 1 the density, 2 the enthalpy, 3 the viscosity. The
 * indices of the points after which errno was set go to flagged[] (room for
 * `count`), and their number is returned.
 */
EWMIX_JS_EXPORT("ewmix_points")
int32_t ewmix_points(int32_t routine, int32_t count, const double *t, int32_t t_step,
                     const double *x1, int32_t x1_step, const double *x2, int32_t x2_step,
                     double *out, int32_t *flagged) {
  switch (routine) {
    case 0:
      return points_of(SU55IF_PULAVMOLW, composition_only, count, NULL, 0, x1, x1_step, x2, x2_step,
                       out, flagged);
    case 1:
      return points_of(SU55IF_PULDMASS, three_inputs, count, t, t_step, x1, x1_step, x2, x2_step,
                       out, flagged);
    case 2:
      return points_of(SU55IF_PULENTH, three_inputs, count, t, t_step, x1, x1_step, x2, x2_step,
                       out, flagged);
    case 3: return ewmix_viscosity_points(count, t, t_step, x1, x1_step, x2, x2_step, out, flagged);
    default: return 0;
  }
}
