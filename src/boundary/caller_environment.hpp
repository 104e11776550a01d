// Every result is defined in round-to-nearest with subnormals kept, but the
// routines run in the floating-point environment of whatever thread calls
// them: a host may have chosen another rounding direction (fesetround), or
// flush-to-zero and denormals-are-zero (a program linked with -ffast-math
// sets both at start-up). Each routine that does arithmetic therefore looks
// at the control bits that decide its results:
//
// - in the default environment (the overwhelmingly common case) it costs one
//   read of the control register, or with AVX-512 a flag-free probe of the
//   arithmetic, and a branch that is always predicted;
// - otherwise, out of line, it sets round-to-nearest with the flushes off,
//   computes, and puts the caller's control bits back exactly as they were.
//
// Only the bits that change a result are touched. Exception masks and trap
// enables stay the caller's, so an unmasked exception traps where IEEE-754
// arithmetic raises it, as in any other code of the host. The status flags the
// computation raises stay raised for the caller to see, and none raised before
// the call is cleared: where flags and controls share one register, the
// restore writes back the controls only.
//
// One block per architecture below. Each defines the control word, the bits
// that must be clear for the library's arithmetic (`result_bits`), and
// read_controls / write_controls. Nothing is exported, allocated or run at
// load: these are inline functions around single instructions.
#ifndef EWMIX_BOUNDARY_CALLER_ENVIRONMENT_HPP
#define EWMIX_BOUNDARY_CALLER_ENVIRONMENT_HPP

#include <cstdint>
#include <cstring>

#if defined(_MSC_VER) && !defined(__clang__) && (defined(_M_X64) || defined(_M_IX86))
#include <intrin.h>
#include <xmmintrin.h>
#endif

