// The viscosity of an array in three passes over each chunk of points: the
// two exponents of every point, then every power of ten, then the mean. The
// block kernel computes one register of points from T to the mean, so its
// chain of dependent operations (a division, two reductions, two table
// reads and two polynomials) is as long as its block, and a processor keeps
// only a few blocks in flight; passes of one step each give it independent
// work of one kind at every turn. The points are those of the block kernel,
// bit for bit: each pass runs the same calculation (properties::viscosity_of,
// taking its exponents in the first pass and its powers in the last, where
// the operations whose results a pass drops are dead code) and the same
// lanes' 10^x, lane by lane; a chunk's tail is read and written as the
// block kernel reads and writes its last block.
//
// A lane kind takes these passes where it says so (L::viscosity_in_passes):
// WebAssembly, where they cut the viscosity's time by a fifth
// (docs/hosts/javascript.md).
#ifndef EWMIX_ARRAYS_VISCOSITY_PASSES_HPP
#define EWMIX_ARRAYS_VISCOSITY_PASSES_HPP

#include <cerrno>
#include <cstdint>
#include <type_traits>

#include "arrays/array_kernels.hpp"
#include "arrays/lane_blocks.hpp"
#include "arrays/property_lanes.hpp"
#include "math/power_of_ten_lanes.hpp"

