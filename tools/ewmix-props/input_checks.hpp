// Input the correlations give no meaning to. The library computes whatever
// it is given, so the tool prints the values regardless, with a warning on
// stderr the first time each kind of doubtful input appears in a run.
#ifndef EWMIX_PROPS_INPUT_CHECKS_HPP
#define EWMIX_PROPS_INPUT_CHECKS_HPP

#include <string>

#include "composition.hpp"

namespace ewmix_props {

// The temperatures at which docs/accuracy.md compares the correlations with
// reference data: 10 to 80 C for water, 20 to 60 C for ethanol and the
// mixtures. Outside these the error is unknown. 10 + 273.15 and 80 + 273.15
// round to these same binary64 values, so a bound given in Celsius is inside.
constexpr double checked_t_low = 283.15;   // K, 10 C
constexpr double checked_t_high = 353.15;  // K, 80 C

// Reading each fraction as binary64 costs at most half an ulp of it (2^-54
// below 1) and their sum half an ulp of 1 (2^-53 when just below 1), so two
// decimals whose exact sum is 1 give a sum within 2^-52 of 1. Four times
// that leaves room and still flags a sum that is off by 1e-15.
constexpr double fraction_sum_tolerance = 0x1p-50;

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