namespace ewmix::boundary {

#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
// x86 (64-bit, and 32-bit with SSE2, Linux and Windows): MXCSR. The
// library's double arithmetic is SSE2 only, so MXCSR is all that decides
// its results. The x87 unit carries doubles between functions on 32-bit
// targets, but only as loads and stores, which are exact whatever its
// rounding and precision control say; it never rounds a result of ours.
// Rounding control is bits 13-14, flush-to-zero bit 15, denormals-are-zero
// bit 6; the flags are bits 0-5 and the masks bits 7-12.
using Controls = std::uint32_t;
constexpr Controls result_bits = 0x6000u | 0x8000u | 0x0040u;

#if defined(_MSC_VER) && !defined(__clang__)
inline Controls read_controls() noexcept { return _mm_getcsr(); }
inline void write_controls(Controls c) noexcept {
  _ReadWriteBarrier();
  _mm_setcsr(c);
  _ReadWriteBarrier();
}
#else
inline Controls read_controls() noexcept {
  Controls c;
  __asm__ __volatile__("stmxcsr %0" : "=m"(c));
  return c;
}
// The memory clobber keeps the routine's loads of its inputs after the write,
// and its store of the result before the next one.
inline void write_controls(Controls c) noexcept {
  __asm__ __volatile__("ldmxcsr %0" : : "m"(c) : "memory");
}
#endif

#elif defined(__aarch64__)
// aarch64: FPCR holds controls only (the flags are in FPSR). Rounding mode
// bits 22-23, flush-to-zero bit 24; with the alternate handling of FEAT_AFP,
// AH (bit 1) and FIZ (bit 0, flushing of inputs) change results as well, and
// read as zero where the processor lacks them.
using Controls = std::uint64_t;
constexpr Controls result_bits = (3u << 22) | (1u << 24) | 0x3u;

inline Controls read_controls() noexcept {
  Controls c;
  __asm__ __volatile__("mrs %0, fpcr" : "=r"(c));
  return c;
}
inline void write_controls(Controls c) noexcept {
  __asm__ __volatile__("msr fpcr, %0" : : "r"(c) : "memory");
}

#elif defined(__arm__)
// 32-bit ARM with VFP: FPSCR, rounding mode bits 22-23 and flush-to-zero
// bit 24; it holds the cumulative flags (bits 0-4, 7) too.
using Controls = std::uint32_t;
constexpr Controls result_bits = (3u << 22) | (1u << 24);

inline Controls read_controls() noexcept {
  Controls c;
  __asm__ __volatile__("vmrs %0, fpscr" : "=r"(c));
  return c;
}
inline void write_controls(Controls c) noexcept {
  __asm__ __volatile__("vmsr fpscr, %0" : : "r"(c) : "memory");
}

#elif defined(__powerpc64__) || defined(__powerpc__)
// POWER: FPSCR, read into a floating-point register. Rounding is its last two
// bits, and the non-IEEE mode bit 2 (NI) lets the processor flush subnormals.
// Together with the inexact enable (bit 3) they form its last 4-bit field,
// which mtfsf writes alone: flags and the other enables are left as they are.
using Controls = std::uint64_t;
constexpr Controls result_bits = 0x7u;

inline Controls read_controls() noexcept {
  double fpscr;
  __asm__ __volatile__("mffs %0" : "=d"(fpscr));
  Controls c;
  std::memcpy(&c, &fpscr, sizeof c);
  return c;
}
inline void write_controls(Controls c) noexcept {
  double fpscr;
  std::memcpy(&fpscr, &c, sizeof fpscr);
  __asm__ __volatile__("mtfsf 0x01, %0" : : "d"(fpscr) : "memory");
}

#elif defined(__s390x__)
// z/Architecture: the FPC register, with the binary rounding mode in its
// last three bits; it holds masks, flags and the data-exception code too.
// There is no flush-to-zero mode for binary floating point.
using Controls = std::uint32_t;
constexpr Controls result_bits = 0x7u;

inline Controls read_controls() noexcept {
  Controls c;
  __asm__ __volatile__("efpc %0" : "=d"(c));
  return c;
}
inline void write_controls(Controls c) noexcept {
  __asm__ __volatile__("sfpc %0" : : "d"(c) : "memory");
}

#elif defined(__riscv)
// RISC-V: the frm CSR holds the rounding mode alone (the flags are in
// fflags). There is no flush-to-zero mode.
using Controls = std::uint64_t;
constexpr Controls result_bits = 0x7u;

inline Controls read_controls() noexcept {
  Controls c;
  __asm__ __volatile__("frrm %0" : "=r"(c));
  return c;
}
inline void write_controls(Controls c) noexcept {
  __asm__ __volatile__("fsrm %0" : : "r"(c) : "memory");
}

#elif defined(__wasm__)
// WebAssembly: no control register at all. Its arithmetic always rounds to
// nearest, ties to even, keeps subnormals and raises no flags: the
// environment is fixed, so a caller cannot be in another, and the check
// below is a constant that leaves nothing in the code.
using Controls = std::uint32_t;
constexpr Controls result_bits = 0;

inline Controls read_controls() noexcept { return 0; }
inline void write_controls(Controls /*c*/) noexcept {}

#else
#error "the floating-point control register of this architecture is not known"
#endif

// Whether the caller's controls give the library's own arithmetic.
constexpr bool is_default(Controls c) noexcept { return (c & result_bits) == 0; }

#if defined(__x86_64__) && defined(__AVX512F__) && defined(__GNUC__)
// With AVX-512 the hot path asks the arithmetic itself rather than the
// register. Reading MXCSR (stmxcsr, as vstmxcsr) costs about as much as a
// whole call of the cheap routines in throughput, while this probe costs a
// few cycles; it must raise no flag and trap in no environment, since a host
// may have unmasked any exception, the denormal-operand one included:
//
// - vroundpd with immediate 0x0C rounds {-0.5, -1.5} to integers in the
//   register's rounding direction with the precision exception suppressed:
//   {-0, -2} to nearest, {-0, -1} upward and toward zero, {-1, -2} downward.
//   The operands are normal, so no other exception can arise.
// - vaddsd {rn-sae} then adds the least subnormal to lane 0 in
//   round-to-nearest with every exception suppressed (no flag, no trap, even
//   for the subnormal operand); lane 1 is passed through. Denormals-are-zero
//   reads the operand as zero and flush-to-zero writes the exact subnormal
//   sum as zero, each on its own, so lane 0 keeps the subnormal only when
//   both are off. (Suppression leaves both flush controls in force.)
// - The pair must then be {2^-1074, -2}. vptest sets CF when it has every
//   bit of that pair, which no other outcome has: +0 and -1.0 lack the
//   subnormal's one bit, -1.0 lacks the top exponent bit of -2. One
//   instruction tests it, with nothing of the register read.
//
// A caller outside the default still takes the register path below, which
// reads MXCSR to put the caller's bits back exactly.
//
// The probe's two constants lie side by side, so that a routine can keep
// them in one object beside its own and address all of them from one
// register (held_in_register below).
using ProbePair = double __attribute__((vector_size(16)));
struct ProbeConstants {
  ProbePair in_default;  // {2^-1074, -2}
  ProbePair halves;      // {-0.5, -1.5}
};
inline constexpr ProbeConstants probe_constants = {{0x1p-1074, -2.0}, {-0.5, -1.5}};

inline bool caller_environment_is_default(
    const ProbeConstants& constants = probe_constants) noexcept {
  ProbePair probe;
  bool has_every_bit;
  __asm__ __volatile__(
      "vroundpd $0x0c, %[halves], %[probe]\n\t"
      "vaddsd %{rn-sae%}, %[expected], %[probe], %[probe]\n\t"
      "vptest %[expected], %[probe]"
      : "=@ccc"(has_every_bit), [probe] "=&x"(probe)
      : [halves] "m"(constants.halves), [expected] "x"(constants.in_default));
  return has_every_bit;
}

// `object`, at an address the compiler cannot see through: it then forms the
// address once (one 7-byte lea) and reads every member from that register,
// 5 bytes an operand, where the address it knows has each operand carry its
// own RIP-relative one (8 to 10 bytes). Two of these on one object in one
// routine are one: the compiler merges identical asm statements.
template <class T>
inline const T& held_in_register(const T& object) noexcept {
  const T* address = &object;
  __asm__("" : "+r"(address));
  return *address;
}
#else
// The register read needs no constants.
struct ProbeConstants {};
inline constexpr ProbeConstants probe_constants = {};

inline bool caller_environment_is_default(
    const ProbeConstants& /*constants*/ = probe_constants) noexcept {
  return is_default(read_controls());
}

// Without the probe a routine's constants are addressed as the compiler
// chooses.
template <class T>
constexpr const T& held_in_register(const T& object) noexcept {
  return object;
}
#endif

// The controls of `now` with the result bits of `caller` put back: flags
// raised meanwhile and every other control stay as they are now.
constexpr Controls with_result_bits_of(Controls caller, Controls now) noexcept {
  return (now & ~result_bits) | (caller & result_bits);
}

// EWMIX_RARE_PATH marks a routine's path for the rare calls (another
// environment, another count, positions that name no place), which its hot
// path reaches by a jump with the routine's own arguments in their own
// registers. Unlike EWMIX_COLD it does not say cold: GCC would then move the
// branch to it into a section of cold code of its own, out of reach of a
// two-byte jump, where after the hot path's return it costs nothing; and
// noipa keeps GCC from dropping its unused parameters, which would have the
// hot path move arguments into other registers before the jump.
#if defined(__GNUC__)
#define EWMIX_EXPECT_TRUE(condition) __builtin_expect(!!(condition), 1)
#define EWMIX_COLD __attribute__((cold, noinline))
#if defined(__clang__)
#define EWMIX_RARE_PATH __attribute__((noinline))
#else
#define EWMIX_RARE_PATH __attribute__((noipa))
#endif
#else
#define EWMIX_EXPECT_TRUE(condition) (condition)
#define EWMIX_COLD __declspec(noinline)
#define EWMIX_RARE_PATH __declspec(noinline)
#endif

// The routine's signature, the host's argument list. A reference, not a
// pointer: the call through it is then a direct call (UBSan checks calls
// through a function pointer with a handler of its C++ runtime, which a C
// host does not link).
using RoutineBody = void (&)(const double*, const std::int64_t*, double*, const std::int64_t*,
                             const std::int64_t*, const std::int64_t*, void*) noexcept;

// `Body` in round-to-nearest with the flushes off, for a caller that chose
// otherwise. It reads the controls again rather than take them as an
// argument: with the routine's own arguments in their own registers, the
// call from the routine is a jump, and the default path needs no stack
// frame for it. SPARE, which no routine reads, is not among them: as the
// seventh argument it lies on the stack, and passing it on had GCC load it
// and save a register on the hot path; the body gets a null pointer.
template <RoutineBody Body>
EWMIX_RARE_PATH void in_default_environment(const double* xval, const std::int64_t* nc,
                                            double* yval, const std::int64_t* ncy,
                                            const std::int64_t* ixpos,
                                            const std::int64_t* iypos) noexcept {
  const Controls caller = read_controls();
  write_controls(caller & ~result_bits);
  Body(xval, nc, yval, ncy, ixpos, iypos, nullptr);
  write_controls(with_result_bits_of(caller, read_controls()));
}

// `Body` as the library defines its results, whatever the caller's
// environment.
template <RoutineBody Body>
inline void in_library_environment(const double* xval, const std::int64_t* nc, double* yval,
                                   const std::int64_t* ncy, const std::int64_t* ixpos,
                                   const std::int64_t* iypos, void* spare) noexcept {
  if (EWMIX_EXPECT_TRUE(caller_environment_is_default())) {
    Body(xval, nc, yval, ncy, ixpos, iypos, spare);
    return;
  }
  in_default_environment<Body>(xval, nc, yval, ncy, ixpos, iypos);
}

// The same for a body that keeps its constants in one object beside the
// probe's (`constants.probe`) and reads them through held_in_register: the
// check then reads the probe's through the same register, and the hot path
// forms one address for all of them.
template <RoutineBody Body, const auto& constants>
inline void in_library_environment(const double* xval, const std::int64_t* nc, double* yval,
                                   const std::int64_t* ncy, const std::int64_t* ixpos,
                                   const std::int64_t* iypos, void* spare) noexcept {
  if (EWMIX_EXPECT_TRUE(caller_environment_is_default(held_in_register(constants).probe))) {
    Body(xval, nc, yval, ncy, ixpos, iypos, spare);
    return;
  }
  in_default_environment<Body>(xval, nc, yval, ncy, ixpos, iypos);
}

// The same for a loop over many points (src/arrays): one check for the
// whole loop, which runs inline in the default environment and out of line,
// with the caller's bits put back after it, otherwise.
template <class Loop>
EWMIX_COLD void run_in_default_environment(const Loop& loop) noexcept {
  const Controls caller = read_controls();
  write_controls(caller & ~result_bits);
  loop();
  write_controls(with_result_bits_of(caller, read_controls()));
}

template <class Loop>
inline void run_in_library_environment(const Loop& loop) noexcept {
  if (EWMIX_EXPECT_TRUE(caller_environment_is_default())) {
    loop();
    return;
  }
  run_in_default_environment(loop);
}

}  // namespace ewmix::boundary

#endif  // EWMIX_BOUNDARY_CALLER_ENVIRONMENT_HPP
