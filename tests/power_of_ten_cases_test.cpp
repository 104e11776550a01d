// power_of_ten on chosen exponents, as the library's own object code computes
// it: exact and halfway powers, published hard-to-round exponents, the
// thresholds of overflow, of the subnormal range and of rounding to zero, and
// the non-finite inputs. Expected results are binary64 bit patterns (from
// MPFR, see power_of_ten_mpfr_test.cpp, which checks this table against it).
#include <cerrno>
#include <cfenv>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "math/power_of_ten.hpp"
#include "power_of_ten_cases.hpp"

namespace ewmix::testing {
namespace {

class PowerOfTen : public ::testing::TestWithParam<PowerOfTenCase> {};

// errno holds an unrelated code before each call: "untouched" means it is
// still there afterwards.
constexpr int kUnrelatedErrno = EDOM;

TEST_P(PowerOfTen, GivesTheRoundedPowerAndErrno) {
  const PowerOfTenCase& c = GetParam();
  errno = kUnrelatedErrno;
  const double got = power_of_ten(c.x);
  const int err = errno;
  EXPECT_TRUE(same_result(c.expected, got))
      << c.what << ": 10^" << hex(c.x) << " gave " << hex(got) << ", expected " << hex(c.expected);
  EXPECT_EQ(err, c.range_error ? ERANGE : kUnrelatedErrno) << c.what;
}

INSTANTIATE_TEST_SUITE_P(ExactAndHalfway, PowerOfTen, ::testing::ValuesIn(kExactCases));
INSTANTIATE_TEST_SUITE_P(HardToRound, PowerOfTen, ::testing::ValuesIn(kHardCases));
INSTANTIATE_TEST_SUITE_P(Thresholds, PowerOfTen, ::testing::ValuesIn(kThresholdCases));
INSTANTIATE_TEST_SUITE_P(NonFinite, PowerOfTen, ::testing::ValuesIn(kNonFiniteCases));

TEST(PowerOfTenExact, IntegerPowersUpTo22AreExactAndRaiseNoInexact) {
  double expected = 1.0;
  for (int n = 0; n <= 22; ++n) {
    std::feclearexcept(FE_ALL_EXCEPT);
    const double got = power_of_ten(static_cast<double>(n));
    const bool inexact = std::fetestexcept(FE_INEXACT) != 0;
    EXPECT_EQ(bits_of(expected), bits_of(got)) << "10^" << n;
    EXPECT_FALSE(inexact) << "10^" << n;
    expected *= 10.0;  // exact while 5^n < 2^53
  }
}

// Which of overflow, underflow and inexact each kind of result raises.
struct FlagCase {
  const char* what;
  double x;
  int raised;  // among FE_OVERFLOW | FE_UNDERFLOW | FE_INEXACT
};

class PowerOfTenFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(PowerOfTenFlags, RaiseWhatTheArithmeticWould) {
  const FlagCase& c = GetParam();
  constexpr int watched = FE_OVERFLOW | FE_UNDERFLOW | FE_INEXACT;
  std::feclearexcept(FE_ALL_EXCEPT);
  const double got = power_of_ten(c.x);
  const int raised = std::fetestexcept(watched);
  EXPECT_EQ(raised, c.raised) << c.what << " (result " << hex(got) << ")";
}

const FlagCase kFlagCases[] = {
    {"zero", 0.0, 0},
    {"10^22", 22.0, 0},
    {"10^23, a tie", 23.0, FE_INEXACT},
    {"normal inexact result", 0.5, FE_INEXACT},
    {"exponent below 2^-56", 0x1p-60, FE_INEXACT},
    {"largest finite result", 0x1.34413509f79fep+8, FE_INEXACT},
    {"overflow", 0x1.34413509f79ffp+8, FE_OVERFLOW | FE_INEXACT},
    {"subnormal result", -310.0, FE_UNDERFLOW | FE_INEXACT},
    {"subnormal result of the accurate path", kAccurateSubnormalExponent,
     FE_UNDERFLOW | FE_INEXACT},
    {"least subnormal result", -0x1.439b746e36b52p+8, FE_UNDERFLOW | FE_INEXACT},
    {"rounds to zero", -0x1.439b746e36b53p+8, FE_UNDERFLOW | FE_INEXACT},
    {"+inf", std::numeric_limits<double>::infinity(), 0},
    {"-inf", -std::numeric_limits<double>::infinity(), 0},
    {"quiet NaN", std::numeric_limits<double>::quiet_NaN(), 0},
};

INSTANTIATE_TEST_SUITE_P(Kinds, PowerOfTenFlags, ::testing::ValuesIn(kFlagCases));

}  // namespace
}  // namespace ewmix::testing
