// Other builds of power_of_ten linked into the same benchmark program, each
// compiled from the library's source under a namespace of its own: the
// x86-64-v3 build (fused multiply-adds) and, when asked for, an earlier
// version of the source, for before/after ratios in one run.
#pragma once

#ifdef EWMIX_BENCH_X86_64_V3
namespace ewmix_x86_64_v3 {
double power_of_ten(double x) noexcept;
struct PowerPair {  // as math/power_of_ten.hpp has it
  double a, b;
};
PowerPair power_of_ten_pair(double a, double b) noexcept;
}  // namespace ewmix_x86_64_v3
#endif

#ifdef EWMIX_BENCH_EARLIER
namespace ewmix_earlier {
double power_of_ten(double x) noexcept;
}
#endif
