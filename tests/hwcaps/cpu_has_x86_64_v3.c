/* Exit status 0 when this processor runs x86-64-v3 code (AVX2, FMA, BMI1/2,
 * F16C, LZCNT, MOVBE), 1 otherwise: the test run asks it before running a
 * program built for x86-64-v3, which would otherwise die of an illegal
 * instruction. */
int main(void) {
  __builtin_cpu_init();
#if defined(__clang__)
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
                 __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2")
             ? 0
             : 1;
#else
  return __builtin_cpu_supports("x86-64-v3") ? 0 : 1;
#endif
}
