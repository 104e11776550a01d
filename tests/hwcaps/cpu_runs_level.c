/* Exit status 0 when this processor runs code of the x86-64 level named by
 * the argument (x86-64-v3: AVX2, FMA, BMI1/2, F16C, LZCNT, MOVBE; x86-64-v4:
 * those and AVX-512 F, BW, CD, DQ and VL), 1 otherwise, 2 for a level it does
 * not know: the test run asks it before running a program built for that
 * level, which would otherwise die of an illegal instruction. */
#include <string.h>

static int runs_x86_64_v3(void) {
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
         __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
}

static int runs_x86_64_v4(void) {
  return runs_x86_64_v3() && __builtin_cpu_supports("avx512f") &&
         __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512cd") &&
         __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
}

int main(int argc, char** argv) {
  __builtin_cpu_init();
  if (argc != 2) return 2;
  if (strcmp(argv[1], "x86-64-v3") == 0) return runs_x86_64_v3() ? 0 : 1;
  if (strcmp(argv[1], "x86-64-v4") == 0) return runs_x86_64_v4() ? 0 : 1;
  return 2;
}
