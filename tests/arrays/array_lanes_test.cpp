// The array kernels of one copy of the library's code against the per-point
// calls: every result bit for bit (any NaN for any NaN), every point's errno,
// errno after the array, the floating-point flags raised, and nothing
// written or read outside the points. The same program runs for each copy
// (the baseline, x86-64-v3, x86-64-v4, each cross target), linked with that
// copy's kernels; the per-point reference is the exported routine of the
// library the program links, and for 10^x alone the scalar power_of_ten of
// the copy itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cfenv>
#include <climits>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "arrays/array_kernels.hpp"
#include "data/component_data.hpp"
#include "math/power_of_ten.hpp"
#include "math/power_of_ten_data.hpp"
#include "support/binary64.hpp"
#include "support/hard_cases.hpp"
#include "support/library_errno.hpp"
#include "support/property_calls.hpp"
#include "support/result_digest.hpp"
#include "support/target_skips.hpp"

namespace {

using namespace ewmix::testing;
using digest::SplitMix64;
using digest::unit;
using ewmix::arrays::ErrnoOutput;
using ewmix::arrays::Input;
using ewmix::arrays::Output;

// Points per property in the random sweeps; fewer under an emulator.
#ifdef EWMIX_UNDER_EMULATION
constexpr long kSweepPoints = 1000000;
#else
constexpr long kSweepPoints = 10000000;
#endif

// A copy built for an instruction set this processor lacks would die of an
// illegal instruction: each test skips instead, saying why.
bool processor_runs_this_copy() {
#if defined(EWMIX_LANES_NEED_X86_64_V4)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
         __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
         __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#elif defined(EWMIX_LANES_NEED_X86_64_V3)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
         __builtin_cpu_supports("bmi2");
#else
  return true;
#endif
}

class ArrayLanes : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!processor_runs_this_copy()) {
      EWMIX_SKIP_ON_THIS_TARGET() << "this processor lacks the instruction set of this copy ("
                                  << EWMIX_LANES_COPY << ")";
    }
  }
};

// An exponent for 10^x from one of the kinds that reach every path: the
// viscosity's range, the whole range, any bit pattern, integers and their
// neighbours, both range limits and the fast range's edges, tiny ones, the
// special values.
double exponent(SplitMix64& rng) {
  static constexpr double edges[] = {ewmix::detail::pow10::kOverflowLimit,
                                     ewmix::detail::pow10::kUnderflowLimit,
                                     307.5,
                                     -307.5,
                                     0x1p-56,
                                     -0x1p-56,
                                     23.0,
                                     24.0,
                                     1.0,
                                     -0x1.33a7146f72a41p+8};
  switch (rng.next() % 10) {
    case 0: return -3.0 + 6.0 * unit(rng);
    case 1: return -330.0 + 645.0 * unit(rng);
    case 2: return from_bits(rng.next());
    case 3: {
      const double k = static_cast<double>(static_cast<std::int64_t>(rng.next() % 701) - 350);
      const std::int64_t ulps = static_cast<std::int64_t>(rng.next() % 5) - 2;
      return k == 0.0 ? k : from_bits(bits_of(k) + static_cast<std::uint64_t>(ulps));
    }
    case 4: {
      const double edge = edges[rng.next() % (sizeof edges / sizeof edges[0])];
      const std::int64_t ulps = static_cast<std::int64_t>(rng.next() % 9) - 4;
      return from_bits(bits_of(edge) + static_cast<std::uint64_t>(ulps));
    }
    case 5: {
      const double magnitude = std::ldexp(1.0 + unit(rng), -80 + static_cast<int>(rng.next() % 30));
      return (rng.next() & 1u) != 0 ? -magnitude : magnitude;
    }
    case 6: return digest::special(rng);
    case 7: return static_cast<double>(rng.next() % 24);
    default: return -1.0 + 3.0 * unit(rng);
  }
}

