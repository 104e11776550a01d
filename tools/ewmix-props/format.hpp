// Printing binary64 values so that they read back exactly.
#ifndef EWMIX_PROPS_FORMAT_HPP
#define EWMIX_PROPS_FORMAT_HPP

#include <charconv>
#include <cmath>
#include <string>

namespace ewmix_props {

// The shortest decimal that reads back as the same binary64 value, so a
// printed result can be compared with a golden one or pasted back in.
inline std::string shortest(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// The same digits as a JSON value. A value without a point or an exponent
// ("300", "-0") gets ".0", so that a JSON reader takes it as a floating-point
// number and keeps it whole: many read "-0" as the integer 0 and lose the
// sign. JSON has no number for an infinity or a NaN, so those are written as
// strings holding what the text output shows ("inf", "-inf", "nan"), which
// float() in Python and strtod in C read back.
inline std::string json_value(double value) {
  std::string text = shortest(value);
  if (!std::isfinite(value)) return '"' + text + '"';
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

}  // namespace ewmix_props

#endif  // EWMIX_PROPS_FORMAT_HPP
