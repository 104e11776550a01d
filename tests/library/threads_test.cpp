// Calls from many threads at once give the single-threaded results: nothing
// is kept or shared between calls, and errno belongs to the calling thread.
#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/golden_cases.hpp"

namespace ewmix::testing {
namespace {

TEST(Threads, ConcurrentCallsMatchTheGoldenTable) {
  constexpr int threads = 8;
  constexpr int rounds = 2000;
  std::atomic<int> mismatches{0};
  std::vector<std::thread> pool;
  for (int k = 0; k < threads; ++k) {
    pool.emplace_back([&, k] {
      for (int r = 0; r < rounds; ++r) {
        // Each thread walks the table from a different start, so different
        // routines run side by side.
        const std::size_t n = std::size(golden_cases);
        for (std::size_t i = 0; i < n; ++i) {
          const GoldenCase& c = golden_cases[(i + static_cast<std::size_t>(k) * 7) % n];
          if (!same_bits(c.expected, call(c.routine, c.t, c.x1, c.x2, c.nc))) ++mismatches;
        }
        double y[2];
        const std::int64_t ncy = 2, iypos = 1;
        SU55IF_PULMOLWTS(nullptr, nullptr, y, &ncy, nullptr, &iypos, nullptr);
        if (!same_bits(golden_molar_masses[1], y[1])) ++mismatches;
      }
    });
  }
  for (std::thread& t : pool) t.join();
  EXPECT_EQ(0, mismatches.load());
}

TEST(Threads, ErrnoStaysWithTheThreadThatOverflowed) {
  std::atomic<bool> stop{false};
  std::atomic<int> leaked{0};
  std::thread overflowing([&] {
    while (!stop.load()) (void)call(Routine::viscosity, 1.0, 0.5, 0.5);  // sets ERANGE
  });
  std::thread quiet([&] {
    for (int i = 0; i < 200000; ++i) {
      errno = 0;
      (void)call(Routine::viscosity, 298.15, 0.5, 0.5);
      if (errno != 0) ++leaked;
    }
    stop.store(true);
  });
  quiet.join();
  overflowing.join();
  EXPECT_EQ(0, leaked.load());
}

}  // namespace
}  // namespace ewmix::testing
