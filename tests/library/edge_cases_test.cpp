// Behaviour at the edges of each calculation: counts, signed zeros,
// non-finite inputs and compositions outside 0..1.
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "support/case_names.hpp"
#include "support/golden_cases.hpp"
#include "support/property_calls.hpp"

namespace ewmix::testing {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double tref = 0x1.1126660000000p+8;  // 273.1499938964844 K
constexpr double mw1 = golden_molar_masses[0];
constexpr double rhol1 = 789.0;

struct Edge {
  const char* what;
  Routine routine;
  double t, x1, x2;
  std::int64_t nc;
  double expected;
};

// The second input always holds a NaN here: it is never read.
class EdgeCases : public ::testing::TestWithParam<Edge> {};

TEST_P(EdgeCases, GiveTheDefinedResult) {
  const Edge& e = GetParam();
  EXPECT_TRUE(same_bits(e.expected, call(e.routine, e.t, e.x1, e.x2, e.nc, nan))) << e.what;
}

const Edge edges[] = {
    // Counts: 0 or below gives +0.0 without reading the composition; one
    // component ignores x(2); above two is read as two.
    {"mean molar mass, nc 0", Routine::mean_molar_mass, 0, nan, nan, 0, +0.0},
    {"mean molar mass, nc -5", Routine::mean_molar_mass, 0, nan, nan, -5, +0.0},
    {"mean molar mass, nc 1", Routine::mean_molar_mass, 0, 0.5, nan, 1, mw1 / 2},
    {"mean molar mass, nc 3", Routine::mean_molar_mass, 0, 0.5, 0.5, 3, 0x1.0056040000000p+5},
    {"density, nc 0", Routine::mass_density, 300, nan, nan, 0, +0.0},
    {"density, nc -1", Routine::mass_density, 300, nan, nan, -1, +0.0},
    {"density, nc 1, any x1", Routine::mass_density, 300, -3.5, nan, 1, rhol1},
    {"density, nc 1, tiny x1", Routine::mass_density, 300, 0x1p-1000, nan, 1, rhol1},
    // With one component the mass fraction is p1/p1, formed, not assumed to
    // be 1: NaN for x(1) = 0 (0/0) and for x(1) = inf (inf/inf).
    {"density, nc 1, x1 = 0", Routine::mass_density, 300, 0.0, nan, 1, nan},
    {"density, nc 1, x1 = +inf", Routine::mass_density, 300, inf, nan, 1, nan},
    {"enthalpy, nc 0, T unread", Routine::molar_enthalpy, nan, nan, nan, 0, +0.0},
    {"enthalpy, nc -1", Routine::molar_enthalpy, nan, nan, nan, -1, +0.0},
    {"enthalpy, nc 1", Routine::molar_enthalpy, 298.15, 1.0, nan, 1, 0x1.954788701f28bp+0},
    {"viscosity ignores nc 0", Routine::viscosity, 298.15, 0.5, 0.5, 0, 0x1.db5b863053597p-11},
    {"viscosity reads x(2) with nc 1", Routine::viscosity, 298.15, 0.5, 0.5, 1,
     0x1.db5b863053597p-11},

    // Signed zeros: sums start at +0.0, so a zero result is +0.0.
    {"mean molar mass of (-0, -0)", Routine::mean_molar_mass, 0, -0.0, -0.0, 2, +0.0},
    {"enthalpy of (0, 0) below Tref", Routine::molar_enthalpy, 250.0, 0.0, 0.0, 2, +0.0},
    {"enthalpy at Tref", Routine::molar_enthalpy, tref, 0.5, 0.5, 2, +0.0},
    {"enthalpy at Tref, one component", Routine::molar_enthalpy, tref, 1.0, nan, 1, +0.0},
    // The viscosity sum has no +0.0 start: the sign of zero fractions shows.
    {"viscosity of (0, 0)", Routine::viscosity, 298.15, 0.0, 0.0, 2, +0.0},
    {"viscosity of (-0, -0)", Routine::viscosity, 298.15, -0.0, -0.0, 2, -0.0},

    // Reference points of the correlations are exact.
    {"ethanol viscosity at T0", Routine::viscosity, 0x1.2ce148p+8, 1.0, 0.0, 2, 0.001},
    {"water viscosity at T0", Routine::viscosity, 0x1.1b28f6p+8, 0.0, 1.0, 2, 0.001},
    {"pure ethanol density", Routine::mass_density, 0, 1.0, 0.0, 2, 789.0},
    {"pure water density", Routine::mass_density, 0, 0.0, 1.0, 2, 998.0},
    {"mean molar mass without normalising", Routine::mean_molar_mass, 0, 2.0, 0.0, 2, 2 * mw1},

    // Non-finite values run through the arithmetic.
    {"mean molar mass with a NaN", Routine::mean_molar_mass, 0, 0.5, nan, 2, nan},
    {"density of (0, 0)", Routine::mass_density, 0, 0.0, 0.0, 2, nan},
    {"density with an infinite fraction", Routine::mass_density, 0, inf, 0.5, 2, nan},
    {"density ignores a NaN T", Routine::mass_density, nan, 0.5, 0.5, 2, 0x1.a7e066362835ap+9},
    {"enthalpy at T = +inf", Routine::molar_enthalpy, inf, 0.5, 0.5, 2, nan},
    {"enthalpy at T = NaN", Routine::molar_enthalpy, nan, 0.5, 0.5, 2, nan},
    {"viscosity at T = NaN", Routine::viscosity, nan, 0.5, 0.5, 2, nan},
};

INSTANTIATE_TEST_SUITE_P(Table, EdgeCases, ::testing::ValuesIn(edges), NamedByWhat());

// Relations that hold to the last bit, whatever the exact values.
TEST(Relations, ScalingOrSummingTheComposition) {
  // The density depends on the ratio of the fractions only: doubling both
  // is exact.
  EXPECT_TRUE(same_bits(call(Routine::mass_density, 0, 0.25, 0.75),
                        call(Routine::mass_density, 0, 0.5, 1.5)));
  EXPECT_TRUE(same_bits(call(Routine::mass_density, 0, 0.5, 0.5),
                        call(Routine::mass_density, 0, 1.0, 1.0)));
  // The enthalpy is linear in the fractions.
  EXPECT_TRUE(same_bits(2 * call(Routine::molar_enthalpy, 298.15, 0.5, 0.5),
                        call(Routine::molar_enthalpy, 298.15, 1.0, 1.0)));
  // So is the viscosity: doubling both fractions doubles every product.
  EXPECT_TRUE(same_bits(2 * call(Routine::viscosity, 298.15, 0.5, 0.5),
                        call(Routine::viscosity, 298.15, 1.0, 1.0)));
  // Both infinite temperatures give 1/T = +-0 and the same finite value.
  const double hot = call(Routine::viscosity, inf, 0.5, 0.5);
  EXPECT_TRUE(std::isfinite(hot));
  EXPECT_TRUE(same_bits(hot, call(Routine::viscosity, -inf, 0.5, 0.5)));
}

TEST(Relations, FractionsOutsideZeroToOneAreUsedAsTheyAre) {
  const double water = call(Routine::viscosity, 298.15, 0.0, 1.0);
  const double mixed = call(Routine::viscosity, 298.15, -0.5, 1.5);
  EXPECT_GT(mixed, 0.0);
  EXPECT_LT(mixed, water);
  const double rho = call(Routine::mass_density, 0, 1.0, -1.0);
  EXPECT_GT(rho, 600.0);
  EXPECT_LT(rho, rhol1);
}

TEST(Relations, TheSecondInputAndNcyChangeNothing) {
  for (double second : {0.0, nan, inf, -1e300}) {
    for (const GoldenCase& c : golden_cases) {
      EXPECT_TRUE(same_bits(c.expected, call(c.routine, c.t, c.x1, c.x2, c.nc, second)));
    }
  }
}

}  // namespace
}  // namespace ewmix::testing
