// A host's floating-point environment, as tests set it around a call of the
// library: a rounding direction (fesetround, which on 32-bit x86 sets the x87
// unit and SSE alike) and, where the target has one, the mode that flushes
// subnormal results and inputs to zero. The test's own arithmetic stays in the
// default environment: only the call itself runs in the caller's.
//
// The flush bits are set here with this file's own code, not the library's,
// so that a mistake in one does not hide in the other; whether a setting took
// effect is then checked by arithmetic (in_force), since an emulator may keep
// a bit it does not act on.
#ifndef EWMIX_TESTS_SUPPORT_CALLER_ENVIRONMENT_HPP
#define EWMIX_TESTS_SUPPORT_CALLER_ENVIRONMENT_HPP

#include <cfenv>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
#include <xmmintrin.h>
#define EWMIX_TEST_X86 1
#endif

#include "support/property_calls.hpp"

namespace ewmix::testing {

enum class Rounding { to_nearest, upward, downward, toward_zero };

// Which subnormals a flush mode replaces by zero: results (x86's
// flush-to-zero, FTZ), inputs (x86's denormals-are-zero, DAZ), or both. Only
// x86 sets the two apart; every other target with a flush mode has one bit
// for both.
enum class Flush { none, results, inputs, both };

struct CallerEnvironment {
  const char* name;
  Rounding rounding;
  Flush flush;
};

// Every environment a host may call in other than the default one. Each
// flush mode on its own as well as together: a guard that looked at only
// one of the two bits would pass with both set.
inline constexpr CallerEnvironment caller_environments[] = {
    {"upward", Rounding::upward, Flush::none},
    {"downward", Rounding::downward, Flush::none},
    {"toward_zero", Rounding::toward_zero, Flush::none},
    {"flush_to_zero", Rounding::to_nearest, Flush::results},
    {"denormals_are_zero", Rounding::to_nearest, Flush::inputs},
    {"flush_to_zero_and_denormals_are_zero", Rounding::to_nearest, Flush::both},
    {"downward_flush_to_zero_and_denormals_are_zero", Rounding::downward, Flush::both},
};

inline std::string PrintToString(const CallerEnvironment& e) { return e.name; }

inline int fenv_rounding(Rounding r) {
  switch (r) {
    case Rounding::upward: return FE_UPWARD;
    case Rounding::downward: return FE_DOWNWARD;
    case Rounding::toward_zero: return FE_TOWARDZERO;
    case Rounding::to_nearest: break;
  }
  return FE_TONEAREST;
}

inline bool flushes_results(Flush f) { return f == Flush::results || f == Flush::both; }
inline bool flushes_inputs(Flush f) { return f == Flush::inputs || f == Flush::both; }

// The flush mode of each target, or none. x86: MXCSR's FTZ (results) and DAZ
// (inputs), each on its own. aarch64: FPCR.FZ. 32-bit ARM: FPSCR.FZ. POWER:
// FPSCR.NI, the non-IEEE mode, in which a processor may flush. s390x and
// RISC-V have no such mode.
#if defined(EWMIX_TEST_X86)
constexpr bool target_has_flush_mode = true;
constexpr bool target_flushes_each_apart = true;
inline unsigned flush_bits(Flush f) {
  return (flushes_results(f) ? 0x8000u : 0u) | (flushes_inputs(f) ? 0x0040u : 0u);
}
inline void set_flush(Flush f) { _mm_setcsr((_mm_getcsr() & ~0x8040u) | flush_bits(f)); }
inline bool flush_bits_set() { return (_mm_getcsr() & 0x8040u) != 0; }
#elif defined(__aarch64__)
constexpr bool target_has_flush_mode = true;
constexpr bool target_flushes_each_apart = false;
inline std::uint64_t fpcr() {
  std::uint64_t v;
  __asm__ __volatile__("mrs %0, fpcr" : "=r"(v));
  return v;
}
inline void set_flush(Flush f) {
  const bool on = f != Flush::none;
  const std::uint64_t v = on ? (fpcr() | (1u << 24)) : (fpcr() & ~std::uint64_t{1u << 24});
  __asm__ __volatile__("msr fpcr, %0" : : "r"(v));
}
inline bool flush_bits_set() { return (fpcr() & (1u << 24)) != 0; }
#elif defined(__arm__)
constexpr bool target_has_flush_mode = true;
constexpr bool target_flushes_each_apart = false;
inline void set_flush(Flush f) {
  const unsigned v = __builtin_arm_get_fpscr();
  __builtin_arm_set_fpscr(f != Flush::none ? (v | (1u << 24)) : (v & ~(1u << 24)));
}
inline bool flush_bits_set() { return (__builtin_arm_get_fpscr() & (1u << 24)) != 0; }
#elif defined(__powerpc__)
constexpr bool target_has_flush_mode = true;
constexpr bool target_flushes_each_apart = false;
inline void set_flush(Flush f) {
  if (f != Flush::none) {
    __builtin_mtfsb1(29);
  } else {
    __builtin_mtfsb0(29);
  }
}
inline bool flush_bits_set() {
  const double f = __builtin_mffs();
  std::uint64_t v;
  std::memcpy(&v, &f, sizeof v);
  return (v & 0x4u) != 0;
}
#else
constexpr bool target_has_flush_mode = false;
constexpr bool target_flushes_each_apart = false;
inline void set_flush(Flush) {}
inline bool flush_bits_set() { return false; }
#endif

// Sets the environment (the flags are left as they are).
inline void enter(const CallerEnvironment& e) {
  std::fesetround(fenv_rounding(e.rounding));
  if (e.flush != Flush::none) set_flush(e.flush);
}

// Back to the default: round to nearest, no flush (flags left as they are).
inline void leave() {
  if (target_has_flush_mode) set_flush(Flush::none);
  std::fesetround(FE_TONEAREST);
}

// Whether the environment now in force is `e`, by arithmetic on values the
// compiler cannot see: 1 + 2^-60 rounds up only upward, 1 - 2^-60 down only
// downward and toward zero; 2^-1000 * 2^-60 (normal inputs, a subnormal
// result) is zero only when results are flushed, and the least subnormal
// times 2^100 (a subnormal input, a normal result) only when inputs are.
// Raises flags; call it outside a measurement.
inline bool in_force(const CallerEnvironment& e) {
  volatile double one = 1.0, tiny = 0x1p-60, small = 0x1p-1000, least = 0x1p-1074, large = 0x1p100;
  const double up = one + tiny;
  const double down = one - tiny;
  const double subnormal_result = small * tiny;
  const double from_subnormal = least * large;
  Rounding r = Rounding::to_nearest;
  if (up > 1.0) {
    r = Rounding::upward;
  } else if (down < 1.0) {
    const double minus = -one - tiny;
    r = minus < -1.0 ? Rounding::downward : Rounding::toward_zero;
  }
  // Zero by its bits: a comparison in the environment would itself read a
  // subnormal as zero under denormals-are-zero.
  auto is_zero = [](double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return (bits << 1) == 0;
  };
  return r == e.rounding && is_zero(subnormal_result) == flushes_results(e.flush) &&
         is_zero(from_subnormal) == flushes_inputs(e.flush);
}

// Why a test of `e` cannot run on this target, or empty when it can: the
// environment is set and checked once, then the default put back.
inline std::string cannot_run(const CallerEnvironment& e) {
  if (e.flush != Flush::none && !target_has_flush_mode) {
    return "this target has no flush-to-zero mode";
  }
  if ((e.flush == Flush::results || e.flush == Flush::inputs) && !target_flushes_each_apart) {
    return "this target's flush mode flushes inputs and results together";
  }
  enter(e);
  const bool ok = in_force(e);
  leave();
  std::feclearexcept(FE_ALL_EXCEPT);
  if (!ok) return std::string("the environment ") + e.name + " does not take effect here";
  return {};
}

// A library's routines, each called with the environment `e` set around the
// call alone: the trampolines below take the routine and the environment
// from these, which one test at a time sets (through_environment).
inline Routines environment_target;
inline const CallerEnvironment* environment_in_use = nullptr;

template <int index>
void EWMIX_CALL in_environment(const double* xval, const std::int64_t* nc, double* yval,
                               const std::int64_t* ncy, const std::int64_t* ixpos,
                               const std::int64_t* iypos, void* spare) {
  const RoutineFn fn = environment_target.functions[index];
  enter(*environment_in_use);
  fn(xval, nc, yval, ncy, ixpos, iypos, spare);
  leave();
}

template <int... index>
Routines wrapped_in_environment(std::integer_sequence<int, index...>) {
  Routines wrapped(nullptr);
  ((wrapped.functions[index] = in_environment<index>), ...);
  return wrapped;
}

inline Routines through_environment(const Routines& lib, const CallerEnvironment& e) {
  environment_target = lib;
  environment_in_use = &e;
  return wrapped_in_environment(std::make_integer_sequence<int, routine_count>{});
}

}  // namespace ewmix::testing

#endif  // EWMIX_TESTS_SUPPORT_CALLER_ENVIRONMENT_HPP
