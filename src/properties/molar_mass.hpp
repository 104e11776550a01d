// Molar masses: of each component, and the mean molar mass of a mixture.
#ifndef EWMIX_PROPERTIES_MOLAR_MASS_HPP
#define EWMIX_PROPERTIES_MOLAR_MASS_HPP

#include <cstdint>

#include "data/component_data.hpp"

namespace ewmix::properties {

// MW of component 0 (ethanol) or 1 (water), kg/kmol, bit for bit as the
// data set holds it: no arithmetic touches the vector of molar masses.
constexpr double component_molar_mass(int component) noexcept {
  return data::molar_mass[component];
}

// Mean molar mass of a composition of both components, x1 MW(1) + x2 MW(2)
// from +0.0, kg/kmol. Written over the value type: one double, or the lanes
// of a register whose operators are the packed IEEE operations (the array
// kernels), where each lane performs these operations on its own point.
template <class V>
inline V mean_molar_mass(V x1, V x2) noexcept {
  const V first = +0.0 + x1 * data::molar_mass[0];
  return first + x2 * data::molar_mass[1];
}

// Mean molar mass sum(x(i) * MW(i)), kg/kmol, over the first `count`
// entries of the composition (x1 alone for a count of 1, none for 0 or
// below; a count above two stops at the two components). An entry beyond
// the count is not used, whatever it holds. The sum starts at +0.0, so an
// all-zero composition (even -0.0, -0.0) gives +0.0; the fractions are used
// as they are, not normalised.
// For a count of two or more this is the two components' form above,
// operation for operation (the array tests compare them point by point).
inline double mean_molar_mass(std::int64_t count, double x1, double x2) noexcept {
  double sum = +0.0;
  if (count >= 1) sum = sum + x1 * data::molar_mass[0];
  if (count >= 2) sum = sum + x2 * data::molar_mass[1];
  return sum;
}

}  // namespace ewmix::properties

#endif  // EWMIX_PROPERTIES_MOLAR_MASS_HPP
