/*
 * A C host of the Windows wheel's two DLLs, run under Wine: it loads the
 * library and the package's array loops from the unpacked wheel's package
 * folder, as the Python package does, and checks their values bit for bit:
 * the routines at one point, and the array loops over a broadcast of that
 * point, with the input rules and errno flagged where they must be.
 *
 *   windows_wheel_host <the wheel's ewmix folder>
 */
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "../../hosts/python/ewmix/_array_loops.h"

typedef int64_t(loops_function)(const ewmix_loops_call *, int64_t *, ewmix_loops_flag *, int64_t);

static HMODULE load(const char *folder, const char *name) {
  char path[MAX_PATH];
  snprintf(path, sizeof path, "%s\\%s", folder, name);
  HMODULE module = LoadLibraryA(path);
  if (module == NULL) fprintf(stderr, "cannot load %s (%lu)\n", path, GetLastError());
  return module;
}

static int same(double a, double b) { return memcmp(&a, &b, sizeof a) == 0; }

int main(int argc, char **argv) {
  if (argc != 2) return 2;
  HMODULE library = load(argv[1], "ewmix.dll");
  HMODULE loops_module = load(argv[1], "ewmix_loops.dll");
  if (library == NULL || loops_module == NULL) return 1;
  loops_function *loops =
      (loops_function *)(void (*)(void))GetProcAddress(loops_module, "ewmix_loops_evaluate");
  if (loops == NULL) return 1;

  /* The values of an equimolar mixture at 298.15 K, and the molar masses. */
  static const struct {
    const char *name;
    int takes_t;
    double expected;
  } cases[] = {{"SU55IF_PULAVMOLW", 0, 0x1.0056040000000p+5},
               {"SU55IF_PULDMASS", 1, 0x1.a7e066362835ap+9},
               {"SU55IF_PULENTH", 1, 0x1.361015983a646p+0},
               {"SU55IF_PULVISC", 1, 0x1.db5b863053597p-11}};
  int failures = 0;
  ewmix_property_routine *molar_masses =
      (ewmix_property_routine *)(void (*)(void))GetProcAddress(library, "SU55IF_PULMOLWTS");
  double masses[2] = {0.0, 0.0};
  const int64_t two = 2, one = 1;
  if (molar_masses == NULL) return 1;
  molar_masses(NULL, NULL, masses, &two, NULL, &one, NULL);
  if (!same(masses[0], 0x1.708d500000000p+5) || !same(masses[1], 0x1.203d700000000p+4)) {
    fprintf(stderr, "SU55IF_PULMOLWTS: %a %a\n", masses[0], masses[1]);
    ++failures;
  }
  const ewmix_loops_rules rules = {0.0, 283.15, 353.15, 0.0, 1.0, 0x1p-50};
  for (size_t c = 0; c < sizeof cases / sizeof cases[0]; ++c) {
    ewmix_property_routine *routine =
        (ewmix_property_routine *)(void (*)(void))GetProcAddress(library, cases[c].name);
    if (routine == NULL) return 1;
    /* The routine itself: T, (unread), x(1), x(2). */
    const double xval[4] = {298.15, 0.0, 0.5, 0.5};
    static const int64_t with_t[3] = {1, 2, 3}, composition[3] = {3, 0, 0};
    double direct = 0.0;
    routine(xval, &two, &direct, &two, cases[c].takes_t ? with_t : composition, &one, NULL);
    /* The loops over 600 points: T from a column of three (the last 400 K,
     * outside the checked range; for the viscosity also 1 K, where it sets
     * ERANGE), x(1) a broadcast 0.5, x(2) derived. */
    double t[3] = {298.15, 400.0, cases[c].takes_t && c == 3 ? 1.0 : 298.15};
    const double x1 = 0.5;
    double out[3][200];
    const int64_t shape[2] = {3, 200}, t_strides[2] = {sizeof(double), 0}, x_strides[2] = {0, 0},
                  out_strides[2] = {sizeof out[0], sizeof(double)};
    ewmix_loops_call call = {routine,
                             cases[c].takes_t,
                             c == 3,
                             2,
                             0,
                             shape,
                             cases[c].takes_t ? (const char *)t : NULL,
                             t_strides,
                             (const char *)&x1,
                             x_strides,
                             NULL,
                             NULL,
                             (char *)out,
                             out_strides,
                             &rules};
    static ewmix_loops_flag flags[1024];
    int64_t position = 0;
    const int64_t flagged = loops(&call, &position, flags, 1024);
    int64_t outside = 0, errors = 0;
    for (int64_t f = 0; f < flagged; ++f) {
      outside += flags[f].rules == EWMIX_LOOPS_T_OUTSIDE_CHECKED;
      errors += flags[f].error == ERANGE;
    }
    int values_ok = same(direct, cases[c].expected);
    for (int j = 0; j < 200; ++j) values_ok &= same(out[0][j], direct);
    const int64_t expected_flags = cases[c].takes_t ? (c == 3 ? 400 : 200) : 0;
    const int flags_ok = position == 600 && flagged == expected_flags &&
                         outside == expected_flags && errors == (c == 3 ? 200 : 0) &&
                         (c != 3 || flags[399].error == ERANGE);
    printf("%s: %a directly, %s through the loops, %lld points flagged\n", cases[c].name, direct,
           values_ok ? "the same" : "DIFFERENT", (long long)flagged);
    if (!values_ok || !flags_ok) {
      fprintf(stderr, "%s: values %s, flags %lld, position %lld, ERANGE %lld\n", cases[c].name,
              values_ok ? "ok" : "wrong", (long long)flagged, (long long)position,
              (long long)errors);
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
