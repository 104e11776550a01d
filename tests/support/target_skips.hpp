// Tests that a target cannot run at all (WebAssembly has no floating-point
// status flags and no memory protection) skip themselves, saying why:
//
//   if (!has_status_flags) EWMIX_SKIP_ON_THIS_TARGET() << "no status flags";
//
// ctest reports such a test as skipped (SKIP_REGULAR_EXPRESSION matches the
// message's start, set in cmake/testing/GoogleTestSetup.cmake).
#ifndef EWMIX_TESTS_TARGET_SKIPS_HPP
#define EWMIX_TESTS_TARGET_SKIPS_HPP

#include <cfenv>

#include <gtest/gtest.h>

namespace ewmix::testing {

// WebAssembly's <cfenv> defines none of the exceptions: the arithmetic has
// no status flags to raise or test.
#if defined(FE_INEXACT) && defined(FE_OVERFLOW) && defined(FE_UNDERFLOW)
inline constexpr bool has_status_flags = true;
inline constexpr int fe_inexact = FE_INEXACT;
inline constexpr int fe_overflow = FE_OVERFLOW;
inline constexpr int fe_underflow = FE_UNDERFLOW;
#else
inline constexpr bool has_status_flags = false;
inline constexpr int fe_inexact = 1;
inline constexpr int fe_overflow = 2;
inline constexpr int fe_underflow = 4;
#endif

// A page of memory that faults when touched: WebAssembly's linear memory
// has no protection below its end.
#if defined(__wasm__)
inline constexpr bool has_guard_pages = false;
#else
inline constexpr bool has_guard_pages = true;
#endif

}  // namespace ewmix::testing

#define EWMIX_SKIP_ON_THIS_TARGET() GTEST_SKIP() << "ewmix: skipped on this target: "

#endif  // EWMIX_TESTS_TARGET_SKIPS_HPP
