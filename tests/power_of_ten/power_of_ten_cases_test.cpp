// power_of_ten on chosen exponents, as the library's own object code computes
// it: exact and halfway powers, published hard-to-round exponents, the
// thresholds of overflow, of the subnormal range and of rounding to zero, and
// the non-finite inputs. Expected results are binary64 bit patterns (from
// MPFR, see power_of_ten_mpfr_test.cpp, which checks this table against it).
#include <cerrno>
#include <cfenv>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "math/power_of_ten.hpp"
#include "power_of_ten_cases.hpp"
#include "support/case_names.hpp"
#include "support/target_skips.hpp"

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

INSTANTIATE_TEST_SUITE_P(ExactAndHalfway, PowerOfTen, ::testing::ValuesIn(kExactCases),
                         NamedByWhat());
INSTANTIATE_TEST_SUITE_P(HardToRound, PowerOfTen, ::testing::ValuesIn(kHardCases), NamedByWhat());
INSTANTIATE_TEST_SUITE_P(Thresholds, PowerOfTen, ::testing::ValuesIn(kThresholdCases),
                         NamedByWhat());
INSTANTIATE_TEST_SUITE_P(NonFinite, PowerOfTen, ::testing::ValuesIn(kNonFiniteCases),
                         NamedByWhat());

TEST(PowerOfTenExact, IntegerPowersUpTo22AreExactAndRaiseNoInexact) {
  if (!has_status_flags) EWMIX_SKIP_ON_THIS_TARGET() << "no floating-point status flags";
  double expected = 1.0;
  for (int n = 0; n <= 22; ++n) {
    std::feclearexcept(FE_ALL_EXCEPT);
    const double got = power_of_ten(static_cast<double>(n));
    const bool inexact = std::fetestexcept(fe_inexact) != 0;
    EXPECT_EQ(bits_of(expected), bits_of(got)) << "10^" << n;
    EXPECT_FALSE(inexact) << "10^" << n;
    expected *= 10.0;  // exact while 5^n < 2^53
  }
}

// Which of overflow, underflow and inexact each kind of result raises.
struct FlagCase {
  const char* what;
  double x;
  int raised;  // among fe_overflow | fe_underflow | fe_inexact
};

class PowerOfTenFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(PowerOfTenFlags, RaiseWhatTheArithmeticWould) {
  if (!has_status_flags) EWMIX_SKIP_ON_THIS_TARGET() << "no floating-point status flags";
  const FlagCase& c = GetParam();
  constexpr int watched = fe_overflow | fe_underflow | fe_inexact;
  std::feclearexcept(FE_ALL_EXCEPT);
  const double got = power_of_ten(c.x);
  const int raised = std::fetestexcept(watched);
  EXPECT_EQ(raised, c.raised) << c.what << " (result " << hex(got) << ")";
}

const FlagCase kFlagCases[] = {
    {"zero", 0.0, 0},
    {"10^22", 22.0, 0},
    {"10^23, a tie", 23.0, fe_inexact},
    {"normal inexact result", 0.5, fe_inexact},
    {"exponent below 2^-56", 0x1p-60, fe_inexact},
    {"largest finite result", 0x1.34413509f79fep+8, fe_inexact},
    {"overflow", 0x1.34413509f79ffp+8, fe_overflow | fe_inexact},
    {"subnormal result", -310.0, fe_underflow | fe_inexact},
    {"subnormal result of the accurate path", kAccurateSubnormalExponent,
     fe_underflow | fe_inexact},
    {"least subnormal result", -0x1.439b746e36b52p+8, fe_underflow | fe_inexact},
    {"rounds to zero", -0x1.439b746e36b53p+8, fe_underflow | fe_inexact},
    {"+inf", std::numeric_limits<double>::infinity(), 0},
    {"-inf", -std::numeric_limits<double>::infinity(), 0},
    {"quiet NaN", std::numeric_limits<double>::quiet_NaN(), 0},
};

INSTANTIATE_TEST_SUITE_P(Kinds, PowerOfTenFlags, ::testing::ValuesIn(kFlagCases), NamedByWhat());

// power_of_ten_pair against two calls of power_of_ten, bit for bit and errno
// included, in both lane orders. The exponents: every directed case above,
// each beside every other (so one lane may take the accurate path, be an
// integer, overflow or be NaN while the other takes the fast path), and random
// pairs from the viscosity's range, the whole range and any bit pattern.
std::vector<double> pair_exponents() {
  std::vector<double> v;
  const auto add = [&v](const auto& table) {
    for (const auto& c : table) v.push_back(c.x);
  };
  add(kExactCases);
  add(kHardCases);
  add(kThresholdCases);
  add(kNonFiniteCases);
  add(kFlagCases);
  return v;
}

void expect_pair_matches_calls(double a, double b) {
  errno = kUnrelatedErrno;
  const double want_a = power_of_ten(a);
  const double want_b = power_of_ten(b);
  const int want_errno = errno;
  errno = kUnrelatedErrno;
  const PowerPair got = power_of_ten_pair(a, b);
  const int got_errno = errno;
  const double got_a = got.a;
  const double got_b = got.b;
  EXPECT_TRUE(same_result(want_a, got_a) && same_result(want_b, got_b))
      << "pair(" << hex(a) << ", " << hex(b) << ") gave " << hex(got_a) << ", " << hex(got_b)
      << ", two calls " << hex(want_a) << ", " << hex(want_b);
  EXPECT_EQ(got_errno, want_errno) << "pair(" << hex(a) << ", " << hex(b) << ")";
}

TEST(PowerOfTenPair, MatchesTwoCallsOnEveryDirectedCaseBesideEveryOther) {
  const std::vector<double> v = pair_exponents();
  for (const double a : v) {
    for (const double b : v) expect_pair_matches_calls(a, b);
  }
}

TEST(PowerOfTenPair, MatchesTwoCallsOnRandomPairs) {
  std::mt19937_64 rng(20261222);
  std::uniform_real_distribution<double> viscosity(-1.0, 2.0);
  std::uniform_real_distribution<double> whole(-324.0, 309.0);
  for (int i = 0; i < 200000; ++i) {
    const double a = i % 3 == 0 ? whole(rng) : viscosity(rng);
    const double b = i % 5 == 0 ? from_bits(rng()) : viscosity(rng);
    expect_pair_matches_calls(a, b);
    if (::testing::Test::HasFailure()) return;  // one report is enough
  }
}

// Two exact powers raise no inexact flag: the pair must not run the fast
// path, which would, on an integer lane.
TEST(PowerOfTenPair, ExactPowersRaiseNoInexact) {
  if (!has_status_flags) EWMIX_SKIP_ON_THIS_TARGET() << "no floating-point status flags";
  std::feclearexcept(FE_ALL_EXCEPT);
  const PowerPair got = power_of_ten_pair(1.0, 2.0);
  EXPECT_EQ(std::fetestexcept(fe_inexact), 0);
  EXPECT_EQ(got.a, 10.0);
  EXPECT_EQ(got.b, 100.0);
}

}  // namespace
}  // namespace ewmix::testing
