// Calling the five routines the way a host does, for the GoogleTest suites.
#ifndef EWMIX_TESTS_PROPERTY_CALLS_HPP
#define EWMIX_TESTS_PROPERTY_CALLS_HPP

#include <cstddef>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "support/binary64.hpp"
#include "support/routines.hpp"

namespace ewmix::testing {

// The routines of a library, in ordinal order: the linked one by default,
// or pointers a test resolved from a loaded module.
struct Routines {
  RoutineFn functions[routine_count] = {};

  Routines() {
    for (const RoutineEntry& e : routine_table)
      functions[e.ordinal - 1] = linked_routine(e.routine);
  }
  // None yet, for a program that does not link the library.
  explicit Routines(std::nullptr_t) {}

  RoutineFn of(Routine r) const { return functions[entry(r).ordinal - 1]; }

  // Each routine as resolve(entry) gives it, e.g. from dlsym or GetProcAddress.
  template <class Resolve>
  static Routines resolved(Resolve&& resolve) {
    Routines r(nullptr);
    for (const RoutineEntry& e : routine_table) r.functions[e.ordinal - 1] = resolve(e);
    return r;
  }
};

// One call of a one-value routine in the standard layout (routines.hpp).
inline double call(RoutineFn f, Routine r, double t, double x1, double x2, std::int64_t nc,
                   double second = 0.0) {
  double yval[1] = {std::numeric_limits<double>::quiet_NaN()};
  call_in_standard_layout(f, r, Arguments{t, second, x1, x2, nc, 2}, yval);
  return yval[0];
}

inline double call(Routine r, double t, double x1, double x2, std::int64_t nc = 2,
                   double second = 0.0) {
  return call(Routines{}.of(r), r, t, x1, x2, nc, second);
}

// Golden values match bit for bit, any NaN matching any NaN.
inline ::testing::AssertionResult same_bits(double expected, double actual) {
  if (same_result(expected, actual)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "expected " << describe(expected) << ", got " << describe(actual);
}

}  // namespace ewmix::testing

#endif  // EWMIX_TESTS_PROPERTY_CALLS_HPP
