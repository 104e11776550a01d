// The published hard-to-round exponents of 10^x (power_of_ten/exp10-hard-cases.txt)
// through every way of computing 10^x that the build has: power_of_ten, the
// accurate path alone and power_of_ten_pair (two lanes where the build has
// them). Each result is compared with MPFR's correctly rounded exp10 in value,
// errno and the five status flags. The inputs closer to a rounding boundary
// than the fast path's proven error must all take the accurate path, and the
// rounding test itself must refuse every hi + lo within that error of a
// boundary. Built once per variant (the baseline, and x86-64-v3's fused one).
#include <mpfr.h>

#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "math/power_of_ten.hpp"
#include "math/power_of_ten_probe.hpp"
#include "support/binary64.hpp"
#include "support/hard_cases.hpp"

namespace ewmix::testing {
namespace {

constexpr double kOverflowLimit = 0x1.34413509f79fep+8;
constexpr double kUnderflowLimit = -0x1.439b746e36b52p+8;

// The fast path's proven error on hi + lo against 10^x / 2^M, absolute, the
// larger of the two variants' (docs/power-of-ten.md; checked by the Gappa
// scripts of tests/power_of_ten/proof).
constexpr double kFastError = 0x1.4cccccccccccdp-69;  // 10.4 * 2^-72 = 2^-68.62

constexpr int kAllFlags = FE_INEXACT | FE_UNDERFLOW | FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO;

// What a correctly rounded 10^x gives: MPFR with binary64's exponent range,
// its flags mapped onto the floating-point environment's.
struct Expected {
  double value;
  bool range_error;
  int flags;
};

class Oracle {
 public:
  Oracle() {
    mpfr_inits2(53, x_, y_, static_cast<mpfr_ptr>(nullptr));
    mpfr_inits2(400, big_, t_, static_cast<mpfr_ptr>(nullptr));
  }
  ~Oracle() {
    mpfr_clears(x_, y_, big_, t_, static_cast<mpfr_ptr>(nullptr));
    mpfr_free_cache();
  }
  Oracle(const Oracle&) = delete;
  Oracle& operator=(const Oracle&) = delete;

  Expected operator()(double x) {
    const mpfr_exp_t old_min = mpfr_get_emin();
    const mpfr_exp_t old_max = mpfr_get_emax();
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    mpfr_clear_flags();
    mpfr_set_d(x_, x, MPFR_RNDN);
    const int t = mpfr_exp10(y_, x_, MPFR_RNDN);
    mpfr_subnormalize(y_, t, MPFR_RNDN);
    const double v = mpfr_get_d(y_, MPFR_RNDN);
    int flags = 0;
    if (mpfr_inexflag_p()) flags |= FE_INEXACT;
    if (mpfr_underflow_p()) flags |= FE_UNDERFLOW;
    if (mpfr_overflow_p()) flags |= FE_OVERFLOW;
    if (mpfr_nanflag_p()) flags |= FE_INVALID;
    if (mpfr_divby0_p()) flags |= FE_DIVBYZERO;
    mpfr_set_emin(old_min);
    mpfr_set_emax(old_max);
    return {v, std::isfinite(x) && (std::isinf(v) || v == 0.0), flags};
  }

  // |10^x / 2^m - b| for the rounding boundary b nearest 10^x, on the grid of
  // the result (its own last place, or 2^-1074 below 2^-1022), scaled by 2^-m.
  double boundary_distance(double x, int m) {
    mpfr_set_d(t_, x, MPFR_RNDN);
    mpfr_exp10(big_, t_, MPFR_RNDN);
    long e = mpfr_get_exp(big_) - 1;  // 10^x in [2^e, 2^(e+1))
    if (e < -1022) e = -1022;
    const long grid = e - 52;  // the result's last place is 2^grid
    mpfr_mul_2si(big_, big_, -grid, MPFR_RNDN);
    mpfr_frac(t_, big_, MPFR_RNDN);
    mpfr_sub_d(t_, t_, 0.5, MPFR_RNDN);
    mpfr_abs(t_, t_, MPFR_RNDN);
    mpfr_mul_2si(t_, t_, grid - m, MPFR_RNDN);
    return mpfr_get_d(t_, MPFR_RNDN);
  }

