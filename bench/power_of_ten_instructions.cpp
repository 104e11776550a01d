// Calls power_of_ten, pow(10, x) and exp10(x) a fixed number of times each,
// from functions of their own, so that callgrind counts the instructions of
// each: counts repeat exactly from run to run, whatever else the machine
// does. Run it through bench/power_of_ten_instructions.py.
#include <cmath>
#include <cstdio>
#include <random>

#include "math/power_of_ten.hpp"
#include "power_of_ten_copies.hpp"

namespace {

constexpr int kCalls = 100000;
constexpr int kInputs = 4096;
double realistic[kInputs];
double whole[kInputs];
volatile double sink;

template <double (*F)(double)>
__attribute__((noinline)) void repeat(const double* in) {
  double acc = 0.0;
  for (int i = 0; i < kCalls; ++i) acc += F(in[i % kInputs]);
  sink = acc;
}

double ours(double x) { return ewmix::power_of_ten(x); }
#ifdef EWMIX_BENCH_X86_64_V3
double ours_v3(double x) { return ewmix_x86_64_v3::power_of_ten(x); }
#endif
double libc_pow(double x) { return std::pow(10.0, x); }
double libc_exp10(double x) { return ::exp10(x); }

}  // namespace

// Named for the counting script: <function>_<range>.
__attribute__((noinline)) void ours_realistic() { repeat<ours>(realistic); }
__attribute__((noinline)) void pow_realistic() { repeat<libc_pow>(realistic); }
__attribute__((noinline)) void exp10_realistic() { repeat<libc_exp10>(realistic); }
__attribute__((noinline)) void ours_whole() { repeat<ours>(whole); }
__attribute__((noinline)) void pow_whole() { repeat<libc_pow>(whole); }
__attribute__((noinline)) void exp10_whole() { repeat<libc_exp10>(whole); }
#ifdef EWMIX_BENCH_X86_64_V3
__attribute__((noinline)) void oursv3_realistic() { repeat<ours_v3>(realistic); }
__attribute__((noinline)) void oursv3_whole() { repeat<ours_v3>(whole); }
#endif

int main() {
  std::mt19937_64 rng(2026);
  std::uniform_real_distribution<double> r(-1.0, 2.0), w(-323.3, 308.25);
  for (int i = 0; i < kInputs; ++i) {
    realistic[i] = r(rng);
    whole[i] = w(rng);
  }
  ours_realistic();
  pow_realistic();
  exp10_realistic();
  ours_whole();
  pow_whole();
  exp10_whole();
#ifdef EWMIX_BENCH_X86_64_V3
  oursv3_realistic();
  oursv3_whole();
#endif
  return 0;
}
