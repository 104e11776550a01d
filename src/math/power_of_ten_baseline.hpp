// The baseline kernel of 10^x: no fused operation anywhere (Veltkamp and
// Dekker's exact product), for targets without a hardware fused
// multiply-add; in WebAssembly with its 128-bit SIMD also two exponents at
// once in lanes. power_of_ten.cpp includes it where hardware_fma.hpp says
// the target has no fused multiply-add; the other kernel is
// power_of_ten_fused.hpp. Included through power_of_ten_kernel.hpp (see
// power_of_ten_steps.hpp).
//
// A kernel gives the shared code of power_of_ten.cpp: two_prod, mul_add and
// shifted_index for the accurate path and the reduction; fast_approximation,
// the fast path's hi + lo; main_range and main_range_test, the main range's
// result and its rounding test; and, where the build takes pairs,
// fast_lanes and EWMIX_POWER_OF_TEN_PAIR_ENTRY, the two lanes and how the
// pair's entry point is compiled. docs/power-of-ten.md derives the bounds.
#ifndef EWMIX_MATH_POWER_OF_TEN_BASELINE_HPP
#define EWMIX_MATH_POWER_OF_TEN_BASELINE_HPP

#include <cmath>
#include <cstdint>
#include <cstring>

#include "math/power_of_ten_steps.hpp"

#if EWMIX_POWER_OF_TEN_PAIR
#include <wasm_simd128.h>
#endif

