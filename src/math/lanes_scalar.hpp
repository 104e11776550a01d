// One lane: every target without lanes of its own (and the x86 builds
// between the kinds above). The array code then calls the scalar
// calculations point by point.
#ifndef EWMIX_MATH_LANES_SCALAR_HPP
#define EWMIX_MATH_LANES_SCALAR_HPP

namespace ewmix::lanes {

struct Scalar {
  static constexpr int width = 1;
  using V = double;

  static V splat(double c) noexcept { return c; }
  static V load(const double* p) noexcept { return *p; }
  static void store(double* p, V v) noexcept { *p = v; }
};

}  // namespace ewmix::lanes

#endif  // EWMIX_MATH_LANES_SCALAR_HPP