namespace ewmix::arrays::lanes {

template <class L, class = void>
struct TakesViscosityInPasses : std::false_type {};

template <class L>
struct TakesViscosityInPasses<L, std::void_t<decltype(L::viscosity_in_passes)>>
    : std::bool_constant<L::viscosity_in_passes> {};

// Points per chunk: the exponents and powers of a chunk (8 KB) stay in the
// first-level cache with its inputs and results.
inline constexpr int kViscosityChunk = 256;

// Block i of a chunk's input: one load where the points lie one after
// another (Contiguous: every input and the result with a step of 1), as
// read_block reads it otherwise and in a tail.
template <class L, bool Contiguous>
EWMIX_LANES_INLINE typename L::V chunk_block(Input in, std::int64_t first, int i,
                                             int in_block) noexcept {
  if constexpr (Contiguous) {
    if (in_block == L::width) return L::load(in.p + first + i);
  }
  return read_block<L>(in, first + i, in_block);
}

template <class L>
struct ViscosityPowers {
  typename L::V a, b;
};

// The first pass: each point's two exponents, to a[] and b[].
template <class L, bool Contiguous>
EWMIX_LANES_INLINE void exponents_pass(std::int64_t first, int count, Input t, double* a,
                                       double* b) noexcept {
  using V = typename L::V;
  const ViscosityLaneConstants<L>& k = L::in_memory(kViscosityLaneConstants<L>);
  for (int i = 0; i < count; i += L::width) {
    const int in_block = count - i < L::width ? count - i : L::width;
    const V temperature = chunk_block<L, Contiguous>(t, first, i, in_block);
    properties::viscosity_of(temperature, temperature, temperature, k,
                             [&](V ea, V eb) EWMIX_LANES_BLOCK_LAMBDA {
                               L::store(a + i, ea);
                               L::store(b + i, eb);
                               return ViscosityPowers<L>{ea, eb};
                             });
  }
}

// The last pass: each point's mean from its powers in a[] and b[].
template <class L, bool Contiguous>
EWMIX_LANES_INLINE void mean_pass(std::int64_t first, int count, Input x1, Input x2, Output out,
                                  const double* a, const double* b) noexcept {
  using V = typename L::V;
  const ViscosityLaneConstants<L>& k = L::in_memory(kViscosityLaneConstants<L>);
  for (int i = 0; i < count; i += L::width) {
    const int in_block = count - i < L::width ? count - i : L::width;
    const V f1 = chunk_block<L, Contiguous>(x1, first, i, in_block);
    const V f2 = x2.p == nullptr ? 1.0 - f1 : chunk_block<L, Contiguous>(x2, first, i, in_block);
    const V mu = properties::viscosity_of(L::splat(1.0), f1, f2, k,
                                          [&](V, V) EWMIX_LANES_BLOCK_LAMBDA {
                                            return ViscosityPowers<L>{L::load(a + i),
                                                                      L::load(b + i)};
                                          });
    if (Contiguous && in_block == L::width) {
      L::store(out.p + first + i, mu);
    } else {
      write_block<L>(out, first + i, in_block, mu);
    }
  }
}

// The middle pass: 10^e for each of the count exponents e[] in place (count a
// multiple of the lanes), the lanes of a range error noted in range[] (from
// its first, when any_range becomes true). The a and b exponents in a loop
// each: one loop over both measured 5 % slower.
template <class L>
EWMIX_LANES_INLINE void powers_pass(int count, double* e, unsigned* range,
                                    bool& any_range) noexcept {
  for (int i = 0; i < count; i += L::width) {
    unsigned lanes_range;
    L::store(e + i, ewmix::lanes::power_of_ten_lanes<L>(L::load(e + i), lanes_range));
    if (lanes_range != 0u) {
      if (!any_range) {
        for (int j = 0; j < count; j += L::width) range[j / L::width] = 0u;
        any_range = true;
      }
      range[i / L::width] |= lanes_range;
    }
  }
}

// The points first .. first + count (count <= kViscosityChunk) of the
// viscosity's arrays; returns how many had a range error.
template <class L>
EWMIX_LANES_INLINE std::int64_t viscosity_chunk(std::int64_t first, int count, Input t, Input x1,
                                                Input x2, Output out, ErrnoOutput errors) noexcept {
  constexpr int w = L::width;
  constexpr int room = kViscosityChunk + w - 1;
  const int padded = (count + w - 1) / w * w;
  const bool contiguous =
      t.step == 1 && x1.step == 1 && (x2.p == nullptr || x2.step == 1) && out.step == 1;
  // The exponents of 10^a, then those of 10^b, for every point in order;
  // each overwritten by its power.
  alignas(16) double exponents[2 * room];
  double* const a = exponents;
  double* const b = exponents + padded;
  if (contiguous) {
    exponents_pass<L, true>(first, count, t, a, b);
  } else {
    exponents_pass<L, false>(first, count, t, a, b);
  }
  // Bit j of range[i / w] for the lane j of the block at i whose power set
  // errno (either power of that point), set up at the first such lane.
  unsigned range[(room + w - 1) / w];
  bool any_range = false;
  powers_pass<L>(padded, a, range, any_range);
  powers_pass<L>(padded, b, range, any_range);
  if (contiguous) {
    mean_pass<L, true>(first, count, x1, x2, out, a, b);
  } else {
    mean_pass<L, false>(first, count, x1, x2, out, a, b);
  }
  // The errno slots after the last pass, each block's own in it costing as
  // much as the pass itself: 0, then ERANGE where a power set it.
  if (errors.p != nullptr) {
    for (int i = 0; i < count; ++i) errors.p[(first + i) * errors.step] = 0;
  }
  std::int64_t range_errors = 0;
  if (any_range) {
    for (int i = 0; i < count; ++i) {
      if (((range[i / w] >> (i % w)) & 1u) == 0) continue;
      ++range_errors;
      if (errors.p != nullptr) errors.p[(first + i) * errors.step] = ERANGE;
    }
  }
  return range_errors;
}

template <class L>
inline std::int64_t viscosity_in_passes(std::int64_t n, Input t, Input x1, Input x2, Output out,
                                        ErrnoOutput errors) noexcept {
  std::int64_t range_errors = 0;
  for (std::int64_t first = 0; first < n; first += kViscosityChunk) {
    const int count = n - first < kViscosityChunk ? static_cast<int>(n - first) : kViscosityChunk;
    range_errors += viscosity_chunk<L>(first, count, t, x1, x2, out, errors);
  }
  return range_errors;
}

}  // namespace ewmix::arrays::lanes

#endif  // EWMIX_ARRAYS_VISCOSITY_PASSES_HPP