// 10^x for each x through the array kernel, against power_of_ten point by
// point: bits, errno per point, and errno after the array.
::testing::AssertionResult powers_match(const std::vector<double>& x) {
  const std::size_t n = x.size();
  std::vector<double> y(n, -7.25);
  std::vector<int> errors(n, -1);
  errno = EDOM;
  const std::int64_t counted =
      ewmix::arrays::powers_of_ten(static_cast<std::int64_t>(n), Input{x.data(), 1},
                                   Output{y.data(), 1}, ErrnoOutput{errors.data(), 1});
  const int after = errno;
  bool any_range = false;
  std::int64_t range_points = 0;
  for (std::size_t i = 0; i < n; ++i) {
    errno = 0;
    const double expected = ewmix::power_of_ten(x[i]);
    const int expected_errno = errno;
    any_range = any_range || expected_errno != 0;
    range_points += expected_errno != 0 ? 1 : 0;
    if (!same_result(expected, y[i]) || errors[i] != expected_errno) {
      return ::testing::AssertionFailure()
             << "point " << i << " of " << n << ", lane " << i % ewmix::arrays::lane_count()
             << ": 10^" << describe(x[i]) << " expected " << describe(expected) << " errno "
             << expected_errno << ", got " << describe(y[i]) << " errno " << errors[i];
    }
  }
  if (after != (any_range ? ERANGE : EDOM) || counted != range_points) {
    return ::testing::AssertionFailure() << "errno after the array: " << after << ", " << counted
                                         << " range errors counted of " << range_points;
  }
  // Again without errno slots, the kernel's loop for unit steps: the same
  // bits, count and errno.
  std::vector<double> again(n, -7.25);
  errno = EDOM;
  const std::int64_t counted_again =
      ewmix::arrays::powers_of_ten(static_cast<std::int64_t>(n), Input{x.data(), 1},
                                   Output{again.data(), 1}, ErrnoOutput{nullptr, 0});
  const int after_again = errno;
  for (std::size_t i = 0; i < n; ++i) {
    if (!same_result(y[i], again[i])) {
      return ::testing::AssertionFailure()
             << "point " << i << " of " << n << " without errno slots: 10^" << describe(x[i])
             << " gave " << describe(again[i]) << ", with them " << describe(y[i]);
    }
  }
  if (after_again != after || counted_again != counted) {
    return ::testing::AssertionFailure()
           << "without errno slots: errno " << after_again << ", " << counted_again
           << " range errors counted, with them " << after << ", " << counted;
  }
  return ::testing::AssertionSuccess();
}

TEST_F(ArrayLanes, LaneCountIsThisCopys) {
  EXPECT_EQ(ewmix::arrays::lane_count(), EWMIX_LANES_EXPECTED);
}

TEST_F(ArrayLanes, PowersOfTenMatchTheScalarCode) {
  SplitMix64 rng(0x10e7a11a7e5u);
  std::vector<double> x;
  for (long done = 0; done < kSweepPoints; done += static_cast<long>(x.size())) {
    // Arrays of every length up to 4099, so that every tail occurs.
    x.resize(rng.next() % 4100);
    for (double& v : x) v = exponent(rng);
    ASSERT_TRUE(powers_match(x));
  }
}

// The published hard-to-round exponents, each in every lane position: the
// lanes the rounding test refuses are exactly these.
TEST_F(ArrayLanes, HardCasesInEveryLane) {
  const std::vector<double> cases = hard_cases();
  ASSERT_GT(cases.size(), 65000u);
  for (int offset = 0; offset < 8; ++offset) {
    std::vector<double> x(static_cast<std::size_t>(offset), 0.3);
    x.insert(x.end(), cases.begin(), cases.end());
    EXPECT_TRUE(powers_match(x)) << "after " << offset << " other exponents";
  }
}

// A point of the property sweeps: a temperature and a composition of the
// kinds the result digest draws (ordinary, wide, special, any bits).
struct Point {
  double t, x1, x2;
};

