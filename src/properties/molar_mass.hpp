// Molar masses: the component vector and the mean molar mass of a mixture.
#ifndef EWMIX_PROPERTIES_MOLAR_MASS_HPP
#define EWMIX_PROPERTIES_MOLAR_MASS_HPP

#include <cstdint>

#include "data/component_data.hpp"

namespace ewmix::properties {

// Copies MW(1) .. MW(n) unchanged into result[0 .. n-1]; n <= 0 writes
// nothing and n above the two known components stops at two. Written out for
// the two components rather than as a loop: the compiler then forms the
// place once and stores through it, as the plainest caller's copy would,
// where the loop's form had it index both stores from the position.
inline void component_molar_masses(double* result, const std::int64_t* count,
                                   void* /*spare*/) noexcept {
  static_assert(data::component_count == 2, "one store per component");
  const std::int64_t n = *count;
  if (n <= 0) return;
  result[0] = data::molar_mass[0];
  if (n >= 2) result[1] = data::molar_mass[1];
}

// Mean molar mass sum(x(i) * MW(i)), kg/kmol. The sum starts at +0.0, so an
// all-zero composition (even -0.0, -0.0) gives +0.0; the fractions are used
// as they are, not normalised.
inline void mean_molar_mass(const double* x, const std::int64_t* count, double* result,
                            void* /*spare*/) noexcept {
  const std::int64_t n = *count;
  double sum = +0.0;
  if (n >= 1) sum = sum + x[0] * data::molar_mass[0];
  if (n >= 2) sum = sum + x[1] * data::molar_mass[1];
  *result = sum;
}

}  // namespace ewmix::properties

#endif  // EWMIX_PROPERTIES_MOLAR_MASS_HPP
