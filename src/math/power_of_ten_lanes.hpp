// 10^x in every lane of a register, each lane bit for bit power_of_ten(x) of
// its own x, with errno's range error noted per lane.
//
// All lanes take the fast path at once: the reduction, the table, the terms
// and the rounding test of the scalar code, in the variant the scalar code
// of the same build uses (fused where the lanes have the fused multiply-add,
// the baseline otherwise), operation for operation in each lane. Only a lane
// the rounding test refuses, or whose exponent lies outside the fast range or
// is one of the integers 1..23, is then taken by the scalar power_of_ten on
// its own, which gives it the accurate path (or its special case) and sets
// errno as the calls in lane order would.
//
// docs/power-of-ten.md derives the fast path's bounds; they hold lane by
// lane, since every lane performs the scalar operations on its own value.
#ifndef EWMIX_MATH_POWER_OF_TEN_LANES_HPP
#define EWMIX_MATH_POWER_OF_TEN_LANES_HPP

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "math/lanes.hpp"
#include "math/power_of_ten.hpp"
#include "math/power_of_ten_data.hpp"
#include "math/power_of_ten_kernel.hpp"
#include "math/power_of_ten_rows.hpp"

// The fast path is inlined into each array loop, whose blocks then keep
// their lanes in registers; the lanes that leave it take an out-of-line
// path.
// (EWMIX_LANES_BLOCK_LAMBDA: the same for a lambda.)
#if defined(__GNUC__)
#define EWMIX_LANES_INLINE inline __attribute__((always_inline))
#define EWMIX_LANES_BLOCK_LAMBDA __attribute__((always_inline))
#define EWMIX_LANES_RARE __attribute__((noinline, cold))
#define EWMIX_LANES_UNLIKELY(c) __builtin_expect((c) != 0, 0)
#else
#define EWMIX_LANES_INLINE inline
#define EWMIX_LANES_BLOCK_LAMBDA
#define EWMIX_LANES_RARE
#define EWMIX_LANES_UNLIKELY(c) ((c) != 0)
#endif

// The kernel's fused terms call fused<V> and splat<V>: for the registers of
// a fused lane kind, its packed fused multiply-add and its broadcast.
#if EWMIX_HARDWARE_FMA && EWMIX_LANES_WIDTH > 1
namespace ewmix {
namespace {  // NOLINT(cert-dcl59-cpp): the kernel's own namespace

template <>
inline lanes::Native::V fused<lanes::Native::V>(lanes::Native::V a, lanes::Native::V b,
                                                lanes::Native::V c) noexcept {
  return lanes::Native::fused(a, b, c);
}

template <>
inline lanes::Native::V splat<lanes::Native::V>(double c) noexcept {
  return lanes::Native::splat(c);
}

}  // namespace
}  // namespace ewmix
#endif