Point point(SplitMix64& rng) {
  Point p{};
  p.t = digest::temperature(rng);
  digest::composition(rng, p.x1, p.x2);
  return p;
}

enum class Property { mean_molar_mass, mass_density, molar_enthalpy, viscosity };
constexpr Property kProperties[] = {Property::mean_molar_mass, Property::mass_density,
                                    Property::molar_enthalpy, Property::viscosity};
constexpr Routine routine_of(Property p) {
  switch (p) {
    case Property::mean_molar_mass: return Routine::mean_molar_mass;
    case Property::mass_density: return Routine::mass_density;
    case Property::molar_enthalpy: return Routine::molar_enthalpy;
    case Property::viscosity: return Routine::viscosity;
  }
  return Routine::viscosity;
}

// The number of range errors the viscosity counted (0 for the others).
std::int64_t run_array(Property p, std::int64_t n, Input t, Input x1, Input x2, Output out,
                       ErrnoOutput errors) {
  switch (p) {
    case Property::mean_molar_mass: ewmix::arrays::mean_molar_mass(n, x1, x2, out); break;
    case Property::mass_density: ewmix::arrays::mass_density(n, x1, x2, out); break;
    case Property::molar_enthalpy: ewmix::arrays::molar_enthalpy(n, t, x1, x2, out); break;
    case Property::viscosity: return ewmix::arrays::viscosity(n, t, x1, x2, out, errors);
  }
  return 0;
}

// The property at each point through the array kernel (x2 given, or null
// for 1 - x(1)), against the exported routine point by point.
::testing::AssertionResult property_matches(Property p, const std::vector<Point>& points,
                                            bool x2_given) {
  const std::size_t n = points.size();
  std::vector<double> t(n), x1(n), x2(n);
  for (std::size_t i = 0; i < n; ++i) {
    t[i] = points[i].t;
    x1[i] = points[i].x1;
    x2[i] = x2_given ? points[i].x2 : 1.0 - points[i].x1;
  }
  std::vector<double> y(n, -7.25);
  std::vector<int> errors(n, -1);
  errno = EDOM;
  const std::int64_t counted = run_array(
      p, static_cast<std::int64_t>(n), Input{t.data(), 1}, Input{x1.data(), 1},
      Input{x2_given ? x2.data() : nullptr, 1}, Output{y.data(), 1}, ErrnoOutput{errors.data(), 1});
  const int after = errno;
  bool any_range = false;
  std::int64_t range_points = 0;
  for (std::size_t i = 0; i < n; ++i) {
    library_errno() = 0;
    const double expected = call(routine_of(p), t[i], x1[i], x2[i]);
    const int expected_errno = library_errno();
    any_range = any_range || expected_errno != 0;
    range_points += p == Property::viscosity && expected_errno != 0 ? 1 : 0;
    const bool errno_ok = p != Property::viscosity || errors[i] == expected_errno;
    if (!same_result(expected, y[i]) || !errno_ok) {
      return ::testing::AssertionFailure()
             << entry(routine_of(p)).name << " at point " << i << " of " << n << " (lane "
             << i % ewmix::arrays::lane_count() << "), T " << describe(t[i]) << ", x "
             << describe(x1[i]) << ", " << describe(x2[i]) << ": expected " << describe(expected)
             << " errno " << expected_errno << ", got " << describe(y[i]) << " errno " << errors[i];
    }
  }
  if (p == Property::viscosity && host_shares_the_library_errno &&
      after != (any_range ? ERANGE : EDOM)) {
    return ::testing::AssertionFailure() << "errno after the array: " << after;
  }
  if (counted != range_points) {
    return ::testing::AssertionFailure() << counted << " range errors counted of " << range_points;
  }
  return ::testing::AssertionSuccess();
}

TEST_F(ArrayLanes, PropertiesMatchThePerPointCalls) {
  for (const Property p : kProperties) {
    SplitMix64 rng(0xa11a7e5u + static_cast<std::uint64_t>(p));
    std::vector<Point> points;
    for (long done = 0; done < kSweepPoints; done += static_cast<long>(points.size())) {
      points.resize(rng.next() % 4100);
      for (Point& q : points) q = point(rng);
      ASSERT_TRUE(property_matches(p, points, (rng.next() & 3u) != 0));
    }
  }
}

