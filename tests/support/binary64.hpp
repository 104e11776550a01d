// Bit-level views of binary64 values for tests: the one place that says
// what "the same result" means (the same bits, any NaN matching any NaN)
// and how a value is shown when it differs.
#ifndef EWMIX_TESTS_SUPPORT_BINARY64_HPP
#define EWMIX_TESTS_SUPPORT_BINARY64_HPP

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace ewmix::testing {

inline std::uint64_t bits_of(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

inline double from_bits(std::uint64_t b) {
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

// Bit-for-bit equality; any NaN matches any NaN (payloads and signs of NaNs
// are not part of any result).
inline bool same_result(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return bits_of(a) == bits_of(b);
}

inline std::string hex(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%a", v);
  return buf;
}

// The exact value and its shortest-round-trip decimal, for messages.
inline std::string describe(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%a (%.17g)", v, v);
  return text;
}

}  // namespace ewmix::testing

#endif  // EWMIX_TESTS_SUPPORT_BINARY64_HPP
