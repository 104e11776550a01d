// The calculations as their direct callers call them (the WebAssembly
// module's array loop, array layers, tests), with values: the same bits and
// the same errno as the routines, over the digest's fixed input set (a grid
// and random inputs with special values, any bit pattern and counts -1 to 3).
// The values a count leaves unread are passed as they are, NaNs and
// infinities included, so a calculation that used one would show.
//
// Compiled with the library's settings and linked with its objects, not the
// shared library: the calculations are inline functions, so this program
// compiles their arithmetic itself, as every direct caller does.
#include <cerrno>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "properties/density.hpp"
#include "properties/enthalpy.hpp"
#include "properties/molar_mass.hpp"
#include "properties/viscosity.hpp"
#include "support/binary64.hpp"
#include "support/property_calls.hpp"
#include "support/result_digest.hpp"

namespace ewmix::testing {
namespace {

namespace properties = ewmix::properties;

struct Outcome {
  double value;
  int error;  // errno after the call, 0 before it
};

template <class Call>
Outcome outcome_of(Call call) {
  errno = 0;
  const double value = call();
  return {value, errno};
}

Outcome routine_outcome(Routine r, const Arguments& in) {
  return outcome_of([&] { return call(r, in.t, in.x1, in.x2, in.nc, in.second); });
}

Outcome value_form_outcome(Routine r, const Arguments& in, bool two_components) {
  switch (r) {
    case Routine::mean_molar_mass:
      if (two_components)
        return outcome_of([&] { return properties::mean_molar_mass(in.x1, in.x2); });
      return outcome_of([&] { return properties::mean_molar_mass(in.nc, in.x1, in.x2); });
    case Routine::mass_density:
      if (two_components) return outcome_of([&] { return properties::mass_density(in.x1, in.x2); });
      return outcome_of([&] { return properties::mass_density(in.nc, in.x1, in.x2); });
    case Routine::molar_enthalpy:
      if (two_components) {
        return outcome_of([&] { return properties::molar_enthalpy(in.t, in.x1, in.x2); });
      }
      return outcome_of([&] { return properties::molar_enthalpy(in.nc, in.t, in.x1, in.x2); });
    case Routine::viscosity:
      return outcome_of([&] { return properties::viscosity(in.t, in.x1, in.x2); });
    case Routine::molar_masses: break;
  }
  return {};
}

// Mismatches of one routine's value form over the input set; the first few
// are reported. two_components: the form without a count, against the
// routine with a count of two.
long mismatches(Routine r, bool two_components) {
  long count = 0;
  for (int part = 0; part < digest::part_count; ++part) {
    digest::for_each_input(part, [&](Arguments in) {
      if (two_components) in.nc = 2;
      const Outcome expected = routine_outcome(r, in);
      const Outcome actual = value_form_outcome(r, in, two_components);
      if (same_result(expected.value, actual.value) && expected.error == actual.error) return;
      if (++count <= 5) {
        ADD_FAILURE() << entry(r).name << " at T=" << describe(in.t) << " x=(" << describe(in.x1)
                      << ", " << describe(in.x2) << ") nc=" << in.nc << ": routine "
                      << describe(expected.value) << " errno " << expected.error << ", value form "
                      << describe(actual.value) << " errno " << actual.error;
      }
    });
  }
  return count;
}

TEST(ValueForms, GiveTheRoutinesBitsAndErrno) {
  for (const Routine r : {Routine::mean_molar_mass, Routine::mass_density, Routine::molar_enthalpy,
                          Routine::viscosity}) {
    EXPECT_EQ(mismatches(r, false), 0) << entry(r).name << " with the count";
    EXPECT_EQ(mismatches(r, true), 0) << entry(r).name << " of two components";
  }
}

TEST(ValueForms, ComponentMolarMassesAreTheVectorsEntries) {
  double yval[2] = {0.0, 0.0};
  call_in_standard_layout(Routines{}.of(Routine::molar_masses), Routine::molar_masses, Arguments{},
                          yval);
  EXPECT_TRUE(same_bits(yval[0], properties::component_molar_mass(0)));
  EXPECT_TRUE(same_bits(yval[1], properties::component_molar_mass(1)));
}

}  // namespace
}  // namespace ewmix::testing
