// Calls each routine, and its inline baseline, a fixed number of times from
// functions of its own, so that callgrind can count the instructions of each
// side: counts repeat exactly from run to run, whatever else the machine
// does. Run it through bench/count_instructions.py. EWMIX_BENCH_LIBRARY
// names another build of the library to count (e.g. an earlier version's),
// and EWMIX_BENCH_ROUNDING a caller's rounding mode (bench_environment.hpp).
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ewmix.h"

#include "bench_environment.hpp"
#include "inline_baselines.hpp"

namespace {

using RoutineFn = ewmix_property_routine*;

constexpr int calls = 100000;
constexpr int n_inputs = 64;
double inputs[n_inputs][4];
volatile double sink;

const std::int64_t nc = 2, ncy = 2, three[3] = {1, 2, 3}, composition[1] = {3}, slot[1] = {1};

template <class F>
__attribute__((noinline)) void repeat(F f) {
  double acc = 0.0;
  for (int i = 0; i < calls; ++i) acc += f(inputs[i % n_inputs]);
  sink = acc;
}

RoutineFn resolve(void* handle, const char* name) {
  auto fn = reinterpret_cast<RoutineFn>(dlsym(handle, name));
  if (fn == nullptr) std::exit(1);
  return fn;
}

}  // namespace

// One pair of functions per routine, named for the counting script.
#define EWMIX_COUNTED(name, ixpos)                                               \
  __attribute__((noinline)) void library_##name(RoutineFn fn) {                  \
    repeat([fn](const double* v) {                                               \
      double y;                                                                  \
      fn(v, &nc, &y, &ncy, ixpos, slot, nullptr);                                \
      return y;                                                                  \
    });                                                                          \
  }                                                                              \
  __attribute__((noinline)) void inline_##name() { repeat(inline_##name##_fn); } \
  __attribute__((noinline)) void v3_##name(RoutineFn fn) {                       \
    repeat([fn](const double* v) {                                               \
      double y;                                                                  \
      fn(v, &nc, &y, &ncy, ixpos, slot, nullptr);                                \
      return y;                                                                  \
    });                                                                          \
  }

double inline_avmolw_fn(const double* v) { return inline_avmolw(v); }
double inline_dmass_fn(const double* v) { return inline_dmass(v); }
double inline_enth_fn(const double* v) { return inline_enth(v); }
double inline_visc_fn(const double* v) { return inline_visc(v); }

EWMIX_COUNTED(avmolw, composition)
EWMIX_COUNTED(dmass, three)
EWMIX_COUNTED(enth, three)
EWMIX_COUNTED(visc, three)

int main() {
  for (int i = 0; i < n_inputs; ++i) {
    const double x1 = (i % 11) / 10.0;
    inputs[i][0] = 273.15 + 100.0 * i / n_inputs;
    inputs[i][1] = 0.0;
    inputs[i][2] = x1;
    inputs[i][3] = 1.0 - x1;
  }
  const char* library = std::getenv("EWMIX_BENCH_LIBRARY");
  if (library == nullptr || *library == '\0') library = EWMIX_LIBRARY_FILE;
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return 1;
  ewmix_bench::enter_caller_environment();
  library_avmolw(resolve(handle, "SU55IF_PULAVMOLW"));
  inline_avmolw();
  library_dmass(resolve(handle, "SU55IF_PULDMASS"));
  inline_dmass();
  library_enth(resolve(handle, "SU55IF_PULENTH"));
  inline_enth();
  library_visc(resolve(handle, "SU55IF_PULVISC"));
  inline_visc();
#ifdef EWMIX_LIBRARY_FILE_X86_64_V3
  // The x86-64-v3 copy, where this processor runs it: v3_<routine>.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) {
    void* v3 = dlopen(EWMIX_LIBRARY_FILE_X86_64_V3, RTLD_NOW | RTLD_LOCAL);
    if (v3 == nullptr) return 1;
    v3_avmolw(resolve(v3, "SU55IF_PULAVMOLW"));
    v3_dmass(resolve(v3, "SU55IF_PULDMASS"));
    v3_enth(resolve(v3, "SU55IF_PULENTH"));
    v3_visc(resolve(v3, "SU55IF_PULVISC"));
  }
#endif
  std::printf("%d calls per routine\n", calls);
  return 0;
}
