// Mass density of the liquid mixture.
#ifndef EWMIX_PROPERTIES_DENSITY_HPP
#define EWMIX_PROPERTIES_DENSITY_HPP

#include "data/component_data.hpp"

namespace ewmix::properties {

// rho = sum(w(i) * RHOL(i)), kg/m^3, with the mass fractions
// w(i) = x(i) MW(i) / sum(x(j) MW(j)): the mass-weighted mean of the pure
// densities (not the volume-additive rule). The mass fractions are formed
// first, each by its own division, and then weighted; folding the division
// into one final quotient would move the last bit for many compositions.
// Depends on the composition only, not on the temperature. An all-zero
// composition gives 0/0 = NaN, unguarded.
inline double mass_density(double x1, double x2) noexcept {
  using data::liquid_density;
  using data::molar_mass;
  const double p1 = x1 * molar_mass[0];
  const double p2 = x2 * molar_mass[1];
  const double total = p1 + p2;
  const double w1 = p1 / total;
  const double w2 = p2 / total;
  return w1 * liquid_density[0] + w2 * liquid_density[1];
}

// The same for a composition of one entry (a count of 1): its one mass
// fraction is p1 / p1, so the result is RHOL(1) for every finite nonzero
// x(1), and NaN for 0, an infinity or a NaN.
inline double mass_density(double x1) noexcept {
  const double p1 = x1 * data::molar_mass[0];
  const double w1 = p1 / p1;
  return w1 * data::liquid_density[0];
}

}  // namespace ewmix::properties

#endif  // EWMIX_PROPERTIES_DENSITY_HPP
