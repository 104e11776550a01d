// Printing binary64 values so that they read back exactly.
#ifndef EWMIX_PROPS_FORMAT_HPP
#define EWMIX_PROPS_FORMAT_HPP

#include <charconv>
#include <cmath>
#include <string>

namespace ewmix_props {

// Enough room for any value format_shortest or format_json writes: the
// longest shortest decimal of a binary64 has 24 characters
// ("-2.2250738585072014e-308"), JSON adds two.
constexpr std::size_t max_value_text = 32;
constexpr std::size_t max_digits_text = 28;

// The shortest decimal that reads back as the same binary64 value, so a
// printed result can be compared with a golden one or pasted back in.
// Writes into [first, first + max_value_text) and returns the end. The text
// is std::to_chars' (fixed or scientific, whichever is shorter, fixed on a
// tie); its digits come from fmt's Dragonbox, which finds the same shortest
// digits about twice as fast. Every NaN is "nan": its sign is not shown.
char* format_shortest(char* first, double value);

// The same digits as a JSON value. A value without a point or an exponent
// ("300", "-0") gets ".0", so that a JSON reader takes it as a floating-point
// number and keeps it whole: many read "-0" as the integer 0 and lose the
// sign; a value with an exponent ("1e-05") is a JSON number as it stands.
// JSON has no number for an infinity or a NaN, so those are written as
// strings holding what the text output shows ("inf", "-inf", "nan"), which
// float() in Python and strtod in C read back.
inline char* format_json(char* first, double value) {
  if (!std::isfinite(value)) {
    *first = '"';
    char* end = format_shortest(first + 1, value);
    *end = '"';
    return end + 1;
  }
  char* end = format_shortest(first, value);
  for (const char* p = first; p != end; ++p) {
    if (*p == '.' || *p == 'e') return end;
  }
  end[0] = '.';
  end[1] = '0';
  return end + 2;
}

inline std::string shortest(double value) {
  char text[max_value_text];
  return std::string(text, format_shortest(text, value));
}

}  // namespace ewmix_props

#endif  // EWMIX_PROPS_FORMAT_HPP
