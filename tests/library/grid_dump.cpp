// Writes the four property routines' results over a fixed grid of
// temperatures and compositions, one line per call with the result's bits,
// so that two builds of the library (Linux and Windows) can be compared bit
// for bit point by point: grid_dump FILE.
#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "support/binary64.hpp"
#include "support/routines.hpp"

using namespace ewmix::testing;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: grid_dump FILE\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "wb");  // no CR before LF on Windows
  if (out == nullptr) return 1;
  // 200 K to 500 K in steps of 0.1 K, ethanol fraction 0 to 1 in steps of 0.1:
  // each value formed from integers, the same on every platform.
  for (int i = 0; i <= 3000; ++i) {
    const double t = 200.0 + i / 10.0;
    for (int j = 0; j <= 10; ++j) {
      const double x1 = j / 10.0;
      for (const RoutineEntry& e : routine_table) {
        if (!e.one_value) continue;
        double y = 0.0;
        call_in_standard_layout(linked_routine(e.routine), e.routine,
                                Arguments{t, 0.0, x1, 1.0 - x1, 2, 2}, &y);
        // The point by its grid indices: C runtimes write %a differently.
        std::fprintf(out, "%s T=200+%d/10 x1=%d/10 %016" PRIx64 "\n", e.name, i, j, bits_of(y));
      }
    }
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
