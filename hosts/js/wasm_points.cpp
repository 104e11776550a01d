// The array loop of the module (ewmix_points): the array kernels, which
// compute the points two at a time in the lanes of WebAssembly's 128-bit
// SIMD, every point bit for bit the library's calculation called with its
// values (docs/array-lanes.md).
//
// The package's points always have their inputs (T, x(1) and x(2), a
// composition of two entries, one result), so the routine's work before the
// calculation has nothing to decide for them: its range tests of the
// positions always pass, its count always reads both fractions, and
// WebAssembly's floating-point environment is fixed at round-to-nearest with
// subnormals kept, so its guard of the caller's environment is empty. The
// results are the same bits.
#include <cstdint>

#include "arrays/array_kernels.hpp"

namespace {

namespace arrays = ewmix::arrays;

static_assert(sizeof(int) == sizeof(std::int32_t), "the errno slots are flagged[]'s");

// The indices of the points whose slot holds an errno, moved to the front of
// the same array (an index is never beyond its own slot); their number.
std::int32_t flagged_points(std::int32_t count, std::int32_t* slots) noexcept {
  std::int32_t flagged = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    if (slots[i] != 0) slots[flagged++] = i;
  }
  return flagged;
}

}  // namespace

// `count` points: T, x(1) and x(2) of point i at t[i * t_step],
// x1[i * x1_step] and x2[i * x2_step] (a step of 0 gives every point the
// same value; x2 null means 1 - x(1), one binary64 subtraction), the result
// to out[i]. The calculation is 0 for the mean molar mass, 1 the density
// (for both, t is not read and may be null), 2 the enthalpy, 3 the
// viscosity. The indices of the points whose viscosity set errno go to
// flagged[] (room for `count`), and their number is returned.
extern "C" __attribute__((export_name("ewmix_points"), used)) std::int32_t ewmix_points(
    std::int32_t calculation, std::int32_t count, const double* t, std::int32_t t_step,
    const double* x1, std::int32_t x1_step, const double* x2, std::int32_t x2_step, double* out,
    std::int32_t* flagged) noexcept {
  const arrays::Input temperature{t, t_step};
  const arrays::Input ethanol{x1, x1_step};
  const arrays::Input water{x2, x2_step};
  const arrays::Output result{out, 1};
  switch (calculation) {
    case 0: arrays::mean_molar_mass(count, ethanol, water, result); return 0;
    case 1: arrays::mass_density(count, ethanol, water, result); return 0;
    case 2: arrays::molar_enthalpy(count, temperature, ethanol, water, result); return 0;
    case 3:
      if (arrays::viscosity(count, temperature, ethanol, water, result, {flagged, 1}) == 0) {
        return 0;
      }
      return flagged_points(count, flagged);
    default: return 0;
  }
}
