// Each routine called the way a host calls it, through the pointer the
// loader resolved, beside a baseline: the same formula written inline in the
// caller, as a host could write it. Both run in the same process on the same
// inputs; the ratio library/inline is printed at the end.
//
// Two more comparisons, each also in one process:
// - the cheap routines against plain copies of themselves (plain_routines.hpp,
//   in a shared module of their own) called through a pointer with the same
//   seven arguments from the same loop: the cost of the routine's own code,
//   the call being the same on both sides;
// - the routines of the x86-64-v3 copy of the library (loaded by its path
//   beside the baseline one) against the baseline's.
// EWMIX_BENCH_LIBRARY and EWMIX_BENCH_LIBRARY_V3 name other builds to load
// in place of this tree's two (e.g. a build of an earlier version as the
// baseline); EWMIX_BENCH_ROUNDING runs every call from a caller in another
// rounding mode (bench_environment.hpp).
//
// Throughput: independent calls over an array of inputs.
// Latency: each call's input depends on the previous result, so calls
// cannot overlap.
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "ewmix.h"

#include "bench_environment.hpp"
#include "collecting_reporter.hpp"
#include "inline_baselines.hpp"
#include "pointer_loops.hpp"
#include "power_of_ten_copies.hpp"

namespace {

using ewmix_bench::RoutineFn;

struct Library {
  RoutineFn avmolw, dmass, enth, molwts, visc;
};

// The library at `path` (or at $variable when set), loaded by its path: two
// files with one soname are two separate libraries to dlopen.
Library load_library(const char* variable, const char* path) {
  const char* chosen = std::getenv(variable);
  if (chosen == nullptr || *chosen == '\0') chosen = path;
  if (chosen == nullptr) return {};
  void* handle = dlopen(chosen, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", chosen, dlerror());
    std::exit(1);
  }
  auto get = [&](const char* name) { return reinterpret_cast<RoutineFn>(dlsym(handle, name)); };
  return {get("SU55IF_PULAVMOLW"), get("SU55IF_PULDMASS"), get("SU55IF_PULENTH"),
          get("SU55IF_PULMOLWTS"), get("SU55IF_PULVISC")};
}

const Library lib = load_library("EWMIX_BENCH_LIBRARY", EWMIX_LIBRARY_FILE);
#ifdef EWMIX_LIBRARY_FILE_X86_64_V3
const Library lib_v3 = load_library("EWMIX_BENCH_LIBRARY_V3", EWMIX_LIBRARY_FILE_X86_64_V3);
#endif
#ifdef EWMIX_LIBRARY_FILE_X86_64_V4
const Library lib_v4 = load_library("EWMIX_BENCH_LIBRARY_V4", EWMIX_LIBRARY_FILE_X86_64_V4);
#endif

// The plain copies (plain_copies_module.cpp), also from a shared module
// loaded by its path, so that both sides of a pair are calls into a shared
// library through a pointer.
struct PlainCopies {
  RoutineFn molwts, avmolw, dmass, enth;
};
PlainCopies load_plain_copies() {
  void* handle = dlopen(EWMIX_PLAIN_COPIES_FILE, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", EWMIX_PLAIN_COPIES_FILE, dlerror());
    std::exit(1);
  }
  auto get = [&](const char* name) { return reinterpret_cast<RoutineFn>(dlsym(handle, name)); };
  return {get("PLAIN_MOLWTS"), get("PLAIN_AVMOLW"), get("PLAIN_DMASS"), get("PLAIN_ENTH")};
}
const PlainCopies plain_copies = load_plain_copies();

using ewmix_bench::composition;
using ewmix_bench::Input;
using ewmix_bench::inputs;
using ewmix_bench::nc;
using ewmix_bench::ncy;
using ewmix_bench::pointer_latency;
using ewmix_bench::pointer_throughput;
using ewmix_bench::PointerCall;
using ewmix_bench::slot;
using ewmix_bench::three;

template <class F>
void throughput(benchmark::State& state, F f) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f(inputs[i].xval));
    i = (i + 1) & 1023;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

template <class F>
void latency(benchmark::State& state, F f) {
  std::size_t i = 0;
  double carry = 0.0;
  for (auto _ : state) {
    Input in = inputs[i];
    in.xval[0] += carry * 0.0;  // true data dependencies on the last result
    in.xval[2] += carry * 0.0;
    carry = f(in.xval);
    i = (i + 1) & 1023;
  }
  benchmark::DoNotOptimize(carry);
}

auto through(RoutineFn fn, const std::int64_t* ixpos) {
  return [fn, ixpos](const double* v) {
    double y;
    fn(v, &nc, &y, &ncy, ixpos, slot, nullptr);
    return y;
  };
}

double molwts_call(const double*) {
  double y[2];
  lib.molwts(nullptr, nullptr, y, &ncy, nullptr, slot, nullptr);
  return y[0] + y[1];
}
// Both molar masses through a pointer, as molwts_call but for any routine.
auto both_masses(RoutineFn fn) {
  return [fn](const double*) {
    double y[2];
    fn(nullptr, nullptr, y, &ncy, nullptr, slot, nullptr);
    return y[0] + y[1];
  };
}

double molwts_inline(const double*) {
  volatile double y[2] = {0x1.708d5p+5, 0x1.203d7p+4};
  return y[0] + y[1];
}

// With --benchmark_repetitions the fastest run stands for each benchmark: on a
// shared machine other work only ever adds time.
double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
#define EWMIX_BENCH(kind, name, fn) \
  BENCHMARK_CAPTURE(kind, name, fn)->ComputeStatistics("min", fastest)

