// The viscosity of an array in passes over each chunk of points: the two
// exponents of every point, then every power of ten, then the mean. The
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
// The powers' pass runs the fast path of 10^x over every lane with no test
// before it, and what it leaves to the scalar power_of_ten (the lanes its
// rounding test refuses, and those outside its range, which the first pass
// found) is done after it, from lists: its loop calls nothing, and nothing
// of it is kept aside for a call. That is right only where arithmetic
// raises no floating-point flag, since the fast path then also runs over
// exponents it must not see (NaN, infinities, the huge and the tiny; their
// table index is masked to the table, and their results are replaced): a
// lane kind says so with L::viscosity_in_passes, and WebAssembly, which has
// no flags, does.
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

// The first pass: each point's two exponents, to a[] and b[]; the blocks
// (their first point's index) in which a lane of either is outside the fast
// path's range, to outside[]; returns their number.
template <class L, bool Contiguous>
EWMIX_LANES_INLINE int exponents_pass(std::int64_t first, int count, Input t, double* a, double* b,
                                      int* outside) noexcept {
  using V = typename L::V;
  const ViscosityLaneConstants<L>& k = L::in_memory(kViscosityLaneConstants<L>);
  constexpr unsigned all = (1u << L::width) - 1u;
  int outside_blocks = 0;
  for (int i = 0; i < count; i += L::width) {
    const int in_block = count - i < L::width ? count - i : L::width;
    const V temperature = chunk_block<L, Contiguous>(t, first, i, in_block);
    properties::viscosity_of(
        temperature, temperature, temperature, k, [&](V ea, V eb) EWMIX_LANES_BLOCK_LAMBDA {
          L::store(a + i, ea);
          L::store(b + i, eb);
          const auto& r = L::in_memory(ewmix::lanes::pow10_lanes::kFastRange<L>);
          const typename L::M fast = L::both(L::within(L::magnitude(ea), r.tiny, r.limit),
                                             L::within(L::magnitude(eb), r.tiny, r.limit));
          if (L::lanes_of(fast) != all) outside[outside_blocks++] = i;
          return ViscosityPowers<L>{ea, eb};
        });
  }
  return outside_blocks;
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
    const V mu =
        properties::viscosity_of(L::splat(1.0), f1, f2, k, [&](V, V) EWMIX_LANES_BLOCK_LAMBDA {
          return ViscosityPowers<L>{L::load(a + i), L::load(b + i)};
        });
    if (Contiguous && in_block == L::width) {
      L::store(out.p + first + i, mu);
    } else {
      write_block<L>(out, first + i, in_block, mu);
    }
  }
}

// The middle pass: the fast path of 10^x for each of the count exponents
// e[] (count a multiple of the lanes), to y[]; the blocks in which its
// rounding test refused a lane (their index in e[]), to refused[]; returns
// their number.
template <class L>
EWMIX_LANES_INLINE int powers_pass(int count, const double* e, double* y, int* refused) noexcept {
  constexpr unsigned all = (1u << L::width) - 1u;
  int refused_blocks = 0;
  for (int i = 0; i < count; i += L::width) {
    const ewmix::lanes::pow10_lanes::LaneResult<L> f =
        ewmix::lanes::pow10_lanes::fast_lanes<L>(L::load(e + i));
    L::store(y + i, f.value);
    if (L::lanes_of(f.clear) != all) refused[refused_blocks++] = i;
  }
  return refused_blocks;
}

// The points first .. first + count (count <= kViscosityChunk) of the
// viscosity's arrays; returns how many had a range error.
template <class L>
EWMIX_LANES_INLINE std::int64_t viscosity_chunk(std::int64_t first, int count, Input t, Input x1,
                                                Input x2, Output out, ErrnoOutput errors) noexcept {
  constexpr int w = L::width;
  constexpr int room = kViscosityChunk + w - 1;
  constexpr int blocks = (room + w - 1) / w;
  const int padded = (count + w - 1) / w * w;
  const bool contiguous =
      t.step == 1 && x1.step == 1 && (x2.p == nullptr || x2.step == 1) && out.step == 1;
  if (errors.p != nullptr) {
    for (int i = 0; i < count; ++i) errors.p[(first + i) * errors.step] = 0;
  }
  // The exponents of 10^a, then those of 10^b, for every point in order; and
  // their powers.
  alignas(16) double exponents[2 * room];
  alignas(16) double powers[2 * room];
  int outside[blocks];
  const int outside_blocks =
      contiguous
          ? exponents_pass<L, true>(first, count, t, exponents, exponents + padded, outside)
          : exponents_pass<L, false>(first, count, t, exponents, exponents + padded, outside);
  int refused[2 * blocks];
  const int refused_blocks = powers_pass<L>(2 * padded, exponents, powers, refused);
  // The lanes the fast path could not settle, by the scalar code, which gives
  // them the same bits the calls do (correct rounding has one answer) and
  // sets errno as they do. The refused ones first: a lane outside the range
  // is refused as well, or not, and is done again below, where its range
  // error is noted.
  for (int r = 0; r < refused_blocks; ++r) {
    for (int j = refused[r]; j < refused[r] + w; ++j) {
      bool ignored;
      powers[j] = ewmix::lanes::power_of_ten_noting_range(exponents[j], ignored);
    }
  }
  std::int64_t range_errors = 0;
  for (int o = 0; o < outside_blocks; ++o) {
    for (int j = outside[o]; j < outside[o] + w; ++j) {
      bool range_a, range_b;
      powers[j] = ewmix::lanes::power_of_ten_noting_range(exponents[j], range_a);
      powers[padded + j] = ewmix::lanes::power_of_ten_noting_range(exponents[padded + j], range_b);
      if (j >= count || !(range_a || range_b)) continue;
      ++range_errors;
      if (errors.p != nullptr) errors.p[(first + j) * errors.step] = ERANGE;
    }
  }
  if (contiguous) {
    mean_pass<L, true>(first, count, x1, x2, out, powers, powers + padded);
  } else {
    mean_pass<L, false>(first, count, x1, x2, out, powers, powers + padded);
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
