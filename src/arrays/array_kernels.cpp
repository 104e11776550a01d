// The array kernels on this build's lanes (math/lanes.hpp decides which).
#include "arrays/array_kernels.hpp"

#include "arrays/lane_blocks.hpp"
#include "arrays/property_lanes.hpp"
#include "arrays/viscosity_passes.hpp"
#include "math/lanes.hpp"
#include "math/power_of_ten_lanes.hpp"

#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#elif defined(_MSC_VER)
#pragma fp_contract(off)
#endif

namespace ewmix::arrays {

namespace {

using L = ewmix::lanes::Native;

using V = L::V;

}  // namespace

int lane_count() noexcept { return L::width; }

void mean_molar_mass(std::int64_t n, Input x1, Input x2, Output out) noexcept {
  lanes::each_block<L>(n, [&](std::int64_t first, int count) EWMIX_LANES_BLOCK_LAMBDA {
    const V a = lanes::read_block<L>(x1, first, count);
    // The first fraction has to be read before this, since a null x2 is derived from it lane by
    // lane.
    const V b = lanes::second_fraction<L>(x2, first, count, a);
    lanes::write_block<L>(out, first, count, properties::mean_molar_mass(a, b));
  });
}

// No temperature is taken: the density depends on the composition alone.
void mass_density(std::int64_t n, Input x1, Input x2, Output out) noexcept {
  lanes::each_block<L>(n, [&](std::int64_t first, int count) EWMIX_LANES_BLOCK_LAMBDA {
    const V a = lanes::read_block<L>(x1, first, count);
    const V b = lanes::second_fraction<L>(x2, first, count, a);
    lanes::write_block<L>(out, first, count, properties::mass_density(a, b));
  });
}

void molar_enthalpy(std::int64_t n, Input t, Input x1, Input x2, Output out) noexcept {
  lanes::each_block<L>(n, [&](std::int64_t first, int count) EWMIX_LANES_BLOCK_LAMBDA {
    const V temperature = lanes::read_block<L>(t, first, count);
    const V a = lanes::read_block<L>(x1, first, count);
    const V b = lanes::second_fraction<L>(x2, first, count, a);
    lanes::write_block<L>(out, first, count, properties::molar_enthalpy(temperature, a, b));
  });
}

std::int64_t viscosity(std::int64_t n, Input t, Input x1, Input x2, Output out,
                       ErrnoOutput errors) noexcept {
  // Decided at compile time from the lane type. Where the trait holds, this return ends the call
  // and the block loop below never runs, so both routes must agree on results, errno slots and the
  // returned count.
  if constexpr (lanes::TakesViscosityInPasses<L>::value) {
    return lanes::viscosity_in_passes<L>(n, t, x1, x2, out, errors);
  }
  std::int64_t range_errors = 0;
  lanes::each_block<L>(n, [&](std::int64_t first, int count) EWMIX_LANES_BLOCK_LAMBDA {
    const V temperature = lanes::read_block<L>(t, first, count);
    const V a = lanes::read_block<L>(x1, first, count);
    const V b = lanes::second_fraction<L>(x2, first, count, a);
    unsigned range;
    // The viscosity call fills range while the argument is evaluated, so write_errors can use it
    // only after this statement.
    lanes::write_block<L>(out, first, count, lanes::viscosity<L>(temperature, a, b, range));
    range_errors += lanes::write_errors(errors, first, count, range);
  });
  return range_errors;
}

std::int64_t powers_of_ten(std::int64_t n, Input x, Output out, ErrnoOutput errors) noexcept {
  std::int64_t range_errors = 0;
  // Points before first are finished; each stage below takes over from where the previous one
  // stopped.
  std::int64_t first = 0;
  // Points side by side, results likewise and no errno slots: whole blocks
  // straight from the arrays and into them, in a loop of nothing else.
  if (x.step == 1 && out.step == 1 && errors.p == nullptr) {
    // With a width of 4 and n = 23, the paired loop covers points 0 to 15, the single-block loop
    // 16 to 19, and each_block the last 3.
    constexpr std::int64_t two_blocks = 2 * std::int64_t{L::width};
    for (; n - first >= two_blocks; first += two_blocks) {
      unsigned range_a, range_b;
      // Both blocks are loaded before either is stored, so out may be the same array as x.
      const ewmix::lanes::LanePair<L> y = ewmix::lanes::power_of_ten_lanes<L>(
          L::load(x.p + first), L::load(x.p + first + L::width), range_a, range_b);
      L::store(out.p + first, y.a);
      L::store(out.p + first + L::width, y.b);
      range_errors +=
          lanes::range_errors_in(range_a, L::width) + lanes::range_errors_in(range_b, L::width);
    }
    // Fewer than two blocks are left here, so this runs at most once.
    for (; n - first >= L::width; first += L::width) {
      unsigned range;
      L::store(out.p + first, ewmix::lanes::power_of_ten_lanes<L>(L::load(x.p + first), range));
      range_errors += lanes::range_errors_in(range, L::width);
    }
  }
  // Takes the remainder after the direct loops, or all n points when they were skipped and first
  // is still 0. Strided data and errno slots are handled only here.
  lanes::each_block<L>(n - first, [&](std::int64_t block, int count) EWMIX_LANES_BLOCK_LAMBDA {
    unsigned range;
    // each_block counts from 0 within the remainder, so first is added back to get the point's
    // index in the caller's arrays: in the example above, block 0 is point 20.
    const std::int64_t at = first + block;
    const V y = ewmix::lanes::power_of_ten_lanes<L>(lanes::read_block<L>(x, at, count), range);
    lanes::write_block<L>(out, at, count, y);
    range_errors += lanes::write_errors(errors, at, count, range);
  });
  return range_errors;
}

}  // namespace ewmix::arrays
