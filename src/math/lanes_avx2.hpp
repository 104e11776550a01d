// Four lanes of an AVX2 register, with the fused multiply-add (the x86-64-v3
// copy). Arithmetic is the register type's own operators (GCC's and Clang's
// vector extension: one packed IEEE operation per operator, never fused, as
// contraction is off); the fused operation, the table reads, the comparisons
// and the blend are the instructions named below.
#ifndef EWMIX_MATH_LANES_AVX2_HPP
#define EWMIX_MATH_LANES_AVX2_HPP

#include <immintrin.h>

#include <cstdint>

namespace ewmix::lanes {

struct Avx2 {
  static constexpr int width = 4;
  static constexpr bool reads_records = true;  // the table as kExp2Rows
  static constexpr bool fused_variant = true;
  // The compilers' vector type rather than __m256d, whose may_alias attribute a
  // template argument would drop.
  using V = double __attribute__((vector_size(32)));
  using U = std::uint64_t __attribute__((vector_size(32)));
  using M = __m256d;  // all ones in a lane where it holds

  static V splat(double c) noexcept { return _mm256_set1_pd(c); }
  // c in every lane, as a compile-time value (for constants held in memory).
  static constexpr V constant(double c) noexcept { return V{c, c, c, c}; }
  // Constants held in memory, as the compiler reads them.
  template <class T>
  static const T& in_memory(const T& constants) noexcept {
    return constants;
  }
  static V load(const double* p) noexcept { return _mm256_loadu_pd(p); }
  static void store(double* p, V v) noexcept { _mm256_storeu_pd(p, v); }
  static U bits(V v) noexcept { return reinterpret_cast<U>(v); }
  static V from_bits(U u) noexcept { return reinterpret_cast<V>(u); }
  static V fused(V a, V b, V c) noexcept { return _mm256_fmadd_pd(a, b, c); }
  // The four doubles from each lane's address, one register each: c0 holds
  // every lane's first, c3 its fourth (each address 16-byte aligned). Two
  // 16-byte loads per lane and four unpacks, where the processor's gather
  // takes four loads per register and is slower on every AMD processor so far.
  static void load_columns(const double* const at[width], V& c0, V& c1, V& c2, V& c3) noexcept {
    const __m256d a =
        _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_load_pd(at[0])), _mm_load_pd(at[2]), 1);
    const __m256d b =
        _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_load_pd(at[1])), _mm_load_pd(at[3]), 1);
    const __m256d c = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_load_pd(at[0] + 2)),
                                           _mm_load_pd(at[2] + 2), 1);
    const __m256d d = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_load_pd(at[1] + 2)),
                                           _mm_load_pd(at[3] + 2), 1);
    c0 = _mm256_unpacklo_pd(a, b);
    c1 = _mm256_unpackhi_pd(a, b);
    c2 = _mm256_unpacklo_pd(c, d);
    c3 = _mm256_unpackhi_pd(c, d);
  }
  static V magnitude(V v) noexcept { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), v); }

  // Comparisons are the quiet ones: a NaN raises no flag.
  static M equal(V a, V b) noexcept { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
  // low <= v < high, for doubles of clear sign bits (a NaN's bits lie above
  // every finite value's): compared as integers, which raises no flag
  // whatever the compiler makes of it (Clang may give an ordered comparison
  // of doubles the signalling predicate, which a NaN makes raise invalid).
  // One comparison: v - low below high - low as unsigned integers, both
  // moved down by 2^63 for AVX2's signed comparison (the bias is a constant
  // where the bounds are).
  static M within(V v, V low, V high) noexcept {
    const U bias = bits(low) + (std::uint64_t{1} << 63);
    const U offset = bits(v) - bias;
    const U bound = bits(high) - bias;
    return _mm256_castsi256_pd(
        _mm256_cmpgt_epi64(reinterpret_cast<__m256i>(bound), reinterpret_cast<__m256i>(offset)));
  }
  // v is an integer (rounded without raising inexact).
  static M integral(V v) noexcept {
    return equal(_mm256_round_pd(v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC), v);
  }
  // a > c as integers; both below 2^63 wherever it is asked.
  static M above(U a, std::uint64_t c) noexcept {
    const __m256i c_lanes = _mm256_set1_epi64x(static_cast<long long>(c));
    return _mm256_castsi256_pd(_mm256_cmpgt_epi64(reinterpret_cast<__m256i>(a), c_lanes));
  }
  static M both(M a, M b) noexcept { return _mm256_and_pd(a, b); }
  static M but_not(M a, M b) noexcept { return _mm256_andnot_pd(b, a); }
  // Bit i set where lane i holds.
  static unsigned lanes_of(M m) noexcept { return static_cast<unsigned>(_mm256_movemask_pd(m)); }
  // a where m holds, b elsewhere.
  static V select(M m, V a, V b) noexcept { return _mm256_blendv_pd(b, a, m); }
};

}  // namespace ewmix::lanes

#endif  // EWMIX_MATH_LANES_AVX2_HPP
