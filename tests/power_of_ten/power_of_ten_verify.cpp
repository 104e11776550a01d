// Long verification of power_of_ten against MPFR, on all cores; not part of
// the ctest run.
//
//   power_of_ten_verify [COUNT] [SMALLEST_BINADE]
//
// 1. COUNT (default 10^9) random exponents: a quarter uniform over the whole
//    finite range, a quarter uniform over [-1, 2], a quarter with a binary
//    exponent uniform in -64..8, an eighth any bit pattern, an eighth in the
//    subnormal range.
// 2. Exponents derived to be hard to round. For 2^-56 <= |x| < 2^-K (K =
//    SMALLEST_BINADE, default 30) 10^x is 1 + x ln(10) + ..., so each
//    midpoint 1 + (i + 1/2) 2^-52 above 1 (and 1 - (i + 1/2) 2^-53 below) is
//    10^x* for x* = log10(midpoint); the binary64 neighbours of x* are the
//    only inputs whose results come near that midpoint, and the nearer one
//    has |x - x*| ln(10) / ulp as its distance. Every such neighbour (about
//    6 10^7 for K = 30) is checked, and the hardest are listed.
// 3. The published hard cases of the test tables.
// Every result is compared bit for bit with MPFR, errno included.
#include <mpfr.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "math/power_of_ten.hpp"
#include "math/power_of_ten_probe.hpp"
#include "mpfr_oracle.hpp"
#include "power_of_ten_cases.hpp"
#include "power_of_ten_sweep.hpp"

using namespace ewmix::testing;

