#include "input_checks.hpp"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "format.hpp"

namespace ewmix_props {
namespace {

// A warning's text with each {name} replaced by its value; a name without a
// value is left as it stands.
std::string filled(const char* text,
                   std::initializer_list<std::pair<const char*, std::string>> values) {
  std::string out = text;
  for (const auto& [name, value] : values) {
    const std::string placeholder = std::string("{") + name + "}";
    for (auto at = out.find(placeholder); at != std::string::npos;
         at = out.find(placeholder, at + value.size())) {
      out.replace(at, placeholder.size(), value);
    }
  }
  return out;
}

}  // namespace

void InputChecks::warn(Kind kind, const std::string& message) {
  if (warned_[kind]) return;
  warned_[kind] = true;
  static_cast<void>(std::fprintf(stderr, "ewmix-props: warning: %s\n", message.c_str()));
}

void InputChecks::temperature(double t_kelvin) {
  // Each kind is reported once: the message is built only the first time.
  // A NaN is outside the checked range (the tool reads no NaN, but the rule
  // is the one every host of the library applies).
  if (t_kelvin <= t_not_above) {
    if (warned_[not_above_zero]) return;
    warn(not_above_zero, filled(warning_t_at_or_below_zero, {{"T", shortest(t_kelvin)}}));
  } else if (!(t_kelvin >= checked_t_low && t_kelvin <= checked_t_high)) {
    if (warned_[outside_checked_range]) return;
    warn(outside_checked_range,
         filled(warning_t_outside_checked, {{"T", shortest(t_kelvin)},
                                            {"low", shortest(checked_t_low)},
                                            {"high", shortest(checked_t_high)}}));
  }
}

void InputChecks::fractions(Fractions given, const char* basis) {
  const struct {
    const char* name;
    double value;
  } entries[] = {{"ethanol", given.ethanol}, {"water", given.water}};
  for (const auto& e : entries) {
    if (!(e.value >= fraction_low && e.value <= fraction_high) && !warned_[fraction_outside_unit]) {
      warn(fraction_outside_unit,
           filled(warning_fraction_outside_unit,
                  {{"component", e.name}, {"basis", basis}, {"value", shortest(e.value)}}));
    }
  }
  const double sum = given.ethanol + given.water;
  if (!(std::fabs(sum - 1.0) <= fraction_sum_tolerance) && !warned_[sum_not_one]) {
    warn(sum_not_one, filled(warning_fractions_sum_not_one, {{"basis", basis},
                                                             {"x1", shortest(given.ethanol)},
                                                             {"x2", shortest(given.water)},
                                                             {"sum", shortest(sum)}}));
  }
}

}  // namespace ewmix_props
