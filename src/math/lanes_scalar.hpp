// One lane: every target without lanes of its own (and the x86 builds
// between the kinds above). The array code then calls the scalar
// calculations point by point. The kind has every operation of the others,
// on one double, so that code written over a kind compiles for one value
// too (the tests compare the two compilations instruction by instruction).
#ifndef EWMIX_MATH_LANES_SCALAR_HPP
#define EWMIX_MATH_LANES_SCALAR_HPP

#include <cmath>
#include <cstdint>
#include <cstring>

#include "math/hardware_fma.hpp"

namespace ewmix::lanes {

struct Scalar {
  static constexpr int width = 1;
  static constexpr bool reads_records = true;  // the table as kExp2Rows
  static constexpr bool fused_variant = EWMIX_HARDWARE_FMA != 0;
  using V = double;
  using U = std::uint64_t;
  using M = bool;

  static V splat(double c) noexcept { return c; }
  // c in every lane, as a compile-time value (for constants held in memory).
  static constexpr V constant(double c) noexcept { return c; }
  // Constants held in memory, as the compiler reads them.
  template <class T>
  static const T& in_memory(const T& constants) noexcept {
    return constants;
  }
  static V load(const double* p) noexcept { return *p; }
  static void store(double* p, V v) noexcept { *p = v; }
  static U bits(V v) noexcept {
    U b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  }
  static V from_bits(U u) noexcept {
    V v;
    std::memcpy(&v, &u, sizeof v);
    return v;
  }
  static V fused(V a, V b, V c) noexcept { return std::fma(a, b, c); }
  static void load_columns(const double* const at[width], V& c0, V& c1, V& c2, V& c3) noexcept {
    c0 = at[0][0];
    c1 = at[0][1];
    c2 = at[0][2];
    c3 = at[0][3];
  }
  static V magnitude(V v) noexcept { return std::fabs(v); }
  static M equal(V a, V b) noexcept { return !std::islessgreater(a, b) && a == a && b == b; }
  static M within(V v, V low, V high) noexcept {
    return std::isgreaterequal(v, low) && std::isless(v, high);
  }
  static M integral(V v) noexcept { return std::nearbyint(v) == v; }
  static M above(U a, std::uint64_t c) noexcept { return a > c; }
  static M both(M a, M b) noexcept { return a && b; }
  static M but_not(M a, M b) noexcept { return a && !b; }
  static unsigned lanes_of(M m) noexcept { return m ? 1u : 0u; }
  static V select(M m, V a, V b) noexcept { return m ? a : b; }
};

}  // namespace ewmix::lanes

#endif  // EWMIX_MATH_LANES_SCALAR_HPP
