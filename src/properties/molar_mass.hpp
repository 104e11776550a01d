// Molar masses: of each component, and the mean molar mass of a mixture.
#ifndef EWMIX_PROPERTIES_MOLAR_MASS_HPP
#define EWMIX_PROPERTIES_MOLAR_MASS_HPP

#include "data/component_data.hpp"

namespace ewmix::properties {

// MW of component 0 (ethanol) or 1 (water), kg/kmol, bit for bit as the
// data set holds it: no arithmetic touches the vector of molar masses.
constexpr double component_molar_mass(int component) noexcept {
  return data::molar_mass[component];
}

// Mean molar mass sum(x(i) * MW(i)), kg/kmol. The sum starts at +0.0, so an
// all-zero composition (even -0.0, -0.0) gives +0.0; the fractions are used
// as they are, not normalised.
inline double mean_molar_mass(double x1, double x2) noexcept {
  return (+0.0 + x1 * data::molar_mass[0]) + x2 * data::molar_mass[1];
}

// The same for a composition of one entry (a count of 1): x(2) is no part
// of it and is never read.
inline double mean_molar_mass(double x1) noexcept { return +0.0 + x1 * data::molar_mass[0]; }

}  // namespace ewmix::properties

#endif  // EWMIX_PROPERTIES_MOLAR_MASS_HPP
