// Two lanes of WebAssembly's 128-bit SIMD: f64x2 operations are IEEE-754
// binary64, rounded to nearest per lane with subnormals kept, as the scalar
// ones. No fused multiply-add (relaxed SIMD is not used): the lanes run the
// baseline variant of 10^x.
#ifndef EWMIX_MATH_LANES_WASM_HPP
#define EWMIX_MATH_LANES_WASM_HPP

#include <wasm_simd128.h>

#include <cstdint>
#include <cstring>

namespace ewmix::lanes {

struct Wasm {
  static constexpr int width = 2;
  static constexpr bool reads_records = false;  // the field arrays of kExp2Table
  static constexpr bool fused_variant = false;
  // The array viscosity in passes (arrays/viscosity_passes.hpp), which run
  // the fast path of 10^x on lanes it must not see: right here, where no
  // operation raises a flag.
  static constexpr bool viscosity_in_passes = true;
  using V = double __attribute__((vector_size(16)));
  using U = std::uint64_t __attribute__((vector_size(16)));
  using M = U;  // all ones in a lane where it holds

  static V splat(double c) noexcept { return V{c, c}; }
  // c in every lane, as a compile-time value (for constants held in memory).
  static constexpr V constant(double c) noexcept { return V{c, c}; }
  // Constants held in memory, read from there: V8 builds a 128-bit constant
  // written into the code from immediates (two moves and a shuffle), where a
  // load is one instruction. The empty asm statement hides the address, so
  // that the compiler keeps the loads rather than folding the values back in.
  template <class T>
  static const T& in_memory(const T& constants) noexcept {
    const T* k = &constants;
    __asm__("" : "+r"(k));
    return *k;
  }
  static V load(const double* p) noexcept {
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  static void store(double* p, V v) noexcept { std::memcpy(p, &v, sizeof v); }
  static U bits(V v) noexcept { return reinterpret_cast<U>(v); }
  static V from_bits(U u) noexcept { return reinterpret_cast<V>(u); }
  // field[j] for each lane's j: two loads, as the records' form would take
  // (a 128-bit load and shuffles measured slower under V8 in the block
  // kernel, and the same in the viscosity's passes, where the records' 8 KB
  // would only make the module larger).
  static V gather(const double* field, U j) noexcept { return V{field[j[0]], field[j[1]]}; }
  static V magnitude(V v) noexcept { return reinterpret_cast<V>(wasm_f64x2_abs(as_v128(v))); }

  static M equal(V a, V b) noexcept { return reinterpret_cast<M>(a == b); }
  // low <= v < high (WebAssembly has no floating-point flags).
  static M within(V v, V low, V high) noexcept {
    return reinterpret_cast<M>(v >= low) & reinterpret_cast<M>(v < high);
  }
  static M integral(V v) noexcept {
    return equal(reinterpret_cast<V>(wasm_f64x2_nearest(as_v128(v))), v);
  }
  static M both(M a, M b) noexcept { return a & b; }
  static M but_not(M a, M b) noexcept { return a & ~b; }
  static unsigned lanes_of(M m) noexcept {
    return static_cast<unsigned>(wasm_i64x2_bitmask(as_v128(m)));
  }
  // a where m holds, b elsewhere.
  static V select(M m, V a, V b) noexcept {
    return reinterpret_cast<V>((bits(a) & m) | (bits(b) & ~m));
  }

 private:
  template <class T>
  static v128_t as_v128(T v) noexcept {
    v128_t r;
    std::memcpy(&r, &v, sizeof r);
    return r;
  }
};

}  // namespace ewmix::lanes

#endif  // EWMIX_MATH_LANES_WASM_HPP
