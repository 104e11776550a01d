/* A C host of the library: the enthalpy of a stream at 298.15 K with
 * x = (0.5, 0.5), laid out as hosts lay out their value vectors, and the
 * other four routines, each compared with its golden bit pattern; no element
 * of the result vector but the result slot is written. Plain C99, strictly:
 * the build's own test of the public header as C (c_host), and the program
 * the consumer projects build against an installed package, once through
 * find_package and once through pkg-config, to show that it is complete. */
#include <inttypes.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "ewmix.h"

static int failures = 0;

static uint64_t bits_of(double value) {
  uint64_t bits;
  memcpy(&bits, &value, sizeof bits);
  return bits;
}

static void expect(const char *routine, double value, uint64_t golden) {
  printf("%-17s %.17g\n", routine, value);
  if (bits_of(value) != golden) {
    printf("  expected bits %016" PRIx64 ", got %016" PRIx64 "\n", golden, bits_of(value));
    ++failures;
  }
}

int main(void) {
  /* T at position 3, the second input at 5, x(1), x(2) at 7 and 8. */
  const double xval[8] = {0.0, 0.0, 298.15, 0.0, -1.0, 0.0, 0.5, 0.5};
  const int64_t nc = 2, ncy = 2;
  const int64_t ixpos[3] = {3, 5, 7};
  const int64_t composition_at[1] = {7};
  const int64_t iypos[1] = {4};
  const int64_t first[1] = {1};
  double yval[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  double molar_masses[2] = {0.0, 0.0};
  int i;

  SU55IF_PULENTH(xval, &nc, yval, &ncy, ixpos, iypos, NULL);
  expect("SU55IF_PULENTH", yval[3], UINT64_C(0x3FF361015983A646));
  SU55IF_PULAVMOLW(xval, &nc, yval, &ncy, composition_at, iypos, NULL);
  expect("SU55IF_PULAVMOLW", yval[3], UINT64_C(0x4040056040000000));
  SU55IF_PULDMASS(xval, &nc, yval, &ncy, ixpos, iypos, NULL);
  expect("SU55IF_PULDMASS", yval[3], UINT64_C(0x408A7E066362835A));
  SU55IF_PULVISC(xval, &nc, yval, &ncy, ixpos, iypos, NULL);
  expect("SU55IF_PULVISC", yval[3], UINT64_C(0x3F4DB5B863053597));
  SU55IF_PULMOLWTS(xval, &nc, molar_masses, &ncy, ixpos, first, NULL);
  expect("SU55IF_PULMOLWTS", molar_masses[0], UINT64_C(0x404708D500000000));
  expect("SU55IF_PULMOLWTS", molar_masses[1], UINT64_C(0x403203D700000000));
  for (i = 0; i < 6; ++i) {
    if (i != 3 && bits_of(yval[i]) != 0) {
      printf("element %d of the result vector was written\n", i + 1);
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
