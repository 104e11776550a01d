// The viscosity across the whole temperature axis, including where a pure
// viscosity 10^e leaves the binary64 range, and what it leaves in errno: the
// errno of the library's C runtime, which a host on that runtime reads. On
// Windows that is the universal C runtime's; a MinGW test program runs on
// msvcrt.dll, whose errno the library never touches, and checks that too.
#include <cerrno>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "support/case_names.hpp"
#include "support/library_errno.hpp"
#include "support/property_calls.hpp"

namespace ewmix::testing {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

enum class Kind { positive_finite, plus_infinity, minus_infinity, not_a_number, plus_zero };
constexpr int untouched = -1;

struct Case {
  const char* what;
  double t, x1, x2;
  Kind result;
  int error;  // ERANGE, or untouched
};

const Case cases[] = {
    {"room temperature", 298.15, 0.5, 0.5, Kind::positive_finite, untouched},
    {"2.15 K: ethanol overflows", 2.15, 0.5, 0.5, Kind::plus_infinity, ERANGE},
    {"2.15 K, no ethanol: inf * 0", 2.15, 0.0, 1.0, Kind::not_a_number, ERANGE},
    {"2.15 K, negative ethanol", 2.15, -0.5, 1.5, Kind::minus_infinity, ERANGE},
    {"1 K: both overflow", 1.0, 0.5, 0.5, Kind::plus_infinity, ERANGE},
    {"1 K, no water: inf * 0", 1.0, 1.0, 0.0, Kind::not_a_number, ERANGE},
    {"+0 K: 1/T = +inf, no range error", +0.0, 0.5, 0.5, Kind::plus_infinity, untouched},
    {"1/T overflows", 0x1p-1030, 0.5, 0.5, Kind::plus_infinity, untouched},
    {"-0 K: 1/T = -inf", -0.0, 0.5, 0.5, Kind::plus_zero, untouched},
    {"-1 K: both underflow to zero", -1.0, 0.5, 0.5, Kind::plus_zero, ERANGE},
    {"-2.15 K: subnormal pure values", -2.15, 0.5, 0.5, Kind::positive_finite, untouched},
    {"-3 K: small normal values", -3.0, 0.5, 0.5, Kind::positive_finite, untouched},
    {"+inf K", inf, 0.5, 0.5, Kind::positive_finite, untouched},
    {"-inf K", -inf, 0.5, 0.5, Kind::positive_finite, untouched},
    {"NaN K", nan, 0.5, 0.5, Kind::not_a_number, untouched},
};

bool is(Kind kind, double v) {
  switch (kind) {
    case Kind::positive_finite: return std::isfinite(v) && v > 0.0;
    case Kind::plus_infinity: return v == inf;
    case Kind::minus_infinity: return v == -inf;
    case Kind::not_a_number: return std::isnan(v);
    case Kind::plus_zero: return v == 0.0 && !std::signbit(v);
  }
  return false;
}

class ViscosityRange : public ::testing::TestWithParam<Case> {};

TEST_P(ViscosityRange, ResultAndErrno) {
  const Case& c = GetParam();
  constexpr int marker = 9876;  // no error number of any C library
  library_errno() = marker;
  errno = marker;
  const double v = call(Routine::viscosity, c.t, c.x1, c.x2, 2);
  const int after = library_errno();
  if (!host_shares_the_library_errno) {
    EXPECT_EQ(marker, errno) << c.what << ": the errno of a host on another C runtime";
  }
  const int expected = c.error == untouched ? marker : c.error;
  EXPECT_TRUE(is(c.result, v)) << c.what << ": got " << describe(v);
  EXPECT_EQ(expected, after) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, ViscosityRange, ::testing::ValuesIn(cases), NamedByWhat());

}  // namespace
}  // namespace ewmix::testing
