/*
 * The points of the gateway's test and the library's results at them,
 * written as raw binary64 for Octave to read: 10,000 points of T and x1
 * (a grid over and beyond the liquid range, with zeros of both signs,
 * subnormals, infinities and NaNs at its edges, and temperatures low enough
 * for the viscosity's range error), x2 = 1 - x1, and for each routine its
 * result at each point through the exported routine itself, as a host
 * calls it.
 *
 *   reference_points FILE
 *
 * FILE holds, each as n doubles (n = 10000): T, x1, x2, then the mean molar
 * mass, density, enthalpy and viscosity; then the two molar masses.
 */
#include <math.h>
#include <stdint.h>
#include <stdio.h>

#include "ewmix.h"

#define SIDE 100
#define POINTS (SIDE * SIDE)

static double t[POINTS], x1[POINTS], x2[POINTS], results[4][POINTS];

static double grid_temperature(int i) {
  static const double edges[] = {0.0, -0.0, 5e-324, 1.0, 20.0, -1.0, INFINITY, NAN};
  if (i < (int)(sizeof edges / sizeof edges[0])) return edges[i];
  return 150.0 + (double)i * 3.0; /* 174 to 447 K */
}

static double grid_fraction(int j) {
  static const double edges[] = {-0.0, 5e-324, 1.5, -0.25, INFINITY, NAN};
  if (j < (int)(sizeof edges / sizeof edges[0])) return edges[j];
  return (double)j / (double)(SIDE - 1);
}

int main(int argc, char **argv) {
  ewmix_property_routine *const routines[4] = {SU55IF_PULAVMOLW, SU55IF_PULDMASS, SU55IF_PULENTH,
                                               SU55IF_PULVISC};
  /* The README's layout, not the gateway's: T, the unread input and the
   * composition at positions 3, 5 and 7 of eight, the result at 4. */
  const int64_t nc = 2, ncy = 2, iypos = 4, composition = 7, molar_mass_slot = 1;
  const int64_t three_inputs[3] = {3, 5, 7};
  double molar_masses[2];
  FILE *out;
  int k, r;
  if (argc != 2 || (out = fopen(argv[1], "wb")) == NULL) {
    fprintf(stderr, "usage: reference_points FILE\n");
    return 2;
  }
  for (k = 0; k < POINTS; ++k) {
    t[k] = grid_temperature(k / SIDE);
    x1[k] = grid_fraction(k % SIDE);
    x2[k] = 1.0 - x1[k];
    for (r = 0; r < 4; ++r) {
      const double xval[8] = {0, 0, t[k], 0, 0, 0, x1[k], x2[k]};
      double yval[6] = {0};
      routines[r](xval, &nc, yval, NULL, r == 0 ? &composition : three_inputs, &iypos, NULL);
      results[r][k] = yval[3];
    }
  }
  SU55IF_PULMOLWTS(NULL, NULL, molar_masses, &ncy, NULL, &molar_mass_slot, NULL);
  if (fwrite(t, sizeof t, 1, out) != 1 || fwrite(x1, sizeof x1, 1, out) != 1 ||
      fwrite(x2, sizeof x2, 1, out) != 1 || fwrite(results, sizeof results, 1, out) != 1 ||
      fwrite(molar_masses, sizeof molar_masses, 1, out) != 1 || fclose(out) != 0) {
    perror(argv[1]);
    return 1;
  }
  return 0;
}
