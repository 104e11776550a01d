// The array code (src/arrays/ewmix_arrays.h) against the library's routines,
// point by point: every instruction-set copy of its loops and the entry
// points that choose among them give the routines' bits for every layout a
// host hands them (strides of 1, 3, 0 and negative ones, a derived water
// fraction, a result written over its own input), in every caller's
// environment, with the routines' flags and errno, and the caller's
// controls left as they were.
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "arrays/array_copies.h"
#include "arrays/ewmix_arrays.h"
#include "support/caller_environment.hpp"
#include "support/property_calls.hpp"
#include "support/target_skips.hpp"

namespace ewmix::testing {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The four array functions of one copy.
struct ArrayCopy {
  const char* name;
  bool (*runs_here)();
  decltype(&ewmix_array_mean_molar_mass) mean_molar_mass;
  decltype(&ewmix_array_density) density;
  decltype(&ewmix_array_enthalpy) enthalpy;
  decltype(&ewmix_array_viscosity) viscosity;
  decltype(&ewmix_array_inside) inside;
};

void PrintTo(const ArrayCopy& copy, std::ostream* os) { *os << copy.name; }

bool always() { return true; }
#if defined(EWMIX_ARRAYS_X86_64_V3) || defined(EWMIX_ARRAYS_X86_64_V4)
bool runs_x86_64_v3() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
         __builtin_cpu_supports("bmi2");
}
bool runs_x86_64_v4() {
  return runs_x86_64_v3() && __builtin_cpu_supports("avx512f") &&
         __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512cd") &&
         __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
}
#endif

const ArrayCopy copies[] = {
    {"chosen", always, ewmix_array_mean_molar_mass, ewmix_array_density, ewmix_array_enthalpy,
     ewmix_array_viscosity, ewmix_array_inside},
    {"baseline", always, ewmix_array_mean_molar_mass_baseline, ewmix_array_density_baseline,
     ewmix_array_enthalpy_baseline, ewmix_array_viscosity_baseline, ewmix_array_inside_baseline},
#if defined(EWMIX_ARRAYS_X86_64_V3)
    {"x86_64_v3", runs_x86_64_v3, ewmix_array_mean_molar_mass_x86_64_v3,
     ewmix_array_density_x86_64_v3, ewmix_array_enthalpy_x86_64_v3, ewmix_array_viscosity_x86_64_v3,
     ewmix_array_inside_x86_64_v3},
#endif
#if defined(EWMIX_ARRAYS_X86_64_V4)
    {"x86_64_v4", runs_x86_64_v4, ewmix_array_mean_molar_mass_x86_64_v4,
     ewmix_array_density_x86_64_v4, ewmix_array_enthalpy_x86_64_v4, ewmix_array_viscosity_x86_64_v4,
     ewmix_array_inside_x86_64_v4},
#endif
};

struct Point {
  double t, x1, x2;
};

// Sound and special values of each input, every combination: the liquid
// range, both sides of zero, the powers' overflow near 2 K and underflow
// just below 0 K, huge and subnormal values, infinities and NaN.
std::vector<Point> points() {
  const double ts[] = {298.15, 273.1499938964844, 353.15, 0.0,  -0.0, 1e-3, 2.15, -1e-3, -2.15,
                       1e300,  0x1p-1074,         inf,    -inf, nan};
  const double x1s[] = {0.5, 0.3, 0.0, -0.0, 1.0, 0x1p-1074, 0x1p-1030, -0.25, 1e300, inf, nan};
  const double x2s[] = {0.5, 0.7, 0.0, -0.0, 0x1p-1060, 2.0, -inf, nan};
  std::vector<Point> v;
  for (double t : ts)
    for (double x1 : x1s)
      for (double x2 : x2s) v.push_back({t, x1, x2});
  return v;
}

enum class Property { mean_molar_mass, density, enthalpy, viscosity };
constexpr Property properties[] = {Property::mean_molar_mass, Property::density, Property::enthalpy,
                                   Property::viscosity};
const char* name_of(Property p) {
  const char* names[] = {"mean molar mass", "density", "enthalpy", "viscosity"};
  return names[static_cast<int>(p)];
}
Routine routine_of(Property p) {
  const Routine routines[] = {Routine::mean_molar_mass, Routine::mass_density,
                              Routine::molar_enthalpy, Routine::viscosity};
  return routines[static_cast<int>(p)];
}

// How the points lie in memory: every input with `stride` (negative: the
// last point first), T broadcast from one value when `one_t`, no water
// fraction when `derived_water`, and the result over the ethanol fractions
// when `in_place`.
struct Layout {
  const char* name;
  std::int64_t stride;
  std::int64_t result_stride;
  bool one_t;
  bool derived_water;
  bool in_place;
};

constexpr Layout layouts[] = {
    {"contiguous", 1, 1, false, false, false},   {"every_third", 3, 2, false, false, false},
    {"reversed", -1, -2, false, false, false},   {"one_temperature", 1, 1, true, false, false},
    {"derived_water", 2, 1, false, true, false}, {"in_place", 1, 1, false, false, true},
};

