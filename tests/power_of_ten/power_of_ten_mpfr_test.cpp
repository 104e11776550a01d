// power_of_ten bit for bit against MPFR's correctly rounded exp10, over about
// eleven million exponents on all cores (about 150,000 under emulation), with
// errno; the accurate path on its own; and the fast path's error against its
// stated bound.
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <ostream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "math/power_of_ten.hpp"
#include "math/power_of_ten_probe.hpp"
#include "mpfr_oracle.hpp"
#include "power_of_ten_cases.hpp"
#include "power_of_ten_sweep.hpp"

namespace ewmix::testing {
namespace {

// Exponents per check: the first count natively, the second under emulation
// (qemu-user runs MPFR far slower), where the same sources are
// sampled more thinly.
constexpr std::uint64_t count([[maybe_unused]] std::uint64_t native,
                              [[maybe_unused]] std::uint64_t emulated) {
#ifdef EWMIX_UNDER_EMULATION
  return emulated;
#else
  return native;
#endif
}

void expect_clean(const char* name, const SweepResult& r, std::uint64_t count) {
  EXPECT_EQ(r.checked, count) << name;
  EXPECT_EQ(r.mismatches, 0u) << name;
  for (const auto& f : r.first_failures) ADD_FAILURE() << name << ": " << f;
  EXPECT_EQ(r.accurate_close, 0u) << name;
  std::cout << "[ figures  ] " << name << ": " << r.checked << " exponents, " << r.mismatches
            << " mismatches, " << r.accurate << " on the accurate path ("
            << 100.0 * static_cast<double>(r.accurate) / static_cast<double>(r.checked) << " %)\n";
  ::testing::Test::RecordProperty(std::string(name) + "_accurate", std::to_string(r.accurate));
}

// The directed tables hold MPFR's results: re-derive them, so that an error in
// a hand-kept entry cannot pass for one in the function.
TEST(PowerOfTenTables, AgreeWithMpfr) {
  Exp10Oracle oracle;
  const auto check = [&oracle](const auto& table) {
    for (const PowerOfTenCase& c : table) {
      const OracleResult want = oracle(c.x);
      EXPECT_TRUE(same_result(c.expected, want.value)) << c.what << ": MPFR " << hex(want.value);
      EXPECT_EQ(c.range_error, want.range_error) << c.what;
    }
  };
  check(kExactCases);
  check(kHardCases);
  check(kThresholdCases);
  check(kNonFiniteCases);
}

// The sweeps: each draws its exponents from one source, with its own seed,
// and checks them all against MPFR.
struct SweepCase {
  const char* name;
  std::uint64_t seed;
  std::uint64_t count;  // count(native, emulated), or a fixed number
  double (*source)(std::uint64_t i, std::mt19937_64& rng);
  // The largest share of the exponents that may take the accurate path, or
  // 0 for no limit: where the fast path's bound holds by a wide margin, far
  // more would mean the bound or the fast path is broken (results still
  // right).
  double accurate_share = 0.0;
};

// Where the integers -350..350 and three ulps either side of each are swept.
constexpr std::int64_t kIntegerReach = 3;

const SweepCase kSweeps[] = {
    {"any bit pattern", 1, count(2000000, 20000), any_bit_pattern},
    {"uniform over [-324.6, 309.3]", 2, count(4000000, 40000),
     [](std::uint64_t, std::mt19937_64& rng) {
       return uniform(rng, kUnderflowLimit - 1.0, kOverflowLimit + 1.0);
     }},
    // The rounding test sends about 1 input in 17 000 (baseline) or 5 400
    // (fused) on to the accurate path here (docs/power-of-ten.md).
    {"uniform over [-1, 2]", 3, count(2000000, 20000),
     [](std::uint64_t, std::mt19937_64& rng) { return uniform(rng, -1.0, 2.0); }, 1e-3},
    {"log-uniform magnitudes 2^-64..2^9", 4, count(2000000, 20000), random_magnitude},
    {"around the overflow threshold", 5, count(300000, 10000),
     [](std::uint64_t i, std::mt19937_64& rng) {
       return i % 3 == 0 ? uniform(rng, 307.0, 308.3) : near(kOverflowLimit, rng, 200000);
     }},
    {"subnormal results and the normal limit", 6, count(600000, 10000),
     [](std::uint64_t i, std::mt19937_64& rng) {
       return i % 3 == 0 ? near(kNormalLimit, rng, 200000) : uniform(rng, -323.4, -307.0);
     }},
    {"around rounding to zero", 7, count(300000, 10000),
     [](std::uint64_t, std::mt19937_64& rng) { return near(kUnderflowLimit, rng, 300000); }},
    // |x| < 2^-54 by bit pattern (subnormal exponents included), and dense
    // around 2^-56, where the shortcut to 1 ends.
    {"tiny exponents", 8, count(300000, 10000),
     [](std::uint64_t i, std::mt19937_64& rng) {
       if (i % 2 == 0) {
         const double x = near(0x1p-56, rng, 1 << 20);
         return (rng() & 1) ? -x : x;
       }
       const std::uint64_t b = rng() % 0x3c90000000000000u;  // below 2^-54
       return from_bits(b | ((rng() & 1) << 63));
     }},
    {"integers -350..350 and neighbours", 9, 701 * (2 * kIntegerReach + 1),
     [](std::uint64_t i, std::mt19937_64&) {
       const double integer = static_cast<double>(static_cast<std::int64_t>(i / 7) - 350);
       const std::int64_t k = static_cast<std::int64_t>(i % 7) - kIntegerReach;
       return integer == 0.0 ? static_cast<double>(k) * 0x1p-60 : ulps_from(integer, k);
     }},
};

// Shown by GoogleTest in the test list and when a case fails.
void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

class PowerOfTenSweeps : public ::testing::TestWithParam<SweepCase> {};

TEST_P(PowerOfTenSweeps, AgreeWithMpfr) {
  const SweepCase& c = GetParam();
  const SweepResult r = sweep(c.count, c.seed, c.source);
  expect_clean(c.name, r, c.count);
  if (c.accurate_share > 0.0) {
    EXPECT_LT(static_cast<double>(r.accurate), c.accurate_share * static_cast<double>(c.count));
  }
}

// Test names from the case names: "around the overflow threshold" runs as
// Table/PowerOfTenSweeps.AgreeWithMpfr/around_the_overflow_threshold.
std::string sweep_name(const ::testing::TestParamInfo<SweepCase>& info) {
  std::string name;
  for (const char* p = info.param.name; *p != '\0'; ++p) {
    const char ch = *p;
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) {
      name += ch;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

INSTANTIATE_TEST_SUITE_P(Table, PowerOfTenSweeps, ::testing::ValuesIn(kSweeps), sweep_name);

TEST(PowerOfTenSweep, HardCasesTakeTheAccuratePath) {
  const std::uint64_t n = sizeof kHardCases / sizeof kHardCases[0];
  const SweepResult r = sweep(
      n, 10, [](std::uint64_t i, std::mt19937_64&) { return kHardCases[i].x; }, false, 1);
  expect_clean("hard cases", r, n);
  EXPECT_EQ(r.accurate, n);
}

// The flag case of a subnormal result from the accurate path
// (power_of_ten_cases_test) must really run that path.
TEST(PowerOfTenAccuratePath, RoundsTheSubnormalOfTheFlagCase) {
  const std::uint64_t before = pow10_probe::accurate_calls();
  std::feclearexcept(FE_ALL_EXCEPT);
  const double got = power_of_ten(kAccurateSubnormalExponent);
  const int raised = std::fetestexcept(FE_OVERFLOW | FE_UNDERFLOW | FE_INEXACT);
  EXPECT_EQ(pow10_probe::accurate_calls() - before, 1u);
  EXPECT_TRUE(got > 0.0 && got < 0x1p-1022) << hex(got);
  EXPECT_EQ(raised, FE_UNDERFLOW | FE_INEXACT);
}

// The accurate path runs for 1 input in 5 000 to 20 000 only: check it on its own
// over a million exponents of every kind it can be handed.
TEST(PowerOfTenAccuratePath, AloneAgreesWithMpfr) {
  constexpr std::uint64_t n = count(1000000, 10000);
  const auto src = [](std::uint64_t i, std::mt19937_64& rng) {
    double x;
    do {
      switch (i % 4) {
        case 0: x = uniform(rng, kUnderflowLimit, kOverflowLimit); break;
        case 1: x = uniform(rng, -1.0, 2.0); break;
        case 2: x = random_magnitude(i, rng); break;
        default: x = uniform(rng, kUnderflowLimit, -307.0); break;
      }
    } while (!(std::fabs(x) >= 0x1p-56 && x >= kUnderflowLimit && x <= kOverflowLimit) ||
             (x >= 1.0 && x <= 23.0 && x == std::floor(x)));
    return x;
  };
  const SweepResult r = sweep(n, 11, src, true);
  expect_clean("accurate path alone", r, n);
}

// |hi + lo - 10^x / 2^M| against the bound the rounding tests rely on: below
// 1.5 * 2^-68 for the fused variant's test on lo's place in its cell, below
// 2^-67 - 2^-72 for the two-sided test with kFastBound = 2^-67. Both builds
// are held to the smaller.
TEST(PowerOfTenFastPath, ErrorStaysWithinItsBound) {
  constexpr double kErrorLimit = 0x1.8p-68;
  std::mt19937_64 rng(12);
  mpfr_t exact, t;
  mpfr_init2(exact, 200);
  mpfr_init2(t, 200);
  double worst = 0.0;
  for (std::uint64_t i = 0; i < count(200000, 5000); ++i) {
    double x;
    switch (i % 3) {
      case 0: x = uniform(rng, -307.4, 307.4); break;
      case 1: x = uniform(rng, -1.0, 2.0); break;
      default: x = from_bits(bits_of(random_magnitude(0, rng)) & 0x7fffffffffffffffu); break;
    }
    if (!(std::fabs(x) >= 0x1p-56 && std::fabs(x) < 307.5)) continue;
    double hi, lo;
    const int m = pow10_probe::fast_approximation(x, &hi, &lo);
    mpfr_set_d(t, x, MPFR_RNDN);
    mpfr_exp10(exact, t, MPFR_RNDN);
    mpfr_mul_2si(exact, exact, -m, MPFR_RNDN);
    mpfr_sub_d(exact, exact, hi, MPFR_RNDN);
    mpfr_sub_d(exact, exact, lo, MPFR_RNDN);
    worst = std::fmax(worst, std::fabs(mpfr_get_d(exact, MPFR_RNDN)));
  }
  mpfr_clear(exact);
  mpfr_clear(t);
  std::cout << "[ figures  ] largest fast-path error seen: 2^" << std::log2(worst)
            << " (limit 1.5 * 2^-68 = 2^-67.4)\n";
  EXPECT_LT(worst, kErrorLimit);
}

// |h + m + l - 10^x / 2^M| / 10^x against the accurate path's 2^-140.
TEST(PowerOfTenAccuratePath, ErrorStaysWithinItsBound) {
  std::mt19937_64 rng(13);
  mpfr_t exact, t, sum;
  mpfr_inits2(400, exact, t, sum, static_cast<mpfr_ptr>(nullptr));
  double worst = 0.0;
  for (std::uint64_t i = 0; i < count(100000, 2500); ++i) {
    double x;
    switch (i % 3) {
      case 0: x = uniform(rng, kUnderflowLimit, kOverflowLimit); break;
      case 1: x = uniform(rng, -1.0, 2.0); break;
      default: x = from_bits(bits_of(random_magnitude(0, rng)) & 0x7fffffffffffffffu); break;
    }
    if (!(std::fabs(x) >= 0x1p-56 && x >= kUnderflowLimit && x <= kOverflowLimit)) continue;
    double h, m, l;
    const int e = pow10_probe::accurate_approximation(x, &h, &m, &l);
    mpfr_set_d(t, x, MPFR_RNDN);
    mpfr_exp10(exact, t, MPFR_RNDN);
    mpfr_mul_2si(exact, exact, -e, MPFR_RNDN);
    mpfr_set_d(sum, h, MPFR_RNDN);
    mpfr_add_d(sum, sum, m, MPFR_RNDN);
    mpfr_add_d(sum, sum, l, MPFR_RNDN);
    mpfr_sub(sum, sum, exact, MPFR_RNDN);
    mpfr_div(sum, sum, exact, MPFR_RNDN);
    worst = std::fmax(worst, std::fabs(mpfr_get_d(sum, MPFR_RNDN)));
  }
  mpfr_clears(exact, t, sum, static_cast<mpfr_ptr>(nullptr));
  std::cout << "[ figures  ] largest accurate-path relative error seen: 2^" << std::log2(worst)
            << " (bound 2^-140)\n";
  EXPECT_LT(worst, 0x1p-140);
}

}  // namespace
}  // namespace ewmix::testing
