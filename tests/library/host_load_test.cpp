// The host's view of the library: loaded at run time, the five routines
// resolved by name, called, unloaded and loaded again.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include "support/golden_cases.hpp"

namespace ewmix::testing {
namespace {

// Opens the library with dlopen, looks its routines up by exported name and compares their results
// with the golden values bit for bit. load() returns the handle together with the routine table
// resolved from it, and golden_mismatches() runs that table. The function pointers are good only
// until dlclose, which each test calls itself after its checks.
struct Loaded {
  void* handle = nullptr;
  Routines routines{nullptr};
};

Loaded load() {
  Loaded l;
  l.handle = dlopen(EWMIX_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
  // The null handle is the caller's sign of failure; both tests assert on it before they touch the
  // routines.
  if (l.handle == nullptr) {
    ADD_FAILURE() << dlerror();
    return l;
  }
  l.routines = Routines::resolved([&l](const RoutineEntry& e) {
    const auto f = reinterpret_cast<RoutineFn>(dlsym(l.handle, e.exported_name));
    EXPECT_NE(nullptr, f) << e.exported_name;
    return f;
  });
  return l;
}

int golden_mismatches(const Routines& r) {
  int mismatches = 0;
  for (const GoldenCase& c : golden_cases) {
    if (!same_bits(c.expected, call(r.of(c.routine), c.routine, c.t, c.x1, c.x2, c.nc))) {
      ++mismatches;
    }
  }
  // The molar masses come back as two values in one call, so they are checked apart from the table
  // and add at most one mismatch.
  double y[2] = {0, 0};
  const std::int64_t ncy = 2, iypos = 1;
  r.of(Routine::molar_masses)(nullptr, nullptr, y, &ncy, nullptr, &iypos, nullptr);
  if (!same_bits(golden_molar_masses[0], y[0]) || !same_bits(golden_molar_masses[1], y[1])) {
    ++mismatches;
  }
  return mismatches;
}

TEST(HostLoad, ResolvesAndCallsEveryRoutine) {
  Loaded l = load();
  ASSERT_NE(nullptr, l.handle);
  EXPECT_EQ(0, golden_mismatches(l.routines));
  EXPECT_EQ(0, dlclose(l.handle));
}

TEST(HostLoad, UnloadsAndLoadsAgain) {
  for (int cycle = 0; cycle < 200; ++cycle) {
    Loaded l = load();
    ASSERT_NE(nullptr, l.handle);
    ASSERT_EQ(0, golden_mismatches(l.routines)) << "cycle " << cycle;
    ASSERT_EQ(0, dlclose(l.handle));
    // Nothing keeps the module resident: it is really gone.
    void* still = dlopen(EWMIX_LIBRARY_FILE, RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD loads nothing and gives a handle only for a module already resident, so null
    // proves the unload.
    ASSERT_EQ(nullptr, still) << "library still loaded after dlclose";
  }
}

}  // namespace
}  // namespace ewmix::testing
