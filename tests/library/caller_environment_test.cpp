// What a call leaves of the caller's floating-point environment: its
// rounding direction, flush mode and exception masks exactly as they were,
// and its status flags with those the computation raised added, the same
// flags as in the default environment, none cleared. (That the results are
// the same is the digest's test.)
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/caller_environment.hpp"
#include "support/golden_cases.hpp"
#include "support/property_calls.hpp"
#include "support/target_skips.hpp"

namespace ewmix::testing {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr int ieee_flags = FE_INEXACT | FE_UNDERFLOW | FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID;

// The default environment as one more entry, for the tests that compare.
constexpr CallerEnvironment default_environment = {"default", Rounding::to_nearest, Flush::none};

std::vector<CallerEnvironment> every_environment() {
  std::vector<CallerEnvironment> all = {default_environment};
  all.insert(all.end(), std::begin(caller_environments), std::end(caller_environments));
  return all;
}

struct Input {
  Routine routine;
  double t, x1, x2;
};

// The golden table, and inputs at the edges where each exception arises:
// 1/T at T = 0 (divide-by-zero), the powers overflowing near 2 K and
// vanishing just below 0 K, T^4 overflowing in the enthalpy, infinity minus
// infinity (invalid), 0/0 in the density of an empty composition, and
// subnormal fractions.
std::vector<Input> inputs() {
  std::vector<Input> v;
  for (const GoldenCase& c : golden_cases) v.push_back({c.routine, c.t, c.x1, c.x2});
  const Routine routines[] = {Routine::mean_molar_mass, Routine::mass_density,
                              Routine::molar_enthalpy, Routine::viscosity};
  const double temperatures[] = {298.15, 0.0, -0.0, 1e-3, -1e-3, 2.15, -1.0, -2.15, 1e300, inf};
  const double fractions[][2] = {{0.5, 0.5}, {0.0, 0.0}, {1.0, 0.0}, {0x1p-1074, 0x1p-1060}};
  for (const Routine r : routines) {
    for (const double t : temperatures) {
      for (const auto& x : fractions) v.push_back({r, t, x[0], x[1]});
    }
  }
  v.push_back({Routine::viscosity, nan, 0.5, 0.5});
  return v;
}

std::string describe_input(const Input& in) {
  const char* names[] = {"mean molar mass", "density", "enthalpy", "viscosity"};
  return std::string(names[static_cast<int>(in.routine)]) + " at T = " + describe(in.t) +
         ", x = (" + describe(in.x1) + ", " + describe(in.x2) + ")";
}

// The flags one call raises with the caller in `e`, from none raised.
int flags_raised(const CallerEnvironment& e, const Input& in) {
  std::feclearexcept(FE_ALL_EXCEPT);
  const Routines lib = through_environment(Routines{}, e);
  (void)call(lib.of(in.routine), in.routine, in.t, in.x1, in.x2, 2);
  return std::fetestexcept(ieee_flags);
}

class CallerEnvironmentTest : public ::testing::TestWithParam<CallerEnvironment> {
 protected:
  void SetUp() override {
    const std::string why = cannot_run(GetParam());
    if (!why.empty()) EWMIX_SKIP_ON_THIS_TARGET() << why;
  }
  void TearDown() override { std::feclearexcept(FE_ALL_EXCEPT); }
};

TEST_P(CallerEnvironmentTest, RaisesTheFlagsOfTheDefaultEnvironment) {
  for (const Input& in : inputs()) {
    const int expected = flags_raised(default_environment, in);
    EXPECT_EQ(expected, flags_raised(GetParam(), in)) << describe_input(in);
  }
}

TEST_P(CallerEnvironmentTest, InexactAndOverflowReachTheCaller) {
  const CallerEnvironment& e = GetParam();
  EXPECT_EQ(FE_INEXACT, flags_raised(e, {Routine::viscosity, 298.15, 0.5, 0.5}));
  EXPECT_EQ(FE_INEXACT, flags_raised(e, {Routine::molar_enthalpy, 298.15, 0.5, 0.5}));
  // The ethanol power overflows below about 2.21 K.
  EXPECT_EQ(FE_INEXACT | FE_OVERFLOW, flags_raised(e, {Routine::viscosity, 2.15, 0.5, 0.5}));
  // 0.5 * MW(i) and their sum are exact: nothing is raised.
  EXPECT_EQ(0, flags_raised(e, {Routine::mean_molar_mass, 0.0, 0.5, 0.5}));
}

TEST_P(CallerEnvironmentTest, ClearsNoFlag) {
  const Routines lib = through_environment(Routines{}, GetParam());
  for (const Routine r : {Routine::mean_molar_mass, Routine::mass_density, Routine::molar_enthalpy,
                          Routine::viscosity}) {
    std::feraiseexcept(ieee_flags);
    (void)call(lib.of(r), r, 298.15, 0.5, 0.5, 2);
    EXPECT_EQ(ieee_flags, std::fetestexcept(ieee_flags));
  }
  std::feraiseexcept(ieee_flags);
  double y[2];
  const std::int64_t ncy = 2, iypos = 1;
  lib.of(Routine::molar_masses)(nullptr, nullptr, y, &ncy, nullptr, &iypos, nullptr);
  EXPECT_EQ(ieee_flags, std::fetestexcept(ieee_flags));
}

// The caller's controls as one value: on x86 all of MXCSR but its flags,
// with the x87 control word on 32-bit x86; elsewhere the rounding direction,
// the flush bit and, with glibc, the exceptions that trap.
std::uint64_t controls() {
#if defined(EWMIX_TEST_X86)
  std::uint64_t c = _mm_getcsr() & ~0x3Fu;
#if defined(__i386__)
  std::uint16_t cw;
  __asm__ __volatile__("fnstcw %0" : "=m"(cw));
  c |= std::uint64_t{cw} << 32;
#endif
  return c;
#else
  std::uint64_t c = static_cast<std::uint64_t>(std::fegetround()) & 0xffffu;
  if (flush_bits_set()) c |= 1u << 16;
#if defined(__GLIBC__)
  c |= static_cast<std::uint64_t>(fegetexcept()) << 32;
#endif
  return c;
#endif
}

// Makes invalid, divide-by-zero and overflow trap where the target can, so
// that the masks are part of what must survive; returns whether it could.
bool enable_traps() {
#if defined(EWMIX_TEST_X86)
  _mm_setcsr(_mm_getcsr() & ~(_MM_MASK_INVALID | _MM_MASK_DIV_ZERO | _MM_MASK_OVERFLOW));
  return true;
#elif defined(__GLIBC__)
  return feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) != -1 &&
         fegetexcept() == (FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
#else
  return false;
#endif
}

void disable_traps() {
#if defined(EWMIX_TEST_X86)
  _mm_setcsr(_mm_getcsr() | _MM_MASK_INVALID | _MM_MASK_DIV_ZERO | _MM_MASK_OVERFLOW);
#elif defined(__GLIBC__)
  fedisableexcept(FE_ALL_EXCEPT);
#endif
}

// Liquid-range calls raise nothing but inexact, so they run with the
// other exceptions trapping; the controls after each call are those before.
TEST_P(CallerEnvironmentTest, LeavesTheControlsAsTheCallerSetThem) {
  const CallerEnvironment& e = GetParam();
  for (const bool traps : {false, true}) {
    if (traps && !enable_traps()) {
      std::cout
          << "[ note     ] this target does not keep exceptions trapping: masks as they are\n";
      continue;
    }
    SCOPED_TRACE(traps ? "with traps" : "all exceptions masked");
    enter(e);
    const std::uint64_t before = controls();
    for (const Routine r : {Routine::mean_molar_mass, Routine::mass_density,
                            Routine::molar_enthalpy, Routine::viscosity}) {
      (void)call(r, 298.15, 0.3, 0.7, 2);
      const std::uint64_t after = controls();
      EXPECT_EQ(before, after) << "after the routine " << static_cast<int>(r);
    }
    leave();
    if (traps) disable_traps();
  }
}

#if defined(EWMIX_TEST_X86)
// MXCSR around one call: the caller's whole register goes in (controls, masks
// and no flags), and the whole register coming out is kept for the test.
unsigned mxcsr_in = 0x1f80u;
unsigned mxcsr_out = 0;

template <int index>
void EWMIX_CALL with_mxcsr(const double* xval, const std::int64_t* nc, double* yval,
                           const std::int64_t* ncy, const std::int64_t* ixpos,
                           const std::int64_t* iypos, void* spare) {
  const RoutineFn fn = Routines{}.functions[index];
  _mm_setcsr(mxcsr_in);
  fn(xval, nc, yval, ncy, ixpos, iypos, spare);
  mxcsr_out = _mm_getcsr();
  _mm_setcsr(0x1f80u);
}

template <int... index>
Routines wrapped_with_mxcsr(std::integer_sequence<int, index...>) {
  Routines wrapped(nullptr);
  ((wrapped.functions[index] = with_mxcsr<index>), ...);
  return wrapped;
}

// The register of the caller in `e`, every exception masked: round-to-nearest
// is 0, upward 0x4000, downward 0x2000, toward zero 0x6000.
unsigned mxcsr_of(const CallerEnvironment& e) {
  const unsigned rounding[] = {0x0000u, 0x4000u, 0x2000u, 0x6000u};
  return 0x1f80u | rounding[static_cast<int>(e.rounding)] | flush_bits(e.flush);
}

struct Outcome {
  double result;
  unsigned mxcsr;
};

Outcome call_with_mxcsr(unsigned mxcsr, const Input& in) {
  static const Routines lib = wrapped_with_mxcsr(std::make_integer_sequence<int, routine_count>{});
  mxcsr_in = mxcsr;
  const double y = call(lib.of(in.routine), in.routine, in.t, in.x1, in.x2, 2);
  return {y, mxcsr_out};
}

// With each exception unmasked in turn (invalid, denormal operand, divide by
// zero, overflow, underflow, inexact), every call whose arithmetic does not
// raise that exception in the default environment runs without a trap, gives
// the default result, and leaves MXCSR as it was plus exactly the flags the
// default call raises (the denormal-operand flag among them): the check of
// the environment itself raises none, whatever the caller set.
TEST_P(CallerEnvironmentTest, TrapsAndFlagsOnlyAsTheDefaultEnvironment) {
  const CallerEnvironment& e = GetParam();
  const char* names[] = {"invalid",  "denormal",  "divide-by-zero",
                         "overflow", "underflow", "inexact"};
  int checked = 0;
  for (const Input& in : inputs()) {
    const Outcome reference = call_with_mxcsr(0x1f80u, in);
    const unsigned raised = reference.mxcsr & 0x3fu;
    for (int exception = 0; exception < 6; ++exception) {
      if ((raised >> exception) & 1u) continue;  // it would trap there as well
      const unsigned before = mxcsr_of(e) & ~(0x80u << exception);
      const Outcome got = call_with_mxcsr(before, in);
      ++checked;
      EXPECT_TRUE(same_bits(reference.result, got.result))
          << describe_input(in) << ", " << names[exception] << " unmasked";
      EXPECT_EQ(before | raised, got.mxcsr)
          << describe_input(in) << ", " << names[exception] << " unmasked: MXCSR 0x" << std::hex
          << before << " before";
    }
  }
  std::cout << "[ figures  ] " << checked << " calls with one exception unmasked, caller in "
            << e.name << "\n";
}
#endif

INSTANTIATE_TEST_SUITE_P(Every, CallerEnvironmentTest, ::testing::ValuesIn(every_environment()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ewmix::testing