// A strided array of n values from `values`, laid out as `stride` asks.
struct Strided {
  std::vector<double> storage;
  double* base;
  Strided(const std::vector<double>& values, std::int64_t stride) {
    const std::int64_t n = static_cast<std::int64_t>(values.size());
    const std::int64_t step = stride < 0 ? -stride : (stride == 0 ? 1 : stride);
    storage.assign(static_cast<std::size_t>(n * step + 1), -1234.5);
    base = stride < 0 ? storage.data() + (n - 1) * step : storage.data();
    for (std::int64_t i = 0; i < n && (stride != 0 || i == 0); ++i) base[i * stride] = values[i];
  }
};

struct Outcome {
  std::vector<double> results;
  std::vector<int> errors;
  std::int64_t range_errors = 0;
};

// The property of every point through `copy`, laid out as `layout` says.
Outcome through_array(const ArrayCopy& copy, Property p, const std::vector<Point>& pts,
                      const Layout& layout) {
  const std::int64_t n = static_cast<std::int64_t>(pts.size());
  std::vector<double> t, x1, x2;
  for (const Point& q : pts) {
    t.push_back(layout.one_t ? pts[0].t : q.t);
    x1.push_back(q.x1);
    x2.push_back(q.x2);
  }
  Strided ts(t, layout.one_t ? 0 : layout.stride), x1s(x1, layout.stride), x2s(x2, layout.stride);
  const std::int64_t t_stride = layout.one_t ? 0 : layout.stride;
  const double* water = layout.derived_water ? nullptr : x2s.base;
  Strided ys(std::vector<double>(pts.size(), nan), layout.result_stride);
  double* y = layout.in_place ? x1s.base : ys.base;
  const std::int64_t y_stride = layout.in_place ? layout.stride : layout.result_stride;
  Outcome out;
  std::vector<int> errors(pts.size(), -1);
  switch (p) {
    case Property::mean_molar_mass:
      copy.mean_molar_mass(n, x1s.base, layout.stride, water, layout.stride, y, y_stride);
      break;
    case Property::density:
      copy.density(n, x1s.base, layout.stride, water, layout.stride, y, y_stride);
      break;
    case Property::enthalpy:
      copy.enthalpy(n, ts.base, t_stride, x1s.base, layout.stride, water, layout.stride, y,
                    y_stride);
      break;
    case Property::viscosity:
      out.range_errors = copy.viscosity(n, ts.base, t_stride, x1s.base, layout.stride, water,
                                        layout.stride, y, y_stride, errors.data(), 1);
      break;
  }
  for (std::int64_t i = 0; i < n; ++i) out.results.push_back(y[i * y_stride]);
  out.errors = errors;
  return out;
}

// The same points through the library's routine, one call each; the water
// fraction, where the layout derives it, formed as the array code forms it.
std::vector<double> through_routine(Property p, const std::vector<Point>& pts,
                                    const Layout& layout) {
  std::vector<double> v;
  for (const Point& q : pts) {
    const double t = layout.one_t ? pts[0].t : q.t;
    const double x2 = layout.derived_water ? 1.0 - q.x1 : q.x2;
    v.push_back(call(routine_of(p), t, q.x1, x2, 2));
  }
  return v;
}

class ArrayCodeTest : public ::testing::TestWithParam<ArrayCopy> {
 protected:
  void SetUp() override {
    if (!GetParam().runs_here()) GTEST_SKIP() << "this processor cannot run " << GetParam().name;
  }
};

TEST_P(ArrayCodeTest, GivesTheRoutinesBitsInEveryLayout) {
  const std::vector<Point> pts = points();
  for (const Layout& layout : layouts) {
    for (const Property p : properties) {
      const Outcome got = through_array(GetParam(), p, pts, layout);
      const std::vector<double> expected = through_routine(p, pts, layout);
      int wrong = 0;
      for (std::size_t i = 0; i < pts.size() && wrong < 5; ++i) {
        const bool same = same_bits(expected[i], got.results[i]);
        EXPECT_TRUE(same) << name_of(p) << ", layout " << layout.name << ", point " << i;
        wrong += !same;
      }
    }
  }
}

TEST_P(ArrayCodeTest, NoPointsWriteNothing) {
  double y = 7.0;
  const double x = 0.5;
  int e = 7;
  GetParam().mean_molar_mass(0, &x, 1, &x, 1, &y, 1);
  GetParam().density(-1, &x, 1, nullptr, 1, &y, 1);
  GetParam().enthalpy(0, &x, 1, &x, 1, &x, 1, &y, 1);
  EXPECT_EQ(0, GetParam().viscosity(0, &x, 1, &x, 1, &x, 1, &y, 1, &e, 1));
  EXPECT_EQ(7.0, y);
  EXPECT_EQ(7, e);
}

