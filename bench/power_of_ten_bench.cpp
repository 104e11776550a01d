// ewmix::power_of_ten against the C library's pow(10, x) and exp10(x), side by
// side in one process on the same exponents; ratios are printed at the end.
// Where the build makes the x86-64-v3 copy, the same source compiled for it
// (its namespace renamed at compile time, so that both link into this one
// program) runs beside the baseline build.
//
// Throughput: independent calls over an array of 4096 exponents.
// Latency: each exponent is the next array entry plus 0 * the previous result,
// so no call can start before the previous one has finished.
// Run with --benchmark_repetitions=N to compare the fastest of N runs.
// Ranges: realistic viscosity exponents [-1, 2], and the whole range of finite
// nonzero results [-323.3, 308.25].
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "collecting_reporter.hpp"
#include "math/power_of_ten.hpp"
#include "power_of_ten_copies.hpp"

namespace {

constexpr std::size_t kCount = 4096;

std::vector<double> exponents(double lo, double hi) {
  std::mt19937_64 rng(2026);
  std::uniform_real_distribution<double> d(lo, hi);
  std::vector<double> v(kCount);
  for (double& x : v) x = d(rng);
  return v;
}

const std::vector<double> realistic = exponents(-1.0, 2.0);
const std::vector<double> whole = exponents(-323.3, 308.25);

double ours(double x) { return ewmix::power_of_ten(x); }
#ifdef EWMIX_BENCH_X86_64_V3
double ours_x86_64_v3(double x) { return ewmix_x86_64_v3::power_of_ten(x); }
#endif
#ifdef EWMIX_BENCH_EARLIER
double ours_earlier(double x) { return ewmix_earlier::power_of_ten(x); }
#endif
double libc_pow(double x) { return std::pow(10.0, x); }
double libc_exp10(double x) { return ::exp10(x); }

template <double (*F)(double)>
void throughput(benchmark::State& state, const std::vector<double>* in) {
  std::vector<double> out(kCount);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCount; ++i) out[i] = F((*in)[i]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

template <double (*F)(double)>
void latency(benchmark::State& state, const std::vector<double>* in) {
  double carry = 0.0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCount; ++i) carry = F((*in)[i] + carry * 0.0);
    benchmark::DoNotOptimize(carry);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

// Named instances, one per function: the benchmark's name carries the kind.
#define EWMIX_POW10_KINDS(who)                                                \
  void throughput_##who(benchmark::State& s, const std::vector<double>* in) { \
    throughput<who>(s, in);                                                   \
  }                                                                           \
  void latency_##who(benchmark::State& s, const std::vector<double>* in) { latency<who>(s, in); }
EWMIX_POW10_KINDS(ours)
EWMIX_POW10_KINDS(libc_pow)
EWMIX_POW10_KINDS(libc_exp10)
#ifdef EWMIX_BENCH_X86_64_V3
EWMIX_POW10_KINDS(ours_x86_64_v3)
#endif
#ifdef EWMIX_BENCH_EARLIER
EWMIX_POW10_KINDS(ours_earlier)
#endif

// With repetitions, the fastest one stands for each function as well as the
// median: on a shared machine other work only ever adds time.
double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

#define EWMIX_POW10_ONE(fn, range) \
  BENCHMARK_CAPTURE(fn, range, &range)->ComputeStatistics("min", fastest)
#define EWMIX_POW10_BENCH(range)                 \
  EWMIX_POW10_ONE(throughput_ours, range);       \
  EWMIX_POW10_ONE(throughput_libc_pow, range);   \
  EWMIX_POW10_ONE(throughput_libc_exp10, range); \
  EWMIX_POW10_ONE(latency_ours, range);          \
  EWMIX_POW10_ONE(latency_libc_pow, range);      \
  EWMIX_POW10_ONE(latency_libc_exp10, range)

EWMIX_POW10_BENCH(realistic);
EWMIX_POW10_BENCH(whole);
#ifdef EWMIX_BENCH_X86_64_V3
EWMIX_POW10_ONE(throughput_ours_x86_64_v3, realistic);
EWMIX_POW10_ONE(latency_ours_x86_64_v3, realistic);
EWMIX_POW10_ONE(throughput_ours_x86_64_v3, whole);
EWMIX_POW10_ONE(latency_ours_x86_64_v3, whole);
#endif
#ifdef EWMIX_BENCH_EARLIER
EWMIX_POW10_ONE(throughput_ours_earlier, realistic);
EWMIX_POW10_ONE(latency_ours_earlier, realistic);
EWMIX_POW10_ONE(throughput_ours_earlier, whole);
EWMIX_POW10_ONE(latency_ours_earlier, whole);
#endif

// Nanoseconds per call of each run, then ours / pow and ours / exp10; with
// the x86-64-v3 build, its time and its ratios to the baseline and to pow.
class RatioReporter : public ewmix_bench::CollectingReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    table({"ours", "libc_pow", "libc_exp10"}, {"ours", "pow", "exp10"}, {{0, 1}, {0, 2}},
          {"ours/pow", "ours/exp10"});
#ifdef EWMIX_BENCH_X86_64_V3
    table({"ours_x86_64_v3", "ours", "libc_pow", "libc_exp10"}, {"x86-64-v3", "baseline"},
          {{0, 1}, {0, 2}, {0, 3}}, {"v3/baseline", "v3/pow", "v3/exp10"});
#endif
#ifdef EWMIX_BENCH_EARLIER
    // Against the earlier version's power_of_ten, built the baseline way.
    table({"ours_earlier", "ours", "ours_x86_64_v3"}, {"earlier", "baseline", "x86-64-v3"},
          {{1, 0}, {2, 0}}, {"base/earlier", "v3/earlier"});
#endif
  }

 private:
  // One table, a row per kind and range: ns per call of the first
  // shown.size() builds, then each ratio builds[i] / builds[j].
  void table(const std::vector<const char*>& builds, const std::vector<const char*>& shown,
             const std::vector<std::pair<int, int>>& ratios,
             const std::vector<const char*>& ratio_names) const {
    std::printf("\n%-22s", "ns per call");
    for (const char* name : shown) std::printf(" %10s", name);
    for (const char* name : ratio_names) std::printf(" %12s", name);
    std::printf("\n");
    for (const char* kind : {"throughput", "latency"}) {
      for (const char* range : {"realistic", "whole"}) {
        std::vector<double> ns;
        for (const char* who : builds) ns.push_back(find(kind, range, who));
        std::printf("%-10s %-11s", kind, range);
        for (std::size_t i = 0; i < shown.size(); ++i) std::printf(" %10.2f", ns[i]);
        for (const auto& [i, j] : ratios) std::printf(" %12.3f", ns[i] / ns[j]);
        std::printf("\n");
      }
    }
  }

  double find(const char* kind, const char* range, const char* who) const {
    const auto it = times().find(std::string(kind) + "_" + who + "/" + range);
    return it == times().end() ? NAN : it->second / static_cast<double>(kCount);
  }
};

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  return ewmix_bench::run_benchmarks(argc, argv, reporter);
}
