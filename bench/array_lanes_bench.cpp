// The array kernels of every copy (baseline SSE2, x86-64-v3 AVX2, x86-64-v4
// AVX-512; each copy's kernels compiled for it with their namespace renamed,
// bench/array_lanes_entry.cpp), side by side in one process:
//   - their 10^x against SLEEF's vector exp10 with a 1-ulp bound (u10) of
//     the same lane count, and against the copy's own scalar power_of_ten;
//   - each property's array kernel against a host's C loop that calls the
//     exported routine through the pointer dlsym gave, once per point (the
//     baseline library, and its x86-64-v3 copy, which a v3 or v4 processor's
//     loader picks).
// 4096 points per iteration, throughput. Copies the processor cannot run are
// left out. Run with --benchmark_repetitions=5 (the default here, with
// random interleaving): the ratios at the end are those of each repetition,
// A's k-th run over B's k-th, given as min / median / max, with the
// per-point times of the fastest runs.
#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "ewmix.h"

#define EWMIX_BENCH_DECLARE(copy)                                                                  \
  int ewmix_bench_##copy##_lanes();                                                                \
  void ewmix_bench_##copy##_powers_of_ten(std::size_t, const double*, double*);                    \
  void ewmix_bench_##copy##_scalar_powers_of_ten(std::size_t, const double*, double*);             \
  void ewmix_bench_##copy##_sleef_exp10(std::size_t, const double*, double*);                      \
  void ewmix_bench_##copy##_mean_molar_mass(std::size_t, const double*, const double*,             \
                                            const double*, double*);                               \
  void ewmix_bench_##copy##_mass_density(std::size_t, const double*, const double*, const double*, \
                                         double*);                                                 \
  void ewmix_bench_##copy##_molar_enthalpy(std::size_t, const double*, const double*,              \
                                           const double*, double*);                                \
  void ewmix_bench_##copy##_viscosity(std::size_t, const double*, const double*, const double*,    \
                                      double*);

extern "C" {
EWMIX_BENCH_DECLARE(baseline)
#ifdef EWMIX_BENCH_X86_64_V3
EWMIX_BENCH_DECLARE(x86_64_v3)
#endif
#ifdef EWMIX_BENCH_X86_64_V4
EWMIX_BENCH_DECLARE(x86_64_v4)
#endif
}

namespace {

constexpr std::size_t kCount = 4096;
constexpr int kDefaultRepetitions = 5;

using Powers = void (*)(std::size_t, const double*, double*);
using PropertyKernel = void (*)(std::size_t, const double*, const double*, const double*, double*);

struct Copy {
  const char* name;
  bool runs_here;
  Powers powers, scalar_powers, sleef;
  PropertyKernel properties[4];
};

std::vector<Copy> copies() {
  __builtin_cpu_init();
  std::vector<Copy> c;
#define EWMIX_BENCH_COPY_ENTRY(copy, runs)                                                   \
  c.push_back(Copy{#copy,                                                                    \
                   runs,                                                                     \
                   ewmix_bench_##copy##_powers_of_ten,                                       \
                   ewmix_bench_##copy##_scalar_powers_of_ten,                                \
                   ewmix_bench_##copy##_sleef_exp10,                                         \
                   {ewmix_bench_##copy##_mean_molar_mass, ewmix_bench_##copy##_mass_density, \
                    ewmix_bench_##copy##_molar_enthalpy, ewmix_bench_##copy##_viscosity}})
  EWMIX_BENCH_COPY_ENTRY(baseline, true);
#ifdef EWMIX_BENCH_X86_64_V3
  EWMIX_BENCH_COPY_ENTRY(x86_64_v3,
                         __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"));
#endif
#ifdef EWMIX_BENCH_X86_64_V4
  EWMIX_BENCH_COPY_ENTRY(
      x86_64_v4, __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                     __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
                     __builtin_cpu_supports("fma"));
#endif
  return c;
}

std::vector<double> uniform(double lo, double hi, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> d(lo, hi);
  std::vector<double> v(kCount);
  for (double& x : v) x = d(rng);
  return v;
}

const std::vector<double> realistic = uniform(-1.0, 2.0, 2026);
const std::vector<double> whole = uniform(-323.3, 308.25, 2027);

// The points of bench/python_arrays_driver.c: the liquid range of T and the
// whole range of x(1).
struct Points {
  std::vector<double> t, x1, x2;
  Points() : t(kCount), x1(kCount), x2(kCount) {
    for (std::size_t i = 0; i < kCount; ++i) {
      t[i] = 273.15 + static_cast<double>(i % 1000) * 0.08;
      x1[i] = static_cast<double>(i % 1001) / 1000.0;
      x2[i] = 1.0 - x1[i];
    }
  }
};
const Points points;

const char* const kProperties[4] = {"mean_molar_mass", "density", "enthalpy", "viscosity"};
const char* const kRoutines[4] = {"SU55IF_PULAVMOLW", "SU55IF_PULDMASS", "SU55IF_PULENTH",
                                  "SU55IF_PULVISC"};

void powers(benchmark::State& state, Powers f, const std::vector<double>* x) {
  std::vector<double> y(kCount);
  for (auto _ : state) {
    f(kCount, x->data(), y.data());
    benchmark::DoNotOptimize(y.data());
    benchmark::ClobberMemory();
  }
}

void kernel(benchmark::State& state, PropertyKernel f) {
  std::vector<double> y(kCount);
  for (auto _ : state) {
    f(kCount, points.t.data(), points.x1.data(), points.x2.data(), y.data());
    benchmark::DoNotOptimize(y.data());
    benchmark::ClobberMemory();
  }
}

// A host's loop: each point's T, x(1), x(2) in its value vector, one call.
void routine_loop(benchmark::State& state, ewmix_property_routine* routine, bool composition_only) {
  static constexpr std::int64_t three_inputs[3] = {1, 2, 3};
  static constexpr std::int64_t composition[1] = {3};
  static constexpr std::int64_t first[1] = {1};
  const std::int64_t nc = 2;
  const std::int64_t ncy = 1;
  std::vector<double> y(kCount);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCount; ++i) {
      const double xval[4] = {points.t[i], 0.0, points.x1[i], points.x2[i]};
      routine(xval, &nc, &y[i], &ncy, composition_only ? composition : three_inputs, first,
              nullptr);
    }
    benchmark::DoNotOptimize(y.data());
    benchmark::ClobberMemory();
  }
}

ewmix_property_routine* resolve(void* library, const char* name) {
  ewmix_property_routine* f;
  *reinterpret_cast<void**>(&f) = dlsym(library, name);
  return f;
}

// Every iteration run's time, per benchmark, in order.
class Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration)
        times[r.run_name.function_name].push_back(r.GetAdjustedCPUTime());
    }
  }
  std::map<std::string, std::vector<double>> times;
};