// Each point's errno, the count, and errno after the call: ERANGE where a
// point was out of range, else the caller's own value.
TEST_P(ArrayCodeTest, ReportsEachRangeError) {
  const double t[] = {298.15, 2.15, 350.0, -0.01, 300.0};
  const double x1[] = {0.5, 0.5, 0.5, 0.5, 0.5};
  double y[5];
  int errors[5];
  errno = EDOM;
  EXPECT_EQ(2, GetParam().viscosity(5, t, 1, x1, 1, nullptr, 1, y, 1, errors, 1));
  EXPECT_EQ(ERANGE, errno);
  const int expected[] = {0, ERANGE, 0, ERANGE, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(expected[i], errors[i]) << "point " << i;
  errno = EDOM;
  EXPECT_EQ(0, GetParam().viscosity(1, t, 1, x1, 1, nullptr, 1, y, 1, nullptr, 1));
  EXPECT_EQ(EDOM, errno);
}

// In each environment a host may call in: the default results, the flags
// the routines raise point by point in the default environment (none
// cleared), and the caller's controls as they were.
TEST_P(ArrayCodeTest, IsTheSameInEveryCallerEnvironment) {
  if (!has_status_flags) EWMIX_SKIP_ON_THIS_TARGET() << "no floating-point status flags";
  const std::vector<Point> pts = points();
  const Layout& layout = layouts[0];
  for (const CallerEnvironment& e : caller_environments) {
    if (!cannot_run(e).empty()) continue;
    for (const Property p : properties) {
      std::feclearexcept(FE_ALL_EXCEPT);
      const std::vector<double> expected = through_routine(p, pts, layout);
      const int flags_expected = std::fetestexcept(FE_ALL_EXCEPT);
      std::feclearexcept(FE_ALL_EXCEPT);
      enter(e);
      const int rounding_before = std::fegetround();
      const Outcome got = through_array(GetParam(), p, pts, layout);
      const int rounding_after = std::fegetround();
      const bool flush_after = flush_bits_set();
      leave();
      const int flags = std::fetestexcept(FE_ALL_EXCEPT);
      std::feclearexcept(FE_ALL_EXCEPT);
      EXPECT_EQ(rounding_before, rounding_after) << e.name << ", " << name_of(p);
      EXPECT_EQ(e.flush != Flush::none, flush_after) << e.name << ", " << name_of(p);
      EXPECT_EQ(flags_expected, flags) << e.name << ", " << name_of(p);
      int wrong = 0;
      for (std::size_t i = 0; i < pts.size() && wrong < 5; ++i) {
        const bool same = same_bits(expected[i], got.results[i]);
        EXPECT_TRUE(same) << e.name << ", " << name_of(p) << ", point " << i;
        wrong += !same;
      }
    }
  }
}

// The box test: a point on a bound is inside, the next binary64 beyond it
// outside, and so is any NaN; one such point at every place of blocks of
// every length up to past two of the widest registers' loop steps, among
// points inside, is found (and a block of them all inside passes).
TEST_P(ArrayCodeTest, InsideFindsEveryPointOutsideItsBox) {
  const double box[5] = {283.15, 353.15, 0.0, 1.0, 0x1p-40};
  const double below_one = std::nextafter(1.0, 0.0);  // 2^-53 off 1: inside the tolerance
  struct Case {
    Point point;
    bool inside;
  };
  const Case cases[] = {
      {{283.15, 0.5, 0.5}, true},
      {{353.15, 0.0, 1.0}, true},
      {{300.0, -0.0, 1.0}, true},
      {{300.0, 1.0, 0x1p-40}, true},
      {{std::nextafter(283.15, 0.0), 0.5, 0.5}, false},
      {{std::nextafter(353.15, inf), 0.5, 0.5}, false},
      {{nan, 0.5, 0.5}, false},
      {{-inf, 0.5, 0.5}, false},
      {{300.0, -0x1p-1074, 1.0}, false},
      {{300.0, std::nextafter(1.0, 2.0), 0.0}, false},
      {{300.0, 0.5, 0.5 + 0x1p-40}, true},
      {{300.0, 0.5, 0.5 + 0x1p-39}, false},
      {{300.0, below_one, 0.0}, true},
      {{300.0, 0.5, nan}, false},
      {{300.0, inf, 0.5}, false},
  };
  const Point sound = {300.0, 0.25, 0.75};
  for (const Case& c : cases) {
    for (int n = 1; n <= 40; ++n) {
      for (int at = 0; at < n; ++at) {
        std::vector<double> t(n, sound.t), x1(n, sound.x1), x2(n, sound.x2);
        t[at] = c.point.t;
        x1[at] = c.point.x1;
        x2[at] = c.point.x2;
        EXPECT_EQ(c.inside ? 1 : 0, GetParam().inside(n, t.data(), x1.data(), x2.data(), box))
            << "T = " << c.point.t << ", x = (" << c.point.x1 << ", " << c.point.x2 << "), point "
            << at << " of " << n;
      }
    }
  }
  EXPECT_EQ(1, GetParam().inside(0, nullptr, nullptr, nullptr, box));
}

INSTANTIATE_TEST_SUITE_P(Every, ArrayCodeTest, ::testing::ValuesIn(copies),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ewmix::testing
