// The kernel of 10^x this build compiles, as hardware_fma.hpp decides: the
// shared steps and the fused kernel (a hardware fused multiply-add) or the
// baseline one. power_of_ten.cpp includes it, and so does the code of the
// lanes (power_of_ten_lanes.hpp), which instantiates the very same fast-path
// templates for its registers. Everything in it has internal linkage in each
// translation unit that includes it.
#ifndef EWMIX_MATH_POWER_OF_TEN_KERNEL_HPP
#define EWMIX_MATH_POWER_OF_TEN_KERNEL_HPP

#include "math/hardware_fma.hpp"
#include "math/power_of_ten_steps.hpp"
#if EWMIX_HARDWARE_FMA
#include "math/power_of_ten_fused.hpp"
#else
#include "math/power_of_ten_baseline.hpp"
#endif

#endif  // EWMIX_MATH_POWER_OF_TEN_KERNEL_HPP
