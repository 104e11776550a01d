// Units the tool reads and prints besides the library's own (K in; kJ/mol
// and Pa*s out). Each conversion is one binary64 operation, rounded once, so
// a printed value is the library's result put through exactly that step.
#ifndef EWMIX_PROPS_UNITS_HPP
#define EWMIX_PROPS_UNITS_HPP

#include <string>

namespace ewmix_props {

// T [K] = T [C] + 273.15: one sum with the binary64 nearest 273.15.
constexpr double celsius_offset = 273.15;
// mPa*s = Pa*s * 1000 and J/mol = kJ/mol * 1000: one product each.
constexpr double milli_per_unit = 1000.0;

// What a printed value measures, for its unit.
enum class Quantity { molar_mass, density, enthalpy, viscosity };

struct Units {
  bool celsius_input = false;
  bool viscosity_in_mpa_s = false;
  bool enthalpy_in_j_per_mol = false;

  double kelvin(double t) const { return celsius_input ? t + celsius_offset : t; }
  double viscosity(double pa_s) const { return viscosity_in_mpa_s ? pa_s * milli_per_unit : pa_s; }
  double enthalpy(double kj_per_mol) const {
    return enthalpy_in_j_per_mol ? kj_per_mol * milli_per_unit : kj_per_mol;
  }
  const char* viscosity_unit() const { return viscosity_in_mpa_s ? "mPa*s" : "Pa*s"; }
  const char* enthalpy_unit() const { return enthalpy_in_j_per_mol ? "J/mol" : "kJ/mol"; }

  // A library value of `q` in the chosen unit.
  double convert(Quantity q, double value) const {
    return q == Quantity::enthalpy    ? enthalpy(value)
           : q == Quantity::viscosity ? viscosity(value)
                                      : value;
  }
  // The unit as the text output shows it ("kg/m^3") and as a CSV or JSON
  // key ends in it ("kg_per_m3").
  const char* text(Quantity q) const {
    switch (q) {
      case Quantity::molar_mass: return "kg/kmol";
      case Quantity::density: return "kg/m^3";
      case Quantity::enthalpy: return enthalpy_unit();
      case Quantity::viscosity: return viscosity_unit();
    }
    return "";
  }
  const char* key(Quantity q) const {
    switch (q) {
      case Quantity::molar_mass: return "kg_per_kmol";
      case Quantity::density: return "kg_per_m3";
      case Quantity::enthalpy: return enthalpy_in_j_per_mol ? "J_per_mol" : "kJ_per_mol";
      case Quantity::viscosity: return viscosity_in_mpa_s ? "mPa_s" : "Pa_s";
    }
    return "";
  }
};

// Reads the three unit options (the names --help shows: K or C, Pa.s or
// mPa.s, kJ/mol or J/mol); throws std::invalid_argument naming the option.
Units parse_units(const std::string& t_unit, const std::string& viscosity_unit,
                  const std::string& enthalpy_unit);

}  // namespace ewmix_props

#endif  // EWMIX_PROPS_UNITS_HPP
