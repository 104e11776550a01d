#include "input_checks.hpp"

#include <cmath>
#include <cstdio>

#include "format.hpp"

namespace ewmix_props {

void InputChecks::warn(Kind kind, const std::string& message) {
  if (warned_[kind]) return;
  warned_[kind] = true;
  static_cast<void>(std::fprintf(stderr, "ewmix-props: warning: %s\n", message.c_str()));
}

void InputChecks::temperature(double t_kelvin) {
  // Each kind is reported once: the message is built only the first time.
  if (t_kelvin <= t_not_above) {
    if (warned_[not_above_zero]) return;
    warn(not_above_zero,
         "T = " + shortest(t_kelvin) +
             " K is at or below absolute zero, where the correlations mean nothing");
  } else if (t_kelvin < checked_t_low || t_kelvin > checked_t_high) {
    if (warned_[outside_checked_range]) return;
    warn(outside_checked_range,
         "T = " + shortest(t_kelvin) + " K is outside " + shortest(checked_t_low) + " to " +
             shortest(checked_t_high) +
             " K (10 to 80 C), the range in which the correlations have been compared "
             "with reference data");
  }
}

void InputChecks::fractions(Fractions given, const char* basis) {
  const struct {
    const char* name;
    double value;
  } entries[] = {{"ethanol", given.ethanol}, {"water", given.water}};
  for (const auto& e : entries) {
    if (!(e.value >= fraction_low && e.value <= fraction_high) && !warned_[fraction_outside_unit]) {
      warn(fraction_outside_unit, std::string("the ") + e.name + " " + basis + " fraction " +
                                      shortest(e.value) + " is outside [0, 1]");
    }
  }
  const double sum = given.ethanol + given.water;
  if (!(std::fabs(sum - 1.0) <= fraction_sum_tolerance) && !warned_[sum_not_one]) {
    warn(sum_not_one, std::string("the ") + basis + " fractions " + shortest(given.ethanol) +
                          " and " + shortest(given.water) + " sum to " + shortest(sum) + ", not 1");
  }
}

}  // namespace ewmix_props
