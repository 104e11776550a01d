// The argument list as hosts use it: positions, counts, aliasing, and the
// places a routine must never touch.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "support/golden_cases.hpp"
#include "support/guarded_pages.hpp"
#include "support/library_errno.hpp"
#include "support/property_calls.hpp"
#include "support/target_skips.hpp"

namespace ewmix::testing {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// A signalling-NaN pattern no routine can compute, different in every slot,
// so any write or any change shows in the bits.
double sentinel(int i) { return from_bits(0x7ff4deadbeef0000u + static_cast<std::uint64_t>(i)); }

constexpr int buffer_size = 12;

struct Layout {
  std::int64_t t_pos, second_pos, x_pos, y_pos;
};

// The host's vectors filled with sentinels, with T, x(1), x(2) stored where
// `layout` says.
struct Vectors {
  double xval[buffer_size];
  double yval[buffer_size];
  Vectors(const Layout& layout, double t, double x1, double x2) {
    for (int i = 0; i < buffer_size; ++i) {
      xval[i] = sentinel(i);
      yval[i] = sentinel(100 + i);
    }
    xval[layout.t_pos - 1] = t;
    xval[layout.x_pos - 1] = x1;
    xval[layout.x_pos] = x2;
  }
};

TEST(Positions, WriteOnlyTheResultSlotAndLeaveTheInputsAlone) {
  const Layout layouts[] = {{1, 2, 3, 1}, {9, 2, 5, 12}, {7, 11, 3, 6}, {12, 1, 4, 2}};
  for (const RoutineEntry& rc : routine_table) {
    if (!rc.one_value) continue;
    for (const Layout& l : layouts) {
      SCOPED_TRACE(rc.name);
      SCOPED_TRACE(::testing::Message()
                   << "T at " << l.t_pos << ", x at " << l.x_pos << ", result at " << l.y_pos);
      Vectors v(l, 298.15, 0.3, 0.7);
      const Vectors before = v;
      const std::int64_t nc = 2, ncy = 2;
      const std::int64_t three[3] = {l.t_pos, l.second_pos, l.x_pos};
      const std::int64_t* ixpos = rc.routine == Routine::mean_molar_mass ? &l.x_pos : three;
      Routines{}.of(rc.routine)(v.xval, &nc, v.yval, &ncy, ixpos, &l.y_pos, nullptr);

      EXPECT_EQ(0, std::memcmp(before.xval, v.xval, sizeof v.xval));
      for (int i = 0; i < buffer_size; ++i) {
        if (i == l.y_pos - 1) {
          EXPECT_TRUE(same_bits(call(rc.routine, 298.15, 0.3, 0.7), v.yval[i]));
        } else {
          EXPECT_EQ(bits_of(before.yval[i]), bits_of(v.yval[i])) << "element " << i + 1;
        }
      }
    }
  }
}

TEST(Positions, HostExampleWritesTheSecondElementOnly) {
  const double xval[5] = {7.0, 7.0, 7.0, 0.5, 0.5};
  double yval[3] = {sentinel(1), sentinel(2), sentinel(3)};
  const std::int64_t nc = 2, ixpos = 4, iypos = 2;
  SU55IF_PULAVMOLW(xval, &nc, yval, nullptr, &ixpos, &iypos, nullptr);
  EXPECT_TRUE(same_bits(0x1.0056040000000p+5, yval[1]));  // 32.04199981689453
  EXPECT_EQ(bits_of(sentinel(1)), bits_of(yval[0]));
  EXPECT_EQ(bits_of(sentinel(3)), bits_of(yval[2]));
}

TEST(Positions, MolarMassVectorFillsNcyEntriesFromItsPosition) {
  for (std::int64_t ncy : {-1, 0, 1, 2, 3, 1000}) {
    SCOPED_TRACE(::testing::Message() << "ncy = " << ncy);
    double yval[6];
    for (int i = 0; i < 6; ++i) yval[i] = sentinel(i);
    const std::int64_t iypos = 3;
    SU55IF_PULMOLWTS(nullptr, nullptr, yval, &ncy, nullptr, &iypos, nullptr);
    const std::int64_t written = ncy < 0 ? 0 : (ncy > 2 ? 2 : ncy);
    for (int i = 0; i < 6; ++i) {
      const int entry = i - 2;
      if (entry >= 0 && entry < written) {
        EXPECT_TRUE(same_bits(golden_molar_masses[entry], yval[i]));
      } else {
        EXPECT_EQ(bits_of(sentinel(i)), bits_of(yval[i])) << "element " << i + 1;
      }
    }
  }
}

// A routine reads all of its inputs before writing, so its result may land
// on one of them, or yval may be xval itself.
TEST(Aliasing, ResultOnAnInputGivesTheSameValue) {
  for (const RoutineEntry& rc : routine_table) {
    if (!rc.one_value) continue;
    SCOPED_TRACE(rc.name);
    const double expected = call(rc.routine, 298.15, 0.3, 0.7);
    const std::int64_t nc = 2;
    const std::int64_t three[3] = {1, 2, 3};
    const std::int64_t composition[1] = {3};
    const std::int64_t* ixpos = rc.routine == Routine::mean_molar_mass ? composition : three;
    for (std::int64_t slot : {1, 2, 3, 4}) {
      double v[4] = {298.15, nan, 0.3, 0.7};
      Routines{}.of(rc.routine)(v, &nc, v, &nc, ixpos, &slot, nullptr);
      EXPECT_TRUE(same_bits(expected, v[slot - 1])) << "result on element " << slot;
    }
  }
}

// Places that must not be read lie on a page that faults when touched: a
// forbidden read ends the test program.
TEST(UntouchedPlaces, MolarMassesReadOnlyNcyAndTheResultPosition) {
  if (!has_guard_pages) EWMIX_SKIP_ON_THIS_TARGET() << "no page protection to catch a read";
  GuardedPages values, integers, positions;
  double* const forbidden = values.guard<double>();
  std::int64_t* const forbidden_int = integers.guard<std::int64_t>();
  double* const yval = values.before_guard<double>(2);
  std::int64_t* const ncy = integers.before_guard<std::int64_t>(1);
  std::int64_t* const iypos = positions.before_guard<std::int64_t>(1);
  *ncy = 2;
  *iypos = 1;
  SU55IF_PULMOLWTS(forbidden, forbidden_int, yval, ncy, forbidden_int, iypos, forbidden);
  EXPECT_TRUE(same_bits(golden_molar_masses[0], yval[0]));
  EXPECT_TRUE(same_bits(golden_molar_masses[1], yval[1]));
}

// For each routine: the inputs it reads end where the guard page begins, and
// every input it must not read lies on the guard page.
TEST(UntouchedPlaces, RoutinesReadOnlyTheirInputs) {
  if (!has_guard_pages) EWMIX_SKIP_ON_THIS_TARGET() << "no page protection to catch a read";
  GuardedPages xpage, ixpage, iypage, ypage;
  std::int64_t* const forbidden_int = ixpage.guard<std::int64_t>();
  double* const forbidden = xpage.guard<double>();
  double* const slot = ypage.before_guard<double>(1);
  std::int64_t* const iypos = iypage.before_guard<std::int64_t>(1);
  *iypos = 1;

  // The composition (x1, x2) fills the last two readable elements; T sits
  // just before it. Positions past the end point into the guard page.
  double* const xval = xpage.before_guard<double>(3);
  xval[0] = 298.15;
  xval[1] = 0.3;
  xval[2] = 0.7;
  const std::int64_t on_guard = 4;  // xval(4) is the guard page's first element

  struct Case {
    const char* what;
    Routine routine;
    std::int64_t nc;
    std::int64_t t_pos, second_pos, x_pos;
    double expected;
  };
  const Case cases[] = {
      {"mean molar mass, nc = 1: x(2) unread", Routine::mean_molar_mass, 1, 0, 0, 3,
       call(Routine::mean_molar_mass, 0.0, 0.7, nan, 1)},
      {"mean molar mass, nc = 0: no composition", Routine::mean_molar_mass, 0, 0, 0, on_guard, 0.0},
      {"density: T and the second input unread", Routine::mass_density, 2, on_guard, on_guard, 2,
       call(Routine::mass_density, 0.0, 0.3, 0.7)},
      {"density, nc = 0: nothing read", Routine::mass_density, 0, on_guard, on_guard, on_guard,
       0.0},
      {"enthalpy: second input unread", Routine::molar_enthalpy, 2, 1, on_guard, 2,
       call(Routine::molar_enthalpy, 298.15, 0.3, 0.7)},
      {"enthalpy, nc = 1: x(2) unread", Routine::molar_enthalpy, 1, 2, on_guard, 3,
       call(Routine::molar_enthalpy, 0.3, 0.7, nan, 1)},
      {"enthalpy, nc = 0: T and x unread", Routine::molar_enthalpy, 0, on_guard, on_guard, on_guard,
       0.0},
      {"viscosity: second input and nc unread", Routine::viscosity, -1, 1, on_guard, 2,
       call(Routine::viscosity, 298.15, 0.3, 0.7)},
      {"mean molar mass, nc = 3: x(3) unread", Routine::mean_molar_mass, 3, 0, 0, 2,
       call(Routine::mean_molar_mass, 0.0, 0.3, 0.7)},
      {"density, nc = 3: x(3) unread", Routine::mass_density, 3, 0, 0, 2,
       call(Routine::mass_density, 0.0, 0.3, 0.7)},
      {"enthalpy, nc = 3: x(3) unread", Routine::molar_enthalpy, 3, 1, 0, 2,
       call(Routine::molar_enthalpy, 298.15, 0.3, 0.7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    *slot = sentinel(0);
    // ixpos: the routine's entries end at the guard page. The mean molar
    // mass gets a one-entry vector; the others three entries.
    std::int64_t* positions;
    if (c.routine == Routine::mean_molar_mass) {
      positions = forbidden_int - 1;
      positions[0] = c.x_pos;
    } else {
      positions = forbidden_int - 3;
      positions[0] = c.t_pos;
      positions[1] = c.second_pos;
      positions[2] = c.x_pos;
    }
    // The count is read through its own address; the viscosity's points at
    // the guard page.
    std::int64_t nc_value = c.nc;
    const std::int64_t* nc = c.routine == Routine::viscosity ? forbidden_int : &nc_value;
    Routines{}.of(c.routine)(xval, nc, slot, forbidden_int, positions, iypos, forbidden);
    EXPECT_TRUE(same_bits(c.expected, *slot));
  }
}

// Every argument a routine does not read may be NULL: the header names them
// per routine. The arguments it does read end where a guard page begins, so
// a read past them ends the test program as a null one would.
TEST(UnreadArguments, MayBeNull) {
  GuardedPages xpage, ypage, counts, ixpage, iypage;
  double* const xval = xpage.before_guard<double>(3);  // T, x(1), x(2)
  xval[0] = 298.15;
  xval[1] = 0.3;
  xval[2] = 0.7;
  double* const yval = ypage.before_guard<double>(2);
  std::int64_t* const count = counts.before_guard<std::int64_t>(1);
  std::int64_t* const iypos = iypage.before_guard<std::int64_t>(1);
  *iypos = 1;

  struct Case {
    const char* what;
    RoutineFn routine;
    std::int64_t count;
    bool xval, nc, ncy, ixpos;  // passed, or NULL
    int ixpos_entries;
    double expected;
  };
  const Case cases[] = {
      {"molar masses: xval, nc, ixpos", SU55IF_PULMOLWTS, 2, false, false, true, false, 0,
       golden_molar_masses[0]},
      {"mean molar mass: ncy", SU55IF_PULAVMOLW, 2, true, true, false, true, 1,
       call(Routine::mean_molar_mass, 0.0, 0.3, 0.7)},
      {"mean molar mass, nc 0: ncy, xval, ixpos", SU55IF_PULAVMOLW, 0, false, true, false, false, 0,
       0.0},
      {"density: ncy", SU55IF_PULDMASS, 2, true, true, false, true, 3,
       call(Routine::mass_density, 0.0, 0.3, 0.7)},
      {"density, nc 0: ncy, xval, ixpos", SU55IF_PULDMASS, 0, false, true, false, false, 0, 0.0},
      {"enthalpy: ncy", SU55IF_PULENTH, 2, true, true, false, true, 3,
       call(Routine::molar_enthalpy, 298.15, 0.3, 0.7)},
      {"enthalpy, nc -1: ncy, xval, ixpos", SU55IF_PULENTH, -1, false, true, false, false, 0, 0.0},
      {"viscosity: nc, ncy", SU55IF_PULVISC, 2, true, false, false, true, 3,
       call(Routine::viscosity, 298.15, 0.3, 0.7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    yval[0] = sentinel(0);
    *count = c.count;
    // The mean molar mass's one position is its composition's; the others'
    // three are T, the second input (never read: position 0) and x.
    std::int64_t* const ixpos = ixpage.before_guard<std::int64_t>(3);
    ixpos[0] = 1;
    ixpos[1] = 0;
    ixpos[2] = 2;
    const std::int64_t* positions = ixpos + (3 - c.ixpos_entries);
    c.routine(c.xval ? xval : nullptr, c.nc ? count : nullptr, yval, c.ncy ? count : nullptr,
              c.ixpos ? positions : nullptr, iypos, nullptr);
    EXPECT_TRUE(same_bits(c.expected, yval[0]));
  }
}

// Positions that name no place: 0 and below lie before the vector; a
// position whose element offset, 8 bytes each, does not fit in ptrdiff_t
// would put the place outside the address space (2^60 + 1 and above on 64-bit
// targets, 2^28 + 1 on 32-bit ones, where 2^32 + 1 would wrap round to the
// first element if narrowed). Where the routine would read or write through
// one, the call writes nothing; a position the routine never uses is
// harmless, whatever it holds.
constexpr std::int64_t last_position = PTRDIFF_MAX / static_cast<std::int64_t>(sizeof(double)) + 1;

std::vector<std::int64_t> positions_naming_no_place() {
  std::vector<std::int64_t> v = {0,
                                 -1,
                                 -7,
                                 std::numeric_limits<std::int64_t>::min(),
                                 last_position + 1,
                                 (std::int64_t{1} << 61) + 1,
                                 (std::int64_t{1} << 62) + 1,
                                 std::numeric_limits<std::int64_t>::max()};
  if (sizeof(void*) < 8) {
    v.push_back((std::int64_t{1} << 32) + 1);
    v.push_back((std::int64_t{1} << 31) + 1);
  }
  return v;
}

TEST(Positions, NamingNoPlace) {
  enum Which : unsigned { result = 1, temperature = 2, second = 4, composition = 8 };
  struct Case {
    const char* what;
    Routine routine;
    std::int64_t nc;
    unsigned bad;  // the positions that name no place
    bool writes;
  };
  const Case cases[] = {
      {"mean molar mass, result", Routine::mean_molar_mass, 2, result, false},
      {"mean molar mass, composition", Routine::mean_molar_mass, 2, composition, false},
      {"mean molar mass, composition, nc 0", Routine::mean_molar_mass, 0, composition, true},
      {"density, result", Routine::mass_density, 2, result, false},
      {"density, composition", Routine::mass_density, 2, composition, false},
      {"density, T and second input", Routine::mass_density, 2, temperature | second, true},
      {"enthalpy, result", Routine::molar_enthalpy, 2, result, false},
      {"enthalpy, T", Routine::molar_enthalpy, 2, temperature, false},
      {"enthalpy, composition", Routine::molar_enthalpy, 2, composition, false},
      {"enthalpy, T and composition, nc 0", Routine::molar_enthalpy, 0, temperature | composition,
       true},
      {"enthalpy, second input", Routine::molar_enthalpy, 2, second, true},
      {"viscosity, result", Routine::viscosity, 2, result, false},
      {"viscosity, T", Routine::viscosity, 2, temperature, false},
      {"viscosity, composition", Routine::viscosity, 2, composition, false},
      {"viscosity, second input", Routine::viscosity, 2, second, true},
  };
  for (const std::int64_t bad : positions_naming_no_place()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.what << " at " << bad);
      // XVAL holds a valid call's inputs at positions 1 (T), 2, 3 and 4 (x).
      double storage[6] = {sentinel(9), 298.15, 0.0, 0.3, 0.7, sentinel(8)};
      double* const xval = storage + 1;  // position 0 is the sentinel before it
      double yval[2] = {sentinel(1), sentinel(2)};
      double* const y = yval + 1;
      const std::int64_t x_pos = (c.bad & composition) != 0 ? bad : 3;
      std::int64_t ixpos[3] = {(c.bad & temperature) != 0 ? bad : 1,
                               (c.bad & second) != 0 ? bad : 2, x_pos};
      if (c.routine == Routine::mean_molar_mass) ixpos[0] = x_pos;
      const std::int64_t iypos = (c.bad & result) != 0 ? bad : 1;
      Routines{}.of(c.routine)(xval, &c.nc, y, &c.nc, ixpos, &iypos, nullptr);
      EXPECT_EQ(bits_of(sentinel(1)), bits_of(yval[0])) << "wrote before the result vector";
      if (c.writes) {
        EXPECT_TRUE(same_bits(call(c.routine, 298.15, 0.3, 0.7, c.nc), y[0]));
      } else {
        EXPECT_EQ(bits_of(sentinel(2)), bits_of(y[0])) << "wrote a result";
      }
    }
    // The molar masses with their result position naming no place.
    double masses[3] = {sentinel(3), sentinel(4), sentinel(5)};
    const std::int64_t ncy = 2;
    SU55IF_PULMOLWTS(nullptr, nullptr, masses + 1, &ncy, nullptr, &bad, nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bits_of(sentinel(3 + i)), bits_of(masses[i])) << bad;
  }
}

// A position of 0 or below lies before its vector, and one the call does
// not use may hold any value, even the extremes of int64: the second input's,
// the density's temperature, the composition's for a count of 0 or below,
// and every other position of a call that writes nothing. Where the routine
// would read or write through a position of 0 or below, the call writes
// nothing; any other call gives what it gives with every position in place.
// Adding an unused extreme position to a pointer would be undefined
// behaviour (UBSan's pointer-overflow check reports it in the instrumented
// build), so the routines must never form those places.
TEST(Positions, ZeroNegativeOrUnused) {
  constexpr std::int64_t huge = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
  struct Case {
    const char* what;
    Routine routine;
    std::int64_t nc;
    std::int64_t ixpos[3];
    std::int64_t iypos;
    bool writes;
  };
  const Case cases[] = {
      // Unused positions.
      {"density: T and second", Routine::mass_density, 2, {huge, lowest, 3}, 1, true},
      {"enthalpy: second", Routine::molar_enthalpy, 2, {1, huge, 3}, 1, true},
      {"viscosity: second", Routine::viscosity, 2, {1, huge, 3}, 1, true},
      {"mean molar mass, nc 0: composition", Routine::mean_molar_mass, 0, {huge, 0, 0}, 1, true},
      {"density, nc 0: every input", Routine::mass_density, 0, {huge, huge, huge}, 1, true},
      {"enthalpy, nc -1: every input", Routine::molar_enthalpy, -1, {huge, huge, lowest}, 1, true},
      // A result position of 0 or below: nothing is written, nothing is used.
      {"mean molar mass, result at 0", Routine::mean_molar_mass, 2, {3, 0, 0}, 0, false},
      {"mean molar mass, result at 0, composition unused",
       Routine::mean_molar_mass,
       2,
       {huge, 0, 0},
       0,
       false},
      {"density, result at -7", Routine::mass_density, 2, {1, 2, 3}, -7, false},
      {"enthalpy, result at -1", Routine::molar_enthalpy, 2, {huge, huge, huge}, -1, false},
      {"viscosity, result at INT64_MIN", Routine::viscosity, 2, {huge, huge, huge}, lowest, false},
      // A read position of 0 or below: nothing is written, and the result
      // position is not used either.
      {"mean molar mass, composition at 0", Routine::mean_molar_mass, 2, {0, 0, 0}, 1, false},
      {"density, composition at 0", Routine::mass_density, 2, {1, 2, 0}, 1, false},
      {"density, composition at 0, result unused",
       Routine::mass_density,
       2,
       {0, 0, 0},
       huge,
       false},
      {"enthalpy, T at 0", Routine::molar_enthalpy, 2, {0, 2, 3}, 1, false},
      {"enthalpy, T at 0, result unused", Routine::molar_enthalpy, 2, {0, 0, huge}, huge, false},
      {"viscosity, T at 0", Routine::viscosity, 2, {0, 2, 3}, 1, false},
      {"viscosity, composition at -2", Routine::viscosity, 2, {1, 2, -2}, 1, false},
      {"viscosity, composition at -1, result unused",
       Routine::viscosity,
       2,
       {1, 0, -1},
       huge,
       false},
      // A position of 0 or below that the call does not use is harmless.
      {"mean molar mass, composition at -1, nc 0",
       Routine::mean_molar_mass,
       0,
       {-1, 0, 0},
       1,
       true},
      {"density, T and second input at 0", Routine::mass_density, 2, {0, -3, 3}, 1, true},
      {"enthalpy, T at 0, nc 0", Routine::molar_enthalpy, 0, {0, 2, 0}, 1, true},
      {"enthalpy, second input at 0", Routine::molar_enthalpy, 2, {1, 0, 3}, 1, true},
      {"viscosity, second input at 0", Routine::viscosity, 2, {1, 0, 3}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // XVAL holds the standard layout's inputs (298.15, 0, 0.3, 0.7), with a
    // sentinel at position 0 before it; the slot starts as a sentinel.
    double storage[6] = {sentinel(9), 298.15, 0.0, 0.3, 0.7, sentinel(8)};
    double* const xval = storage + 1;
    double yval[2] = {sentinel(1), sentinel(2)};
    double* const y = yval + 1;
    const std::int64_t ncy = 2;
    Routines{}.of(c.routine)(xval, &c.nc, y, &ncy, c.ixpos, &c.iypos, nullptr);
    EXPECT_EQ(bits_of(sentinel(1)), bits_of(yval[0])) << "wrote before the result vector";
    if (c.writes) {
      EXPECT_TRUE(same_bits(call(c.routine, 298.15, 0.3, 0.7, c.nc), y[0]));
    } else {
      EXPECT_EQ(bits_of(sentinel(2)), bits_of(y[0])) << "wrote a result";
    }
  }
}

// With nothing to write, the molar masses do not use their result position.
TEST(Positions, MolarMassesWithNothingToWrite) {
  const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
  for (const std::int64_t ncy :
       {std::int64_t{0}, std::int64_t{-1}, std::numeric_limits<std::int64_t>::min()}) {
    double yval[2] = {-1.0, -2.0};
    SU55IF_PULMOLWTS(nullptr, nullptr, yval, &ncy, nullptr, &huge, nullptr);
    EXPECT_TRUE(same_bits(-1.0, yval[0]));
    EXPECT_TRUE(same_bits(-2.0, yval[1]));
  }
}

// No routine writes errno but the viscosity, whose power may overflow.
TEST(Errno, OnlyTheViscosityMayTouchIt) {
  for (const GoldenCase& c : golden_cases) {
    for (double t : {c.t, 0.0, -1.0, 1.0, std::numeric_limits<double>::infinity(), nan}) {
      if (c.routine == Routine::viscosity) continue;
      library_errno() = 4321;
      (void)call(c.routine, t, c.x1, c.x2, c.nc);
      EXPECT_EQ(4321, library_errno());
    }
  }
  library_errno() = 4321;
  double y[2];
  const std::int64_t ncy = 2, iypos = 1;
  SU55IF_PULMOLWTS(nullptr, nullptr, y, &ncy, nullptr, &iypos, nullptr);
  EXPECT_EQ(4321, library_errno());
}

}  // namespace
}  // namespace ewmix::testing
