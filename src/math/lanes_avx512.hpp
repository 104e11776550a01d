// Eight lanes of an AVX-512 register, with the fused multiply-add (the
// x86-64-v4 copy). Arithmetic is the register type's own operators (one
// packed IEEE operation per operator, never fused, as contraction is off);
// comparisons give mask registers, one bit per lane. Where an instruction
// has a masked form, that form is called with every lane set (the same
// instruction): GCC 12's unmasked ones start from an undefined register,
// which its own warnings then report.
#ifndef EWMIX_MATH_LANES_AVX512_HPP
#define EWMIX_MATH_LANES_AVX512_HPP

#include <immintrin.h>

#include <cstdint>

namespace ewmix::lanes {

struct Avx512 {
  static constexpr int width = 8;
  static constexpr bool reads_records = true;  // the table as kExp2Rows
  static constexpr bool fused_variant = true;
  // The compilers' vector type rather than __m512d, whose may_alias attribute a
  // template argument would drop.
  using V = double __attribute__((vector_size(64)));
  using U = std::uint64_t __attribute__((vector_size(64)));
  using M = __mmask8;  // bit i set where it holds in lane i

  static V splat(double c) noexcept { return _mm512_set1_pd(c); }
  // c in every lane, as a compile-time value (for constants held in memory).
  static constexpr V constant(double c) noexcept { return V{c, c, c, c, c, c, c, c}; }
  // Constants held in memory, as the compiler reads them.
  template <class T>
  static const T& in_memory(const T& constants) noexcept {
    return constants;
  }
  static V load(const double* p) noexcept { return _mm512_loadu_pd(p); }
  static void store(double* p, V v) noexcept { _mm512_storeu_pd(p, v); }
  static U bits(V v) noexcept { return reinterpret_cast<U>(v); }
  static V from_bits(U u) noexcept { return reinterpret_cast<V>(u); }
  static V fused(V a, V b, V c) noexcept { return _mm512_fmadd_pd(a, b, c); }
  // The four doubles from each lane's address, one register each: c0 holds
  // every lane's first, c3 its fourth (each address 32-byte aligned). One
  // 32-byte load per lane, four unpacks and four two-source permutes, where
  // the processor's gather takes eight loads per register.
  static void load_columns(const double* const at[width], V& c0, V& c1, V& c2, V& c3) noexcept {
    // Rows i and i + 4 in the two halves of one register.
    auto pair = [at](int i) {
      const __m512d low = _mm512_castpd256_pd512(_mm256_load_pd(at[i]));
      return _mm512_mask_insertf64x4(low, 0xff, low, _mm256_load_pd(at[i + 4]), 1);
    };
    const __m512d r04 = pair(0), r15 = pair(1), r26 = pair(2), r37 = pair(3);
    // Per 128-bit chunk k of (lo01, hi01, lo23, hi23): rows (0,1) and (2,3)'s
    // fields 0 and 2 (lo) or 1 and 3 (hi), rows 4..7 in the upper chunks.
    const __m512d lo01 = _mm512_mask_unpacklo_pd(r04, 0xff, r04, r15);
    const __m512d hi01 = _mm512_mask_unpackhi_pd(r04, 0xff, r04, r15);
    const __m512d lo23 = _mm512_mask_unpacklo_pd(r26, 0xff, r26, r37);
    const __m512d hi23 = _mm512_mask_unpackhi_pd(r26, 0xff, r26, r37);
    // Lanes 0..7 of a column: chunks 0 of the first and second source, then
    // their chunks 2 (field 0 or 1), or chunks 1 and 3 (field 2 or 3).
    const __m512i even = _mm512_set_epi64(13, 12, 5, 4, 9, 8, 1, 0);
    const __m512i odd = _mm512_set_epi64(15, 14, 7, 6, 11, 10, 3, 2);
    c0 = _mm512_permutex2var_pd(lo01, even, lo23);
    c1 = _mm512_permutex2var_pd(hi01, even, hi23);
    c2 = _mm512_permutex2var_pd(lo01, odd, lo23);
    c3 = _mm512_permutex2var_pd(hi01, odd, hi23);
  }
  static V magnitude(V v) noexcept {
    return _mm512_castsi512_pd(
        _mm512_and_epi64(_mm512_castpd_si512(v), _mm512_set1_epi64(0x7fffffffffffffff)));
  }

  // Comparisons are the quiet ones: a NaN raises no flag.
  static M equal(V a, V b) noexcept { return _mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ); }
  // low <= v < high, for doubles of clear sign bits (a NaN's bits lie above
  // every finite value's): compared as integers, which raises no flag
  // whatever the compiler makes of it (Clang may give an ordered comparison
  // of doubles the signalling predicate, which a NaN makes raise invalid).
  // One comparison: v - low below high - low as unsigned integers.
  static M within(V v, V low, V high) noexcept {
    return _mm512_cmplt_epu64_mask(reinterpret_cast<__m512i>(bits(v) - bits(low)),
                                   reinterpret_cast<__m512i>(bits(high) - bits(low)));
  }
  // v is an integer (rounded without raising inexact).
  static M integral(V v) noexcept {
    return equal(
        _mm512_mask_roundscale_pd(v, 0xff, v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC), v);
  }
  // a > c as unsigned integers.
  static M above(U a, std::uint64_t c) noexcept {
    return _mm512_cmpgt_epu64_mask(reinterpret_cast<__m512i>(a),
                                   _mm512_set1_epi64(static_cast<long long>(c)));
  }
  static M both(M a, M b) noexcept { return static_cast<M>(a & b); }
  static M but_not(M a, M b) noexcept { return static_cast<M>(a & ~b); }
  static unsigned lanes_of(M m) noexcept { return m; }
  // a where m holds, b elsewhere.
  static V select(M m, V a, V b) noexcept { return _mm512_mask_blend_pd(m, b, a); }
};

}  // namespace ewmix::lanes

#endif  // EWMIX_MATH_LANES_AVX512_HPP
