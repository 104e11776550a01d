// The built-in constants are the exact binary64 values the results are
// defined by: single-precision roundings where the data were carried in
// single precision, and derived values formed as the calculations form them.
#include <cstdint>

#include <gtest/gtest.h>

#include "data/component_data.hpp"
#include "support/property_calls.hpp"

namespace ewmix::testing {
namespace {

namespace d = ewmix::data;

// Volatile keeps the compiler from folding these conversions and products at
// a precision of its own choosing.
double widened_single(double decimal) {
  volatile float f = static_cast<float>(decimal);
  return static_cast<double>(f);
}

TEST(ComponentData, SinglePrecisionRoundingsNotTheDecimals) {
  const struct {
    double held;
    double decimal;
  } values[] = {
      {d::molar_mass[0], 46.069},
      {d::molar_mass[1], 18.015},
      {d::reference_temperature, 273.15},
      {d::viscosity_b[0], 686.64},
  };
  for (const auto& v : values) {
    EXPECT_TRUE(same_bits(widened_single(v.decimal), v.held));
    EXPECT_NE(v.decimal, v.held);
  }
  EXPECT_TRUE(same_bits(46.069000244140625, d::molar_mass[0]));
  EXPECT_TRUE(same_bits(18.014999389648438, d::molar_mass[1]));
}

TEST(ComponentData, ReferencePowersAreTheBinary64Products) {
  volatile double t = d::reference_temperature;
  const double t2 = t * t;
  EXPECT_TRUE(same_bits(t2, d::reference_temperature_2));
  EXPECT_TRUE(same_bits(t * t2, d::reference_temperature_3));
  EXPECT_TRUE(same_bits(t2 * t2, d::reference_temperature_4));
  volatile double decimal = 273.15;
  EXPECT_GT(decimal - t, 6.0e-6);
  EXPECT_LT(decimal - t, 6.2e-6);
}

TEST(ComponentData, ViscosityReciprocalsAreTheBinary64Quotients) {
  volatile double one = 1.0;
  EXPECT_TRUE(same_bits(one / widened_single(300.88), d::viscosity_inverse_t0[0]));
  EXPECT_TRUE(same_bits(one / widened_single(283.16), d::viscosity_inverse_t0[1]));
  // The reciprocal of the decimal differs from the ninth digit on.
  EXPECT_NE(one / 300.88, d::viscosity_inverse_t0[0]);
  EXPECT_TRUE(same_bits(658.25, d::viscosity_b[1]));
}

TEST(ComponentData, HeatCapacityCoefficientsAreTheNearestBinary64) {
  const double held[] = {d::heat_capacity.a[0], d::heat_capacity.b[0], d::heat_capacity.c[0],
                         d::heat_capacity.d[0], d::heat_capacity.a[1], d::heat_capacity.b[1],
                         d::heat_capacity.c[1], d::heat_capacity.d[1]};
  const double decimals[] = {9.014,  0.214,    -8.39e-05, 1.373e-09,
                             32.243, 0.001923, 1.055e-05, -3.596e-09};
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(same_bits(decimals[i], held[i])) << i;
  EXPECT_TRUE(same_bits(789.0, d::liquid_density[0]));
  EXPECT_TRUE(same_bits(998.0, d::liquid_density[1]));
}

}  // namespace
}  // namespace ewmix::testing
