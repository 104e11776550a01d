// The fast path of the lanes' 10^x compiled twice from its one template:
// for this build's lane kind and for one double (the scalar kind), each in
// a function of its own, for lane_operations.py to compare in the object
// code. Test-only; never linked into anything.
#include "math/lanes.hpp"
#include "math/lanes_scalar.hpp"
#include "math/power_of_ten_lanes.hpp"

using ewmix::lanes::Native;
using ewmix::lanes::Scalar;
namespace pow10_lanes = ewmix::lanes::pow10_lanes;

extern "C" {

__attribute__((noinline)) void ewmix_fast_path_in_lanes(const double* x, double* value,
                                                        unsigned* clear) {
  const pow10_lanes::LaneResult<Native> f = pow10_lanes::fast_lanes<Native>(Native::load(x));
  Native::store(value, f.value);
  *clear = Native::lanes_of(f.clear);
}

__attribute__((noinline)) void ewmix_fast_path_in_one(const double* x, double* value,
                                                      unsigned* clear) {
  const pow10_lanes::LaneResult<Scalar> f = pow10_lanes::fast_lanes<Scalar>(*x);
  *value = f.value;
  *clear = Scalar::lanes_of(f.clear);
}

}  // extern "C"
