// One copy of the array kernels as array_lanes_bench calls it: plain
// functions named after the copy (EWMIX_BENCH_COPY), compiled with the
// copy's instruction set and its namespace renamed, so that every copy links
// into one program. Beside them the same points through the copy's scalar
// power_of_ten, and through SLEEF's 1-ulp exp10 of the same lane count.
#include <sleef.h>

#include <cstddef>

#include "arrays/array_kernels.hpp"
#include "math/lanes.hpp"
#include "math/power_of_ten.hpp"

#define EWMIX_BENCH_JOIN2(a, b) ewmix_bench_##a##_##b
#define EWMIX_BENCH_JOIN(a, b) EWMIX_BENCH_JOIN2(a, b)
#define EWMIX_BENCH_ENTRY(name) EWMIX_BENCH_JOIN(EWMIX_BENCH_COPY, name)

using ewmix::arrays::ErrnoOutput;
using ewmix::arrays::Input;
using ewmix::arrays::Output;

extern "C" {

int EWMIX_BENCH_ENTRY(lanes)() { return ewmix::arrays::lane_count(); }

void EWMIX_BENCH_ENTRY(powers_of_ten)(std::size_t n, const double* x, double* y) {
  ewmix::arrays::powers_of_ten(n, Input{x, 1}, Output{y, 1}, ErrnoOutput{nullptr, 0});
}

void EWMIX_BENCH_ENTRY(scalar_powers_of_ten)(std::size_t n, const double* x, double* y) {
  for (std::size_t i = 0; i < n; ++i) y[i] = ewmix::power_of_ten(x[i]);
}

// SLEEF's exp10 with a maximum error of 1 ulp, in as many lanes as ours.
void EWMIX_BENCH_ENTRY(sleef_exp10)(std::size_t n, const double* x, double* y) {
  using L = ewmix::lanes::Native;
  std::size_t i = 0;
  for (; i + L::width <= n; i += L::width) {
#if defined(__AVX512F__)
    _mm512_storeu_pd(y + i, Sleef_exp10d8_u10avx512f(_mm512_loadu_pd(x + i)));
#elif defined(__AVX2__)
    _mm256_storeu_pd(y + i, Sleef_exp10d4_u10avx2(_mm256_loadu_pd(x + i)));
#else
    _mm_storeu_pd(y + i, Sleef_exp10d2_u10sse2(_mm_loadu_pd(x + i)));
#endif
  }
  for (; i < n; ++i) y[i] = Sleef_exp10_u10(x[i]);
}

void EWMIX_BENCH_ENTRY(mean_molar_mass)(std::size_t n, const double* /*t*/, const double* x1,
                                        const double* x2, double* y) {
  ewmix::arrays::mean_molar_mass(n, Input{x1, 1}, Input{x2, 1}, Output{y, 1});
}

void EWMIX_BENCH_ENTRY(mass_density)(std::size_t n, const double* /*t*/, const double* x1,
                                     const double* x2, double* y) {
  ewmix::arrays::mass_density(n, Input{x1, 1}, Input{x2, 1}, Output{y, 1});
}

void EWMIX_BENCH_ENTRY(molar_enthalpy)(std::size_t n, const double* t, const double* x1,
                                       const double* x2, double* y) {
  ewmix::arrays::molar_enthalpy(n, Input{t, 1}, Input{x1, 1}, Input{x2, 1}, Output{y, 1});
}

void EWMIX_BENCH_ENTRY(viscosity)(std::size_t n, const double* t, const double* x1,
                                  const double* x2, double* y) {
  ewmix::arrays::viscosity(n, Input{t, 1}, Input{x1, 1}, Input{x2, 1}, Output{y, 1},
                           ErrnoOutput{nullptr, 0});
}

}  // extern "C"