namespace ewmix::lanes {

// power_of_ten(x), with `range` true when it set errno to ERANGE (a power
// that overflowed or rounded to zero). errno is then left at ERANGE, and
// otherwise as it was, as after the call itself.
inline double power_of_ten_noting_range(double x, bool& range) noexcept {
  const int before = errno;
  errno = 0;
  const double y = power_of_ten(x);
  range = errno != 0;
  if (!range) errno = before;
  return y;
}

namespace pow10_lanes {

static_assert(Native::fused_variant == (EWMIX_HARDWARE_FMA != 0),
              "the lanes run the kernel the scalar code of the build runs");

// An ordinary exponent, put in the lanes whose own exponent the fast path
// must not see (its result there is never used): what a lane computes then
// raises no floating-point flag that the array's other lanes do not raise.
constexpr double kStandIn = 0.5;

// The exponents the lanes' fast path takes: the fast range 2^-56 <= |x| <
// 307.5, where the scalar code takes its own, without the integers 1..23
// (see is_integer_1_to_23 below for how little that takes). The range test
// is on |x|, whose bits order as its value (a NaN's above all), and both
// limits have zero low words, as the lane kinds' range test needs; nothing
// here raises a flag that 10^x of the same lane would not (only inexact,
// for an exponent whose power is inexact). takes_fast_path, the whole
// classification, leaves every integer to the scalar code, which one test
// finds (rare, and it keeps the flags exact).
template <class L>
struct FastRange {
  typename L::V tiny, limit;
};

template <class L>
inline constexpr FastRange<L> kFastRange = {L::constant(0x1p-56), L::constant(307.5)};

template <class L>
EWMIX_LANES_INLINE typename L::M in_fast_range(typename L::V x) noexcept {
  const FastRange<L>& k = L::in_memory(kFastRange<L>);
  return L::within(L::magnitude(x), k.tiny, k.limit);
}

template <class L>
EWMIX_LANES_INLINE typename L::M takes_fast_path(typename L::V x) noexcept {
  return L::but_not(in_fast_range<L>(x), L::integral(x));
}

// The integer exponents need no test of their own where every lane is in
// the fast range and lane 0 is none of 1..23. The fast path gives any lane
// the scalar code's bits or refuses it: the scalar code runs that very fast
// path for every other integer, and for 1..23 the fast path's error bound
// holds as for every exponent of the fast range, so a lane the rounding test
// lets through has the correctly rounded power, the exact one for 1..22 (the
// fused test refuses those anyway: an exact power lies on a boundary of its
// cells), while 10^23, which lies halfway, is refused by either test and
// finished by the scalar code. What the integers 1..22 must not see is the
// fast path's inexact flag, and the block raises that anyway when lane 0's
// own call does: 10^x is inexact for every other x of the fast range. So a
// block with lane 0 in 1..23 (rare but for tables of exact powers) takes the
// whole classification instead: one test of lane 0's bits in the integer
// registers, in place of a rounding and a comparison of every lane. Bits ux
// are one of 1..23 when 1 <= x <= 23 and no significand bit below 2^0 is
// set (x < 32: the binary exponent e is 0..4, and shifting the field left by
// 12 + e leaves those bits), as the scalar code tests it.
inline bool is_integer_1_to_23(std::uint64_t ux) noexcept {
  constexpr std::uint64_t one = 0x3ff0000000000000u;
  constexpr std::uint64_t twenty_three = 0x4037000000000000u;
  const bool in_range = ux - one <= twenty_three - one;
  const unsigned shift = static_cast<unsigned>((ux >> 52) - 1011u) & 63u;  // 12 + e
  const bool integral = (ux << shift) == 0u;
  return (static_cast<unsigned>(in_range) & static_cast<unsigned>(integral)) != 0u;
}

// The fast path's result in every lane, and where the rounding test lets it
// through.
template <class L>
struct LaneResult {
  typename L::V value;
  typename L::M clear;
};

// The row of the table for each lane's n, from the bits of its shifted sum
// n + kRoundShift: the low kIndexBits bits of those bits are n's own, j,
// since kRoundShift's bits end in as many zeros (the subtraction that gives
// n cannot reach them). kRoundShift lies in [2^52, 2^53), where a double's
// low bits are those of the integer it is.
static_assert(kRoundShift >= 0x1p52 && kRoundShift < 0x1p53 &&
                  (static_cast<std::uint64_t>(kRoundShift) & kIndexMask) == 0u,
              "j is the shifted sum's low bits");

// Each lane's row of kExp2Rows as a byte offset, j * sizeof(Exp2Row): one
// shift and one mask for all lanes, where a scaled index would take a shift
// per lane.
inline constexpr unsigned kRowShift = 5;
static_assert(sizeof(Exp2Row) == 1u << kRowShift, "a record is 2^kRowShift bytes");

// Entry j of the table for each lane's j, from the records of kExp2Rows
// (L::reads_records) or from the field arrays of kExp2Table.
template <class L>
EWMIX_LANES_INLINE TableRowOf<typename L::V> table_rows(typename L::U shifted_bits) noexcept {
  TableRowOf<typename L::V> t;
  if constexpr (!L::reads_records) {
    // A kind that loads a double per lane anyway reads the generated field
    // arrays, and the records' copy of the table (8 KB) stays out of its
    // build.
    const typename L::U j = shifted_bits & kIndexMask;
    t = {L::gather(kExp2Table.hi, j), L::gather(kExp2Table.head_ln10, j),
         L::gather(kExp2Table.linear, j), L::gather(kExp2Table.lo, j)};
  } else {
    const typename L::U offsets = (shifted_bits << kRowShift) & (kIndexMask << kRowShift);
    const char* const rows = reinterpret_cast<const char*>(kExp2Rows.row);
    const double* at[L::width];
    for (int i = 0; i < L::width; ++i) {
      if constexpr (L::width == 1) {
        at[i] = reinterpret_cast<const double*>(rows + offsets);
      } else {
        at[i] = reinterpret_cast<const double*>(rows + offsets[i]);
      }
    }
    L::load_columns(at, t.hi, t.head_ln10, t.linear, t.lo);
  }
  return t;
}

// 2^M for each lane's n, as the scalar code forms it.
template <class L>
EWMIX_LANES_INLINE typename L::V lane_scales(typename L::U n) noexcept {
  return L::from_bits(scale_bits(n));
}

#if !EWMIX_HARDWARE_FMA
// The baseline kernel's constants in every lane: baseline_terms's, then
// the reduction's and the rounding test's.
template <class L>
struct BaselineConstants {
  typename L::V step1, head_grid, step_fast, poly[5];
  typename L::V scale, round_shift, bound;
};

template <class L>
inline constexpr BaselineConstants<L> kBaselineConstants = {
    L::constant(kStep1),
    L::constant(kHeadGrid),
    L::constant(kStepFast),
    {L::constant(kFastPoly[0]), L::constant(kFastPoly[1]), L::constant(kFastPoly[2]),
     L::constant(kFastPoly[3]), L::constant(kFastPoly[4])},
    L::constant(kScale),
    L::constant(kRoundShift),
    L::constant(kFastBound)};

// The baseline kernel: the scalar reduction x kScale + kRoundShift, its
// terms (baseline_terms, the scalar code's own template), and the two-sided
// test with the result up 2^M; the constants read from memory
// (L::in_memory).
template <class L>
EWMIX_LANES_INLINE LaneResult<L> fast_lanes(typename L::V x) noexcept {
  using V = typename L::V;
  const BaselineConstants<L>& k = L::in_memory(kBaselineConstants<L>);
  const V shifted = x * k.scale + k.round_shift;
  const V nd = shifted - k.round_shift;
  const typename L::U n = index_of_shifted(L::bits(shifted));
  const FastTerms<V> f =
      baseline_terms(x, nd, k, [shifted] { return table_rows<L>(L::bits(shifted)); });
  const TwoSided<V> t = two_sided(f.hi, f.lo, k.bound);
  return {t.up * lane_scales<L>(n), L::equal(t.up, t.down)};
}
#else
// The fused kernel: the fused reduction, its terms (fused_terms, the scalar
// code's own template), the result fma(lo, 2^M, hi 2^M) and the test on
// lo's place in its cell, as clear_of_midpoints takes it.
template <class L>
EWMIX_LANES_INLINE LaneResult<L> fast_lanes(typename L::V x) noexcept {
  using V = typename L::V;
  const V shifted = L::fused(x, L::splat(kScale), L::splat(kRoundShift));
  const V nd = shifted - kRoundShift;
  const typename L::U n = index_of_shifted(L::bits(shifted));
  const FastTerms<V> f = fused_terms(x, nd, [shifted] { return table_rows<L>(L::bits(shifted)); });
  const V scales = lane_scales<L>(n);
  const V value = L::fused(f.lo, scales, f.hi * scales);
  // The place is not 2^14 - 1, 0 or 1.
  const typename L::U places = L::bits(f.lo + kCellShift);
  return {value, L::above((places + 1u) & kPlaceMask, 2u)};
}
#endif

// The lanes outside `settled`, each by the scalar power_of_ten, in lane
// order; their range errors go to `range`.
template <class L>
EWMIX_LANES_RARE typename L::V finish_lanes(typename L::V x, typename L::V value, unsigned settled,
                                            unsigned& range) noexcept {
  double exponents[L::width];
  double powers[L::width];
  L::store(exponents, x);
  L::store(powers, value);
  // errno is read once and put back once: each call runs with it cleared
  // (power_of_ten sets nothing but ERANGE), and after the lanes it is ERANGE
  // if one of them set it, else what it was, as after the calls in turn.
  const int before = errno;
  unsigned lanes_range = 0;
  for (int i = 0; i < L::width; ++i) {
    if (((settled >> i) & 1u) != 0) continue;
    errno = 0;
    powers[i] = power_of_ten(exponents[i]);
    lanes_range |= static_cast<unsigned>(errno != 0) << i;
  }
  errno = lanes_range != 0 ? ERANGE : before;
  range |= lanes_range;
  return L::load(powers);
}

// The fast path's values where every lane is settled (bit i set where lane
// i's value is final), the lanes outside finished by the scalar code.
template <class L>
EWMIX_LANES_INLINE typename L::V settle(typename L::V x, typename L::V value, unsigned settled,
                                        unsigned& range) noexcept {
  constexpr unsigned all = (1u << L::width) - 1u;
  if (settled == all) return value;
  return finish_lanes<L>(x, value, settled, range);
}

// Some lane's exponent is not for the fast path: those lanes get the stand-in
// there (or, when none is, the fast path is not run at all).
template <class L>
EWMIX_LANES_RARE typename L::V mixed_lanes(typename L::V x, typename L::M fast,
                                           unsigned& range) noexcept {
  const unsigned fast_lanes_set = L::lanes_of(fast);
  if (fast_lanes_set == 0) return finish_lanes<L>(x, x, 0u, range);
  const LaneResult<L> f = fast_lanes<L>(L::select(fast, x, L::splat(kStandIn)));
  return finish_lanes<L>(x, f.value, L::lanes_of(f.clear) & fast_lanes_set, range);
}

// A block with some lane outside the fast range, or lane 0 an integer
// 1..23: the fast path only where every lane is for it, else the lanes that
// are get it with the stand-in elsewhere.
template <class L>
EWMIX_LANES_RARE typename L::V classified_lanes(typename L::V x, unsigned& range) noexcept {
  constexpr unsigned all = (1u << L::width) - 1u;
  const typename L::M fast = takes_fast_path<L>(x);
  if (L::lanes_of(fast) != all) return mixed_lanes<L>(x, fast, range);
  const LaneResult<L> f = fast_lanes<L>(x);
  return finish_lanes<L>(x, f.value, L::lanes_of(f.clear), range);
}

}  // namespace pow10_lanes

// 10^x for every lane's x, bit for bit power_of_ten(x). `range` gets bit i
// set where lane i's power set errno to ERANGE, and errno is left as the
// calls in lane order leave it.
template <class L>
EWMIX_LANES_INLINE typename L::V power_of_ten_lanes(typename L::V x, unsigned& range) noexcept {
  range = 0;
  if constexpr (L::width == 1) {
    bool lane_range;
    const double y = power_of_ten_noting_range(x, lane_range);
    range = lane_range ? 1u : 0u;
    return y;
  } else {
    constexpr unsigned all = (1u << L::width) - 1u;
    const bool ordinary = L::lanes_of(pow10_lanes::in_fast_range<L>(x)) == all;
    if (EWMIX_LANES_UNLIKELY(
            static_cast<unsigned>(!ordinary) |
            static_cast<unsigned>(pow10_lanes::is_integer_1_to_23(L::bits(x)[0])))) {
      return pow10_lanes::classified_lanes<L>(x, range);
    }
    const pow10_lanes::LaneResult<L> f = pow10_lanes::fast_lanes<L>(x);
    return pow10_lanes::settle<L>(x, f.value, L::lanes_of(f.clear), range);
  }
}

// Two registers of exponents at once, each lane bit for bit power_of_ten(x)
// as above: the two fast paths are independent and written side by side, so
// that each one's latency (the table's loads above all) is hidden behind
// the other's work. a's lanes come first, as two calls in turn.
template <class L>
struct LanePair {
  typename L::V a, b;
};

template <class L>
EWMIX_LANES_INLINE LanePair<L> power_of_ten_lanes(typename L::V a, typename L::V b,
                                                  unsigned& range_a, unsigned& range_b) noexcept {
  if constexpr (L::width > 1) {
    constexpr unsigned all = (1u << L::width) - 1u;
    const unsigned fast =
        L::lanes_of(L::both(pow10_lanes::in_fast_range<L>(a), pow10_lanes::in_fast_range<L>(b)));
    const unsigned careful = static_cast<unsigned>(fast != all) |
                             static_cast<unsigned>(pow10_lanes::is_integer_1_to_23(L::bits(a)[0])) |
                             static_cast<unsigned>(pow10_lanes::is_integer_1_to_23(L::bits(b)[0]));
    if (!EWMIX_LANES_UNLIKELY(careful)) {
      range_a = 0;
      range_b = 0;
      const pow10_lanes::LaneResult<L> fa = pow10_lanes::fast_lanes<L>(a);
      const pow10_lanes::LaneResult<L> fb = pow10_lanes::fast_lanes<L>(b);
      const typename L::V power_a =
          pow10_lanes::settle<L>(a, fa.value, L::lanes_of(fa.clear), range_a);
      return {power_a, pow10_lanes::settle<L>(b, fb.value, L::lanes_of(fb.clear), range_b)};
    }
  }
  const typename L::V power_a = power_of_ten_lanes<L>(a, range_a);
  return {power_a, power_of_ten_lanes<L>(b, range_b)};
}

}  // namespace ewmix::lanes

#endif  // EWMIX_MATH_POWER_OF_TEN_LANES_HPP
