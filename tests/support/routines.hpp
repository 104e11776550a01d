// The five exported routines as the tests, the fuzzer and the helper
// programs know them: one table, in ordinal order, of what each is called,
// which inputs it reads and how many results it writes; and the one call
// layout every check compares against. No test framework, so that plain
// programs (the load cycles, the grid dump, the fuzzer) share it too.
#ifndef EWMIX_TESTS_SUPPORT_ROUTINES_HPP
#define EWMIX_TESTS_SUPPORT_ROUTINES_HPP

#include <cstdint>

#include "ewmix.h"
#include "ewmix_point_layout.h"

namespace ewmix::testing {

using RoutineFn = ewmix_property_routine*;

// In ordinal order, so that a routine's value indexes routine_table.
enum class Routine { mean_molar_mass, mass_density, molar_enthalpy, molar_masses, viscosity };

// What a routine reads through IXPOS.
enum class Reads {
  nothing,                  // the molar masses
  composition,              // at IXPOS(1)
  temperature_composition,  // T at IXPOS(1), the second input at (2), x at (3)
};

struct RoutineEntry {
  Routine routine;
  const char* exported_name;
  int ordinal;
  const char* name;  // for test names and messages
  Reads reads;
  bool one_value;  // writes one result (the molar masses write up to NCY)
};

inline constexpr RoutineEntry routine_table[] = {
    {Routine::mean_molar_mass, "SU55IF_PULAVMOLW", 1, "mean_molar_mass", Reads::composition, true},
    {Routine::mass_density, "SU55IF_PULDMASS", 2, "mass_density", Reads::temperature_composition,
     true},
    {Routine::molar_enthalpy, "SU55IF_PULENTH", 3, "molar_enthalpy", Reads::temperature_composition,
     true},
    {Routine::molar_masses, "SU55IF_PULMOLWTS", 4, "molar_masses", Reads::nothing, false},
    {Routine::viscosity, "SU55IF_PULVISC", 5, "viscosity", Reads::temperature_composition, true},
};
inline constexpr int routine_count = 5;
static_assert(sizeof routine_table / sizeof routine_table[0] == routine_count);

constexpr const RoutineEntry& entry(Routine r) { return routine_table[static_cast<int>(r)]; }

// The routine of the library the program links. Only a program that calls
// this needs the library at link time; one that loads the library resolves
// entry(r).exported_name itself.
inline RoutineFn linked_routine(Routine r) {
  switch (r) {
    case Routine::mean_molar_mass: return SU55IF_PULAVMOLW;
    case Routine::mass_density: return SU55IF_PULDMASS;
    case Routine::molar_enthalpy: return SU55IF_PULENTH;
    case Routine::molar_masses: return SU55IF_PULMOLWTS;
    case Routine::viscosity: return SU55IF_PULVISC;
  }
  return nullptr;
}

// The arguments of one call, whatever the layout.
struct Arguments {
  double t = 0.0;
  double second = 0.0;
  double x1 = 0.0;
  double x2 = 0.0;
  std::int64_t nc = 2;
  std::int64_t ncy = 2;
};

// The plainest layout a host can give, the point layout of every host of
// the tree (ewmix_point_layout.h): XVAL = (T, second, x(1), x(2)),
// positions (1, 2, 3) for the three-input routines and (3) for the mean
// molar mass, the result (or the molar-mass vector) from YVAL(1), here with
// the arguments' own second input and counts. Every other layout must give
// what this one gives.
inline void call_in_standard_layout(RoutineFn f, Routine r, const Arguments& a, double* yval) {
  double xval[EWMIX_POINT_VALUES];
  ewmix_point_values(xval, a.t, a.x1, a.x2);
  xval[EWMIX_POINT_SECOND_INPUT] = a.second;
  const std::int64_t* ixpos = nullptr;
  switch (entry(r).reads) {
    case Reads::nothing: break;
    case Reads::composition: ixpos = ewmix_point_composition; break;
    case Reads::temperature_composition: ixpos = ewmix_point_three_inputs; break;
  }
  f(xval, &a.nc, yval, &a.ncy, ixpos, ewmix_point_slot, nullptr);
}

}  // namespace ewmix::testing

#endif  // EWMIX_TESTS_SUPPORT_ROUTINES_HPP
