// Molar enthalpy of the liquid mixture relative to the reference temperature.
#ifndef EWMIX_PROPERTIES_ENTHALPY_HPP
#define EWMIX_PROPERTIES_ENTHALPY_HPP

#include <cstdint>

#include "data/component_data.hpp"

namespace ewmix::properties {

// H = sum(x(i) * 0.001 * integral from Tref to T of Cp_i(t) dt), kJ/mol, an
// ideal mixture: no enthalpy of mixing. With Cp = A + B t + C t^2 + D t^3 the
// integral is A f1 + B f2 + C f3 / 3 + D f4 with
//   f1 = T - Tref, f2 = (T^2 - Tref^2)/2, f3 = T^3 - Tref^3, f4 = (T^4 - Tref^4)/4.
// The powers of T are formed as the reference powers were (T*T, T*T^2,
// T^2*T^2), so at T = Tref every factor, and the enthalpy, is exactly zero.
// The grouping below fixes every rounding; an infinite T gives NaN
// (infinity minus infinity between terms of opposite sign).
//
// The factors and the pure components' changes are written over the value
// type: one double, or the lanes of a register whose operators are the
// packed IEEE operations (the array kernels), where each lane performs these
// operations on its own point.
template <class V>
struct EnthalpyFactors {
  V f1, f2, f3, f4;
};

template <class V>
inline EnthalpyFactors<V> enthalpy_factors(V t) noexcept {
  const V t2 = t * t;
  const V t3 = t * t2;
  const V t4 = t2 * t2;
  return {t - data::reference_temperature, (t2 - data::reference_temperature_2) * 0.5,
          t3 - data::reference_temperature_3, (t4 - data::reference_temperature_4) * 0.25};
}

// Enthalpy change of pure component i from Tref to T, J/mol. C*f3 is
// divided by 3 (a held 1/3 would round differently).
template <class V>
inline V enthalpy_change(const EnthalpyFactors<V>& f, int i) noexcept {
  using data::heat_capacity;
  return ((heat_capacity.a[i] * f.f1 + heat_capacity.b[i] * f.f2) +
          (heat_capacity.c[i] * f.f3) / 3.0) +
         heat_capacity.d[i] * f.f4;
}

// For a composition of both components. The fraction is scaled to kJ first,
// then multiplied by the change; the sum starts at +0.0, so zero
// contributions of either sign give +0.0.
template <class V>
inline V molar_enthalpy(V t, V x1, V x2) noexcept {
  const EnthalpyFactors<V> f = enthalpy_factors(t);
  const V first = +0.0 + (x1 * 0.001) * enthalpy_change(f, 0);
  return first + (x2 * 0.001) * enthalpy_change(f, 1);
}

// Over the first `count` entries of the composition: a count of 0 or below
// gives +0.0 and uses neither t nor the fractions; a count above two stops
// at the two components. An entry beyond the count is not used, whatever it
// holds.
inline double molar_enthalpy(std::int64_t count, double t, double x1, double x2) noexcept {
  if (count <= 0) return +0.0;
  const EnthalpyFactors<double> f = enthalpy_factors(t);
  double sum = +0.0 + (x1 * 0.001) * enthalpy_change(f, 0);
  if (count >= 2) sum = sum + (x2 * 0.001) * enthalpy_change(f, 1);
  return sum;
}

}  // namespace ewmix::properties

#endif  // EWMIX_PROPERTIES_ENTHALPY_HPP
