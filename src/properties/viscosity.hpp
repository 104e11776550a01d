// Dynamic viscosity of the liquid mixture.
#ifndef EWMIX_PROPERTIES_VISCOSITY_HPP
#define EWMIX_PROPERTIES_VISCOSITY_HPP

#include "data/component_data.hpp"
#include "math/power_of_ten.hpp"

namespace ewmix::properties {

// Each pure liquid follows log10(mu_i / cP) = B_i (1/T - 1/T0_i), so mu_i is
// exactly 1 cP at T0_i and falls as T rises. The mixture takes the
// mole-fraction weighted mean of the pure values, and 0.001 turns cP into
// Pa*s (a product with the binary64 0.001, not a division by 1000).
// The exponent is (1/T - 1/T0) * B, the difference first: with 1/T0 held as
// the binary64 quotient of T0, the difference is exactly zero at T = T0.
// Always two components: there is no count. 10^e is the library's own,
// correctly rounded (math/power_of_ten.hpp), so the result is the same bits
// on every platform; it sets errno to ERANGE when a pure viscosity overflows
// or rounds to zero, and leaves it alone otherwise. The two powers are
// independent and taken together (two lanes at once where the build has
// x86-64's fused multiply-add, and in WebAssembly with its SIMD).
//
// Written once over the value type, the constants and the powers: for one
// point with the compile-time doubles and power_of_ten_pair, and in the
// array kernels for the lanes of a register (whose operators are the packed
// IEEE operations, so that each lane performs these operations on its own
// point) with the constants in every lane and the lanes' 10^x. K has the
// members one, inverse_t0[2], b[2] and milli; powers(a, b) returns 10^a and
// 10^b as members a and b.
template <class V, class K, class Powers>
inline V viscosity_of(V t, V x1, V x2, const K& k, Powers powers) noexcept {
  const V r = k.one / t;
  const auto mu = powers((r - k.inverse_t0[0]) * k.b[0], (r - k.inverse_t0[1]) * k.b[1]);
  return (mu.a * x1 + mu.b * x2) * k.milli;
}

// The viscosity's constants as compile-time doubles.
// (cppcheck does not see the members used through the template's k.)
struct ViscosityConstants {
  // cppcheck-suppress unusedStructMember
  static constexpr double one = 1.0;
  // cppcheck-suppress unusedStructMember
  static constexpr const double* inverse_t0 = data::viscosity_inverse_t0;
  // cppcheck-suppress unusedStructMember
  static constexpr const double* b = data::viscosity_b;
  // cppcheck-suppress unusedStructMember
  static constexpr double milli = 0.001;
};

// One point's two powers, at once where the build has the pair.
struct PointPowers {
  PowerPair operator()(double a, double b) const noexcept { return power_of_ten_pair(a, b); }
};

inline double viscosity(double t, double x1, double x2) noexcept {
  return viscosity_of(t, x1, x2, ViscosityConstants{}, PointPowers{});
}

}  // namespace ewmix::properties

#endif  // EWMIX_PROPERTIES_VISCOSITY_HPP
