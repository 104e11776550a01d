/*
 * The calls JavaScript makes into ewmix.wasm besides the five routines: one
 * point with its values as arguments (no vectors to fill in memory first),
 * here, and a loop over many points inside the module (ewmix_points, in
 * wasm_points.cpp), so that an array call crosses from JavaScript into
 * WebAssembly once per block of points rather than once per point. Each
 * point here is the host's call of the routine, in the point layout every
 * host of the tree uses (ewmix_point_layout.h: xval = (T, 0, x(1), x(2)),
 * positions (1, 2, 3), or (3) for the mean molar mass, a count of two, the
 * result in element 1 of a one-element yval). The loop calls the library's
 * calculations with each point's values instead: the same bits and the
 * same errno.
 *
 * errno is cleared before every call, so after a point it says whether that
 * point's viscosity set it.
 */
#include <errno.h>
#include <stddef.h>
#include <stdint.h>

#include "ewmix.h"
#include "ewmix_point_layout.h"

#define EWMIX_JS_EXPORT(name) __attribute__((export_name(name), used))

static double at_point(ewmix_property_routine *routine, const int64_t *ixpos, double t, double x1,
                       double x2) {
  double xval[EWMIX_POINT_VALUES];
  ewmix_point_values(xval, t, x1, x2);
  double result = 0.0;
  errno = 0;
  routine(xval, &ewmix_point_components, &result, &ewmix_point_components, ixpos, ewmix_point_slot,
          NULL);
  return result;
}

EWMIX_JS_EXPORT("ewmix_mean_molar_mass")
double ewmix_mean_molar_mass(double x1, double x2) {
  return at_point(SU55IF_PULAVMOLW, ewmix_point_composition, 0.0, x1, x2);
}

EWMIX_JS_EXPORT("ewmix_density")
double ewmix_density(double t, double x1, double x2) {
  return at_point(SU55IF_PULDMASS, ewmix_point_three_inputs, t, x1, x2);
}

EWMIX_JS_EXPORT("ewmix_enthalpy")
double ewmix_enthalpy(double t, double x1, double x2) {
  return at_point(SU55IF_PULENTH, ewmix_point_three_inputs, t, x1, x2);
}

EWMIX_JS_EXPORT("ewmix_viscosity")
double ewmix_viscosity(double t, double x1, double x2) {
  return at_point(SU55IF_PULVISC, ewmix_point_three_inputs, t, x1, x2);
}
