// 10^x in binary64, correctly rounded to nearest (ties to even).
//
// 10^x = 2^M * 2^(j/256) * exp(u), with
//   n = round(256 log2(10) x),  M = floor(n/256),  j = n - 256 M,
//   r = x - n log10(2)/256,     u = ln(10) r,      |u| <= ln(2)/512 (1 + 2^-30).
//
// Fast path: the linear term T ln(10) r is split into a product of short
// heads, exact and on the grid of the table value, so that its sum with the
// table value is exact, plus small terms summed in double with the polynomial
// for exp(u) - 1 - u. The result hi + lo is within kFastBound (absolute; the
// scaled result lies in [0.9986, 1.9973]) of 10^x / 2^M. It is returned when
// hi + lo - kFastBound and hi + lo + kFastBound round to the same binary64
// (the fused variant asks the same of lo's place on a fine grid, in integer
// arithmetic); otherwise (about 1 input in 16000, 1 in 5500 for the fused
// variant) the accurate path recomputes everything in triple-double with a
// relative error below 2^-140 and rounds that.
//
// Exact and halfway cases: 10^x is irrational for every non-integer x, and
// 10^n = 2^n 5^n is a binary64 for 0 <= n <= 22, exactly halfway between two
// for n = 23 (5^23 has 54 bits, the last one set) and neither for other n.
// The integers 1..23 are therefore taken out before either path; every other
// input has a result at a positive distance from a rounding boundary.
//
// The derivation of every bound is in docs/power-of-ten.md; the constants come
// from tools/power_of_ten/gen_tables.py.
//
// Arithmetic: binary64 with each operation rounded on its own. Where the
// target has a hardware fused multiply-add (math/hardware_fma.hpp: x86-64-v3,
// aarch64, ppc64le, s390x, riscv64, with GCC and Clang alike), the code calls
// it explicitly: the exact product is then p = a*b, e = fma(a, b, -p), and the
// reduction and the polynomial fuse their products with the next addition, each
// with one rounding where there were two (docs/power-of-ten.md re-derives the
// bounds for it). Elsewhere exact products use Veltkamp/Dekker splitting and no
// fused operation is ever used: a software fma would be slow. Either way the
// compiler must not contract anything itself, which would break the error-free
// transformations (the build turns contraction off; the pragmas below say so to
// compilers that read them). Both variants return the same, correctly rounded,
// bits.
#include "math/power_of_ten.hpp"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "math/power_of_ten_data.hpp"
#ifdef EWMIX_POWER_OF_TEN_PROBE
#include "math/power_of_ten_probe.hpp"
#endif

// The two entry points start on a cache line of their own, so that where the
// hot path's instructions fall against the processor's 32- and 64-byte fetch
// windows depends on this code alone, not on what the linker put before it
// (a difference of up to 4 % in throughput between two links of the same
// code). The rare paths stay out of line: inlined, they would have the hot
// path keep values alive for them (n for the accurate path, |x| for the
// range tests), at a few instructions per call.
#if defined(__GNUC__)
#define EWMIX_POWER_OF_TEN_START __attribute__((aligned(64)))
#define EWMIX_POWER_OF_TEN_RARE __attribute__((noinline))
#else
#define EWMIX_POWER_OF_TEN_START
#define EWMIX_POWER_OF_TEN_RARE
#endif

#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#elif defined(_MSC_VER)
#pragma fp_contract(off)
#endif

#define EWMIX_POWER_OF_TEN_FMA EWMIX_HARDWARE_FMA

// Two exponents at once in the two lanes of an SSE register, where x86-64 has
// the fused multiply-add (x86-64-v3; power_of_ten.hpp decides): GCC and Clang
// give the register type the ordinary arithmetic operators, each rounded per
// lane exactly as its scalar form.
#if EWMIX_POWER_OF_TEN_PAIR
#include <immintrin.h>
#endif

