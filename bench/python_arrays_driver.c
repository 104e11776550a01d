/*
 * The C side of bench/python_arrays.py: a host's loop over a million
 * points, one call of a routine through the pointer dlsym gave per point,
 * reading T, x(1), x(2) from arrays and writing the results to one, as the
 * Python package's array calls read and write numpy's. Prints the fastest
 * run's cost in ns per point.
 *
 * --also names another library (a copy for another instruction set, say):
 * its routine's loop over the same arrays is timed in the same runs, one
 * library after the other in each, and printed on a line of its own.
 * --sound puts T in the range the input rules check (from 283.15 K), where
 * no point breaks a rule; otherwise one point in eight is below it.
 *
 * Given the package's array loops and the six values of its input rules
 * (bench/python_arrays.py passes those of input-rules.json), it also times
 * one ewmix_loops_evaluate call over the same arrays, without the rules and
 * with them: the cost of the package's loop and of its check.
 *
 *   python_arrays_driver <library> <routine> <points> <runs> [--sound] [--also <library>]...
 *                        [--loops <loops> t_at_or_below t_low t_high fraction_low
 *                         fraction_high sum_tolerance]
 *
 * With "serve" for <runs>, it times one run per line read from its standard
 * input, printing the same lines after each, until the input ends: a host
 * that times its own calls between (bench/wasm_calls.mjs) starts it once,
 * rather than once per round, since after each start of a child process the
 * host's first write to each of its pages is a fault of its own.
 */
#define _POSIX_C_SOURCE 200809L
#include <dlfcn.h>
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "../hosts/python/ewmix/_array_loops.h"
#include "ewmix.h"

/* The inputs bench/python_arrays.py gives the array path: the liquid
 * range of T and the whole range of x(1), in patterns that do not repeat
 * together. */
static void fill(double *t, double *x1, double *x2, long points, int sound) {
  for (long i = 0; i < points; ++i) {
    t[i] = sound ? 283.15 + (double)(i % 1000) * 0.07 : 273.15 + (double)(i % 1000) * 0.08;
    x1[i] = (double)(i % 1001) / 1000.0;
    x2[i] = 1.0 - x1[i];
  }
}

static double now_ns(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec * 1e9 + (double)ts.tv_nsec;
}

enum { MOST_LIBRARIES = 8 };

static ewmix_property_routine *routine_of(const char *library, const char *name) {
  void *handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (handle == NULL) {
    fprintf(stderr, "%s\n", dlerror());
    return NULL;
  }
  /* The POSIX way from dlsym's object pointer to a function pointer. */
  ewmix_property_routine *routine;
  *(void **)&routine = dlsym(handle, name);
  return routine;
}

