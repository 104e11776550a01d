// The properties of one point, written over the value type so that the same
// operations run on one double and, lane by lane, on a register of them (a
// vector type whose operators are the packed IEEE operations). The grouping
// of every formula is the exported routines' own (src/properties/), each
// operation rounded on its own; nothing here is fused.
#ifndef EWMIX_ARRAYS_PROPERTY_LANES_HPP
#define EWMIX_ARRAYS_PROPERTY_LANES_HPP

#include "data/component_data.hpp"
#include "math/power_of_ten_lanes.hpp"

namespace ewmix::arrays::lanes {

using namespace ewmix::data;

// sum(x(i) MW(i)) from +0.0.
template <class V>
EWMIX_LANES_INLINE V mean_molar_mass(V x1, V x2) noexcept {
  const V first = +0.0 + x1 * molar_mass[0];
  return first + x2 * molar_mass[1];
}

// The mass-weighted mean of the pure densities, each mass fraction by its
// own division.
template <class V>
EWMIX_LANES_INLINE V mass_density(V x1, V x2) noexcept {
  const V p1 = x1 * molar_mass[0];
  const V p2 = x2 * molar_mass[1];
  const V total = p1 + p2;
  const V w1 = p1 / total;
  const V w2 = p2 / total;
  return w1 * liquid_density[0] + w2 * liquid_density[1];
}

// The ideal mixture's molar enthalpy relative to the reference temperature.
template <class V>
EWMIX_LANES_INLINE V molar_enthalpy(V t, V x1, V x2) noexcept {
  const V t2 = t * t;
  const V t3 = t * t2;
  const V t4 = t2 * t2;
  const V f1 = t - reference_temperature;
  const V f2 = (t2 - reference_temperature_2) * 0.5;
  const V f3 = t3 - reference_temperature_3;
  const V f4 = (t4 - reference_temperature_4) * 0.25;
  auto change = [&](int i) {
    return ((heat_capacity.a[i] * f1 + heat_capacity.b[i] * f2) + (heat_capacity.c[i] * f3) / 3.0) +
           heat_capacity.d[i] * f4;
  };
  const V first = +0.0 + (x1 * 0.001) * change(0);
  return first + (x2 * 0.001) * change(1);
}

// The viscosity's constants in every lane, read from memory (L::in_memory).
template <class L>
struct ViscosityConstants {
  typename L::V one, inverse_t0[2], b[2], milli;
};

template <class L>
inline constexpr ViscosityConstants<L> kViscosityConstants = {
    L::constant(1.0),
    {L::constant(viscosity_inverse_t0[0]), L::constant(viscosity_inverse_t0[1])},
    {L::constant(viscosity_b[0]), L::constant(viscosity_b[1])},
    L::constant(0.001)};

// The viscosity, with both powers of ten in lanes; `range` gets bit i set
// where lane i's viscosity set errno to ERANGE.
template <class L>
EWMIX_LANES_INLINE typename L::V viscosity(typename L::V t, typename L::V x1, typename L::V x2,
                                           unsigned& range) noexcept {
  using V = typename L::V;
  const ViscosityConstants<L>& k = L::in_memory(kViscosityConstants<L>);
  const V r = k.one / t;
  unsigned range1;
  unsigned range2;
  const V mu1 = ewmix::lanes::power_of_ten_lanes<L>((r - k.inverse_t0[0]) * k.b[0], range1);
  const V mu2 = ewmix::lanes::power_of_ten_lanes<L>((r - k.inverse_t0[1]) * k.b[1], range2);
  range = range1 | range2;
  return (mu1 * x1 + mu2 * x2) * k.milli;
}

}  // namespace ewmix::arrays::lanes

#endif  // EWMIX_ARRAYS_PROPERTY_LANES_HPP
