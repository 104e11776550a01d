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
inline double viscosity(double t, double x1, double x2) noexcept {
  using data::viscosity_b;
  using data::viscosity_inverse_t0;
  const double r = 1.0 / t;
  const PowerPair mu = power_of_ten_pair((r - viscosity_inverse_t0[0]) * viscosity_b[0],
                                         (r - viscosity_inverse_t0[1]) * viscosity_b[1]);
  return (mu.a * x1 + mu.b * x2) * 0.001;
}

}  // namespace ewmix::properties

#endif  // EWMIX_PROPERTIES_VISCOSITY_HPP
