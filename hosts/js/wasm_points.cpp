// The array loop of the module (ewmix_points): every point is the library's
// calculation called with its values, the function each routine hands the
// values at its places to.
//
// The package's points always have their inputs (T, x(1) and x(2), a
// composition of two entries, one result), so the routine's work before the
// calculation has nothing to decide for them: its range tests of the
// positions always pass, its count always reads both fractions, and
// WebAssembly's floating-point environment is fixed at round-to-nearest with
// subnormals kept, so its guard of the caller's environment is empty. What
// the routine would still cost is the vectors on the module's stack in
// linear memory and the 64-bit position arithmetic, about a fifth of a
// point. The results are the same bits.
//
// errno is cleared before every point, so after it errno says whether that
// point's viscosity set it, as after the routine.
#include <cerrno>
#include <cstdint>

#include "properties/density.hpp"
#include "properties/enthalpy.hpp"
#include "properties/molar_mass.hpp"
#include "properties/viscosity.hpp"

namespace {

namespace properties = ewmix::properties;

// `count` points: T, x(1) and x(2) of point i at t[i * t_step],
// x1[i * x1_step] and x2[i * x2_step] (a step of 0 gives every point the
// same value; x2 null means 1 - x(1), one binary64 subtraction), the result
// to out[i]; the indices of the points after which errno was set go to
// flagged[], and their number is returned. T is read only where the
// calculation takes it (kTakesT).
template <bool kTakesT, class Calculation>
std::int32_t points_of(Calculation calculation, std::int32_t count, const double* t,
                       std::int32_t t_step, const double* x1, std::int32_t x1_step,
                       const double* x2, std::int32_t x2_step, double* out,
                       std::int32_t* flagged) noexcept {
  std::int32_t errors = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const double first = x1[i * x1_step];
    const double second = x2 != nullptr ? x2[i * x2_step] : 1.0 - first;
    errno = 0;
    if constexpr (kTakesT) {
      out[i] = calculation(t[i * t_step], first, second);
    } else {
      out[i] = calculation(first, second);
    }
    if (errno != 0) flagged[errors++] = i;
  }
  return errors;
}

}  // namespace

// The calculation is 0 for the mean molar mass, 1 the density (for both, t
// is not read and may be null), 2 the enthalpy, 3 the viscosity; flagged[]
// has room for `count`. Each case is its own loop, with its calculation
// inlined.
extern "C" __attribute__((export_name("ewmix_points"), used)) std::int32_t ewmix_points(
    std::int32_t calculation, std::int32_t count, const double* t, std::int32_t t_step,
    const double* x1, std::int32_t x1_step, const double* x2, std::int32_t x2_step, double* out,
    std::int32_t* flagged) noexcept {
  switch (calculation) {
    case 0:
      return points_of<false>([](double a, double b) { return properties::mean_molar_mass(a, b); },
                              count, t, t_step, x1, x1_step, x2, x2_step, out, flagged);
    case 1:
      return points_of<false>([](double a, double b) { return properties::mass_density(a, b); },
                              count, t, t_step, x1, x1_step, x2, x2_step, out, flagged);
    case 2:
      return points_of<true>(
          [](double t, double a, double b) { return properties::molar_enthalpy(t, a, b); }, count,
          t, t_step, x1, x1_step, x2, x2_step, out, flagged);
    case 3:
      return points_of<true>(
          [](double t, double a, double b) { return properties::viscosity(t, a, b); }, count, t,
          t_step, x1, x1_step, x2, x2_step, out, flagged);
    default: return 0;
  }
}