namespace ewmix {
namespace {

using namespace detail::pow10;

#if EWMIX_POWER_OF_TEN_FMA
// a * b + c with one rounding, a single instruction on these targets.
inline double fused(double a, double b, double c) noexcept { return std::fma(a, b, c); }

// A constant as a value of the type the fast path runs on.
template <class V>
inline V splat(double c) noexcept {
  return c;
}
#endif

#if EWMIX_POWER_OF_TEN_PAIR
using Lanes = double __attribute__((vector_size(16)));            // two doubles, as __m128d
using LaneBits = std::uint64_t __attribute__((vector_size(16)));  // their bits
inline Lanes fused(Lanes a, Lanes b, Lanes c) noexcept { return _mm_fmadd_pd(a, b, c); }
template <>
inline Lanes splat<Lanes>(double c) noexcept {
  return _mm_set1_pd(c);
}
#endif

// a * b + c: fused where the hardware fuses, else two roundings. Only where
// either is within the error budget (the accurate path's small terms).
inline double mul_add(double a, double b, double c) noexcept {
#if EWMIX_POWER_OF_TEN_FMA
  return fused(a, b, c);
#else
  return a * b + c;
#endif
}

// Test-only counters (see power_of_ten_probe.hpp); nothing in the library.
#ifdef EWMIX_POWER_OF_TEN_PROBE
thread_local std::uint64_t probe_accurate_calls = 0;
thread_local std::uint64_t probe_close_calls = 0;
inline void note_accurate_call() noexcept { ++probe_accurate_calls; }
// g is the signed distance of the value from the midpoint next to s.
inline void note_margin(double g, double s) noexcept {
  if ((g < 0 ? -g : g) < s * 0x1p-122) ++probe_close_calls;
}
#else
inline void note_accurate_call() noexcept {}
inline void note_margin(double /*g*/, double /*s*/) noexcept {}
#endif

// ---------------------------------------------------------------------------
// Bits and error-free transformations.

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

#if EWMIX_POWER_OF_TEN_FMA
// p + e == a * b exactly, p = RN(a * b): the fused operation rounds a*b - p,
// which is a binary64, exactly.
inline void two_prod(double a, double b, double& p, double& e) noexcept {
  p = a * b;
  e = fused(a, b, -p);
}
#else
// Veltkamp: a = hi + lo with hi of 26 significant bits and lo of 26 (|a| < 2^995).
inline void split(double a, double& hi, double& lo) noexcept {
  const double c = 0x1.0000002p27 * a;  // 2^27 + 1
  hi = c - (c - a);
  lo = a - hi;
}

// p + e == a * b exactly, p = RN(a * b) (Dekker).
inline void two_prod(double a, double b, double& p, double& e) noexcept {
  p = a * b;
  double ah, al, bh, bl;
  split(a, ah, al);
  split(b, bh, bl);
  e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}
#endif

// ---------------------------------------------------------------------------
// Argument reduction shared by both paths.

// Adding it rounds to an integer: 1.5 * 2^52, plus 1023 * 256 so that the
// sum's bits hold n + 1023 * 256 below the exponent field. n's table index is
// their low byte and, since |n| < 2^19, the bits above it are M + 1023 plus a
// part that a shift by 52 drops: 2^M's bits in two shifts.
constexpr double kRoundShift = 0x1.800000003ff00p52;
constexpr double kHeadGrid = 0x1.8p28;  // adding it rounds to a multiple of 2^-24

// n = round(x * 256 log2(10)) (|n| < 2^19 for |x| < 324); nd = n as a double.
inline std::int64_t reduction_index(double x, double& nd) noexcept {
#if EWMIX_POWER_OF_TEN_FMA
  const double shifted = fused(x, kScale, kRoundShift);  // n rounded once
#else
  const double shifted = x * kScale + kRoundShift;
#endif
  nd = shifted - kRoundShift;
  return static_cast<std::int64_t>(bits_of(shifted)) -
         static_cast<std::int64_t>(bits_of(kRoundShift));
}

inline unsigned table_index(std::int64_t n) noexcept {
  return static_cast<unsigned>(static_cast<std::uint64_t>(n) & 255u);
}

// 2^M = 2^floor(n / 256) for -1022 <= M <= 1023, from the bits of the
// shifted sum n + kRoundShift (see kRoundShift).
inline double scale_of(std::int64_t n) noexcept {
  return from_bits(((static_cast<std::uint64_t>(n) + bits_of(kRoundShift)) >> 8) << 52);
}

// The fields of 2^(j/256) that the fast path reads, for one exponent or (in
// lanes) two.
template <class V>
struct TableRowOf {
  V hi, head_ln10, linear, lo;
};
using TableRow = TableRowOf<double>;

inline TableRow table_row(unsigned j) noexcept {
  return {kExp2Table.hi[j], kExp2Table.head_ln10[j], kExp2Table.linear[j], kExp2Table.lo[j]};
}

inline std::int64_t binary_exponent(std::int64_t n) noexcept {
  return (n - static_cast<std::int64_t>(table_index(n))) / 256;
}

// ---------------------------------------------------------------------------
// Fast path. On return 10^x / 2^M = hi + lo + err with |err| < 2^-68.6 (see
// docs/power-of-ten.md for the budget), |lo| < 2^-18.8, and hi + lo in
// [0.9986, 1.9973]. kFastBound leaves a factor 3 over the error.
constexpr double kFastBound = 0x1p-67;

struct FastResult {
  double hi;
  double lo;
  std::int64_t n;
};

// With T = 2^(j/256) and r = x - n log10(2)/256:
//   T exp(ln10 r) = T + T ln10 r + T q(r)
//                 = hi + hl ra + [lo + hl rb + (T ln10 - hl) r + T q(r)]
// where r = ra + rb, ra on the 2^-24 grid (at most 14 bits) and hl =
// head_ln10. hl ra is exact and a multiple of 2^-52, so hi + hl ra is exact:
// no error term to carry. The bracket is below 2^-18.8 and is summed in
// double.
#if EWMIX_POWER_OF_TEN_FMA
// The same terms with fused operations, arranged for a short dependency
// chain. ra is taken from x on the grid directly, (x + grid) - n kStep1
// rounded once, without waiting for r1: it is within 2^-24 of r1, so it
// still has at most 14 bits and r1 - ra (at most 2^-24) is exact. The
// correction dn = -n kStepFast is formed once and added to both r1 and
// r1 - ra. The bracket is summed by three fused steps, lo + linear rd, then
// + hl rb, then + (hi r^2) p(r). The polynomial is one degree shorter than the
// baseline's, a minimax fit (error 2^-71.15 against the Taylor polynomial's
// 2^-73.5) that the fused sums leave room for; docs/power-of-ten.md re-derives
// the bound.
//
// Written once for one exponent (V = double) and for two in lanes; each lane
// performs exactly the scalar operations.
template <class V>
struct FusedTerms {
  V hi, lo;
};

// The row is read where the scalar code has always read it, after the
// reduction: the compiler's schedule, and so the latency, follows that order.
template <class V, class ReadRow>
inline FusedTerms<V> fused_terms(V x, V nd, ReadRow read_row) noexcept {
  const V r1 = fused(-nd, splat<V>(kStep1), x);  // exact
  const V ra = fused(-nd, splat<V>(kStep1), x + kHeadGrid) - kHeadGrid;
  const V dn = -(nd * kStepFast);  // below 2^-28
  const V rd = r1 + dn;            // r to 2^-64
  const V rb = (r1 - ra) + dn;     // below 2^-23.9
  const TableRowOf<V> t = read_row();
  const V hi = fused(t.head_ln10, ra, t.hi);  // exact
  // T q(r) = (hi r^2) p(r), p(r) = e2 + e3 r + e4 r^2 + e5 r^3 by Estrin's scheme.
  const V r2 = rd * rd;
  const V p = fused(r2, fused(rd, splat<V>(kFastPolyFused[3]), splat<V>(kFastPolyFused[2])),
                    fused(rd, splat<V>(kFastPolyFused[1]), splat<V>(kFastPolyFused[0])));
  const V linear = fused(t.head_ln10, rb, fused(t.linear, rd, t.lo));
  return {hi, fused(t.hi * r2, p, linear)};
}

inline FastResult fast_approximation(double x) noexcept {
  double nd;
  const std::int64_t n = reduction_index(x, nd);
  const FusedTerms<double> f = fused_terms(x, nd, [n] { return table_row(table_index(n)); });
  return {f.hi, f.lo, n};
}
#else
inline FastResult fast_approximation(double x) noexcept {
  double nd;
  const std::int64_t n = reduction_index(x, nd);
  // r1 = x - n*kStep1 is exact: n*kStep1 fits 53 bits and lies within a
  // factor 2 of x (Sterbenz), or n = 0. |r1| < 2^-10.7.
  const double r1 = x - nd * kStep1;
  const double ra = (r1 + kHeadGrid) - kHeadGrid;
  const double rb = (r1 - ra) - nd * kStepFast;  // |rb| < 2^-24.9
  const double rd = r1 - nd * kStepFast;         // r to 2^-64
  const TableRow t = table_row(table_index(n));
  const double hi = t.hi + t.head_ln10 * ra;  // exact
  // T q(r) = (hi d2) r^2 + (hi r^3) (d3 + d4 r + d5 r^2 + d6 r^3): the
  // leading term needs full precision, the rest (below 2^-31) hardly any, and
  // the split keeps the polynomial's latency short.
  const double r2 = rd * rd;
  const double hr3 = (t.hi * rd) * r2;
  const double higher =
      (kFastPoly[1] + rd * kFastPoly[2]) + r2 * (kFastPoly[3] + rd * kFastPoly[4]);
  const double lo =
      ((t.lo + t.head_ln10 * rb) + (t.linear * rd + (t.hi * kFastPoly[0]) * r2)) + hr3 * higher;
  return {hi, lo, n};
}
#endif

// ---------------------------------------------------------------------------
// Accurate path: triple-double, relative error below 2^-140 (measured 2^-142.9).
//
// A Triple h + m + l is kept as an exact sum of doubles plus the rounding
// errors of its last component: every addition goes through two_sum into h and
// m, and only l is ever rounded.

struct Triple {
  double h, m, l;
};

inline void accumulate(Triple& t, double v) noexcept {
  double s, e, s2, e2;
  two_sum(t.h, v, s, e);
  two_sum(t.m, e, s2, e2);
  t.h = s;
  t.m = s2;
  t.l += e2;
}

// |m| <= ulp(h)/2 (1 + 2^-52), |l| <= ulp(m)/2 afterwards; value unchanged.
inline Triple renormalise(const Triple& t) noexcept {
  double s, e, h, u, m, l;
  two_sum(t.m, t.l, s, e);
  two_sum(t.h, s, h, u);
  two_sum(u, e, m, l);
  return {h, m, l};
}

inline Triple add(const Triple& a, const Triple& b) noexcept {
  Triple r = a;
  accumulate(r, b.h);
  accumulate(r, b.m);
  accumulate(r, b.l);
  return renormalise(r);
}

// Terms below 2^-106 of the product go in rounded; those below 2^-159 are
// dropped: relative error below 2^-150 for renormalised operands.
inline Triple multiply(const Triple& a, const Triple& b) noexcept {
  Triple r{0.0, 0.0, 0.0};
  double p, e;
  two_prod(a.h, b.h, p, e);
  accumulate(r, p);
  accumulate(r, e);
  two_prod(a.h, b.m, p, e);
  accumulate(r, p);
  accumulate(r, e);
  two_prod(a.m, b.h, p, e);
  accumulate(r, p);
  accumulate(r, e);
  accumulate(r, mul_add(a.m, b.m, mul_add(a.h, b.l, a.l * b.h)));
  return renormalise(r);
}

// RN(h + m + l) for h > 0 and |l| far below ulp(h) (true of renormalised
// triples and of the shifted sums below). The sum h + m is rounded, and the
// exact remainder e plus l decides whether the neighbour on e's side is
// nearer: the value passes the midpoint between s and that neighbour exactly
// when e + l passes half the gap.
inline double round_triple(const Triple& t) noexcept {
  double s, e;
  two_sum(t.h, t.m, s, e);
  if (e == 0.0) return s;  // |l| is below a quarter of any gap at s
  const bool up = e > 0.0;
  const double neighbour = from_bits(bits_of(s) + (up ? 1u : static_cast<std::uint64_t>(-1)));
  const double half = (neighbour - s) * 0.5;  // exact
  // e - half is exact when |e| >= |half|/2 (Sterbenz) and too large for l to
  // change its sign otherwise.
  const double g = (e - half) + t.l;
  note_margin(g, s);
  if (g == 0.0) return (bits_of(s) & 1u) != 0 ? neighbour : s;  // exact midpoint
  return (up ? g > 0.0 : g < 0.0) ? neighbour : s;
}

// 2^(j/256) exp(u) as a Triple, and n.
inline Triple accurate_approximation(double x, std::int64_t n) noexcept {
  // From 32 bits, which n fits: 32-bit x86 converts a 64-bit integer only on
  // the x87 unit, a 32-bit one with SSE2 like every other operation here.
  const double nd = static_cast<double>(static_cast<std::int32_t>(n));
  // r = x - n log10(2)/256: the first three products are exact (34-bit
  // constants, |n| < 2^19), the fourth below 2^-101 is rounded (error 2^-154).
  Triple r{x - nd * kStep1, 0.0, 0.0};
  accumulate(r, -(nd * kStep2));
  accumulate(r, -(nd * kStep3));
  accumulate(r, -(nd * kStep4));
  r = renormalise(r);
  const Triple u = multiply(Triple{kLn10Triple[0], kLn10Triple[1], kLn10Triple[2]}, r);

  // exp(u) = sum u^i/i!, i <= 11 (truncation below 2^-142). The sum of the
  // terms from u^8 on, below 2^-91, is formed in double (its error, 2^-53 of
  // 1/8!, costs 2^-144.5 after the factor u^8); the rest by Horner in
  // triple-double.
  double tail = kInvFactorial[3];
  for (int i = 2; i >= 0; --i) tail = mul_add(tail, u.h, kInvFactorial[i]);
  Triple p{tail, 0.0, 0.0};
  for (int i = 7; i >= 0; --i) {
    const double* c = kInvFactorialTriple[i];
    p = add(Triple{c[0], c[1], c[2]}, multiply(u, p));
  }
  const unsigned j = table_index(n);
  return multiply(Triple{kExp2Table.hi[j], kExp2Table.lo[j], kExp2Table.tail[j]}, p);
}

// Multiplying a subnormal by the largest double below 1 leaves it unchanged
// (the product is within a quarter of its last place) but is inexact, so the
// underflow and inexact flags come up as for any inexact subnormal result.
constexpr double kJustBelowOne = 0x1.fffffffffffffp-1;

// True when y * 2^m (y near 1..2, m <= -1022) lies below 2^-1022, where the
// result's grid is 2^-1074 rather than its own last place.
inline bool below_normal(const Triple& y, std::int64_t m, double& shift) noexcept {
  if (m > -1022) return false;
  shift = pow2(-1022 - m);  // 1 .. 2^53
  return y.h < shift || (y.h == shift && (y.m < 0.0 || (y.m == 0.0 && y.l < 0.0)));
}

// y * 2^m rounded for a subnormal result: shift + y has the grid of the
// result scaled by 2^-m, so one rounding there is the rounding of the result.
inline double round_subnormal(const Triple& y, std::int64_t m, double shift) noexcept {
  Triple z{shift, 0.0, 0.0};
  accumulate(z, y.h);
  accumulate(z, y.m);
  accumulate(z, y.l);
  const double rounded = round_triple(renormalise(z));
  // (rounded - shift) is exact and a multiple of 2^(-1074-m); scaled to an
  // integer count of 2^-1074 and then to the subnormal, both exactly.
  const double units = (rounded - shift) * pow2(m + 1074);
  return units * 0x1p-1074 * kJustBelowOne;
}

double accurate(double x, std::int64_t n) noexcept {
  note_accurate_call();
  const Triple y = accurate_approximation(x, n);
  const std::int64_t m = binary_exponent(n);
  double shift;
  if (below_normal(y, m, shift)) return round_subnormal(y, m, shift);
  return scale(round_triple(y), m);
}

// The same, finding n again: the rare call from the main range passes only x,
// so that the fast path keeps nothing alive for it.
EWMIX_POWER_OF_TEN_RARE double accurate(double x) noexcept {
  double nd;
  return accurate(x, reduction_index(x, nd));
}

// ---------------------------------------------------------------------------
// Everything outside the fast range 2^-56 <= |x| < 307.5.

double overflow() noexcept {
  volatile double huge = 0x1p1023;  // the product is formed at run time
  return huge * 2.0;
}

double underflow() noexcept {
  volatile double tiny = 0x1p-1022;
  return tiny * 0x1p-1022;
}

constexpr std::uint64_t kInfinityBits = 0x7ff0000000000000u;
constexpr std::uint64_t kOneBits = 0x3ff0000000000000u;
constexpr std::uint64_t kTinyBits = 0x3c70000000000000u;       // 2^-56
constexpr std::uint64_t kFastLimitBits = 0x4073380000000000u;  // 307.5

EWMIX_POWER_OF_TEN_RARE double outside_fast_range(double x) noexcept {
  const std::uint64_t ux = bits_of(x);
  const std::uint64_t ax = ux & 0x7fffffffffffffffu;
  if (ax < kTinyBits) {
    // |10^x - 1| < 2.31 |x| < 2^-54.7: below half a unit either side of 1.
    // Exactly 1 for x = +-0, inexact otherwise.
    return 1.0 + x;
  }
  if (ax >= kInfinityBits) {
    if (ax > kInfinityBits) return x + x;  // NaN
    return (ux >> 63) != 0 ? 0.0 : x;      // 10^-inf = +0, 10^+inf = +inf
  }
  if (x > kOverflowLimit) {
    errno = ERANGE;
    return overflow();
  }
  if (x < kUnderflowLimit) {
    errno = ERANGE;
    return underflow();
  }
  // 307.5 <= |x|, result finite and nonzero: M is 1022..1024 above, -1075..
  // -1022 below, where the result may be subnormal.
  const FastResult f = fast_approximation(x);
  const std::int64_t m = binary_exponent(f.n);
  if (m > -1022) {
    const double up = f.hi + (f.lo + kFastBound);
    const double down = f.hi + (f.lo - kFastBound);
    if (up == down) return scale(up, m);
    return accurate(x, f.n);
  }
  const double shift = pow2(-1022 - m);
  if (f.hi < shift * 0x1.ffffp-1) {
    // Subnormal for certain (|lo| < 2^-18.8, shift >= 1): round shift + hi +
    // lo once, with the bound widened by the roundings of e + lo and of
    // l +- bound (together below 2^-105 shift + 2^-70.8, inside the margin
    // of kFastBound and the extra term).
    double h, e;
    two_sum(shift, f.hi, h, e);
    const double l = e + f.lo;
    const double bound = kFastBound + shift * 0x1p-100;
    const double up = h + (l + bound);
    const double down = h + (l - bound);
    if (up == down) return (up - shift) * pow2(m + 1074) * 0x1p-1074 * kJustBelowOne;
  } else if (f.hi > shift * 0x1.0001p0) {
    const double up = f.hi + (f.lo + kFastBound);
    const double down = f.hi + (f.lo - kFastBound);
    if (up == down) return scale(up, m);
  }
  return accurate(x, f.n);
}

// 10^n for n = 0..22, each exact in binary64 (5^22 < 2^53).
constexpr double kExactPowers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// True when the binary64 with bits ux is one of the integers 1..23, in integer
// arithmetic only and without a branch: no conversion of x, which 32-bit x86
// would do on the x87 unit and 32-bit ARM through a library routine that
// raises inexact for the exact powers themselves. For 1 <= x < 32 the binary exponent e
// is 0..4, and x is an integer when no significand bit below 2^0 is set:
// shifting the significand field left by 12 + e leaves just those bits.
inline bool is_integer_1_to_23(std::uint64_t ux) noexcept {
  const bool in_range = ux - kOneBits <= bits_of(23.0) - kOneBits;
  const unsigned shift = static_cast<unsigned>((ux >> 52) - 1011u) & 63u;  // 12 + e
  const bool integral = (ux << shift) == 0u;  // (12 + e) < 64 whenever in_range
  return (static_cast<unsigned>(in_range) & static_cast<unsigned>(integral)) != 0u;
}

// x is one of the integers 1..23.
inline double integer_power(double x) noexcept {
  const int k = static_cast<int>(x);
  if (k <= 22) return kExactPowers[k];
  // 10^23 = kTen23Below + 2^23 is the midpoint between kTen23Below (even)
  // and its successor: the addition rounds it to even and raises inexact.
  // (x - 22) is 1, written with x so that the sum happens at run time.
  return kTen23Below + 0x1p23 * (x - 22.0);
}

// The fast range 2^-56 <= |x| < 307.5, where 10^x is normal, from the bits
// ux of x. Both limits have zero low words, so the high word of |x| decides
// (32-bit immediates, no 64-bit constants to load); shifting the sign out
// takes it without a mask.
inline bool in_fast_range(std::uint64_t ux) noexcept {
  const std::uint32_t high = static_cast<std::uint32_t>((ux << 1) >> 33);
  return high - (kTinyBits >> 32) < (kFastLimitBits - kTinyBits) >> 32;
}

#if EWMIX_POWER_OF_TEN_FMA
// The fused variant's rounding test, in integer arithmetic on lo alone. hi
// is a multiple of 2^-52 in [0.9986, 1.9973], and every rounding boundary
// near hi + lo, a midpoint between the doubles of [0.5, 1) or of [1, 2), lies
// a multiple of 2^-54 away from hi. So hi + lo rounds as 10^x / 2^M does when
// lo is farther than the error E = 2^-68.6 from every multiple of 2^-54. The
// sum lo + kCellShift is lo on the grid of 2^-68 (within 2^-69), and its low
// 14 bits are that point's place among the 2^14 of its cell of 2^-54. Two
// places or more from either end of the cell, lo is at least 1.5 * 2^-68 =
// 2^-67.4 from every such multiple. One floating-point operation, where the
// two-sided test below takes four and a comparison; it sends 3 inputs in
// 2^14 to the accurate path (docs/power-of-ten.md).
constexpr double kCellShift = 0x1.8p-16;  // lo + it, |lo| < 2^-18.8, has last place 2^-68

inline bool clear_of_midpoints(double lo) noexcept {
  const std::uint64_t places = bits_of(lo + kCellShift);
  return ((places + 1u) & 0x3fffu) >= 3u;  // place not 2^14 - 1, 0 or 1
}
#endif

#if EWMIX_POWER_OF_TEN_PAIR
// Two exponents in lanes: the rounded results and the two sides of the
// baseline's rounding test, which compares lanes in one operation. With S =
// 2^M exact and the result normal, RN(S hi + S lo) = S RN(hi + lo), one fused
// operation from lo. RN(hi + lo) lies between down and up (roundings are
// monotone), so when they agree it is their common value, and the test only
// steers a branch, off the value's dependency chain. lo + kFastBound is
// rounded (by less than 2^-72), which the margin between kFastBound and the
// error covers.
struct LaneRounding {
  Lanes value, up, down;
};

inline LaneRounding round_in_fast_range(Lanes hi, Lanes lo, Lanes scale) noexcept {
  const Lanes scaled_hi = hi * scale;
  const Lanes up = hi + (lo + kFastBound);
  const Lanes down = hi + (lo - kFastBound);
  return {fused(lo, scale, scaled_hi), up, down};
}
#endif

}  // namespace

EWMIX_POWER_OF_TEN_START double power_of_ten(double x) noexcept {
  const std::uint64_t ux = bits_of(x);
  if (!in_fast_range(ux)) {
    return outside_fast_range(x);
  }
  // The integers 1..23. Integral exponents are rare, so the branch on that
  // is predictable; the range is only looked at for them (a branch on the
  // range alone would go either way at random for inputs in [1, 2]).
  if (is_integer_1_to_23(ux)) {
    return integer_power(x);
  }
  const FastResult f = fast_approximation(x);
  // Here 2^-1021.5 < 10^x < 2^1021.5: M is -1022..1022 and the result normal.
  const double scale_m = scale_of(f.n);
#if EWMIX_POWER_OF_TEN_FMA
  // RN(S hi + S lo) = S RN(hi + lo) for S = 2^M and a normal result.
  const double value = fused(f.lo, scale_m, f.hi * scale_m);
  if (clear_of_midpoints(f.lo)) return value;
#else
  // lo + kFastBound is rounded (by less than 2^-72), which the margin
  // between kFastBound and the error covers. "Neither less nor greater" is
  // "equal" for the values here (never a NaN), in one branch where == needs
  // a second for the unordered case.
  const double up = f.hi + (f.lo + kFastBound);
  const double down = f.hi + (f.lo - kFastBound);
  if (!std::islessgreater(up, down)) return up * scale_m;
#endif
  return accurate(x);
}

#if EWMIX_POWER_OF_TEN_PAIR
namespace {

// 2^M for each lane's n, as power_of_ten forms it.
inline Lanes lane_scales(LaneBits n) noexcept {
  // cppcheck reads the vector arithmetic as assignments to n.
  // cppcheck-suppress redundantAssignment
  const LaneBits bits = ((n + bits_of(kRoundShift)) >> 8) << 52;
  Lanes scales;
  std::memcpy(&scales, &bits, sizeof scales);
  return scales;
}

}  // namespace

EWMIX_POWER_OF_TEN_START PowerPair power_of_ten_pair(double a, double b) noexcept {
  const std::uint64_t ua = bits_of(a);
  const std::uint64_t ub = bits_of(b);
  // Both in the fast range and neither an integer 1..23: the two fast paths
  // side by side, lane 0 for a and lane 1 for b. Anything else is rare (the
  // viscosity's exponents lie near [-1, 2]) and takes the two calls below.
  if (in_fast_range(ua) && in_fast_range(ub) && !is_integer_1_to_23(ua) &&
      !is_integer_1_to_23(ub)) {
    const Lanes x = _mm_set_pd(b, a);
    const Lanes shifted = fused(x, splat<Lanes>(kScale), splat<Lanes>(kRoundShift));
    const Lanes nd = shifted - kRoundShift;
    LaneBits shifted_bits;
    std::memcpy(&shifted_bits, &shifted, sizeof shifted_bits);
    // Each lane's n in two's complement, as reduction_index has it.
    const LaneBits n = shifted_bits - bits_of(kRoundShift);
    const unsigned ja = static_cast<unsigned>(n[0] & 255u);
    const unsigned jb = static_cast<unsigned>(n[1] & 255u);
    const FusedTerms<Lanes> f = fused_terms(x, nd, [ja, jb] {
      return TableRowOf<Lanes>{_mm_set_pd(kExp2Table.hi[jb], kExp2Table.hi[ja]),
                               _mm_set_pd(kExp2Table.head_ln10[jb], kExp2Table.head_ln10[ja]),
                               _mm_set_pd(kExp2Table.linear[jb], kExp2Table.linear[ja]),
                               _mm_set_pd(kExp2Table.lo[jb], kExp2Table.lo[ja])};
    });
    const LaneRounding r = round_in_fast_range(f.hi, f.lo, lane_scales(n));
    const int agree = _mm_movemask_pd(_mm_cmpeq_pd(r.up, r.down));
    if (agree == 3) return {r.value[0], r.value[1]};
    return {(agree & 1) != 0 ? r.value[0] : accurate(a),
            (agree & 2) != 0 ? r.value[1] : accurate(b)};
  }
  const double power_a = power_of_ten(a);
  return {power_a, power_of_ten(b)};
}
#endif

#ifdef EWMIX_POWER_OF_TEN_PROBE
namespace pow10_probe {

std::uint64_t accurate_calls() noexcept { return probe_accurate_calls; }

std::uint64_t accurate_close_calls() noexcept { return probe_close_calls; }

double accurate_only(double x) noexcept {
  double nd;
  return accurate(x, reduction_index(x, nd));
}

int accurate_approximation(double x, double* h, double* m, double* l) noexcept {
  double nd;
  const std::int64_t n = reduction_index(x, nd);
  const Triple y = ewmix::accurate_approximation(x, n);
  *h = y.h;
  *m = y.m;
  *l = y.l;
  return static_cast<int>(binary_exponent(n));
}

int fast_approximation(double x, double* hi, double* lo) noexcept {
  const FastResult f = ewmix::fast_approximation(x);
  *hi = f.hi;
  *lo = f.lo;
  return static_cast<int>(binary_exponent(f.n));
}

}  // namespace pow10_probe
#endif

}  // namespace ewmix
