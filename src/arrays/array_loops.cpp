// One instruction-set copy of the array loops (src/arrays/ewmix_arrays.h),
// compiled once per copy: EWMIX_ARRAY_SUFFIX names its entry points
// (_baseline, _x86_64_v3, _x86_64_v4), and the namespace ewmix is renamed
// per copy, so that the inline calculations compiled for one instruction set
// can never be merged by the linker with another copy's, nor with the
// library's own.
//
// Each loop calls the very calculations the routines call, with each
// point's values, between one check of the caller's environment before the
// loop and the caller's controls put back after it.
#include <cerrno>
#include <cstdint>

#include "arrays/array_copies.h"
#include "boundary/caller_environment.hpp"
#include "properties/density.hpp"
#include "properties/enthalpy.hpp"
#include "properties/molar_mass.hpp"
#include "properties/viscosity.hpp"

#if !defined(EWMIX_ARRAY_SUFFIX)
#error "EWMIX_ARRAY_SUFFIX names the copy"
#endif
#define EWMIX_ARRAY_ENTRY(name) EWMIX_ARRAY_PASTE(name, EWMIX_ARRAY_SUFFIX)

namespace {

namespace properties = ewmix::properties;
using ewmix::boundary::run_in_library_environment;

// Point i of a strided input; the water fraction is 1 - x(1) where the
// caller gives none.
struct Input {
  const double* base;
  std::int64_t stride;
  double operator[](std::int64_t i) const { return base[i * stride]; }
};

struct Composition {
  Input ethanol;
  const double* water;
  std::int64_t water_stride;
  double water_at(std::int64_t i, double x1) const {
    return water != nullptr ? water[i * water_stride] : 1.0 - x1;
  }
};

// Calls point(i, x1, x2) for every point, the composition read first.
template <class Point>
inline void over_points(std::int64_t n, const Composition& x, const Point& point) noexcept {
  run_in_library_environment([&] {
    for (std::int64_t i = 0; i < n; ++i) {
      const double x1 = x.ethanol[i];
      point(i, x1, x.water_at(i, x1));
    }
  });
}

}  // namespace

extern "C" {

void EWMIX_ARRAY_ENTRY(ewmix_array_mean_molar_mass)(std::int64_t n, const double* x_ethanol,
                                                    std::int64_t x_ethanol_stride,
                                                    const double* x_water,
                                                    std::int64_t x_water_stride, double* result,
                                                    std::int64_t result_stride) {
  over_points(n, {{x_ethanol, x_ethanol_stride}, x_water, x_water_stride},
              [&](std::int64_t i, double x1, double x2) {
                result[i * result_stride] = properties::mean_molar_mass(x1, x2);
              });
}

void EWMIX_ARRAY_ENTRY(ewmix_array_density)(std::int64_t n, const double* x_ethanol,
                                            std::int64_t x_ethanol_stride, const double* x_water,
                                            std::int64_t x_water_stride, double* result,
                                            std::int64_t result_stride) {
  over_points(n, {{x_ethanol, x_ethanol_stride}, x_water, x_water_stride},
              [&](std::int64_t i, double x1, double x2) {
                result[i * result_stride] = properties::mass_density(x1, x2);
              });
}

void EWMIX_ARRAY_ENTRY(ewmix_array_enthalpy)(std::int64_t n, const double* t, std::int64_t t_stride,
                                             const double* x_ethanol, std::int64_t x_ethanol_stride,
                                             const double* x_water, std::int64_t x_water_stride,
                                             double* result, std::int64_t result_stride) {
  const Input temperature{t, t_stride};
  over_points(n, {{x_ethanol, x_ethanol_stride}, x_water, x_water_stride},
              [&](std::int64_t i, double x1, double x2) {
                result[i * result_stride] = properties::molar_enthalpy(temperature[i], x1, x2);
              });
}

// errno is cleared before each point and read after it: the calculation
// sets ERANGE for a point out of range and leaves it alone otherwise.
std::int64_t EWMIX_ARRAY_ENTRY(ewmix_array_viscosity)(
    std::int64_t n, const double* t, std::int64_t t_stride, const double* x_ethanol,
    std::int64_t x_ethanol_stride, const double* x_water, std::int64_t x_water_stride,
    double* result, std::int64_t result_stride, int* errors, std::int64_t errors_stride) {
  const int caller_errno = errno;
  std::int64_t range_errors = 0;
  const Input temperature{t, t_stride};
  over_points(n, {{x_ethanol, x_ethanol_stride}, x_water, x_water_stride},
              [&](std::int64_t i, double x1, double x2) {
                const double ti = temperature[i];
                errno = 0;
                const double mu = properties::viscosity(ti, x1, x2);
                const int point_errno = errno;
                result[i * result_stride] = mu;
                if (errors != nullptr) errors[i * errors_stride] = point_errno;
                if (point_errno != 0) ++range_errors;
              });
  errno = range_errors != 0 ? ERANGE : caller_errno;
  return range_errors;
}

}  // extern "C"
