// One instruction-set copy of the array loops (src/arrays/ewmix_arrays.h),
// compiled once per copy: EWMIX_ARRAY_SUFFIX names its entry points
// (_baseline, _x86_64_v3, _x86_64_v4), and the namespace ewmix is renamed
// per copy, so that the inline calculations compiled for one instruction set
// can never be merged by the linker with another copy's, nor with the
// library's own.
//
// Each loop is the array kernels of its copy (arrays/array_kernels.hpp),
// which compute the points in the lanes of its registers, each point bit for
// bit the calculation the routine calls with its values, between one check
// of the caller's environment before the loop and the caller's controls put
// back after it.
#include <cmath>
#include <cstdint>

#include "arrays/array_copies.h"
#include "arrays/array_kernels.hpp"
#include "boundary/caller_environment.hpp"

#if !defined(EWMIX_ARRAY_SUFFIX)
#error "EWMIX_ARRAY_SUFFIX names the copy"
#endif
#define EWMIX_ARRAY_ENTRY(name) EWMIX_ARRAY_PASTE(name, EWMIX_ARRAY_SUFFIX)

namespace {

namespace arrays = ewmix::arrays;
using ewmix::boundary::run_in_library_environment;

}  // namespace

extern "C" {

void EWMIX_ARRAY_ENTRY(ewmix_array_mean_molar_mass)(std::int64_t n, const double* x_ethanol,
                                                    std::int64_t x_ethanol_stride,
                                                    const double* x_water,
                                                    std::int64_t x_water_stride, double* result,
                                                    std::int64_t result_stride) {
  run_in_library_environment([&] {
    arrays::mean_molar_mass(n, {x_ethanol, x_ethanol_stride}, {x_water, x_water_stride},
                            {result, result_stride});
  });
}

void EWMIX_ARRAY_ENTRY(ewmix_array_density)(std::int64_t n, const double* x_ethanol,
                                            std::int64_t x_ethanol_stride, const double* x_water,
                                            std::int64_t x_water_stride, double* result,
                                            std::int64_t result_stride) {
  run_in_library_environment([&] {
    arrays::mass_density(n, {x_ethanol, x_ethanol_stride}, {x_water, x_water_stride},
                         {result, result_stride});
  });
}

void EWMIX_ARRAY_ENTRY(ewmix_array_enthalpy)(std::int64_t n, const double* t, std::int64_t t_stride,
                                             const double* x_ethanol, std::int64_t x_ethanol_stride,
                                             const double* x_water, std::int64_t x_water_stride,
                                             double* result, std::int64_t result_stride) {
  run_in_library_environment([&] {
    arrays::molar_enthalpy(n, {t, t_stride}, {x_ethanol, x_ethanol_stride},
                           {x_water, x_water_stride}, {result, result_stride});
  });
}

// errno afterwards is what the points' calls one after another leave: ERANGE
// when a point had a range error, the caller's value otherwise.
std::int64_t EWMIX_ARRAY_ENTRY(ewmix_array_viscosity)(
    std::int64_t n, const double* t, std::int64_t t_stride, const double* x_ethanol,
    std::int64_t x_ethanol_stride, const double* x_water, std::int64_t x_water_stride,
    double* result, std::int64_t result_stride, int* errors, std::int64_t errors_stride) {
  std::int64_t range_errors = 0;
  run_in_library_environment([&] {
    range_errors = arrays::viscosity(n, {t, t_stride}, {x_ethanol, x_ethanol_stride},
                                     {x_water, x_water_stride}, {result, result_stride},
                                     {errors, errors_stride});
  });
  return range_errors;
}

// A branch-free test of every point, which the compiler runs in the copy's
// vector registers. It computes nothing the caller sees but a yes or no, so
// it runs in the caller's environment, as the host's own test of one point
// would (no flag escapes the hosts that use it: they put theirs back).
int EWMIX_ARRAY_ENTRY(ewmix_array_inside)(std::int64_t n, const double* t, const double* x_ethanol,
                                          const double* x_water, const double* box) {
  const double t_low = box[0], t_high = box[1], low = box[2], high = box[3], tolerance = box[4];
  unsigned inside = 1;
  for (std::int64_t i = 0; i < n; ++i) {
    const double x1 = x_ethanol[i], x2 = x_water[i];
    const double off_one = std::fabs(x1 + x2 - 1.0);
    inside &= static_cast<unsigned>(t_low <= t[i]) & static_cast<unsigned>(t[i] <= t_high) &
              static_cast<unsigned>(low <= x1) & static_cast<unsigned>(x1 <= high) &
              static_cast<unsigned>(low <= x2) & static_cast<unsigned>(x2 <= high) &
              static_cast<unsigned>(off_one <= tolerance);
  }
  return static_cast<int>(inside);
}

}  // extern "C"
