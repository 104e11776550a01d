// The array kernels: one function per property over n points, each point
// bit for bit what the exported routine gives for it (and the same errno),
// computed in the lanes of this build's registers (math/lanes.hpp). The
// caller runs them in the library's floating-point environment (round to
// nearest, subnormals kept), as the exported routines run their
// calculations.
//
// Point i's values are at p[i * step] of each input (a step of 0 gives every
// point the same value; steps count elements and may be negative). Each
// block of points is read before its results are written, so a result may
// overwrite its own point's input. A null
// x2 means x(2) = 1 - x(1) for each point, one binary64 subtraction. Where
// an errno output is given, point i's slot gets ERANGE when its viscosity
// set errno to ERANGE and 0 otherwise; errno itself is left as the per-point
// calls in point order leave it.
#ifndef EWMIX_ARRAYS_ARRAY_KERNELS_HPP
#define EWMIX_ARRAYS_ARRAY_KERNELS_HPP

#include <cstdint>

namespace ewmix::arrays {

struct Input {
  const double* p;
  std::int64_t step;
};

struct Output {
  double* p;
  std::int64_t step;
};

struct ErrnoOutput {
  int* p;  // null: not wanted
  std::int64_t step;
};

// The lanes this build's kernels run on: 8, 4, 2 or 1.
int lane_count() noexcept;

// n <= 0 does nothing. The viscosity and 10^x return the number of points
// with a range error.
void mean_molar_mass(std::int64_t n, Input x1, Input x2, Output out) noexcept;
void mass_density(std::int64_t n, Input x1, Input x2, Output out) noexcept;
void molar_enthalpy(std::int64_t n, Input t, Input x1, Input x2, Output out) noexcept;
std::int64_t viscosity(std::int64_t n, Input t, Input x1, Input x2, Output out,
                       ErrnoOutput errors) noexcept;

// 10^x for each point, bit for bit power_of_ten (the viscosity's powers).
std::int64_t powers_of_ten(std::int64_t n, Input x, Output out, ErrnoOutput errors) noexcept;

}  // namespace ewmix::arrays

#endif  // EWMIX_ARRAYS_ARRAY_KERNELS_HPP