namespace ewmix {
namespace {  // NOLINT(cert-dcl59-cpp): one translation unit

// Veltkamp: a = hi + lo with hi of 26 significant bits and lo of 26 (|a| < 2^995).
inline void split(double a, double& hi, double& lo) noexcept {
  const double c = 0x1.0000002p27 * a;  // 2^27 + 1
  hi = c - (c - a);
  lo = a - hi;
}

// Dekker's exact product.
inline void two_prod(double a, double b, double& p, double& e) noexcept {
  p = a * b;
  double ah, al, bh, bl;
  split(a, ah, al);
  split(b, bh, bl);
  e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

inline double mul_add(double a, double b, double c) noexcept { return a * b + c; }

inline double shifted_index(double x) noexcept { return x * kScale + kRoundShift; }

// With T = 2^(j/N), r = x - n log10(2)/N = ra + rb, ra on the 2^-24 grid (at
// most 14 bits) and hl = head_ln10:
//   T exp(ln10 r) = hi + hl ra + [lo + hl rb + (T ln10 - hl) r + T q(r)].
// hl ra is exact and a multiple of 2^-52, so hi + hl ra is exact; the
// bracket is below 2^-18.8 and is summed in double, with
// T q(r) = (hi d2) r^2 + (hi r^3) (d3 + d4 r + d5 r^2 + d6 r^3).
//
// Written once for one exponent (V = double) and for two in lanes (the
// pair's, below); each lane performs exactly the scalar operations, and the
// row is read where the scalar code always read it. The constants come in
// as K's members: for the scalar code the compile-time doubles themselves,
// for the lanes values in memory (see the pair's, below).
// (cppcheck does not see the members used through the template's k.)
struct ScalarConstants {
  // cppcheck-suppress unusedStructMember
  static constexpr double step1 = kStep1;
  // cppcheck-suppress unusedStructMember
  static constexpr double head_grid = kHeadGrid;
  // cppcheck-suppress unusedStructMember
  static constexpr double step_fast = kStepFast;
  // cppcheck-suppress unusedStructMember
  static constexpr const double* poly = kFastPoly;
};

template <class V, class K, class ReadRow>
inline FastTerms<V> baseline_terms(V x, V nd, const K& k, ReadRow read_row) noexcept {
  // r1 = x - n*kStep1 is exact: n*kStep1 fits 53 bits and lies within a
  // factor 2 of x (Sterbenz), or n = 0. |r1| < 2^-10.7.
  const V r1 = x - nd * k.step1;
  const V ra = (r1 + k.head_grid) - k.head_grid;
  const V rb = (r1 - ra) - nd * k.step_fast;  // |rb| < 2^-24.9
  const V rd = r1 - nd * k.step_fast;         // r to 2^-64
  const TableRowOf<V> t = read_row();
  const V hi = t.hi + t.head_ln10 * ra;  // exact
  const V r2 = rd * rd;
  const V hr3 = (t.hi * rd) * r2;
  const V higher = (k.poly[1] + rd * k.poly[2]) + r2 * (k.poly[3] + rd * k.poly[4]);
  const V lo =
      ((t.lo + t.head_ln10 * rb) + (t.linear * rd + (t.hi * k.poly[0]) * r2)) + hr3 * higher;
  return {hi, lo};
}

inline FastResult fast_approximation(double x) noexcept {
  double nd;
  const std::int64_t n = reduction_index(shifted_index(x), nd);
  const FastTerms<double> f = baseline_terms(x, nd, ScalarConstants{}, [n] {
    return table_row(table_index(static_cast<std::uint64_t>(n)));
  });
  return {f.hi, f.lo, n};
}

// The main range's test: "neither less nor greater" is "equal" for these
// values (never a NaN).
inline bool rounds_alike(const TwoSided<double>& t) noexcept {
  return !std::islessgreater(t.up, t.down);
}

// The main range's result, 2^M RN(hi + lo) when the two-sided test settles
// it, and otherwise's (the accurate path's) when it does not.
template <class Otherwise>
inline double main_range(const FastResult& f, double scale_m, Otherwise otherwise) noexcept {
  const TwoSided<double> t = two_sided(f.hi, f.lo);
  if (rounds_alike(t)) return t.up * scale_m;
  return otherwise();
}

inline bool main_range_test(double hi, double lo) noexcept {
  return rounds_alike(two_sided(hi, lo));
}

#if EWMIX_POWER_OF_TEN_PAIR
// ---------------------------------------------------------------------------
// Two exponents at once in the two lanes of WebAssembly's 128-bit SIMD
// (power_of_ten.hpp decides): baseline_terms and the two-sided test in
// lanes, the result scaled by 2^M as in the scalar code. There is no fused
// operation in lanes either: WebAssembly's SIMD has none.

// The pair's constants, each in both lanes: baseline_terms's, then the
// reduction's and the rounding test's.
struct LaneConstants {
  Lanes step1, head_grid, step_fast, poly[5];
};

struct PairConstants {
  LaneConstants terms;
  Lanes scale, round_shift, bound;
};

constexpr Lanes both(double c) noexcept { return Lanes{c, c}; }

inline constexpr PairConstants kPairConstants = {
    {both(kStep1),
     both(kHeadGrid),
     both(kStepFast),
     {both(kFastPoly[0]), both(kFastPoly[1]), both(kFastPoly[2]), both(kFastPoly[3]),
      both(kFastPoly[4])}},
    both(kScale),
    both(kRoundShift),
    both(kFastBound)};

// The constants, read from memory. V8 builds a 128-bit constant written into
// the code from immediates, two moves and a shuffle each, about a dozen per
// pair; a load from memory is one instruction. The empty asm statement hides
// the address from the compiler, so that it keeps the loads rather than
// folding them back into the code. Nothing changes in the arithmetic.
inline const PairConstants& pair_constants() noexcept {
  const PairConstants* k = &kPairConstants;
  __asm__("" : "+r"(k));
  return *k;
}

// As a WebAssembly vector, for the instruction that gathers the lanes' signs.
inline v128_t as_v128(LaneBits v) noexcept {
  v128_t r;
  std::memcpy(&r, &v, sizeof r);
  return r;
}

// Lane 0 for a and lane 1 for b, both in the fast range and neither an
// integer 1..23.
inline LaneValues fast_lanes(double a, double b) noexcept {
  const PairConstants& k = pair_constants();
  const Lanes x = {a, b};
  const Lanes shifted = x * k.scale + k.round_shift;
  const Lanes nd = shifted - k.round_shift;
  const LaneBits n = index_of_shifted(bits_of(shifted));
  const unsigned ja = table_index(n[0]);
  const unsigned jb = table_index(n[1]);
  const FastTerms<Lanes> f = baseline_terms(x, nd, k.terms, [ja, jb] {
    return TableRowOf<Lanes>{Lanes{kExp2Table.hi[ja], kExp2Table.hi[jb]},
                             Lanes{kExp2Table.head_ln10[ja], kExp2Table.head_ln10[jb]},
                             Lanes{kExp2Table.linear[ja], kExp2Table.linear[jb]},
                             Lanes{kExp2Table.lo[ja], kExp2Table.lo[jb]}};
  });
  const TwoSided<Lanes> t = two_sided(f.hi, f.lo, k.bound);
  const Lanes value = t.up * lane_scales(n);
  // All ones in a lane whose two sides are equal (never a NaN here); the
  // bitmask gathers the lanes' top bits.
  const LaneBits alike = t.up == t.down;
  return {value, static_cast<int>(wasm_i64x2_bitmask(as_v128(alike)))};
}

// Inlined into every caller (the link is optimised as a whole): a pair of
// doubles returned from a call comes back through the module's stack in
// linear memory, and with more than one caller the link's inliner would
// otherwise keep the call.
#define EWMIX_POWER_OF_TEN_PAIR_ENTRY __attribute__((always_inline))
#endif  // EWMIX_POWER_OF_TEN_PAIR

}  // namespace
}  // namespace ewmix

#endif  // EWMIX_MATH_POWER_OF_TEN_BASELINE_HPP
