// Two lanes of an SSE2 register: the x86 baseline (x86-64, and 32-bit x86,
// whose doubles are SSE2's anyway). No fused multiply-add: the lanes run the
// baseline variant of 10^x. Arithmetic is the register type's own operators
// (one packed IEEE operation per operator); a table read is two scalar loads,
// SSE2 having no gather.
#ifndef EWMIX_MATH_LANES_SSE2_HPP
#define EWMIX_MATH_LANES_SSE2_HPP

#include <emmintrin.h>

#include <cstdint>

namespace ewmix::lanes {

struct Sse2 {
  static constexpr int width = 2;
  static constexpr bool reads_records = true;  // the table as kExp2Rows
  static constexpr bool fused_variant = false;
  // The compilers' vector type rather than __m128d, whose may_alias attribute a
  // template argument would drop.
  using V = double __attribute__((vector_size(16)));
  using U = std::uint64_t __attribute__((vector_size(16)));
  using M = __m128d;  // all ones in a lane where it holds

  static V splat(double c) noexcept { return _mm_set1_pd(c); }
  // c in every lane, as a compile-time value (for constants held in memory).
  static constexpr V constant(double c) noexcept { return V{c, c}; }
  // Constants held in memory, as the compiler reads them.
  template <class T>
  static const T& in_memory(const T& constants) noexcept {
    return constants;
  }
  static V load(const double* p) noexcept { return _mm_loadu_pd(p); }
  static void store(double* p, V v) noexcept { _mm_storeu_pd(p, v); }
  static U bits(V v) noexcept { return reinterpret_cast<U>(v); }
  static V from_bits(U u) noexcept { return reinterpret_cast<V>(u); }
  // The four doubles from each lane's address, one register each: c0 holds
  // every lane's first, c3 its fourth (each address 16-byte aligned).
  static void load_columns(const double* const at[width], V& c0, V& c1, V& c2, V& c3) noexcept {
    const __m128d a01 = _mm_load_pd(at[0]), a23 = _mm_load_pd(at[0] + 2);
    const __m128d b01 = _mm_load_pd(at[1]), b23 = _mm_load_pd(at[1] + 2);
    c0 = _mm_unpacklo_pd(a01, b01);
    c1 = _mm_unpackhi_pd(a01, b01);
    c2 = _mm_unpacklo_pd(a23, b23);
    c3 = _mm_unpackhi_pd(a23, b23);
  }
  static V magnitude(V v) noexcept { return _mm_andnot_pd(_mm_set1_pd(-0.0), v); }

  static M equal(V a, V b) noexcept { return _mm_cmpeq_pd(a, b); }  // quiet
  // low <= v < high, for doubles of clear sign bits (a NaN's bits lie above
  // every finite value's) and bounds whose low 32 bits are zero. SSE2's
  // ordered comparisons of doubles signal invalid for a NaN, and SSE2 has
  // no comparison of 64-bit integers: the high words are compared as
  // integers, which with those bounds decides, and raises nothing.
  static M within(V v, V low, V high) noexcept {
    const __m128i top = _mm_castpd_si128(v);
    const __m128i below = _mm_cmpgt_epi32(_mm_castpd_si128(low), top);
    const __m128i under = _mm_cmpgt_epi32(_mm_castpd_si128(high), top);
    // Each lane's answer is in its upper 32 bits (the high words'
    // comparison); copied to the lower ones.
    return _mm_castsi128_pd(_mm_shuffle_epi32(_mm_andnot_si128(below, under), 0xf5));
  }
  // v is an integer, for |v| < 2^51: adding 1.5 * 2^52 rounds it to one
  // (which raises inexact where it is not). Elsewhere the answer is unused.
  static M integral(V v) noexcept {
    const V shift = _mm_set1_pd(0x1.8p52);
    return equal((v + shift) - shift, v);
  }
  static M both(M a, M b) noexcept { return _mm_and_pd(a, b); }
  static M but_not(M a, M b) noexcept { return _mm_andnot_pd(b, a); }
  static unsigned lanes_of(M m) noexcept { return static_cast<unsigned>(_mm_movemask_pd(m)); }
  // a where m holds, b elsewhere.
  static V select(M m, V a, V b) noexcept {
    return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b));
  }
};

}  // namespace ewmix::lanes

#endif  // EWMIX_MATH_LANES_SSE2_HPP
