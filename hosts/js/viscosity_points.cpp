// The viscosity's loop of an array call from JavaScript (ewmix_points in
// wasm_calls.c): each point is the library's own calculation, the one the
// exported routine hands its places to, called here with plain pointers.
//
// The package's points always have their places (T, x(1) and x(2) at fixed
// positions, one result), so the routine's work before the calculation has
// nothing to decide for them: its range tests of the positions always pass,
// and WebAssembly's floating-point environment is fixed at round-to-nearest
// with subnormals kept, so its guard of the caller's environment is empty.
// What it would still cost is the vectors on the module's stack in linear
// memory and the 64-bit position arithmetic, about a fifth of a point.
// The formulas stay in one place: properties/viscosity.hpp.
//
// errno is cleared before every point, so after it errno says whether that
// point's viscosity set it, as after the routine.
#include <cerrno>
#include <cstdint>

#include "properties/viscosity.hpp"

extern "C" std::int32_t ewmix_viscosity_points(std::int32_t count, const double* t,
                                               std::int32_t t_step, const double* x1,
                                               std::int32_t x1_step, const double* x2,
                                               std::int32_t x2_step, double* out,
                                               std::int32_t* flagged) noexcept {
  std::int32_t errors = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const double first = x1[i * x1_step];
    const double x[2] = {first, x2 != nullptr ? x2[i * x2_step] : 1.0 - first};
    errno = 0;
    ewmix::properties::viscosity(&t[i * t_step], nullptr, x, nullptr, &out[i], nullptr);
    if (errno != 0) flagged[errors++] = i;
  }
  return errors;
}
