// The library's whole surface: five routines with the host's argument list.
// Each reads its positions, forms the places of its inputs and result from
// them, reads the input values its count calls for, and writes the value
// its calculation returns into the result slot: the calculations take and
// return values and never see positions or places. A call whose result
// slot, or a place it would read, has a position of 0 or below writes
// nothing.
//
// Every routine first looks at the positions it uses, as numbers, and only
// then forms places from them. A position the call does not use (an input
// it never reads, or any position of a call that writes nothing) may hold
// any value, and is never added to a pointer. A position so large that its
// place would lie outside the address space names no place either. Every
// input is read before the result is written, so the result slot may be
// the place of an input.
//
// The routines that do arithmetic run their calculation in round-to-nearest
// with subnormals kept, whatever the caller's floating-point environment
// (boundary/caller_environment.hpp). The molar-mass vector only copies
// constants, which no rounding mode or flush can change, and is left as it
// is.
#include "ewmix.h"

#include <type_traits>

#include "boundary/addressing.hpp"
#include "boundary/caller_environment.hpp"
#include "properties/density.hpp"
#include "properties/enthalpy.hpp"
#include "properties/molar_mass.hpp"
#include "properties/viscosity.hpp"

// The public type of a routine, which hosts calling through pointers rely on,
// is the type of each of them.
static_assert(std::is_same_v<decltype(SU55IF_PULAVMOLW), ewmix_property_routine>);
static_assert(std::is_same_v<decltype(SU55IF_PULDMASS), ewmix_property_routine>);
static_assert(std::is_same_v<decltype(SU55IF_PULENTH), ewmix_property_routine>);
static_assert(std::is_same_v<decltype(SU55IF_PULMOLWTS), ewmix_property_routine>);
static_assert(std::is_same_v<decltype(SU55IF_PULVISC), ewmix_property_routine>);

using ewmix::boundary::held_in_register;
using ewmix::boundary::in_library_environment;
using ewmix::boundary::name_places;
using ewmix::boundary::names_a_place;
using ewmix::boundary::place;
using ewmix::boundary::ProbeConstants;
using ewmix::boundary::reads_composition;

// Each routine starts on a cache line of its own: the cheap ones (a dozen
// instructions) then fit in one line, which measurably shortens a call of
// the molar-mass vector.
#if defined(__GNUC__)
#define EWMIX_ROUTINE_START __attribute__((aligned(64)))
#else
#define EWMIX_ROUTINE_START
#endif

