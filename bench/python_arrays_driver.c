/*
 * The C side of bench/python_arrays.py: a host's loop over a million
 * points, one call of a routine through the pointer dlsym gave per point,
 * reading T, x(1), x(2) from arrays and writing the results to one, as the
 * Python package's compiled array loop does. Prints the fastest run's cost
 * in ns per point.
 *
 *   python_arrays_driver <library> <routine> <points> <runs>
 */
#define _POSIX_C_SOURCE 200809L
#include <dlfcn.h>
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "ewmix.h"

/* The inputs bench/python_arrays.py gives the array path: the liquid
 * range of T and the whole range of x(1), in patterns that do not repeat
 * together. */
static void fill(double *t, double *x1, double *x2, long points) {
  for (long i = 0; i < points; ++i) {
    t[i] = 273.15 + (double)(i % 1000) * 0.08;
    x1[i] = (double)(i % 1001) / 1000.0;
    x2[i] = 1.0 - x1[i];
  }
}

static double now_ns(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec * 1e9 + (double)ts.tv_nsec;
}

int main(int argc, char **argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: %s <library> <routine> <points> <runs>\n", argv[0]);
    return 2;
  }
  const long points = atol(argv[3]);
  const int runs = atoi(argv[4]);
  void *handle = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (handle == NULL) {
    fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  /* The POSIX way from dlsym's object pointer to a function pointer. */
  ewmix_property_routine *routine;
  *(void **)&routine = dlsym(handle, argv[2]);
  if (routine == NULL || points <= 0 || runs <= 0) return 1;

  double *t = malloc(sizeof *t * (size_t)points);
  double *x1 = malloc(sizeof *x1 * (size_t)points);
  double *x2 = malloc(sizeof *x2 * (size_t)points);
  double *y = malloc(sizeof *y * (size_t)points);
  int *errnos = malloc(sizeof *errnos * (size_t)points);
  if (!t || !x1 || !x2 || !y || !errnos) return 1;
  fill(t, x1, x2, points);

  /* The mean molar mass reads its composition at ixpos[0], the others T at
   * ixpos[0] and the composition at ixpos[2]. */
  static const int64_t three[3] = {1, 2, 3}, composition[3] = {3, 0, 0};
  const int64_t *positions = three;
  if (strcmp(argv[2], "SU55IF_PULAVMOLW") == 0) positions = composition;
  const int with_errno = strcmp(argv[2], "SU55IF_PULVISC") == 0;
  const int64_t components = 2, slot = 1;

  double best = -1.0;
  for (int run = 0; run < runs; ++run) {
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
    if (best < 0.0 || elapsed < best) best = elapsed;
  }
  /* Reading a result keeps the loop from being dropped. */
  printf("%.3f ns/point (y[%ld] = %a)\n", best / (double)points, points / 2, y[points / 2]);
  free(t);
  free(x1);
  free(x2);
  free(y);
  free(errnos);
  return 0;
}
