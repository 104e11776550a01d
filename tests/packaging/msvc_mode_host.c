/* A host as Microsoft's toolchain links it, with no C runtime at all: the
 * entry point calls the enthalpy through the import library ewmix.lib and
 * returns 0 when the result has its golden bit pattern. */
#include "ewmix.h"

/* Marks a program that uses floating point; the C runtime would define it. */
int _fltused = 0;

int start(void) {
  double xval[4] = {298.15, 0.0, 0.5, 0.5};
  const int64_t nc = 2, ncy = 0, ixpos[3] = {1, 2, 3}, iypos[1] = {1};
  double yval[1] = {0.0};
  SU55IF_PULENTH(xval, &nc, yval, &ncy, ixpos, iypos, 0);
  return yval[0] == 0x1.361015983a646p+0 ? 0 : 1;
}
