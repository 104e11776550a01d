// Points in blocks of a register's lanes: each block's inputs read into
// lanes, its results written from them. A block at the end with fewer
// points than lanes fills its spare lanes with a copy of its first point,
// so that they compute nothing a real point does not (no floating-point flag
// that the array would not raise, no errno it would not set); their results
// are never written.
#ifndef EWMIX_ARRAYS_LANE_BLOCKS_HPP
#define EWMIX_ARRAYS_LANE_BLOCKS_HPP

#include <cerrno>
#include <cstdint>

#include "arrays/array_kernels.hpp"
#include "math/power_of_ten_lanes.hpp"

namespace ewmix::arrays::lanes {

template <class L>
EWMIX_LANES_INLINE typename L::V read_block(Input in, std::int64_t first, int count) noexcept {
  const double* const start = in.p + first * in.step;
  if (count == L::width && in.step == 1) return L::load(start);
  double lanes[L::width];
  for (int i = 0; i < L::width; ++i) lanes[i] = start[(i < count ? i : 0) * in.step];
  return L::load(lanes);
}

template <class L>
EWMIX_LANES_INLINE void write_block(Output out, std::int64_t first, int count,
                                    typename L::V v) noexcept {
  double* const start = out.p + first * out.step;
  if (count == L::width && out.step == 1) {
    L::store(start, v);
    return;
  }
  double lanes[L::width];
  L::store(lanes, v);
  for (int i = 0; i < count; ++i) start[i * out.step] = lanes[i];
}

// The lanes of a block whose range mask is set, counted bit by bit: a
// processor without a popcount instruction (the x86-64 baseline) makes
// __builtin_popcount a call into libgcc, a library that the modules linking
// the array code must not need.
inline int range_errors_in(unsigned range, int count) noexcept {
  int points = 0;
  for (int i = 0; i < count; ++i) points += static_cast<int>((range >> i) & 1u);
  return points;
}

// ERANGE in the slots of the lanes set in `range`, 0 in the others; returns
// how many of the block's points had one.
inline std::int64_t write_errors(ErrnoOutput errors, std::int64_t first, int count,
                                 unsigned range) noexcept {
  std::int64_t points = 0;
  int* const start = errors.p != nullptr ? errors.p + first * errors.step : nullptr;
  for (int i = 0; i < count; ++i) {
    const bool hit = ((range >> i) & 1u) != 0;
    points += hit ? 1 : 0;
    if (start != nullptr) start[i * errors.step] = hit ? ERANGE : 0;
  }
  return points;
}

// x(2) as given, or 1 - x(1).
template <class L>
EWMIX_LANES_INLINE typename L::V second_fraction(Input x2, std::int64_t first, int count,
                                                 typename L::V x1) noexcept {
  if (x2.p == nullptr) return 1.0 - x1;
  return read_block<L>(x2, first, count);
}

// block(first, count) for each block of lanes in turn.
template <class L, class Block>
EWMIX_LANES_INLINE void each_block(std::int64_t n, Block block) noexcept {
  std::int64_t first = 0;
  for (; n - first >= L::width; first += L::width) block(first, L::width);
  if (first < n) block(first, static_cast<int>(n - first));
}

}  // namespace ewmix::arrays::lanes

#endif  // EWMIX_ARRAYS_LANE_BLOCKS_HPP
