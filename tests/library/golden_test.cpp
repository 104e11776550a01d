// Every golden value, bit for bit, through the exported routines.
#include <cstdio>

#include <gtest/gtest.h>

#include "support/golden_cases.hpp"

namespace ewmix::testing {
namespace {

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, MatchesBitForBit) {
  const GoldenCase& c = GetParam();
  EXPECT_TRUE(same_bits(c.expected, call(c.routine, c.t, c.x1, c.x2, c.nc)));
}

std::string case_name(const ::testing::TestParamInfo<GoldenCase>& info) {
  return std::string(entry(info.param.routine).name) + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Table, Golden, ::testing::ValuesIn(golden_cases), case_name);

TEST(GoldenMolarMasses, VectorOfBothComponents) {
  double y[2] = {0.0, 0.0};
  const std::int64_t ncy = 2;
  const std::int64_t iypos = 1;
  SU55IF_PULMOLWTS(nullptr, nullptr, y, &ncy, nullptr, &iypos, nullptr);
  EXPECT_TRUE(same_bits(golden_molar_masses[0], y[0]));
  EXPECT_TRUE(same_bits(golden_molar_masses[1], y[1]));
}

// The values that single out a wrong grouping or a fused multiply-add: each
// differs from what the regrouped or fused formula gives in the last bits.
TEST(GoldenRounding, CatchesFusedOrRegroupedArithmetic) {
  // x1*MW1 + x2*MW2 fused into one rounding gives 0x1.a6e6319999999p+4.
  EXPECT_TRUE(same_bits(0x1.a6e631999999ap+4, call(Routine::mean_molar_mass, 0.0, 0.3, 0.7)));
  // At 280 K and x = (0.8, 0.2) a division by 1000 in place of the product
  // with 0.001 gives ...6e9p-10, and the exponent formed as B/T - B/T0
  // gives ...6eep-10.
  EXPECT_TRUE(same_bits(0x1.6e037f695f6eap-10, call(Routine::viscosity, 280.0, 0.8, 0.2)));
  // At 310 K and x = (0.3, 0.7) either product fused into the sum gives
  // ...19fp-11.
  EXPECT_TRUE(same_bits(0x1.6da4c1bff219ep-11, call(Routine::viscosity, 310.0, 0.3, 0.7)));
}

}  // namespace
}  // namespace ewmix::testing
