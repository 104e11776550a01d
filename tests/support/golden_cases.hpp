// The golden table: inputs and the expected binary64 result of each property
// routine, shared by every platform's test run.
#ifndef EWMIX_TESTS_GOLDEN_CASES_HPP
#define EWMIX_TESTS_GOLDEN_CASES_HPP

#include <cstdint>
#include <ostream>

#include "support/property_calls.hpp"

namespace ewmix::testing {

struct GoldenCase {
  Routine routine;
  double t;
  double x1;
  double x2;
  std::int64_t nc;
  double expected;
};

// Shown by GoogleTest when a case fails.
inline void PrintTo(const GoldenCase& c, std::ostream* os) {
  *os << "T=" << describe(c.t) << " x=(" << describe(c.x1) << ", " << describe(c.x2)
      << ") nc=" << c.nc;
}

inline constexpr GoldenCase golden_cases[] = {
#include "golden_cases.inc"
};

// The component molar masses, as the vector routine returns them: the
// single-precision roundings of 46.069 and 18.015.
inline constexpr double golden_molar_masses[2] = {
#include "golden_molar_masses.inc"
};

}  // namespace ewmix::testing

#endif  // EWMIX_TESTS_GOLDEN_CASES_HPP