#define EWMIX_PAIR(name, library_fn, inline_fn)        \
  EWMIX_BENCH(throughput, name##_library, library_fn); \
  EWMIX_BENCH(throughput, name##_inline, inline_fn);   \
  EWMIX_BENCH(latency, name##_library, library_fn);    \
  EWMIX_BENCH(latency, name##_inline, inline_fn)

EWMIX_PAIR(molwts, molwts_call, molwts_inline);
EWMIX_PAIR(avmolw, through(lib.avmolw, composition), inline_avmolw);
EWMIX_PAIR(dmass, through(lib.dmass, three), inline_dmass);
EWMIX_PAIR(enth, through(lib.enth, three), inline_enth);
EWMIX_PAIR(visc, through(lib.visc, three), inline_visc);

// Library against plain copy, both through a pointer, from one loop.
#define EWMIX_PLAIN_PAIR(name, library_fn, plain_fn, ixpos)                                  \
  EWMIX_BENCH(pointer_throughput, name##_pointer_library, (PointerCall{library_fn, ixpos})); \
  EWMIX_BENCH(pointer_throughput, name##_pointer_plain, (PointerCall{plain_fn, ixpos}));     \
  EWMIX_BENCH(pointer_latency, name##_pointer_library, (PointerCall{library_fn, ixpos}));    \
  EWMIX_BENCH(pointer_latency, name##_pointer_plain, (PointerCall{plain_fn, ixpos}))

EWMIX_PLAIN_PAIR(molwts, lib.molwts, plain_copies.molwts, nullptr);
EWMIX_PLAIN_PAIR(avmolw, lib.avmolw, plain_copies.avmolw, composition);
EWMIX_PLAIN_PAIR(dmass, lib.dmass, plain_copies.dmass, three);
EWMIX_PLAIN_PAIR(enth, lib.enth, plain_copies.enth, three);

#ifdef EWMIX_LIBRARY_FILE_X86_64_V3
// The x86-64-v3 copy beside the baseline library.
#define EWMIX_V3(name, v3_fn)                       \
  EWMIX_BENCH(throughput, name##_x86_64_v3, v3_fn); \
  EWMIX_BENCH(latency, name##_x86_64_v3, v3_fn)
EWMIX_V3(molwts, both_masses(lib_v3.molwts));
EWMIX_V3(avmolw, through(lib_v3.avmolw, composition));
EWMIX_V3(dmass, through(lib_v3.dmass, three));
EWMIX_V3(enth, through(lib_v3.enth, three));
EWMIX_V3(visc, through(lib_v3.visc, three));
#endif

#ifdef EWMIX_LIBRARY_FILE_X86_64_V4
// The x86-64-v4 copy's viscosity.
EWMIX_BENCH(throughput, visc_x86_64_v4, through(lib_v4.visc, three));
EWMIX_BENCH(latency, visc_x86_64_v4, through(lib_v4.visc, three));
#endif

#ifdef EWMIX_BENCH_X86_64_V3
// The viscosity's formula inline, as a host could write it with the best
// correctly rounded 10^x at hand: the library's own, the x86-64-v3 build of
// its two-lane pair, linked into this program. What the copies' viscosity
// costs beyond that is the call, the positions and the check of the
// caller's environment.
double inline_visc_cr(const double* v) {
  const double r = 1.0 / v[0];
  const ewmix_x86_64_v3::PowerPair mu = ewmix_x86_64_v3::power_of_ten_pair(
      (r - 0x1.b3a0fa05f46f6p-9) * 0x1.5751ecp+9, (r - 0x1.cee3e64b194cdp-9) * 658.25);
  return (mu.a * v[2] + mu.b * v[3]) * 0.001;
}
EWMIX_BENCH(throughput, visc_inline_cr, inline_visc_cr);
EWMIX_BENCH(latency, visc_inline_cr, inline_visc_cr);
#endif

// Prints library/inline, library/plain and x86-64-v3/baseline ratios after
// the usual table, and the copies' viscosity against the inline formula
// with the library's correctly rounded 10^x.
class RatioReporter : public ewmix_bench::CollectingReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    table("library", "inline", "_library", "_inline");
    table("library", "plain copy", "_pointer_library", "_pointer_plain");
    table("x86-64-v3", "baseline", "_x86_64_v3", "_library");
    table("x86-64-v3", "inline, CR", "_x86_64_v3", "_inline_cr");
    table("x86-64-v4", "inline, CR", "_x86_64_v4", "_inline_cr");
  }

 private:
  // For every run named <routine><mine>, the one named <routine><theirs>.
  void table(const char* mine_title, const char* theirs_title, const std::string& mine,
             const std::string& theirs) const {
    std::printf("\n%-24s %12s %12s %8s   (ns per call)\n", "routine", mine_title, theirs_title,
                "ratio");
    for (const auto& [name, t] : times()) {
      if (name.size() < mine.size() || name.compare(name.size() - mine.size(), mine.size(), mine))
        continue;
      const std::string routine = name.substr(0, name.size() - mine.size());
      const auto it = times().find(routine + theirs);
      if (it == times().end()) continue;
      std::printf("%-24s %12.2f %12.2f %8.3f\n", routine.c_str(), t, it->second, t / it->second);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  ewmix_bench::enter_caller_environment();
  RatioReporter reporter;
  return ewmix_bench::run_benchmarks(argc, argv, reporter);
}