namespace {

namespace properties = ewmix::properties;

// The entries of a composition that a count reads: x(1) for a count of 1 or
// more, x(2) for 2 or more (the data set has two components, so a larger
// count reads no further). An entry it does not read is passed on as 0.0,
// which the calculation, given the same count, never uses.
struct Composition {
  double x1, x2;
};

inline Composition composition_read(std::int64_t n, const double* x) noexcept {
  return {n >= 1 ? x[0] : 0.0, n >= 2 ? x[1] : 0.0};
}

// Each of the three routines with a composition count comes in two parts:
// the call with two components or more, inline in the exported routine; and
// the general form, for every call, out of line. With two components or
// more every position the call uses is read, so one that names no place
// means the call writes nothing, as the general form would decide too: the
// inline part returns at once, and only another count takes the jump, with
// the routine's arguments untouched in their registers. Only the first part
// is on the hot path, which then stays short and needs no register but the
// argument registers it has read: with the check of the caller's
// environment the mean molar mass and the density fit in two 64-byte lines
// of code in every copy (docs/x86-64-copies.md has the measurements).
EWMIX_RARE_PATH void mean_molar_mass_in_general(const double* xval, const std::int64_t* nc,
                                                double* yval, const std::int64_t* /*ncy*/,
                                                const std::int64_t* ixpos,
                                                const std::int64_t* iypos) noexcept {
  const bool reads_x = reads_composition(nc);
  if (reads_x ? !name_places(iypos[0], ixpos[0]) : !names_a_place(iypos[0])) return;
  const std::int64_t n = *nc;
  const Composition x = composition_read(n, reads_x ? place(xval, ixpos[0]) : nullptr);
  double* const slot = place(yval, iypos[0]);
  *slot = properties::mean_molar_mass(n, x.x1, x.x2);
}

void mean_molar_mass(const double* xval, const std::int64_t* nc, double* yval,
                     const std::int64_t* ncy, const std::int64_t* ixpos, const std::int64_t* iypos,
                     void* /*spare*/) noexcept {
  if (EWMIX_EXPECT_TRUE(*nc >= 2)) {
    if (EWMIX_EXPECT_TRUE(name_places(iypos[0], ixpos[0]))) {
      const double* const x = place(xval, ixpos[0]);
      const double result = properties::mean_molar_mass(x[0], x[1]);
      *place(yval, iypos[0]) = result;
    }
    return;
  }
  mean_molar_mass_in_general(xval, nc, yval, ncy, ixpos, iypos);
}

// The density reads neither the temperature nor the second input. Its hot
// path with the probe held 132 bytes, three 64-byte lines, of which six
// constants' RIP-relative operands took 54; kept side by side with the
// probe's in one object and addressed from one register, it fits in two
// (docs/x86-64-copies.md). The values are the data set's, copied.
struct DensityConstants {
  // (cppcheck does not see the check read it through the template argument.)
  // cppcheck-suppress unusedStructMember
  ProbeConstants probe;
  double molar_mass[ewmix::data::component_count];
  double liquid_density[ewmix::data::component_count];
};
constexpr DensityConstants density_constants = {
    ewmix::boundary::probe_constants,
    {ewmix::data::molar_mass[0], ewmix::data::molar_mass[1]},
    {ewmix::data::liquid_density[0], ewmix::data::liquid_density[1]},
};

EWMIX_RARE_PATH void mass_density_in_general(const double* xval, const std::int64_t* nc,
                                             double* yval, const std::int64_t* /*ncy*/,
                                             const std::int64_t* ixpos,
                                             const std::int64_t* iypos) noexcept {
  const bool reads_x = reads_composition(nc);
  if (reads_x ? !name_places(iypos[0], ixpos[2]) : !names_a_place(iypos[0])) return;
  const std::int64_t n = *nc;
  const Composition x = composition_read(n, reads_x ? place(xval, ixpos[2]) : nullptr);
  double* const slot = place(yval, iypos[0]);
  *slot = properties::mass_density(n, x.x1, x.x2);
}

void mass_density(const double* xval, const std::int64_t* nc, double* yval, const std::int64_t* ncy,
                  const std::int64_t* ixpos, const std::int64_t* iypos, void* /*spare*/) noexcept {
  if (EWMIX_EXPECT_TRUE(*nc >= 2)) {
    if (EWMIX_EXPECT_TRUE(name_places(iypos[0], ixpos[2]))) {
      const double* const x = place(xval, ixpos[2]);
      const DensityConstants& constants = held_in_register(density_constants);
      const double result =
          properties::mass_density(x[0], x[1], constants.molar_mass, constants.liquid_density);
      *place(yval, iypos[0]) = result;
    }
    return;
  }
  mass_density_in_general(xval, nc, yval, ncy, ixpos, iypos);
}

// The enthalpy reads the temperature and the composition for a count of one
// or more, and never the second input.
EWMIX_RARE_PATH void molar_enthalpy_in_general(const double* xval, const std::int64_t* nc,
                                               double* yval, const std::int64_t* /*ncy*/,
                                               const std::int64_t* ixpos,
                                               const std::int64_t* iypos) noexcept {
  const bool reads_inputs = reads_composition(nc);
  if (reads_inputs ? !name_places(iypos[0], ixpos[0], ixpos[2]) : !names_a_place(iypos[0])) {
    return;
  }
  const std::int64_t n = *nc;
  const double t = reads_inputs ? *place(xval, ixpos[0]) : 0.0;
  const Composition x = composition_read(n, reads_inputs ? place(xval, ixpos[2]) : nullptr);
  double* const slot = place(yval, iypos[0]);
  *slot = properties::molar_enthalpy(n, t, x.x1, x.x2);
}

void molar_enthalpy(const double* xval, const std::int64_t* nc, double* yval,
                    const std::int64_t* ncy, const std::int64_t* ixpos, const std::int64_t* iypos,
                    void* /*spare*/) noexcept {
  if (EWMIX_EXPECT_TRUE(*nc >= 2)) {
    if (EWMIX_EXPECT_TRUE(name_places(iypos[0], ixpos[0], ixpos[2]))) {
      const double t = *place(xval, ixpos[0]);
      const double* const x = place(xval, ixpos[2]);
      const double result = properties::molar_enthalpy(t, x[0], x[1]);
      *place(yval, iypos[0]) = result;
    }
    return;
  }
  molar_enthalpy_in_general(xval, nc, yval, ncy, ixpos, iypos);
}

// The viscosity always reads the temperature and both mole fractions; it
// reads neither the count nor the second input.
void viscosity(const double* xval, const std::int64_t* /*nc*/, double* yval,
               const std::int64_t* /*ncy*/, const std::int64_t* ixpos, const std::int64_t* iypos,
               void* /*spare*/) noexcept {
  // Positions that name no place are the rare case: the hot path falls
  // through, with no taken branch.
  if (EWMIX_EXPECT_TRUE(name_places(iypos[0], ixpos[0], ixpos[2]))) {
    const double* const t = place(xval, ixpos[0]);
    const double* const x = place(xval, ixpos[2]);
    double* const slot = place(yval, iypos[0]);
    *slot = properties::viscosity(*t, x[0], x[1]);
  }
}

}  // namespace

