// The array code's four functions (arrays/ewmix_arrays.h) in the one shape
// the property table holds: the inputs contiguous, x(2) always given (the
// tool forms it itself, from --x, from 1 - x1 or from mass fractions).
#include "arrays/ewmix_arrays.h"
#include "properties.hpp"

namespace ewmix_props {

void array_mean_molar_mass(std::int64_t n, const double* /*t*/, const double* x1, const double* x2,
                           double* out, std::int64_t out_stride) {
  ewmix_array_mean_molar_mass(n, x1, 1, x2, 1, out, out_stride);
}

void array_density(std::int64_t n, const double* /*t*/, const double* x1, const double* x2,
                   double* out, std::int64_t out_stride) {
  ewmix_array_density(n, x1, 1, x2, 1, out, out_stride);
}

void array_enthalpy(std::int64_t n, const double* t, const double* x1, const double* x2,
                    double* out, std::int64_t out_stride) {
  ewmix_array_enthalpy(n, t, 1, x1, 1, x2, 1, out, out_stride);
}

// The tool prints a point whose pure viscosity overflows or rounds to zero
// as the routine gives it, with no word of errno, as it always has: the
// range error's per-point codes are not asked for.
void array_viscosity(std::int64_t n, const double* t, const double* x1, const double* x2,
                     double* out, std::int64_t out_stride) {
  static_cast<void>(ewmix_array_viscosity(n, t, 1, x1, 1, x2, 1, out, out_stride, nullptr, 0));
}

}  // namespace ewmix_props