// The result digest's inputs: the grid's (every count 2) give the digest's
// own streams for the four properties and the viscosity's errno; the random
// part's give the viscosity's, whose routine reads no count.
TEST_F(ArrayLanes, ResultDigestThroughTheArrays) {
  for (int part = 0; part < digest::part_count; ++part) {
    std::vector<double> t, x1, x2;
    digest::for_each_input(part, [&](const digest::Input& in) {
      t.push_back(in.t);
      x1.push_back(in.x1);
      x2.push_back(in.x2);
    });
    const std::size_t n = t.size();
    std::vector<double> y(n);
    std::vector<int> errors(n);
    for (const Property p : kProperties) {
      if (part != 0 && p != Property::viscosity) continue;
      run_array(p, n, Input{t.data(), 1}, Input{x1.data(), 1}, Input{x2.data(), 1},
                Output{y.data(), 1}, ErrnoOutput{errors.data(), 1});
      digest::Fnv1a64 h;
      digest::Fnv1a64 range;
      for (std::size_t i = 0; i < n; ++i) {
        h.add(digest::canonical(y[i]));
        range.add(errors[i] == ERANGE ? 1u : 0u);
      }
      const int stream = 1 + static_cast<int>(p);  // after the molar-mass vector
      EXPECT_EQ(h.value(), digest::digest_streams[part][stream])
          << entry(routine_of(p)).name << ", " << digest::part_names[part];
      if (p == Property::viscosity) {
        EXPECT_EQ(range.value(), digest::digest_streams[part][digest::stream_count - 1])
            << "the viscosity's errno, " << digest::part_names[part];
      }
    }
  }
}

// The hard cases as the viscosity's own exponents: for each one within its
// reach, a temperature whose exponent (1/T - 1/T0) B is exactly that case,
// found among the neighbours of the real solution.
TEST_F(ArrayLanes, HardCasesThroughTheViscosity) {
  using ewmix::data::viscosity_b;
  using ewmix::data::viscosity_inverse_t0;
  std::vector<Point> points;
  for (const double e : hard_cases()) {
    if (!(std::fabs(e) < 4.0)) continue;
    for (int i = 0; i < 2; ++i) {
      const double guess = 1.0 / (e / viscosity_b[i] + viscosity_inverse_t0[i]);
      if (!(guess > 0.0)) continue;
      for (int ulps = -8; ulps <= 8; ++ulps) {
        const double t = from_bits(bits_of(guess) + static_cast<std::uint64_t>(ulps));
        if ((1.0 / t - viscosity_inverse_t0[i]) * viscosity_b[i] == e) {
          points.push_back(Point{t, 0.25, 0.75});
          break;
        }
      }
    }
  }
  ASSERT_GT(points.size(), 100u) << "hard cases reached through a temperature";
  for (int offset = 0; offset < 8; ++offset) {
    std::vector<Point> shifted(static_cast<std::size_t>(offset), Point{300.0, 0.5, 0.5});
    shifted.insert(shifted.end(), points.begin(), points.end());
    EXPECT_TRUE(property_matches(Property::viscosity, shifted, true)) << "offset " << offset;
  }
}

bool unchanged(const std::vector<double>& now, const std::vector<double>& before) {
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (bits_of(now[i]) != bits_of(before[i])) return false;
  }
  return now.size() == before.size();
}

