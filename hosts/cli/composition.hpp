// Compositions given as mass fractions, turned into the mole fractions the
// library takes.
#ifndef EWMIX_PROPS_COMPOSITION_HPP
#define EWMIX_PROPS_COMPOSITION_HPP

namespace ewmix_props {

struct Fractions {
  double ethanol;
  double water;
};

// x_i = n_i / (n_1 + n_2) with n_i = w_i / MW_i, the moles per unit mass, in
// binary64, each operation rounded on its own. The molar masses are the
// library's own (from SU55IF_PULMOLWTS), so a composition converted here and
// back by the library's weighting agrees with it. Nothing is checked: zero
// fractions give 0/0 = NaN, as the library would.
inline Fractions mole_from_mass(Fractions w, const double molar_mass[2]) {
  const double n1 = w.ethanol / molar_mass[0];
  const double n2 = w.water / molar_mass[1];
  const double total = n1 + n2;
  return {n1 / total, n2 / total};
}

}  // namespace ewmix_props

#endif  // EWMIX_PROPS_COMPOSITION_HPP
