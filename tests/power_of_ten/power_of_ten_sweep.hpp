// Runs power_of_ten (the probe build) against MPFR over many exponents on all
// cores, comparing bit patterns and errno. Used by the ctest sweeps and by the
// long verification program.
#ifndef EWMIX_TESTS_SUPPORT_POWER_OF_TEN_SWEEP_HPP
#define EWMIX_TESTS_SUPPORT_POWER_OF_TEN_SWEEP_HPP

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "math/power_of_ten.hpp"
#include "math/power_of_ten_data.hpp"
#include "math/power_of_ten_probe.hpp"
#include "mpfr_oracle.hpp"

namespace ewmix::testing {

// Produces the i-th exponent of a sweep; rng is the worker's own.
using ExponentSource = std::function<double(std::uint64_t i, std::mt19937_64& rng)>;

struct SweepResult {
  std::uint64_t checked = 0;
  std::uint64_t mismatches = 0;
  std::uint64_t accurate = 0;        // calls that took the accurate path
  std::uint64_t accurate_close = 0;  // accurate results near a boundary
  std::vector<std::string> first_failures;
  void merge(const SweepResult& o) {
    checked += o.checked;
    mismatches += o.mismatches;
    accurate += o.accurate;
    accurate_close += o.accurate_close;
    for (const auto& f : o.first_failures)
      if (first_failures.size() < 20) first_failures.push_back(f);
  }
};

inline unsigned sweep_threads() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 4 : n;
}

// Checks power_of_ten(x) (or, with accurate_only, the accurate path alone)
// for count exponents from source. errno holds EDOM before each call and must
// read ERANGE afterwards exactly when MPFR's result overflowed or rounded to
// zero from a finite exponent, EDOM otherwise.
inline SweepResult sweep(std::uint64_t count, std::uint64_t seed, const ExponentSource& source,
                         bool accurate_only = false, unsigned threads = sweep_threads()) {
  std::vector<SweepResult> parts(threads);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      SweepResult& part = parts[t];
      Exp10Oracle oracle;
      std::mt19937_64 rng(seed * 0x9e3779b97f4a7c15u + t);
      const std::uint64_t accurate_before = pow10_probe::accurate_calls();
      const std::uint64_t close_before = pow10_probe::accurate_close_calls();
      for (std::uint64_t i = t; i < count; i += threads) {
        const double x = source(i, rng);
        errno = EDOM;
        const double got = accurate_only ? pow10_probe::accurate_only(x) : power_of_ten(x);
        const int err = errno;
        const OracleResult want = oracle(x);
        ++part.checked;
        const bool errno_ok = accurate_only || err == (want.range_error ? ERANGE : EDOM);
        if (!same_result(got, want.value) || !errno_ok) {
          ++part.mismatches;
          if (part.first_failures.size() < 20)
            part.first_failures.push_back("10^" + hex(x) + " = " + hex(got) + ", MPFR " +
                                          hex(want.value) + ", errno " + std::to_string(err));
        }
      }
      part.accurate = pow10_probe::accurate_calls() - accurate_before;
      part.accurate_close = pow10_probe::accurate_close_calls() - close_before;
    });
  }
  for (auto& w : workers) w.join();
  SweepResult total;
  for (const auto& p : parts) total.merge(p);
  return total;
}

// ---- exponent sources -----------------------------------------------------

// Where 10^x leaves the binary64 range: the generated constants, which the
// threshold cases of power_of_ten_cases.hpp hold against MPFR.
using detail::pow10::kOverflowLimit;
using detail::pow10::kUnderflowLimit;
// The exponent whose 10^x lies nearest 2^-1022, the smallest normal number.
inline constexpr double kNormalLimit = -0x1.33a7146f72a42p+8;

inline double uniform(std::mt19937_64& rng, double lo, double hi) {
  return std::uniform_real_distribution<double>(lo, hi)(rng);
}

// Any 64-bit pattern: half the exponents are beyond |x| = 2, so this mostly
// exercises overflow, rounding to zero, tiny exponents and NaNs.
inline double any_bit_pattern(std::uint64_t, std::mt19937_64& rng) { return from_bits(rng()); }

// A random sign and significand with a binary exponent drawn uniformly from
// -64..8: as many exponents near 2^-60 as near 100.
inline double random_magnitude(std::uint64_t, std::mt19937_64& rng) {
  const std::uint64_t r = rng();
  const std::uint64_t exponent = 1023 - 64 + (r >> 1) % 73;
  return from_bits(((r & 1) << 63) | (exponent << 52) | (rng() & 0xfffffffffffffu));
}

// k ulps from a centre, |k| <= reach.
inline double ulps_from(double centre, std::int64_t k) {
  std::uint64_t b = bits_of(centre);
  b = centre > 0 ? b + static_cast<std::uint64_t>(k) : b - static_cast<std::uint64_t>(k);
  return from_bits(b);
}

inline double near(double centre, std::mt19937_64& rng, std::int64_t reach) {
  const std::int64_t k = static_cast<std::int64_t>(rng() % (2 * reach + 1)) - reach;
  return ulps_from(centre, k);
}

}  // namespace ewmix::testing

#endif  // EWMIX_TESTS_SUPPORT_POWER_OF_TEN_SWEEP_HPP