extern "C" {

EWMIX_ROUTINE_START void EWMIX_CALL SU55IF_PULMOLWTS(const double* /*xval*/,
                                                     const std::int64_t* /*nc*/, double* yval,
                                                     const std::int64_t* ncy,
                                                     const std::int64_t* /*ixpos*/,
                                                     const std::int64_t* iypos, void* /*spare*/) {
  // A count of 0 or below writes nothing, so the slot is not used; a count
  // above the two components stops at two. Written out for the two rather
  // than as a loop: the compiler then forms the place once and stores
  // through it, as the plainest caller's copy would, where the loop's form
  // had it index both stores from the position.
  static_assert(ewmix::data::component_count == 2, "one store per component");
  const std::int64_t n = *ncy;
  if (n <= 0 || !names_a_place(iypos[0])) return;
  double* const slot = place(yval, iypos[0]);
  slot[0] = ewmix::properties::component_molar_mass(0);
  if (n >= 2) slot[1] = ewmix::properties::component_molar_mass(1);
}

EWMIX_ROUTINE_START void EWMIX_CALL SU55IF_PULAVMOLW(const double* xval, const std::int64_t* nc,
                                                     double* yval, const std::int64_t* ncy,
                                                     const std::int64_t* ixpos,
                                                     const std::int64_t* iypos, void* spare) {
  in_library_environment<mean_molar_mass>(xval, nc, yval, ncy, ixpos, iypos, spare);
}

EWMIX_ROUTINE_START void EWMIX_CALL SU55IF_PULDMASS(const double* xval, const std::int64_t* nc,
                                                    double* yval, const std::int64_t* ncy,
                                                    const std::int64_t* ixpos,
                                                    const std::int64_t* iypos, void* spare) {
  in_library_environment<mass_density, density_constants>(xval, nc, yval, ncy, ixpos, iypos, spare);
}

EWMIX_ROUTINE_START void EWMIX_CALL SU55IF_PULENTH(const double* xval, const std::int64_t* nc,
                                                   double* yval, const std::int64_t* ncy,
                                                   const std::int64_t* ixpos,
                                                   const std::int64_t* iypos, void* spare) {
  in_library_environment<molar_enthalpy>(xval, nc, yval, ncy, ixpos, iypos, spare);
}

EWMIX_ROUTINE_START void EWMIX_CALL SU55IF_PULVISC(const double* xval, const std::int64_t* nc,
                                                   double* yval, const std::int64_t* ncy,
                                                   const std::int64_t* ixpos,
                                                   const std::int64_t* iypos, void* spare) {
  in_library_environment<viscosity>(xval, nc, yval, ncy, ixpos, iypos, spare);
}

}  // extern "C"