// Every length 0..17 at every start, with steps of 1, 2, 0 (one value for
// every point) and -1 (backwards): the points' results only, in their
// places; nothing beside them written, the inputs unchanged.
TEST_F(ArrayLanes, LengthsStartsAndSteps) {
  SplitMix64 rng(0x7a115u);
  constexpr std::ptrdiff_t kSteps[] = {1, 2, 0, -1};
  constexpr double kSentinel = -7.25;
  constexpr std::size_t kRoom = 64;
  for (const Property p : kProperties) {
    for (std::size_t n = 0; n <= 17; ++n) {
      for (std::size_t start = 0; start < 8; ++start) {
        for (const std::ptrdiff_t step : kSteps) {
          std::vector<double> t(kRoom), x1(kRoom), x2(kRoom);
          for (std::size_t i = 0; i < kRoom; ++i) {
            const Point q = (rng.next() % 4) == 0
                                ? point(rng)
                                : Point{280.0 + 60.0 * unit(rng), unit(rng), unit(rng)};
            t[i] = q.t;
            x1[i] = q.x1;
            x2[i] = q.x2;
          }
          const std::vector<double> t0 = t, x10 = x1, x20 = x2;
          // Point i at base + i * step, base in the middle for a backward step.
          const std::size_t base = step < 0 ? start + 20 : start;
          auto at = [&](std::size_t i) {
            return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(base) +
                                            static_cast<std::ptrdiff_t>(i) * step);
          };
          std::vector<double> y(kRoom, kSentinel);
          std::vector<int> errors(kRoom, -1);
          run_array(p, n, Input{&t[base], step}, Input{&x1[base], step}, Input{&x2[base], step},
                    Output{&y[base], step == 0 ? 1 : step},
                    ErrnoOutput{&errors[base], step == 0 ? 1 : step});
          std::vector<bool> written(kRoom, false);
          for (std::size_t i = 0; i < n; ++i) {
            const std::size_t in = at(i);
            const std::size_t out = step == 0 ? base + i : in;
            written[out] = true;
            library_errno() = 0;
            const double expected = call(routine_of(p), t[in], x1[in], x2[in]);
            ASSERT_TRUE(same_bits(expected, y[out]))
                << entry(routine_of(p)).name << ", " << n << " points from " << start << " step "
                << step << ", point " << i;
            if (p == Property::viscosity) {
              ASSERT_EQ(errors[out], library_errno());
            }
          }
          for (std::size_t k = 0; k < kRoom; ++k) {
            if (!written[k]) {
              ASSERT_EQ(bits_of(y[k]), bits_of(kSentinel)) << "written outside at " << k;
              ASSERT_EQ(errors[k], -1) << "errno written outside at " << k;
            }
          }
          ASSERT_TRUE(unchanged(t, t0) && unchanged(x1, x10) && unchanged(x2, x20));
        }
      }
    }
  }
}

// A result may overwrite its own point's input: each block is read before
// it is written. And a count of 0 or below does nothing.
TEST_F(ArrayLanes, ResultsInPlaceOfTheirInputs) {
  SplitMix64 rng(0x1a7e5u);
  for (const Property p : kProperties) {
    for (std::size_t n = 0; n <= 17; ++n) {
      std::vector<double> t(n), x1(n), x2(n), expected(n);
      for (std::size_t i = 0; i < n; ++i) {
        const Point q = point(rng);
        t[i] = q.t;
        x1[i] = q.x1;
        x2[i] = q.x2;
        expected[i] = call(routine_of(p), t[i], x1[i], x2[i]);
      }
      // Into the composition's first entry, or for the temperature's own.
      std::vector<double>& in_place =
          p == Property::molar_enthalpy || p == Property::viscosity ? t : x1;
      run_array(p, static_cast<std::int64_t>(n), Input{t.data(), 1}, Input{x1.data(), 1},
                Input{x2.data(), 1}, Output{in_place.data(), 1}, ErrnoOutput{nullptr, 0});
      for (std::size_t i = 0; i < n; ++i) {
        ASSERT_TRUE(same_bits(expected[i], in_place[i]))
            << entry(routine_of(p)).name << ", " << n << " points, point " << i;
      }
    }
    double y = -7.25;
    int error = -1;
    const double one = 300.0;
    for (const std::int64_t n : {std::int64_t{0}, std::int64_t{-1}, INT64_MIN}) {
      run_array(p, n, Input{&one, 0}, Input{&one, 0}, Input{&one, 0}, Output{&y, 0},
                ErrnoOutput{&error, 0});
      ASSERT_EQ(bits_of(y), bits_of(-7.25));
      ASSERT_EQ(error, -1);
    }
  }
}

