// Mass density of the liquid mixture.
#ifndef EWMIX_PROPERTIES_DENSITY_HPP
#define EWMIX_PROPERTIES_DENSITY_HPP

#include <cstdint>

#include "data/component_data.hpp"

namespace ewmix::properties {

// rho = sum(w(i) * RHOL(i)), kg/m^3, with the mass fractions
// w(i) = x(i) MW(i) / sum(x(j) MW(j)): the mass-weighted mean of the pure
// densities (not the volume-additive rule). The mass fractions are formed
// first, each by its own division, and then weighted; folding the division
// into one final quotient would move the last bit for many compositions.
// Depends on the composition only, not on the temperature. An all-zero
// composition gives 0/0 = NaN, unguarded.
//
// For a composition of both components. Written over the value type: one
// double, or the lanes of a register whose operators are the packed IEEE
// operations (the array kernels), where each lane performs these
// operations on its own point. The constants are the data set's, or the
// same values wherever a caller keeps them for its own addressing.
template <class V>
inline V mass_density(
    V x1, V x2, const double (&molar_mass)[data::component_count] = data::molar_mass,
    const double (&liquid_density)[data::component_count] = data::liquid_density) noexcept {
  const V p1 = x1 * molar_mass[0];
  const V p2 = x2 * molar_mass[1];
  const V total = p1 + p2;
  const V w1 = p1 / total;
  const V w2 = p2 / total;
  return w1 * liquid_density[0] + w2 * liquid_density[1];
}

// Over the first `count` entries of the composition: a count of 0 or below
// gives +0.0; one of 1 has the single mass fraction p1 / p1, so RHOL(1) for
// every finite nonzero x1 (NaN for 0, an infinity or a NaN); a count above
// two stops at the two components. An entry beyond the count is not used,
// whatever it holds.
inline double mass_density(std::int64_t count, double x1, double x2) noexcept {
  using data::liquid_density;
  using data::molar_mass;
  if (count <= 0) return +0.0;
  if (count == 1) {
    const double p1 = x1 * molar_mass[0];
    const double w1 = p1 / p1;
    return w1 * liquid_density[0];
  }
  return mass_density(x1, x2);
}

}  // namespace ewmix::properties

#endif  // EWMIX_PROPERTIES_DENSITY_HPP
