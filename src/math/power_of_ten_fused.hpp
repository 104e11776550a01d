// The fused kernel of 10^x: the hardware's fused multiply-add, called
// where written, for targets that have one; on x86-64 also two exponents at
// once in the lanes of an SSE register. power_of_ten.cpp includes it where
// hardware_fma.hpp says the target has a fused multiply-add; the other
// kernel, and what a kernel gives, is power_of_ten_baseline.hpp. Included
// through power_of_ten_kernel.hpp (see power_of_ten_steps.hpp).
#ifndef EWMIX_MATH_POWER_OF_TEN_FUSED_HPP
#define EWMIX_MATH_POWER_OF_TEN_FUSED_HPP

#include <cmath>
#include <cstdint>

#include "math/power_of_ten_steps.hpp"

#if EWMIX_POWER_OF_TEN_PAIR
#include <immintrin.h>
#endif

namespace ewmix {
namespace {  // NOLINT(cert-dcl59-cpp): one translation unit

// a * b + c with one rounding: std::fma for doubles, and (for the pair)
// the packed instruction for lanes.
template <class V>
inline V fused(V a, V b, V c) noexcept {
  return std::fma(a, b, c);
}

// A constant as a value of the type the fast path runs on.
template <class V>
inline V splat(double c) noexcept {
  return c;
}

// The fused operation rounds a*b - p, which is a binary64, exactly.
inline void two_prod(double a, double b, double& p, double& e) noexcept {
  p = a * b;
  e = fused(a, b, -p);
}

inline double mul_add(double a, double b, double c) noexcept { return fused(a, b, c); }

inline double shifted_index(double x) noexcept { return fused(x, kScale, kRoundShift); }

// The baseline's terms with fused operations, for a short dependency chain:
// ra is x rounded to the 2^-24 grid minus n kStep1, rounded to the grid
// again (within 2^-24 of r1, so still at most 14 bits, and r1 - ra is
// exact); dn = -n kStepFast is shared by rd and rb; the bracket is three
// fused sums, with T q(r) = (hi r^2) p(r) and p(r) = e2 + e3 r + e4 r^2 +
// e5 r^3 (a minimax fit one degree shorter) by Estrin's scheme.
//
// Written once for one exponent (V = double) and for two in lanes; each lane
// performs exactly the scalar operations. The row is read after the
// reduction, where the compiler's schedule keeps the latency short.
template <class V, class ReadRow>
inline FastTerms<V> fused_terms(V x, V nd, ReadRow read_row) noexcept {
  const V r1 = fused(-nd, splat<V>(kStep1), x);  // exact
  const V ra = fused(-nd, splat<V>(kStep1), x + kHeadGrid) - kHeadGrid;
  const V dn = -(nd * kStepFast);  // below 2^-28
  const V rd = r1 + dn;            // r to 2^-64
  const V rb = (r1 - ra) + dn;     // below 2^-23.9
  const TableRowOf<V> t = read_row();
  const V hi = fused(t.head_ln10, ra, t.hi);  // exact
  const V r2 = rd * rd;
  const V p = fused(r2, fused(rd, splat<V>(kFastPolyFused[3]), splat<V>(kFastPolyFused[2])),
                    fused(rd, splat<V>(kFastPolyFused[1]), splat<V>(kFastPolyFused[0])));
  const V linear = fused(t.head_ln10, rb, fused(t.linear, rd, t.lo));
  return {hi, fused(t.hi * r2, p, linear)};
}

inline FastResult fast_approximation(double x) noexcept {
  double nd;
  const std::int64_t n = reduction_index(shifted_index(x), nd);
  const FastTerms<double> f =
      fused_terms(x, nd, [n] { return table_row(table_index(static_cast<std::uint64_t>(n))); });
  return {f.hi, f.lo, n};
}

// The rounding test on lo alone, in integer arithmetic. hi is a multiple of
// 2^-52 in [0.9986, 1.9973], and every rounding boundary near hi + lo lies a
// multiple of 2^-54 away from hi; lo + kCellShift is lo on the grid of 2^-68,
// and its low 14 bits are that point's place among the 2^14 of its cell of
// 2^-54. Two places or more from either end of the cell, lo is at least
// 1.5 * 2^-68 = 2^-67.4 from every boundary, beyond the error.
inline constexpr double kCellShift = 0x1.8p-16;  // lo + it, |lo| < 2^-18.8, has last place 2^-68
inline constexpr std::uint64_t kPlaceMask = 0x3fffu;  // 2^14 places in a cell

inline bool clear_of_midpoints(double lo) noexcept {
  const std::uint64_t places = bits_of(lo + kCellShift);
  return ((places + 1u) & kPlaceMask) >= 3u;  // place not 2^14 - 1, 0 or 1
}

// The main range's result, and otherwise's (the accurate path's) when the
// test on lo's place refuses it. Here 2^-1021.5 < 10^x < 2^1021.5, M is
// -1022..1022 and the result normal, so RN(S hi + S lo) = S RN(hi + lo) for
// S = 2^M.
template <class Otherwise>
inline double main_range(const FastResult& f, double scale_m, Otherwise otherwise) noexcept {
  const double value = fused(f.lo, scale_m, f.hi * scale_m);
  if (clear_of_midpoints(f.lo)) return value;
  return otherwise();
}

inline bool main_range_test(double /*hi*/, double lo) noexcept { return clear_of_midpoints(lo); }

#if EWMIX_POWER_OF_TEN_PAIR
// ---------------------------------------------------------------------------
// Two exponents at once in the two lanes of an SSE register (x86-64 with
// FMA; power_of_ten.hpp decides). The lanes take the two-sided test, which
// compares both in one operation; the result is fused with 2^M as in the
// scalar code.

template <>
inline Lanes fused<Lanes>(Lanes a, Lanes b, Lanes c) noexcept {
  return _mm_fmadd_pd(a, b, c);
}

template <>
inline Lanes splat<Lanes>(double c) noexcept {
  return _mm_set1_pd(c);
}

// Lane 0 for a and lane 1 for b, both in the fast range and neither an
// integer 1..23.
inline LaneValues fast_lanes(double a, double b) noexcept {
  const Lanes x = _mm_set_pd(b, a);
  const Lanes shifted = fused(x, splat<Lanes>(kScale), splat<Lanes>(kRoundShift));
  const Lanes nd = shifted - kRoundShift;
  const LaneBits n = index_of_shifted(bits_of(shifted));
  const unsigned ja = table_index(n[0]);
  const unsigned jb = table_index(n[1]);
  const FastTerms<Lanes> f = fused_terms(x, nd, [ja, jb] {
    return TableRowOf<Lanes>{_mm_set_pd(kExp2Table.hi[jb], kExp2Table.hi[ja]),
                             _mm_set_pd(kExp2Table.head_ln10[jb], kExp2Table.head_ln10[ja]),
                             _mm_set_pd(kExp2Table.linear[jb], kExp2Table.linear[ja]),
                             _mm_set_pd(kExp2Table.lo[jb], kExp2Table.lo[ja])};
  });
  const Lanes scales = lane_scales(n);
  const Lanes value = fused(f.lo, scales, f.hi * scales);
  const TwoSided<Lanes> t = two_sided(f.hi, f.lo);
  return {value, _mm_movemask_pd(_mm_cmpeq_pd(t.up, t.down))};
}

// The pair's entry point starts on a cache line of its own, as power_of_ten's.
#define EWMIX_POWER_OF_TEN_PAIR_ENTRY EWMIX_POWER_OF_TEN_START
#endif  // EWMIX_POWER_OF_TEN_PAIR

}  // namespace
}  // namespace ewmix

#endif  // EWMIX_MATH_POWER_OF_TEN_FUSED_HPP
