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
// Over the first `count` entries of the composition: a count of 0 or below
// gives +0.0 and uses neither t nor the fractions; a count above two stops
// at the two components. An entry beyond the count is not used, whatever it
// holds.
inline double molar_enthalpy(std::int64_t count, double t, double x1, double x2) noexcept {
  using data::heat_capacity;
  if (count <= 0) return +0.0;
  const double t2 = t * t;
  const double t3 = t * t2;
  const double t4 = t2 * t2;
  const double f1 = t - data::reference_temperature;
  const double f2 = (t2 - data::reference_temperature_2) * 0.5;
  const double f3 = t3 - data::reference_temperature_3;
  const double f4 = (t4 - data::reference_temperature_4) * 0.25;

  // Enthalpy change of pure component i from Tref to T, J/mol. C*f3 is
  // divided by 3 (a held 1/3 would round differently).
  auto change = [&](int i) {
    return ((heat_capacity.a[i] * f1 + heat_capacity.b[i] * f2) + (heat_capacity.c[i] * f3) / 3.0) +
           heat_capacity.d[i] * f4;
  };
  // The fraction is scaled to kJ first, then multiplied by the change; the
  // sum starts at +0.0, so zero contributions of either sign give +0.0.
  double sum = +0.0 + (x1 * 0.001) * change(0);
  if (count >= 2) sum = sum + (x2 * 0.001) * change(1);
  return sum;
}

// The same for a composition of both components.
inline double molar_enthalpy(double t, double x1, double x2) noexcept {
  return molar_enthalpy(2, t, x1, x2);
}

}  // namespace ewmix::properties

#endif  // EWMIX_PROPERTIES_ENTHALPY_HPP