int main(int argc, char **argv) {
  if (argc < 5) {
    fprintf(stderr,
            "usage: %s <library> <routine> <points> <runs> [--sound] [--also <library>]..."
            " [--loops <loops> <six rule values>]\n",
            argv[0]);
    return 2;
  }
  const long points = atol(argv[3]);
  const int serve = strcmp(argv[4], "serve") == 0;
  const int runs = serve ? 1 : atoi(argv[4]);
  const char *libraries[MOST_LIBRARIES] = {argv[1]};
  int library_count = 1, sound = 0;
  char **loops_args = NULL;
  for (int a = 5; a < argc; ++a) {
    if (strcmp(argv[a], "--sound") == 0) {
      sound = 1;
    } else if (strcmp(argv[a], "--also") == 0 && a + 1 < argc && library_count < MOST_LIBRARIES) {
      libraries[library_count++] = argv[++a];
    } else if (strcmp(argv[a], "--loops") == 0 && a + 7 == argc - 1) {
      loops_args = &argv[a + 1];
      break;
    } else {
      fprintf(stderr, "%s: unexpected argument %s\n", argv[0], argv[a]);
      return 2;
    }
  }
  ewmix_property_routine *routines[MOST_LIBRARIES];
  for (int l = 0; l < library_count; ++l) {
    routines[l] = routine_of(libraries[l], argv[2]);
    if (routines[l] == NULL) return 1;
  }
  if (points <= 0 || runs <= 0) return 1;

  double *t = malloc(sizeof *t * (size_t)points);
  double *x1 = malloc(sizeof *x1 * (size_t)points);
  double *x2 = malloc(sizeof *x2 * (size_t)points);
  double *y = malloc(sizeof *y * (size_t)points);
  int *errnos = malloc(sizeof *errnos * (size_t)points);
  if (!t || !x1 || !x2 || !y || !errnos) return 1;
  fill(t, x1, x2, points, sound);

  /* The mean molar mass reads its composition at ixpos[0], the others T at
   * ixpos[0] and the composition at ixpos[2]. */
  static const int64_t three[3] = {1, 2, 3}, composition[3] = {3, 0, 0};
  const int64_t *positions = three;
  if (strcmp(argv[2], "SU55IF_PULAVMOLW") == 0) positions = composition;
  const int with_errno = strcmp(argv[2], "SU55IF_PULVISC") == 0;
  const int64_t components = 2, slot = 1;

  /* Each run times every library's loop, one after the other. */
  char request[16];
  while (!serve || fgets(request, sizeof request, stdin) != NULL) {
    double best[MOST_LIBRARIES];
    for (int run = 0; run < runs; ++run) {
      for (int l = 0; l < library_count; ++l) {
        ewmix_property_routine *const routine = routines[l];
        const double start = now_ns();
        double xval[4] = {0.0, 0.0, 0.0, 0.0};
        for (long i = 0; i < points; ++i) {
          xval[0] = t[i];
          xval[2] = x1[i];
          xval[3] = x2[i];
          if (with_errno) errno = 0;
          routine(xval, &components, &y[i], &components, positions, &slot, NULL);
          if (with_errno) errnos[i] = errno;
        }
        const double elapsed = now_ns() - start;
        if (run == 0 || elapsed < best[l]) best[l] = elapsed;
      }
    }
    /* Reading a result keeps the loop from being dropped. */
    printf("%.3f ns/point (y[%ld] = %a)\n", best[0] / (double)points, points / 2, y[points / 2]);
    for (int l = 1; l < library_count; ++l) {
      printf("%.3f ns/point %s\n", best[l] / (double)points, libraries[l]);
    }
    fflush(stdout);
    if (!serve) break;
  }
  if (serve) return 0;

  if (loops_args != NULL) {
    void *loops = dlopen(loops_args[0], RTLD_NOW | RTLD_LOCAL);
    if (loops == NULL) {
      fprintf(stderr, "%s\n", dlerror());
      return 1;
    }
    int64_t (*evaluate)(const ewmix_loops_call *, int64_t *, ewmix_loops_flag *, int64_t);
    *(void **)&evaluate = dlsym(loops, "ewmix_loops_evaluate");
    if (evaluate == NULL) return 1;
    const ewmix_loops_rules rules = {strtod(loops_args[1], NULL), strtod(loops_args[2], NULL),
                                     strtod(loops_args[3], NULL), strtod(loops_args[4], NULL),
                                     strtod(loops_args[5], NULL), strtod(loops_args[6], NULL)};
    ewmix_loops_flag *flags = malloc(sizeof *flags * (size_t)(points + 256));
    if (flags == NULL) return 1;
    const int64_t shape[1] = {points}, stride[1] = {sizeof(double)};
    const int takes_t = positions == three;
    /* The property the package hands the loops (its array code). */
    static const char *const properties[] = {"SU55IF_PULAVMOLW", "SU55IF_PULDMASS",
                                             "SU55IF_PULENTH", "SU55IF_PULVISC"};
    int property = 0;
    for (int p = 0; p < 4; ++p) {
      if (strcmp(argv[2], properties[p]) == 0) property = p + 1;
    }
    ewmix_loops_call call = {routines[0],
                             takes_t,
                             with_errno,
                             1,
                             property,
                             shape,
                             takes_t ? (const char *)t : NULL,
                             stride,
                             (const char *)x1,
                             stride,
                             (const char *)x2,
                             stride,
                             (char *)y,
                             stride,
                             NULL,
                             NULL};
    /* Without the rules, then with them; then with them again on inputs
     * that break none (T moved into the range they check), where the check
     * is all the cost there is. */
    for (int checked = 0; checked < 3; ++checked) {
      call.rules = checked ? &rules : NULL;
      if (checked == 2) {
        for (long i = 0; i < points; ++i) t[i] = 283.15 + (double)(i % 1000) * 0.07;
      }
      double fastest = -1.0;
      int64_t flagged = 0;
      for (int run = 0; run < runs; ++run) {
        int64_t position = 0;
        const double start = now_ns();
        flagged = evaluate(&call, &position, flags, points + 256);
        const double elapsed = now_ns() - start;
        if (fastest < 0.0 || elapsed < fastest) fastest = elapsed;
      }
      printf("%.3f ns/point loops%s (%lld flagged)\n", fastest / (double)points,
             checked == 0   ? ""
             : checked == 1 ? " with rules"
                            : " with rules, sound inputs",
             (long long)flagged);
    }
    free(flags);
  }
  free(t);
  free(x1);
  free(x2);
  free(y);
  free(errnos);
  return 0;
}
