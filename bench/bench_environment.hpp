// The caller's floating-point environment the benchmarks run in, from
// EWMIX_BENCH_ROUNDING: unset or "nearest" the default, or "upward",
// "downward", "toward_zero", for the cost of a call from a caller that
// rounds otherwise (the routines then set round-to-nearest for the call and
// put the caller's mode back).
#ifndef EWMIX_BENCH_BENCH_ENVIRONMENT_HPP
#define EWMIX_BENCH_BENCH_ENVIRONMENT_HPP

#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ewmix_bench {

inline void enter_caller_environment() {
  const char* mode = std::getenv("EWMIX_BENCH_ROUNDING");
  if (mode == nullptr || *mode == '\0' || std::strcmp(mode, "nearest") == 0) return;
  int rounding = -1;
  if (std::strcmp(mode, "upward") == 0) rounding = FE_UPWARD;
  if (std::strcmp(mode, "downward") == 0) rounding = FE_DOWNWARD;
  if (std::strcmp(mode, "toward_zero") == 0) rounding = FE_TOWARDZERO;
  if (rounding == -1 || std::fesetround(rounding) != 0) {
    std::fprintf(stderr, "EWMIX_BENCH_ROUNDING: cannot round %s\n", mode);
    std::exit(1);
  }
  std::fprintf(stderr, "caller rounds %s\n", mode);
}

}  // namespace ewmix_bench

#endif  // EWMIX_BENCH_BENCH_ENVIRONMENT_HPP