 private:
  mpfr_t x_, y_, big_, t_;
};

// The exponents both paths run on: the accurate path's domain.
bool in_accurate_domain(double x) {
  return std::fabs(x) >= 0x1p-56 && x >= kUnderflowLimit && x <= kOverflowLimit &&
         !(x >= 1.0 && x <= 23.0 && x == std::floor(x));
}

struct Outcome {
  double value;
  int err;
  int flags;
};

template <class F>
Outcome run(F f) {
  errno = EDOM;
  std::feclearexcept(FE_ALL_EXCEPT);
  const double v = f();
  const int flags = std::fetestexcept(kAllFlags);
  return {v, errno, flags};
}

std::string describe(const char* what, double x, const Outcome& got, const Expected& want) {
  return std::string(what) + " 10^" + hex(x) + " = " + hex(got.value) + " errno " +
         std::to_string(got.err) + " flags " + std::to_string(got.flags) + "; MPFR " +
         hex(want.value) + (want.range_error ? " ERANGE" : "") + " flags " +
         std::to_string(want.flags);
}

TEST(PowerOfTenHardCases, TheListIsComplete) {
  EXPECT_EQ(hard_cases().size(), 65136u);
  std::cout << "[ figures  ] this build of power_of_ten is the "
            << (pow10_probe::fused_variant() != 0 ? "fused" : "baseline") << " variant\n";
}

// Value, errno and flags of power_of_ten, of the accurate path alone and of
// the pair (each input beside the one before it in the list, both ways round).
TEST(PowerOfTenHardCases, EveryPathAgreesWithMpfr) {
  const std::vector<double>& xs = hard_cases();
  Oracle oracle;
  std::uint64_t mismatches = 0;
  std::vector<std::string> failures;
  const auto check = [&](const char* what, double x, const Outcome& got, const Expected& want,
                         bool with_errno) {
    const bool ok = same_result(got.value, want.value) && got.flags == want.flags &&
                    (!with_errno || got.err == (want.range_error ? ERANGE : EDOM));
    if (ok) return;
    ++mismatches;
    if (failures.size() < 20) failures.push_back(describe(what, x, got, want));
  };
  Expected previous = oracle(xs.back());
  double previous_x = xs.back();
  for (const double x : xs) {
    const Expected want = oracle(x);
    check("power_of_ten", x, run([x] { return power_of_ten(x); }), want, true);
    if (in_accurate_domain(x)) {
      check("accurate path", x, run([x] { return pow10_probe::accurate_only(x); }), want, true);
    }
    // The pair: both results, the errno of either range error, both flags.
    const Expected both{0.0, want.range_error || previous.range_error, want.flags | previous.flags};
    for (int order = 0; order < 2; ++order) {
      const double a = order == 0 ? x : previous_x;
      const double b = order == 0 ? previous_x : x;
      PowerPair pair{};
      const Outcome got = run([&] {
        pair = power_of_ten_pair(a, b);
        return pair.a;
      });
      const Expected& want_a = order == 0 ? want : previous;
      const Expected& want_b = order == 0 ? previous : want;
      check("pair, first", a, {pair.a, got.err, got.flags},
            {want_a.value, both.range_error, both.flags}, true);
      check("pair, second", b, {pair.b, got.err, got.flags},
            {want_b.value, both.range_error, both.flags}, true);
    }
    previous = want;
    previous_x = x;
  }
  for (const std::string& f : failures) ADD_FAILURE() << f;
  EXPECT_EQ(mismatches, 0u);
  std::cout << "[ figures  ] " << xs.size() << " hard cases, " << mismatches << " mismatches\n";
}

// Every listed input whose 10^x lies closer to a rounding boundary than the
// fast path's error must be sent on by the rounding test: the fast path
// cannot tell its side of the boundary.
TEST(PowerOfTenHardCases, CloseCallsTakeTheAccuratePath) {
  Oracle oracle;
  std::uint64_t close = 0;
  double hardest = 1.0, hardest_x = 0.0;
  for (const double x : hard_cases()) {
    if (!in_accurate_domain(x)) continue;
    double hi, lo;
    const int m = pow10_probe::fast_approximation(x, &hi, &lo);
    const double distance = oracle.boundary_distance(x, m);
    if (distance < hardest) {
      hardest = distance;
      hardest_x = x;
    }
    if (distance >= kFastError) continue;
    ++close;
    const std::uint64_t before = pow10_probe::accurate_calls();
    static_cast<void>(power_of_ten(x));
    EXPECT_EQ(pow10_probe::accurate_calls() - before, 1u) << "10^" << hex(x);
  }
  std::cout << "[ figures  ] " << close << " listed inputs within the fast path's error of a "
            << "boundary; the nearest, 10^" << hex(hardest_x) << ", at 2^" << std::log2(hardest)
            << " (scaled)\n";
  // Most of the list (its subnormal results lie on a coarser grid, and some
  // entries are thresholds rather than hard cases).
  EXPECT_GT(close, 30000u);
}

// The rounding test on hi + lo placed at a distance d from a boundary: it must
// refuse every |d| up to the fast path's error E = 0.65 * 2^-68 (else a result
// on the wrong side of the boundary could pass), and let through what lies
// well clear. The boundaries: a midpoint in [1, 2) (hi = 1.5, boundary 1.5 +
// 2^-53), one in [0.5, 1) (hi = 1 - 2^-10, boundary hi + 2^-54), and 1 - 2^-54
// (hi = 1). For the fused variant's test on lo's place, d = 0 and +-2^-69 are
// place 0 of a cell, d = +0.625 * 2^-68 and +E place 1, their negatives place
// 2^14 - 1; d = 2^-66 is place 4.
TEST(PowerOfTenRoundingTest, RefusesEverythingWithinTheErrorOfABoundary) {
  struct Boundary {
    double hi, offset;  // the boundary lies at hi + offset
  };
  const Boundary boundaries[] = {{1.5, 0x1p-53}, {1.0 - 0x1p-10, 0x1p-54}, {1.0, -0x1p-54}};
  const double within[] = {0.0, 0x1p-72, 0x1p-69, 0x1.4p-69, kFastError};
  const double clear[] = {0x1p-66, 0x1p-60, 0x1p-56};
  for (const Boundary& b : boundaries) {
    for (const double sign : {1.0, -1.0}) {
      for (const double d : within) {
        const double lo = b.offset + sign * d;
        EXPECT_FALSE(pow10_probe::fast_rounding_test(b.hi, lo))
            << "hi " << hex(b.hi) << ", lo " << hex(lo) << ": " << hex(sign * d)
            << " from a boundary, let through";
      }
      for (const double d : clear) {
        const double lo = b.offset + sign * d;
        EXPECT_TRUE(pow10_probe::fast_rounding_test(b.hi, lo))
            << "hi " << hex(b.hi) << ", lo " << hex(lo) << ": " << hex(sign * d)
            << " from a boundary, refused";
      }
    }
  }
}

}  // namespace
}  // namespace ewmix::testing
