/*
 * Turns the texts of three unit options into the flags of a Units, each matched exactly, case
 * included, against two spellings; the first is the library's own unit and leaves its flag false.
 */
#include "units.hpp"

#include <stdexcept>

#include "quoted.hpp"

namespace ewmix_props {
namespace {

// True for `second`, false for `first`; anything else is an error.
bool choose(const std::string& text, const char* option, const char* first, const char* second) {
  if (text == first) return false;
  if (text == second) return true;
  throw std::invalid_argument(std::string(option) + ": " + quoted_text(text) + " is not " + first +
                              " or " + second);
}

}  // namespace

Units parse_units(const std::string& t_unit, const std::string& viscosity_unit,
                  const std::string& enthalpy_unit) {
  Units units;
  // Checked in this order, so with several bad options the exception names only the first.
  units.celsius_input = choose(t_unit, "--T-unit", "K", "C");
  units.viscosity_in_mpa_s = choose(viscosity_unit, "--viscosity-unit", "Pa.s", "mPa.s");
  units.enthalpy_in_j_per_mol = choose(enthalpy_unit, "--enthalpy-unit", "kJ/mol", "J/mol");
  return units;
}

}  // namespace ewmix_props
