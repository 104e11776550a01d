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
#include "rule_points.h"

namespace {

namespace arrays = ewmix::arrays;

static_assert(sizeof(int) == sizeof(std::int32_t), "the errno slots are flagged[]'s");

// Points per chunk: the calculation's inputs and results, and the viscosity's
// exponents and powers, stay in the first-level cache while the input rules
// are tested over the same points.
constexpr std::int32_t kChunk = 256;

// The indices of the points whose slot holds an errno, moved to the front of
// the same array (an index is never beyond its own slot); their number.
std::int32_t flagged_points(std::int32_t count, std::int32_t* slots) noexcept {
  std::int32_t flagged = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    if (slots[i] != 0) slots[flagged++] = i;
  }
  return flagged;
}

arrays::Input chunk_of(const double* p, std::int32_t step, std::int32_t first) noexcept {
  return {p != nullptr ? p + first * step : nullptr, step};
}

// The calculation over `count` points; the number of points whose viscosity
// set errno, their slots in flagged[].
std::int64_t calculate(std::int32_t calculation, std::int32_t count, arrays::Input t,
                       arrays::Input x1, arrays::Input x2, double* out,
                       std::int32_t* flagged) noexcept {
  const arrays::Output result{out, 1};
  switch (calculation) {
    case 0: arrays::mean_molar_mass(count, x1, x2, result); return 0;
    case 1: arrays::mass_density(count, x1, x2, result); return 0;
    case 2: arrays::molar_enthalpy(count, t, x1, x2, result); return 0;
    case 3: return arrays::viscosity(count, t, x1, x2, result, {flagged, 1});
    default: return 0;
  }
}

}  // namespace

// `count` points: T, x(1) and x(2) of point i at t[i * t_step],
// x1[i * x1_step] and x2[i * x2_step] (a step of 0 gives every point the
// same value; x2 null means 1 - x(1), one binary64 subtraction), the result
// to out[i]. The calculation is 0 for the mean molar mass, 1 the density
// (for both, t is not read and may be null), 2 the enthalpy, 3 the
// viscosity. The indices of the points whose viscosity set errno go to
// flagged[] (room for `count`), and their number is returned. Unless
// `check` is null, the input rules are tested over the same points, chunk
// by chunk after each chunk's calculation, and their findings go where
// `check` says.
extern "C" __attribute__((export_name("ewmix_points"), used)) std::int32_t ewmix_points(
    std::int32_t calculation, std::int32_t count, const double* t, std::int32_t t_step,
    const double* x1, std::int32_t x1_step, const double* x2, std::int32_t x2_step, double* out,
    std::int32_t* flagged, const ewmix_js_rule_check* check) noexcept {
  const ewmix_js_inputs inputs{t, x1, x2, t_step, x1_step, x2_step};
  ewmix_js_findings findings{};
  if (check != nullptr) findings = ewmix_js_start_findings(check->broken, count);
  std::int64_t range_errors = 0;
  for (std::int32_t first = 0; first < count; first += kChunk) {
    const std::int32_t n = count - first < kChunk ? count - first : kChunk;
    range_errors +=
        calculate(calculation, n, chunk_of(t, t_step, first), chunk_of(x1, x1_step, first),
                  chunk_of(x2, x2_step, first), out + first, flagged + first);
    if (check != nullptr) ewmix_js_check_rules(&check->rules, &inputs, first, n, &findings);
  }
  if (check != nullptr) {
    for (int r = 0; r < EWMIX_JS_RULE_COUNT; ++r) check->counts[r] = findings.n[r];
    check->counts[EWMIX_JS_RULE_COUNT] = findings.any;
  }
  return range_errors == 0 ? 0 : flagged_points(count, flagged);
}
