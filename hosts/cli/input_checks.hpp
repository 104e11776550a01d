// Input the correlations give no meaning to. The library computes whatever
// it is given, so the tool prints the values regardless, with a warning on
// stderr the first time each kind of doubtful input appears in a run.
#ifndef EWMIX_PROPS_INPUT_CHECKS_HPP
#define EWMIX_PROPS_INPUT_CHECKS_HPP

#include <string>

#include "composition.hpp"
#include "input_rules.hpp"

namespace ewmix_props {

class InputChecks {
 public:
  void temperature(double t_kelvin);
  // `basis` is "mole" or "mass", as given on the command line.
  void fractions(Fractions given, const char* basis);

 private:
  enum Kind { not_above_zero, outside_checked_range, fraction_outside_unit, sum_not_one, kinds };
  void warn(Kind kind, const std::string& message);
  bool warned_[kinds] = {};
};

}  // namespace ewmix_props

#endif  // EWMIX_PROPS_INPUT_CHECKS_HPP
