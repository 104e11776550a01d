// The fast path's constants and terms of power_of_ten.cpp, written over a
// value type, for its lanes: baseline_terms and fused_terms are the scalar
// code's templates, operation for operation, with the fused operation and
// the broadcast of a constant taken from the lane kind L.
#ifndef EWMIX_MATH_POWER_OF_TEN_LANE_TERMS_HPP
#define EWMIX_MATH_POWER_OF_TEN_LANE_TERMS_HPP

#include <cstdint>
#include <cstring>

#include "math/power_of_ten_data.hpp"

namespace ewmix::detail::pow10_terms {

using namespace detail::pow10;

inline std::uint64_t bits_of(double v) noexcept {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// 1.5 * 2^52 plus 1023 N: adding it rounds to an integer n and leaves
// n + 1023 N in the sum's low bits (the table index in the low kIndexBits,
// 2^M's exponent field above them).
constexpr double kRoundShift = 0x1.8p52 + 1023.0 * static_cast<double>(1 << kIndexBits);
constexpr std::uint64_t kIndexMask = (std::uint64_t{1} << kIndexBits) - 1u;
constexpr double kHeadGrid = 0x1.8p28;  // adding it rounds to a multiple of 2^-24
// Above the proven error of hi + lo (2^-68.6) with a factor 3: the
// two-sided test's bound.
constexpr double kFastBound = 0x1p-67;
// lo + it has last place 2^-68; its low 14 bits are lo's place in its cell
// of 2^-54 (the fused variant's test).
constexpr double kCellShift = 0x1.8p-16;
constexpr std::uint64_t kPlaceMask = 0x3fffu;

template <class V>
struct TableRowOf {
  V hi, head_ln10, linear, lo;
};

template <class V>
struct FastTerms {
  V hi, lo;
};

// The baseline's constants as compile-time doubles.
struct ScalarConstants {
  static constexpr double step1 = kStep1;
  static constexpr double head_grid = kHeadGrid;
  static constexpr double step_fast = kStepFast;
  static constexpr const double* poly = kFastPoly;
};

// With T = 2^(j/N), r = ra + rb (ra on the 2^-24 grid) and hl = head_ln10:
//   T exp(ln10 r) = hi + hl ra + [lo + hl rb + (T ln10 - hl) r + T q(r)],
// T q(r) = (hi d2) r^2 + (hi r^3)(d3 + d4 r + d5 r^2 + d6 r^3).
template <class V, class K, class ReadRow>
inline FastTerms<V> baseline_terms(V x, V nd, const K& k, ReadRow read_row) noexcept {
  const V r1 = x - nd * k.step1;  // exact
  const V ra = (r1 + k.head_grid) - k.head_grid;
  const V rb = (r1 - ra) - nd * k.step_fast;
  const V rd = r1 - nd * k.step_fast;
  const TableRowOf<V> t = read_row();
  const V hi = t.hi + t.head_ln10 * ra;  // exact
  const V r2 = rd * rd;
  const V hr3 = (t.hi * rd) * r2;
  const V higher = (k.poly[1] + rd * k.poly[2]) + r2 * (k.poly[3] + rd * k.poly[4]);
  const V lo =
      ((t.lo + t.head_ln10 * rb) + (t.linear * rd + (t.hi * k.poly[0]) * r2)) + hr3 * higher;
  return {hi, lo};
}

// The same with fused operations: ra from x on the grid, dn shared by rd
// and rb, the bracket in three fused sums with T q(r) = (hi r^2) p(r),
// p(r) = e2 + e3 r + e4 r^2 + e5 r^3 by Estrin's scheme.
template <class L, class V, class ReadRow>
inline FastTerms<V> fused_terms(V x, V nd, ReadRow read_row) noexcept {
  const V r1 = L::fused(-nd, L::splat(kStep1), x);  // exact
  const V ra = L::fused(-nd, L::splat(kStep1), x + kHeadGrid) - kHeadGrid;
  const V dn = -(nd * kStepFast);
  const V rd = r1 + dn;
  const V rb = (r1 - ra) + dn;
  const TableRowOf<V> t = read_row();
  const V hi = L::fused(t.head_ln10, ra, t.hi);  // exact
  const V r2 = rd * rd;
  const V p = L::fused(r2, L::fused(rd, L::splat(kFastPolyFused[3]), L::splat(kFastPolyFused[2])),
                       L::fused(rd, L::splat(kFastPolyFused[1]), L::splat(kFastPolyFused[0])));
  const V linear = L::fused(t.head_ln10, rb, L::fused(t.linear, rd, t.lo));
  return {hi, L::fused(t.hi * r2, p, linear)};
}

}  // namespace ewmix::detail::pow10_terms

#endif  // EWMIX_MATH_POWER_OF_TEN_LANE_TERMS_HPP
