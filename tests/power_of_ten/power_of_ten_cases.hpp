// Exponents with known 10^x, as binary64 bit patterns (hex floats), and
// whether errno must become ERANGE. Shared by the directed test of the
// library's object code and by the MPFR test, which re-derives every entry.
#ifndef EWMIX_TESTS_POWER_OF_TEN_CASES_HPP
#define EWMIX_TESTS_POWER_OF_TEN_CASES_HPP

#include <limits>

#include "support/binary64.hpp"

namespace ewmix::testing {

struct PowerOfTenCase {
  double x;
  double expected;
  bool range_error;
  const char* what;
};

inline constexpr double kInf = std::numeric_limits<double>::infinity();

// 10^n is exact for 0 <= n <= 22; 10^23 is halfway and goes to the even
// neighbour; from 24 on and for every negative n the power lies strictly
// between neighbours.
inline const PowerOfTenCase kExactCases[] = {
    {0.0, 1.0, false, "+0"},
    {-0.0, 1.0, false, "-0"},
    {1.0, 10.0, false, "10^1"},
    {2.0, 100.0, false, "10^2"},
    {15.0, 1e15, false, "10^15"},
    {22.0, 0x1.0f0cf064dd592p+73, false, "10^22, last exact power"},
    {23.0, 0x1.52d02c7e14af6p+76, false, "10^23, halfway, to even"},
    {0x1.6ffffffffffffp+4, 0x1.52d02c7e14ac6p+76, false, "just below 23"},
    {0x1.7000000000001p+4, 0x1.52d02c7e14b27p+76, false, "just above 23"},
    {24.0, 0x1.a784379d99db4p+79, false, "10^24, inexact"},
    {0x1.0000000000001p+0, 0x1.4000000000003p+3, false, "just above 1"},
    {-1.0, 0x1.999999999999ap-4, false, "one tenth"},
    {-23.0, 0x1.82db34012b251p-77, false, "10^-23"},
    {0.5, 0x1.94c583ada5b53p+1, false, "square root of ten"},
    {-0.5, 0x1.43d136248490fp-2, false, "its reciprocal"},
};

// 55 to 62 bits after the rounding bit equal (all zeros or all ones): the
// fast path cannot decide these, the accurate one must.
inline const PowerOfTenCase kHardCases[] = {
    {0x1.a83b1cf77989p-26, 0x1.000000f434faap+0, false, "hard, 61 bits"},
    {0x1.aa6e0810a7c29p-2, 0x1.4dec173d50b3ep+1, false, "hard, 59 bits"},
    {0x1.7c3ddd23ac8cap-10, 0x1.00db40291e4f5p+0, false, "hard, 59 bits"},
    {0x1.df760b2cdeed3p-49, 0x1.0000000000023p+0, false, "hard, 59 bits"},
    {-0x1.f38d3497c750ap-23, 0x1.ffffee06f60b7p-1, false, "hard, 58 bits"},
    {0x1.2d5494eb1dd13p+2, 0x1.8f189a48a6a87p+15, false, "hard, 56 bits"},
    {-0x1.6c48d3bacc30cp+7, 0x1.e9fa7ae14a09ap-606, false, "hard, 57 bits"},
    // Found by power_of_ten_verify's search near the midpoints above and
    // below 1.
    {-0x1.d8832c6795363p-52, 0x1.ffffffffffff8p-1, false, "derived, 57 bits"},
    {-0x1.0892e5bab3afbp-29, 0x1.ffffffd9ecbd9p-1, false, "derived, 56 bits"},
    {0x1.0fc218301ba95p-33, 0x1.0000000138df9p+0, false, "derived, 56 bits"},
    {0x1.f7a045885e2p-27, 0x1.00000090f48a5p+0, false, "derived, 56 bits"},
};

inline const PowerOfTenCase kThresholdCases[] = {
    // Exponents so small that 10^x rounds to 1, and the first that do not.
    {0x0.0000000000001p-1022, 1.0, false, "least subnormal exponent"},
    {-0x0.0000000000001p-1022, 1.0, false, "least subnormal exponent, negative"},
    {0x1.fffffffffffffp-57, 1.0, false, "largest exponent taken as 1"},
    {-0x1.fffffffffffffp-57, 1.0, false, "same, negative"},
    {0x1p-56, 1.0, false, "smallest exponent of the general path"},
    {-0x1p-56, 1.0, false, "same, negative"},
    {0x1p-54, 0x1.0000000000001p+0, false, "one unit above 1"},
    {-0x1p-54, 0x1.fffffffffffffp-1, false, "one unit below 1"},
    // Top of the range.
    {0x1.337ffffffffffp+8, 0x1.68423588e38a3p+1021, false, "just below 307.5"},
    {0x1.338p+8, 0x1.68423588e3be1p+1021, false, "307.5"},
    {0x1.34p+8, 0x1.1ccf385ebc8ap+1023, false, "10^308"},
    {0x1.344p+8, 0x1.fa788589d81d3p+1023, false, "10^308.25"},
    {0x1.34413509f79fep+8, 0x1.ffffffffffba1p+1023, false, "largest exponent with a finite result"},
    {0x1.34413509f79ffp+8, kInf, true, "smallest exponent that overflows"},
    {0x1.7e43c8800759cp+996, kInf, true, "1e300"},
    {0x1.fffffffffffffp+1023, kInf, true, "largest finite exponent"},
    // Bottom of the range: normal, subnormal, zero.
    {-0x1.338p+8, 0x1.6bd3d7ae36ea2p-1022, false, "-307.5"},
    {-0x1.337ffffffffffp+8, 0x1.6bd3d7ae371e8p-1022, false, "just above -307.5"},
    {-0x1.33a7146f72a44p+8, 0x0.ffffffffffb49p-1022, false, "below 10^x = 2^-1022, 2 ulps"},
    {-0x1.33a7146f72a43p+8, 0x0.ffffffffffd96p-1022, false, "below 10^x = 2^-1022, 1 ulp"},
    {-0x1.33a7146f72a42p+8, 0x0.fffffffffffe3p-1022, false, "nearest to 10^x = 2^-1022"},
    {-0x1.33a7146f72a41p+8, 0x1.0000000000231p-1022, false, "above 10^x = 2^-1022, 1 ulp"},
    {-0x1.33a7146f72a4p+8, 0x1.000000000047ep-1022, false, "above 10^x = 2^-1022, 2 ulps"},
    {-0x1.34p+8, 0x0.730d67819e8d2p-1022, false, "10^-308, subnormal"},
    {-0x1.36p+8, 0x0.012688b70e62bp-1022, false, "10^-310"},
    {-0x1.408p+8, 0x0.000000000028p-1022, false, "10^-320.5"},
    {-0x1.434cccccccccdp+8, 0x0.0000000000001p-1022, false, "10^-323.3"},
    {-0x1.439b746e36b52p+8, 0x0.0000000000001p-1022, false,
     "smallest exponent with a nonzero result"},
    {-0x1.439b746e36b53p+8, 0.0, true, "largest exponent that rounds to zero"},
    {-0x1.7e43c8800759cp+996, 0.0, true, "-1e300"},
    {-0x1.fffffffffffffp+1023, 0.0, true, "most negative finite exponent"},
};

// 10^x one unit below 2^-1022: a subnormal result, and one the accurate path
// rounds (the fast path hands on every result this close to 2^-1022).
inline constexpr double kAccurateSubnormalExponent = -0x1.33a7146f72a43p+8;

inline const PowerOfTenCase kNonFiniteCases[] = {
    {kInf, kInf, false, "+inf"},
    {-kInf, 0.0, false, "-inf"},
    {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(), false,
     "quiet NaN"},
    {-std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(), false,
     "negative quiet NaN"},
    {std::numeric_limits<double>::signaling_NaN(), std::numeric_limits<double>::quiet_NaN(), false,
     "signalling NaN"},
};

}  // namespace ewmix::testing

#endif  // EWMIX_TESTS_POWER_OF_TEN_CASES_HPP
