// 10^e in binary64, correctly rounded.
#ifndef EWMIX_MATH_POWER_OF_TEN_HPP
#define EWMIX_MATH_POWER_OF_TEN_HPP

#include "math/hardware_fma.hpp"

namespace ewmix {

// 10^x rounded to nearest, ties to even, for every binary64 x (subnormal
// results included). 10^n is exact for integer 0 <= n <= 22. A finite x whose
// power overflows gives +inf and one whose power rounds to zero gives +0, both
// with errno set to ERANGE; otherwise errno is left alone. +inf gives +inf,
// -inf gives +0, NaN gives NaN. Floating-point status flags are raised as the
// arithmetic raises them and are never cleared. Reentrant: no state at all.
double power_of_ten(double x) noexcept;

// power_of_ten(a) and power_of_ten(b): the same two results and the same
// errno as the two calls in that order. Built for x86-64 with the fused
// multiply-add (GCC and Clang), or for WebAssembly with its 128-bit SIMD
// (-msimd128, the baseline variant), both are computed at once in the two
// lanes of a register whenever both exponents are ordinary (the fast range,
// no integer 1..23); elsewhere it is the two calls, inline. Which of the two a caller
// sees depends on its own compile flags, so the caller and power_of_ten.cpp
// are built alike (as each copy of the library is). Returned by value: two
// doubles come back in two registers.
struct PowerPair {
  double a;  // 10^a
  double b;  // 10^b
};

#if (EWMIX_HARDWARE_FMA && defined(__x86_64__) && defined(__GNUC__)) || \
    (!EWMIX_HARDWARE_FMA && defined(__wasm_simd128__))
#define EWMIX_POWER_OF_TEN_PAIR 1
PowerPair power_of_ten_pair(double a, double b) noexcept;
#else
#define EWMIX_POWER_OF_TEN_PAIR 0
inline PowerPair power_of_ten_pair(double a, double b) noexcept {
  const double power_a = power_of_ten(a);
  return {power_a, power_of_ten(b)};
}
#endif

}  // namespace ewmix

#endif  // EWMIX_MATH_POWER_OF_TEN_HPP
