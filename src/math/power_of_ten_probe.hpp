// Test-only view into power_of_ten, present only when power_of_ten.cpp is
// compiled with EWMIX_POWER_OF_TEN_PROBE (the tests' own copy; never the
// shipped library).
#ifndef EWMIX_MATH_POWER_OF_TEN_PROBE_HPP
#define EWMIX_MATH_POWER_OF_TEN_PROBE_HPP

#include <cstdint>

namespace ewmix::pow10_probe {

// 1 when this build is the fused variant, 0 for the baseline.
int fused_variant() noexcept;
// Calls of the calling thread that left the fast path for the accurate one.
std::uint64_t accurate_calls() noexcept;
// Accurate-path results of the calling thread whose distance to the nearest
// rounding boundary was below 2^-122 relative, i.e. not settled with room to
// spare by the accurate path's error bound (2^-140): must stay 0.
std::uint64_t accurate_close_calls() noexcept;
// 10^x through the accurate path alone, for finite x with
// kUnderflowLimit <= x <= kOverflowLimit and |x| >= 2^-56, other than the
// integers 1..23 (those are exact or ties and taken before either path).
double accurate_only(double x) noexcept;
// The fast path's unrounded approximation hi + lo of 10^x / 2^m, for
// |x| in [2^-56, 307.5); returns m.
int fast_approximation(double x, double* hi, double* lo) noexcept;

// The main range's rounding test on a fast-path result hi + lo (hi a
// multiple of 2^-52 in [0.9986, 1.9973], |lo| < 2^-18.8): true when it lets
// RN(hi + lo) through as the result, false when it sends the input on to the
// accurate path. The fused variant's test on lo's place, or the baseline's
// two-sided test, as the build has it.
bool fast_rounding_test(double hi, double lo) noexcept;

// The accurate path's unrounded triple-double h + m + l of 10^x / 2^m, for
// the same exponents as accurate_only; returns m.
int accurate_approximation(double x, double* h, double* m, double* l) noexcept;

}  // namespace ewmix::pow10_probe

#endif  // EWMIX_MATH_POWER_OF_TEN_PROBE_HPP