TEST_F(ArrayLanes, PowersOfTenEveryLengthAndStart) {
  SplitMix64 rng(0x5eedu);
  for (std::size_t n = 0; n <= 17; ++n) {
    for (int round = 0; round < 200; ++round) {
      std::vector<double> x(n);
      for (double& v : x) v = exponent(rng);
      ASSERT_TRUE(powers_match(x)) << n << " points";
    }
  }
}

// The floating-point flags an array raises are those the per-point calls
// raise, no more: lanes without an exponent for the fast path, and the spare
// lanes of a short block, must raise nothing of their own.
TEST_F(ArrayLanes, RaisesTheFlagsOfThePointsOnly) {
#if !(defined(FE_INEXACT) && defined(FE_OVERFLOW) && defined(FE_UNDERFLOW) && \
      defined(FE_INVALID) && defined(FE_DIVBYZERO))
  EWMIX_SKIP_ON_THIS_TARGET() << "no floating-point status flags";
#else
  constexpr int kFlags = FE_INEXACT | FE_OVERFLOW | FE_UNDERFLOW | FE_INVALID | FE_DIVBYZERO;
  const double inf = HUGE_VAL;
  const double nan = std::nan("");
  const std::vector<std::vector<double> > exponent_sets = {
      {1.0, 2.0, 3.0, 22.0, 0.0, -0.0, 5.0, 7.0, 11.0},  // exact powers: no flag at all
      // whole blocks of exact powers, of every lane count, at every start
      {2.0,  3.0,  4.0,  5.0,  6.0,  7.0,  8.0,  9.0,  10.0, 11.0, 12.0, 13.0,
       14.0, 15.0, 16.0, 17.0, 18.0, 19.0, 20.0, 21.0, 22.0, 1.0,  2.0,  3.0},
      {22.0, 0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0, 13.0, 14.0, 15.0,
       16.0, 17.0},
      {inf, -inf, nan, 1.0, inf, nan, -inf},  // no flag either
      {400.0, 2.0},                           // overflow, inexact
      {-400.0, 3.0, 4.0},                     // underflow, inexact
      {0.5, inf, nan, 2.0, 0.25},             // inexact
      {-310.0, 1.0},                          // a subnormal result
  };
  for (const std::vector<double>& x : exponent_sets) {
    std::feclearexcept(FE_ALL_EXCEPT);
    for (const double v : x) static_cast<void>(ewmix::power_of_ten(v));
    const int expected = std::fetestexcept(kFlags);
    std::vector<double> y(x.size());
    std::feclearexcept(FE_ALL_EXCEPT);
    ewmix::arrays::powers_of_ten(x.size(), Input{x.data(), 1}, Output{y.data(), 1},
                                 ErrnoOutput{nullptr, 0});
    EXPECT_EQ(std::fetestexcept(kFlags), expected) << x.size() << " exponents from " << x[0];
  }
  // The mean molar mass of pure components is exact; a short block of them
  // must stay so.
  for (std::size_t n = 1; n <= 9; ++n) {
    const std::vector<double> x1(n, 1.0), x2(n, 0.0);
    std::vector<double> y(n);
    std::feclearexcept(FE_ALL_EXCEPT);
    ewmix::arrays::mean_molar_mass(n, Input{x1.data(), 1}, Input{x2.data(), 1},
                                   Output{y.data(), 1});
    ewmix::arrays::mass_density(n, Input{x1.data(), 1}, Input{x2.data(), 1}, Output{y.data(), 1});
    EXPECT_EQ(std::fetestexcept(kFlags), 0) << n << " points";
  }
#endif
}

}  // namespace
