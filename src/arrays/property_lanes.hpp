// The properties of a register's lanes of points: the calculations of
// src/properties/, written over the value type, instantiated for the lanes
// (whose operators are the packed IEEE operations, each lane performing the
// calculation's operations on its own point, in its order), and the
// viscosity with its powers of ten in lanes.
#ifndef EWMIX_ARRAYS_PROPERTY_LANES_HPP
#define EWMIX_ARRAYS_PROPERTY_LANES_HPP

#include "data/component_data.hpp"
#include "math/power_of_ten_lanes.hpp"
#include "properties/density.hpp"
#include "properties/enthalpy.hpp"
#include "properties/molar_mass.hpp"
#include "properties/viscosity.hpp"

namespace ewmix::arrays::lanes {

// The viscosity's constants in every lane, read from memory (L::in_memory).
template <class L>
struct ViscosityLaneConstants {
  typename L::V one, inverse_t0[2], b[2], milli;
};

template <class L>
inline constexpr ViscosityLaneConstants<L> kViscosityLaneConstants = {
    L::constant(1.0),
    {L::constant(data::viscosity_inverse_t0[0]), L::constant(data::viscosity_inverse_t0[1])},
    {L::constant(data::viscosity_b[0]), L::constant(data::viscosity_b[1])},
    L::constant(0.001)};

// The viscosity, with both powers of ten in lanes; `range` gets bit i set
// where lane i's viscosity set errno to ERANGE.
template <class L>
EWMIX_LANES_INLINE typename L::V viscosity(typename L::V t, typename L::V x1, typename L::V x2,
                                           unsigned& range) noexcept {
  using V = typename L::V;
  unsigned range1 = 0;
  unsigned range2 = 0;
  // Both powers side by side (a's lanes first, as two calls in turn).
  const V mu = properties::viscosity_of(
      t, x1, x2, L::in_memory(kViscosityLaneConstants<L>), [&](V a, V b) EWMIX_LANES_BLOCK_LAMBDA {
        return ewmix::lanes::power_of_ten_lanes<L>(a, b, range1, range2);
      });
  range = range1 | range2;
  return mu;
}

}  // namespace ewmix::arrays::lanes

#endif  // EWMIX_ARRAYS_PROPERTY_LANES_HPP
