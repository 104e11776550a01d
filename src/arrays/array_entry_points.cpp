// The entry points of ewmix_arrays.h: each runs the copy of its loop for the
// highest instruction set this processor and its system support. The choice
// is made at the first call and kept; nothing runs at load (no constructor,
// not even the compiler's CPU-model one: the processor is asked here, with
// cpuid and xgetbv), and every copy gives the same bits, so threads racing
// on the first call at worst each ask.
#include <cstdint>

#include "arrays/array_copies.h"
#include "arrays/ewmix_arrays.h"

#if defined(EWMIX_ARRAYS_X86_64_V3) || defined(EWMIX_ARRAYS_X86_64_V4)
#include <cpuid.h>
#endif

namespace {

enum Copy : int { not_chosen = 0, baseline, x86_64_v3, x86_64_v4 };

#if defined(EWMIX_ARRAYS_X86_64_V3) || defined(EWMIX_ARRAYS_X86_64_V4)
// The features each level's code may use, as glibc's loader checks them for
// its glibc-hwcaps folders: x86-64-v2's and v3's instructions, with the
// system saving the AVX registers (XCR0's SSE and AVX state), and for v4
// AVX-512 F, BW, CD, DQ and VL with the opmask and upper-ZMM state saved.
Copy best_copy() {
  unsigned a, b, c, d;
  if (static_cast<unsigned>(__get_cpuid_max(0, nullptr)) < 7u) return baseline;
  __cpuid(1, a, b, c, d);
  const unsigned leaf1_c = c;
  __cpuid_count(7, 0, a, b, c, d);
  const unsigned leaf7_b = b;
  if (static_cast<unsigned>(__get_cpuid_max(0x80000000u, nullptr)) < 0x80000001u) return baseline;
  __cpuid(0x80000001u, a, b, c, d);
  const unsigned extended_c = c;

  auto has = [](unsigned word, unsigned bit) { return ((word >> bit) & 1u) != 0; };
  const bool v2 = has(leaf1_c, 0) && has(leaf1_c, 9) && has(leaf1_c, 13) && has(leaf1_c, 19) &&
                  has(leaf1_c, 20) && has(leaf1_c, 23) && has(extended_c, 0);
  const bool osxsave = has(leaf1_c, 27);
  if (!v2 || !osxsave) return baseline;
  unsigned xcr0_low, xcr0_high;
  __asm__("xgetbv" : "=a"(xcr0_low), "=d"(xcr0_high) : "c"(0));
  const bool v3 = has(leaf1_c, 12) && has(leaf1_c, 22) && has(leaf1_c, 28) && has(leaf1_c, 29) &&
                  has(leaf7_b, 3) && has(leaf7_b, 5) && has(leaf7_b, 8) && has(extended_c, 5) &&
                  (xcr0_low & 0x6u) == 0x6u;
  const bool v4 = v3 && has(leaf7_b, 16) && has(leaf7_b, 17) && has(leaf7_b, 28) &&
                  has(leaf7_b, 30) && has(leaf7_b, 31) && (xcr0_low & 0xe6u) == 0xe6u;
  // The highest level this build has a copy for.
#if defined(EWMIX_ARRAYS_X86_64_V4)
  if (v4) return x86_64_v4;
#endif
#if defined(EWMIX_ARRAYS_X86_64_V3)
  if (v3) return x86_64_v3;
#endif
  (void)v4;
  return baseline;
}
#else
Copy best_copy() { return baseline; }
#endif

int chosen = not_chosen;

// The copy to run, asked for once.
Copy copy() {
  int c = __atomic_load_n(&chosen, __ATOMIC_RELAXED);
  if (c == not_chosen) {
    c = best_copy();
    __atomic_store_n(&chosen, c, __ATOMIC_RELAXED);
  }
  return static_cast<Copy>(c);
}

}  // namespace

// Each entry point hands its arguments to the chosen copy's loop as they are.
#if defined(EWMIX_ARRAYS_X86_64_V4)
#define EWMIX_ARRAY_V4_CASE(name, ...) \
  case x86_64_v4:                      \
    return name##_x86_64_v4(__VA_ARGS__);
#else
#define EWMIX_ARRAY_V4_CASE(name, ...)
#endif
#if defined(EWMIX_ARRAYS_X86_64_V3)
#define EWMIX_ARRAY_V3_CASE(name, ...) \
  case x86_64_v3:                      \
    return name##_x86_64_v3(__VA_ARGS__);
#else
#define EWMIX_ARRAY_V3_CASE(name, ...)
#endif
#define EWMIX_ARRAY_DISPATCH(name, ...)           \
  switch (copy()) {                               \
    EWMIX_ARRAY_V4_CASE(name, __VA_ARGS__)        \
    EWMIX_ARRAY_V3_CASE(name, __VA_ARGS__)        \
    default: return name##_baseline(__VA_ARGS__); \
  }

extern "C" {

void ewmix_array_mean_molar_mass(std::int64_t n, const double* x_ethanol,
                                 std::int64_t x_ethanol_stride, const double* x_water,
                                 std::int64_t x_water_stride, double* result,
                                 std::int64_t result_stride) {
  EWMIX_ARRAY_DISPATCH(ewmix_array_mean_molar_mass, n, x_ethanol, x_ethanol_stride, x_water,
                       x_water_stride, result, result_stride)
}

void ewmix_array_density(std::int64_t n, const double* x_ethanol, std::int64_t x_ethanol_stride,
                         const double* x_water, std::int64_t x_water_stride, double* result,
                         std::int64_t result_stride) {
  EWMIX_ARRAY_DISPATCH(ewmix_array_density, n, x_ethanol, x_ethanol_stride, x_water, x_water_stride,
                       result, result_stride)
}

void ewmix_array_enthalpy(std::int64_t n, const double* t, std::int64_t t_stride,
                          const double* x_ethanol, std::int64_t x_ethanol_stride,
                          const double* x_water, std::int64_t x_water_stride, double* result,
                          std::int64_t result_stride){
    EWMIX_ARRAY_DISPATCH(ewmix_array_enthalpy, n, t, t_stride, x_ethanol, x_ethanol_stride, x_water,
                         x_water_stride, result, result_stride)}

std::int64_t
    ewmix_array_viscosity(std::int64_t n, const double* t, std::int64_t t_stride,
                          const double* x_ethanol, std::int64_t x_ethanol_stride,
                          const double* x_water, std::int64_t x_water_stride, double* result,
                          std::int64_t result_stride, int* errors, std::int64_t errors_stride) {
  EWMIX_ARRAY_DISPATCH(ewmix_array_viscosity, n, t, t_stride, x_ethanol, x_ethanol_stride, x_water,
                       x_water_stride, result, result_stride, errors, errors_stride)
}

int ewmix_array_inside(std::int64_t n, const double* t, const double* x_ethanol,
                       const double* x_water, const double* box) {
  EWMIX_ARRAY_DISPATCH(ewmix_array_inside, n, t, x_ethanol, x_water, box)
}

}  // extern "C"