namespace {

double mixed_exponent(std::uint64_t i, std::mt19937_64& rng) {
  switch (i % 8) {
    case 0:
    case 1: return uniform(rng, kUnderflowLimit - 1.0, kOverflowLimit + 1.0);
    case 2:
    case 3: return uniform(rng, -1.0, 2.0);
    case 4:
    case 5: return random_magnitude(i, rng);
    case 6: return any_bit_pattern(i, rng);
    default: return uniform(rng, -323.4, -307.6);
  }
}

void print(const char* name, const SweepResult& r, double seconds) {
  std::printf(
      "%-40s %12llu checked  %llu mismatches  %llu accurate path (%.5f %%)  "
      "%llu close  %.0f s\n",
      name, static_cast<unsigned long long>(r.checked),
      static_cast<unsigned long long>(r.mismatches), static_cast<unsigned long long>(r.accurate),
      100.0 * static_cast<double>(r.accurate) / static_cast<double>(r.checked),
      static_cast<unsigned long long>(r.accurate_close), seconds);
  for (const auto& f : r.first_failures) std::printf("  MISMATCH %s\n", f.c_str());
  std::fflush(stdout);
}

struct Hard {
  double x;
  double bits;  // -log2(distance to the midpoint in units of the last place)
};

struct MidpointResult {
  SweepResult sweep;
  std::vector<Hard> hardest;
};

// Checks one candidate: against MPFR, and its hardness from x*.
void check(double x, SweepResult& r, Exp10Oracle& oracle) {
  errno = EDOM;
  const double got = ewmix::power_of_ten(x);
  const int err = errno;
  const OracleResult want = oracle(x);
  ++r.checked;
  if (!same_result(got, want.value) || err != EDOM) {
    ++r.mismatches;
    if (r.first_failures.size() < 20)
      r.first_failures.push_back("10^" + hex(x) + " = " + hex(got) + ", MPFR " + hex(want.value));
  }
}

// Midpoints 1 + sign (i + 1/2) 2^-q for i in [first, last), q = 52 above 1 and
// 53 below.
void midpoints(int sign, std::uint64_t first, std::uint64_t last, unsigned stride, unsigned offset,
               MidpointResult& out) {
  Exp10Oracle oracle;
  const std::uint64_t before = ewmix::pow10_probe::accurate_calls();
  const std::uint64_t close_before = ewmix::pow10_probe::accurate_close_calls();
  const int q = sign > 0 ? 52 : 53;
  mpfr_t m, xs, d;
  mpfr_inits2(200, m, xs, d, static_cast<mpfr_ptr>(nullptr));
  std::vector<Hard> hardest;
  for (std::uint64_t i = first + offset; i < last; i += stride) {
    // m = 1 + sign (2i + 1) 2^-(q+1), exact in 200 bits.
    mpfr_set_ui(m, 2 * i + 1, MPFR_RNDN);
    mpfr_mul_2si(m, m, -(q + 1), MPFR_RNDN);
    if (sign < 0) mpfr_neg(m, m, MPFR_RNDN);
    mpfr_add_ui(m, m, 1, MPFR_RNDN);
    mpfr_log10(xs, m, MPFR_RNDN);
    const double below = mpfr_get_d(xs, MPFR_RNDD);
    const double above = mpfr_get_d(xs, MPFR_RNDU);
    for (const double x : {below, above}) {
      if (!(std::fabs(x) >= 0x1p-56)) continue;
      check(x, out.sweep, oracle);
      mpfr_sub_d(d, xs, x, MPFR_RNDN);
      const double dist =
          std::fabs(mpfr_get_d(d, MPFR_RNDN)) * 2.302585092994046 * std::ldexp(1.0, q);
      const double bits = dist > 0 ? -std::log2(dist) : 1e9;
      if (bits > 50) hardest.push_back({x, bits});
    }
    if (hardest.size() > 1000) {
      std::sort(hardest.begin(), hardest.end(),
                [](const Hard& a, const Hard& b) { return a.bits > b.bits; });
      hardest.resize(100);
    }
  }
  mpfr_clears(m, xs, d, static_cast<mpfr_ptr>(nullptr));
  out.sweep.accurate += ewmix::pow10_probe::accurate_calls() - before;
  out.sweep.accurate_close += ewmix::pow10_probe::accurate_close_calls() - close_before;
  out.hardest.insert(out.hardest.end(), hardest.begin(), hardest.end());
}

MidpointResult derived_hard_cases(int smallest_binade) {
  const unsigned threads = sweep_threads();
  std::vector<MidpointResult> parts(threads);
  // Midpoint indices covered by 2^-56 <= |x| < 2^-K, for each side of 1.
  const double top = std::ldexp(1.0, -smallest_binade);
  struct Side {
    int sign;
    std::uint64_t last;
  };
  const Side sides[] = {
      {+1, static_cast<std::uint64_t>(std::expm1(top * 2.302585092994046) * 0x1p52) + 1},
      {-1, static_cast<std::uint64_t>(-std::expm1(-top * 2.302585092994046) * 0x1p53) + 1},
  };
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      for (const Side& s : sides) midpoints(s.sign, 0, s.last, threads, t, parts[t]);
    });
  }
  for (auto& w : workers) w.join();
  MidpointResult total;
  for (auto& p : parts) {
    total.sweep.merge(p.sweep);
    total.hardest.insert(total.hardest.end(), p.hardest.begin(), p.hardest.end());
  }
  std::sort(total.hardest.begin(), total.hardest.end(),
            [](const Hard& a, const Hard& b) { return a.bits > b.bits; });
  return total;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000000u;
  const int smallest_binade = argc > 2 ? std::atoi(argv[2]) : 30;
  std::printf(
      "power_of_ten verification: %llu random exponents, derived hard cases for "
      "2^-56 <= |x| < 2^-%d, %u threads\n",
      static_cast<unsigned long long>(count), smallest_binade, sweep_threads());
  std::uint64_t mismatches = 0;

  // Random, in slices so that progress shows.
  SweepResult random;
  auto start = std::chrono::steady_clock::now();
  const std::uint64_t slice = 100000000;
  for (std::uint64_t done = 0; done < count; done += slice) {
    const std::uint64_t n = std::min(slice, count - done);
    random.merge(sweep(n, 1000 + done / slice, mixed_exponent));
    print("random (so far)", random, seconds_since(start));
  }
  print("random exponents", random, seconds_since(start));
  mismatches += random.mismatches;

  start = std::chrono::steady_clock::now();
  const MidpointResult derived = derived_hard_cases(smallest_binade);
  print("derived near-midpoint exponents", derived.sweep, seconds_since(start));
  mismatches += derived.sweep.mismatches;
  std::printf("hardest derived exponents (bits after the rounding bit equal):\n");
  for (std::size_t i = 0; i < derived.hardest.size() && i < 25; ++i) {
    const double x = derived.hardest[i].x;
    std::printf("  %-26s %.1f bits  10^x = %a\n", hex(x).c_str(), derived.hardest[i].bits,
                ewmix::power_of_ten(x));
  }

  const std::uint64_t n = sizeof kHardCases / sizeof kHardCases[0];
  const SweepResult published = sweep(
      n, 1, [](std::uint64_t i, std::mt19937_64&) { return kHardCases[i].x; }, false, 1);
  print("published hard cases", published, 0);
  mismatches += published.mismatches;

  std::printf("%s: %llu mismatches in all\n", mismatches == 0 ? "PASS" : "FAIL",
              static_cast<unsigned long long>(mismatches));
  return mismatches == 0 ? 0 : 1;
}
