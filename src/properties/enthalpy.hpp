// Molar enthalpy of the liquid mixture relative to the reference temperature.
#ifndef EWMIX_PROPERTIES_ENTHALPY_HPP
#define EWMIX_PROPERTIES_ENTHALPY_HPP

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
struct TemperatureFactors {
  double f1, f2, f3, f4;
};

// Formed once per temperature and shared by the components.
inline TemperatureFactors temperature_factors(double t) noexcept {
  const double t2 = t * t;
  const double t3 = t * t2;
  const double t4 = t2 * t2;
  return {t - data::reference_temperature, (t2 - data::reference_temperature_2) * 0.5,
          t3 - data::reference_temperature_3, (t4 - data::reference_temperature_4) * 0.25};
}

// Enthalpy change of pure component i from Tref to T, J/mol. C*f3 is
// divided by 3 (a held 1/3 would round differently).
inline double enthalpy_change(int i, const TemperatureFactors& f) noexcept {
  using data::heat_capacity;
  return ((heat_capacity.a[i] * f.f1 + heat_capacity.b[i] * f.f2) +
          (heat_capacity.c[i] * f.f3) / 3.0) +
         heat_capacity.d[i] * f.f4;
}

// The fraction is scaled to kJ first, then multiplied by the change; the sum
// starts at +0.0, so zero contributions of either sign give +0.0.
inline double molar_enthalpy(double t, double x1, double x2) noexcept {
  const TemperatureFactors f = temperature_factors(t);
  return (+0.0 + (x1 * 0.001) * enthalpy_change(0, f)) + (x2 * 0.001) * enthalpy_change(1, f);
}

// The same for a composition of one entry (a count of 1): x(2) is no part
// of it and is never read.
inline double molar_enthalpy(double t, double x1) noexcept {
  return +0.0 + (x1 * 0.001) * enthalpy_change(0, temperature_factors(t));
}

}  // namespace ewmix::properties

#endif  // EWMIX_PROPERTIES_ENTHALPY_HPP
