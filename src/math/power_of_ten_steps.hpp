// The steps of 10^x that both kernels are written with (power_of_ten.cpp
// and the kernel it includes, power_of_ten_baseline.hpp or
// power_of_ten_fused.hpp): exact bit moves, the argument reduction's shared
// parts, the shape of the fast path's result and the two-sided rounding
// test, for one exponent and, where the build takes pairs, for two in lanes.
//
// Part of power_of_ten.cpp's translation unit (through
// power_of_ten_kernel.hpp), and of the lanes' (power_of_ten_lanes.hpp, for
// the same fast-path templates): everything has internal linkage in each, as
// in one file, so that splitting the code into files changes nothing of what
// it compiles to.
#ifndef EWMIX_MATH_POWER_OF_TEN_STEPS_HPP
#define EWMIX_MATH_POWER_OF_TEN_STEPS_HPP

#include <cstdint>
#include <cstring>

#include "math/power_of_ten.hpp"
#include "math/power_of_ten_data.hpp"

// Binary64 with each operation rounded on its own: the compiler must not
// contract anything itself, which would break the error-free transformations
// and the bounds. The build turns contraction off, and the pragmas say so to
// the compilers that read them, for the rest of the translation unit.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#elif defined(_MSC_VER)
#pragma fp_contract(off)
#endif

namespace ewmix {
namespace {  // NOLINT(cert-dcl59-cpp): one translation unit, see above

using namespace detail::pow10;

inline std::uint64_t bits_of(double v) noexcept {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

inline double from_bits(std::uint64_t b) noexcept {
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

// 2^k for -1022 <= k <= 1023.
inline double pow2(std::int64_t k) noexcept {
  return from_bits(static_cast<std::uint64_t>(k + 1023) << 52);
}

// v * 2^k for any k with a normal or exact result, in at most two exact steps.
inline double scale(double v, std::int64_t k) noexcept {
  if (k > 1023) return (v * pow2(1023)) * pow2(k - 1023);
  if (k < -1022) return (v * pow2(k + 64)) * 0x1p-64;
  return v * pow2(k);
}

// s + e == a + b exactly, s = RN(a + b) (Knuth).
inline void two_sum(double a, double b, double& s, double& e) noexcept {
  s = a + b;
  const double bb = s - a;
  e = (a - (s - bb)) + (b - bb);
}

// ---------------------------------------------------------------------------
// Argument reduction.

inline constexpr std::int64_t kTableSize = std::int64_t{1} << kIndexBits;
inline constexpr std::uint64_t kIndexMask = (std::uint64_t{1} << kIndexBits) - 1u;

// Adding it rounds to an integer: 1.5 * 2^52, plus 1023 N so that the sum's
// bits hold n + 1023 N below the exponent field. n's table index is their
// low kIndexBits bits and, since |n| < 2^19, the bits above them are M + 1023
// plus a part that a shift by 52 drops: 2^M's bits in two shifts.
inline constexpr double kRoundShift = 0x1.8p52 + 1023.0 * static_cast<double>(kTableSize);
inline constexpr double kHeadGrid = 0x1.8p28;  // adding it rounds to a multiple of 2^-24

// The bits of n + kRoundShift as n (two's complement): the same for one
// exponent (U = uint64_t) and for lanes of them.
template <class U>
inline U index_of_shifted(U shifted_bits) noexcept {
  return shifted_bits - bits_of(kRoundShift);
}

// 2^M = 2^floor(n / N) for -1022 <= M <= 1023, as bits, from n.
template <class U>
inline U scale_bits(U n) noexcept {
  return ((n + bits_of(kRoundShift)) >> kIndexBits) << 52;
}

inline unsigned table_index(std::uint64_t n) noexcept {
  return static_cast<unsigned>(n & kIndexMask);
}

// n = round(x * N log2(10)) (|n| < 2^19 for |x| < 324) from its shifted sum;
// nd = n as a double.
inline std::int64_t reduction_index(double shifted, double& nd) noexcept {
  nd = shifted - kRoundShift;
  return static_cast<std::int64_t>(index_of_shifted(bits_of(shifted)));
}

inline double scale_of(std::int64_t n) noexcept {
  return from_bits(scale_bits(static_cast<std::uint64_t>(n)));
}

inline std::int64_t binary_exponent(std::int64_t n) noexcept {
  return (n - static_cast<std::int64_t>(table_index(static_cast<std::uint64_t>(n)))) / kTableSize;
}

// The fields of 2^(j/N) that the fast path reads, for one exponent or (in
// lanes) two.
template <class V>
struct TableRowOf {
  V hi, head_ln10, linear, lo;
};
using TableRow = TableRowOf<double>;

inline TableRow table_row(unsigned j) noexcept {
  return {kExp2Table.hi[j], kExp2Table.head_ln10[j], kExp2Table.linear[j], kExp2Table.lo[j]};
}

// ---------------------------------------------------------------------------
// The fast path's result and rounding test.

// What a variant's fast path computes, before the rounding test: hi + lo,
// for one exponent or (in lanes) two.
template <class V>
struct FastTerms {
  V hi, lo;
};

// On return from a kernel's fast_approximation, 10^x / 2^M = hi + lo + err
// with |err| below the variant's proven error (2^-68.6), |lo| < 2^-18.8 and
// hi + lo in [0.9986, 1.9973]; kFastBound leaves a factor 3 over it.
inline constexpr double kFastBound = 0x1p-67;

struct FastResult {
  double hi;
  double lo;
  std::int64_t n;
};

// The two-sided rounding test: RN(hi + lo) lies between down and up, since
// roundings are monotone, and when they agree it is their common value and
// the correctly rounded 10^x / 2^M. lo + kFastBound is rounded (by less than
// 2^-72), which the margin between kFastBound and the error covers.
template <class V>
struct TwoSided {
  V up, down;
};

template <class V>
inline TwoSided<V> two_sided(V hi, V lo) noexcept {
  return {hi + (lo + kFastBound), hi + (lo - kFastBound)};
}

// The same with kFastBound given as a value of V (the baseline's lanes, which
// read their constants from memory).
template <class V>
inline TwoSided<V> two_sided(V hi, V lo, V bound) noexcept {
  return {hi + (lo + bound), hi + (lo - bound)};
}

#if EWMIX_POWER_OF_TEN_PAIR
// ---------------------------------------------------------------------------
// Two exponents at once, in the two lanes of a 128-bit register, where
// power_of_ten.hpp says the build takes pairs. GCC and Clang give the
// register type the ordinary arithmetic operators, each rounded per lane
// exactly as its scalar form, so each lane runs the scalar fast path of its
// kernel, operation for operation.

using Lanes = double __attribute__((vector_size(16)));            // two doubles
using LaneBits = std::uint64_t __attribute__((vector_size(16)));  // their bits

inline LaneBits bits_of(Lanes v) noexcept {
  LaneBits b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// 2^M for each lane's n, as power_of_ten forms it.
inline Lanes lane_scales(LaneBits n) noexcept {
  // cppcheck reads the vector arithmetic as assignments to n.
  // cppcheck-suppress redundantAssignment
  const LaneBits bits = scale_bits(n);
  Lanes scales;
  std::memcpy(&scales, &bits, sizeof scales);
  return scales;
}

// What a kernel's lanes give: each lane's value, and bit 0 of `agree` set
// when the rounding test let lane 0 through, bit 1 for lane 1.
struct LaneValues {
  Lanes value;
  int agree;
};
#endif  // EWMIX_POWER_OF_TEN_PAIR

}  // namespace
}  // namespace ewmix

#endif  // EWMIX_MATH_POWER_OF_TEN_STEPS_HPP
