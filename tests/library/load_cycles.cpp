// Loads and unloads the library many times, calling every routine in each
// cycle; meant to run under Valgrind's memcheck, which fails the run on any
// invalid access or any leak. Each cycle's results must equal the first's
// bit for bit, and after dlclose the library must really be gone.
//
//   load_cycles <library file> <cycles>
//
// Plain C++ with no test framework, so that the run under memcheck spends
// its time on the loader and the library. The program keeps libm loaded, as
// every real host does; otherwise each cycle would load and unload libm as
// well, and the run would mostly measure that.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/routines.hpp"

namespace {

using namespace ewmix::testing;

// One value per routine, two for the molar masses.
constexpr int result_count = routine_count + 1;

// One call of each routine in the standard layout, XVAL = (T, second, x1, x2).
bool call_all(void* handle, double (&results)[result_count]) {
  double* out = results;
  for (const RoutineEntry& e : routine_table) {
    void* symbol = dlsym(handle, e.exported_name);
    if (symbol == nullptr) {
      std::fprintf(stderr, "load_cycles: %s not found\n", e.exported_name);
      return false;
    }
    call_in_standard_layout(reinterpret_cast<RoutineFn>(symbol), e.routine,
                            Arguments{298.15, 0.0, 0.3, 0.7, 2, 2}, out);
    out += e.one_value ? 1 : 2;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: load_cycles <library file> <cycles>\n");
    return 2;
  }
  const char* const library = argv[1];
  const long cycles = std::strtol(argv[2], nullptr, 10);
  double first[result_count] = {};
  for (long cycle = 0; cycle < cycles; ++cycle) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      std::fprintf(stderr, "load_cycles: cycle %ld: %s\n", cycle, dlerror());
      return 1;
    }
    double results[result_count];
    if (!call_all(handle, results)) return 1;
    if (cycle == 0) {
      std::memcpy(first, results, sizeof first);
    } else if (std::memcmp(first, results, sizeof first) != 0) {
      std::fprintf(stderr, "load_cycles: cycle %ld gave other results than the first\n", cycle);
      return 1;
    }
    if (dlclose(handle) != 0) {
      std::fprintf(stderr, "load_cycles: cycle %ld: %s\n", cycle, dlerror());
      return 1;
    }
    if (void* still = dlopen(library, RTLD_NOW | RTLD_NOLOAD)) {
      std::fprintf(stderr, "load_cycles: cycle %ld: still loaded after dlclose\n", cycle);
      dlclose(still);
      return 1;
    }
  }
  std::printf("%ld load and unload cycles, same results in each\n", cycles);
  return 0;
}