void ratio(const Reporter& rep, const std::string& a, const std::string& b, const char* what) {
  const auto ia = rep.times.find(a);
  const auto ib = rep.times.find(b);
  if (ia == rep.times.end() || ib == rep.times.end()) return;
  const std::size_t n = std::min(ia->second.size(), ib->second.size());
  std::vector<double> r;
  for (std::size_t k = 0; k < n; ++k) r.push_back(ia->second[k] / ib->second[k]);
  std::sort(r.begin(), r.end());
  const double fa = *std::min_element(ia->second.begin(), ia->second.end()) / kCount;
  const double fb = *std::min_element(ib->second.begin(), ib->second.end()) / kCount;
  std::printf("%-62s %6.3f %6.3f %6.3f   %7.3f %7.3f\n", what, r.front(), r[r.size() / 2], r.back(),
              fa, fb);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  std::string reps = "--benchmark_repetitions=" + std::to_string(kDefaultRepetitions);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  bool given = false;
  for (int i = 1; i < argc; ++i)
    given = given || std::string(argv[i]).find("repetitions") != std::string::npos;
  if (!given) {
    args.push_back(reps.data());
    args.push_back(interleave.data());
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());

  const std::vector<Copy> all = copies();
  for (const Copy& c : all) {
    if (!c.runs_here) {
      std::printf("%s: not run, this processor lacks its instruction set\n", c.name);
      continue;
    }
    const std::string n = c.name;
    benchmark::RegisterBenchmark(("pow10/lanes/" + n + "/realistic").c_str(), powers, c.powers,
                                 &realistic);
    benchmark::RegisterBenchmark(("pow10/lanes/" + n + "/whole").c_str(), powers, c.powers, &whole);
    benchmark::RegisterBenchmark(("pow10/scalar/" + n + "/realistic").c_str(), powers,
                                 c.scalar_powers, &realistic);
    benchmark::RegisterBenchmark(("pow10/sleef/" + n + "/realistic").c_str(), powers, c.sleef,
                                 &realistic);
    benchmark::RegisterBenchmark(("pow10/sleef/" + n + "/whole").c_str(), powers, c.sleef, &whole);
    for (int p = 0; p < 4; ++p) {
      benchmark::RegisterBenchmark(("array/" + n + "/" + kProperties[p]).c_str(), kernel,
                                   c.properties[p]);
    }
  }
  struct Library {
    const char* name;
    const char* file;
    bool runs_here;
  };
  std::vector<Library> libraries = {{"baseline", EWMIX_LIBRARY_FILE, true}};
#ifdef EWMIX_LIBRARY_FILE_X86_64_V3
  libraries.push_back({"x86_64_v3", EWMIX_LIBRARY_FILE_X86_64_V3,
                       __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")});
#endif
  for (const Library& l : libraries) {
    if (!l.runs_here) continue;
    void* handle = dlopen(l.file, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      std::fprintf(stderr, "%s\n", dlerror());
      return 1;
    }
    for (int p = 0; p < 4; ++p) {
      benchmark::RegisterBenchmark(
          (std::string("routine/") + l.name + "/" + kProperties[p]).c_str(), routine_loop,
          resolve(handle, kRoutines[p]), p == 0);
    }
  }

  Reporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  benchmark::Shutdown();

  std::printf(
      "\nRatios, each repetition's A over B: min median max, then ns per point of the "
      "fastest A and B\n");
  for (const Copy& c : all) {
    const std::string n = c.name;
    for (const char* range : {"realistic", "whole"}) {
      ratio(rep, "pow10/lanes/" + n + "/" + range, "pow10/sleef/" + n + "/" + range,
            ("10^x " + n + " lanes / SLEEF exp10 u10, same lanes, " + range).c_str());
    }
    ratio(rep, "pow10/lanes/" + n + "/realistic", "pow10/scalar/" + n + "/realistic",
          ("10^x " + n + " lanes / its scalar power_of_ten, realistic").c_str());
    // Against the per-point loop over the exported routine of the library a
    // processor like this one loads: the x86-64-v3 copy for v3 and v4 code.
    const std::string library = n == "baseline" ? "baseline" : "x86_64_v3";
    for (int p = 0; p < 4; ++p) {
      ratio(rep, "array/" + n + "/" + kProperties[p], "routine/" + library + "/" + kProperties[p],
            (std::string(kProperties[p]) + ": " + n + " array / " + library + " routine loop")
                .c_str());
    }
  }
  return 0;
}
