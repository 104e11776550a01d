// The benchmarks' own copies of the routines give the library's bits: the
// inline formulas a host could write (inline_baselines.hpp) and the plain
// copies with the host's argument list (plain_routines.hpp), the viscosity's
// formula with the library's power of ten in place of the C library's pow
// that the benchmark's baseline calls. A benchmark
// that measured a copy computing something else would compare the library
// with the wrong work, so each copy is held to the library's results over
// the digest's fixed input set (the grid and the random part, with its
// special values, counts and second inputs), every NaN matching any NaN.
#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "inline_baselines.hpp"
#include "math/power_of_ten.hpp"
#include "plain_routines.hpp"
#include "support/binary64.hpp"
#include "support/property_calls.hpp"
#include "support/result_digest.hpp"

namespace {

using ewmix::testing::Arguments;
using ewmix::testing::Routine;
using ewmix::testing::RoutineFn;
using ewmix::testing::Routines;

// Counts the inputs on which `same(input)` is false, and shows the first few.
template <class Same>
long mismatches(const char* what, Same same) {
  long count = 0;
  for (int part = 0; part < ewmix::testing::digest::part_count; ++part) {
    ewmix::testing::digest::for_each_input(part, [&](const Arguments& in) {
      std::string shown;
      if (same(in, shown)) return;
      if (++count <= 5) {
        ADD_FAILURE() << what << " at T=" << ewmix::testing::describe(in.t) << " x=("
                      << ewmix::testing::describe(in.x1) << ", " << ewmix::testing::describe(in.x2)
                      << ") nc=" << in.nc << " ncy=" << in.ncy << ": " << shown;
      }
    });
  }
  return count;
}

// The plain copies with the host's arguments, as the library's own routines
// are called: the same layouts, counts and sentinel-filled molar-mass vector.
TEST(PlainCopies, GiveTheLibrarysBits) {
  const Routines library;
  const struct {
    Routine routine;
    RoutineFn plain;
  } copies[] = {{Routine::molar_masses, plain::molwts},
                {Routine::mean_molar_mass, plain::avmolw},
                {Routine::mass_density, plain::dmass},
                {Routine::molar_enthalpy, plain::enth}};
  for (const auto& c : copies) {
    const char* name = ewmix::testing::entry(c.routine).name;
    const long count = mismatches(name, [&](const Arguments& in, std::string& shown) {
      constexpr double sentinel = ewmix::testing::digest::digest_sentinel;
      double ours[3] = {sentinel, sentinel, sentinel};
      double theirs[3] = {sentinel, sentinel, sentinel};
      ewmix::testing::call_in_standard_layout(library.of(c.routine), c.routine, in, ours);
      ewmix::testing::call_in_standard_layout(c.plain, c.routine, in, theirs);
      for (int k = 0; k < 3; ++k) {
        if (!ewmix::testing::same_result(ours[k], theirs[k])) {
          shown = "element " + std::to_string(k + 1) + ": library " +
                  ewmix::testing::describe(ours[k]) + ", copy " +
                  ewmix::testing::describe(theirs[k]);
          return false;
        }
      }
      return true;
    });
    EXPECT_EQ(count, 0) << name;
  }
}

// The viscosity's inline formula with the library's own power of ten, the
// one part that differs from the library where the C library's pow does.
double inline_visc_with_library_power(const double* v) {
  return inline_visc_with([](double e) { return ewmix::power_of_ten(e); }, v);
}

// The inline formulas take the host's value vector of two components, as the
// benchmarks give it; the library is called with the count of two.
TEST(InlineBaselines, GiveTheLibrarysBits) {
  const struct {
    Routine routine;
    double (*formula)(const double*);
  } baselines[] = {{Routine::mean_molar_mass, inline_avmolw},
                   {Routine::mass_density, inline_dmass},
                   {Routine::molar_enthalpy, inline_enth},
                   {Routine::viscosity, inline_visc_with_library_power}};
  for (const auto& b : baselines) {
    const char* name = ewmix::testing::entry(b.routine).name;
    const long count = mismatches(name, [&](const Arguments& in, std::string& shown) {
      const double xval[4] = {in.t, in.second, in.x1, in.x2};
      const double ours = ewmix::testing::call(b.routine, in.t, in.x1, in.x2, 2, in.second);
      const double theirs = b.formula(xval);
      if (ewmix::testing::same_result(ours, theirs)) return true;
      shown = "library " + ewmix::testing::describe(ours) + ", inline " +
              ewmix::testing::describe(theirs);
      return false;
    });
    EXPECT_EQ(count, 0) << name;
  }
}

// How far the benchmark's viscosity baseline, with the C library's pow, is
// from the library's bits: said, not asserted (it is the C library's).
TEST(InlineBaselines, ViscosityWithTheCLibrarysPow) {
  long inputs = 0;
  long differing = 0;
  for (int part = 0; part < ewmix::testing::digest::part_count; ++part) {
    ewmix::testing::digest::for_each_input(part, [&](const Arguments& in) {
      const double xval[4] = {in.t, in.second, in.x1, in.x2};
      ++inputs;
      if (!ewmix::testing::same_result(inline_visc_with_library_power(xval), inline_visc(xval))) {
        ++differing;
      }
    });
  }
  std::printf("the viscosity with the C library's pow: other bits on %ld of %ld inputs\n",
              differing, inputs);
  RecordProperty("differing", static_cast<int>(differing));
}

}  // namespace
