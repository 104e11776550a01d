// The formulas of the five routines written inline, as a host could write
// them in its own code: the baseline every library call is measured against.
// Same constants and the same grouping, so the results are the same bits,
// but for the viscosity's powers: a host takes 10^e from the C library's
// pow, which is not correctly rounded everywhere (the library's own power
// is). bench/copies_test.cpp holds every formula to the library's bits, the
// viscosity's with the library's power in place of pow.
#ifndef EWMIX_BENCH_INLINE_BASELINES_HPP
#define EWMIX_BENCH_INLINE_BASELINES_HPP

#include <cmath>

// Each takes the host's value vector (T, second input, x1, x2).
inline double inline_avmolw(const double* v) {
  return (0.0 + v[2] * 0x1.708d5p+5) + v[3] * 0x1.203d7p+4;
}
inline double inline_dmass(const double* v) {
  const double p1 = v[2] * 0x1.708d5p+5, p2 = v[3] * 0x1.203d7p+4, s = p1 + p2;
  return (p1 / s) * 789.0 + (p2 / s) * 998.0;
}
// The enthalpy changes of the two pure components from Tref to T, J/mol.
struct InlineEnthalpyChanges {
  double b1, b2;
};
inline InlineEnthalpyChanges inline_enth_changes(double t) {
  const double t2 = t * t, t3 = t * t2, t4 = t2 * t2;
  const double f1 = t - 0x1.1126660000000p+8, f2 = (t2 - 0x1.2372eb4e70a40p+16) * 0.5;
  const double f3 = t3 - 0x1.36f9441d5d84ep+24, f4 = (t4 - 0x1.4bce768abe3a4p+32) * 0.25;
  return {((9.014 * f1 + 0.214 * f2) + (-8.39e-05 * f3) / 3.0) + 1.373e-09 * f4,
          ((32.243 * f1 + 0.001923 * f2) + (1.055e-05 * f3) / 3.0) + -3.596e-09 * f4};
}
inline double inline_enth(const double* v) {
  const InlineEnthalpyChanges b = inline_enth_changes(v[0]);
  return (0.0 + (v[2] * 0.001) * b.b1) + (v[3] * 0.001) * b.b2;
}
// With the power function given: std::pow's 10^e in the benchmarks.
template <class Power>
inline double inline_visc_with(Power power, const double* v) {
  const double r = 1.0 / v[0];
  const double mu1 = power((r - 0x1.b3a0fa05f46f6p-9) * 0x1.5751ecp+9);
  const double mu2 = power((r - 0x1.cee3e64b194cdp-9) * 658.25);
  return (mu1 * v[2] + mu2 * v[3]) * 0.001;
}
inline double inline_visc(const double* v) {
  return inline_visc_with([](double e) { return std::pow(10.0, e); }, v);
}

#endif  // EWMIX_BENCH_INLINE_BASELINES_HPP
